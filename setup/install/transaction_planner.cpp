/*
 * Turns the run's variables, session and the machine's present answers into an InstallPlan without
 * changing anything. Package edits come from the session, and folders are shortened for the
 * command line. The hand-off lines and an optional log section are then built, and the
 * command-line inputs are gathered and rendered. Removal off the NT family adds properties for the
 * package's INSTALL action, and a patch adds source entries for the machine and the user.
 */
#include "setup/install/transaction_planner.h"

#include "setup/core/comma_text.h"
#include "setup/core/wizard_caption.h"
#include "setup/install/engine_cache_keeping.h"
#include "setup/platform/text_util.h"

namespace zev::install {
namespace {

// A folder in its short form, and whether it still needs quotes on a command line: when the
// short form keeps a blank or cannot be had (the long form is used then).
struct ShortFolder {
  std::string path;
  bool quote = false;
};

ShortFolder Shortened(platform::FileSystem& files, const std::string& folder) {
  std::string shortPath = folder.empty() ? std::string() : files.ShortPath(folder);
  if (shortPath.empty()) return {folder, true};
  return {shortPath, shortPath.find(' ') != std::string::npos};
}

std::string Quoted(const std::string& text, bool quote) { return quote ? "\"" + text + "\"" : text; }

// Names and values are paired by index up to the shorter list, so surplus entries on either side
// are dropped.
std::vector<std::pair<std::string, std::string>> PackageRows(const PackageProperties& properties) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::size_t i = 0; i < properties.names.size() && i < properties.values.size(); ++i)
    rows.emplace_back(properties.names[i], PackagePropertyValue(properties.values[i]));
  return rows;
}

}  // namespace

// Any other text, the empty one included, maps to "Intel".
std::string PackagePlatform(const std::string& targetPlatform) {
  if (targetPlatform == kTargetIa64) return "Intel64";
  if (targetPlatform == kTargetX64) return "x64";
  return "Intel";
}

