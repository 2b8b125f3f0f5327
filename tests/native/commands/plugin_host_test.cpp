/*
 * Tests the host for the "Call DLL Function" plug-in command against a simulated machine. Each
 * script sets A and B and then runs the plug-in command, whose second parameter is a library path
 * relative to a media folder. The host resolves that path to a file and calls the plug-in lambda
 * registered for it, passing the raw parameters, the variable store as comma text, a state cell
 * and a progress callback. The tests check how the returned text replaces the store, what the
 * plug-in receives, how a missing library is skipped, and how the media mode and the user's folder
 * answers choose the library path.
 */
#include "setup/commands/plugin_host.h"

#include <gtest/gtest.h>

#include "command_harness.h"
#include "setup/core/comma_text.h"
#include "setup/engine/progress_report.h"

namespace zev {
namespace {

using platform::PluginCall;
using platform::PluginOutcome;
using testing::CommandHarness;
using testing::SetVar;

// Library files are written here and plug-ins are registered here in the tests that expect the
// default location.
constexpr const char* kSupportLibrary = R"(C:\Temp\zev1\CallDllFunction.dll)";

// A script whose plug-in command "Call DLL Function" names its libraries as the authoring tool
// does; media, when given, is the command's media entry.
std::vector<ScriptCommand> PluginScript(const std::string& parameters, const std::string& media = "") {
  // The command name is written in lower case, and the tests still expect it to run.
  ScriptCommand plugin{"call dll function", {parameters, R"(Plugins\CallDll.dll\CallDllFunction.dll)"}};
  plugin.media = media;
  return {SetVar("A", "1"), SetVar("B", "two"), plugin};
}

void RunPlugin(CommandHarness& h, const std::vector<ScriptCommand>& script, ScriptHeader header) {
  h.Run(script, header);
}

// mediaMode defaults to "1"; the media-mode-3 case passes "3" to take the folder from the
// registered sources.
ScriptHeader PluginHeader(const std::string& mediaMode = "1") {
  ScriptHeader header = testing::TestHeader({"Call DLL Function"});
  header.mediaMode = mediaMode;
  return header;
}

TEST(PluginHostTest, TheResultReplacesEveryVariable) {
  // The loop reads expected as follows: {"error"} expects a runtime error; empty expects the store
  // as it was before, plus RESULT=42 for the "changed and added" case; anything else is the exact
  // list of name/value pairs.
  struct Case {
    std::string name;
    std::function<PluginOutcome(const PluginCall&)> plugin;
    std::vector<std::string> expected;  // name, value, ... of the store afterwards; empty: a runtime error
  } cases[] = {
      {"changed and added",
       [](const PluginCall& call) {
         // The plug-in echoes the variables it received and appends RESULT,42, so the store
         // afterwards is the earlier store plus that pair.
         std::vector<std::string> items = SplitCommaText(call.variables);
         items.insert(items.end(), {"RESULT", "42"});
         return PluginOutcome{CommaText(items)};
       },
       {}},
      {"an odd item is left out and every other variable is gone",
       [](const PluginCall&) { return PluginOutcome{"A,1,B"}; }, {"A", "1"}},
      {"no result keeps the variables", [](const PluginCall&) { return PluginOutcome{}; }, {}},
      {"a second call that raised keeps them too",
       [](const PluginCall&) { return PluginOutcome{std::nullopt, true}; }, {}},
      {"an empty result is a general failure", [](const PluginCall&) { return PluginOutcome{""}; }, {"error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    // The library file must exist at the resolved path, or the host skips the action with a
    // message box.
    h.machine.files.WriteText(kSupportLibrary, "MZ");
    h.machine.processes.plugins[kSupportLibrary] = c.plugin;
    // A separate harness runs only the two SetVar commands, giving the pairs the store holds
    // before the plug-in runs.
    const auto before = [&] {
      CommandHarness probe;
      probe.Run({SetVar("A", "1"), SetVar("B", "two")}, PluginHeader());
      return probe.Pairs();
    }();
    // The simulated plug-ins ignore the parameters.
    RunPlugin(h, PluginScript("kernel32.dll,GetTickCount,long,RESULT,$"), PluginHeader());
    if (c.expected == std::vector<std::string>{"error"}) {
      EXPECT_TRUE(h.RuntimeErrorShown());
      continue;
    }
    EXPECT_FALSE(h.RuntimeErrorShown());
    if (c.name == "changed and added") {
      std::vector<std::string> expected = before;
      expected.insert(expected.end(), {"RESULT", "42"});
      EXPECT_EQ(h.Pairs(), expected);
    } else if (c.expected.empty()) {
      EXPECT_EQ(h.Pairs(), before);
    } else {
      EXPECT_EQ(h.Pairs(), c.expected);
    }
  }
}

TEST(PluginHostTest, WhatThePluginReceives) {
  CommandHarness h;
  h.machine.files.WriteText(kSupportLibrary, "MZ");
  std::vector<PluginCall> calls;
  std::vector<std::int32_t> cells;
  std::vector<ProgressValues> reported;
  h.machine.processes.plugins[kSupportLibrary] = [&](const PluginCall& call) {
    calls.push_back(call);
    // The cell is recorded before 5 is added, so the second call sees 5. This shows the cell lasts
    // from one call to the next within one run.
    cells.push_back(*call.state);
    *call.state += 5;
    EXPECT_EQ(call.progress(40, "half way"), 1);
    // Progress is read back from the store's variables, so the callback must have written the text
    // and position there.
    reported.push_back(ProgressFromVariables(h.context.store));
    // Returning the received text unchanged leaves the store as it was passed in, so both calls
    // get the same variables.
    return PluginOutcome{call.variables};
  };
  std::vector<ScriptCommand> script = PluginScript("$A$,raw");
  // The plug-in command is duplicated so the library is called twice in one run.
  script.push_back(script.back());
  RunPlugin(h, script, PluginHeader());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].library, kSupportLibrary);
  EXPECT_EQ(calls[0].parameters, "$A$,raw");  // never expanded
  const std::vector<std::string> items = SplitCommaText(calls[0].variables);
  // Each call returned what it received, so the final store must match the items the first call
  // got.
  const std::vector<std::string> expected = h.Pairs();
  EXPECT_EQ(items, expected);
  EXPECT_EQ(cells, (std::vector<std::int32_t>{0, 5}));  // the cell lives from one call to the next
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0].text, "half way");
  EXPECT_EQ(reported[0].minimum, 1);
  // The call passed only a position of 40; the minimum of 1 and maximum of 100 come from the host.
  EXPECT_EQ(reported[0].maximum, 100);
  EXPECT_EQ(reported[0].position, 40);
}

