#pragma once
// The parts of an installer transaction that follow from the run's state alone: the command
// line handed to Windows Installer, the hand-off file the package's actions read, and the
// error text the script receives. Kept as plain functions of their inputs so every rule is
// tested on its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace zev::install
