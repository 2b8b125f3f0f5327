// decompile then compile gives back the same bytes, for scripts of any shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "setup/script/script_lists.h"
#include "tools/zevc/decompile.h"

namespace zevc {
namespace {

// Taken from the ZEV_SOURCE_DIR macro; the sample and corpus paths below are built on it.
const std::string kSourceDir = ZEV_SOURCE_DIR;

// Reads in binary mode so that line ends reach the compiler byte for byte.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << input.rdbuf();
  return bytes.str();
}

// Escapes \r and \n so that line ends are visible in failure output, with a real break after each
// \n to keep lines apart.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
  return shown;
}

void ExpectRoundTrip(const std::string& compiled, const std::string& what) {
  std::string source;
  try {
    source = Decompile(compiled);
    // ASSERT_EQ returns only from this helper, so the calling loop goes on with its next case.
    ASSERT_EQ(Compile(source), compiled) << what << "\nsource:\n" << source;
  } catch (const std::exception& error) {
    FAIL() << what << ": " << error.what() << "\ncompiled:\n" << Printable(compiled);
  }
}

// A regular script of every feature, as the builder writes it.
zev::ScriptDocument FullDocument() {
  // The fields and commands cover quoting edge cases: padded and empty names, names starting with
  // # or [, a tab parameter, disabled and flagged commands, a given id, and a header that is
  // explicit or absent.
  zev::ScriptDocument document;
  auto& header = document.header;
  header.productCode = "{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";
  header.productTitle = "TX880 Driver";
  header.pluginCommands = {"Call DLL Function", "(Un)Install MSI Setup"};
  header.productInformation = {"Corvane", "support@corvane.example", "https://help", "https://update", "", "1.2"};
  header.webMediaKeys = {{"offline", "K1"}, {"Audio Drivers", "K2"}};
  header.mediaMode = "2";
  header.componentSizes = {{"VORN-PREDEF-COMPONENT", "297472"}, {"Drivers", "12"}};
  header.revisionCode = "{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}";
  header.mediaFiles = {{"offline", "TX880Asio.dll", "bin"}};
  header.languageDialogFlag = "TRUE";
  header.defaultLanguage = "German";
  header.compilerVariables = {{"LOCMODE", "NEWONLY"}, {"TITLE", ""}};
  document.commands = {
      {.name = "Set Variable", .parameters = {"COUNT$VORN$VORN$TRUE", "$", "FALSE"}},
      {.name = "If", .parameters = {"COUNT", "0", "\"1\"", " padded "}},
      {.name = "Install Files", .parameters = {"a.dll", "", "$TARGETDIR$"}, .media = "OFFLINE\\"},
      {.name = "Write Registry", .parameters = {"HKLM"}, .header = std::nullopt},
      {.name = "End"},
      {.name = "Install Files", .parameters = {"x"}, .disabled = true},
      {.name = "Label", .parameters = {"Start"}, .flag = "C", .id = "{GIVEN-ID}"},
      {.name = "Hide Dialog", .emptyBlock = true},
      {.name = "#not a comment", .parameters = {"\t"}},
      {.name = "[bracket]"},
      {.name = " spaced "},
      {.name = ""},
      {.name = "Set Variable", .parameters = {"A", "$WILD_DOLLAR$"}, .header = "0A1B2C3D"},
  };
  // Command 2 gets the header that GeneratedHeaderId computes from its index and contents.
  document.commands[2].header = zev::GeneratedHeaderId(2, document.commands[2]);
  return document;
}

