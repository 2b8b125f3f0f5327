// What cannot become a package is refused with a message at the command's source line, before
// anything is written.
#include <gtest/gtest.h>

#include <string>

#include "test_project.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/plan_builder.h"

namespace zevpack {
namespace {

using testing::PackageHeader;
using testing::ScriptSource;
using testing::TestProject;

struct Refusal {
  std::size_t line;
  std::string message;
};

// Plans the source and turns a PackError into a Refusal. Any other exception escapes and fails the
// calling test, and a successful plan is discarded.
Refusal RefusalOf(const TestProject& project, const std::string& source) {
  try {
    project.Plan(source);
  } catch (const PackError& error) {
    return {error.line(), error.what()};
  }
  // No expected text occurs in "(accepted)", so a script that should have been refused fails the
  // message check, and this text is printed.
  return {0, "(accepted)"};
}

// Each case is a second command placed after a valid Create Folder. The refusal must point at the
// second paragraph's heading, not at the first command or at the line of the offending parameter.
TEST(PlanErrorsTest, CommandsRefusedAtTheirLine) {
  struct Case {
    std::string paragraph;  // the second command; the first is a harmless Create Folder (2 lines)
    // Only a part of the refusal message; the check looks for it anywhere in the full text.
    std::string message;
  };
  // An Install Files command with parameter 1 left open, so each case appends its own source list.
  // In that list "|" separates several sources, each relative to the files folder.
  const std::string install = "Install Files\n  header: 0000000A\n  target-folder: $TARGETDIR$\n  1: ";
  const Case cases[] = {
      {install + "missing.txt", "Install Files: the source file \"missing.txt\" is not in "},
      {install + "bin", "Install Files: the source file \"bin\" is not in "},
      {install + "..\\licence.txt", "relative folder"},
      {install + "/etc/passwd", "absolute path"},
      {install + "C:\\licence.txt", "a character Windows does not allow"},
      {install + "licence.txt|", "empty name"},
      {install + "licence.txt|bin\\..\\licence.txt", "relative folder"},
      {install + "licence.txt|bin\\LICENCE.TXT", "installs two files named \"LICENCE.TXT\" into one folder"},
      {"Install Files\n  header: 0000000A\n  target-folder: $TARGETDIR$", "names no source file (parameter 1)"},
      {"Create Folder\n  header: none\n  1: C:\\X",
       "Create Folder: the command has no header, and the setup would stop at it with \"Unable to obtain command headers."},
      {"Create Folder\n  header: 0000000B\n  1: C:\\X", "the header 0000000B is already the header of the command on line 8"},
      {"Install Assembly\n  header: 0000000C\n  1: a.dll\n  3: $TARGETDIR$",
       "Install Assembly: zevpack cannot build this command into the setup database"},
      {"Copy/Move Local Files\n  header: 0000000C\n  1: a.txt\n  3: C:\\b", "the source file \"a.txt\" (parameter 1) needs its folder"},
      {"Copy/Move Local Files\n  header: 0000000C\n  1: C:\\*.$EXT$\n  3: C:\\b", "\"*.$EXT$\" must be written out"},
      {"Copy/Move Local Files\n  header: 0000000C\n  1: C:\\a.txt", "names no destination folder (parameter 3)"},
      {"Delete Files\n  header: 0000000C\n  1: C:\\a|b.txt\n  3: TRUE", "not a Windows file name"},
      {"Create File Type\n  header: 0000000C\n  1: .tx8\n  3: Preset", "has no command (parameter 2)"},
      {"Advertised Shortcut\n  header: 0000000C\n  1: $TARGETDIR$\\missing.exe\n  2: Tool\n  3: $STARTMENU$",
       "Advertised Shortcut: the target \"$TARGETDIR$\\missing.exe\" is not a file an enabled \"Install Files\" command installs"},
      {"Advertised Shortcut\n  header: 0000000C\n  1: tool.exe\n  2: Tool\n  3: $STARTMENU$", "needs its folder"},
      {"Advertised File Type\n  header: 0000000C\n  1: My Class\n  2: tx8\n  4: C:\\x.exe",
       "the class \"My Class\" (parameter 1) must be a name"},
      {"Advertised File Type\n  header: 0000000C\n  1: My.Class\n  2: .\n  4: C:\\x.exe", "names no extension (parameter 2)"},
      {"Install Service\n  header: 0000000C\n  2: TX880", "Install Service: zevpack cannot build this command"},
      {"Write Registry\n  header: 0000000D\n  1: 0\n  2: 4\n  3: Software\\X", "cannot write below HKEY_CURRENT_CONFIG (root 4)"},
      {"Write Registry\n  header: 0000000D\n  1: 0\n  2: $ROOT$\n  3: Software\\X", "the root \"$ROOT$\" (parameter 2) must be"},
      {"Write Registry\n  header: 0000000D\n  1: 7\n  2: 2\n  3: Software\\X", "the value kind \"7\" (parameter 1) must be"},
      {"Write Registry\n  header: 0000000D\n  1: 0\n  2: 2", "names no key (parameter 3)"},
      {"Create Shortcut\n  header: 0000000E\n  1: C:\\x.exe\n  2: $TITLE$\n  3: $STARTMENU$",
       "the shortcut name \"$TITLE$\" (parameter 2) must be written out"},
      {"Create Shortcut\n  header: 0000000E\n  1: C:\\x.exe\n  2: Sub\\Name\n  3: $STARTMENU$",
       "must be a name alone"},
      {"Create Shortcut\n  header: 0000000E\n  1: C:\\x.exe\n  2: con\n  3: $STARTMENU$", "a device name"},
      {"Create Shortcut\n  header: 0000000E\n  1: C:\\x.exe\n  2: Name\n  3: $STARTMENU$\n  4: About $TITLE$",
       "the description \"About $TITLE$\" (parameter 4) must be written out"},
      {"Create Shortcut\n  header: 0000000E\n  1: C:\\x.exe\n  2: Name\n  3: $STARTMENU$\n  9: 5",
       "the window state \"5\" (parameter 9)"},
      {"Create Shortcut\n  header: 0000000E\n  2: Name\n  3: $STARTMENU$", "has no target (parameter 1)"},
      {"Edit INI File\n  header: 0000000F\n  1: tx880.ini\n  4: S\n  5: K", "needs its folder"},
      {"Edit INI File\n  header: 0000000F\n  1: $WINDIR$\\$NAME$.ini\n  4: S\n  5: K",
       "the INI file's name \"$NAME$.ini\" must be written out"},
      {"Edit INI File\n  header: 0000000F\n  1: $WINDIR$\\a.ini\n  4: S", "names no key (parameter 5)"},
      {"Set Environment\n  header: 00000010\n  1: A=B\n  2: x", "the variable name \"A=B\" (parameter 1) must be"},
      {"Set Environment\n  header: 00000010\n  1: $NAME$\n  2: x", "the variable name \"$NAME$\" (parameter 1) must be written out"},
      {"Set Environment\n  header: 00000010\n  1: PATHX\n  2 = \"a\\x01b\"", "parameter 2 cannot go into the setup database: it holds a control character"},
      {"Set Environment\n  header: 00000010\n  1: PATHX\n  2 = \"a\\x81b\"", "Windows-1252 does not define"},
  };
  // Plan is const, so one project serves every case.
  TestProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    const Refusal refusal = RefusalOf(project, ScriptSource({"Create Folder\n  header: 0000000B\n  1: C:\\Y", c.paragraph}));
    EXPECT_EQ(refusal.line, 12u);
    // On failure the streamed text shows the whole refusal message, including "(accepted)" when
    // nothing was refused.
    EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
  }
}

// Two Advertised Shortcuts target two files of the same Install Files command. The second is
// refused, because that command's component may start only one file.
TEST(PlanErrorsTest, AdvertisedCommandsOfOneComponentStartOneFile) {
  TestProject project;
  const Refusal refusal = RefusalOf(
      project, ScriptSource({"Install Files\n  header: 0000000A\n  1: licence.txt|bin\\TX880Asio.dll\n  target-folder: $TARGETDIR$",
                             "Advertised Shortcut\n  header: 0000000B\n  1: $TARGETDIR$\\TX880Asio.dll\n  2: A\n  3: $STARTMENU$",
                             "Advertised Shortcut\n  header: 0000000C\n  1: $TARGETDIR$\\licence.txt\n  2: B\n  3: $STARTMENU$"}));
  EXPECT_EQ(refusal.line, 19u);
  EXPECT_NE(refusal.message.find("the installer starts one file per component"), std::string::npos) << refusal.message;
}

// A source reached through a symbolic link inside the files folder is refused when the link's
// target lies outside that folder. Here the target sits in the project root, one level above the
// files folder.
TEST(PlanErrorsTest, SourcesMayNotLeadOutOfTheFilesFolder) {
  TestProject project;
  TestProject::Write(project.Root() / "secret.txt", "secret");
  std::filesystem::create_symlink(project.Root() / "secret.txt", project.Files() / "link.txt");
  const Refusal refusal = RefusalOf(
      project, ScriptSource({"Install Files\n  header: 0000000A\n  1: link.txt\n  target-folder: $TARGETDIR$"}));
  EXPECT_EQ(refusal.line, 8u);
  EXPECT_NE(refusal.message.find("the source file \"link.txt\" leads out of"), std::string::npos) << refusal.message;
}

// Without a files folder (std::nullopt instead of TestProject's Files()), an Install Files command
// cannot be planned, and the message points at the --files option.
TEST(PlanErrorsTest, InstallFilesNeedsTheFilesFolder) {
  const std::string source =
      ScriptSource({"Install Files\n  header: 0000000A\n  1: licence.txt\n  target-folder: $TARGETDIR$"});
  try {
    PlanPackage(zevc::ReadSource(source), std::nullopt);
    // Reached only if planning returned. An exception other than PackError would escape the try
    // and fail the test instead.
    FAIL() << "accepted";
  } catch (const PackError& error) {
    EXPECT_EQ(error.line(), 8u);
    EXPECT_NE(std::string(error.what()).find("(--files)"), std::string::npos) << error.what();
  }
}

// Each case swaps one text of the standard package header for a bad one. The bad texts are a
// lowercase product code, an empty product code, a revision code without braces, versions such as
// "beta", "256.0", "7" or five parts, a title holding brackets, and an empty company.
TEST(PlanErrorsTest, PackageHeaderValuesTheDatabaseNeeds) {
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {testing::kProductCode, "{7c1a2b3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}", "product-code"},
      {testing::kProductCode, "", "product-code \"\" must be a GUID"},
      {testing::kRevisionCode, "8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E", "revision-code"},
      {"version: 1.2.3", "version: beta", "version \"beta\" must be"},
      {"version: 1.2.3", "version: 256.0", "version \"256.0\""},
      {"version: 1.2.3", "version: 7", "version \"7\""},
      {"version: 1.2.3", "version: 1.2.3.4.5", "version \"1.2.3.4.5\""},
      {"title: Test Product", "title: Test [Product]", "\"title\" cannot go into the setup database"},
      {"company: Corvane", "company:", "the package header needs \"company\""},
  };
  TestProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string header = PackageHeader();
    // Each from text occurs once in PackageHeader, so find locates it and only that spot is
    // replaced.
    header.replace(header.find(c.from), c.from.size(), c.to);
    // No command paragraphs: only the edited header is planned.
    const Refusal refusal = RefusalOf(project, ScriptSource({}, header));
    // Header errors belong to no command, so their line is 0.
    EXPECT_EQ(refusal.line, 0u);
    EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
  }
}

}  // namespace
}  // namespace zevpack
