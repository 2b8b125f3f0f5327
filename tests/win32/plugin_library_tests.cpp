// The plug-in libraries and the device maker's two libraries of this build, loaded and called
// under Wine as the engine and the package script call them.
#include <windows.h>

#include <setupapi.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/win32/plugin_libraries.h"

namespace zev::plugins::test {
namespace {

// A hardware id the tests expect no present device to match, so presence counts for it are 0.
constexpr const char* kDeviceId = "USB\\VID_1234&PID_5678";
// A product code the MSI tests expect to be absent, answered with NOTINSTALLED or ERROR.
constexpr const char* kAbsentProduct = "{0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}";

// Keeps the trailing backslash. With no backslash, rfind gives npos, npos + 1 wraps to 0, and the
// result is empty.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }

// What the plug-in's progress callback received; it answers `answer`.
struct ProgressRecord {
  int calls = 0;
  std::int32_t lastPercent = -1;
  std::string lastText;
  std::int32_t answer = 1;
};
// Global because the callback is a plain function pointer with no context; SetUp resets it before
// each test.
ProgressRecord progressRecord;

std::int32_t ZEV_PLUGIN_CALL RecordProgress(std::int32_t percent, const char* text) {
  ++progressRecord.calls;
  progressRecord.lastPercent = percent;
  // A null text is recorded as empty.
  progressRecord.lastText = text ? text : "";
  return progressRecord.answer;
}

class PluginTest : public ::testing::Test {
 protected:
  // The result of the two calls as variables; fails the test when the calls do not keep the
  // contract.
  static VariableMap Run(const Library& library, const VariableMap& received,
                         const std::string& parameters) {
    // A missing export fails the test and yields an empty map, so the plug-in is never called
    // through a null pointer.
    const auto run = library.Export<ZevRunTimeExecute>("RunTimeExecute");
    EXPECT_NE(run, nullptr) << library.Path();
    if (run == nullptr) return {};
    // The map is flattened to alternating names and values, the comma text the plug-in reads.
    std::vector<std::string> pairs;
    for (const auto& [name, value] : received) {
      pairs.push_back(name);
      pairs.push_back(value);
    }
    const auto result = RunTwice(run, CommaText(pairs), parameters, &RecordProgress);
    EXPECT_TRUE(result) << parameters;
    // When the two calls break the length contract, the test has already failed and an empty map
    // is returned.
    return result ? ToMap(*result) : VariableMap{};
  }

