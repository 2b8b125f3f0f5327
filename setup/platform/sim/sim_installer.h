#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "setup/platform/installer.h"
#include "setup/platform/sim/sim_package.h"

namespace zev::sim {

// Installed products and packages a test puts on the simulated machine, and a transaction that
// records every call and plays back what the test scripted.
class SimInstaller : public platform::Installer {
 public:
  struct Product {
    int state = platform::install_state::kDefault;
    std::map<std::string, std::string> properties;  // "PackageCode" -> "{...}"
  };

  // What one transaction call sends to the sink and answers.
  struct ScriptedRun {
    std::vector<std::pair<std::uint32_t, std::string>> messages;
    int result = platform::install_result::kSuccess;
    // What the package's run mode says after a successful INSTALL action.
    bool rebootAtEnd = false;
  };

  struct Call {
    bool patch = false;  // ApplyPatch, else Install
    std::string path;
    std::string commandLine;
    std::string logPath;  // the log enabled at the time of the call
    // RunInstallAction: the package's properties as set, in order (the command line is empty).
    bool installAction = false;
    std::vector<std::pair<std::string, std::string>> properties;
  };
  struct Source {
    std::string productCode;
    std::string user;
    std::string folder;
  };

  // Adds or replaces a product; codes compare ignoring case.
  void AddProduct(const std::string& productCode, Product product);
  // Adds or replaces the package at the path; paths compare ignoring case.
  void AddPackage(const std::string& path, SimPackage package);
  // The package as last committed; null when there is none.
  const SimPackage* Package(const std::string& path) const;
  // The next transaction calls take these in order; without any, a call succeeds silently.
  void Script(ScriptedRun run);
  const std::vector<Call>& Calls() const { return calls_; }
  // Runs inside every transaction call, on the caller's thread, before the scripted messages:
  // tests look at the machine as the installer finds it.
  std::function<void()> duringTransaction;
  const std::vector<Source>& Sources() const { return sources_; }

  int QueryProductState(const std::string& productCode) override;
  std::optional<std::string> GetProductInfo(const std::string& productCode,
                                            const std::string& property) override;
  std::unique_ptr<platform::PackageDatabase> OpenDatabase(const std::string& path) override;
  bool EnableLog(const std::string& path) override;
  // A missing or damaged package fails with kPackageOpenFailed and takes no scripted run.
  // Success (with or without restart) installs the package's ProductCode, or removes it when
  // the command line has REMOVE=ALL.
  int Install(const std::string& packagePath, const std::string& commandLine,
              const platform::MessageSink& sink) override;
  int ApplyPatch(const std::string& patchPath, const std::string& commandLine,
                 const platform::MessageSink& sink) override;
  // Like Install; REMOVE set to ALL among the properties removes the product.
  platform::PackageActionResult RunInstallAction(const std::string& packagePath,
                                                 const std::vector<std::pair<std::string, std::string>>& properties,
                                                 const platform::MessageSink& sink) override;
  int AddSource(const std::string& productCode, const std::string& user, const std::string& folder) override;

 private:
  // The next scripted run's result, and its reboot answer.
  std::pair<int, bool> PlayNextRun(const platform::MessageSink& sink);
  void ApplyToProducts(const SimPackage& package, const std::string& commandLine);

  std::map<std::string, Product> products_;
  std::map<std::string, std::shared_ptr<SimPackage>> packages_;
  std::deque<ScriptedRun> script_;
  std::vector<Call> calls_;
  std::vector<Source> sources_;
  std::string logPath_;
};

}  // namespace zev::sim
