#pragma once
// Row names for table tests: a case struct with a `name` field (letters, digits and underscores) gives
// its rows that name instead of a number, so a failing row says which case it is.

#include <gtest/gtest.h>

#include <string>

namespace velmora_test {

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace velmora_test
