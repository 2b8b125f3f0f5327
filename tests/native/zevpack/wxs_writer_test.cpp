// The WiX source: wixl reads "$" as its preprocessor's and wants UTF-8 XML, while script texts
// are Windows-1252 and keep their dollar references.
#include "tools/zevpack/wxs_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "test_project.h"

namespace zevpack {
namespace {

using testing::PackageHeader;
using testing::ScriptSource;
using testing::TestProject;

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each "$" is doubled so wixl's preprocessor leaves it alone, and XML's five special characters
// become entities. Windows-1252 bytes become UTF-8: for example, 0xFC becomes C3 BC and 0x80
// becomes three bytes.
TEST(WxsWriterTest, TextsReachWixlAsWritten) {
  struct Case {
    std::string parameter;  // Create Folder parameter 1
    std::string attribute;  // what the Property element must carry
  };
  const Case cases[] = {
      {"$TARGETDIR$\\Logs", "Value=\"$$TARGETDIR$$\\Logs\""},
      {"$(var.X)", "Value=\"$$(var.X)\""},
      {"a & b <c> \"d\" 'e'", "Value=\"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;\""},
      {"C:\\M\xFC""ller \x80", "Value=\"C:\\M\xC3\xBCller \xE2\x82\xAC\""},
  };
  TestProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    const std::string wxs =
        WriteWxs(project.Plan(ScriptSource({"Create Folder\n  header: 0000000B\n  1: " + c.parameter})));
    EXPECT_TRUE(Has(wxs, "<Property Id=\"P0000000B_1\" " + c.attribute + ">")) << wxs;
  }
}

// A remembered property gets two searches of the product's Properties key: u+name in HKCU and
// m+name in HKLM. It also gets the FALSE default of A+H and a Directory named ".".
TEST(WxsWriterTest, RememberedPropertiesAreSearchedInBothHives) {
  TestProject project;
  const std::string wxs = WriteWxs(project.Plan(ScriptSource({"Create Folder\n  header: 0000000B\n  1: C:\\Logs"})));
  const std::string key = "Key=\"Software\\Corvane\\Test Product\\Properties\" Name=\"P0000000B_1\" Type=\"raw\"/>";
  EXPECT_TRUE(Has(wxs, "<RegistrySearch Id=\"uP0000000B_1\" Root=\"HKCU\" " + key)) << wxs;
  EXPECT_TRUE(Has(wxs, "<RegistrySearch Id=\"mP0000000B_1\" Root=\"HKLM\" " + key)) << wxs;
  EXPECT_TRUE(Has(wxs, "<Property Id=\"A0000000B\" Value=\"FALSE\"/>")) << wxs;
  EXPECT_TRUE(Has(wxs, "<Directory Id=\"P0000000B_1\" Name=\".\">")) << wxs;
}

// An empty description and empty arguments leave out both the property and the Shortcut attribute.
// The name still gets its short form, "X~1|X".
TEST(WxsWriterTest, EmptyDefaultsHaveNoPropertyRow) {
  TestProject project;
  const std::string wxs = WriteWxs(project.Plan(ScriptSource(
      {"Create Shortcut\n  header: 0000000C\n  1: C:\\x.exe\n  2: X\n  3: $STARTMENU$\n  4:\n  5:"})));
  EXPECT_FALSE(Has(wxs, "P0000000C_3")) << wxs;  // no arguments: no property, no Arguments
  EXPECT_FALSE(Has(wxs, "P0000000C_4")) << wxs;
  EXPECT_FALSE(Has(wxs, "Description=")) << wxs;
  EXPECT_TRUE(Has(wxs, "<Shortcut Id=\"k0000000C\" Name=\"X~1|X\" Target=\"[P0000000C_2]\"/>")) << wxs;
}

// Each INI folder property is set by its own custom action d+H. These actions run in command
// order, at sequences 51 and 52.
TEST(WxsWriterTest, FolderPropertiesAreSetRightAfterAppSearch) {
  TestProject project;
  const std::string wxs = WriteWxs(project.Plan(ScriptSource(
      {"Edit INI File\n  header: 0000000E\n  1: C:\\a.ini\n  4: S\n  5: K",
       "Edit INI File\n  header: 0000000F\n  1: C:\\b.ini\n  4: S\n  5: K"})));
  EXPECT_TRUE(Has(wxs, "<CustomAction Id=\"d0000000E\" Property=\"D0000000E\" Value=\"[P0000000E_1]\\..\" "
                       "Impersonate=\"yes\"/>"))
      << wxs;
  EXPECT_TRUE(Has(wxs, "<Custom Action=\"d0000000E\" Sequence=\"51\"/>")) << wxs;
  EXPECT_TRUE(Has(wxs, "<Custom Action=\"d0000000F\" Sequence=\"52\"/>")) << wxs;
}

}  // namespace
}  // namespace zevpack
