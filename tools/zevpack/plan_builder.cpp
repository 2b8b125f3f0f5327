/*
 * Turns a parsed script into a PackagePlan. The package header's codes, title, company and version
 * are checked and become ProductFacts. Then each enabled command that the catalogue marks as
 * changing the installation is checked for a unique eight-digit header and handed to the planner
 * its name selects. Each planner gets a CommandPlanner over the shared plan and a PlanSource, and
 * adds its rows to the plan. Advertised shortcuts and file types are linked to their target
 * components only after every command has added its rows.
 */
#include "tools/zevpack/plan_builder.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "setup/engine/catalogue.h"
#include "setup/engine/installation_change.h"
#include "setup/script/script_builder.h"
#include "tools/zevpack/command_plans.h"
#include "tools/zevpack/derived_guid.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/windows_text.h"

namespace zevpack {

namespace {

// Only upper-case letters count, so a header or GUID written in lower case is refused.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} with upper-case digits, as the installer wants codes.
bool IsUpperGuid(std::string_view text) {
  // 38 characters: the two braces and 36 between them, with the dashes at positions 9, 14, 19 and
  // 24, as in {01234567-89AB-CDEF-0123-456789ABCDEF}.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (std::size_t i = 1; i < 37; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !IsHex(text[i])) return false;
  }
  return true;
}

// major.minor[.build[.revision]]: the installer's product version.
bool IsProductVersion(std::string_view text) {
  // One limit per field, in order. The field is never 4 when it is indexed, because a fifth part
  // returns false first.
  constexpr unsigned kLimits[] = {255, 255, 65535, 65535};
  std::size_t field = 0;
  for (;;) {
    const std::size_t dot = std::min(text.find('.'), text.size());
    const std::string_view part = text.substr(0, dot);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars must use up the whole part, so blanks or letters such as "1a" fail, and 256 in
    // the first field is over its limit.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > kLimits[field])
      return false;
    ++field;
    // For "1.2", 1 and then 2 are read and the text ends with two fields: true. "1" ends with one
    // field: false. "1.2.3.4.5" returns false at field 4 with text left, and "1..2" or a trailing
    // dot gives an empty part.
    if (dot == text.size()) return field >= 2;
    if (field == 4) return false;
    text.remove_prefix(dot + 1);
  }
}

// Title and company name the product and lead to the key remembered properties live under.
std::string ProductName(const std::string& text, std::string_view entry) {
  if (text.empty()) throw PackError("the package header needs \"" + std::string(entry) + "\"");
  std::string reason = UnrepresentableReason(text);
  // An empty reason from UnrepresentableReason means the text fits. The bracket check runs only
  // then, so it never replaces an earlier reason.
  if (reason.empty() && text.find_first_of("[]{}") != std::string::npos)
    reason = "the installer would read its brackets or braces as references";
  if (!reason.empty())
    throw PackError("the package header's \"" + std::string(entry) + "\" cannot go into the setup database: " + reason);
  return text;
}

ProductFacts ProductOf(const zev::ScriptLists& script) {
  ProductFacts product;
  product.productCode = script.productCode;
  product.revisionCode = script.revisionCode;
  if (!IsUpperGuid(product.productCode))
    throw PackError("the package header's product-code \"" + product.productCode +
                    "\" must be a GUID in braces with upper-case digits");
  if (!IsUpperGuid(product.revisionCode))
    throw PackError("the package header's revision-code \"" + product.revisionCode +
                    "\" must be a GUID in braces with upper-case digits");
  // The upgrade code is formed from the product code and a fixed suffix, not from the revision
  // code.
  product.upgradeCode = DerivedGuid(product.productCode + "\\UpgradeCode");
  product.title = ProductName(script.productTitle, "title");
  product.company = ProductName(script.productInformation.company, "company");
  product.version = script.productInformation.version;
  if (!IsProductVersion(product.version))
    throw PackError("the package header's version \"" + product.version +
                    "\" must be two to four numbers joined by dots (the first two up to 255, the others up to 65535)");
  return product;
}

}  // namespace

