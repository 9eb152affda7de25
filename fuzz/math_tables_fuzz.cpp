// math_tables_fuzz.cpp: the math tables file, read once per input and asked for every table it names,
// as examples and as button values. Every example handed out must be one the strict parser accepts from
// the table's texts (the target aborts, so libFuzzer reports the input, when one is not).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    std::string text = twfuzz::bytes_of(data, size);
    twfuzz::put_res(tw::ExampleTables::FILE_PATH, text);
    tw::ExampleTables::reset();
    std::vector<std::string> keys = {"sExampleArray_Add_1"};
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object())
        for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
    for (const auto& key : keys) {
        const nlohmann::json& table = tw::ExampleTables::table(key);
        (void)tw::ExampleTables::button_values(key);
        // What the strict parser makes of the table's texts; every example handed out must be among them.
        std::vector<tw::MathExample> accepted;
        if (table.is_array())
            for (const auto& entry : table)
                if (entry.is_string())
                    if (auto e = tw::ExampleTables::try_parse(entry.get_ref<const std::string&>())) accepted.push_back(*e);
        for (const tw::MathExample& example : tw::ExampleTables::examples(key))
            if (std::find(accepted.begin(), accepted.end(), example) == accepted.end()) std::abort();
    }
    // The example-text parser on the raw input too: the forgiving form never fails.
    (void)tw::ExampleTables::parse(text);
    (void)tw::ExampleTables::try_parse(text);
    return 0;
}
