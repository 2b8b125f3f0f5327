/*
 * Runs the script's "Apply Changes" and "Apply Patch" commands, one Transaction object per call.
 * Run finds the data and source folders, asking the user when needed, and builds a
 * TransactionRequest that PlanTransaction turns into an InstallPlan. It then runs that plan on an
 * InstallerWorker in the background, which shares progress and cancel variables with the pages,
 * and stores the outcome in the command's result variable. Error text goes to LASTERROR, and a
 * needed reboot sets REBOOTCOMPUTER. After a non-patch transaction that completes or needs a
 * reboot, the engine cache and the product's registration are brought into line with it.
 */
#include "setup/install/apply_changes.h"

#include <memory>

#include "setup/engine/language_identifiers.h"
#include "setup/engine/progress_report.h"
#include "setup/install/engine_cache_keeping.h"
#include "setup/install/installer_worker.h"
#include "setup/install/product_registration.h"
#include "setup/install/setup_sources.h"
#include "setup/install/transaction_planner.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::install {
namespace {

struct Sources {
  std::string dataFolder;
  std::string sourceFolder;
};

// Holds one command's context and variables for a single Run; FindSources fills sources_ before
// anything else reads it.
class Transaction {
 public:
  Transaction(Command& command, TransactionKind kind, std::string resultName)
      : command_(command), context_(command.Context()), vars_(command.Vars()), kind_(kind),
        resultName_(std::move(resultName)) {}

  void Run() {
    // When the search is given up, nothing is planned and the result is CANCEL; a result name
    // written as $NAME$ is reduced to NAME before storing.
    if (!FindSources()) {
      vars_.SetVariable("LASTERROR", context_.messages.Get(Msg::SourcesNotFound), Origin());
      const std::string stripped = StripReference(resultName_);
      command_.StoreNamed(stripped.empty() ? resultName_ : stripped, OutcomeText(TransactionOutcome::Cancel),
                          Origin());
      return;
    }
    // Media mode 2 is refused only after the search, so a given-up search still yields CANCEL
    // rather than an exception.
    if (context_.Script().mediaMode == 2)
      throw Error("Offline media blocks are not available in this build");
    context_.session.AddInstallerProperty("MSINTEMP", context_.process.tempDir);

    TransactionRequest request{kind_, vars_.GetVariable("MSIFILE"), sources_.dataFolder, sources_.sourceFolder};
    // A patch takes its sources from the data folder, and its package is the file beside MSIFILE
    // with the same base name and ".msp".
    if (kind_ == TransactionKind::Patch) {
      request.sourceFolder = sources_.dataFolder;
      request.packagePath = FolderOf(request.packagePath) + BaseNameOf(request.packagePath) + ".msp";
    } else {
      // ProductLanguage is queued as a package property holding the numeric identifier of
      // LANGUAGE.
      if (command_.LanguageActive()) {
        PackageProperties& properties = context_.session.packageProperties;
        properties.names.emplace_back("ProductLanguage");
        properties.values.push_back(std::to_string(LanguageIdentifier(vars_.GetVariable("LANGUAGE"))));
      }
      // A missing data folder has no short form; the installer gets it made.
      context_.platform.files.CreateFolders(sources_.dataFolder);
    }
    InstallPlan plan = PlanTransaction(context_, request);
    // Once planned, the queued package properties of a non-patch run are emptied, so a later
    // transaction of the session starts without them.
    if (kind_ != TransactionKind::Patch) context_.session.packageProperties = {};
    if (plan.edits.renewComponentIds) context_.session.componentIdsRenewed = true;

    const TransactionResults results = RunWorker(std::move(plan));
    const TransactionOutcome outcome = Outcome(results);
    // LASTERROR changes only when the worker reports a text; an error-free run leaves any earlier
    // value in place.
    if (!results.errorText.empty()) vars_.SetVariable("LASTERROR", results.errorText, Origin());
    StoreResult(outcome);
    // A patch, or a cancelled or failed transaction, leaves the engine cache and registration
    // untouched.
    if (kind_ != TransactionKind::Patch &&
        (outcome == TransactionOutcome::Complete || outcome == TransactionOutcome::Reboot))
      KeepInStep();
  }

 private:
  std::string Origin() const { return ResultOrigin(command_.Name()); }

