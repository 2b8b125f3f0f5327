#pragma once
// The installer transaction on a thread of its own: the package edits, the hand-off file, the
// setup log's section and the Windows Installer call with its messages, progress and busy
// retry. It reports through the progress variables and its results; the interpreter waits for
// it with the pages alive.
#include <string>

#include "setup/core/engine_messages.h"
#include "setup/core/setup_log.h"
#include "setup/engine/variable_manager.h"
#include "setup/install/install_plan.h"
#include "setup/install/installer_messages.h"
#include "setup/platform/platform.h"
#include "setup/workers/worker.h"

namespace zev::install {

// How long the worker waits before it asks again while another installation runs.
inline constexpr platform::UiLoop::Milliseconds kBusyRetryInterval{3141};

struct TransactionResults {
  bool rebootNeeded = false;
  bool installFailed = false;
  std::string errorText;
  std::string lastInstallerMessage;
};

class InstallerWorker final : public workers::Worker {
 public:
  // The platform, store, log and messages must outlive the worker; the plan is its own.
  InstallerWorker(platform::Platform& platform, TVariableManager& store, SetupLog& log,
                  const EngineMessages& messages, InstallPlan plan);
  ~InstallerWorker() override;

  // After the wait.
  const TransactionResults& Results() const { return results_; }

 private:
  void Work() override;
  void RemoveTempPackages();
  void WriteHandoffFile();
  void EditPackage();
  void WriteLogSection();
  // The transaction, asked again every kBusyRetryInterval while another one runs, until it
  // runs or the user cancels.
  int RunTransaction(const platform::MessageSink& sink);
  int CallInstaller(const platform::MessageSink& sink);
  // A box shown by the UI thread, the worker waiting for its answer.
  int ShowBox(const InstallerBox& box);
  bool Cancelled() const;
  void TakeResult(int result);

  platform::Platform& platform_;
  TVariableManager& store_;
  SetupLog& log_;
  const EngineMessages& messages_;
  const InstallPlan plan_;
  TransactionResults results_;
};

}  // namespace zev::install
