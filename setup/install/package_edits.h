#pragma once
// The edits a transaction makes to its package before the installer reads it. Every single
// database call may fail without stopping the others: the package is the authoring side's, and
// a row or table it lacks only means there is nothing to change.
#include <functional>
#include <string>

#include "setup/install/install_plan.h"
#include "setup/platform/installer.h"
#include "setup/platform/system_info.h"

namespace zev::install {

// Opens the package for direct editing, runs the edit and commits. False when the package does
// not open (it is left unchanged then).
bool EditPackage(platform::Installer& installer, const std::string& path,
                 const std::function<void(platform::PackageDatabase&)>& edit);

void RunRenames(platform::PackageDatabase& package, const PackageEdits& edits);

// The component identifiers renewed when asked (new GUIDs, upper case in braces), then the
// properties in order; before the last one the new codes of a new instance.
void WriteProperties(platform::PackageDatabase& package, const PackageEdits& edits, platform::SystemInfo& system);

// The template's platform text replaced, its languages kept; when the platform changed, every
// component's 64-bit attribute set or cleared to match.
void SetPlatform(platform::PackageDatabase& package, const PackageEdits& edits);

void SetWordCount(platform::PackageDatabase& package, const PackageEdits& edits);

}  // namespace zev::install