TEST(RoundTripTest, RegularScriptsNeedNoRawParts) {
  // Each document is checked with both line-end styles.
  for (auto end : {zev::LineEnd::CrLf, zev::LineEnd::Lf}) {
    zev::ScriptDocument document = FullDocument();
    document.lineEnd = end;
    const std::string compiled = zev::BuildText(document);
    ExpectRoundTrip(compiled, "full document");
    const std::string source = Decompile(compiled);
    EXPECT_EQ(source.find("[raw"), std::string::npos) << source;
    EXPECT_EQ(source.find("[trailing]"), std::string::npos) << source;
    // Made identifiers are left out, given ones kept; parameters go by name where they have one.
    const auto given = source.find("  id: {GIVEN-ID}\n");
    EXPECT_NE(given, std::string::npos);
    // The first id line found is the given one, so no other command got an id line.
    EXPECT_EQ(source.find("  id: "), given) << source;
    // The first two parameters of Set Variable appear by name and the third by number.
    EXPECT_NE(source.find("  variable: COUNT$VORN$VORN$TRUE\n  value: $\n  3: FALSE\n"), std::string::npos);
    // A value with leading and trailing spaces is written with = and quotes so that the spaces
    // survive.
    EXPECT_NE(source.find("  4 = \" padded \"\n"), std::string::npos);
  }
}

TEST(RoundTripTest, TheSampleScript) {
  // The sample source is compiled first, so the round trip starts from compiler output.
  const std::string compiled = Compile(FileText(kSourceDir + "/package/sample/setup.zevs"));
  ExpectRoundTrip(compiled, "sample");
  // ParseScript gives the command names, ids and header fields of the compiled text; the checks
  // pin the sample's command order, some parameters and the header.
  zev::ScriptLists script = zev::ParseScript(compiled);
  EXPECT_EQ(script.CommandNames,
            (std::vector<std::string>{"Set Variable", "Comment", "If", "Set Variable", "Set Variable",
                                      "Display Dialog", "Apply Changes", "If", "Terminate with Exit Code",
                                      "End", "Terminate with Exit Code", "End", "Set Variable",
                                      "Set Variable", "Wizard Loop", "Display Dialog",
                                      "Display Dialog", "Display Dialog", "End", "Set Variable",
                                      "If", "Terminate with Exit Code", "End", "Display Dialog",
                                      "Set Variable", "Install Files", "Write Registry", "Apply Changes",
                                      "If", "Terminate with Exit Code", "End",
                                      "If", "Terminate with Exit Code", "End",
                                      "If", "Terminate with Exit Code", "End",
                                      "Terminate with Exit Code"}));
  // The first argument is an index from 0 into CommandNames: 6 is the first Apply Changes, 23 and
  // 16 are Display Dialog commands.
  EXPECT_EQ(script.GetParameter(6, 2), "REMOVED");
  EXPECT_EQ(script.GetParameter(6, 4), "TRUE");
  EXPECT_EQ(script.GetParameter(23, 1), "progress");
  EXPECT_EQ(script.GetParameter(23, 3), "FALSE");
  EXPECT_EQ(script.GetParameter(27, 2), "INSTALLED");
  EXPECT_EQ(script.GetParameter(27, 3), "TRUE");
  EXPECT_EQ(script.GetParameter(16, 1), "folder");
  EXPECT_EQ(script.GetParameter(16, 2), "WIZARD");
  EXPECT_EQ(script.CommandIds[1], "{5B8F0D1E-3C2A-4E6B-9A71-0C4D2E8F1A03}");
  EXPECT_EQ(script.GetParameter(0, 1), "GREETING");
  EXPECT_EQ(script.GetParameter(0, 3), "FALSE");
  EXPECT_EQ(script.GetParameter(1, 1), "A sample layout for trying the setup program");
  EXPECT_EQ(script.productTitle, "TX880 Sample");
  EXPECT_EQ(script.productInformation.company, "Corvane");
  EXPECT_EQ(script.productInformation.version, "1.0.0");
  // mediaMode comes back as a number, not as text.
  EXPECT_EQ(script.mediaMode, 1);
  // Component sizes and compiler variables come back as flat lists that alternate name and value.
  EXPECT_EQ(script.ComponentSizes, (std::vector<std::string>{"VORN-PREDEF-COMPONENT", "0"}));
  EXPECT_EQ(script.defaultLanguage, "English");
  EXPECT_EQ(script.CompilerVariables, (std::vector<std::string>{"TITLE", "TX880 Sample"}));
}

