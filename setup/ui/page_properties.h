#pragma once
// A page's controls as rules see them: published properties read and set by name, the ones the
// window shows (Enabled, Visible, Checked, Caption or Text, ItemIndex, Position, Min, Max and
// the bounds) through the window, the rest through the form model.
#include <optional>
#include <string>

#include "setup/ui/dialog_form.h"
#include "setup/ui/page_rules.h"

namespace zev::ui {

class PageProperties final : public RuleTarget {
 public:
  explicit PageProperties(DialogForm& form) : form_(form) {}

  std::optional<std::string> ReadProperty(const std::string& control, const std::string& property) override;
  bool WriteProperty(const std::string& control, const std::string& property, const std::string& text) override;

 private:
  // The control of that name; nothing for the form itself or a name the page lacks.
  Component* Control(const std::string& name);

  DialogForm& form_;
};

}  // namespace zev::ui
