// Tab through controls inside containers: the focus starts on the first stop of the form's
// tab order, Tab walks the layout's sequence round, Shift+Tab walks it back, and showing the
// form again leaves the focus where the keys put it.
#include <gtest/gtest.h>

#include "contract_params.h"
#include "nested_forms.h"

namespace zev::contract {
namespace {

class TabOrderContract : public ContractTest<WindowSystemSide, TabLayout> {};

TEST_P(TabOrderContract, Holds) {
  const auto& [maker, layout] = GetParam();
  const auto side = maker.make();
  auto window = side->Windows().Create(NestedForm(layout.layout));
  window->Show();
  const std::vector<std::string>& sequence = layout.sequence;
  EXPECT_EQ(side->Focused(*window), sequence.front()) << "after Show";
  for (std::size_t step = 1; step <= sequence.size(); ++step) {
    side->PressTab(*window, false);
    EXPECT_EQ(side->Focused(*window), sequence[step % sequence.size()]) << "Tab " << step;
  }
  side->PressTab(*window, true);
  EXPECT_EQ(side->Focused(*window), sequence.back()) << "Shift+Tab from the first";
  window->Show();
  EXPECT_EQ(side->Focused(*window), sequence.back()) << "shown again";
}

INSTANTIATE_TEST_SUITE_P(, TabOrderContract, EachSideWithEachCase(WindowSystemSides(), TabLayouts()),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
