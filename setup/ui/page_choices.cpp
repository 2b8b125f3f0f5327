/*
 * Copies the checked state of a clicked check box or radio button, as "TRUE" or "FALSE", into the
 * variable bound to it. A radio click rewrites every bound radio button found anywhere in the
 * page's tree, not only the clicked one.
 */
#include "setup/ui/page_choices.h"

#include "setup/platform/text_util.h"
#include "setup/ui/page_texts.h"

namespace zev::ui {
namespace {

const char* StateText(DialogForm& form, const Component& c) {
  // A control whose state reports no checked value counts as unchecked.
  return form.window->Read(c.Name()).checked.value_or(false) ? "TRUE" : "FALSE";
}

void WriteRadios(DialogForm& form, const Component& c, Variables& variables) {
  if (EqualsIgnoreCase(c.ClassName(), "TRzRadioButton")) {
    const std::string bound = BoundVariable(c);
    if (!bound.empty()) variables.SetVariable(bound, StateText(form, c), "RadioButton1Click");
  }
  // Recurses through every child, so radio buttons nested inside other controls are reached too.
  for (const Component& child : c.Children()) WriteRadios(form, child, variables);
}

}  // namespace

bool WriteChoices(DialogForm& form, const Component& clicked, Variables& variables) {
  if (EqualsIgnoreCase(clicked.ClassName(), "TRzCheckBox")) {
    const std::string bound = BoundVariable(clicked);
    if (!bound.empty()) variables.SetVariable(bound, StateText(form, clicked), "CheckBox1Click");
    return true;
  }
  if (EqualsIgnoreCase(clicked.ClassName(), "TRzRadioButton")) {
    for (const Component& c : form.model.root.Children()) WriteRadios(form, c, variables);
    return true;
  }
  return false;
}

}  // namespace zev::ui
