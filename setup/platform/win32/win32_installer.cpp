/*
 * Implements the installer seam over msi.dll. Each method looks its function up by name in the
 * module Msi() loads once, and answers kServiceFailure, an unknown state or nothing when the
 * lookup fails. Install, ApplyPatch and RunInstallAction run their msi call inside WithMessagesTo.
 * There a MessageRouting turns the installer's own windows off and routes its messages through
 * ForwardMessage to the caller's sink. When the transaction returns, the previous UI level and
 * handler are put back.
 */
#include "setup/platform/win32/win32_installer.h"

#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_msi.h"
#include "setup/platform/win32/win32_package_database.h"

namespace zev::win32 {

namespace {

using QueryProductStateFunction = int(WINAPI*)(LPCSTR);
using GetProductInfoFunction = UINT(WINAPI*)(LPCSTR, LPCSTR, LPSTR, LPDWORD);

// Answered when MsiQueryProductStateA cannot be bound, so a missing msi.dll reads as an unknown
// product.
constexpr int kInstallStateUnknown = -1;
constexpr int kServiceFailure = platform::install_result::kServiceFailure;

constexpr INT kUiLevelNoneSourceResOnly = 258;  // INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY
constexpr DWORD kMessageFilter = 0x7FDF;        // every message but INSTALLLOGMODE_FILESINUSE's
constexpr DWORD kLogModes = 0x3FDF;
constexpr DWORD kLogAppendFlushEachLine = 1 | 2;  // INSTALLLOGATTRIBUTES_APPEND | _FLUSHEACHLINE
constexpr INT kInstallTypeDefault = 0;

// Called by msi.dll, possibly on its own threads; no exception may cross back into it.
INT WINAPI ForwardMessage(LPVOID context, UINT type, LPCSTR message) {
  try {
    // The context is the sink that MessageRouting passed to MsiSetExternalUIA; a null message
    // reaches the sink as empty text.
    const auto& sink = *static_cast<const platform::MessageSink*>(context);
    return sink(type, message ? message : "");
  } catch (...) {
    // The engine can no longer follow the transaction: have it rolled back.
    return platform::kMessageCancel;
  }
}

// Silences the installer's own windows and routes its messages to the sink for as long as it
// lives, then gives the previous level and handler back.
class MessageRouting {
 public:
  // The members are initialised in declaration order, so the UI level is switched off before the
  // handler is installed. The sink goes in as a non-const context only because the API takes
  // LPVOID; ForwardMessage only reads it.
  MessageRouting(msi::SetInternalUiFunction setInternal, msi::SetExternalUiFunction setExternal,
                 const platform::MessageSink& sink)
      : setInternal_(setInternal),
        setExternal_(setExternal),
        previousLevel_(setInternal(kUiLevelNoneSourceResOnly, nullptr)),
        previousHandler_(setExternal(&ForwardMessage, kMessageFilter, const_cast<platform::MessageSink*>(&sink))) {}
  MessageRouting(const MessageRouting&) = delete;
  MessageRouting& operator=(const MessageRouting&) = delete;
  ~MessageRouting() {
    // msi.dll reports only the previous handler, not its filter or context: a handler this
    // process had before gets no messages until its owner sets it again.
    setExternal_(previousHandler_, 0, nullptr);
    // The destructor restores in the reverse order of setting: the handler first, then the UI
    // level.
    setInternal_(previousLevel_, nullptr);
  }

