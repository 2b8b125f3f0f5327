/*
 * Builds in code a form model that holds one component of each control class the window systems
 * are driven with. Each component sits at a fixed pixel position and, where it needs one, has an
 * explicit tab order. Control and Captioned are local helpers that set bounds, an optional
 * TabOrder and a Caption. FixedForm gives the root a single border, a fixed position and a client
 * size. EveryKindForm assembles the tree and nests components in a group box, a panel and two tab
 * sheets.
 */
#include "every_kind_form.h"

#include <string>

namespace zev::contract {
namespace {

using ui::Component;
using ui::Identifier;
using ui::TextList;

// A negative tabOrder, the default, leaves TabOrder unset. The label, up-down, progress bar,
// group, panel, bevel, shape, image and viewer are built this way.
Component Control(const char* className, const char* name, int left, int top, int width, int height,
                  int tabOrder = -1) {
  Component c(className, name);
  c.SetBounds(left, top, width, height);
  if (tabOrder >= 0) c.Set("TabOrder", std::int64_t{tabOrder});
  return c;
}

// Takes the component by value and hands it back, so it can wrap a Control call in a single
// expression.
Component Captioned(Component c, const char* caption) {
  c.Set("Caption", std::string(caption));
  return c;
}

}  // namespace

// Only the class, name, caption and client size vary; Left and Top are always 40.
Component FixedForm(const char* className, const char* name, const char* caption, int clientWidth,
                    int clientHeight) {
  Component form(className, name);
  form.Set("BorderStyle", Identifier{"bsSingle"})
      .Set("Caption", std::string(caption))
      .Set("Left", std::int64_t{40})
      .Set("Top", std::int64_t{40})
      .Set("ClientWidth", std::int64_t{clientWidth})
      .Set("ClientHeight", std::int64_t{clientHeight});
  return form;
}

ui::FormModel EveryKindForm() {
  Component form = FixedForm("TKindsForm", "Kinds", "Zev kinds", 400, 300);
  form.Add(Captioned(Control("TLabel", "Text", 8, 8, 100, 13), "Label"));
  // Name has tab order 0 among the form's own controls, so after Show it is the edit that receives
  // keys, and it starts with the text first.
  Component name = Control("TEdit", "Name", 8, 28, 100, 21, 0);
  name.Set("Text", std::string("first"));
  form.Add(std::move(name));
  form.Add(Control("TMemo", "Notes", 8, 52, 100, 40, 1));
  form.Add(Captioned(Control("TRzCheckBox", "Agree", 120, 8, 100, 17, 2), "Agree"));
  Component first = Captioned(Control("TRzRadioButton", "First", 120, 28, 100, 17, 3), "First");
  first.Set("Checked", true);
  form.Add(std::move(first));
  form.Add(Captioned(Control("TRzRadioButton", "Second", 120, 48, 100, 17, 4), "Second"));
  Component choices = Control("TListBox", "Choices", 120, 70, 100, 40, 5);
  choices.Set("Items.Strings", TextList{{"a", "b", "c"}});
  form.Add(std::move(choices));
  Component parts = Control("TCheckListBox", "Parts", 230, 8, 100, 50, 6);
  parts.Set("Items.Strings", TextList{{"x", "y"}});
  form.Add(std::move(parts));
  Component pick = Control("TComboBox", "Pick", 230, 62, 100, 21, 7);
  pick.Set("Items.Strings", TextList{{"one", "two"}});
  form.Add(std::move(pick));
  // Stepper sits at left 335, just right of Pick, which ends at 230 + 100 = 330. Stepper has no
  // tab order.
  form.Add(Control("TUpDown", "Stepper", 335, 62, 16, 21));
  form.Add(Control("TProgressBar", "Bar", 230, 90, 100, 16));
  form.Add(Control("TTrackBar", "Slider", 230, 110, 100, 30, 8));
  form.Add(Control("TTreeView", "Tree", 230, 142, 160, 24, 9));

  // Inner and InPanel each take tab order 0 within their own container, while the form's direct
  // controls run from 0 to 12.
  Component group = Captioned(Control("TGroupBox", "Group", 8, 96, 110, 60), "Group");
  group.Add(Captioned(Control("TRzRadioButton", "Inner", 8, 18, 90, 17, 0), "Inner"));
  form.Add(std::move(group));
  Component panel = Captioned(Control("TPanel", "Box", 120, 115, 100, 45), "Panel");
  panel.Add(Captioned(Control("TRzCheckBox", "InPanel", 4, 4, 80, 17, 0), "In panel"));
  form.Add(std::move(panel));
  Component line = Control("TBevel", "Line", 8, 166, 380, 2);
  line.Set("Shape", Identifier{"bsTopLine"});
  form.Add(std::move(line));
  form.Add(Control("TShape", "Dot", 340, 8, 20, 20));
  form.Add(Control("TImage", "Picture", 365, 8, 20, 20));
  form.Add(Control("THTMLViewer", "Viewer", 355, 35, 35, 20));

  // The two tab sheets get only captions and no bounds. Each sheet holds one edit at (4, 4) with
  // tab order 0.
  Component pages = Control("TPageControl", "Pages", 8, 172, 380, 80, 10);
  Component one = Captioned(Component("TTabSheet", "SheetOne"), "One");
  one.Add(Control("TEdit", "OnFirstSheet", 4, 4, 100, 21, 0));
  Component two = Captioned(Component("TTabSheet", "SheetTwo"), "Two");
  two.Add(Control("TEdit", "OnSecondSheet", 4, 4, 100, 21, 0));
  pages.Add(std::move(one));
  pages.Add(std::move(two));
  form.Add(std::move(pages));

  // Setting Default on OK and Cancel on CancelButton makes them the form's default and cancel
  // buttons.
  Component ok = Captioned(Control("TButton", "OkButton", 230, 266, 75, 23, 11), "OK");
  ok.Set("Default", true);
  Component cancel = Captioned(Control("TButton", "CancelButton", 313, 266, 75, 23, 12), "Cancel");
  cancel.Set("Cancel", true);
  form.Add(std::move(ok));
  form.Add(std::move(cancel));
  // Wraps the root component in a FormModel.
  return {std::move(form)};
}

}  // namespace zev::contract
