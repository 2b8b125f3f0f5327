#pragma once
// A wizard run on the simulated machine for page tests: pages written into the support folder,
// a script run as start-up runs it, the pool answering "Display Dialog".
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "setup/ui/dialog_pool.h"

namespace zev::ui::testing {

using sim::SimDialogWindow;
using zev::testing::CommandHarness;
using zev::testing::SetVar;

// A page as an author draws it: a caption and a title with the product's name, Back, Next and
// Cancel buttons, and what the case adds.
inline std::string PageFile(const std::string& name, int width, int height, const std::string& extra = "") {
  return "object " + name + ": TForm\n"
         "  BorderStyle = bsDialog\n"
         "  Caption = '$TITLE$ Setup'\n"
         "  ClientHeight = " + std::to_string(height) + "\n"
         "  ClientWidth = " + std::to_string(width) + "\n"
         "  object Title: TLabel\n"
         "    Left = 10\n    Top = 10\n    Width = 300\n    Height = 20\n"
         "    Caption = 'Welcome to $TITLE$'\n"
         "  end\n"
         "  object Back: TButton\n"
         "    Left = 150\n    Top = 260\n    Width = 75\n    Height = 25\n"
         "    Caption = '< &Back'\n    Tag = 2\n"
         "  end\n"
         "  object Next: TButton\n"
         "    Left = 230\n    Top = 260\n    Width = 75\n    Height = 25\n"
         "    Caption = '&Next >'\n    Default = True\n    Tag = 1\n"
         "  end\n"
         "  object Cancel: TButton\n"
         "    Left = 310\n    Top = 260\n    Width = 75\n    Height = 25\n"
         "    Caption = 'Cancel'\n    Cancel = True\n    Tag = 3\n"
         "  end\n" +
         extra + "end\n";
}

inline ScriptCommand Page(const std::string& dialog, const std::string& modal = "TRUE",
                   const std::string& skipVariable = "", const std::string& skipValue = "FALSE") {
  return {"Display Dialog", {dialog, "WIZARD", modal, skipVariable, "TRUE", skipValue}};
}

inline std::function<void(SimDialogWindow&)> Click(const std::string& control) {
  return [control](SimDialogWindow& w) { w.UserClick(control); };
}

// The machine, the engine and the pool of one run.
class WizardRun {
 public:
  explicit WizardRun(sim::OsProfile profile = sim::OsProfile::WindowsXp()) : h(std::move(profile)) {
    h.context.Use(static_cast<DialogService&>(pool));
    h.context.Use(static_cast<ProgressService&>(pool));
    h.context.Use(static_cast<BackgroundService&>(pool));
    h.context.Use(static_cast<TrayService&>(pool));
    for (const char* page : {"welcome", "license", "ready"}) WritePage(page, PageFile(page, 400, 300));
  }

  void WritePage(const std::string& name, const std::string& text, const std::string& rules = "") {
    h.machine.files.WriteText(h.state.supportDir + name + ".dfm", text);
    h.machine.files.WriteText(h.state.supportDir + name + ".dfm.zevf", rules);
  }

  // As start-up does: read the script, preload its pages, run it.
  void RunScript(std::vector<ScriptCommand> commands) {
    h.machine.files.WriteText(R"(C:\Temp\zev.tmp)", zev::testing::ScriptText(std::move(commands)));
    h.host.ReadScriptLists(R"(C:\Temp\zev.tmp)");
    h.host.InitDialogPool(h.state.supportDir);
    for (const DialogCommand& d : h.host.DialogCommands())
      h.host.LoadDialog(h.state.supportDir + d.name + ".dfm", std::to_string(d.index));
    h.host.RunScript();
  }

  std::vector<ScriptCommand> ThreePageWizard() {
    return {SetVar("TITLE", "TX880"), {"Wizard Loop", {}}, Page("welcome"), Page("license"),
            Page("ready"), {"End", {}}, SetVar("AFTER", "$WIZARD$ $ABORT$")};
  }

  // The pages the user saw, in order.
  std::vector<std::string> PagesShown() const {
    std::vector<std::string> shown;
    for (const std::string& e : h.machine.windows.events)
      if (e.starts_with("show ")) shown.push_back(e.substr(5));
    // A page is shown twice when it becomes the displayed one (once before the previous page
    // hides, once after): keep one.
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
  }

  CommandHarness h;
  DialogPool pool{h.context};
};

}  // namespace zev::ui::testing
