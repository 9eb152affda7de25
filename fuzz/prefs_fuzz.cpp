// prefs_fuzz.cpp: the preferences file text. Whatever is read must write back to a file that reads
// back to the same store (compared as file text, so NaN values compare equal to themselves).
#include <cstdlib>

#include "fuzz_support.h"
#include "services/prefs/prefs_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::PrefMap read = tw::decode_prefs(twfuzz::bytes_of(data, size));
    std::string file = tw::encode_prefs(read);
    if (tw::encode_prefs(tw::decode_prefs(file)) != file) std::abort();
    return 0;
}
