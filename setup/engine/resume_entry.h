#pragma once
// The Run value that starts the setup again at the next logon after a restart ("Reboot and
// Resume"), and its removal at the start of every run, so it takes effect once.
#include <string>
#include <string_view>

#include "setup/engine/engine_context.h"

namespace zev {

inline constexpr const char* kResumeRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";

// The 8 characters after the product code's opening brace; empty when the code has none, so
// that no caller ever names the Run key's default value.
std::string ResumeValueName(std::string_view productCode);

// The command line Windows runs: the self-extractor given with "/m=" or else this program,
// followed by a blank and this run's arguments when there are any. No quotes are added.
std::string ResumeCommandLine(EngineContext& context);

// Writes the entry for the current PRODUCTCODE under HKLM when ALLUSERS is true, else HKCU.
// False when it could not be written (the restart goes ahead regardless).
bool WriteResumeEntry(EngineContext& context);

// Removes the current product's entry from HKCU, then HKLM.
void RemoveResumeEntry(EngineContext& context);

}  // namespace zev
