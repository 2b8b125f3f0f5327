// Small forms of our own loaded into the dialog model: each value kind's mapping, the tree's
// shape, and the classes a dialog may hold.
#include "setup/ui/dialog_model_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>

#include "setup/platform/error.h"
#include "setup/ui/dialog_classes.h"
#include "setup/ui/form_file.h"

namespace zev::ui {
namespace {

using namespace std::string_literals;

// Passes the same file name to ReadFormFile and LoadDialogModel, so every refusal message below
// begins with "f.dfm".
FormModel Load(std::string_view bytes) { return LoadDialogModel(ReadFormFile(bytes, "f.dfm"), "f.dfm"); }

// A form whose one property A holds the value as the text form writes it.
std::string FormWith(std::string_view value) { return "object F: TF\n  A = " + std::string(value) + "\nend\n"; }

// Catches only Error and returns its text; a form that loads yields "(loaded)". A refusal test
// then fails on a string mismatch instead of an uncaught exception.
std::string ErrorOf(std::string_view bytes) {
  try {
    Load(bytes);
  } catch (const Error& error) {
    return error.what();
  }
  return "(loaded)";
}

// source is the text placed after "A = " by FormWith; expected is the PropertyValue the loaded
// root must hold under A.
struct MappingCase {
  const char* what;
  std::string source;
  PropertyValue expected;
};

class DialogValueTest : public testing::TestWithParam<MappingCase> {};

// Each row is loaded as the single property A of a root object. ASSERT_NE stops the row before
// dereferencing when A is missing from the model.
TEST_P(DialogValueTest, MapsToTheModelType) {
  const MappingCase& c = GetParam();
  const FormModel model = Load(FormWith(c.source));
  const PropertyValue* value = model.root.Find("A");
  ASSERT_NE(value, nullptr) << c.what;
  EXPECT_EQ(*value, c.expected) << c.what;
}

// The rows fix each mapping. Integers, including a $ hexadecimal one up to the largest int64, stay
// integers. Floats become their shortest decimal text, so "2.000" gives "2" and "1.5E20" gives
// "1.5e+20". Quoted and #n characters become single-byte code-page text, with one '?' for a
// character the code page lacks. Bare words stay identifiers (nil too), True and False in any case
// become bools, and bracketed sets become identifier sets. Parenthesised lists keep strings and
// numbers as text, and braced hexadecimal becomes bytes, zero included.
INSTANTIATE_TEST_SUITE_P(Kinds, DialogValueTest, testing::Values(
    MappingCase{"integer", "-12", std::int64_t{-12}},
    MappingCase{"hexadecimal integer", "$7FFFFFFFFFFFFFFF", std::int64_t{0x7FFFFFFFFFFFFFFF}},
    MappingCase{"float, shortest text", "0.1", "0.1"s},
    MappingCase{"whole float", "2.000", "2"s},
    MappingCase{"large float", "1.5E20", "1.5e+20"s},
    MappingCase{"Latin-1 character", "'caf'#233", "caf\xE9"s},
    MappingCase{"euro sign, a code-page byte above U+00FF", "#8364'5'", "\x80" "5"s},
    MappingCase{"character the code page lacks", "'a'#20013'b'", "a?b"s},
    MappingCase{"character beyond U+FFFF is one '?'", "#128512", "?"s},
    MappingCase{"raw 8-bit byte kept as it is", "'\x93x\x94'", "\x93x\x94"s},
    MappingCase{"#n below 256 is that byte", "#150", "\x96"s},
    MappingCase{"identifier", "clBtnFace", Identifier{"clBtnFace"}},
    MappingCase{"true", "True", true},
    MappingCase{"false in any case", "FALSE", false},
    MappingCase{"nil", "nil", Identifier{"nil"}},
    MappingCase{"set", "[biSystemMenu, biMinimize]", IdentifierSet{{"biSystemMenu", "biMinimize"}}},
    MappingCase{"empty set", "[]", IdentifierSet{}},
    MappingCase{"list of strings", "(\n    'one'\n    #233)", TextList{{"one", "\xE9"}}},
    MappingCase{"empty list", "()", TextList{}},
    MappingCase{"list of numbers as text", "(193 -5 0.5)", TextList{{"193", "-5", "0.5"}}},
    MappingCase{"binary", "{\n    0A0B00FF}", BinaryData{"\x0A\x0B\x00\xFF"s}}));

// Describe gives "Name (Class)", and an object without a name gives an empty name before the
// class. Children keep file order. A dotted name such as Font.Name stays one property of the
// panel, second after Left.
TEST(DialogModelLoaderTest, TheTreeKeepsClassesNamesPropertiesAndOrder) {
  const FormModel model = Load(
      "object Welcome: TWelcomeForm\n"
      "  Caption = 'Hi'\n"
      "  object Panel1: TPanel\n"
      "    Left = 1\n"
      "    Font.Name = 'Tahoma'\n"
      "    object Label1: TLabel\n"
      "    end\n"
      "  end\n"
      "  object TBevel\n"
      "  end\n"
      "  object Button1: TButton\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(model.root.Describe(), "Welcome (TWelcomeForm)");
  EXPECT_EQ(model.root.TextOr("Caption", ""), "Hi");
  const auto& children = model.root.Children();
  // Label1 sits inside Panel1, so the root has three children, not four.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].Describe(), "Panel1 (TPanel)");
  EXPECT_EQ(children[1].Describe(), " (TBevel)");
  EXPECT_EQ(children[2].Describe(), "Button1 (TButton)");
  ASSERT_EQ(children[0].Properties().size(), 2u);
  EXPECT_EQ(children[0].Properties()[1].name, "Font.Name");
  EXPECT_EQ(children[0].TextOr("Font.Name", ""), "Tahoma");
  ASSERT_EQ(children[0].Children().size(), 1u);
  EXPECT_EQ(children[0].Children()[0].Describe(), "Label1 (TLabel)");
}

// The file starts with a UTF-8 byte order mark and spells the object name in UTF-8. Both the
// object's name and the dotted property name that uses it come out as single-byte code-page text
// and are looked up in that form.
TEST(DialogModelLoaderTest, NamesBecomeCodePageText) {
  const FormModel model = Load("\xEF\xBB\xBFobject Caf\xC3\xA9: TF\n  Caf\xC3\xA9.A = 1\nend\n"s);
  EXPECT_EQ(model.root.Name(), "Caf\xE9");
  EXPECT_EQ(model.root.IntegerOr("Caf\xE9.A", 0), 1);
}

// The inherited and inline keywords and the bracketed index after the class load like object. The
// model holds only the values written in this file, here the one Caption.
TEST(DialogModelLoaderTest, InheritedAndInlineObjectsLoadWithTheValuesTheFileGives) {
  const FormModel model = Load(
      "inherited Main: TMain\n"
      "  inline Frame1: TPanel [1]\n"
      "    inherited Label1: TLabel [0]\n"
      "      Caption = 'x'\n"
      "    end\n"
      "  end\n"
      "end\n");
  ASSERT_EQ(model.root.Children().size(), 1u);
  ASSERT_EQ(model.root.Children()[0].Children().size(), 1u);
  EXPECT_EQ(model.root.Children()[0].Children()[0].TextOr("Caption", ""), "x");
}

// Written out here rather than read from the table, so a row lost from it is caught.
constexpr std::string_view kTheDialogClasses[] = {
    "TLabel", "TEdit", "TMemo", "TButton", "TRzCheckBox", "TRzRadioButton", "TListBox", "TComboBox",
    "TGroupBox", "TPanel", "TBitBtn", "TSpeedButton", "TMaskEdit", "TImage", "TShape", "TBevel",
    "TStaticText", "TGauge", "TPageControl", "TTabSheet", "TRichEdit", "TTrackBar", "TProgressBar",
    "TUpDown", "TAnimate", "TCheckListBox", "TTreeView", "THTMLViewer", "TFileListBox",
    "TDirectoryListBox", "TDriveComboBox", "TFilterComboBox", "TPTShellTree", "TPTShellList",
    "TPTShellCombo", "TFlashFrame", "TRzFormShape", "TRzBmpButton", "TVistaGlass"};

// Both the spelling as listed and its lower-case form must load as a child. The class test ignores
// case, yet ClassName returns the file's own spelling. The size check makes the table hold no
// class beyond the listed ones.
TEST(DialogModelLoaderTest, EveryDialogClassLoadsInAnyCaseAndKeepsItsSpelling) {
  EXPECT_EQ(DialogClasses().size(), std::size(kTheDialogClasses)) << "no class beyond these";
  for (const std::string_view name : kTheDialogClasses) {
    std::string lower(name);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& spelling : {std::string(name), lower}) {
      const FormModel model = Load("object F: TF\n  object X: " + spelling + "\n  end\nend\n");
      ASSERT_EQ(model.root.Children().size(), 1u) << spelling;
      EXPECT_EQ(model.root.Children()[0].ClassName(), spelling);
    }
  }
}

struct RefusalCase {
  const char* what;
  std::string form;
  const char* error;
};

class DialogRefusalTest : public testing::TestWithParam<RefusalCase> {};

// The whole message is compared. For a text form it is the file name then ":" and a line number,
// and for a binary form the file name then "offset" and a byte offset, followed by what was
// refused.
TEST_P(DialogRefusalTest, IsAnErrorNamingFileWhereAndWhat) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(ErrorOf(c.form), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogRefusalTest, testing::Values(
    RefusalCase{"unknown class at depth 2, text form",
                "object F: TF\n"
                "  object P: TPanel\n"
                "    Left = 1\n"
                "\n"
                "    object MainMenu1: TMainMenu\n"
                "      Items = 1\n"
                "    end\n"
                "  end\n"
                "end\n",
                "f.dfm:5: class TMainMenu (MainMenu1) cannot be loaded into a dialog"},
    RefusalCase{"unknown class without a name",
                "object F: TF\n  object TTimer\n  end\nend\n",
                "f.dfm:2: class TTimer cannot be loaded into a dialog"},
    RefusalCase{"a dialog class as a prefix is not enough",
                "object F: TF\n  inherited L: TLabelX\n  end\nend\n",
                "f.dfm:2: class TLabelX (L) cannot be loaded into a dialog"},
    RefusalCase{"unknown class at depth 2, binary form",
                "TPF0\x02TF\x00\x00"                 // root at 4, no name, no properties
                "\x06TPanel\x02P1\x00"               // child at 9
                "\x09TMainMenu\x02M1\x00\x00"        // grandchild at 20
                "\x00\x00\x00"s,
                "f.dfm: offset 20: class TMainMenu (M1) cannot be loaded into a dialog"},
    RefusalCase{"collection",
                "object F: TF\n  object S: TPanel\n    Panels = <\n      item\n        Width = 5\n      end>\n  end\nend\n",
                "f.dfm:2: property Panels of TPanel (S) is a collection, which a dialog cannot hold"},
    RefusalCase{"list with an identifier among strings",
                FormWith("('a' b)"),
                "f.dfm:1: property A of TF (F) is a list holding values other than strings and numbers, "
                "which a dialog cannot hold"},
    RefusalCase{"list of lists",
                FormWith("((1))"),
                "f.dfm:1: property A of TF (F) is a list holding values other than strings and numbers, "
                "which a dialog cannot hold"}));

// The class check applies to objects below the root, so a TMainMenu root loads although the same
// class is refused as a child.
TEST(DialogModelLoaderTest, TheRootMayBeOfAnyClass) {
  EXPECT_EQ(Load("object M: TMainMenu\nend\n").root.ClassName(), "TMainMenu");
}

}  // namespace
}  // namespace zev::ui
