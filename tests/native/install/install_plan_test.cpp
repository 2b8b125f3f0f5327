/*
 * Checks the pure planning functions behind an installer transaction: the property line built from
 * CommandLineInputs for each TransactionKind, the media path derived from the data folder, the
 * name/value lines handed to the installer, the case-blind list of reserved property names, and
 * the choice of error text. Every test feeds fixed strings and compares whole or partial outputs.
 * The expected strings therefore pin the order of the properties, their spacing and the trailing
 * blank after the last one.
 */
#include "setup/install/install_plan.h"

#include <gtest/gtest.h>

namespace zev::install {
namespace {

// Fills every folder field with a distinct path, so each expected line shows which input a
// property came from. Every other field keeps its default, which here gives ALLUSERS="" and
// unquoted sources.
CommandLineInputs Inputs(TransactionKind kind) {
  CommandLineInputs in;
  in.kind = kind;
  in.installLocation = R"(C:\Program Files\Corvane\TX880\)";
  in.sourceFolder = R"(D:\SETUP\)";
  in.dataFolder = R"(C:\DOCUME~1\data\)";
  in.packageFolder = R"(C:\SETUP~1\)";
  in.mediaPackagePath = R"(\DOCUME~1\)";
  return in;
}

TEST(InstallPlanTest, TheCommandLineSaysWhatTheTransactionDoes) {
  // The add/remove-programs properties appear for install and advertise but not for removal. The
  // install location is quoted, while the folders in the source part are not.
  const std::string arp =
      R"(ARPSYSTEMCOMPONENT=1 ARPNOREMOVE=1 ARPNOMODIFY=1 ARPNOREPAIR=1 ARPINSTALLLOCATION="C:\Program Files\Corvane\TX880\" )";
  const std::string sources = R"(SRCDIR=C:\DOCUME~1\data\ SOURCELIST=C:\DOCUME~1\data\;C:\SETUP~1\ MEDIAPACKAGEPATH=\DOCUME~1\ REBOOT=R )";
  struct Case {
    const char* what;
    CommandLineInputs in;
    std::string line;
  } cases[] = {
      {"a first installation", Inputs(TransactionKind::Install), "ADDLOCAL=ALL ALLUSERS=\"\" " + arp + sources},
      {"an advertisement", Inputs(TransactionKind::Advertise), "ADVERTISE=ALL ALLUSERS=\"\" " + arp + sources},
      {"a removal", Inputs(TransactionKind::Remove), "REMOVE=ALL ALLUSERS=\"\" " + sources},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallerCommandLine(c.in), c.line) << c.what;

  CommandLineInputs installed = Inputs(TransactionKind::Install);
  installed.productInstalled = true;
  // Once the product is installed, an install turns into a reinstall of everything.
  EXPECT_TRUE(InstallerCommandLine(installed).starts_with("REINSTALL=ALL REINSTALLMODE=vomus ALLUSERS"));
  installed.advertisedMarker = true;
  EXPECT_TRUE(InstallerCommandLine(installed).starts_with("ADDLOCAL=ALL ADVERTISE=\"\" ALLUSERS"))
      << "an advertised product is installed for real";
  // With both flags still set, advertising the installed product goes back to the reinstall line.
  // The advertised marker therefore changes only the install kind.
  installed.kind = TransactionKind::Advertise;
  EXPECT_TRUE(InstallerCommandLine(installed).starts_with("REINSTALL=ALL REINSTALLMODE=vomus "));
}

TEST(InstallPlanTest, SwitchesQuotesAndThePatchLine) {
  CommandLineInputs in = Inputs(TransactionKind::Install);
  in.allUsers = in.disableRollback = in.disableRestartManager = true;
  in.quotePackage = true;
  const std::string line = InstallerCommandLine(in);
  // The three switches sit, in this order, between ALLUSERS and the first ARP property.
  EXPECT_NE(line.find("ALLUSERS=1 DISABLEROLLBACK=1 MSIRESTARTMANAGERCONTROL=Disable ARPSYSTEMCOMPONENT=1"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(R"(SRCDIR=C:\DOCUME~1\data\ SOURCELIST="C:\DOCUME~1\data\;C:\SETUP~1\" MEDIAPACKAGEPATH=\DOCUME~1\ )"),
            std::string::npos)
      << "only the list holding the package folder is quoted: " << line;
  // Quoting the data folder is a separate switch: SRCDIR gains quotes only once quoteData is set.
  in.quoteData = true;
  EXPECT_NE(InstallerCommandLine(in).find(R"(SRCDIR="C:\DOCUME~1\data\" )"), std::string::npos);

  CommandLineInputs patch = Inputs(TransactionKind::Patch);
  // A patch takes its sources from sourceFolder rather than the data folder and names that folder
  // twice. It drops the ARP properties, SOURCELIST, MEDIAPACKAGEPATH and REBOOT.
  EXPECT_EQ(InstallerCommandLine(patch), R"(ADDLOCAL=ALL ALLUSERS="" SRCDIR=D:\SETUP\ SRCDIREX=D:\SETUP\ )");
  CommandLineInputs old = Inputs(TransactionKind::Remove);
  // With ntFamily false the whole source part, REBOOT included, is left off the line.
  old.ntFamily = false;
  EXPECT_EQ(InstallerCommandLine(old), R"(REMOVE=ALL ALLUSERS="" )") << "Windows 9x sets the sources one by one";
}

TEST(InstallPlanTest, TheMediaPathIsTheDataFoldersParentWithoutTheDrive) {
  EXPECT_EQ(MediaPackagePath(R"(D:\setup\data\)"), R"(\setup\)");
  EXPECT_EQ(MediaPackagePath(R"(D:\setup\data)"), R"(\setup\)");
  EXPECT_EQ(MediaPackagePath(R"(D:\data\)"), R"(\)");
  // A UNC path keeps its \\server\share prefix; only the data folder itself goes.
  EXPECT_EQ(MediaPackagePath(R"(\\server\share\data\)"), R"(\\server\share\)");
  EXPECT_EQ(MediaPackagePath(""), "");
}

TEST(InstallPlanTest, TheHandoffCarriesPropertiesAndTheVariablesTheInstallerDoesNotOwn) {
  HandoffInputs in;
  in.dataFolder = R"(C:\data\)";
  in.mediaPackagePath = R"(\)";
  in.runProperties = {"A0000001", "TRUE", "P0000001_1", R"($TARGETDIR$\\bin)"};
  in.variables = {"TARGETDIR", R"(C:\TX880)", "allusers", "TRUE", "ProductCode", "{X}", "VORN_LOGO", "x"};
  // Expands only a leading $TARGETDIR$ followed by two backslashes, 13 characters in all. So
  // $TARGETDIR$\\bin becomes C:\TX880\bin and the doubled backslash collapses.
  auto expand = [](std::string_view text) {
    std::string s(text);
    if (s.starts_with("$TARGETDIR$\\\\")) s = R"(C:\TX880\)" + s.substr(13);
    return s;
  };
  // Each property becomes three lines: name, value and $ex. SourceDir and MEDIAPACKAGEPATH come
  // first, then the run properties with their values expanded, then the variables. The variables
  // leave out allusers and ProductCode, both reserved names in any case.
  EXPECT_EQ(HandoffLines(in, expand),
            (std::vector<std::string>{"SourceDir", R"(C:\data\)", "$ex", "MEDIAPACKAGEPATH", R"(\)", "$ex",
                                      "A0000001", "TRUE", "$ex", "P0000001_1", R"(C:\TX880\bin)", "$ex",
                                      "TARGETDIR", R"(C:\TX880)", "$ex", "VORN_LOGO", "x", "$ex"}));
  // For a patch, SourceDir comes from sourceFolder and SRCDIREX repeats it. MEDIAPACKAGEPATH is
  // left out even though dataFolder and mediaPackagePath are still set.
  in.patch = true;
  in.sourceFolder = R"(E:\)";
  in.runProperties.clear();
  in.variables.clear();
  EXPECT_EQ(HandoffLines(in, expand),
            (std::vector<std::string>{"SourceDir", R"(E:\)", "$ex", "SRCDIREX", R"(E:\)", "$ex"}));
}

TEST(InstallPlanTest, ReservedNamesIgnoreCase) {
  // Matching ignores case but needs the whole name. ALLUSER, a prefix of a reserved name, and
  // SOURCEDIRX, an extension of one, are rejected, and so is the empty name.
  for (const char* name : {"ALLUSERS", "allusers", "MsiLogging", "SourceDir", "SOURCEDIRPRODUCT", "PRODUCTCODE"})
    EXPECT_TRUE(IsReservedInstallerProperty(name)) << name;
  for (const char* name : {"TARGETDIR", "TITLE", "ALLUSER", "", "SOURCEDIRX"})
    EXPECT_FALSE(IsReservedInstallerProperty(name)) << name;
}

TEST(InstallPlanTest, ErrorTextsComeFromTheSystemTheInstallerOrTheEngine) {
  struct Case {
    const char* system;
    const char* last;
    const char* text;
  } cases[] = {
      {"Another installation is in progress", "ignored", "Another installation is in progress"},
      {"", "The file is damaged.", "The file is damaged"},
      {"", "Setup failed. See the log.", "Setup failed. See the log."},
      {"", "", "General setup failure"},
  };
  // A non-empty system message wins outright; otherwise the last installer message is used. Only
  // when both are empty does the third argument come back. The middle cases show a one-sentence
  // message losing its final period, while one with an inner period is kept whole.
  for (const Case& c : cases) EXPECT_EQ(TransactionErrorText(c.system, c.last, "General setup failure"), c.text);
  // The trailing CR LF and the final period are trimmed. A text made only of blanks, periods and a
  // tab trims to nothing.
  EXPECT_EQ(TrimmedSystemMessage("This action is only valid for products that are currently installed.\r\n"),
            "This action is only valid for products that are currently installed");
  EXPECT_EQ(TrimmedSystemMessage(" ..\t"), "");
}

}  // namespace
}  // namespace zev::install
