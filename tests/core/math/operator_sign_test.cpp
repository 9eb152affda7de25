// operator_sign_test.cpp: the signs a child reads for the tables' stored operators, and back.
#include <gtest/gtest.h>

#include "core/math/math_example.h"

namespace {

TEST(OperatorSign, StoredOperatorsReadAsTheSignsTaughtAtSchool) {
    const std::pair<const char*, const char*> cases[] = {
        {"+", "+"}, {"-", "\u2212"}, {"*", "\u00d7"}, {":", ":"}, {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(tw::operator_sign(stored), shown) << stored;
    // Read back, a shown sign is the stored operator again; any other text is left as it is.
    for (const auto& [stored, shown] : cases) EXPECT_EQ(tw::stored_operator(shown), stored) << shown;
    EXPECT_EQ(tw::stored_operator("7"), "7");
}

TEST(OperatorSign, StoredLinesReadWithTheSignsTaughtAtSchool) {
    const std::pair<const char*, const char*> cases[] = {
        {"5 - 2 = 3", "5 \u2212 2 = 3"},
        {"12 - 6 = 6", "12 \u2212 6 = 6"},
        {"3 * 4 = 12", "3 \u00d7 4 = 12"},
        {"2 + 3 = 5", "2 + 3 = 5"},
        {"10-2", "10-2"},  // only a sign standing alone is a sign
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(tw::line_as_read(stored), shown) << stored;
}

}  // namespace