  // False when the user (or silence) gave up looking for the sources.
  bool FindSources() {
    const int mediaMode = context_.Script().mediaMode;
    sources_.dataFolder = WithTrailingBackslash(vars_.ExpandPath(vars_.GetVariable("DATADIR")));
    sources_.sourceFolder = InstalledSourceFolder(context_);
    const bool dataValid = HoldsProductFile(context_, sources_.dataFolder);
    const bool sourceValid = HoldsProductFile(context_, sources_.sourceFolder);
    if (mediaMode == 3 && !sourceValid && dataValid) sources_.sourceFolder = sources_.dataFolder;
    const bool relevantValid = mediaMode == 3 ? sourceValid : dataValid;
    const bool patch = kind_ == TransactionKind::Patch;
    // Asks only for an install or a patch, only when the folder that counts (the source folder in
    // media mode 3, else the data folder) lacks the product file, only in maintenance or for a
    // patch, and never in media mode 2. A first install without MAINTENANCE never asks and returns
    // true.
    const bool ask = !relevantValid && (IsTrue(vars_.GetVariable("MAINTENANCE")) || patch) && mediaMode != 2 &&
                     (patch || kind_ == TransactionKind::Install);
    return !ask || AskForSources();
  }

  bool AskForSources() {
    const std::optional<std::string> folder = install::AskForSources(context_);
    // A chosen folder replaces only the data folder; no value means the user gave up.
    if (folder) sources_.dataFolder = *folder;
    return folder.has_value();
  }

  TransactionResults RunWorker(InstallPlan plan) {
    TVariableManager& store = context_.store;
    // The flags are reset before the worker starts, so a TRUE left by an earlier transaction is
    // not read as this one's cancel or end.
    store.Set(kFinishedVariable, "FALSE");
    store.Set(kCancelledVariable, "FALSE");
    ReportProgress(store, {"", 0, 0, -1});
    auto worker = std::make_shared<InstallerWorker>(context_.platform, store, context_.log, context_.messages,
                                                   std::move(plan));
    // The user's cancel reaches the installer through the cancel variable, not a stop request:
    // the installer decides when it can stop.
    context_.Background().Wait(*worker, {.stopOnCancel = false});
    // Wait returns once the worker is done; a failure it recorded becomes an exception instead of
    // a result.
    if (worker->Failure()) throw Error(*worker->Failure());
    return worker->Results();
  }

  // The engine cache and the product's registration follow what the transaction did.
  void KeepInStep() {
    // A removal empties the cache and unregisters; install and advertise refresh the cache and
    // register.
    if (kind_ == TransactionKind::Remove) {
      RemoveEngine(context_);
      UnregisterProduct(context_);
      return;
    }
    // A new instance's renewed package is the support folder's copy, not the one beside the
    // program.
    std::optional<std::string> newInstancePackage;
    if (context_.session.newInstance) newInstancePackage = vars_.GetVariable("MSIFILE");
    KeepEngine(context_, kind_ == TransactionKind::Advertise ? KeepMode::Advertise : KeepMode::Install,
               newInstancePackage);
    RegisterProduct(context_);
  }

  TransactionOutcome Outcome(const TransactionResults& results) const {
    // The order sets precedence: a cancel beats a failure, and a failure beats a needed reboot.
    // The cancel flag must be exactly "TRUE".
    if (context_.store.Get(kCancelledVariable) == "TRUE") return TransactionOutcome::Cancel;
    if (results.installFailed) return TransactionOutcome::Error;
    if (results.rebootNeeded) return TransactionOutcome::Reboot;
    return TransactionOutcome::Complete;
  }

  void StoreResult(TransactionOutcome outcome) {
    command_.StoreNamed(resultName_, OutcomeText(outcome), Origin());
    if (outcome == TransactionOutcome::Reboot) vars_.SetVariable("REBOOTCOMPUTER", "TRUE", Origin());
  }

  Command& command_;
  EngineContext& context_;
  Variables& vars_;
  const TransactionKind kind_;
  const std::string resultName_;
  Sources sources_;
};

// Parameter 3 true installs whatever parameter 4 says, parameter 3 false with 4 true removes, and
// both false advertises; parameter 2 names the result variable.
void ApplyChanges(Command& c) {
  const bool install = c.Bool(3);
  const bool uninstall = c.Bool(4);
  const TransactionKind kind = install     ? TransactionKind::Install
                               : uninstall ? TransactionKind::Remove
                                           : TransactionKind::Advertise;
  Transaction(c, kind, c.ResultName(2)).Run();
}

void ApplyPatch(Command& c) { Transaction(c, TransactionKind::Patch, c.ResultName(1)).Run(); }

const CommandSpec kTransactionCommands[] = {
    {"Apply Changes", ApplyChanges},
    {"Apply Patch", ApplyPatch},
};

}  // namespace

// Complete breaks out of the switch, so any value outside the four named ones also gives
// "COMPLETE".
const char* OutcomeText(TransactionOutcome outcome) {
  switch (outcome) {
    case TransactionOutcome::Error: return "ERROR";
    case TransactionOutcome::Cancel: return "CANCEL";
    case TransactionOutcome::Reboot: return "REBOOT";
    case TransactionOutcome::Complete: break;
  }
  return "COMPLETE";
}

std::span<const CommandSpec> TransactionCommands() { return kTransactionCommands; }

}  // namespace zev::install
