/*
 * Drives InstallerMessageHandler with typed messages and checks three outputs. These are the
 * answer returned, the box shown through the box callback, and the progress state reported through
 * the progress callback after every message. Recorder owns the EngineMessages, the callbacks'
 * answers and everything they record. The handler's callbacks capture the Recorder, so each test
 * keeps the Recorder alive as long as the handler.
 */
#include "setup/install/installer_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zev::install {
namespace {

// Puts the kind in bits 24 to 31 and the style in the low bits, the layout Handle decodes.
constexpr std::uint32_t Type(InstallerMessage kind, std::uint32_t style = 0) {
  return (static_cast<std::uint32_t>(kind) << 24) | style;
}

// Records every box and every progress report. Each box returns boxAnswer and each report returns
// goOn, so a test can play a user who answers or cancels.
struct Recorder {
  EngineMessages messages;
  std::vector<InstallerBox> boxes;
  std::vector<TransactionProgress> reports;
  int boxAnswer = 4;  // IDRETRY: what the user pressed
  bool goOn = true;

  // The callbacks capture this Recorder by pointer, so the Recorder must outlive the handler and
  // must not be moved while it is used.
  InstallerMessageHandler Handler(bool silent) {
    return InstallerMessageHandler(
        messages, silent,
        [this](const InstallerBox& box) {
          boxes.push_back(box);
          return boxAnswer;
        },
        [this](const TransactionProgress& now) {
          reports.push_back(now);
          return goOn;
        });
  }
};

TEST(InstallerMessagesTest, BoxesAndAnswersByKind) {
  using K = InstallerMessage;
  struct Case {
    const char* what;
    std::uint32_t type;
    bool silent;
    int answer;
    const char* boxText;  // nothing: no box
    // The style shown adds bits to the caller's. An error ORs 0x10 into 0x2 to give 0x12, a
    // warning ORs 0x30 into 0x1 to give 0x31, and the installer's own question ORs 0x20 into 0x4
    // to give 0x24.
    std::uint32_t boxStyle;
    // Only errors and fatal errors become the last message, and they do so even when silent and no
    // box is shown.
    const char* lastMessage;
  } cases[] = {
      {"an error asks the user", Type(K::Error, 0x2), false, 4, "Error\r\rDisk full", 0x12, "Disk full"},
      {"a silent error answers OK", Type(K::Error, 0x2), true, 1, nullptr, 0, "Disk full"},
      {"a fatal error", Type(K::FatalExit), false, 4, "Fatal Error\r\rDisk full", 0x10, "Disk full"},
      {"a silent fatal error", Type(K::FatalExit), true, 0, nullptr, 0, "Disk full"},
      {"a warning", Type(K::Warning, 0x1), false, 4, "Warning\r\rDisk full", 0x31, ""},
      {"a silent warning", Type(K::Warning), true, 1, nullptr, 0, ""},
      {"the installer's own question", Type(K::User, 0x4), false, 4, "Disk full", 0x24, ""},
      {"files in use", Type(K::FilesInUse), false, 4, "Files in Use\r\rDisk full", 0x30, ""},
      {"files in use, restart manager", Type(K::RmFilesInUse), false, 4, "Files in Use\r\rDisk full", 0x30, ""},
      {"out of disk space", Type(K::OutOfDiskSpace), false, 4, "Out of Disk Space\r\rDisk full", 0x10, ""},
      {"information only", Type(K::Info), false, 1, nullptr, 0, ""},
      {"the sources are the installer's business", Type(K::ResolveSource), false, 0, nullptr, 0, ""},
      {"a kind nobody knows", 0x1A000000u, false, 0, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    Recorder r;
    InstallerMessageHandler handler = r.Handler(c.silent);
    // A shown box returns the recorder's answer of 4. Silent errors and warnings answer 1 and a
    // silent fatal error 0; information answers 1, while source requests and unknown kinds answer
    // 0, none of them with a box.
    EXPECT_EQ(handler.Handle(c.type, "Disk full"), c.answer) << c.what;
    if (c.boxText) {
      ASSERT_EQ(r.boxes.size(), 1u) << c.what;
      EXPECT_EQ(r.boxes[0].text, c.boxText) << c.what;
      EXPECT_EQ(r.boxes[0].style, c.boxStyle) << c.what;
    } else {
      EXPECT_TRUE(r.boxes.empty()) << c.what;
    }
    EXPECT_EQ(handler.LastMessage(), c.lastMessage) << c.what;
    EXPECT_EQ(r.reports.size(), 1u) << c.what << ": every message reports progress";
  }
}

TEST(InstallerMessagesTest, ProgressFollowsTheFieldsAndActions) {
  using K = InstallerMessage;
  Recorder r;
  InstallerMessageHandler handler = r.Handler(false);
  struct Step {
    InstallerMessage kind;
    const char* text;
    const char* action;
    // Expected state after each step. A field 1 of 0 resets to total 1000 at position 0. A field 1
    // of 1 with 3: 1 makes each action-data message advance by field 2, so a.dll gives 10 and
    // b.dll 20. A field 1 of 2 adds 100 for 120, and a field 1 of 3 grows the total by 500 to
    // 1500.
    std::int64_t total, position;
  } steps[] = {
      {K::Progress, "1: 0 2: 1000 3: 0 4: 0 ", "", 1000, 0},
      {K::ActionStart, "Action 10:12:01: InstallFiles. Copying new files", "Copying new files", 1000, 0},
      {K::Progress, "1: 1 2: 10 3: 1 ", "Copying new files", 1000, 0},
      {K::ActionData, "File: a.dll", "File: a.dll", 1000, 10},
      {K::ActionData, "File: b.dll", "File: b.dll", 1000, 20},
      {K::Progress, "1: 2 2: 100 ", "File: b.dll", 1000, 120},
      {K::Progress, "1: 3 2: 500 ", "File: b.dll", 1500, 120},
      {K::Progress, "1: 1 2: 10 3: 0 ", "File: b.dll", 1500, 120},
      {K::ActionData, "File: c.dll", "File: c.dll", 1500, 120},
      {K::Progress, "1: 0 2: -200 3: 1 ", "File: c.dll", 200, 0},  // rollback: backwards
      {K::Progress, "1: 2 2: 50 ", "File: c.dll", 200, -50},
      {K::Progress, "1: 0 2: 0 3: 0 ", "File: c.dll", 200, 0},  // a zero total keeps the old one
      {K::Progress, "1: 2 2: x ", "File: c.dll", 200, 0},       // a field that does not read
      {K::Progress, "garbage", "File: c.dll", 200, 0},
  };
  // With 3: 0 the step stops, so c.dll stays at 120. A reset with the negative total -200 gives
  // total 200 running backwards, so adding 50 gives -50. A later reset with total 0 keeps 200 and
  // only returns the position to 0.
  for (const Step& s : steps) {
    // Every step answers 1, including the unreadable progress texts, which leave the state as it
    // was.
    EXPECT_EQ(handler.Handle(Type(s.kind), s.text), 1) << s.text;
    const TransactionProgress now = handler.Progress();
    EXPECT_EQ(now.actionText, s.action) << s.text;
    EXPECT_EQ(now.total, s.total) << s.text;
    EXPECT_EQ(now.position, s.position) << s.text;
    // The minimum stays 0 throughout, whatever the total or direction.
    EXPECT_EQ(now.minimum, 0) << s.text;
    EXPECT_EQ(r.reports.back().position, s.position) << s.text << ": reported as it stands";
  }
}

TEST(InstallerMessagesTest, AStopFromTheProgressReportCancelsWhateverTheMessage) {
  Recorder r;
  r.goOn = false;
  InstallerMessageHandler handler = r.Handler(false);
  // A false return from the progress callback overrides the answer. Even a source request, which
  // would otherwise give 0, becomes kInstallerCancel.
  EXPECT_EQ(handler.Handle(Type(InstallerMessage::ActionData), "File"), kInstallerCancel);
  EXPECT_EQ(handler.Handle(Type(InstallerMessage::ResolveSource), ""), kInstallerCancel);
}

TEST(InstallerMessagesTest, HugeNumbersSaturate) {
  Recorder r;
  InstallerMessageHandler handler = r.Handler(true);
  // A reset to 9e17 followed by twenty additions of 9e17 would reach 1.89e19, past INT64_MAX of
  // about 9.22e18. The total therefore stops at INT64_MAX instead of wrapping.
  handler.Handle(Type(InstallerMessage::Progress), "1: 0 2: 900000000000000000 3: 0 ");
  for (int i = 0; i < 20; ++i) handler.Handle(Type(InstallerMessage::Progress), "1: 3 2: 900000000000000000 ");
  EXPECT_EQ(handler.Progress().total, INT64_MAX);
}

TEST(InstallerMessagesTest, TheActionTextIsWhatFollowsTheFirstPeriod) {
  // Everything up to the first period goes, along with the blank after it. Later periods stay in
  // the text, and a period at the very end leaves nothing.
  EXPECT_EQ(ActionDescription("Action 10:12:01: InstallFiles. Copying new files"), "Copying new files");
  EXPECT_EQ(ActionDescription("CostFinalize. Computing space requirements. Done"),
            "Computing space requirements. Done");
  EXPECT_EQ(ActionDescription("Ends."), "");
  EXPECT_EQ(ActionDescription("NoPeriod"), "oPeriod") << "the same arithmetic without a period";
  EXPECT_EQ(ActionDescription(""), "");
}

}  // namespace
}  // namespace zev::install
