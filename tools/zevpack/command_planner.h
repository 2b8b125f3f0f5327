#pragma once
// What one installation-changing command adds to the package plan, and the checks its texts
// must pass. Made by the plan builder for each enabled command with a header H; the command's
// planner (file_command_plans, registry_command_plans) adds the rest.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "setup/script/script_lists.h"
#include "tools/zevpack/package_plan.h"

namespace zevpack {

// The script as the planners read it.
struct PlanSource {
  const zev::ScriptLists& script;
  zev::NameList identifiers;                         // of every command, to find where blocks end
  std::optional<std::filesystem::path> filesFolder;  // where "Install Files" takes its sources
};

class CommandPlanner {
 public:
  // Adds "A" + H, the value properties with their defaults and the command's component (in
  // TARGETDIR, guarded by its enable property).
  CommandPlanner(PackagePlan& plan, const PlanSource& source, std::size_t index, std::string header,
                 std::size_t line);

  const std::string& Name() const { return name_; }
  const std::string& Header() const { return header_; }
  const std::optional<std::filesystem::path>& FilesFolder() const { return source_.filesFolder; }
  PackagePlan& Plan() { return plan_; }
  PlannedComponent& Component() { return plan_.components[component_]; }

  // Parameter n as written in the command's own block; empty when the block is shorter. (The
  // engine reads a short block on into the next one; the package takes only what the command
  // itself says.)
  std::string Parameter(int n) const;
  // "P" + H + "_" + n, and the formatted reference to it.
  std::string Property(int n) const;
  std::string Reference(int n) const;
  // The id of one of the command's rows: prefix + H (+ "_" + n when n > 0).
  std::string RowId(std::string_view prefix, int n = 0) const;

  // Makes value property n a directory right under TARGETDIR that the property redirects, and
  // returns its id.
  std::string RedirectedDirectory(int n);
  // Keeps value property n in the registry at installation (in the component) and reads it
  // back before anything is installed or removed.
  void Remember(int n, RegistryRoot root, bool keyPath);

  // Parameter n as a path whose last part is written out (a file name, or a mask when
  // wildcards are allowed): returns that part, checked. The folder part may use variables.
  std::string NamePart(int n, std::string_view what, bool wildcards);
  // A property holding the folder of the path in value property n, set before anything is
  // installed or removed ("[P_n]\..", which Windows reduces to the folder); returns its name.
  std::string FolderOfProperty(int n);

  // The text as one file or shortcut name written out: no variable, no folder, Windows-safe.
  std::string CheckedName(const std::string& text, std::string_view what) const;
  // The same for a file mask: "*" and "?" are allowed.
  std::string CheckedMask(const std::string& text, std::string_view what) const;
  // Parameter n as such a name.
  std::string LiteralName(int n, std::string_view what) const;
  // Parameter n as plain text the database can hold as it is (no variable references).
  std::string LiteralText(int n, std::string_view what) const;

  std::size_t Line() const { return line_; }
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  PackagePlan& plan_;
  const PlanSource& source_;
  std::size_t index_;
  std::string name_;
  std::string header_;
  std::size_t line_;
  std::size_t component_;
};

}  // namespace zevpack
