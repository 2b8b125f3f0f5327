/*
 * Holds the fixed table of script commands the engine knows. Each entry has a family, scopes, a
 * list of parameter numbers and, for some, a flag set through kChanges. Catalogue exposes the
 * table in its listed order. FindInCatalogue looks a command up by exact name through an index
 * built once over the same entries, so the index's keys and pointers point into the table itself.
 */
#include "setup/engine/catalogue.h"

#include <string>
#include <unordered_map>

namespace zev {

namespace {

using F = CommandFamily;
// Shorthands for the scope values used in the table. The designated initializers set only the
// named flags and leave the others at their defaults.
constexpr CommandScopes kNone{};
constexpr CommandScopes kR{.r = true};
constexpr CommandScopes kV{.v = true};
constexpr CommandScopes kRV{.r = true, .v = true};
// Passed as the fifth member only by entries that set it; the other entries take that member's
// default.
constexpr bool kChanges = true;

// Built on first call as a function-local static, so its initialization happens once even when
// several threads call at the same time.
const std::vector<CatalogueEntry>& Entries() {
  // The vector must not change after it is built: FindInCatalogue keeps pointers to its elements
  // and views of their names, and any change that reallocates would leave them dangling. The
  // braced numbers are the fourth member, for example {2, 3} for "Read from Text File", and {}
  // where a command lists none.
  static const std::vector<CatalogueEntry> entries = {
      // Control flow, variables and expressions.
      {"If", F::Flow, kNone, {}},
      {"Else If", F::Flow, kNone, {}},
      {"Else", F::Flow, kNone, {}},
      {"End", F::Flow, kNone, {}},
      {"Wizard Loop", F::Flow, kNone, {}},
      {"GoTo Label", F::Flow, kNone, {}},
      {"Label", F::Flow, kNone, {}},
      {"Comment", F::Flow, kNone, {}},
      {"Ignore", F::Flow, kNone, {}},
      {"Code Folding Region", F::Flow, kNone, {}},
      {"Compiler Variable End", F::Flow, kNone, {}},
      {"Terminate Install", F::Flow, kNone, {}},
      {"Terminate with Exit Code", F::Flow, kNone, {}},
      // Parameter 1 carries the persistence marker: the compile pass declares it itself.
      {"Set Variable", F::Flow, kNone, {}},
      {"Evaluate Expression", F::Flow, kNone, {2}},
      {"Mathematics", F::Flow, kNone, {4}},
      {"Localization Variable", F::Language, kNone, {1}},

      // System information and strings.
      {"Get System Settings", F::SystemInfo, kRV, {1}},
      {"Get OS or SP Level", F::SystemInfo, kRV, {1}},
      {"Get Folder Location", F::SystemInfo, kRV, {1}},
      {"Get Environment", F::SystemInfo, kR, {2}},
      {"Get File Version", F::SystemInfo, kR, {2}},
      {"Check File Version", F::SystemInfo, kR, {1}},
      {"Check Disk Space", F::SystemInfo, kR, {1}},
      {"Get Temporary File", F::SystemInfo, kR, {1}},
      {"Does File/Folder Exist", F::SystemInfo, kR, {1}},
      {"Find All Files", F::SystemInfo, kR, {4}},
      // These change the variable of parameter 1 in place: it must exist already.
      {"Extract Path", F::SystemInfo, kNone, {}},
      {"Convert Path", F::SystemInfo, kR, {}},
      {"Convert Case", F::SystemInfo, kNone, {}},
      {"Replace String", F::SystemInfo, kNone, {}},
      {"Parse String", F::SystemInfo, kNone, {3, 4}},
      {"Check Process", F::SystemInfo, kNone, {2}},
      {"Check Service", F::SystemInfo, kNone, {3}},

      // Files, folders, text files and shortcuts.
      {"Install Files", F::Files, kNone, {}, kChanges},
      {"Copy/Move Local Files", F::Files, kNone, {}, kChanges},
      {"Delete Files", F::Files, kNone, {}, kChanges},
      {"Delete Files Recursive", F::Files, kR, {}},
      {"Create Folder", F::Files, kNone, {}, kChanges},
      {"Create Shortcut", F::Files, kNone, {}, kChanges},
      {"Advertised Shortcut", F::Files, kNone, {}, kChanges},
      {"Create File Type", F::Files, kNone, {}, kChanges},
      {"Advertised File Type", F::Files, kNone, {}, kChanges},
      {"Read from Text File", F::Files, kR, {2, 3}},
      {"Write to Text File", F::Files, kR, {}},

      // Registry, INI files and environment.
      {"Read Registry", F::Registry, kV, {1}},
      {"Check Registry", F::Registry, kV, {1}},
      {"Write Registry", F::Registry, kNone, {}, kChanges},
      {"Delete Registry", F::Registry, kV, {}},
      {"Edit INI File", F::Registry, kNone, {}, kChanges},
      {"Get INI File Settings", F::Registry, kR, {1}},
      {"Set Environment", F::Registry, kNone, {}, kChanges},

      // Components and feature selections.
      {"Define Component", F::Components, kNone, {}},
      {"Get Component State", F::Components, kNone, {2}},
      {"Set Component State", F::Components, kNone, {}},
      {"Get Component Space", F::Components, kNone, {2}},
      {"Set Component Space", F::Components, kNone, {}},
      {"Set Component Choice", F::Components, kNone, {}},
      {"Set Component Visibility", F::Components, kNone, {}},
      {"Delete Component", F::Components, kNone, {}},
      {"Save Feature Selections", F::Components, kR, {}},
      {"Load Feature Selections", F::Components, kR, {}},

      // Windows Installer.
      {"Apply Changes", F::Installer, kNone, {2}},
      {"Apply Patch", F::Installer, kNone, {1}},
      {"Is MSI Setup Installed", F::Installer, kNone, {2}},
      {"Transform Instance", F::Installer, kNone, {}},
      {"Set 64 Bit Mode", F::Installer, kNone, {}},

      // Programs, libraries and plug-ins.
      {"Run Program", F::Programs, kR, {4}},
      {"Run Program As", F::Programs, kR, {8}},
      {"Run Light Mode Setup", F::Programs, kR, {2}},
      {"Terminate Program", F::Programs, kNone, {}},
      {"Register Library", F::Programs, kRV, {3}},

      // Services, IIS, ODBC, .NET, shares, access control and scheduled tasks.
      {"Install Service", F::SystemConfig, kNone, {}, kChanges},
      {"Control Service", F::SystemConfig, kNone, {}, kChanges},
      {"Create ODBC DSN", F::SystemConfig, kNone, {}, kChanges},
      {"Install ODBC Driver", F::SystemConfig, kNone, {}, kChanges},
      {"Install Assembly", F::SystemConfig, kNone, {}, kChanges},
      {"Register Assembly", F::SystemConfig, kR, {}},
      {"Generate Native Images", F::SystemConfig, kR, {}},
      {"Run .NET Installer Class", F::SystemConfig, kR, {}},
      {"Remove Assemblies", F::SystemConfig, kR, {}},
      {"Create Share", F::SystemConfig, kR, {}},
      {"Delete Share", F::SystemConfig, kR, {}},
      {"Set Access Control", F::SystemConfig, kRV, {}},
      {"Schedule Task", F::SystemConfig, kR, {}},
      {"Delete Scheduled Task", F::SystemConfig, kNone, {}},
      {"Create IIS Site", F::SystemConfig, kNone, {}},
      {"Delete IIS Site", F::SystemConfig, kNone, {}},
      {"Control IIS Site", F::SystemConfig, kNone, {}},
      {"Create Virtual Folder", F::SystemConfig, kNone, {}},
      {"Delete Virtual Folder", F::SystemConfig, kR, {}},
      {"Get IIS Site List", F::SystemConfig, kNone, {1}},
      {"Get IIS Site Index", F::SystemConfig, kNone, {2}},
      {"Get IIS Property", F::SystemConfig, kR, {1}},
      {"Set IIS Property", F::SystemConfig, kR, {}},
      {"IIS Anonymous User", F::SystemConfig, kNone, {1}},

      // Reboot and resume.
      {"Reboot Computer", F::Reboot, kNone, {}},
      {"Reboot and Resume", F::Reboot, kNone, {}},

      // Wizard pages, message boxes, balloons and the tray.
      {"Display Dialog", F::Dialogs, kNone, {2}},
      {"Hide Dialog", F::Dialogs, kNone, {}},
      {"MessageBox", F::Dialogs, kNone, {5}},
      {"MessageBalloon", F::Dialogs, kNone, {}},
      {"System Tray", F::Dialogs, kNone, {}},

      // Media.
      {"Extract 7Zip Archive", F::Media, kNone, {3}},
      {"Web Media Block", F::Media, kNone, {}},
  };
  // Returns a reference to the one static table, so every caller sees the same element addresses.
  return entries;
}

}  // namespace

// The span covers the whole table in listed order, for callers that walk every command.
std::span<const CatalogueEntry> Catalogue() { return Entries(); }

// Matching is exact and case-sensitive, because the index uses the default hash and equality of
// string_view. "Set Variable" finds its entry, "set variable" does not, and a name not in the
// table gives nullptr.
const CatalogueEntry* FindInCatalogue(std::string_view name) {
  // Built once, on the first lookup, over the entries that Entries returns.
  static const std::unordered_map<std::string_view, const CatalogueEntry*> index = [] {
    std::unordered_map<std::string_view, const CatalogueEntry*> map;
    // emplace keeps the first entry for a name, so if a name were listed twice, the later entry
    // could only be reached through Catalogue.
    for (const auto& entry : Entries()) map.emplace(entry.name, &entry);
    return map;
  }();
  // A hashed lookup of average constant cost, instead of a scan over more than a hundred entries.
  auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace zev
