/*
 * Refreshes the visible texts of a page's controls from the component model and the variables.
 * RefreshPageTexts walks the tree below the root in pre-order. For each control, RefreshComponent
 * reads what the window shows and passes it through the caller's TextRefresher, then may overlay
 * the variable named by the control's Hint before applying the result. Caption classes ask the
 * refresher to expand; edits and memos ask it not to and do their own expansion. A Tag of 1 makes
 * static texts, progress bars and gauges follow PROGRESSTEXT and PROGRESS.
 */
#include "setup/ui/page_texts.h"

#include <charconv>
#include <span>

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// The classes whose Caption is refreshed from the variables.
constexpr std::string_view kCaptionClasses[] = {
    "TLabel",   "TButton",   "TRzBmpButton", "TSpeedButton", "TBitBtn",        "TPanel",
    "TGroupBox", "TTabSheet", "TRzCheckBox", "TRzRadioButton", "TStaticText",
};

bool IsOneOf(const std::string& className, std::span<const std::string_view> classes) {
  for (std::string_view c : classes)
    if (EqualsIgnoreCase(c, className)) return true;
  return false;
}

// An edit shows its variable, or its design text; an empty edit with a folder or name role
// takes the matching variable.
void RefreshEdit(DialogForm& form, const Component& c, const Variables& variables,
                 const TextRefresher& refresh) {
  const bool masked = EqualsIgnoreCase(c.ClassName(), "TMaskEdit");
  // Mask edits keep a variable's value as it is; other edits pass it through CollapseBackslashes
  // first.
  auto collapse = [masked](std::string text) { return masked ? text : CollapseBackslashes(text); };
  std::string text = refresh(c.Name(), form.window->Read(c.Name()).text.value_or(""), false);
  const std::string bound = BoundVariable(c);
  if (!bound.empty()) {
    const std::string value = variables.VariableValueOrMarker(bound);
    // An unset variable leaves the refreshed design text in place; a set but empty one replaces it
    // with empty text.
    if (value != kAbsentVariableMarker) text = collapse(value);
  }
  if (text.empty()) {
    // Indexed by Tag with slot 0 unused, so Tag 2 expands $TARGETDIR$. This is reached only when
    // both the design text and the variable left the edit empty; any other tag leaves it empty.
    constexpr std::string_view kRoleDefaults[] = {"", "$STARTMENU$", "$TARGETDIR$", "$USERNAME$", "$USERCOMPANY$"};
    const std::int64_t tag = c.IntegerOr("Tag", 0);
    if (tag >= 1 && tag <= 4) text = collapse(variables.Expand(kRoleDefaults[tag]));
  }
  form.window->Apply(c.Name(), {.text = text});
}

std::string WithLineBreaks(std::string text) {
  constexpr std::string_view kNewLine = "$NEWLINE$";
  // The search resumes at at + 2, just past the inserted \r\n: "A$NEWLINE$B" has the marker at 1,
  // becomes "A\r\nB", and the next search starts at 3.
  for (std::size_t at = text.find(kNewLine); at != std::string::npos; at = text.find(kNewLine, at + 2))
    text.replace(at, kNewLine.size(), "\r\n");
  return text;
}

// A memo shows its variable (bound) or its own text expanded, "$NEWLINE$" breaking lines.
void RefreshMemo(DialogForm& form, const Component& c, const Variables& variables,
                 const TextRefresher& refresh) {
  std::string text = refresh(c.Name(), form.window->Read(c.Name()).text.value_or(""), false);
  const std::string bound = BoundVariable(c);
  // An unbound memo expands its refreshed text here, since the refresher was asked not to; a bound
  // memo whose variable is absent keeps that text unexpanded.
  if (bound.empty()) {
    text = WithLineBreaks(variables.Expand(text));
  } else {
    const std::string value = variables.VariableValueOrMarker(bound);
    if (value != kAbsentVariableMarker) text = WithLineBreaks(CollapseBackslashes(value));
  }
  form.window->Apply(c.Name(), {.text = text});
}

void RefreshComponent(DialogForm& form, const Component& c, const Variables& variables,
                      const TextRefresher& refresh) {
  platform::DialogWindow& window = *form.window;
  const std::string& cls = c.ClassName();
  const bool progressRole = c.IntegerOr("Tag", 0) == 1;
  if (IsOneOf(cls, kCaptionClasses)) {
    std::string text = refresh(c.Name(), window.Read(c.Name()).text.value_or(""), true);
    // A Tag 1 static text drops its refreshed caption and shows the value of PROGRESSTEXT instead.
    if (progressRole && EqualsIgnoreCase(cls, "TStaticText")) text = variables.GetVariable("PROGRESSTEXT");
    window.Apply(c.Name(), {.text = text});
    if (EqualsIgnoreCase(cls, "TRzCheckBox") || EqualsIgnoreCase(cls, "TRzRadioButton")) {
      const std::string bound = BoundVariable(c);
      const std::string value = bound.empty() ? std::string(kAbsentVariableMarker) : variables.VariableValueOrMarker(bound);
      // The checked state changes only when a bound variable is present; IsTrue decides what its
      // value means.
      if (value != kAbsentVariableMarker) window.Apply(c.Name(), {.checked = IsTrue(value)});
    }
  } else if (EqualsIgnoreCase(cls, "TEdit") || EqualsIgnoreCase(cls, "TMaskEdit")) {
    RefreshEdit(form, c, variables, refresh);
  } else if (EqualsIgnoreCase(cls, "TMemo") || EqualsIgnoreCase(cls, "TRichEdit")) {
    RefreshMemo(form, c, variables, refresh);
  } else if (progressRole && EqualsIgnoreCase(cls, "TProgressBar")) {
    const std::string value = variables.GetVariable("PROGRESS");
    // An empty PROGRESS leaves a bar where it was. A gauge below only needs the variable to exist,
    // so an existing empty value gives it ProgressPosition("") = 100.
    if (!value.empty()) window.Apply(c.Name(), {.position = ProgressPosition(value)});
  } else if (progressRole && EqualsIgnoreCase(cls, "TGauge")) {
    if (variables.Store().Exists("PROGRESS"))
      window.Apply(c.Name(), {.position = ProgressPosition(variables.GetVariable("PROGRESS"))});
  }
  for (const Component& child : c.Children()) RefreshComponent(form, child, variables, refresh);
}

}  // namespace

std::string BoundVariable(const Component& control) {
  return ToUpperAscii(VariableNameOf(control.TextOr("Hint", "")));
}

int ProgressPosition(const std::string& value) {
  int number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole text must be a number: "42" gives 42, "150" gives 100 and "-5" gives 0, while "42%",
  // " 42", an empty text or an int overflow fail and give 100.
  if (error != std::errc() || end != value.data() + value.size()) return 100;
  return number < 0 ? 0 : number > 100 ? 100 : number;
}

void RefreshPageTexts(DialogForm& form, const Variables& variables, const TextRefresher& refresh) {
  for (const Component& child : form.model.root.Children()) RefreshComponent(form, child, variables, refresh);
}

}  // namespace zev::ui
