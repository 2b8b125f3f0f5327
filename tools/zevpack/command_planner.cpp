/*
 * Implements CommandPlanner, which adds one script command's pieces to the shared PackagePlan and
 * checks the texts it reads. The constructor adds the command's enable property with default
 * "FALSE" and one property per value column, with the parameter's text as its default. It also
 * adds a component whose GUID is derived from the product code and the component id. Later calls
 * append directories, registry values and property actions to that same plan. Any failed check
 * goes through Fail, which throws PackError carrying the command name and line.
 */
#include "tools/zevpack/command_planner.h"

#include <algorithm>

#include "setup/engine/installer_properties.h"
#include "setup/engine/value_property_columns.h"
#include "tools/zevpack/derived_guid.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/windows_text.h"
#include "zevlib/entry_names.h"
#include "zevlib/errors.h"

namespace zevpack {

namespace {

// The installer's condition for a command's component. Without the REMOVE part a component
// whose command did not run in the removing session would be left on the computer.
std::string ComponentCondition(std::string_view header) {
  // True when the command's enable property is "TRUE" or the whole product is being removed.
  return zev::EnablePropertyName(header) + "=\"TRUE\" OR REMOVE~=\"ALL\"";
}

// Returns the first property with that name, or nullptr.
PlannedProperty* FindProperty(PackagePlan& plan, std::string_view name) {
  for (auto& property : plan.properties)
    if (property.name == name) return &property;
  return nullptr;
}

}  // namespace

CommandPlanner::CommandPlanner(PackagePlan& plan, const PlanSource& source, std::size_t index, std::string header,
                               std::size_t line)
    : plan_(plan),
      source_(source),
      index_(index),
      name_(source.script.CommandName(index)),
      header_(std::move(header)),
      line_(line) {
  plan_.properties.push_back({zev::EnablePropertyName(header_), "FALSE", false});
  int n = 0;
  // n counts columns from 1 in the order they come, independently of column.parameter. If the
  // columns name parameters 2 and 5, properties 1 and 2 hold their texts.
  for (const zev::ValueColumn& column : zev::ValuePropertyColumns(name_)) {
    ++n;
    const std::string text = Parameter(column.parameter);
    if (const std::string reason = UnrepresentableReason(text); !reason.empty())
      Fail("parameter " + std::to_string(column.parameter) + " cannot go into the setup database: " + reason);
    plan_.properties.push_back({Property(n), text, false});
  }
  PlannedComponent component;
  component.id = RowId("c");
  // Derived from the product code and the id, so rebuilding with the same product code and header
  // gives the same GUID.
  component.guid = DerivedGuid(plan_.product.productCode + "\\" + component.id);
  component.directory = "TARGETDIR";
  component.condition = ComponentCondition(header_);
  plan_.components.push_back(std::move(component));
  // An index is kept rather than a reference because later planners grow plan_.components, which
  // may reallocate it. Component() looks the index up each time.
  component_ = plan_.components.size() - 1;
}

std::string CommandPlanner::Parameter(int n) const {
  const zev::ParameterLists& lists = source_.script.ParameterLines;
  const auto location = lists.Find(source_.script.CommandId(index_));
  // With no block for the command, or n below 1, the result is empty.
  if (!location || n < 1) return {};
  const std::vector<std::string>& lines = lists.List(location->list);
  for (int k = 1; k <= n; ++k) {
    const std::size_t at = location->line + static_cast<std::size_t>(k);
    if (at >= lines.size() || source_.identifiers.Contains(lines[at])) return {};
  }
  return lines[location->line + static_cast<std::size_t>(n)];
}

std::string CommandPlanner::Property(int n) const { return zev::ValuePropertyName(header_, n); }

std::string CommandPlanner::Reference(int n) const { return "[" + Property(n) + "]"; }

std::string CommandPlanner::RowId(std::string_view prefix, int n) const {
  std::string id = std::string(prefix) + header_;
  // RowId("r", 2) yields "r" + header + "_2". With n = 0 there is no suffix.
  if (n > 0) id += "_" + std::to_string(n);
  return id;
}

std::string CommandPlanner::RedirectedDirectory(int n) {
  std::string id = Property(n);
  // Each directory id is added once, however many commands redirect it.
  if (std::find(plan_.directories.begin(), plan_.directories.end(), id) == plan_.directories.end())
    plan_.directories.push_back(id);
  return id;
}

void CommandPlanner::Remember(int n, RegistryRoot root, bool keyPath) {
  const std::string name = Property(n);
  // Only an existing value property is marked. The registry value is added either way.
  if (PlannedProperty* property = FindProperty(plan_, name)) property->remembered = true;
  PlannedRegistryValue value;
  value.id = RowId("r", n);
  value.root = root;
  value.key = plan_.rememberKey;
  value.name = name;
  // The value is the formatted reference, so what gets stored is the property's value at install
  // time.
  value.value = Reference(n);
  value.keyPath = keyPath;
  Component().registryValues.push_back(std::move(value));
}

std::string CommandPlanner::NamePart(int n, std::string_view what, bool wildcards) {
  const std::string path = Parameter(n);
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos || cut == 0)
    Fail("the " + std::string(what) + " \"" + path + "\" (parameter " + std::to_string(n) +
         ") needs its folder, e.g. $TARGETDIR$\\name");
  const std::string name = path.substr(cut + 1);
  return wildcards ? CheckedMask(name, what) : CheckedName(name, what);
}