TEST(RoundTripTest, TheFuzzSeedScripts) {
  // Every file in the script fuzz corpus must round-trip unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(kSourceDir + "/tests/fuzz/corpus/script"))
    ExpectRoundTrip(FileText(entry.path()), entry.path().filename().string());
}

// Scripts the project's tools would not write.
TEST(RoundTripTest, OddScripts) {
  // This full text is the base for the cases that append bytes to its end or cut bytes from it.
  const std::string full = zev::BuildText(FullDocument());
  // Three identifier lines closed by a $ line, shared by several cases.
  const std::string ids = "{A}\r\n{B}\r\n{C}\r\n$\r\n";
  // The lines that follow the command blocks, shared by the cases; some cases take it from an
  // offset with substr.
  const std::string tail = "\r\n\r\n\r\n$\r\n{P}\r\nT\r\n$\r\nCo\r\n\r\n\r\n\r\n\r\n1\r\n$\r\n\r\n\r\n\r\n$\r\n1\r\n$\r\n{R}\r\n$\r\n"
                           "FALSE\r\nEnglish\r\n$\r\n$\r\n";
  struct Case {
    const char* what;
    std::string compiled;
  };
  const Case cases[] = {
      {"blocks in another order", "If\r\nSet Variable\r\nEnd\r\n$\r\n" + ids + "{B}\r\nx\r\n{A}\r\ny\r\n$\r\n" + tail},
      {"stray lines before the first block", "If\r\nSet Variable\r\nEnd\r\n$\r\n" + ids + "stray\r\n{A}\r\ny\r\n$\r\n" + tail},
      {"repeated identifiers", "If\r\nSet Variable\r\nEnd\r\n$\r\n{A}\r\n{A}\r\n{A}\r\n$\r\n{A}\r\nx\r\n{A}\r\ny\r\n$\r\n" + tail},
      {"a block for no command", "If\r\nSet Variable\r\nEnd\r\n$\r\n" + ids + "{Z}\r\nx\r\n$\r\n" + tail},
      {"identifier in another letter case", "If\r\nSet Variable\r\nEnd\r\n$\r\n" + ids + "{a}\r\nx\r\n$\r\n" + tail},
      {"fewer identifiers than names", "If\r\nSet Variable\r\nEnd\r\n$\r\n{A}\r\n$\r\n$\r\n" + tail},
      {"header pairs out of order and cut", "If\r\n$\r\n{A}\r\n$\r\n$\r\n\r\n$\r\n{P}\r\nT\r\n$\r\n\r\n\r\n\r\n\r\n\r\n\r\n$\r\n"
                                             "\r\n$\r\n1\r\n$\r\n{R}\r\n$\r\nFALSE\r\nEnglish\r\n0A\r\n07\r\nBB\r\n$\r\n$\r\n"},
      {"odd pair lists", "$\r\n$\r\n$\r\n$\r\n{P}\r\nT\r\n$\r\n\r\n\r\n\r\n\r\n\r\n\r\nname\r\n$\r\n$\r\n1\r\nVORN\r\n$\r\n{R}\r\n"
                         "a\r\nb\r\n$\r\nFALSE\r\nEnglish\r\n$\r\nNAME\r\n$\r\n"},
      {"flags of other kinds", "If\r\nComment\r\nComment\r\n$\r\n" + ids + "$\r\nX\r\nC\r\n \r\n$\r\n" + tail.substr(10)},
      {"$WILD_DOLLAR$ and $DOLLAR$", "If\r\n$\r\n{A}\r\n$\r\n{A}\r\n$DOLLAR$\r\n$WILD_DOLLAR$\r\n$dollar$\r\n$\r\n" + tail.substr(4)},
      {"bare line feeds here and there", "If\nEnd\r\n$\n{A}\r\n{B}\n$\r\n{A}\nx\r\n$\n\r\n\n$\r\n" + tail.substr(10)},
      {"a bare carriage return at the end", full + "after\r"},
      {"text after the last part", full + "after\r\n$\r\n\r\nlast"},
      {"unended last line", full.substr(0, full.size() - 2)},
      {"control characters", "\x01\x7F\r\n$\r\n\t{A}\r\n$\r\n\t{A}\r\n\x1B[0m\r\n$\r\n" + tail.substr(4)},
      {"empty identifier", "If\r\n$\r\n\r\n$\r\n\r\nx\r\n$\r\n" + tail.substr(4)},
      {"nothing", ""},
      {"blank lines only", "\r\n\n\r\n"},
  };
  for (const auto& c : cases) ExpectRoundTrip(c.compiled, c.what);
}

