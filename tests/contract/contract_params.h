#pragma once
// Every case of a table run against every side the program links, one GoogleTest case each,
// named "<side>_<case>".
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "contract_sides.h"

namespace zev::contract {

template <typename Side, typename Case>
using ContractTest = ::testing::TestWithParam<std::tuple<SideMaker<Side>, Case>>;

template <typename Side, typename Case>
auto EachSideWithEachCase(const std::vector<SideMaker<Side>>& sides, const std::vector<Case>& cases) {
  return ::testing::Combine(::testing::ValuesIn(sides), ::testing::ValuesIn(cases));
}

struct SideAndCaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
  }
};

}  // namespace zev::contract