std::string CommandPlanner::FolderOfProperty(int n) {
  const std::string property = RowId("D");
  // There is at most one such action per command: a later call returns the existing property
  // whatever n it is given.
  for (const PlannedPropertyAction& action : plan_.propertyActions)
    if (action.property == property) return property;
  // Appends "\.." to the formatted path of property n.
  plan_.propertyActions.push_back({RowId("d"), property, Reference(n) + "\\.."});
  return property;
}

std::string CommandPlanner::LiteralText(int n, std::string_view what) const {
  const std::string text = Parameter(n);
  // A '$' marks a variable reference, which the database would keep as literal text.
  if (text.find('$') != std::string::npos)
    Fail("the " + std::string(what) + " \"" + text +
         "\" (parameter " + std::to_string(n) + ") must be written out: the setup database keeps it as it is");
  if (const std::string reason = UnrepresentableReason(text); !reason.empty())
    Fail("the " + std::string(what) + " (parameter " + std::to_string(n) + ") cannot go into the setup database: " + reason);
  return text;
}

std::string CommandPlanner::LiteralName(int n, std::string_view what) const {
  return CheckedName(LiteralText(n, what), what);
}

std::string CommandPlanner::CheckedName(const std::string& text, std::string_view what) const {
  if (text.find('$') != std::string::npos)
    Fail("the " + std::string(what) + " \"" + text + "\" must be written out: the setup database keeps it as it is");
  if (const std::string reason = UnrepresentableReason(text); !reason.empty())
    Fail("the " + std::string(what) + " cannot go into the setup database: " + reason);
  // Rejects folder separators and apostrophes only after the variable and representability checks,
  // so those failures are reported first.
  if (text.find_first_of("\\/") != std::string::npos || text.find('\'') != std::string::npos)
    Fail("the " + std::string(what) + " \"" + text + "\" must be a name alone, without folders or apostrophes");
  try {
    // The text is converted from Windows-1252 to UTF-8 before the entry-name check, and a ZipError
    // becomes a Fail naming what was checked.
    zevlib::CheckEntryName(Utf8FromWindows1252(text));
  } catch (const zevlib::ZipError& error) {
    Fail("the " + std::string(what) + " is not a Windows file name: " + error.what());
  }
  return text;
}

std::string CommandPlanner::CheckedMask(const std::string& text, std::string_view what) const {
  // CheckedName is called only for its failure, which throws the same "must be written out"
  // message.
  if (text.find('$') != std::string::npos) CheckedName(text, what);  // says it must be written out
  std::string probe = text;
  // The wildcards are replaced with 'x' so the rest of the mask gets the name checks: "*.txt" is
  // checked as "x.txt". The mask itself is returned unchanged.
  std::replace_if(probe.begin(), probe.end(), [](char c) { return c == '*' || c == '?'; }, 'x');
  CheckedName(probe, what);
  return text;
}

// Every failure carries the command name and the script line.
void CommandPlanner::Fail(const std::string& message) const { throw PackError(name_ + ": " + message, line_); }

}  // namespace zevpack
