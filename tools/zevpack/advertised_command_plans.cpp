// "Advertised Shortcut" and "Advertised File Type": rows that start a file the package installs
// through a feature of the command's own. The file is named as an "Install Files" command writes
// it, so the link to that command's component is made once the whole script is planned.
#include <algorithm>

#include "setup/engine/installer_properties.h"
#include "tools/zevpack/command_plans.h"
#include "tools/zevpack/pack_error.h"
#include "zevlib/entry_names.h"

namespace zevpack {

namespace {

// The command's own feature: off unless the command ran or the product goes.
std::string OwnFeature(CommandPlanner& command) {
  PlannedFeature feature;
  feature.id = command.RowId("v");
  feature.offCondition = "NOT (" + zev::EnablePropertyName(command.Header()) + "=\"TRUE\" OR REMOVE~=\"ALL\")";
  command.Plan().features.push_back(std::move(feature));
  return command.RowId("v");
}

// Parameter n names a file an "Install Files" command installs: its target folder as that
// command writes it, a backslash and the file's name.
AdvertisedTarget TargetOf(CommandPlanner& command, int n) {
  AdvertisedTarget target;
  target.fileName = command.NamePart(n, "target file", false);
  const std::string path = command.Parameter(n);
  target.folderAsWritten = path.substr(0, path.size() - target.fileName.size() - 1);
  target.command = command.Name();
  target.line = command.Line();
  return target;
}

// The component that installs the target, with the target made its key path.
void Link(PackagePlan& plan, AdvertisedTarget& target, const std::string& featureId) {
  const std::string what = target.command + ": the target \"" + target.folderAsWritten + "\\" + target.fileName + "\"";
  for (PlannedComponent& component : plan.components) {
    if (component.files.empty() || zevlib::NameKey(component.installFolderAsWritten) != zevlib::NameKey(target.folderAsWritten))
      continue;
    const auto file = std::find_if(component.files.begin(), component.files.end(), [&](const PlannedFile& file) {
      return zevlib::NameKey(file.name) == zevlib::NameKey(target.fileName);
    });
    if (file == component.files.end()) continue;
    if (component.keyPathClaimed && file != component.files.begin())
      throw PackError(what + " is not the file another advertised command starts from the same \"Install Files\" "
                             "command; the installer starts one file per component",
                      target.line);
    std::rotate(component.files.begin(), file, file + 1);
    component.keyPathClaimed = true;
    target.component = component.id;
    for (PlannedFeature& feature : plan.features)
      if (feature.id == featureId &&
          std::find(feature.components.begin(), feature.components.end(), component.id) == feature.components.end())
        feature.components.push_back(component.id);
    return;
  }
  throw PackError(what + " is not a file an enabled \"Install Files\" command installs (its target folder written "
                         "as in that command, a backslash and the file's name)",
                  target.line);
}

}  // namespace

// 1 target (an installed file), 3 shortcut folder (P_1), the rest as ShortcutRow. The shortcut
// folder is the command's own: remembered in HKCU and removed when empty.
void PlanAdvertisedShortcut(CommandPlanner& command) {
  PlannedAdvertisedShortcut advertised;
  advertised.shortcut = ShortcutRow(command);
  advertised.target = TargetOf(command, 1);
  advertised.feature = OwnFeature(command);
  advertised.shortcut.target = advertised.feature;
  advertised.directory = command.RedirectedDirectory(1);
  PlannedComponent& component = command.Component();
  component.directory = advertised.directory;
  component.ownsFolder = true;
  command.Remember(1, RegistryRoot::CurrentUser, true);
  command.Plan().advertisedShortcuts.push_back(std::move(advertised));
}

// 1 class (ProgId), 2 extension, 3 description, 4 the program (an installed file), 5 arguments
// of its "open" verb ("%1" quoted when empty); all written out.
void PlanAdvertisedFileType(CommandPlanner& command) {
  PlannedFileType type;
  type.progId = command.LiteralText(1, "class");
  if (type.progId.empty() || type.progId.find_first_of(" \\'") != std::string::npos)
    command.Fail("the class \"" + type.progId + "\" (parameter 1) must be a name without blanks, backslashes or apostrophes");
  type.extension = command.LiteralText(2, "extension");
  if (!type.extension.empty() && type.extension.front() == '.') type.extension.erase(0, 1);
  if (type.extension.empty()) command.Fail("names no extension (parameter 2)");
  command.CheckedName(type.extension, "extension");
  type.description = command.LiteralText(3, "description");
  type.target = TargetOf(command, 4);
  type.arguments = command.LiteralText(5, "arguments");
  if (type.arguments.empty()) type.arguments = "\"%1\"";
  type.feature = OwnFeature(command);
  command.Plan().fileTypes.push_back(std::move(type));
}

void LinkAdvertisedTargets(PackagePlan& plan) {
  for (PlannedAdvertisedShortcut& advertised : plan.advertisedShortcuts)
    Link(plan, advertised.target, advertised.feature);
  for (PlannedFileType& type : plan.fileTypes) Link(plan, type.target, type.feature);
}

}  // namespace zevpack
