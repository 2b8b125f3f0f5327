/*
 * Maps each component class a dialog file may hold below its form to the kind of control it
 * becomes, and looks a class up by name. DialogClasses exposes the whole table as a span.
 * FindDialogClass scans the same table in order and returns a pointer into the static array, so
 * the row it returns stays valid for the whole run.
 */
#include "setup/ui/dialog_classes.h"

#include <algorithm>

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

using K = ControlKind;
// Thirty-nine rows with distinct names; several classes share a kind. TBitBtn, TSpeedButton and
// TRzBmpButton all become Button. The form's own class is not listed: the loader checks only the
// objects below the root.
constexpr DialogClass kDialogClasses[] = {
    {"TLabel", K::Label},
    {"TEdit", K::Edit},
    {"TMemo", K::Memo},
    {"TButton", K::Button},
    {"TRzCheckBox", K::CheckBox},
    {"TRzRadioButton", K::RadioButton},
    {"TListBox", K::ListBox},
    {"TComboBox", K::ComboBox},
    {"TGroupBox", K::GroupBox},
    {"TPanel", K::Panel},
    {"TBitBtn", K::Button},
    {"TSpeedButton", K::Button},
    {"TMaskEdit", K::Edit},
    {"TImage", K::Image},
    {"TShape", K::Shape},
    {"TBevel", K::Bevel},
    {"TStaticText", K::Label},
    {"TGauge", K::ProgressBar},
    {"TPageControl", K::PageControl},
    {"TTabSheet", K::TabSheet},
    {"TRichEdit", K::Memo},
    {"TTrackBar", K::TrackBar},
    {"TProgressBar", K::ProgressBar},
    {"TUpDown", K::UpDown},
    {"TAnimate", K::Placeholder},
    {"TCheckListBox", K::CheckListBox},
    {"TTreeView", K::TreeView},
    {"THTMLViewer", K::Placeholder},
    {"TFileListBox", K::ListBox},
    {"TDirectoryListBox", K::ListBox},
    {"TDriveComboBox", K::ComboBox},
    {"TFilterComboBox", K::ComboBox},
    {"TPTShellTree", K::TreeView},
    {"TPTShellList", K::ListBox},
    {"TPTShellCombo", K::ComboBox},
    {"TFlashFrame", K::Placeholder},
    {"TRzFormShape", K::Bevel},
    {"TRzBmpButton", K::Button},
    {"TVistaGlass", K::NonVisual},
};

}  // namespace

std::span<const DialogClass> DialogClasses() { return kDialogClasses; }

const DialogClass* FindDialogClass(std::string_view className) {
  // A linear scan over the rows, comparing names with EqualsIgnoreCase, so "tedit" finds the TEdit
  // row.
  const auto* it = std::find_if(std::begin(kDialogClasses), std::end(kDialogClasses),
                                [&](const DialogClass& row) { return EqualsIgnoreCase(row.name, className); });
  return it == std::end(kDialogClasses) ? nullptr : it;
}

}  // namespace zev::ui
