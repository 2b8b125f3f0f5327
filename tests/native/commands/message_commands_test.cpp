/*
 * Tests the MessageBox command, whose parameters are caption, text, icon code, button code and
 * result variable. Box builds it with texts that reference TITLE and PRODUCT, so each test also
 * checks expansion. Answers queued for the simulated user decide the button pressed. The simulated
 * machine records each shown box for inspection.
 */
#include "setup/commands/message_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_harness.h"

namespace zev {
namespace {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
using testing::CommandHarness;
using testing::ScriptCommand;
using testing::SetVar;

ScriptCommand Box(const std::string& icon, const std::string& buttons, const std::string& result = "ANSWER") {
  return {"MessageBox", {"$TITLE$ Setup", "Install $PRODUCT$?", icon, buttons, result}};
}

// Icon codes 0 to 3 and button codes 0 to 5 select the box, and any other code gives no icon with
// OK alone. The pressed button is written to the result variable as its upper-case name, and each
// box has owner 0.
TEST(MessageBoxTest, CodesGiveTheBoxAndItsAnswerGoesToTheResult) {
  struct Case {
    const char* icon;
    const char* buttons;
    MessageIcon expectedIcon;
    MessageButtons expectedButtons;
    Answer answer;
    const char* result;
  } cases[] = {
      {"0", "1", MessageIcon::Information, MessageButtons::Ok, Answer::Ok, "OK"},
      {"1", "4", MessageIcon::Question, MessageButtons::YesNo, Answer::Yes, "YES"},
      {"1", "4", MessageIcon::Question, MessageButtons::YesNo, Answer::No, "NO"},
      {"2", "2", MessageIcon::Warning, MessageButtons::OkCancel, Answer::Cancel, "CANCEL"},
      {"3", "3", MessageIcon::Error, MessageButtons::RetryCancel, Answer::Cancel, "CANCEL"},
      {"3", "3", MessageIcon::Error, MessageButtons::RetryCancel, Answer::Retry, "RETRY"},
      {"3", "0", MessageIcon::Error, MessageButtons::AbortRetryIgnore, Answer::Abort, "ABORT"},
      {"3", "0", MessageIcon::Error, MessageButtons::AbortRetryIgnore, Answer::Ignore, "IGNORE"},
      {"1", "5", MessageIcon::Question, MessageButtons::YesNoCancel, Answer::No, "NO"},
      // Codes outside the tables: no icon, OK alone.
      {"4", "6", MessageIcon::None, MessageButtons::Ok, Answer::Ok, "OK"},
      {"-1", "-1", MessageIcon::None, MessageButtons::Ok, Answer::Ok, "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.icon) + "/" + c.buttons + " " + c.result);
    CommandHarness h;
    // The queued answer is the button the simulated user presses on this box.
    h.machine.windows.user.messageBoxAnswers.push_back(c.answer);
    h.Run({SetVar("TITLE", "TX880"), SetVar("PRODUCT", "the driver"), Box(c.icon, c.buttons)});
    ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
    const sim::MessageBoxRecord& box = h.machine.windows.messageBoxes[0];
    EXPECT_EQ(box.caption, "TX880 Setup");
    EXPECT_EQ(box.text, "Install the driver?");
    EXPECT_EQ(box.icon, c.expectedIcon);
    EXPECT_EQ(box.buttons, c.expectedButtons);
    EXPECT_EQ(box.owner, 0u);
    EXPECT_EQ(h.Value("ANSWER"), c.result);
  }
}

// Both boxes are shown, but the second has an empty result name and creates no variable, so ANSWER
// appears once among the harness's pairs.
TEST(MessageBoxTest, TheResultIsCreatedWithTheCommandsOriginAndMayBeLeftOut) {
  CommandHarness h;
  h.Run({Box("0", "1"), Box("0", "1", "")});
  EXPECT_EQ(h.machine.windows.messageBoxes.size(), 2u);
  EXPECT_EQ(h.Value("ANSWER"), "OK");
  const std::vector<std::string> pairs = h.Pairs();
  EXPECT_EQ(std::count(pairs.begin(), pairs.end(), "ANSWER"), 1);
}

// In silent mode nothing is shown and the result variable keeps its earlier value instead of
// receiving an answer.
TEST(MessageBoxTest, SilentlyNoBoxIsShownAndTheResultKeepsItsValue) {
  CommandHarness h;
  CommandLineSettings settings;
  settings.silent = true;
  h.state.SetCommandLine(settings);
  h.Run({SetVar("ANSWER", "untouched"), Box("1", "4")});
  EXPECT_TRUE(h.machine.windows.messageBoxes.empty());
  EXPECT_EQ(h.Value("ANSWER"), "untouched");
}

// The script's own translations of the box's two texts, by the command's identifier and slot.
class Translations final : public AbsentLanguage {
 public:
  // Only the caption in slot 1 and the text in slot 2 are replaced, and the key is echoed so the
  // test can check which identifier the command passed.
  std::string Translate(const std::string& text, const std::string& key, int slot) override {
    if (text == "$TITLE$ Setup" && slot == 1) return "Installation von $TITLE$ [" + key + "]";
    if (text == "Install $PRODUCT$?" && slot == 2) return "$PRODUCT$ installieren? [" + key + "]";
    return text;
  }
};

// The translations still contain $TITLE$ and $PRODUCT$, and the shown box has them replaced, which
// proves translation happens before expansion.
TEST(MessageBoxTest, CaptionAndTextAreTranslatedBeforeTheyAreExpanded) {
  CommandHarness h;
  Translations translations;
  h.context.Use(translations);
  h.Run({SetVar("LANGUAGE", "German"), SetVar("TITLE", "TX880"), SetVar("PRODUCT", "the driver"), Box("0", "1")});
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  // The expected key comes from the loaded script instead of being written into the test.
  const std::string id = h.context.Script().GetParameter(3, 0);
  EXPECT_EQ(h.machine.windows.messageBoxes[0].caption, "Installation von TX880 [" + id + "]");
  EXPECT_EQ(h.machine.windows.messageBoxes[0].text, "the driver installieren? [" + id + "]");
}

// Only one box is recorded, and it carries the runtime error for the non-numeric icon code, so the
// command's own box is never shown.
TEST(MessageBoxTest, ACodeThatIsNoNumberIsARuntimeError) {
  CommandHarness h;
  h.Run({Box("warning", "1")});
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  EXPECT_NE(h.machine.windows.messageBoxes[0].text.find("'warning' is not a valid integer value"), std::string::npos);
}

}  // namespace
}  // namespace zev
