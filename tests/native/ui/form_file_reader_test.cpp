// The two readers, value kind by value kind and syntax by syntax, read through the dump.
#include <gtest/gtest.h>

#include <string>

#include "setup/platform/error.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"

namespace zev::ui {
namespace {

// Every case goes through this read-then-dump path. The name given here is the f.dfm that opens
// each expected error message, so changing it means changing every BadCase text.
std::string Dump(std::string_view bytes) { return DumpFormFile(ReadFormFile(bytes, "f.dfm")); }

// One value written in one file form, paired with what the dump prints after A= for it; both the
// text and binary suites use it.
struct ValueCase {
  const char* what;
  std::string source;  // the value as the file stores it
  const char* dumped;
};

class TextValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(TextValueTest, ReadsTheValue) {
  const ValueCase& c = GetParam();
  // The value becomes the only property of a root object F, so continuation lines such as the +
  // cases stay inside that one property.
  const std::string file = "object F: TF\n  A = " + c.source + "\nend\n";
  // A dumped line holds depth, kind, class and name separated by tabs, then the properties; the
  // root is at depth 0.
  EXPECT_EQ(Dump(file), std::string("0\tobject\tTF\tF\tA=") + c.dumped + "\n") << c.what;
}

// Worked cases: $1F is 16 + 15 = 31, and #8364 is hexadecimal 20AC. #128512 is 1F600, above
// U+FFFF, so it becomes the UTF-16 pair D83D DE00. Without a byte order mark, the raw byte A9 is
// code point U+00A9.
INSTANTIATE_TEST_SUITE_P(Kinds, TextValueTest, testing::Values(
    ValueCase{"integer", "-11", "-11"},
    ValueCase{"hexadecimal", "$1F", "31"},
    ValueCase{"negative hexadecimal", "-$10", "-16"},
    ValueCase{"64-bit integer", "9000000000", "9000000000"},
    ValueCase{"float", "1.5", "float:1.5"},
    ValueCase{"float with exponent", "1.5E3", "float:1500"},
    ValueCase{"float with long fraction", "2.000000000000000000", "float:2"},
    ValueCase{"doubled quote", "'it''s'", "\"it's\""},
    ValueCase{"codes between parts", "'a'#13#10'b'", "\"a\\u000d\\u000ab\""},
    ValueCase{"code above 255", "#8364", "\"\\u20ac\""},
    ValueCase{"code above U+FFFF", "#128512", "\"\\ud83d\\ude00\""},
    ValueCase{"raw 8-bit byte", "'\xA9 x'", "\"\\u00a9 x\""},
    ValueCase{"JSON escapes", "'q\"\\'", "\"q\\\"\\\\\""},
    ValueCase{"+ across lines", "'one ' +\n    'two' +\n    #33", "\"one two!\""},
    ValueCase{"empty string", "''", "\"\""},
    ValueCase{"identifier", "clBtnFace", "clBtnFace"},
    ValueCase{"dotted identifier", "Form1.Menu1", "Form1.Menu1"},
    ValueCase{"true", "True", "True"},
    ValueCase{"false", "False", "False"},
    ValueCase{"nil", "nil", "nil"},
    ValueCase{"words in any case", "(TRUE false NIL)", "(3:True,False,nil)"},
    ValueCase{"empty set", "[]", "[]"},
    ValueCase{"set", "[fsBold, fsItalic]", "[fsBold,fsItalic]"},
    ValueCase{"empty list", "()", "(0:)"},
    ValueCase{"list over lines", "(\n    'one'\n    'two')", "(2:\"one\",\"two\")"},
    ValueCase{"nested list", "(\n  (1 2)\n  x)", "(2:(2:1,2),x)"},
    ValueCase{"empty binary", "{}", "{0:00000000}"},
    ValueCase{"binary over lines", "{\n    616263\n    64}", "{4:ed82cd11}"},
    ValueCase{"empty collection", "<>", "<0:>"},
    ValueCase{"collection", "<\n    item\n      W = 1\n    end\n    item [3]\n      T = 'x'\n      U = 2\n    end>",
              "<2:item{W=1},item[3]{T=\"x\";U=2}>"}));

// The binary form of a one-property object: TPF0, class TF, no name, property A.
std::string BinaryWith(std::string_view value) {
  // The explicit length 10 keeps the zero byte after TF, which would otherwise end the literal.
  // The split before A stops \x01A from being read as a single hexadecimal escape.
  return std::string("TPF0\x02TF\x00\x01" "A", 10) + std::string(value) + std::string("\0\0", 2);
}

class BinaryValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(BinaryValueTest, ReadsTheValue) {
  const ValueCase& c = GetParam();
  // The binary root has no name, so two tabs come in a row.
  EXPECT_EQ(Dump(BinaryWith(c.source)), std::string("0\tobject\tTF\t\tA=") + c.dumped + "\n") << c.what;
}

using namespace std::string_literals;

// The s suffix keeps embedded zero bytes. Multi-byte numbers are little-endian: 00 80 is -32768 as
// an int16, and 78 56 34 12 is 305419896. The currency bytes 98 3A hold 15000, printed as 1.5, so
// currency counts ten-thousandths. The wide string's length 2 counts UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Kinds, BinaryValueTest, testing::Values(
    ValueCase{"int8", "\x02\xF5"s, "-11"},
    ValueCase{"int16", "\x03\x00\x80"s, "-32768"},
    ValueCase{"int32", "\x04\x78\x56\x34\x12"s, "305419896"},
    ValueCase{"int64", "\x13\x00\x00\x00\x00\x01\x00\x00\x00"s, "4294967296"},
    ValueCase{"extended", "\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F"s, "float:1.5"},
    ValueCase{"negative extended", "\x05\x00\x00\x00\x00\x00\x00\x00\x80\x00\xC0"s, "float:-2"},
    ValueCase{"single", "\x0F\x00\x00\x00\x3F"s, "float:0.5"},
    ValueCase{"double", "\x15\x00\x00\x00\x00\x00\x00\x00\x40"s, "float:2"},
    ValueCase{"date", "\x11\x00\x00\x00\x00\x00\x00\x00\x40"s, "float:2"},
    ValueCase{"currency", "\x10\x98\x3A\x00\x00\x00\x00\x00\x00"s, "float:1.5"},
    ValueCase{"string", "\x06\x03" "a\xA9\""s, "\"a\\u00a9\\\"\""},
    ValueCase{"long string", "\x0C\x02\x00\x00\x00" "ab"s, "\"ab\""},
    ValueCase{"wide string", "\x12\x02\x00\x00\x00\xAC\x20" "a\x00"s, "\"\\u20aca\""},
    ValueCase{"UTF-8 string", "\x14\x03\x00\x00\x00\xE2\x82\xAC"s, "\"\\u20ac\""},
    ValueCase{"identifier", "\x07\x09" "clBtnFace"s, "clBtnFace"},
    ValueCase{"booleans and nil as identifiers", "\x01\x07\x04true\x07\x05" "False\x07\x03NIL\x00"s,
              "(3:True,False,nil)"},
    ValueCase{"false", "\x08"s, "False"},
    ValueCase{"true", "\x09"s, "True"},
    ValueCase{"nil", "\x0D"s, "nil"},
    ValueCase{"binary", "\x0A\x04\x00\x00\x00" "abcd"s, "{4:ed82cd11}"},
    ValueCase{"set", "\x0B\x06" "fsBold\x08" "fsItalic\x00"s, "[fsBold,fsItalic]"},
    ValueCase{"empty set", "\x0B\x00"s, "[]"},
    ValueCase{"list", "\x01\x06\x03one\x01\x02\x01\x00\x00"s, "(2:\"one\",(1:1))"},
    ValueCase{"collection", "\x0E\x01\x01W\x02\x01\x00\x02\x03\x01\x01T\x06\x01x\x00\x00"s,
              "<2:item{W=1},item[3]{T=\"x\"}>"}));

