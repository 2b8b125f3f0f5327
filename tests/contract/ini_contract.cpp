// INI values as the file system finds them (GetPrivateProfileString's rules): one table of
// files and look-ups with the answers Windows gives, run against every file-system side.
#include <gtest/gtest.h>

#include <string>

#include "contract_params.h"
#include "setup/platform/file_text.h"

namespace zev::contract {
namespace {

// One row of the table holds the INI text written to case.ini, the section and key asked for, and
// the value every side must return.
struct Case {
  std::string name;
  std::string text;  // the INI file; empty: no file at all
  std::string section;
  std::string key;
  // An empty expected value is what a missing file, section or key gives, as does an empty value.
  std::string expected;
};

// GoogleTest prints a failing parameter through PrintTo; printing only the name keeps long texts
// such as kLong out of the output.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The 300 characters are longer than 259, so the two cut cases can show the value stops after
// character 259, whether quoted or not.
const std::string kLong(300, 'x');

std::vector<Case> Cases() {
  // Uses CRLF line ends. LineFeedsAlone and LastLineWithoutEnd cover the other endings.
  const std::string driver = "[Driver]\r\nFolder=C:\\Tx\r\n";
  return {
      {"FindsTheValue", driver, "Driver", "Folder", "C:\\Tx"},
      {"NamesIgnoreCase", driver, "dRIVER", "FOLDER", "C:\\Tx"},
      {"MissingKey", driver, "Driver", "Path", ""},
      {"MissingSection", driver, "Other", "Folder", ""},
      {"MissingFile", "", "Driver", "Folder", ""},
      {"EmptyKeyReadsNothing", "[Driver]\r\n=nameless\r\n", "Driver", "", ""},
      {"EmptySectionReadsNothing", "k=before any section\r\n[Driver]\r\n", "", "k", ""},
      {"BlanksAroundNamesAndValueGo", "  [Driver]\r\n  Folder  =  C:\\Tx  \r\n", "Driver", " Folder ",
       "C:\\Tx"},
      {"DoubleQuotesGo", "[S]\r\nk=\"C:\\Program Files\\Tx\"\r\n", "S", "k", "C:\\Program Files\\Tx"},
      {"SingleQuotesGo", "[S]\r\nk='quoted'\r\n", "S", "k", "quoted"},
      {"AnUnmatchedQuoteStays", "[S]\r\nk=\"open\r\n", "S", "k", "\"open"},
      {"FirstKeyWins", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
      {"EachSectionHasItsKeys", "[A]\r\nk=a\r\n[B]\r\nk=b\r\n", "B", "k", "b"},
      {"CommentLinesAreNoKeys", "[S]\r\n;k=comment\r\nk=value\r\n", "S", "k", "value"},
      {"EqualsSignsInTheValueStay", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
      {"EmptyValue", "[S]\r\nk=\r\nk=later\r\n", "S", "k", ""},
      {"LineFeedsAlone", "[S]\nk=v\n", "S", "k", "v"},
      {"LastLineWithoutEnd", "[S]\r\nk=v", "S", "k", "v"},
      {"ValueCutAt259", "[S]\r\nk=" + kLong + "\r\n", "S", "k", kLong.substr(0, 259)},
      {"QuotedValueCutAt259", "[S]\r\nk=\"" + kLong + "\"\r\n", "S", "k", kLong.substr(0, 259)},
  };
}

class IniContract : public ContractTest<FileSystemSide, Case> {};

TEST_P(IniContract, Holds) {
  const auto& [maker, contractCase] = GetParam();
  const auto side = maker.make();
  const std::string path = side->ScratchFolder() + "\\case.ini";
  // With empty text nothing is written, so MissingFile reads a path where this test made no file.
  if (!contractCase.text.empty()) {
    // ASSERT ends the test if writing fails, so a failed write can never pass as an empty answer.
    ASSERT_TRUE(platform::WriteWholeFile(side->Files(), path, contractCase.text));
  }
  EXPECT_EQ(side->Files().ReadIniValue(path, contractCase.section, contractCase.key), contractCase.expected);
}

// Pairs every file-system side with every case. SideAndCaseName names each test after both.
INSTANTIATE_TEST_SUITE_P(, IniContract, EachSideWithEachCase(FileSystemSides(), Cases()), SideAndCaseName());

}  // namespace
}  // namespace zev::contract
