/*
 * Tests password unscrambling and the Web Media Block command. Scrambled builds the stored form,
 * and round trips check UnscrambledPassword against it. The Web Media Block runs check the URLs,
 * archive path and password stored in the session's webMedia state.
 */
#include "setup/commands/media_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::SetVar;

// The stored form of a password: two hexadecimal digits per character, low digit first, each
// character then XOR its position.
std::string Scrambled(std::string_view password) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  for (const char c : password) {
    const auto byte = static_cast<unsigned char>(c);
    digits += kDigits[byte % 16];
    digits += kDigits[byte / 16];
  }
  // The XOR uses the position in the hex text, not in the password, so the 200-character password
  // reaches positions above 255, where i % 256 wraps.
  for (std::size_t i = 0; i < digits.size(); ++i) digits[i] = static_cast<char>(digits[i] ^ (i % 256));
  return digits;
}

// Damaged input, either an odd length or a non-hex character after unmasking, yields nullopt
// rather than a partial password.
TEST(UnscrambledPasswordTest, StoredFormsAndDamagedOnes) {
  for (const std::string& password : std::vector<std::string>{"", "secret", "P@ss w\xF6rd!", std::string(200, 'x')})
    EXPECT_EQ(UnscrambledPassword(Scrambled(password)), password) << password;
  // "61" read low digit first is 0x16; position 0 and 1 XOR leave "6" and "0" ("1" ^ 1).
  EXPECT_EQ(UnscrambledPassword("60"), "\x16");
  EXPECT_EQ(UnscrambledPassword("1"), std::nullopt);     // half a pair
  EXPECT_EQ(UnscrambledPassword("G\x01"), std::nullopt);  // not a digit
}

TEST(WebMediaBlockTest, RecordsUrlsArchiveAndPassword) {
  CommandHarness h;
  ScriptHeader header = testing::TestHeader();
  // Keys are found by block name ignoring case, so "Audio Drivers" finds "AUDIO DRIVERS". A block
  // without a key uses "Offline", and a key that does not unscramble gives an empty password.
  header.webMediaKeys = {{"Offline", Scrambled("fallback")}, {"AUDIO DRIVERS", Scrambled("audio")},
                         {"Broken", "zz"}};
  h.Run({SetVar("DATADIR", R"(C:\Cache\)"), SetVar("HOST", "www.corvane.example"),
         {"Web Media Block", {"", ""}},
         {"Web Media Block", {"Audio Drivers", "https://$HOST$/drivers/Audio Drivers.7zip"}}},
        header);
  const WebMediaState& media = h.context.session.webMedia;
  // The empty first block still adds an entry to urls. The archive path is DATADIR plus the last
  // segment of the expanded URL.
  EXPECT_EQ(media.urls, (std::vector<std::string>{"", "https://www.corvane.example/drivers/Audio Drivers.7zip"}));
  EXPECT_EQ(media.archivePath, R"(C:\Cache\Audio Drivers.7zip)");
  EXPECT_EQ(media.archivePassword, "audio");

  for (const auto& [block, password] : {std::pair{"Other", "fallback"}, std::pair{"Broken", ""}}) {
    CommandHarness other;
    other.Run({{"Web Media Block", {block, "https://x/"}}}, header);
    EXPECT_EQ(other.context.session.webMedia.archivePassword, password) << block;
  }
}

}  // namespace
}  // namespace zev
