#include "tools/zevsim/package_installer.h"

#include "setup/engine/installation_change.h"
#include "setup/engine/installer_properties.h"
#include "setup/platform/text_util.h"

namespace zevsim {
namespace {

namespace summary = zev::platform::summary_property;

bool Removing(const zev::sim::SimInstaller::Call& call) {
  if (zev::ToUpperAscii(call.commandLine).find("REMOVE=ALL") != std::string::npos) return true;
  for (const auto& [name, value] : call.properties)
    if (zev::EqualsIgnoreCase(name, "REMOVE") && zev::EqualsIgnoreCase(value, "ALL")) return true;
  return false;
}

}  // namespace

zev::sim::SimPackage PackageFromScript(const zev::ScriptLists& script) {
  zev::sim::SimPackage package;
  package.tables["Property"] = {{"Property", "Value"},
                                1,
                                {{"ProductCode", script.productCode},
                                 {"ProductName", script.productTitle},
                                 {"ProductVersion", script.productInformation.version},
                                 {"Manufacturer", script.productInformation.company}}};
  package.tables["Component"] = {{"Component", "ComponentId", "Attributes"}, 1, {}};
  package.summary[summary::kTemplate] = std::string("Intel;1033");
  package.summary[summary::kRevisionNumber] = script.revisionCode;
  return package;
}

std::vector<std::string> PackageFiles::FileNames(std::size_t command) const {
  std::vector<std::string> names;
  const std::string& sources = script_.GetParameter(command, 1);
  std::size_t start = 0;
  while (start <= sources.size()) {
    const std::size_t bar = std::min(sources.find('|', start), sources.size());
    std::string source = sources.substr(start, bar - start);
    for (char& c : source)
      if (c == '/') c = '\\';
    if (!zev::FileNameOf(source).empty()) names.push_back(zev::FileNameOf(source));
    start = bar + 1;
  }
  return names;
}

void PackageFiles::OnTransaction() {
  zev::sim::SimInstaller& installer = machine_.installer;
  if (installer.Calls().empty()) return;
  const zev::sim::SimInstaller::Call& call = installer.Calls().back();
  const zev::sim::SimPackage* package = installer.Package(call.path);
  if (!package || call.patch) return;
  const bool removing = Removing(call);
  zev::sim::SimFileSystem& files = machine_.files;
  for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
    if (script_.CommandName(i) != "Install Files" || !script_.IsEnabled(i)) continue;
    const auto header = zev::CommandHeaderOf(script_, i);
    if (!header) continue;
    // The component's condition: the command ran, or the product goes.
    if (!removing && package->Property(zev::EnablePropertyName(*header)) != "TRUE") continue;
    const std::string folder = package->Property(zev::ValuePropertyName(*header, 1));
    if (folder.empty()) continue;
    const std::string target = zev::WithTrailingBackslash(folder);
    if (!removing) files.CreateFolders(target);
    for (const std::string& name : FileNames(i)) {
      const std::string path = target + name;
      if (removing) {
        files.RemoveFile(path);
        machine_.processes.comServers.erase(zev::ToUpperAscii(path));
        continue;
      }
      files.WriteText(path, "zevsim: " + name + " from the setup database\r\n");
      // An installed library registers as a COM server ("Register Library").
      if (zev::ToUpperAscii(name).ends_with(".DLL")) machine_.processes.comServers.insert(zev::ToUpperAscii(path));
    }
    if (removing && files.FolderExists(target) && files.ListFolder(target).empty())
      files.RemoveFolder(target.substr(0, target.size() - 1));
  }
}

}  // namespace zevsim