 private:
  msi::SetInternalUiFunction setInternal_;
  msi::SetExternalUiFunction setExternal_;
  INT previousLevel_;
  msi::UiHandler previousHandler_;
};

}  // namespace

HMODULE Win32Installer::Msi() {
  // call_once makes the load happen once even when two threads ask at the same time; a failed load
  // leaves msi_ empty for the object's life and is not retried.
  std::call_once(bound_, [this] { msi_ = LoadSystemLibrary("msi.dll"); });
  return msi_.Get();
}

int Win32Installer::QueryProductState(const std::string& productCode) {
  auto query = FindFunction<QueryProductStateFunction>(Msi(), "MsiQueryProductStateA");
  return query ? query(productCode.c_str()) : kInstallStateUnknown;
}

std::optional<std::string> Win32Installer::GetProductInfo(const std::string& productCode,
                                                          const std::string& property) {
  auto get = FindFunction<GetProductInfoFunction>(Msi(), "MsiGetProductInfoA");
  if (!get) return std::nullopt;
  // ReadText grows the buffer whenever the answer is ERROR_MORE_DATA; any other failure, such as
  // an unknown product or property, gives nullopt.
  return msi::ReadText(
      [&](LPSTR value, DWORD* length) { return get(productCode.c_str(), property.c_str(), value, length); });
}

std::unique_ptr<platform::PackageDatabase> Win32Installer::OpenDatabase(const std::string& path) {
  return OpenPackageDatabase(path);
}

bool Win32Installer::EnableLog(const std::string& path) {
  auto enable = FindFunction<msi::EnableLogFunction>(Msi(), "MsiEnableLogA");
  // With these attributes the log is appended to an existing file and written line by line.
  return enable && enable(kLogModes, path.c_str(), kLogAppendFlushEachLine) == ERROR_SUCCESS;
}

template <typename Transaction>
int Win32Installer::WithMessagesTo(const platform::MessageSink& sink, Transaction transaction) {
  auto setInternal = FindFunction<msi::SetInternalUiFunction>(Msi(), "MsiSetInternalUI");
  auto setExternal = FindFunction<msi::SetExternalUiFunction>(Msi(), "MsiSetExternalUIA");
  // Without both setters the transaction does not run at all, rather than run with msi's own
  // windows showing.
  if (!setInternal || !setExternal) return kServiceFailure;
  // The routing lives until this function returns, so the previous UI is restored only after the
  // transaction has finished.
  MessageRouting routing(setInternal, setExternal, sink);
  return static_cast<int>(transaction());
}

int Win32Installer::Install(const std::string& packagePath, const std::string& commandLine,
                            const platform::MessageSink& sink) {
  auto install = FindFunction<msi::InstallProductFunction>(Msi(), "MsiInstallProductA");
  if (!install) return kServiceFailure;
  return WithMessagesTo(sink, [&] { return install(packagePath.c_str(), commandLine.c_str()); });
}

int Win32Installer::ApplyPatch(const std::string& patchPath, const std::string& commandLine,
                               const platform::MessageSink& sink) {
  auto apply = FindFunction<msi::ApplyPatchFunction>(Msi(), "MsiApplyPatchA");
  if (!apply) return kServiceFailure;
  // No package path: the patch finds the installed products it applies to.
  return WithMessagesTo(sink, [&] {
    return apply(patchPath.c_str(), nullptr, kInstallTypeDefault, commandLine.c_str());
  });
}

platform::PackageActionResult Win32Installer::RunInstallAction(
    const std::string& packagePath, const std::vector<std::pair<std::string, std::string>>& properties,
    const platform::MessageSink& sink) {
  auto close = FindFunction<msi::CloseHandleFunction>(Msi(), "MsiCloseHandle");
  auto open = FindFunction<msi::OpenPackageFunction>(Msi(), "MsiOpenPackageA");
  auto set = FindFunction<msi::SetPropertyFunction>(Msi(), "MsiSetPropertyA");
  auto action = FindFunction<msi::DoActionFunction>(Msi(), "MsiDoActionA");
  auto mode = FindFunction<msi::GetModeFunction>(Msi(), "MsiGetMode");
  // All five functions are checked before the package is opened, so nothing is opened that could
  // not be driven.
  if (!close || !open || !set || !action || !mode) return {kServiceFailure, false};
  platform::PackageActionResult outcome;
  outcome.result = WithMessagesTo(sink, [&]() -> UINT {
    // The handle lives inside the transaction, so the package is closed before the routing
    // restores the UI.
    msi::UniqueHandle install(close);
    // A failed open becomes the result; no properties are set and no action runs.
    if (UINT opened = open(packagePath.c_str(), install.Out()); opened != ERROR_SUCCESS) return opened;
    // Failures of single properties are not checked; the pairs are applied in order, so a name
    // given twice ends with its last value.
    for (const auto& [name, value] : properties) set(install.Get(), name.c_str(), value.c_str());
    const UINT result = action(install.Get(), "INSTALL");
    if (result == ERROR_SUCCESS)
      outcome.rebootNeeded = mode(install.Get(), msi::kRunModeRebootAtEnd) || mode(install.Get(), msi::kRunModeRebootNow);
    return result;
  });
  return outcome;
}

int Win32Installer::AddSource(const std::string& productCode, const std::string& user, const std::string& folder) {
  auto add = FindFunction<msi::SourceListAddSourceFunction>(Msi(), "MsiSourceListAddSourceA");
  if (!add) return kServiceFailure;
  // An empty user name is passed as null rather than as empty text.
  return static_cast<int>(add(productCode.c_str(), user.empty() ? nullptr : user.c_str(), 0, folder.c_str()));
}

}  // namespace zev::win32
