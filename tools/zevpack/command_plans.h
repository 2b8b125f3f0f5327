#pragma once
// The parts of the setup database each buildable installation-changing command asks for. The
// positions the engine does not read are this side's (docs/zevpack.md lists them).
#include <string_view>

#include "tools/zevpack/command_planner.h"

namespace zevpack {

// file_command_plans.cpp
void PlanInstallFiles(CommandPlanner& command);
void PlanCreateFolder(CommandPlanner& command);
void PlanCreateShortcut(CommandPlanner& command);
void PlanCopyMoveFiles(CommandPlanner& command);
void PlanDeleteFiles(CommandPlanner& command);
// The Shortcut row's texts the two shortcut commands share.
PlannedShortcut ShortcutRow(CommandPlanner& command);
// advertised_command_plans.cpp
void PlanAdvertisedShortcut(CommandPlanner& command);
void PlanAdvertisedFileType(CommandPlanner& command);
// Links each advertised command to the component installing its target; after all commands.
void LinkAdvertisedTargets(PackagePlan& plan);
// registry_command_plans.cpp
void PlanWriteRegistry(CommandPlanner& command);
void PlanEditIniFile(CommandPlanner& command);
void PlanSetEnvironment(CommandPlanner& command);
void PlanCreateFileType(CommandPlanner& command);

using CommandPlan = void (*)(CommandPlanner&);
// The planner of an installation-changing command; nullptr for one zevpack cannot build.
CommandPlan PlannerFor(std::string_view commandName);

}  // namespace zevpack
