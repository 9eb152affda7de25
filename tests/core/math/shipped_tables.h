// shipped_tables.h: a test fixture that reads the math tables of the baked resource tree, with the
// tables cache dropped before and after so no other test's file leaks in or out.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "core/math/example_tables.h"
#include "runtime/platform/files.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace twtest {

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override { tw::ExampleTables::reset(); }
    void TearDown() override { tw::ExampleTables::reset(); }

private:
    RedirectedFiles _files{res_dir()};
};

}  // namespace twtest
