/*
 * Tests PlanInstallDev, which checks a driver install request and returns a plan only when every
 * part is acceptable. The version must equal ZEV_INSTALL_DEV_VERSION, the flags must be
 * non-negative known bits, and the folder and hardware id must be non-empty. The INF must be a
 * bare file name; the plan joins it to the folder.
 */
#include "plugins/core/install_dev_request.h"

#include <gtest/gtest.h>

#include "plugins/plugin_api.h"

namespace zev::plugins {
namespace {

TEST(InstallDevRequestTest, JoinsFolderAndInfForValidArguments) {
  struct Case {
    const char* folder;
    const char* inf;
    std::int32_t flags;
    const char* infPath;
  } cases[] = {
      {"C:\\Drivers", "CorvaneUsb.inf", 1, "C:\\Drivers\\CorvaneUsb.inf"},
      {"C:\\Drivers\\", "CorvaneUsb.inf", 1, "C:\\Drivers\\CorvaneUsb.inf"},
      {"C:/Drivers/", "a.inf", 0, "C:/Drivers/a.inf"},
      {"\\\\srv\\share", "a.inf", 7, "\\\\srv\\share\\a.inf"},
  };
  for (const Case& c : cases) {
    const auto plan = PlanInstallDev(ZEV_INSTALL_DEV_VERSION, c.flags, c.folder, c.inf, "USB\\VID_1");
    ASSERT_TRUE(plan) << c.folder;
    EXPECT_EQ(plan->infPath, c.infPath);
    // The plan holds the flags as an unsigned value, and 7 is accepted here while 8 is refused
    // below.
    EXPECT_EQ(plan->flags, static_cast<std::uint32_t>(c.flags));
  }
}

TEST(InstallDevRequestTest, RefusesWhatItCannotCarryOut) {
  struct Case {
    const char* why;
    std::int32_t version;
    std::int32_t flags;
    const char* folder;
    const char* inf;
    const char* hardwareId;
  } cases[] = {
      {"another version", 5302, 1, "C:\\D", "a.inf", "USB\\X"},
      {"an unknown flag", 5303, 8, "C:\\D", "a.inf", "USB\\X"},
      {"a negative flags value", 5303, -1, "C:\\D", "a.inf", "USB\\X"},
      {"no folder", 5303, 1, "", "a.inf", "USB\\X"},
      {"no INF", 5303, 1, "C:\\D", "", "USB\\X"},
      {"an INF in a sub-folder", 5303, 1, "C:\\D", "sub\\a.inf", "USB\\X"},
      {"an INF elsewhere", 5303, 1, "C:\\D", "..", "USB\\X"},
      {"a drive in the INF", 5303, 1, "C:\\D", "E:a.inf", "USB\\X"},
      {"no hardware id", 5303, 1, "C:\\D", "a.inf", ""},
  };
  // Each case breaks one rule, and the why text names it. An INF with a folder part, a drive, or
  // ".." is refused.
  for (const Case& c : cases)
    EXPECT_FALSE(PlanInstallDev(c.version, c.flags, c.folder, c.inf, c.hardwareId)) << c.why;
}

}  // namespace
}  // namespace zev::plugins