TEST(RoundTripTest, ScriptsCutAfterEveryByte) {
  const std::string full = zev::BuildText(FullDocument());
  // Every prefix, from empty to the whole text, must round-trip: full.size() + 1 cases.
  for (std::size_t cut = 0; cut <= full.size(); ++cut) ExpectRoundTrip(full.substr(0, cut), "cut at " + std::to_string(cut));
}

// Documents built from random commands and header fields, and texts of random lines and bytes.
TEST(RoundTripTest, GeneratedScripts) {
  // A fixed seed keeps the generated cases the same on every run.
  std::mt19937 random(20240613);
  // The pieces collide with the format: $ markers, padding, a bare \r, quotes, #, brackets,
  // identifiers and bytes above 0x7F.
  const std::vector<std::string> texts = {"", "x", "$", "$DOLLAR$", "$WILD_DOLLAR$", " lead", "trail ", "a\rb", "\t",
                                          "\"q\"", "#", "[x]", "If", "Comment", "C", "{A}", "0", "1", "\x80\xFF", "=",
                                          "key: value"};
  // Structural command names are mixed with names that need quoting, such as an empty one or one
  // starting with # or a space.
  const std::vector<std::string> names = {"If", "End", "Set Variable", "Install Files", "Write Registry",
                                          "Comment", "Display Dialog", "Label", "#x", "", " y"};
  auto text = [&] { return texts[random() % texts.size()]; };
  for (int round = 0; round < 300; ++round) {
    zev::ScriptDocument document;
    // Each document picks its line end at random.
    document.lineEnd = random() % 2 ? zev::LineEnd::CrLf : zev::LineEnd::Lf;
    document.header.productCode = text();
    document.header.productTitle = text();
    document.header.mediaMode = text();
    for (unsigned i = random() % 3; i > 0; --i) document.header.componentSizes.push_back({text(), text()});
    for (unsigned i = random() % 2; i > 0; --i) document.header.compilerVariables.push_back({text(), text()});
    // Up to 11 commands, each with up to 4 parameters and with optional fields set at the rates
    // below.
    for (unsigned i = random() % 12; i > 0; --i) {
      zev::ScriptCommand command{.name = names[random() % names.size()]};
      for (unsigned p = random() % 5; p > 0; --p) command.parameters.push_back(text());
      command.disabled = random() % 6 == 0;
      if (random() % 8 == 0) command.flag = text();
      if (random() % 5 == 0) command.id = random() % 2 ? "{A}" : text();
      if (random() % 4 == 0) command.media = text();
      if (random() % 4 == 0) command.header = random() % 2 ? "0A1B2C3D" : text();
      command.emptyBlock = random() % 6 == 0;
      document.commands.push_back(command);
    }
    std::string compiled;
    try {
      compiled = zev::BuildText(document);
    } catch (const std::exception&) {
      continue;  // "$" in a list part: not a script
    }
    ExpectRoundTrip(compiled, "document " + std::to_string(round));
  }
  // These bytes have meaning in the format, plus NUL and a high byte; sizeof gives 14 because the
  // array has no terminator.
  const char bytes[] = {'$', '\r', '\n', 'a', ' ', '{', '}', '"', '\\', '#', '[', '\t', '\0', '\x80'};
  for (int round = 0; round < 500; ++round) {
    std::string compiled;
    // Random strings of up to 199 bytes drawn from that set.
    for (auto length = random() % 200; length > 0; --length) compiled += bytes[random() % sizeof bytes];
    ExpectRoundTrip(compiled, "bytes " + std::to_string(round));
  }
}

}  // namespace
}  // namespace zevc
