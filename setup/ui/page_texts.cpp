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

void RefreshComponent(DialogForm& form, const Component& c, const Variables& variables,
                      const TextRefresher& refresh) {
  platform::DialogWindow& window = *form.window;
  const std::string& cls = c.ClassName();
  const bool progressRole = c.IntegerOr("Tag", 0) == 1;
  if (IsOneOf(cls, kCaptionClasses)) {
    std::string text = refresh(c.Name(), window.Read(c.Name()).text.value_or(""));
    if (progressRole && EqualsIgnoreCase(cls, "TStaticText")) text = variables.GetVariable("PROGRESSTEXT");
    window.Apply(c.Name(), {.text = text});
  } else if (progressRole && EqualsIgnoreCase(cls, "TProgressBar")) {
    const std::string value = variables.GetVariable("PROGRESS");
    if (!value.empty()) window.Apply(c.Name(), {.position = ProgressPosition(value)});
  } else if (progressRole && EqualsIgnoreCase(cls, "TGauge")) {
    if (variables.Store().Exists("PROGRESS"))
      window.Apply(c.Name(), {.position = ProgressPosition(variables.GetVariable("PROGRESS"))});
  }
  for (const Component& child : c.Children()) RefreshComponent(form, child, variables, refresh);
}

}  // namespace

int ProgressPosition(const std::string& value) {
  int number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return 100;
  return number < 0 ? 0 : number > 100 ? 100 : number;
}

void RefreshPageTexts(DialogForm& form, const Variables& variables, const TextRefresher& refresh) {
  for (const Component& child : form.model.root.Children()) RefreshComponent(form, child, variables, refresh);
}

}  // namespace zev::ui
