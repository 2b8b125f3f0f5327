#include "setup/commands/message_commands.h"

#include <algorithm>

#include "setup/platform/window_system.h"

namespace zev {
namespace {

using platform::Answer;
using platform::BalloonIcon;
using platform::MessageButtons;
using platform::MessageIcon;

// Codes without an icon of their own get none.
MessageIcon IconOf(int code) {
  switch (code) {
    case 0: return MessageIcon::Information;
    case 1: return MessageIcon::Question;
    case 2: return MessageIcon::Warning;
    case 3: return MessageIcon::Error;
    default: return MessageIcon::None;
  }
}

// Codes without buttons of their own add no flag, which is OK alone.
MessageButtons ButtonsOf(int code) {
  switch (code) {
    case 0: return MessageButtons::AbortRetryIgnore;
    case 2: return MessageButtons::OkCancel;
    case 3: return MessageButtons::RetryCancel;
    case 4: return MessageButtons::YesNo;
    case 5: return MessageButtons::YesNoCancel;
    default: return MessageButtons::Ok;
  }
}

// A box that could not be shown at all answers nothing, which no script mistakes for consent.
std::string AnswerText(Answer answer) {
  switch (answer) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "CANCEL";
    case Answer::Abort: return "ABORT";
    case Answer::Retry: return "RETRY";
    case Answer::Ignore: return "IGNORE";
    case Answer::Yes: return "YES";
    case Answer::No: return "NO";
    case Answer::None: break;
  }
  return {};
}

void MessageBoxCommand(Command& c) {
  const std::string caption = c.Translated(1, 1);
  const std::string text = c.Translated(2, 2);
  const MessageIcon icon = IconOf(c.Number(3));
  const MessageButtons buttons = ButtonsOf(c.Number(4));
  if (c.Vars().Silent()) return;
  // A stale owner is left out by the window system.
  const Answer answer = c.Context().platform.windows.ShowMessageBox(c.Context().Dialogs().ScriptWindow(),
                                                                     caption, text, icon, buttons);
  c.Store(5, AnswerText(answer));
}

// Balloons stay between 10 and 30 seconds.
constexpr int kShortestBalloon = 10;
constexpr int kLongestBalloon = 30;

// The shell shows balloons from Windows 2000 and Me (4.90) on.
bool ShellHasBalloons(const platform::OsVersion& version) {
  return version.major > 4 || (version.major == 4 && version.minor >= 90);
}

void MessageBalloon(Command& c) {
  platform::Balloon balloon;
  balloon.title = c.Translated(1, 1);
  balloon.text = c.Translated(2, 2);
  const int icon = c.Number(3);
  balloon.icon = icon >= 0 && icon <= 2 ? static_cast<BalloonIcon>(icon + 1) : BalloonIcon::None;
  balloon.timeoutMs = std::clamp(c.Number(4), kShortestBalloon, kLongestBalloon) * 1000;
  if (c.Vars().Silent()) return;
  balloon.fallback = !ShellHasBalloons(c.Context().platform.system.Version());
  c.Context().Tray().ShowBalloon(balloon, c.Vars().GetVariable("TITLE"));
}

// Each step acts when its parameter is exactly "TRUE".
void SystemTray(Command& c) {
  TrayService& tray = c.Context().Tray();
  const bool silent = c.Vars().Silent();
  const std::string hint = c.Vars().GetVariable("TITLE");
  auto asked = [&c](int n) { return c.Raw(n) == "TRUE"; };
  if (asked(1)) {
    if (!silent) tray.ShowTrayIcon(hint);
    tray.MinimiseToTray();
  }
  if (asked(2) && !silent) tray.ShowTrayIcon(hint);
  if (asked(3)) tray.RestoreScriptWindow();
  if (asked(4)) {
    tray.HideTrayIcon();
    tray.RestoreScriptWindow();
  }
}

const CommandSpec kMessageCommands[] = {
    {"MessageBox", MessageBoxCommand},
    {"MessageBalloon", MessageBalloon},
    {"System Tray", SystemTray},
};

}  // namespace

std::span<const CommandSpec> MessageCommands() { return kMessageCommands; }

}  // namespace zev
