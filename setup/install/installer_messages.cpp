/*
 * Turns each Windows Installer message into an answer and a progress update. Handle splits the
 * message type into a kind (high byte) and a box style (low 24 bits), and Answer either shows a
 * box, returns a fixed answer, or updates the shared progress state under the mutex. Every message
 * then sends a progress snapshot to the report callback. Progress messages are parsed by
 * ProgressFields and applied as a reset, a step size, an advance or a larger total. ActionData
 * moves the position by the current step. Box records error texts for LastMessage.
 */
#include "setup/install/installer_messages.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zev::install {
namespace {

// Icon bits ORed into the installer's style before a box is shown.
constexpr std::uint32_t kIconHand = 0x10;
constexpr std::uint32_t kIconQuestion = 0x20;
constexpr std::uint32_t kIconExclamation = 0x30;

// Up to four "k: n" fields, one character between them; reading stops at the first text that
// does not fit. Absent fields stay nothing.
std::array<std::optional<std::int64_t>, 4> ProgressFields(std::string_view text) {
  // For "1: 2 2: 100 3: 0", the fields are 2, 100 and 0, and the fourth stays empty.
  std::array<std::optional<std::int64_t>, 4> fields;
  std::size_t at = 0;
  for (int expected = 1; expected <= 4; ++expected) {
    if (at + 3 > text.size() || text[at] != static_cast<char>('0' + expected) || text[at + 1] != ':' ||
        text[at + 2] != ' ')
      break;
    at += 3;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    const std::size_t digits = at;
    std::int64_t value = 0;
    // The value stays below INT64_MAX / 10 before each multiply, so it cannot overflow. Longer
    // digit runs are cut there, and the field check that follows fails on the rest.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < (INT64_MAX - 9) / 10)
      value = value * 10 + (text[at++] - '0');
    // A field label with no digits after it ends the reading and stores nothing.
    if (at == digits) break;
    fields[static_cast<std::size_t>(expected - 1)] = negative ? -value : value;
    // The separator itself is not checked; the next field's "k: " test rejects anything
    // unexpected.
    ++at;  // the separator
  }
  return fields;
}

// The installer's numbers come from outside: sums saturate instead of overflowing.
std::int64_t Plus(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // Overflow only happens when both operands have the same sign, so b's sign gives the direction
  // of saturation.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

}  // namespace

std::string ActionDescription(std::string_view text) {
  const std::size_t period = text.find('.');
  // Without a period the same arithmetic starts at the second character.
  const std::size_t from = period == std::string_view::npos ? 1 : period + 2;
  return from >= text.size() ? std::string() : std::string(text.substr(from));
}

InstallerMessageHandler::InstallerMessageHandler(const EngineMessages& messages, bool silent, ShowBox showBox,
                                                 ReportProgress report)
    : messages_(messages), silent_(silent), showBox_(std::move(showBox)), report_(std::move(report)) {}

int InstallerMessageHandler::Handle(std::uint32_t messageType, std::string_view text) {
  // For example, 0x0A000000 is Progress with style 0.
  const auto kind = static_cast<InstallerMessage>(messageType >> 24);
  const std::uint32_t style = messageType & 0x00FFFFFF;
  const int answer = Answer(kind, style, text);
  TransactionProgress now = Progress();
  // The report runs after every message, boxes included, and a false answer from it replaces the
  // answer with cancel.
  return report_ && !report_(now) ? kInstallerCancel : answer;
}

int InstallerMessageHandler::Answer(InstallerMessage kind, std::uint32_t style, std::string_view text) {
  switch (kind) {
    case InstallerMessage::FatalExit:
      // A fatal exit answers 0 when no box can be shown; the other box messages answer 1.
      return Box(Msg::FatalError, style, kIconHand, text, 0);
    case InstallerMessage::Error:
      return Box(Msg::InstallerError, style, kIconHand, text, 1);
    case InstallerMessage::Warning:
      return Box(Msg::InstallerWarning, style, kIconExclamation, text, 1);
    case InstallerMessage::User:
      if (silent_ || !showBox_) return 1;
      // User messages get no prefix text and are not recorded for LastMessage.
      return showBox_({std::string(text), style | kIconQuestion});
    case InstallerMessage::FilesInUse:
    case InstallerMessage::RmFilesInUse:
      return Box(Msg::FilesInUse, style, kIconExclamation, text, 1);
    case InstallerMessage::OutOfDiskSpace:
      return Box(Msg::OutOfDiskSpace, style, kIconHand, text, 1);
    case InstallerMessage::Info:
    case InstallerMessage::CommonData:
    case InstallerMessage::Initialize:
    case InstallerMessage::Terminate:
    case InstallerMessage::ShowDialog:
      return 1;
    case InstallerMessage::ActionStart: {
      std::lock_guard lock(mutex_);
      progress_.actionText = ActionDescription(text);
      return 1;
    }
    case InstallerMessage::ActionData: {
      std::lock_guard lock(mutex_);
      progress_.actionText = std::string(text);
      // step_ is nonzero only after a progress message of type 1 whose third field is 1.
      progress_.position = Plus(progress_.position, step_);
      return 1;
    }
    case InstallerMessage::Progress:
      ApplyProgressFields(text);
      return 1;
    case InstallerMessage::ResolveSource:
    default:
      // 0 also answers kinds outside the enum.
      return 0;
  }
}

int InstallerMessageHandler::Box(Msg prefix, std::uint32_t style, std::uint32_t icon, std::string_view text,
                                 int silentAnswer) {
  // Recorded even when silent, so the worker can report the text after a silent failure.
  if (prefix == Msg::FatalError || prefix == Msg::InstallerError) {
    std::lock_guard lock(mutex_);
    lastMessage_ = std::string(text);
  }
  if (silent_ || !showBox_) return silentAnswer;
  // The engine's prefix text, two carriage returns, then the installer's text.
  return showBox_({messages_.Get(prefix) + "\r\r" + std::string(text), style | icon});
}

void InstallerMessageHandler::ApplyProgressFields(std::string_view text) {
  const auto fields = ProgressFields(text);
  // Without a valid first field the message changes nothing.
  if (!fields[0]) return;
  const std::int64_t second = fields[1].value_or(0);
  const std::int64_t third = fields[2].value_or(0);
  std::lock_guard lock(mutex_);
  switch (*fields[0]) {
    case 0:  // reset
      progress_.minimum = 0;
      // A zero second field keeps the old total, and a negative one is made positive ("0: 0 1:
      // -500" sets total 500, position 0).
      if (second != 0) progress_.total = second < 0 ? -second : second;
      progress_.position = 0;
      step_ = 0;
      // Third-field values other than 0 and 1 leave the direction as it was.
      if (third == 0) direction_ = 1;
      if (third == 1) direction_ = -1;
      break;
    case 1:  // action info: how far each action-data message moves
      if (third == 0) step_ = 0;
      // A third field other than 0 or 1 keeps the current step.
      if (third == 1) step_ = second;
      break;
    case 2:  // progress report
      // With direction -1 and a second field of 20, the position drops by 20.
      progress_.position = Plus(progress_.position, direction_ * second);
      break;
    case 3:  // more to do
      progress_.total = Plus(progress_.total, second);
      break;
    default:
      break;
  }
}

std::string InstallerMessageHandler::LastMessage() const {
  std::lock_guard lock(mutex_);
  return lastMessage_;
}

TransactionProgress InstallerMessageHandler::Progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

}  // namespace zev::install
