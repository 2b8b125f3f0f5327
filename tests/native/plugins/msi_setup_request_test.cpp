/*
 * Tests parsing of a nine-field request to install or change a Windows Installer product. The
 * fields are property text, change-installed flag, product code, not-installed-is-error flag,
 * package, log file, result variable, error variable and progress flag. The tests also cover
 * product code checks, classifying installer exit codes, and storing the outcome in the named
 * variables.
 */
#include "plugins/core/msi_setup_request.h"

#include <gtest/gtest.h>

namespace zev::plugins {
namespace {

constexpr const char* kProductCode = "{1B2C3D4E-5F60-4718-A9B0-C1D2E3F40516}";

PluginVariables Received() {
  // REMOVEOLD and ERROROLD are present with empty values, and SUPPORTDIR ends in a backslash.
  return PluginVariables(std::string("PRODUCTCODE,") + kProductCode +
                         ",SUPPORTDIR,C:\\Support\\,REMOVEOLD,,ERROROLD,");
}

TEST(MsiSetupRequestTest, ReadsThePackageScriptsRemoval) {
  const auto parse =
      ParseMsiSetupRequest("REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE", Received());
  ASSERT_TRUE(parse.request) << parse.error;
  const MsiSetupRequest& request = *parse.request;
  EXPECT_EQ(request.propertyText, "REMOVE=ALL");
  EXPECT_TRUE(request.changeInstalledProduct);
  EXPECT_EQ(request.productCode, kProductCode);
  EXPECT_FALSE(request.notInstalledIsError);
  EXPECT_EQ(request.packagePath, "");
  EXPECT_EQ(request.logFile, "");
  EXPECT_EQ(request.resultVariable, "REMOVEOLD");
  EXPECT_EQ(request.errorVariable, "ERROROLD");
  EXPECT_TRUE(request.reportProgress);
}

TEST(MsiSetupRequestTest, ReadsAnInstallationWithLog) {
  const auto parse = ParseMsiSetupRequest(
      "\"ADDLOCAL=ALL TARGETDIR=\"\"C:\\A B\"\"\",false,,true,$SUPPORTDIR$\\x.msi,"
      "$SUPPORTDIR$\\x.log,$R$,E,-1",
      Received());
  ASSERT_TRUE(parse.request) << parse.error;
  EXPECT_EQ(parse.request->propertyText, "ADDLOCAL=ALL TARGETDIR=\"C:\\A B\"");
  EXPECT_FALSE(parse.request->changeInstalledProduct);
  EXPECT_TRUE(parse.request->notInstalledIsError);
  // The path fields are expanded as paths, so the backslash ending SUPPORTDIR and the one in the
  // text become one.
  EXPECT_EQ(parse.request->packagePath, "C:\\Support\\x.msi");
  EXPECT_EQ(parse.request->logFile, "C:\\Support\\x.log");
  EXPECT_EQ(parse.request->resultVariable, "R");
  EXPECT_TRUE(parse.request->reportProgress);
}

TEST(MsiSetupRequestTest, RefusesAMalformedTextKeepingTheVariablesItNames) {
  struct Case {
    const char* text;
    const char* error;
    const char* resultVariable;
    const char* errorVariable;
  } cases[] = {
      {"", "the parameter text must have 9 fields, it has 0", "", ""},
      {"REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD",
       "the parameter text must have 9 fields, it has 7", "REMOVEOLD", ""},
      {"REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE,X",
       "the parameter text must have 9 fields, it has 10", "REMOVEOLD", "ERROROLD"},
      {"REMOVE=ALL,TRUE,$NOCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE", "'$NOCODE$' is not a product code",
       "REMOVEOLD", "ERROROLD"},
      {"REMOVE=ALL,FALSE,,FALSE,,,R,E,TRUE", "no package to install", "R", "E"},
  };
  for (const Case& c : cases) {
    const auto parse = ParseMsiSetupRequest(c.text, Received());
    EXPECT_FALSE(parse.request) << c.text;
    EXPECT_EQ(parse.error, c.error) << c.text;
    EXPECT_EQ(parse.resultVariable, c.resultVariable) << c.text;
    EXPECT_EQ(parse.errorVariable, c.errorVariable) << c.text;
  }
}

TEST(MsiSetupRequestTest, KnowsAProductCode) {
  struct Case {
    const char* text;
    bool isCode;
  } cases[] = {
      {"{1B2C3D4E-5F60-4718-A9B0-C1D2E3F40516}", true},
      {"{1b2c3d4e-5f60-4718-a9b0-c1d2e3f40516}", true},
      {"1B2C3D4E-5F60-4718-A9B0-C1D2E3F40516", false},
      {"{1B2C3D4E-5F60-4718-A9B0-C1D2E3F4051}", false},
      {"{1B2C3D4E-5F60-4718-A9B0-C1D2E3F4051G}", false},
      {"{1B2C3D4E 5F60-4718-A9B0-C1D2E3F40516}", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProductCode(c.text), c.isCode) << c.text;
}

TEST(MsiSetupRequestTest, TellsTheScriptHowTheInstallerAnswered) {
  struct Case {
    std::uint32_t code;
    bool notInstalledIsError;
    const char* result;
    const char* errorText;
  } cases[] = {
      {0, false, "SUCCESS", ""},
      {3010, false, "REBOOT", ""},
      {1641, false, "REBOOT", ""},
      {1605, false, "NOTINSTALLED", ""},
      {1605, true, "ERROR", "unknown product"},
      {1603, false, "ERROR", "fatal error"},
      {1618, true, "ERROR", "another installation"},
  };
  for (const Case& c : cases) {
    PluginVariables variables("REMOVEOLD,old,ERROROLD,\"old text\"");
    StoreMsiOutcome(variables, "REMOVEOLD", "ERROROLD",
                    ClassifyInstallerCode(c.code, c.notInstalledIsError), c.errorText);
    EXPECT_EQ(variables.Get("REMOVEOLD"), c.result) << c.code;
    EXPECT_EQ(variables.Get("ERROROLD"), c.errorText) << c.code;
  }
  PluginVariables unnamed("A,1");
  StoreMsiOutcome(unnamed, "", "", MsiOutcome::Error, "lost");
  // With empty variable names, nothing is added and the existing list stays unchanged.
  EXPECT_EQ(unnamed.CommaText(), "A,1") << "no variable named, none kept";
}

}  // namespace
}  // namespace zev::plugins
