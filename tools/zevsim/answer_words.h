#pragma once
// The words of --answers: page answers and message box answers.
#include <optional>
#include <string>
#include <string_view>

#include "setup/platform/window_system.h"

namespace zevsim {

inline constexpr std::string_view kBoxPrefix = "box:";
// The folder the user picks in the next folder chooser ("folder:D:\\Audio\\").
inline constexpr std::string_view kFolderPrefix = "folder:";
inline constexpr std::string_view kBoxButtonNames = "ok, cancel, abort, retry, ignore, yes, no";
inline constexpr std::string_view kPageAnswerForms =
    "next, back, cancel, a button's caption such as install, check:NAME, uncheck:NAME, "
    "click:NAME, radio:NAME, type:NAME=TEXT, box:BUTTON, folder:PATH";

// "retry" -> Retry; nothing for a word that names no button.
std::optional<zev::platform::Answer> BoxAnswerNamed(std::string_view word);
// Retry -> "retry".
std::string BoxAnswerName(zev::platform::Answer answer);

// What the user does on a page. Role: the button of that Tag (1 next, 2 back, 3 cancel);
// Caption: the button whose caption reads the word; the others act on the named control.
struct PageAnswer {
  enum class Kind { Role, Caption, Check, Uncheck, Click, Type } kind = Kind::Role;
  int tag = 0;       // Role
  std::string name;  // Caption: the word; else the control
  std::string text;  // Type
};

// Nothing for a text that is no page answer.
std::optional<PageAnswer> ParsePageAnswer(const std::string& answer);

// A caption as the screen shows it: the accelerator's & taken out ("&&" shows one &).
std::string ShownCaption(std::string_view caption);
// A caption as the user names it: as shown, without the arrows of "< Back" and
// "Next >", and blanks at either end, in lower case.
std::string CaptionWord(std::string_view caption);

}  // namespace zevsim