InstallPlan PlanTransaction(EngineContext& context, const TransactionRequest& request) {
  platform::Platform& machine = context.platform;
  Variables& vars = context.variables;
  EngineSession& session = context.session;
  const bool patch = request.kind == TransactionKind::Patch;

  InstallPlan plan;
  plan.kind = request.kind;
  plan.packagePath = request.packagePath;
  plan.productCode = vars.GetVariable("PRODUCTCODE");
  plan.tempPackageMarker = ToUpperAscii(plan.productCode);

  // Package edits.
  if (!patch && !vars.GetVariable("LANGUAGE").empty())
    plan.edits.renames = RenameStatements(session.shortcutRenames, session.progIdRenames);
  if (!patch) plan.edits.properties = PackageRows(session.packageProperties);
  if (session.newInstance) {
    // The caller marks the identifiers renewed once a plan renews them, so a later plan in the
    // same session leaves them alone.
    plan.edits.renewComponentIds = !patch && !session.componentIdsRenewed;
    plan.edits.newCodes = PackageEdits::NewCodes{vars.GetVariable("REVISIONCODE"), plan.productCode};
  }
  plan.edits.platform = PackagePlatform(session.mode.TargetPlatform());
  plan.edits.component64Bit = !session.mode.TargetsWin32();

  // Folders as the installer gets them.
  const ShortFolder packageFolder = Shortened(machine.files, FolderOf(request.packagePath));
  const ShortFolder dataFolder = Shortened(machine.files, request.dataFolder);
  // The source folder is shortened only for a patch; otherwise it stays empty and unquoted, and
  // quoteData then follows the data folder alone.
  const ShortFolder sourceFolder = patch ? Shortened(machine.files, request.sourceFolder) : ShortFolder{};
  // Data, source and media paths share one quoting decision: a blank in either short form quotes
  // them all.
  const bool quoteData = dataFolder.quote || sourceFolder.quote;
  const std::string mediaPackagePath = MediaPackagePath(dataFolder.path);

  // The hand-off file and the message boxes.
  std::vector<std::string> variables;
  context.store.ExportPairs(variables);
  // The hand-off file is named by the product code and placed in the temp folder.
  plan.handoffPath = WithTrailingBackslash(machine.system.TempFolder()) + plan.productCode;
  plan.handoffLines = HandoffLines({patch, sourceFolder.path, dataFolder.path, mediaPackagePath,
                                    session.runProperties, variables},
                                   [&vars](std::string_view value) { return vars.ExpandPath(value); });
  plan.silent = EqualsIgnoreCase(vars.GetVariable("SILENT"), "TRUE");
  plan.caption = vars.GetVariable("TITLE");
  plan.owner = context.Dialogs().ShownWindow();

  // A log section is added only when a log path is set. It records the variables, the properties
  // and the folders as the installer will get them, and ends with an empty line.
  if (!context.log.Path().empty()) {
    plan.log = LogSection{
        context.log.Path(),
        {"=== " + WizardCaption(vars.GetVariable("TITLE"), vars.GetVariable("VORNLOGO")) + ": Applying Changes @" +
             machine.system.ShortDateText() + " " + machine.system.LongTimeText() + " ===",
         "*** Variables ***", CommaText(variables), "*** Properties ***", CommaText(session.runProperties),
         "*** MSI Database ***", request.packagePath, "*** GUID ***", plan.productCode, "*** Data Directory ***",
         dataFolder.path, "*** Media Directory ***", mediaPackagePath, "*** MSI Directory ***", packageFolder.path,
         ""}};
  }

  // The installer's command line.
  CommandLineInputs in;
  in.kind = request.kind;
  in.allUsers = vars.GetVariable("ALLUSERS") == "TRUE";
  in.disableRollback = vars.GetVariable("VORN_DISABLE_ROLLBACK") == "TRUE";
  in.disableRestartManager = vars.GetVariable("VORN_DISABLE_VISTA_RESTART_MANAGER") == "TRUE";
  // Only kDefault counts as installed; advertised, absent and unknown products do not.
  in.productInstalled = machine.installer.QueryProductState(plan.productCode) == platform::install_state::kDefault;
  const std::optional<EngineCacheFolder> cache = ProductCacheFolder(context);
  // The advertised marker is looked for inside the product's engine cache folder; with no cache
  // folder it counts as absent.
  in.advertisedMarker = cache && machine.files.FolderExists(cache->folder + kAdvertisedMarker);
  in.ntFamily = context.NtFamily();
  in.installLocation = vars.ExpandPath(vars.GetVariable("TARGETDIR"));
  in.sourceFolder = sourceFolder.path;
  in.dataFolder = dataFolder.path;
  in.packageFolder = packageFolder.path;
  in.mediaPackagePath = mediaPackagePath;
  in.quoteData = quoteData;
  in.quotePackage = packageFolder.quote;
  plan.commandLine = InstallerCommandLine(in);

  // Windows 9x removes through the package's INSTALL action with these properties instead of the
  // command line. The quoting matches the command line's, and SOURCELIST is quoted when either
  // folder needs it.
  if (request.kind == TransactionKind::Remove && !in.ntFamily) {
    plan.removeThroughAction = true;
    plan.actionProperties = {
        {"ALLUSERS", in.allUsers ? "1" : ""},
        {"REMOVE", "ALL"},
        {"SRCDIR", Quoted(dataFolder.path, quoteData)},
        {"SOURCELIST", Quoted(dataFolder.path + ";" + packageFolder.path, quoteData || packageFolder.quote)},
        {"MEDIAPACKAGEPATH", Quoted(mediaPackagePath, quoteData)},
        {"REBOOT", "R"},
    };
  }
  if (patch) {
    std::string user = machine.machine.UserName();
    if (in.ntFamily) user = machine.facts.UserDomain() + "\\" + user;
    plan.patchSources = {{"", sourceFolder.path}, {user, sourceFolder.path}};
  }
  return plan;
}

}  // namespace zev::install
