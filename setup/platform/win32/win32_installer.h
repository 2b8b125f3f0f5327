#pragma once
#include <mutex>

#include "setup/platform/installer.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {

// msi.dll is bound by name from the system folder on first use and stays loaded; without it
// every product is unknown, no package opens and every transaction fails with kServiceFailure.
class Win32Installer final : public platform::Installer {
 public:
  int QueryProductState(const std::string& productCode) override;
  std::optional<std::string> GetProductInfo(const std::string& productCode,
                                            const std::string& property) override;
  std::unique_ptr<platform::PackageDatabase> OpenDatabase(const std::string& path) override;
  bool EnableLog(const std::string& path) override;
  int Install(const std::string& packagePath, const std::string& commandLine,
              const platform::MessageSink& sink) override;
  int ApplyPatch(const std::string& patchPath, const std::string& commandLine,
                 const platform::MessageSink& sink) override;
  platform::PackageActionResult RunInstallAction(const std::string& packagePath,
                                                 const std::vector<std::pair<std::string, std::string>>& properties,
                                                 const platform::MessageSink& sink) override;
  int AddSource(const std::string& productCode, const std::string& user, const std::string& folder) override;

 private:
  HMODULE Msi();
  // Runs the transaction with the installer's own windows off and its messages sent to sink.
  template <typename Transaction>
  int WithMessagesTo(const platform::MessageSink& sink, Transaction transaction);

  // The interpreter binds msi.dll first; the installer worker uses it afterwards.
  std::once_flag bound_;
  UniqueModule msi_;
};

}  // namespace zev::win32