// One tree is written three ways and must dump to the same lines; a position shows as @n after the
// kind.
TEST(FormFileReaderTest, ObjectKindsPositionsAndNamesInBothForms) {
  const std::string text =
      "inherited Main: TMain\n"
      "  object TPanel\n"
      "  end\n"
      "  inline Frame1: TFrame1 [2]\n"
      "    inherited Label1: TLabel [0]\n"
      "      Caption = 'x'\n"
      "    end\n"
      "  end\n"
      "end\n";
  const std::string binary =
      "TPF0\xF1\x05TMain\x04Main\x00"
      "\x06TPanel\x00\x00\x00"
      "\xF6\x02\x02\x07TFrame1\x06" "Frame1\x00"
      "\xF3\x02\x00\x06TLabel\x06Label1\x07" "Caption\x06\x01x\x00\x00"
      "\x00\x00"s;
  const std::string expected =
      "0\tinherited\tTMain\tMain\n"
      "1\tobject\tTPanel\t\n"
      "1\tinline@2\tTFrame1\tFrame1\n"
      "2\tinherited@0\tTLabel\tLabel1\tCaption=\"x\"\n";
  EXPECT_EQ(Dump(text), expected);
  EXPECT_EQ(Dump(binary), expected);
  // char(binary.size()) fills only the low byte of the size field, so this header holds only while
  // the stream is under 256 bytes.
  EXPECT_EQ(Dump("\xFF\x0A\x00TMAIN\x00\x30\x10"s + char(binary.size()) + "\0\0\0"s + binary), expected)
      << "the 16-bit resource header before the stream";
}

