#include "plugins/msi_setup/msi_transaction.h"

#include <string>

#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_msi.h"

namespace zev::plugins {
namespace {

using ConfigureProductExFunction = UINT(WINAPI*)(LPCSTR product, INT level, INT state,
                                                 LPCSTR commandLine);

constexpr INT kUiLevelNone = 2;         // INSTALLUILEVEL_NONE: no window, no message box
constexpr INT kInstallLevelDefault = 0;  // INSTALLLEVEL_DEFAULT
constexpr INT kInstallStateDefault = 5;  // INSTALLSTATE_DEFAULT: the property text decides
constexpr DWORD kLogModes = 0x3FDF;      // every message kind, verbose
constexpr DWORD kLogAppendFlushEachLine = 1 | 2;
constexpr std::uint32_t kServiceFailure = 1601;

// The installer's own user interface off for the transaction, the previous level given back.
class SilentInstaller {
 public:
  explicit SilentInstaller(win32::msi::SetInternalUiFunction setInternal)
      : setInternal_(setInternal), previousLevel_(setInternal(kUiLevelNone, nullptr)) {}
  SilentInstaller(const SilentInstaller&) = delete;
  SilentInstaller& operator=(const SilentInstaller&) = delete;
  ~SilentInstaller() { setInternal_(previousLevel_, nullptr); }

 private:
  win32::msi::SetInternalUiFunction setInternal_;
  INT previousLevel_;
};

// The installer's log into a file for the transaction, switched off again afterwards (the
// setting is process-wide: the setup's own transactions set theirs). A log that cannot be
// opened does not stop the transaction.
class TransactionLog {
 public:
  TransactionLog(win32::msi::EnableLogFunction enableLog, const std::string& file)
      : enableLog_(enableLog), enabled_(!file.empty()) {
    if (enabled_) enableLog_(kLogModes, file.c_str(), kLogAppendFlushEachLine);
  }
  TransactionLog(const TransactionLog&) = delete;
  TransactionLog& operator=(const TransactionLog&) = delete;
  ~TransactionLog() {
    if (enabled_) enableLog_(0, nullptr, 0);
  }

 private:
  win32::msi::EnableLogFunction enableLog_;
  bool enabled_;
};

}  // namespace

std::uint32_t RunMsiTransaction(const MsiSetupRequest& request) {
  using win32::FindFunction;
  namespace msi = win32::msi;
  const win32::UniqueModule library = win32::LoadSystemLibrary("msi.dll");
  auto setInternal = FindFunction<msi::SetInternalUiFunction>(library.Get(), "MsiSetInternalUI");
  auto enableLog = FindFunction<msi::EnableLogFunction>(library.Get(), "MsiEnableLogA");
  auto configure =
      FindFunction<ConfigureProductExFunction>(library.Get(), "MsiConfigureProductExA");
  auto install = FindFunction<msi::InstallProductFunction>(library.Get(), "MsiInstallProductA");
  if (!setInternal || !enableLog || !configure || !install) return kServiceFailure;

  const TransactionLog log(enableLog, request.logFile);
  const SilentInstaller silent(setInternal);
  if (request.changeInstalledProduct)
    return configure(request.productCode.c_str(), kInstallLevelDefault, kInstallStateDefault,
                     request.propertyText.c_str());
  return install(request.packagePath.c_str(), request.propertyText.c_str());
}

}  // namespace zev::plugins
