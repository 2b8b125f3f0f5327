#pragma once
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace zev {

// Where a built-in command is carried out; one source file per family in setup/commands (the
// flow commands are the runner's own).
enum class CommandFamily {
  Flow,           // blocks, jumps, the wizard loop, variables, expressions, ending the script
  Language,       // translations
  SystemInfo,     // facts about the computer, paths and strings
  Files,          // files, folders, text files and shortcuts
  Registry,       // registry, INI files and environment
  Components,     // the component table and feature selections
  Installer,      // installer properties and the installer transaction
  Programs,       // programs, plug-ins and library registration
  SystemConfig,   // services, IIS, ODBC, .NET, shares, access control and scheduled tasks
  Reboot,         // restarting Windows and resuming
  Dialogs,        // wizard pages, message boxes, balloons and the tray
  Media,          // archives and web media
};

// How a command treats 64-bit Windows: r turns file-system redirection off around it (for a
// 64-bit target), v sets the registry view flag around it.
struct CommandScopes {
  bool r = false;
  bool v = false;
};

// What the engine knows about a built-in command name, in one place: the compile pass reads the
// declarations and marks from it, the dispatcher the scopes and whether a handler must exist.
struct CatalogueEntry {
  std::string_view name;  // exactly as stored in scripts
  CommandFamily family;
  CommandScopes scopes;
  // Parameters naming a variable the command writes; the compile pass declares each non-empty
  // one for the commands after it.
  std::vector<int> results;
  // Only switches its part of the installation package on; marked "FALSE" by the compile pass.
  bool changesInstallation = false;
};

// Every built-in name. Names are compared exactly, letter case included.
std::span<const CatalogueEntry> Catalogue();
// The entry of a name; nullptr for a name the engine does not know.
const CatalogueEntry* FindInCatalogue(std::string_view name);

}  // namespace zev
