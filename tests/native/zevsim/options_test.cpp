// zevsim's command line and package folders it refuses, each with a message naming the fault.
#include <gtest/gtest.h>

#include "test_package.h"

namespace zevsim {
namespace {

using namespace zevsim::testing;

// Returns the UsageError's message when ParseOptions refuses the words, or "(accepted)" when it
// returns; any other exception leaves the test. For example, {"pkg"} yields "zevsim: --os is
// required".
std::string Refusal(const std::vector<std::string>& words) {
  try {
    ParseOptions(words);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "(accepted)";
}

// Each case is one command line and the exact refusal it must bring. The lists in the messages are
// the only words each option takes, and a repeated --os is refused instead of one value winning.
// The last case shows that answers may carry spaces around their commas, and that a well-formed
// mix of options passes.
TEST(ZevsimOptions, BadCommandLinesAreRefusedNamingTheFault) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"--os", "xp-sp2"}, "zevsim: no package folder given"},
      {{"pkg"}, "zevsim: --os is required"},
      {{"pkg", "--os", "xp"}, "zevsim: --os: \"xp\" is none of xp-sp2, xp-sp2-limited, 2003-sp1, 2000, vista, 7-x64"},
      {{"pkg", "--os"}, "zevsim: --os needs a value"},
      {{"pkg", "--os", "vista", "--os", "2000"}, "zevsim: --os is given twice"},
      {{"pkg", "other", "--os", "vista"}, "zevsim: unknown argument \"other\""},
      {{"pkg", "--os", "vista", "--verbose"}, "zevsim: unknown argument \"--verbose\""},
      {{"pkg", "--os", "vista", "--device", "on"}, "zevsim: --device: \"on\" is none of absent, present, after-retry"},
      {{"pkg", "--os", "vista", "--older-removal", "maybe"},
       "zevsim: --older-removal: \"maybe\" is none of done, error, reboot"},
      {{"pkg", "--os", "vista", "--registration", "no"}, "zevsim: --registration: \"no\" is none of works, fails"},
      {{"pkg", "--os", "vista", "--ie", "6"}, "zevsim: --ie: \"6\" is none of current, 5.01"},
      {{"pkg", "--os", "vista", "--installed", "v1"},
       "zevsim: --installed: \"v1\" is none of none, older, legacy-v1, legacy-v2, same"},
      {{"pkg", "--os", "vista", "--answers", "next,,next"}, "zevsim: --answers: an empty answer in \"next,,next\""},
      {{"pkg", "--os", "vista", "--answers", "box:maybe"},
       "zevsim: --answers: \"box:maybe\" names no message box button (ok, cancel, abort, retry, ignore, yes, no)"},
      {{"pkg", "--os", "vista", "--answers", "Next!"},
       "zevsim: --answers: \"Next!\" is no answer zevsim knows (next, back, cancel, a button's caption such as "
       "install, check:NAME, uncheck:NAME, click:NAME, radio:NAME, type:NAME=TEXT, box:BUTTON, folder:PATH)"},
      {{"pkg", "--os", "vista", "--answers", "next,folder:"}, "zevsim: --answers: \"folder:\" names no folder"},
      {{"pkg", "--os", "vista", "--answers", "check:"}, nullptr},
      {{"pkg", "--os", "vista", "--answers", "type:Name"}, nullptr},
      {{"pkg", "--os", "vista", "--answers", "next, back ,box:retry,install,check:Agree,type:Name=A B", "--device",
        "present", "--installed", "same", "--args", "REMOVE=TRUE"},
       "(accepted)"},
  };
  // A null message marks the answers "check:" and "type:Name", a check with no name and a type
  // with no "=". Both are refused as unknown answers, so only that phrase is checked, and the
  // whole refusal is printed when it fails.
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.words);
    if (c.message)
      EXPECT_EQ(refusal, c.message);
    else
      EXPECT_TRUE(refusal.find("is no answer zevsim knows") != std::string::npos) << refusal;
  }
}

// Options may come in any order after the folder. The answers are split at commas and trimmed, so
// "next, back ,box:retry" becomes three words with no spaces. The value of --args is kept whole,
// spaces included.
TEST(ZevsimOptions, TheOptionsAreReadAsGiven) {
  const Options options = ParseOptions({"pkg", "--answers", "next, back ,box:retry", "--os", "7-x64", "--device",
                                        "present", "--installed", "legacy-v1", "--args", "REMOVE=TRUE MODIFY=FALSE"});
  EXPECT_EQ(options.package, "pkg");
  EXPECT_EQ(options.answers, (std::vector<std::string>{"next", "back", "box:retry"}));
  // Choosing 7-x64 for --os gives a 64-bit profile.
  EXPECT_TRUE(options.profile.is64Bit);
  EXPECT_EQ(options.device, Device::Present);
  EXPECT_EQ(options.installed, Installed::LegacyV1);
  EXPECT_EQ(options.arguments, "REMOVE=TRUE MODIFY=FALSE");
  // Given only the folder and --os, the other options fall back to no answers, the device absent
  // and nothing installed. "2000" gives a profile whose minor version is 0.
  const Options defaults = ParseOptions({"pkg", "--os", "2000"});
  EXPECT_TRUE(defaults.answers.empty());
  EXPECT_EQ(defaults.device, Device::Absent);
  EXPECT_EQ(defaults.installed, Installed::None);
  EXPECT_EQ(defaults.profile.version.minor, 0u);
}

// Each case writes a whole package, damages one part of it, and expects the message to be "zevsim:
// ", then the folder, then the case's suffix. A setup.exe that is a program image with nothing
// appended carries no script, and shell text is no program image at all.
TEST(ZevsimOptions, PackagesThatCannotRunAreRefused) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
    const char* message;  // after the folder's name
  } cases[] = {
      {"no database", [](const auto& folder) { std::filesystem::remove(folder / "setup.msi"); },
       " has no setup.msi (a package folder as zevpack makes it)"},
      {"no archive library", [](const auto& folder) { std::filesystem::remove(folder / "zev.lib"); },
       " has no zev.lib (a package folder as zevpack makes it)"},
      {"no script", [](const auto& folder) { WriteHost(folder / "setup.exe", zev::testing::PeImage({{0x400, 0x600}})); },
       "/setup.exe carries no script"},
      {"no program", [](const auto& folder) { WriteHost(folder / "setup.exe", "#!/bin/sh\n"); },
       "/setup.exe is no 32-bit program image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new TestPackage for each case keeps one case's damage out of the next.
    TestPackage package;
    package.Write({ExitWith(0)});
    c.damage(package.folder());
    try {
      package.Run({"--os", "xp-sp2"});
      ADD_FAILURE() << "the package ran";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), "zevsim: " + package.folder().string() + c.message);
    }
  }
  // A folder that does not exist is refused with its path as given. The catch covers both
  // ParseOptions and RunPackage, so the test holds whichever of them throws.
  try {
    RunPackage(ParseOptions({"/nonexistent/zevsim-package", "--os", "xp-sp2"}));
    ADD_FAILURE() << "a missing folder ran";
  } catch (const UsageError& error) {
    EXPECT_STREQ(error.what(), "zevsim: /nonexistent/zevsim-package is no package folder");
  }
}

}  // namespace
}  // namespace zevsim
