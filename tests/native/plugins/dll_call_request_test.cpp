/*
 * Tests parsing of a comma-separated DLL call text: library, function, return type and result
 * variable, then a type and a value for each argument, then a final $. The $NAME$ references in
 * the text are expanded from PluginVariables. The tests also check how a library name is
 * classified as a system-folder file or a full path, and how a raw 32-bit return value is written
 * back as script text.
 */
#include "plugins/core/dll_call_request.h"

#include <gtest/gtest.h>

namespace zev::plugins {
namespace {

const PluginVariables kVariables(
    "SUPPORTDIR,C:\\Setup\\Support\\,USB_INTERFACE_ID_BASE,USB\\VID_1234&PID_5678,"
    "LEGACY_DRIVER_FOLDER,\"C:\\Program Files\\Corvane\\TX880\\Driver\",N,42");

TEST(DllCallRequestTest, ReadsTheCallsOfThePackageScript) {
  const auto presence = ParseDllCallRequest(
      "$SUPPORTDIR$\\UsbPresence.dll,GetDevicePresentCount,long,ENDPOINT_COUNT,"
      "\"pointer to string\",$USB_INTERFACE_ID_BASE$,$",
      kVariables);
  ASSERT_TRUE(presence.request) << presence.error;
  // SUPPORTDIR already ends in a backslash, yet the library path has a single one, so the library
  // is expanded as a path.
  EXPECT_EQ(presence.request->library, "C:\\Setup\\Support\\UsbPresence.dll");
  EXPECT_EQ(presence.request->location, LibraryLocation::FullPath);
  EXPECT_EQ(presence.request->function, "GetDevicePresentCount");
  EXPECT_EQ(presence.request->returnType, ReturnType::Long);
  EXPECT_EQ(presence.request->resultVariable, "ENDPOINT_COUNT");
  ASSERT_EQ(presence.request->arguments.size(), 1u);
  EXPECT_EQ(presence.request->arguments[0].type, ArgumentType::String);
  EXPECT_EQ(presence.request->arguments[0].text, "USB\\VID_1234&PID_5678");

  const auto install = ParseDllCallRequest(
      "$SUPPORTDIR$\\InfDeploy.dll,InstallDev,bool,DRIVER_INSTALL_RESULT,long,5303,long,1,"
      "\"pointer to string\",$SUPPORTDIR$,\"pointer to string\",CorvaneUsb.inf,"
      "\"pointer to string\",$USB_INTERFACE_ID_BASE$&MI_06,$",
      kVariables);
  ASSERT_TRUE(install.request) << install.error;
  EXPECT_EQ(install.request->returnType, ReturnType::Bool);
  const auto& arguments = install.request->arguments;
  ASSERT_EQ(arguments.size(), 5u);
  EXPECT_EQ(arguments[0].number, 5303);
  EXPECT_EQ(arguments[1].number, 1);
  // An argument is expanded as plain text, so the trailing backslash of SUPPORTDIR is kept as it
  // is.
  EXPECT_EQ(arguments[2].text, "C:\\Setup\\Support\\") << "values are expanded, not collapsed";
  EXPECT_EQ(arguments[3].text, "CorvaneUsb.inf");
  // A variable is expanded inside a longer value, and the rest of the value ("&MI_06") is kept.
  EXPECT_EQ(arguments[4].text, "USB\\VID_1234&PID_5678&MI_06");

  const auto remove = ParseDllCallRequest(
      "kernel32.dll,RemoveDirectoryA,bool,,\"pointer to string\",$LEGACY_DRIVER_FOLDER$,$",
      kVariables);
  ASSERT_TRUE(remove.request) << remove.error;
  // A bare file name is classified as a file in the system folder.
  EXPECT_EQ(remove.request->location, LibraryLocation::SystemFolder);
  // An empty result variable field is accepted.
  EXPECT_EQ(remove.request->resultVariable, "");
  EXPECT_EQ(remove.request->arguments[0].text, "C:\\Program Files\\Corvane\\TX880\\Driver");
}

TEST(DllCallRequestTest, ReadsTypesNumbersAndNamesLoosely) {
  struct Case {
    const char* text;
    ReturnType returnType;
    const char* resultVariable;
    std::int32_t number;
  } cases[] = {
      {"k.dll,F,LONG,R,Long,-2147483648,$", ReturnType::Long, "R", -2147483648},
      {"k.dll,F,Bool,$R$,long,$N$,$", ReturnType::Bool, "R", 42},
      {"k.dll,F,long,R,long,+7,$", ReturnType::Long, "R", 7},
      {" k.dll , F , long , R , long , 0 , $ ", ReturnType::Long, "R", 0},
  };
  for (const Case& c : cases) {
    const auto parse = ParseDllCallRequest(c.text, kVariables);
    ASSERT_TRUE(parse.request) << c.text << ": " << parse.error;
    EXPECT_EQ(parse.request->returnType, c.returnType) << c.text;
    EXPECT_EQ(parse.request->resultVariable, c.resultVariable) << c.text;
    EXPECT_EQ(parse.request->arguments.at(0).number, c.number) << c.text;
  }
}

TEST(DllCallRequestTest, NamesWhatIsWrongWithAMalformedText) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the parameter text must be library, function, return type, result variable, a type "
           "and a value per argument, and a final $"},
      {"k.dll,F,long,R", "the parameter text must be library, function, return type, result "
                         "variable, a type and a value per argument, and a final $"},
      {"k.dll,F,long,R,long,1", "the parameter text must be library, function, return type, "
                                "result variable, a type and a value per argument, and a final $"},
      {"k.dll,F,long,R,long,$", "an argument has a type but no value"},
      {"k.dll,F,short,R,$", "unknown return type 'short' (long or bool)"},
      {"k.dll,F,long,R,long,1,string,x,$",
       "argument 2: unknown type 'string' (long or \"pointer to string\")"},
      {"k.dll,F,long,R,long,12x,$", "argument 1: '12x' is not a 32-bit number"},
      {"k.dll,F,long,R,long,2147483648,$", "argument 1: '2147483648' is not a 32-bit number"},
      {"k.dll,F,long,R,long,$UNKNOWN$,$", "argument 1: '$UNKNOWN$' is not a 32-bit number"},
      {"k.dll,F,long,R,long,,$", "argument 1: '' is not a 32-bit number"},
      {"k.dll,,long,R,$", "no function named"},
      {",F,long,R,$", "the library '' is neither a file name in the system folder nor a full path"},
      {"sub\\k.dll,F,long,R,$",
       "the library 'sub\\k.dll' is neither a file name in the system folder nor a full path"},
      {"C:k.dll,F,long,R,$",
       "the library 'C:k.dll' is neither a file name in the system folder nor a full path"},
  };
  for (const Case& c : cases) {
    const auto parse = ParseDllCallRequest(c.text, kVariables);
    EXPECT_FALSE(parse.request) << c.text;
    EXPECT_EQ(parse.error, c.error) << c.text;
  }
}

