/*
 * Tests loading a language file into EngineMessages. It covers the built-in texts, the choice of
 * block for the user's language id, and files that are empty, cut short or missing. Each test
 * writes a file through the simulated file system and sets the simulated user language. It then
 * loads the file and reads ResourceNotFound, which the expected texts show is a block's second
 * line.
 */
#include "setup/core/language_file.h"

#include <gtest/gtest.h>

#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_system_info.h"
#include "support/temp_folder.h"

namespace zev {
namespace {

// A language block whose every line names the language and the line number.
std::string Block(const std::string& language) {
  // Writes kCount lines such as "German 2", each ending in CRLF, so a message read back shows
  // which block and which line filled it.
  std::string text;
  for (std::size_t n = 1; n <= EngineMessages::kCount; ++n)
    text += language + " " + std::to_string(n) + "\r\n";
  return text;
}

class LanguageFileTest : public ::testing::Test {
 protected:
  // Every call loads into the same messages object, so a later Load in one test starts from the
  // texts the earlier one left.
  std::string Load(const std::string& content, int userLanguage) {
    files.WriteText(path, content);
    system.Profile().userLanguage = userLanguage;
    LoadLanguageFile(files, system, path, messages);
    return messages.Get(Msg::ResourceNotFound);
  }

  testing::TempFolder host;
  sim::SimFileSystem files{host.path()};
  sim::SimSystemInfo system{sim::OsProfile::WindowsXp()};
  EngineMessages messages;
  const std::string path = R"(C:\Temp\lang.loc)";
};

TEST_F(LanguageFileTest, BuiltInTextsAreTheEnglishOnes) {
  EXPECT_EQ(messages.Get(1), "Please install the common controls update from Microsoft before "
                             "attempting to install this product.");
  EXPECT_EQ(messages.Get(Msg::WizardCaption), "Kestrix Wizard");
  EXPECT_EQ(messages.Get(Msg::RuntimeErrorInInstall), "Runtime error in install: ");
  // Ids 0, 54 and 116 read as empty among the built-in texts.
  EXPECT_EQ(messages.Get(54), "");
  EXPECT_EQ(messages.Get(90), "Please select the language to use during the installation:");
  EXPECT_EQ(messages.Get(115), "Entire feature will be &unavailable");
  EXPECT_EQ(messages.Get(0), "");
  EXPECT_EQ(messages.Get(116), "");
}

TEST_F(LanguageFileTest, BlockForTheUsersLanguageStays) {
  std::string file = Block("Default") + "English\r\n" + Block("English") + "German\n" + Block("German") +
                     "French\r\n" + Block("French");
  EXPECT_EQ(Load(file, 1031), "German 2");
}

TEST_F(LanguageFileTest, LanguageOutsideTheTableGoesThroughItsEnglishName) {
  std::string file = Block("Default") + "german\r\n" + Block("German") + "English\r\n" + Block("English");
  // Id 3079 maps to German through LanguageName, and the lower-case header "german" still matches,
  // so header comparison ignores case.
  EXPECT_EQ(Load(file, 3079), "German 2");  // German (Austria)
  // English (United Kingdom) has no name of its own: the last block read stays.
  EXPECT_EQ(Load(file, 2057), "English 2");
}

TEST_F(LanguageFileTest, DefaultBlockAloneApplies) {
  EXPECT_EQ(Load(Block("Default"), 1031), "Default 2");
}

TEST_F(LanguageFileTest, IgnoredLinesKeepTheirBuiltInText) {
  Load(Block("Default"), 1033);
  EXPECT_EQ(messages.Get(90), "Default 90");
  EXPECT_EQ(messages.Get(91), "");
  EXPECT_EQ(messages.Get(111), "");
  EXPECT_EQ(messages.Get(112), "Default 112");
}

TEST_F(LanguageFileTest, DamagedFilesChangeNothingTheyCannotFill) {
  EXPECT_EQ(Load("", 1033), "Setup resource not found");
  // Cutting the block at 300 characters leaves it incomplete, so none of it is taken and the
  // built-in text stays.
  EXPECT_EQ(Load(Block("Default").substr(0, 300), 1033), "Setup resource not found");
  // A block cut short by the end of the file is not used; the complete one before it is.
  std::string cut = Block("Default") + "German\r\n" + Block("German").substr(0, 500);
  EXPECT_EQ(Load(cut, 1031), "Default 2");
  EXPECT_EQ(messages.Get(115), "Default 115");

  EngineMessages fresh;
  // A missing file leaves a fresh object with only its built-in texts.
  LoadLanguageFile(files, system, R"(C:\missing.loc)", fresh);
  EXPECT_EQ(fresh.Get(Msg::ResourceNotFound), "Setup resource not found");
}

TEST(LanguageNames, TableAndReverseMapping) {
  sim::SimSystemInfo system{sim::OsProfile::WindowsXp()};
  EXPECT_EQ(LanguageName(1031, system), "German");
  EXPECT_EQ(LanguageName(2070, system), "Portugese (Portugal)");
  EXPECT_EQ(LanguageName(3079, system), "German");
  EXPECT_EQ(LanguageName(2057, system), "");
  EXPECT_EQ(LanguageName(9999, system), "");
  // LanguageIdFromName ignores letter case and falls back to 1033 for a name it does not know.
  EXPECT_EQ(LanguageIdFromName("cHINESE (prc)"), 2052);
  EXPECT_EQ(LanguageIdFromName("Klingon"), 1033);
}

}  // namespace
}  // namespace zev
