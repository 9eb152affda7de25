// operator_sign_test.cpp: the signs a child reads for the tables' stored operators.
#include <gtest/gtest.h>

#include "core/math/math_example.h"

namespace {

TEST(OperatorSign, StoredOperatorsReadAsTheSignsTaughtAtSchool) {
    const std::pair<const char*, const char*> cases[] = {
        {"+", "+"}, {"-", "\u2212"}, {"*", "\u00d7"}, {":", ":"}, {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(tw::operator_sign(stored), shown) << stored;
}

}  // namespace