// With the byte order mark, C3 A9 reads as the one character é in a name and in a string, which is
// the same code point as #233.
TEST(FormFileReaderTest, AByteOrderMarkMakesQuotedBytesAndNamesUtf8) {
  const std::string file = "\xEF\xBB\xBFobject Caf\xC3\xA9: TF\n  A = 'caf\xC3\xA9'#233\nend\n";
  EXPECT_EQ(Dump(file), "0\tobject\tTF\tCaf\\u00e9\tA=\"caf\\u00e9\\u00e9\"\n");
  EXPECT_EQ(Dump("object F: TF\n  A = 'caf\xC3\xA9'\nend\n"), "0\tobject\tTF\tF\tA=\"caf\\u00c3\\u00a9\"\n")
      << "without the mark each byte is its own code point";
}

// The dump writes the kind in lower case, whatever the file spelled.
TEST(FormFileReaderTest, CarriageReturnsAndKeywordCaseAreAccepted) {
  EXPECT_EQ(Dump("OBJECT F: TF\r\n  A = 1\r\n  Object G: TG\r\n  END\r\nEnd\r\n"),
            "0\tobject\tTF\tF\tA=1\n1\tobject\tTG\tG\n");
}

struct BadCase {
  const char* what;
  std::string bytes;
  const char* message;  // the error's whole text
};

class BadFormTest : public testing::TestWithParam<BadCase> {};

