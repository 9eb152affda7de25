// shipped_tables.h: a test fixture that reads the math tables of the baked resource tree, with the
// tables cache dropped before and after so no other test's file leaks in or out.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "core/math/example_tables.h"
#include "runtime/platform/files.h"
#include "support/temp_dir.h"

namespace twtest {

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        _old = rt::files::res_root();
        rt::files::set_res_root(twtest::res_dir());
        tw::ExampleTables::reset();
    }
    void TearDown() override {
        tw::ExampleTables::reset();
        rt::files::set_res_root(_old);
    }

private:
    std::string _old;
};

}  // namespace twtest
