#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zev::platform {

// INSTALLSTATE numbers of Windows Installer.
namespace install_state {
inline constexpr int kInvalidArgument = -2;
inline constexpr int kUnknown = -1;
inline constexpr int kAdvertised = 1;
inline constexpr int kAbsent = 2;
inline constexpr int kDefault = 5;  // installed for this user or the machine
}  // namespace install_state

// Result codes of a transaction that the engine tells apart.
namespace install_result {
inline constexpr int kSuccess = 0;
inline constexpr int kServiceFailure = 1601;  // msi.dll or the function is missing
inline constexpr int kUserExit = 1602;
inline constexpr int kAlreadyRunning = 1618;
inline constexpr int kPackageOpenFailed = 1619;
inline constexpr int kRebootInitiated = 1641;
inline constexpr int kRebootRequired = 3010;
}  // namespace install_result

// Summary information property ids the engine reads or writes.
namespace summary_property {
inline constexpr int kTemplate = 7;     // platform;languages
inline constexpr int kRevisionNumber = 9;  // the package code
inline constexpr int kWordCount = 15;
}  // namespace summary_property

// The message answer that asks the installer to cancel (IDCANCEL).
inline constexpr int kMessageCancel = 2;

// Field 1 of a fetched record: the selected column. Changes are written back when the edit
// returns.
class PackageRow {
 public:
  virtual ~PackageRow() = default;
  // Nothing when the field is empty or not a number.
  virtual std::optional<int> Integer() const = 0;
  virtual std::string Text() const = 0;
  virtual void SetInteger(int value) = 0;
  virtual void SetText(const std::string& value) = 0;
};

// A package opened for direct editing. Edits are kept only after Commit. Failures of single
// statements are normal (an INSERT of an existing key fails) and reported, never thrown.
class PackageDatabase {
 public:
  virtual ~PackageDatabase() = default;
  // Runs one statement that returns no rows.
  virtual bool Execute(const std::string& sql) = 0;
  // Calls edit for every row the SELECT returns and writes each row back; false when the
  // SELECT cannot run or a row cannot be written.
  virtual bool UpdateRows(const std::string& selectSql, const std::function<void(PackageRow&)>& edit) = 0;
  virtual std::optional<std::string> SummaryText(int pid) = 0;
  virtual std::optional<int> SummaryInteger(int pid) = 0;
  virtual bool SetSummaryText(int pid, const std::string& text) = 0;
  virtual bool SetSummaryInteger(int pid, int value) = 0;
  // Writes the summary changes into the database (still to be committed).
  virtual bool PersistSummary() = 0;
  virtual bool Commit() = 0;
};

// Hears every installer message (type with its style bits, text) and answers it; 2 cancels.
using MessageSink = std::function<int(std::uint32_t type, std::string_view text)>;

// What the INSTALL action of an opened package gave: its result and whether the installer
// asks for a restart at its end or at once.
struct PackageActionResult {
  int result = install_result::kSuccess;
  bool rebootNeeded = false;
};

// Windows Installer: product queries, package edits and the transaction. The transaction calls
// hide the installer's own user interface and route its messages to the sink while they run.
class Installer {
 public:
  virtual ~Installer() = default;

  // The product's INSTALLSTATE; kUnknown when the product is not known or msi.dll is missing.
  virtual int QueryProductState(const std::string& productCode) = 0;
  // A product property ("PackageCode", "VersionString"...); nothing when unknown.
  virtual std::optional<std::string> GetProductInfo(const std::string& productCode,
                                                    const std::string& property) = 0;

  // Nothing when the package is missing, damaged or msi.dll is missing.
  virtual std::unique_ptr<PackageDatabase> OpenDatabase(const std::string& path) = 0;

  // Verbose logging of the following transactions, appended to the file.
  virtual bool EnableLog(const std::string& path) = 0;
  // The installer's result code (install_result).
  virtual int Install(const std::string& packagePath, const std::string& commandLine, const MessageSink& sink) = 0;
  virtual int ApplyPatch(const std::string& patchPath, const std::string& commandLine, const MessageSink& sink) = 0;
  // Opens the package, sets the properties one by one and runs its INSTALL action, the messages
  // routed as for Install: how Windows 9x removes a product.
  virtual PackageActionResult RunInstallAction(const std::string& packagePath,
                                               const std::vector<std::pair<std::string, std::string>>& properties,
                                               const MessageSink& sink) = 0;
  // A network or folder source for the product; an empty user means the machine.
  virtual int AddSource(const std::string& productCode, const std::string& user, const std::string& folder) = 0;
};

}  // namespace zev::platform
