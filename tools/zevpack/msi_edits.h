#pragma once
// What msibuild changes in the database wixl made: the parts of the plan wixl 0.101 cannot
// express (it aborts on component conditions, stores HKMU as an invalid root, has no window state
// for shortcuts and no INI or environment rows), the code page, and the summary information.
#include <string>
#include <vector>

#include "tools/zevpack/package_plan.h"

namespace zevpack {

struct MsiEdits {
  std::vector<std::string> queries;  // SQL statements in order, UTF-8
  // msibuild -s: subject, author, template (platform;languages) and package code.
  std::vector<std::string> summary;
};

MsiEdits EditsFor(const PackagePlan& plan);

// The _ForceCodepage table in the installer's text archive form: the strings are Windows-1252.
std::string CodepageTable();

// msibuild's arguments for the edits: the code page imported from codepageTable first.
std::vector<std::string> MsibuildArguments(const std::string& database, const std::string& codepageTable,
                                           const MsiEdits& edits);

}  // namespace zevpack
