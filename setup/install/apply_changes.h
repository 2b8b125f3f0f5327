#pragma once
// "Apply Changes" and "Apply Patch": the sources found, the transaction planned and run on the
// installer worker while the pages show its progress, the outcome handed to the script, and
// after an installation or removal the engine cache and the product's registration kept in
// step.
#include <span>

#include "setup/engine/command.h"

namespace zev::install {

// What a transaction came to, as the script's result variable names it.
enum class TransactionOutcome { Error = -1, Cancel = 0, Complete = 1, Reboot = 2 };

const char* OutcomeText(TransactionOutcome outcome);

std::span<const CommandSpec> TransactionCommands();

}  // namespace zev::install