  void SetUp() override { progressRecord = {}; }
};

using CallDllFunctionTest = PluginTest;
using MsiSetupTest = PluginTest;

TEST_F(CallDllFunctionTest, CallsSystemFunctionsWithExpandedArguments) {
  const Library plugin(ZEV_CALL_DLL_FUNCTION_DLL);
  const VariableMap received{{"GREETING", "Hello"}, {"LEN", "old"}};
  // "$GREETING$, $GREETING$!" expands to "Hello, Hello!", 13 characters. An unknown $UNKNOWN$
  // stays as typed, so "$UNKNOWN$x" is 10. $len$ as the result name stores into LEN. The library
  // and type names match in any letter case. lstrcmpA answers 0 for equal strings, stored as bool
  // FALSE. MulDiv(-6, 7, 2) is -42 / 2 = -21.
  struct Case {
    const char* parameters;
    const char* name;
    const char* value;
  } cases[] = {
      {"kernel32.dll,lstrlenA,long,LEN,\"pointer to string\",$GREETING$,$", "LEN", "5"},
      {"kernel32.dll,lstrlenA,long,LEN,\"pointer to string\",\"$GREETING$, $GREETING$!\",$", "LEN", "13"},
      {"kernel32.dll,lstrlenA,long,LEN,\"pointer to string\",$UNKNOWN$x,$", "LEN", "10"},
      {"kernel32.dll,lstrlenA,long,$len$,\"pointer to string\",,$", "LEN", "0"},
      {"KERNEL32.DLL,lstrlenA,long,NEW,\"POINTER TO STRING\",abc,$", "NEW", "3"},
      {"kernel32.dll,lstrcmpA,bool,SAME,\"pointer to string\",a,\"pointer to string\",a,$", "SAME", "FALSE"},
      {"kernel32.dll,lstrcmpA,bool,SAME,\"pointer to string\",a,\"pointer to string\",b,$", "SAME", "TRUE"},
      {"kernel32.dll,MulDiv,long,PRODUCT,long,-6,long,7,long,2,$", "PRODUCT", "-21"},
  };
  // Each case starts from the same received variables, so the expected map differs only in the one
  // variable the call stores; all others must come back unchanged.
  for (const Case& c : cases) {
    VariableMap expected = received;
    expected[c.name] = c.value;
    EXPECT_EQ(Run(plugin, received, c.parameters), expected) << c.parameters;
  }
  // None of these calls reports progress.
  EXPECT_EQ(progressRecord.calls, 0);
}

TEST_F(CallDllFunctionTest, StoresAFunctionsLongResult) {
  const Library plugin(ZEV_CALL_DLL_FUNCTION_DLL);
  const DWORD before = GetTickCount();
  VariableMap result = Run(plugin, {{"TICKS", "old"}}, "kernel32.dll,GetTickCount,long,TICKS,$");
  const DWORD after = GetTickCount();
  ASSERT_EQ(result.size(), 1u);
  // The long result may be stored as a negative number once the counter passes 2^31; stoll and the
  // cast to DWORD turn it back into the counter's unsigned value.
  const DWORD ticks = static_cast<DWORD>(std::stoll(result["TICKS"]));
  // Counted from `before`, so a wrap of the counter in between does not matter.
  EXPECT_LE(ticks - before, after - before) << result["TICKS"];
}

TEST_F(CallDllFunctionTest, ReportsWhatItCannotCallAndKeepsTheVariables) {
  const Library plugin(ZEV_CALL_DLL_FUNCTION_DLL);
  const VariableMap received{{"R", "old"}, {"NAME", "value"}};
  // An absolute path, next to the plug-in, to a library that does not exist.
  const std::string missingLibrary = FolderOf(plugin.Path()) + "NoSuchLibrary.dll";
  struct Case {
    std::string parameters;
    std::string error;  // LASTERROR starts with it
  } cases[] = {
      {"", "Call DLL Function: the parameter text must be library, function, return type"},
      {"kernel32.dll,GetTickCount,long,R", "Call DLL Function: the parameter text must be"},
      {"kernel32.dll,GetTickCount,short,R,$", "Call DLL Function: unknown return type 'short'"},
      {"kernel32.dll,lstrlenA,long,R,string,x,$", "Call DLL Function: argument 1: unknown type"},
      {"kernel32.dll,MulDiv,long,R,long,x,long,1,long,1,$",
       "Call DLL Function: argument 1: 'x' is not a 32-bit number"},
      {"kernel32.dll,NoSuchFunction,long,R,$",
       "Call DLL Function: 'kernel32.dll' has no function 'NoSuchFunction'"},
      {"NoSuchLibrary.dll,F,long,R,$", "Call DLL Function: cannot load 'NoSuchLibrary.dll': "},
      {missingLibrary + ",F,long,R,$", "Call DLL Function: cannot load '" + missingLibrary + "': "},
      {"plugins\\UsbPresence.dll,F,long,R,$", "Call DLL Function: the library 'plugins\\UsbPresence.dll' is neither"},
  };
  // Each failure keeps every received variable as it was and adds only LASTERROR; its text is
  // compared by prefix because some messages go on with more detail.
  for (const Case& c : cases) {
    VariableMap result = Run(plugin, received, c.parameters);
    const std::string error = result["LASTERROR"];
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.parameters;
    result.erase("LASTERROR");
    EXPECT_EQ(result, received) << c.parameters;
  }
}

TEST_F(CallDllFunctionTest, CallsTheDeviceMakersLibrariesAsThePackageScriptDoes) {
  const Library plugin(ZEV_CALL_DLL_FUNCTION_DLL);
  const VariableMap received{{"SUPPORTDIR", FolderOf(WindowsPath(ZEV_USB_PRESENCE_DLL))},
                             {"USB_INTERFACE_ID_BASE", kDeviceId},
                             {"ENDPOINT_COUNT", ""},
                             {"DRIVER_INSTALL_RESULT", "0"}};
  // SUPPORTDIR ends in a backslash, so the expanded path has two in a row, and the call is still
  // expected to load UsbPresence.dll.
  VariableMap result = Run(plugin, received,
                           "$SUPPORTDIR$\\UsbPresence.dll,GetDevicePresentCount,long,ENDPOINT_COUNT,"
                           "\"pointer to string\",$USB_INTERFACE_ID_BASE$,$");
  // No present device matches the id, so the count is 0.
  EXPECT_EQ(result["ENDPOINT_COUNT"], "0");
  EXPECT_EQ(result.count("LASTERROR"), 0u) << result["LASTERROR"];
  result = Run(plugin, received,
               "$SUPPORTDIR$\\InfDeploy.dll,InstallDev,bool,DRIVER_INSTALL_RESULT,long,5303,long,1,"
               "\"pointer to string\",C:\\nowhere,\"pointer to string\",missing.inf,"
               "\"pointer to string\",$USB_INTERFACE_ID_BASE$&MI_06,$");
  // InstallDev fails on the missing INF, and its bool result is stored as FALSE; that is the
  // called function's answer, not a plug-in error, so no LASTERROR appears.
  EXPECT_EQ(result["DRIVER_INSTALL_RESULT"], "FALSE");
  EXPECT_EQ(result.count("LASTERROR"), 0u) << result["LASTERROR"];
}

TEST_F(CallDllFunctionTest, ASecondCallWithoutAFirstWritesAnEmptyText) {
  const Library plugin(ZEV_CALL_DLL_FUNCTION_DLL);
  const auto run = plugin.Export<ZevRunTimeExecute>("RunTimeExecute");
  ASSERT_NE(run, nullptr);
  char buffer[1] = {'#'};
  // A null state pointer with a buffer, as if no first call had happened, must still leave an
  // empty terminated text in the one-byte buffer.
  run(nullptr, "A,1", "kernel32.dll,GetTickCount,long,A,$", &RecordProgress, nullptr, buffer);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(MsiSetupTest, RemovingAProductThatIsNotInstalled) {
  const Library plugin(ZEV_MSI_SETUP_DLL);
  const VariableMap received{{"PRODUCTCODE", kAbsentProduct}, {"REMOVEOLD", ""}, {"ERROROLD", "old"}};
  struct Case {
    const char* parameters;
    const char* result;
    bool errorText;
  } cases[] = {
      {"REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE", "NOTINSTALLED", false},
      {"REMOVE=ALL,TRUE,$PRODUCTCODE$,TRUE,,,REMOVEOLD,ERROROLD,TRUE", "ERROR", true},
  };
  for (const Case& c : cases) {
    // Reset per case, because each case counts its own progress calls.
    progressRecord = {};
    VariableMap result = Run(plugin, received, c.parameters);
    // The cases differ only in the fourth field: FALSE gives NOTINSTALLED with no error text, TRUE
    // turns the absence into ERROR with a text.
    EXPECT_EQ(result["REMOVEOLD"], c.result) << c.parameters;
    EXPECT_EQ(!result["ERROROLD"].empty(), c.errorText) << result["ERROROLD"];
    EXPECT_EQ(result["PRODUCTCODE"], kAbsentProduct);
    EXPECT_EQ(result.count("LASTERROR"), 0u) << result["LASTERROR"];
    EXPECT_EQ(progressRecord.calls, 2) << "the start and the end";
    EXPECT_EQ(progressRecord.lastPercent, 100);
    // The last report names the product code.
    EXPECT_NE(progressRecord.lastText.find(kAbsentProduct), std::string::npos);
  }
}

TEST_F(MsiSetupTest, InstallingAMissingPackageIsAnError) {
  const Library plugin(ZEV_MSI_SETUP_DLL);
  // The last field FALSE asks for no progress, so the callback is not called even though the
  // install fails.
  VariableMap result = Run(plugin, {{"SUPPORTDIR", "C:\\nowhere\\"}},
                           "ADDLOCAL=ALL,FALSE,,FALSE,$SUPPORTDIR$\\missing.msi,,R,E,FALSE");
  EXPECT_EQ(result["R"], "ERROR");
  EXPECT_FALSE(result["E"].empty());
  EXPECT_EQ(progressRecord.calls, 0) << "no progress asked for";
}

TEST_F(MsiSetupTest, AStopFromTheProgressCallbackIsAnError) {
  const Library plugin(ZEV_MSI_SETUP_DLL);
  // The callback answers 0, which the plug-in takes as a stop.
  progressRecord.answer = 0;
  VariableMap result = Run(plugin, {{"PRODUCTCODE", kAbsentProduct}},
                           "REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE");
  EXPECT_EQ(result["REMOVEOLD"], "ERROR");
  EXPECT_FALSE(result["ERROROLD"].empty());
  // Without progress reports nothing asks it to stop.
  result = Run(plugin, {{"PRODUCTCODE", kAbsentProduct}},
               "REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,FALSE");
  // With the last field FALSE there are no progress reports, so the 0 answer never comes into play
  // and the product is reported as not installed.
  EXPECT_EQ(result["REMOVEOLD"], "NOTINSTALLED");
}

TEST_F(MsiSetupTest, AMalformedTextIsAnErrorWhereTheScriptLooks) {
  const Library plugin(ZEV_MSI_SETUP_DLL);
  struct Case {
    const char* parameters;
    const char* error;
  } cases[] = {
      {"REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE",
       "(Un)Install MSI Setup: '$PRODUCTCODE$' is not a product code"},
      {"REMOVE=ALL,TRUE,,FALSE,,,REMOVEOLD,ERROROLD",
       "(Un)Install MSI Setup: the parameter text must have 9 fields, it has 8"},
  };
  for (const Case& c : cases) {
    // No PRODUCTCODE variable is given, so $PRODUCTCODE$ stays unexpanded and is rejected as a
    // product code. The error goes to the named result variables and to LASTERROR, while A is
    // kept.
    VariableMap result = Run(plugin, {{"A", "1"}}, c.parameters);
    EXPECT_EQ(result["REMOVEOLD"], "ERROR") << c.parameters;
    EXPECT_EQ(result["ERROROLD"], c.error);
    EXPECT_EQ(result["LASTERROR"], c.error);
    EXPECT_EQ(result["A"], "1");
  }
}

// The hardware id of the first present device that has one, or empty.
std::string SomePresentHardwareId() {
  // Only present devices, across all classes.
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  if (set == INVALID_HANDLE_VALUE) return {};
  std::string id;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  // Stops at the first device with a hardware id or when enumeration ends.
  for (DWORD index = 0; id.empty() && SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    char data[1024] = {};
    // Passing sizeof(data) - 2 leaves two zero bytes at the end of the zeroed buffer, so the
    // multi-string stays terminated even when full; id takes only its first string.
    if (SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, nullptr,
                                          reinterpret_cast<BYTE*>(data), sizeof(data) - 2, nullptr))
      id = data;
  }
  SetupDiDestroyDeviceInfoList(set);
  return id;
}

TEST(UsbPresenceTest, CountsPresentDevicesByHardwareIdPrefix) {
  const Library library(ZEV_USB_PRESENCE_DLL);
  const auto count = library.Export<ZevGetDevicePresentCount>("GetDevicePresentCount");
  ASSERT_NE(count, nullptr);
  // An unknown id, an empty text and a null pointer all count 0.
  EXPECT_EQ(count(kDeviceId), 0);
  EXPECT_EQ(count(""), 0);
  EXPECT_EQ(count(nullptr), 0);
  const std::string present = SomePresentHardwareId();
  // Without a present device that has an id, the prefix checks cannot run, so the test skips.
  if (present.empty()) GTEST_SKIP() << "no present device has a hardware id here";
  EXPECT_GE(count(present.c_str()), 1) << present;
  std::string lower = present;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Dropping the last character and lowering the case shows that the match is by prefix and
  // ignores letter case.
  EXPECT_GE(count(lower.substr(0, lower.size() - 1).c_str()), 1) << "a prefix in lower case";
}

TEST(InfDeployTest, RefusesWhatItCannotInstall) {
  const Library library(ZEV_INF_DEPLOY_DLL);
  const auto install = library.Export<ZevInstallDev>("InstallDev");
  ASSERT_NE(install, nullptr);
  struct Case {
    std::int32_t version;
    std::int32_t flags;
    const char* folder;
    const char* inf;
    const char* hardwareId;
    // The value GetLastError must give after the refusal: ERROR_FILE_NOT_FOUND for a missing INF
    // or a folder, ERROR_INVALID_PARAMETER for a malformed name, the other version or flags
    // values, and null arguments.
    DWORD lastError;
  } cases[] = {
      {5303, 1, "C:\\nowhere", "missing.inf", kDeviceId, ERROR_FILE_NOT_FOUND},
      {5303, 1, "C:\\windows", "win.ini\\", kDeviceId, ERROR_INVALID_PARAMETER},  // not a file name
      {5303, 1, "C:\\windows\\", "system32", kDeviceId, ERROR_FILE_NOT_FOUND},  // a folder
      {5302, 1, "C:\\nowhere", "missing.inf", kDeviceId, ERROR_INVALID_PARAMETER},
      {5303, 16, "C:\\nowhere", "missing.inf", kDeviceId, ERROR_INVALID_PARAMETER},
      {5303, 1, nullptr, "missing.inf", kDeviceId, ERROR_INVALID_PARAMETER},
      {5303, 1, "C:\\nowhere", nullptr, kDeviceId, ERROR_INVALID_PARAMETER},
      {5303, 1, "C:\\nowhere", "missing.inf", nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Clearing the last error first means a matching value can only have come from this call.
    SetLastError(0);
    EXPECT_EQ(install(c.version, c.flags, c.folder, c.inf, c.hardwareId), FALSE)
        << c.version << " " << c.flags << " " << (c.inf ? c.inf : "(null)");
    EXPECT_EQ(GetLastError(), c.lastError) << (c.inf ? c.inf : "(null)");
  }
}

}  // namespace
}  // namespace zev::plugins::test