// Text errors carry file:line and binary errors file: offset n; the whole message is compared.
TEST_P(BadFormTest, IsAnErrorNamingTheLineOrOffset) {
  const BadCase& c = GetParam();
  try {
    Dump(c.bytes);
    FAIL() << c.what << ": read without an error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), c.message) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Text, BadFormTest, testing::Values(
    BadCase{"empty file", "", "f.dfm:1: expected 'object', 'inherited' or 'inline'"},
    BadCase{"no end", "object F: TF\n  A = 1\n", "f.dfm:3: file ends inside an object (missing 'end')"},
    BadCase{"open string", "object F: TF\n  A = 'x\nend\n", "f.dfm:2: string not closed on its line"},
    BadCase{"no value", "object F: TF\n  A =\n  )\nend\n", "f.dfm:3: expected a value"},
    BadCase{"dangling +", "object F: TF\n  A = 'x' +\nend\n", "f.dfm:3: expected a string after '+'"},
    BadCase{"integer too big", "object F: TF\n  A = 99999999999999999999\nend\n", "f.dfm:2: integer out of range"},
    BadCase{"code too big", "object F: TF\n  A = #1114112\nend\n", "f.dfm:2: character code out of range"},
    BadCase{"odd binary", "object F: TF\n  A = {\n  ABC}\nend\n",
            "f.dfm:3: odd number of hexadecimal digits in binary data"},
    BadCase{"bad binary digit", "object F: TF\n  A = {AZ}\nend\n",
            "f.dfm:2: expected a hexadecimal digit in binary data"},
    BadCase{"open list", "object F: TF\n  A = (1\n", "f.dfm:3: file ends inside a list"},
    BadCase{"open collection item", "object F: TF\n  A = <item\n", "f.dfm:3: file ends inside a collection item"},
    BadCase{"text after end", "object F: TF\nend\nobject G: TG\nend\n", "f.dfm:3: text after the root object's 'end'"},
    BadCase{"bad UTF-8", "\xEF\xBB\xBFobject F: TF\n  A = '\xC3'\nend\n",
            "f.dfm:2: bytes that are not UTF-8 in a UTF-8 file"}));

// BinaryWith puts the kind byte at offset 10, so kind errors name 10 and length errors name 11.
// The header cases name 12, just past their size field.
INSTANTIATE_TEST_SUITE_P(Binary, BadFormTest, testing::Values(
    BadCase{"signature only", "TPF0", "f.dfm: offset 4: file cut short (1 bytes missing)"},
    BadCase{"unknown value kind", BinaryWith("\x30"), "f.dfm: offset 10: unknown value kind 48"},
    BadCase{"long string past the end", BinaryWith("\x0C\xFF\xFF\xFF\xFF"s),
            "f.dfm: offset 11: length 4294967295 past the end of the file"},
    BadCase{"wide string past the end", BinaryWith("\x12\x00\x00\x00\x80"s),
            "f.dfm: offset 11: length 2147483648 past the end of the file"},
    BadCase{"binary past the end", BinaryWith("\x0A\x10\x00\x00\x00" "abc"s),
            "f.dfm: offset 11: length 16 past the end of the file"},
    BadCase{"UTF-8 string not UTF-8", BinaryWith("\x14\x01\x00\x00\x00\xFF"s),
            "f.dfm: offset 10: string that is not UTF-8"},
    BadCase{"resource size past the end", "\xFF\x0A\x00TF\x00\x30\x10\xFF\x00\x00\x00TPF0"s,
            "f.dfm: offset 12: resource size past the end of the file"},
    BadCase{"no signature after the header", "\xFF\x0A\x00TF\x00\x30\x10\x04\x00\x00\x00TPF1"s,
            "f.dfm: offset 12: expected the TPF0 signature"},
    BadCase{"collection item without list", BinaryWith("\x0E\x02\x01\x07"s),
            "f.dfm: offset 13: expected the start of a collection item"}));

// Each of the four inputs opens 100000 levels without closing any. Only the phrase nested deeper
// than is checked, so the limit itself can change.
TEST(FormFileReaderTest, DeepNestingIsRefusedInBothForms) {
  const int depth = 100000;
  std::string objects;
  for (int i = 0; i < depth; ++i) objects += "object TF\n";
  std::string lists = "object F: TF\n  A = " + std::string(depth, '(');
  // 0x01 is the list kind byte, so each byte opens one more list.
  std::string binaryLists = BinaryWith(std::string(depth, '\x01'));
  std::string binaryObjects = "TPF0";
  // Each record has class TF, an empty name and no properties, so the next record starts as its
  // child.
  for (int i = 0; i < depth; ++i) binaryObjects += "\x02TF\x00\x00"s;
  for (const std::string& bytes : {objects, lists, binaryLists, binaryObjects}) {
    try {
      Dump(bytes);
      FAIL() << "deep nesting was read";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("nested deeper than"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zev::ui
