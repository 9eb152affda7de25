// layout_fuzz.cpp: a layout file, read and built into a node tree the way a screen builds its own.
#include "core/toolkit/tk_layout.h"

#include <nlohmann/json.hpp>
#include "fuzz_support.h"
#include "runtime/scene/node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::put_res("assets/layout/fuzz.json", twfuzz::bytes_of(data, size));
    nlohmann::json nodes = tw::TkLayout::load_nodes("fuzz");
    rt::Node root;
    tw::TkLayout::build(&root, nodes);
    return 0;
}
