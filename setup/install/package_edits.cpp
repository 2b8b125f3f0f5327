/*
 * Edits the package database before the installer reads it. EditPackage opens the database once,
 * runs the caller's edit and commits. The other functions run inside that edit: renames,
 * properties with optional new component ids and new codes, the template's platform with matching
 * 64-bit component attributes, and the word count. Summary changes are persisted after each
 * summary write.
 */
#include "setup/install/package_edits.h"

#include "setup/platform/guid.h"

namespace zev::install {
namespace {

namespace summary = platform::summary_property;
// The 64-bit bit of a Component row's Attributes.
constexpr int kComponent64Bit = 0x100;  // msidbComponentAttributes64bit

}  // namespace

bool EditPackage(platform::Installer& installer, const std::string& path,
                 const std::function<void(platform::PackageDatabase&)>& edit) {
  std::unique_ptr<platform::PackageDatabase> package = installer.OpenDatabase(path);
  // Nothing runs and nothing is committed when the database does not open.
  if (!package) return false;
  edit(*package);
  package->Commit();
  return true;
}

void RunRenames(platform::PackageDatabase& package, const PackageEdits& edits) {
  for (const std::string& statement : edits.renames) package.Execute(statement);
}

void WriteProperties(platform::PackageDatabase& package, const PackageEdits& edits, platform::SystemInfo& system) {
  // Every ComponentId row gets its own new GUID.
  if (edits.renewComponentIds)
    package.UpdateRows("SELECT `ComponentId` FROM `Component`",
                       [&system](platform::PackageRow& row) { row.SetText(platform::GuidText(system.NewGuid())); });
  for (std::size_t i = 0; i < edits.properties.size(); ++i) {
    // The new codes go in just before the last property's statements, so they are never written
    // when there are no properties.
    if (i + 1 == edits.properties.size() && edits.newCodes) {
      package.SetSummaryText(summary::kRevisionNumber, edits.newCodes->packageCode);
      package.PersistSummary();
      package.Execute(PropertyStatements("ProductCode", edits.newCodes->productCode)[1]);
    }
    for (const std::string& statement : PropertyStatements(edits.properties[i].first, edits.properties[i].second))
      package.Execute(statement);
  }
}

void SetPlatform(platform::PackageDatabase& package, const PackageEdits& edits) {
  const std::string old = package.SummaryText(summary::kTemplate).value_or("");
  const std::size_t semicolon = old.find(';');
  // "Intel;1033,1031" gives platform "Intel" and languages "1033,1031". Without a semicolon the
  // whole text is the platform and the languages are empty, so the new template ends in ";".
  const std::string oldPlatform = old.substr(0, semicolon);
  const std::string languages = semicolon == std::string::npos ? std::string() : old.substr(semicolon + 1);
  package.SetSummaryText(summary::kTemplate, edits.platform + ";" + languages);
  package.PersistSummary();
  // An unchanged platform leaves the component attributes as they are.
  if (oldPlatform == edits.platform) return;
  package.UpdateRows("SELECT `Attributes` FROM `Component`", [&edits](platform::PackageRow& row) {
    // A row with no integer value is treated as 0 before the bit is set or cleared.
    const int attributes = row.Integer().value_or(0);
    row.SetInteger(edits.component64Bit ? attributes | kComponent64Bit : attributes & ~kComponent64Bit);
  });
}

void SetWordCount(platform::PackageDatabase& package, const PackageEdits& edits) {
  package.SetSummaryInteger(summary::kWordCount, edits.wordCount);
  package.PersistSummary();
}

}  // namespace zev::install