TEST(DllCallRequestTest, TakesUpToTheMostArguments) {
  auto textWith = [](std::size_t count) {
    std::string text = "k.dll,F,long,R,";
    for (std::size_t i = 0; i < count; ++i) text += "long," + std::to_string(i) + ",";
    return text + "$";
  };
  // The refusal message below names 16 as the limit; values 0 to count-1 fill the arguments.
  const auto most = ParseDllCallRequest(textWith(kMaxDllCallArguments), kVariables);
  ASSERT_TRUE(most.request) << most.error;
  EXPECT_EQ(most.request->arguments.back().number,
            static_cast<std::int32_t>(kMaxDllCallArguments - 1));
  const auto tooMany = ParseDllCallRequest(textWith(kMaxDllCallArguments + 1), kVariables);
  EXPECT_FALSE(tooMany.request);
  EXPECT_EQ(tooMany.error, "more than 16 arguments");
}

TEST(DllCallRequestTest, LocatesLibraries) {
  struct Case {
    const char* library;
    std::optional<LibraryLocation> location;
  } cases[] = {
      {"kernel32.dll", LibraryLocation::SystemFolder},
      {"KERNEL32", LibraryLocation::SystemFolder},
      {"C:\\Setup\\x.dll", LibraryLocation::FullPath},
      {"c:/Setup/x.dll", LibraryLocation::FullPath},
      {"\\\\srv\\share\\x.dll", LibraryLocation::FullPath},
      {"x\\y.dll", std::nullopt},
      {"\\x.dll", std::nullopt},   // the current drive's root
      {"C:x.dll", std::nullopt},   // the current folder of drive C
      {"1:\\x.dll", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LocateLibrary(c.library), c.location) << c.library;
}

TEST(DllCallRequestTest, WritesReturnValuesAsTheScriptReadsThem) {
  struct Case {
    ReturnType type;
    std::uint32_t value;
    const char* text;
  } cases[] = {
      {ReturnType::Long, 0, "0"},
      {ReturnType::Long, 3, "3"},
      {ReturnType::Long, 0xFFFFFFFFu, "-1"},
      {ReturnType::Long, 0x80000000u, "-2147483648"},
      {ReturnType::Bool, 0, "FALSE"},
      {ReturnType::Bool, 1, "TRUE"},
      {ReturnType::Bool, 0x100, "TRUE"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReturnValueText(c.type, c.value), c.text) << c.value;
}

}  // namespace
}  // namespace zev::plugins
