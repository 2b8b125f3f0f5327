#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "setup/engine/command.h"

namespace zev {

// "Web Media Block": records where a media's archive is downloaded from and how it opens.
std::span<const CommandSpec> MediaCommands();

// A password as the script stores it: each character XOR its position, then pairs of
// hexadecimal digits, low digit first. Nothing when the text is not such a password.
std::optional<std::string> UnscrambledPassword(std::string_view stored);

}  // namespace zev
