/*
 * Tests splitting a NUL-separated list of hardware ids and matching a prefix against any id in it
 * without regard to case.
 */
#include "plugins/core/hardware_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace zev::plugins {
namespace {

using namespace std::string_literals;

TEST(HardwareIdsTest, SplitsAMultiStringWhateverItsEnd) {
  struct Case {
    std::string data;
    std::vector<std::string_view> items;
  } cases[] = {
      {"USB\\VID_1&PID_2\0USB\\VID_1\0\0"s, {"USB\\VID_1&PID_2", "USB\\VID_1"}},
      {"ONE\0"s, {"ONE"}},          // no list terminator
      {"ONE"s, {"ONE"}},            // no terminator at all
      {"\0AFTER\0\0"s, {}},         // the empty id ends the list
      {"A\0\0B\0\0"s, {"A"}},
      {""s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MultiStringItems(c.data), c.items) << c.data;
}

TEST(HardwareIdsTest, MatchesAPrefixOfAnyIdIgnoringCase) {
  const std::string ids = "USB\\VID_1234&PID_5678&REV_0100&MI_00\0USB\\VID_1234&PID_5678&MI_00\0\0"s;
  struct Case {
    std::string_view prefix;
    bool matches;
  } cases[] = {
      {"USB\\VID_1234&PID_5678", true},
      {"usb\\vid_1234&pid_5678", true},
      {"USB\\VID_1234&PID_5678&MI_00", true},   // the second id
      {"USB\\VID_1234&PID_5679", false},
      {"USB\\VID_1234&PID_5678&REV_0100&MI_00&X", false},  // longer than every id
      {"", false},
      {"HID\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasIdWithPrefix(ids, c.prefix), c.matches) << c.prefix;
  // An empty first id ends the list, so the id after it is never searched.
  EXPECT_FALSE(HasIdWithPrefix("\0USB\\VID_1234\0\0"s, "USB")) << "nothing after the empty id";
}

}  // namespace
}  // namespace zev::plugins
