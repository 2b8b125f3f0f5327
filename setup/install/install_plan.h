#pragma once
// The parts of an installer transaction that follow from the run's state alone: the command
// line handed to Windows Installer, the hand-off file the package's actions read, and the
// error text the script receives. Kept as plain functions of their inputs so every rule is
// tested on its own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/engine/installer_properties.h"
#include "setup/platform/window_system.h"

namespace zev::install {

enum class TransactionKind { Install, Advertise, Remove, Patch };

struct CommandLineInputs {
  TransactionKind kind = TransactionKind::Install;
  bool allUsers = false;               // ALLUSERS is exactly "TRUE"
  bool disableRollback = false;        // VORN_DISABLE_ROLLBACK is "TRUE"
  bool disableRestartManager = false;  // VORN_DISABLE_VISTA_RESTART_MANAGER is "TRUE"
  bool productInstalled = false;       // the product's state is "installed"
  bool advertisedMarker = false;       // the engine cache holds the advertised marker folder
  bool ntFamily = true;
  std::string installLocation;
  std::string sourceFolder;      // a patch's sources
  std::string dataFolder;        // short form
  std::string packageFolder;     // short form
  std::string mediaPackagePath;  // the data folder's parent without the drive
  bool quoteData = false;        // a data or source folder kept a blank in its short form
  bool quotePackage = false;     // the package folder did
};

// The property text for MsiInstallProductA / MsiApplyPatchA; every item ends with a blank.
// A removal on Windows 9x sets its properties one by one instead and gets the items before
// the sources only.
std::string InstallerCommandLine(const CommandLineInputs& in);

// The data folder's parent with a trailing backslash, without its drive ("D:\setup\data\"
// gives "\setup\").
std::string MediaPackagePath(std::string_view dataFolder);

// Names Windows Installer keeps for itself; such a variable is never handed to the package.
bool IsReservedInstallerProperty(std::string_view name);

struct HandoffInputs {
  bool patch = false;
  std::string sourceFolder;
  std::string dataFolder;
  std::string mediaPackagePath;
  std::vector<std::string> runProperties;  // name, value, name, value ...
  std::vector<std::string> variables;      // likewise
};

// The hand-off file's lines: "SourceDir", the source entry, every run property and every
// variable the installer does not reserve, each value passed through `expandPath`, each
// entry ended by "$ex".
std::vector<std::string> HandoffLines(const HandoffInputs& in,
                                      const std::function<std::string(std::string_view)>& expandPath);

// The script's error text for a failed transaction: the system's text of the code, else the
// installer's last error message, else the general failure text; a text whose only period
// is its last character loses it.
std::string TransactionErrorText(const std::string& systemText, const std::string& lastInstallerMessage,
                                 const std::string& generalFailure);

// A system message as the script gets it: trailing blanks, control characters and periods
// removed.
std::string TrimmedSystemMessage(std::string text);

// What a package gets written into it before the transaction runs. Failures of single
// statements are ignored; a package that does not open is left as it is.
struct PackageEdits {
  // Shortcut and ProgId renames, run as they stand.
  std::vector<std::string> renames;
  // The Property table rows in order (a later write of a name wins), values as the package
  // gets them (PackagePropertyValue). Empty for a patch.
  std::vector<std::pair<std::string, std::string>> properties;
  // A new instance renews every component identifier before the properties are written (once
  // per process) and, before the last property, takes the new package and product codes.
  bool renewComponentIds = false;
  struct NewCodes {
    std::string packageCode;
    std::string productCode;
  };
  std::optional<NewCodes> newCodes;
  // The summary's platform ("Intel", "Intel64", "x64"); the components' 64-bit attribute
  // follows when it changes.
  std::string platform;
  bool component64Bit = false;
  int wordCount = 8;
};

// A Property table value: line markers made real line breaks, every apostrophe "$QUOTE$" (the
// statements quote values with apostrophes, and the package turns the marker back).
std::string PackagePropertyValue(std::string_view value);

// The statements that write one property: an INSERT (which fails when the row exists) and an
// UPDATE.
std::vector<std::string> PropertyStatements(const std::string& name, const std::string& value);

// The shortcut renames (directory key, name, description) and the ProgId renames (ProgId,
// translated ProgId, description) as statements, in the order they run.
std::vector<std::string> RenameStatements(const std::vector<RenameTriple>& shortcuts,
                                          const std::vector<RenameTriple>& progIds);

// The section the setup log gets before the transaction, and the log the installer appends to.
struct LogSection {
  std::string path;
  std::vector<std::string> lines;
};

// Where a patch's sources are added: the machine (empty user) and the user.
struct PatchSource {
  std::string user;
  std::string folder;
};

// Everything one "Apply Changes" or "Apply Patch" transaction does, decided before it starts:
// tests read it, the installer worker carries it out.
struct InstallPlan {
  TransactionKind kind = TransactionKind::Install;
  std::string packagePath;  // the .msi, or for a patch the .msp
  std::string productCode;
  // Temporary packages of this product (values under the installer's TempPackages key whose
  // names hold the upper-cased product code) are deleted first.
  std::string tempPackageMarker;
  PackageEdits edits;
  std::string handoffPath;
  std::vector<std::string> handoffLines;
  std::optional<LogSection> log;
  // Message boxes: none when silent; otherwise with this caption over the owner.
  bool silent = false;
  std::string caption;
  platform::WindowHandle owner = 0;
  // Install, advertise, remove and patch hand the installer this text; a removal on Windows 9x
  // sets actionProperties on the opened package and runs its INSTALL action instead.
  std::string commandLine;
  bool removeThroughAction = false;
  std::vector<std::pair<std::string, std::string>> actionProperties;
  std::vector<PatchSource> patchSources;
};

}  // namespace zev::install