TEST(PluginHostTest, AMissingLibraryIsSkippedWithABox) {
  CommandHarness h;
  // No file is written at the library path, so loading fails. The run continues (B keeps "two"),
  // and no plug-in is called.
  h.Run(PluginScript("x"), PluginHeader());
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(h.machine.windows.messageBoxes[0].text,
            "Unable to load plug-in library. Please rebuild your project and make sure all required plug-ins are "
            "installed.\r\rAction skipped");
  EXPECT_EQ(h.Value("B"), "two");
  EXPECT_TRUE(h.machine.processes.pluginsCalled.empty());
}

TEST(PluginHostTest, LibraryPathByMediaAndSources) {
  const std::string data = R"(C:\Program Files\Common Files\{66666666-7777-4888-8999-AAAAAAAAAAAA}\)";
  const std::string productFile = "{11111111-2222-4333-8444-555555555555}";
  struct Case {
    std::string name;
    std::string mediaMode;
    std::vector<std::string> files;                       // on the machine
    std::deque<std::optional<std::string>> folderChoices;  // the user's answers
    bool silent;
    std::string called;  // empty: nothing called
    bool runtimeError;
  } cases[] = {
      {"data folder", "1", {data + R"(OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)"}, {}, false,
       data + R"(OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)", false},
      {"asked, the data sub-folder holds the product file", "1",
       {R"(D:\Media\data\)" + productFile, R"(D:\Media\data\OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)"},
       {R"(D:\Elsewhere)", R"(D:\Media)"}, false, R"(D:\Media\data\OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)",
       false},
      {"asked and cancelled", "1", {}, {std::nullopt}, false, "", true},
      {"silent: not asked", "1", {}, {R"(D:\Media)"}, true, "", true},
      {"media mode 3: the registered sources", "3",
       {R"(E:\Setup\setup.exe)", R"(E:\Setup\OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)"}, {}, false,
       R"(E:\Setup\OFFLINE\Plugins\CallDll.dll\CallDllFunction.dll)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    for (const std::string& file : c.files) h.machine.files.WriteText(file, "MZ");
    h.machine.windows.user.folderChoices = c.folderChoices;
    // The uninstall entry's UninstallString points at E:\Setup\setup.exe; only the media-mode-3
    // case expects the library to come from that folder.
    h.machine.registry.WriteValue({platform::RegistryRoot::LocalMachine,
                                   "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TX880 Test"},
                                  "UninstallString", platform::RegistryValue::String("\"E:\\Setup\\setup.exe\" REMOVE=TRUE"));
    if (c.silent) h.state.SetSilent(true);
    // "OFFLINE\\" is the command's media entry, which sits between the chosen media folder and the
    // library path.
    std::vector<ScriptCommand> script = PluginScript("x", "OFFLINE\\");
    script.insert(script.begin(), {SetVar("DATADIR", data), SetVar("ALLUSERS", "TRUE")});
    // pluginsCalled must hold exactly this one path, or stay empty when nothing is expected to be
    // called.
    if (!c.called.empty()) h.machine.processes.plugins[c.called] = [](const PluginCall& call) {
      return PluginOutcome{call.variables};
    };
    RunPlugin(h, script, PluginHeader(c.mediaMode));
    EXPECT_EQ(h.machine.processes.pluginsCalled,
              c.called.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.called});
    // A silent run shows no box, so only non-silent failures have their message checked.
    if (c.runtimeError && !c.silent) {
      ASSERT_FALSE(h.machine.windows.messageBoxes.empty());
      EXPECT_NE(h.machine.windows.messageBoxes.back().text.find(
                    "Original setup sources required to complete operation, sources not found"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zev
