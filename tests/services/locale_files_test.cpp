// locale_files_test.cpp: checks the shipped locale texts of every language against English: the same
// keys (the main file with the area files merged over it), every text filled in, list keys arrays
// everywhere, and one name for each activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> CODES = {"en", "ru", "de", "fr", "es", "pt", "it", "tr", "ja",
                                        "ko", "zh", "pl", "ar", "id", "th", "vi", "kk", "uk",
                                        "be", "hy", "ka", "az", "mn", "lv", "et", "fi", "no"};
// Keys read as lists of texts; every other key is one text.
const std::set<std::string> LIST_KEYS = {"sGoodMessage", "sErrorMessage"};

std::string locale_dir() { return std::string(TW_SOURCE_DIR) + "/res/assets/locale"; }

// Parses one locale file; a missing or broken file fails the test and yields null.
nlohmann::json read_object(const std::string& name) {
    std::ifstream in(locale_dir() + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name << " is missing";
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << name << " is not valid JSON";
    EXPECT_TRUE(doc.is_object()) << name << " is not a JSON object";
    return doc.is_object() ? doc : nlohmann::json::object();
}

// The language's table as the game builds it: the main file with every "<area>_<code>.json" (the extra
// file among them) merged over it in name order.
nlohmann::json merged_table(const std::string& code) {
    nlohmann::json table = read_object(code + ".json");
    EXPECT_TRUE(std::filesystem::exists(locale_dir() + "/extra_" + code + ".json")) << "extra_" << code;
    const std::string suffix = "_" + code + ".json";
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(locale_dir())) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            name.find('_') == name.size() - suffix.size())
            parts.push_back(name);
    }
    std::sort(parts.begin(), parts.end());
    for (const std::string& part : parts) {
        const nlohmann::json area = read_object(part);
        for (auto& [key, value] : area.items()) table[key] = value;
    }
    return table;
}

// A text with its line breaks turned into spaces, as a one-line title shows it.
std::string flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::set<std::string> keys_of(const nlohmann::json& table) {
    std::set<std::string> keys;
    for (auto& [key, value] : table.items()) keys.insert(key);
    return keys;
}

}  // namespace

TEST(LocaleFiles, EveryLanguageHasExactlyTheEnglishKeys) {
    const std::set<std::string> english = keys_of(merged_table("en"));
    ASSERT_FALSE(english.empty());
    for (const std::string& key : LIST_KEYS) EXPECT_TRUE(english.count(key)) << key;
    for (const std::string& code : CODES) {
        const std::set<std::string> keys = keys_of(merged_table(code));
        for (const std::string& key : english) EXPECT_TRUE(keys.count(key)) << code << " lacks " << key;
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << code << " has extra " << key;
    }
}

TEST(LocaleFiles, EveryValueIsFilledInWithTheRightShape) {
    for (const std::string& code : CODES) {
        const nlohmann::json table = merged_table(code);
        for (auto& [key, value] : table.items()) {
            if (LIST_KEYS.count(key)) {
                ASSERT_TRUE(value.is_array()) << code << " " << key << " must be a list";
                EXPECT_GE(value.size(), 3u) << code << " " << key << " needs several entries";
                for (const auto& entry : value)
                    EXPECT_TRUE(entry.is_string() && !entry.get<std::string>().empty())
                        << code << " " << key << " has an empty or non-text entry";
            } else {
                ASSERT_TRUE(value.is_string()) << code << " " << key << " must be a text";
                const std::string text = value.get<std::string>();
                EXPECT_FALSE(text.empty()) << code << " " << key;
                // A trailing line break would be dropped by the game and hints at a typing slip.
                EXPECT_NE(text.back(), '\n') << code << " " << key;
            }
        }
    }
}

// Labels that a number follows directly must end in a separator, or the number sticks to the word.
TEST(LocaleFiles, CounterLabelsEndBeforeTheNumber) {
    const std::vector<std::string> counters = {"labelLabelGood", "labelLabelError", "labelLabelAll"};
    for (const std::string& code : CODES) {
        const nlohmann::json table = merged_table(code);
        for (const std::string& key : counters) {
            ASSERT_TRUE(table.contains(key) && table[key].is_string()) << code << " " << key;
            const std::string text = table[key].get<std::string>();
            const bool ends_in_space = !text.empty() && text.back() == ' ';
            const bool ends_in_wide_colon = text.size() >= 3 && text.compare(text.size() - 3, 3, "\xEF\xBC\x9A") == 0;
            EXPECT_TRUE(ends_in_space || ends_in_wide_colon) << code << " " << key << " = \"" << text << "\"";
        }
    }
}

// A child meets each activity under one name: the start screen's button and the title of the screens it
// opens read alike (the button may break the name over two lines).
TEST(LocaleFiles, EachActivityHasOneNameOnItsButtonAndItsTitle) {
    const std::vector<std::pair<std::string, std::string>> same_name = {
        {"MainScene_Menu1", "labelTitle1"}, {"MainScene_Menu2", "labelTrainingTitle1"}};
    for (const std::string& code : CODES) {
        const nlohmann::json table = merged_table(code);
        for (const auto& [button, title] : same_name) {
            ASSERT_TRUE(table.contains(button) && table.contains(title)) << code << " " << button << " " << title;
            EXPECT_EQ(flat(table[button].get<std::string>()), flat(table[title].get<std::string>()))
                << code << ": " << button << " and " << title;
        }
    }
}
