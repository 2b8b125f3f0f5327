// Windows Installer's messages come from outside: any type and text leaves the handler with
// a sane answer and progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/install/installer_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zev::EngineMessages messages;
  zev::install::InstallerMessageHandler handler(
      messages, false, [](const zev::install::InstallerBox&) { return 1; },
      [](const zev::install::TransactionProgress& now) {
        if (now.minimum != 0) std::abort();  // the installer never moves the minimum
        return true;
      });
  // Each line: a type byte, then the text.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) continue;
    const std::uint32_t type = static_cast<std::uint32_t>(static_cast<unsigned char>(line[0])) << 24;
    const int answer = handler.Handle(type, line.substr(1));
    if (answer < 0 || answer > 7) std::abort();
  }
  zev::install::ActionDescription(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
