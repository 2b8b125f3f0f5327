#include "setup/commands/media_commands.h"

#include "setup/platform/text_util.h"

namespace zev {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// The stored password of a block from the script's table (names ignoring case), else the one
// of "offline"; empty when neither is there or it does not read.
std::string PasswordOf(const ScriptLists& script, const std::string& block) {
  const std::vector<std::string>& keys = script.WebMediaKeys;
  std::optional<std::string> offline;
  for (std::size_t i = 0; i + 1 < keys.size(); i += 2) {
    if (EqualsIgnoreCase(keys[i], block)) return UnscrambledPassword(keys[i + 1]).value_or("");
    if (!offline && EqualsIgnoreCase(keys[i], "offline")) offline = keys[i + 1];
  }
  return offline ? UnscrambledPassword(*offline).value_or("") : std::string();
}

// 1 media name, 2 URL. With the packaged media modes nothing is fetched: the block is only
// recorded for a later download.
void WebMediaBlock(Command& c) {
  WebMediaState& media = c.Context().session.webMedia;
  media.urls.push_back(c.Text(2));
  const std::string name = c.Raw(1);
  media.archivePath = WithTrailingBackslash(c.Vars().ExpandPath(c.Vars().GetVariable("DATADIR"))) + name + ".7zip";
  media.archivePassword = PasswordOf(c.Context().Script(), name);
}

const CommandSpec kMediaCommands[] = {
    {"Web Media Block", WebMediaBlock},
};

}  // namespace

std::optional<std::string> UnscrambledPassword(std::string_view stored) {
  std::string digits;
  for (std::size_t i = 0; i < stored.size(); ++i)
    digits += static_cast<char>(static_cast<unsigned char>(stored[i]) ^ (i % 256));
  if (digits.size() % 2 != 0) return std::nullopt;
  std::string password;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const auto low = HexDigit(digits[i]);
    const auto high = HexDigit(digits[i + 1]);
    if (!low || !high) return std::nullopt;
    password += static_cast<char>(*high * 16 + *low);
  }
  return password;
}

std::span<const CommandSpec> MediaCommands() { return kMediaCommands; }

}  // namespace zev
