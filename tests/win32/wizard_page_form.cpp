/*
 * Builds the form model of a wizard page in code: a white top panel with a title, a wrapped
 * subtitle and a picture, a top-line bevel under it, a page control with two tab sheets, a second
 * bevel, and three buttons. Small helpers make a component with bounds and, when asked, a caption.
 * Each sheet builder fills one sheet and returns it by value, and WizardPageForm moves the sheets
 * into the page control and the page control into the root. Properties take the model's typed
 * values: strings, identifiers, identifier sets, text lists, integers, booleans and binary picture
 * data. WizardFeatures gives the tree's nodes as backslash-separated paths, each listed after its
 * parent.
 */
#include "wizard_page_form.h"

#include "setup/startup/startup_pictures.h"
#include "setup/ui/picture_data.h"

namespace zev::win32::test {
namespace {

using ui::Component;
using ui::Identifier;
using ui::IdentifierSet;
using ui::TextList;

// Returns a component with its left, top, width and height set. Callers then add properties and
// move it into its parent.
Component Control(const char* className, const char* name, int left, int top, int width, int height) {
  Component c(className, name);
  c.SetBounds(left, top, width, height);
  return c;
}

Component Captioned(const char* className, const char* name, const char* caption, int left, int top, int width,
                    int height) {
  Component c = Control(className, name, left, top, width, height);
  c.Set("Caption", std::string(caption));
  return c;
}

// A bevel as wide as the form's client area (497) and 2 pixels high, drawn only along its top
// edge, serving as a separator at the given top.
Component Line(const char* name, int top) {
  Component line = Control("TBevel", name, 0, top, 497, 2);
  line.Set("Shape", Identifier{"bsTopLine"});
  return line;
}

// The header is 58 high and aligned to the top. The 32 by 32 picture at left 449 ends at 481,
// which leaves 16 pixels to the right edge at 497.
Component Header() {
  Component header = Control("TPanel", "Header", 0, 0, 497, 58);
  header.Set("Align", Identifier{"alTop"}).Set("Color", Identifier{"clWhite"}).Set("BevelOuter", Identifier{"bvNone"});
  Component title = Captioned("TLabel", "Title", "Choose Components", 16, 10, 400, 14);
  title.Set("Font.Style", IdentifierSet{{"fsBold"}});
  Component subtitle = Captioned("TLabel", "Subtitle",
                                 "Choose which parts of the TX880 driver package to install and where.", 32, 28,
                                 400, 26);
  // The subtitle is 26 high, room for two lines, so WordWrap can break the long sentence.
  subtitle.Set("WordWrap", true);
  Component picture = Control("TImage", "HeaderPicture", 449, 13, 32, 32);
  picture.Set("Picture.Data", ui::BinaryData{ui::BitmapPictureData(SetupBoxPicture())}).Set("Transparent", true);
  // Children are moved in only after their properties are set, and the locals are not used again.
  header.Add(std::move(title));
  header.Add(std::move(subtitle));
  header.Add(std::move(picture));
  return header;
}

// The sheet has no bounds of its own; its place comes from the page control. It holds a left
// column from 8 to 228 and a right column from 236 to 465.
Component ComponentsSheet() {
  Component sheet("TTabSheet", "ComponentsSheet");
  sheet.Set("Caption", std::string("Components"));
  Component notes = Control("TMemo", "Notes", 8, 8, 220, 60);
  notes.Set("Lines.Strings", TextList{{"The ASIO driver lets music programs", "play and record with low latency.",
                                       "The control panel sets the buffer size."}})
      .Set("ScrollBars", Identifier{"ssVertical"})
      .Set("ReadOnly", true)
      .Set("TabOrder", std::int64_t{0});
  // The ampersand in each caption marks its access-key letter.
  Component desktop = Captioned("TRzCheckBox", "Desktop", "Create a &desktop shortcut", 8, 74, 220, 17);
  desktop.Set("Checked", true).Set("TabOrder", std::int64_t{1});
  Component everyone = Captioned("TRzRadioButton", "Everyone", "Install for &everyone", 8, 94, 220, 17);
  everyone.Set("Checked", true).Set("TabOrder", std::int64_t{2});
  Component justMe = Captioned("TRzRadioButton", "JustMe", "Install just for &me", 8, 114, 220, 17);
  justMe.Set("TabOrder", std::int64_t{3});
  Component folderLabel = Captioned("TLabel", "FolderLabel", "Destination &folder:", 8, 138, 220, 13);
  Component folder = Control("TEdit", "Folder", 8, 154, 150, 21);
  folder.Set("Text", std::string("C:\\Program Files\\TX880")).Set("TabOrder", std::int64_t{4});
  // Browse starts 4 pixels right of the edit, which ends at 8+150=158. It is one pixel higher and
  // two pixels taller (153, 23) than the edit (154, 21).
  Component browse = Captioned("TButton", "Browse", "B&rowse...", 162, 153, 66, 23);
  browse.Set("TabOrder", std::int64_t{5});
  Component language = Control("TComboBox", "Language", 8, 184, 220, 21);
  language.Set("Style", Identifier{"csDropDownList"})
      .Set("Items.Strings", TextList{{"English", "Deutsch", "Nederlands"}})
      .Set("ItemIndex", std::int64_t{0})
      .Set("TabOrder", std::int64_t{6});
  // The tree gets no nodes in the model.
  Component features = Control("TTreeView", "Features", 236, 8, 229, 120);
  features.Set("TabOrder", std::int64_t{7});
  Component drivers = Control("TListBox", "Drivers", 236, 134, 229, 56);
  drivers.Set("Items.Strings", TextList{{"TX880 USB audio", "TX880 MIDI ports", "TX880 firmware updater"}})
      .Set("TabOrder", std::int64_t{8});
  Component space = Control("TProgressBar", "Space", 236, 196, 229, 16);
  space.Set("Position", std::int64_t{40});
  // Each local is moved from through its address and left unused afterwards. The list order is the
  // order of the children in the sheet.
  for (Component* c : {&notes, &desktop, &everyone, &justMe, &folderLabel, &folder, &browse, &language, &features,
                       &drivers, &space})
    sheet.Add(std::move(*c));
  return sheet;
}

Component OptionsSheet() {
  Component sheet("TTabSheet", "OptionsSheet");
  sheet.Set("Caption", std::string("Options"));
  Component extras = Control("TCheckListBox", "Extras", 8, 8, 220, 80);
  extras.Set("Items.Strings", TextList{{"Control panel", "MIDI monitor", "Sample projects"}});
  Component group = Captioned("TGroupBox", "Buffer", "Buffer", 236, 8, 229, 80);
  // Bounds here are relative to the group box: the track bar spans 8 to 221 of the group's 229
  // width.
  Component size = Control("TTrackBar", "BufferSize", 8, 18, 213, 30);
  size.Set("Max", std::int64_t{8}).Set("Position", std::int64_t{3});
  Component latencyLabel = Captioned("TLabel", "LatencyLabel", "Latency (ms):", 8, 54, 80, 13);
  Component latency = Control("TEdit", "Latency", 96, 50, 50, 21);
  latency.Set("Text", std::string("5"));
  // The up-down is tied by name to the Latency edit and sits right after it (96+50=146). Its range
  // is 1 to 50, and its position 5 matches the edit's text.
  Component step = Control("TUpDown", "LatencyStep", 146, 50, 16, 21);
  step.Set("Associate", Identifier{"Latency"}).Set("Min", std::int64_t{1}).Set("Max", std::int64_t{50}).Set(
      "Position", std::int64_t{5});
  // These four go into the group and not the sheet. The sheet's loop below then adds the group
  // with them inside.
  for (Component* c : {&size, &latencyLabel, &latency, &step}) group.Add(std::move(*c));
  Component shape = Control("TShape", "Marker", 8, 100, 40, 40);
  shape.Set("Shape", Identifier{"stCircle"}).Set("Brush.Color", Identifier{"clLime"});
  Component box = Captioned("TPanel", "Note", "Settings can be changed later.", 56, 100, 409, 40);
  box.Set("BevelOuter", Identifier{"bvLowered"});
  Component frame = Control("TBevel", "Frame", 8, 150, 457, 56);
  frame.Set("Shape", Identifier{"bsFrame"});
  // The label lies inside the Frame bevel's rectangle (8 to 465, 150 to 206) but is its sibling,
  // not its child.
  Component framed = Captioned("TLabel", "FramedText", "A bevel frame around this text.", 20, 170, 300, 13);
  for (Component* c : {&extras, &group, &shape, &box, &frame, &framed}) sheet.Add(std::move(*c));
  return sheet;
}

}  // namespace

// The client area is 497 by 360. From top to bottom: header 0 to 58, line at 58, pages 66 to 310,
// line at 318, buttons from 328 to 351.
ui::FormModel WizardPageForm() {
  Component form("TWizardPage", "WizardPage");
  form.Set("BorderStyle", Identifier{"bsDialog"})
      .Set("Caption", std::string(kWizardCaption))
      .Set("Left", std::int64_t{150})
      .Set("Top", std::int64_t{100})
      .Set("ClientWidth", std::int64_t{497})
      .Set("ClientHeight", std::int64_t{360})
      .Set("Font.Name", std::string("Tahoma"))
      .Set("Font.Size", std::int64_t{8});
  form.Add(Header());
  form.Add(Line("HeaderLine", 58));
  Component pages = Control("TPageControl", "Pages", 8, 66, 481, 244);
  // ActivePage names a sheet by identifier, so it has to match the sheet's component name exactly.
  pages.Set("ActivePage", Identifier{"ComponentsSheet"}).Set("TabOrder", std::int64_t{0});
  pages.Add(ComponentsSheet());
  pages.Add(OptionsSheet());
  form.Add(std::move(pages));
  form.Add(Line("ButtonLine", 318));
  // Back and Next touch (248+75=323). Cancel starts 16 pixels after Next ends (398 to 414) and
  // stops 8 pixels from the right edge (414+75=489).
  Component back = Captioned("TButton", "Back", "< &Back", 248, 328, 75, 23);
  back.Set("TabOrder", std::int64_t{1});
  Component next = Captioned("TButton", "Next", "&Next >", 323, 328, 75, 23);
  next.Set("Default", true).Set("TabOrder", std::int64_t{2});
  Component cancel = Captioned("TButton", "Cancel", "Cancel", 414, 328, 75, 23);
  cancel.Set("Cancel", true).Set("TabOrder", std::int64_t{3});
  for (Component* c : {&back, &next, &cancel}) form.Add(std::move(*c));
  return {std::move(form)};
}

std::vector<std::string> WizardFeatures() {
  return {"ASIO driver", "ASIO driver\\32-bit hosts", "ASIO driver\\64-bit hosts", "Control panel",
          "Documentation", "Documentation\\Quick start"};
}

}  // namespace zev::win32::test