CommandPlan PlannerFor(std::string_view commandName) {
  // Maps command names to their planner functions by exact, case-sensitive comparison in a linear
  // scan.
  static constexpr std::pair<std::string_view, CommandPlan> kPlanners[] = {
      {"Install Files", PlanInstallFiles},       {"Create Folder", PlanCreateFolder},
      {"Create Shortcut", PlanCreateShortcut},   {"Write Registry", PlanWriteRegistry},
      {"Edit INI File", PlanEditIniFile},        {"Set Environment", PlanSetEnvironment},
      {"Copy/Move Local Files", PlanCopyMoveFiles}, {"Delete Files", PlanDeleteFiles},
      {"Advertised Shortcut", PlanAdvertisedShortcut}, {"Create File Type", PlanCreateFileType},
      {"Advertised File Type", PlanAdvertisedFileType},
  };
  for (const auto& [name, plan] : kPlanners)
    if (name == commandName) return plan;
  // An unknown name gives nullptr, which PlanPackage reports as a command zevpack cannot build.
  return nullptr;
}

PackagePlan PlanPackage(const zevc::SourceScript& source, const std::optional<std::filesystem::path>& filesFolder) {
  const zev::ScriptLists script = zev::ListsFromParts(zev::BuildParts(source.document));
  const PlanSource planSource{script, zev::NameList(script.CommandIds), filesFolder};
  PackagePlan plan;
  plan.product = ProductOf(script);
  // With company C and title T this is Software\C\T\Properties. ProductName has already refused
  // empty names and brackets.
  plan.rememberKey = "Software\\" + plan.product.company + "\\" + plan.product.title + "\\Properties";

  // Maps each header to the line of its first command, so that a later command repeating it can
  // name that line.
  std::map<std::string, std::size_t> headerLines;
  for (std::size_t index = 0; index < script.CommandCount(); ++index) {
    // 0 when the source recorded no line for this index.
    const std::size_t line = index < source.commandLines.size() ? source.commandLines[index] : 0;
    // Disabled commands, and those that leave the installation alone, are skipped before any
    // check, so they need no header and may have any name.
    if (!script.IsEnabled(index)) continue;
    const std::string& name = script.CommandName(index);
    const zev::CatalogueEntry* entry = zev::FindInCatalogue(name);
    if (!entry || !entry->changesInstallation) continue;
    const std::optional<std::string> header = zev::CommandHeaderOf(script, index);
    if (!header)
      throw PackError(name + ": the command has no header, and the setup would stop at it with \"" +
                          std::string(zev::kMissingHeaderMessage) + "\"",
                      line);
    // Exactly 8 characters, each 0-9 or A-F; "0001abcd" fails for its lower-case letters.
    if (header->size() != 8 || !std::all_of(header->begin(), header->end(), IsHex))
      throw PackError(name + ": the header \"" + *header + "\" must be 8 upper-case hexadecimal digits", line);
    // emplace keeps the first line, so the message names the earlier command.
    if (const auto [seen, added] = headerLines.emplace(*header, line); !added)
      throw PackError(name + ": the header " + *header + " is already the header of the command on line " +
                          std::to_string(seen->second),
                      line);
    // The planner is looked up only after the header checks, so an unbuildable command with a bad
    // header reports the header.
    const CommandPlan planCommand = PlannerFor(name);
    if (!planCommand)
      throw PackError(name + ": zevpack cannot build this command into the setup database; "
                             "disable it or use the commands docs/zevpack.md lists",
                      line);
    // The planner writes into plan through this CommandPlanner, which carries the command's index,
    // header and line.
    CommandPlanner command(plan, planSource, index, *header, line);
    planCommand(command);
  }
  // Runs once all components exist, and fills in each advertised target's component.
  LinkAdvertisedTargets(plan);
  return plan;
}

}  // namespace zevpack
