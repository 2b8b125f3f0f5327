#pragma once
// One package run on a simulated Windows machine, wired as the setup program's entry point
// wires the real one: start-up, the script engine with every command family, the wizard's
// dialog pool and the plug-in host, over a SimMachine in a temporary host folder.
#include "tools/zevsim/run_report.h"
#include "tools/zevsim/zevsim_options.h"

namespace zevsim {

// Where the package's files lie on the simulated disk.
inline constexpr const char* kPackageFolder = "C:\\Package\\";

// The exit code of a run the answers stopped, as for bad arguments.
inline constexpr int kStoppedExitCode = 2;

// Throws UsageError for a package that cannot be read.
RunReport RunPackage(const Options& options);

}  // namespace zevsim
