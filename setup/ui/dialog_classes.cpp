#include "setup/ui/dialog_classes.h"

#include <algorithm>

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

constexpr DialogClass kDialogClasses[] = {
    {"TLabel"},          {"TEdit"},          {"TMemo"},          {"TButton"},
    {"TRzCheckBox"},     {"TRzRadioButton"}, {"TListBox"},       {"TComboBox"},
    {"TGroupBox"},       {"TPanel"},         {"TBitBtn"},        {"TSpeedButton"},
    {"TMaskEdit"},       {"TImage"},         {"TShape"},         {"TBevel"},
    {"TStaticText"},     {"TGauge"},         {"TPageControl"},   {"TTabSheet"},
    {"TRichEdit"},       {"TTrackBar"},      {"TProgressBar"},   {"TUpDown"},
    {"TAnimate"},        {"TCheckListBox"},  {"TTreeView"},      {"THTMLViewer"},
    {"TFileListBox"},    {"TDirectoryListBox"}, {"TDriveComboBox"}, {"TFilterComboBox"},
    {"TPTShellTree"},    {"TPTShellList"},   {"TPTShellCombo"},  {"TFlashFrame"},
    {"TRzFormShape"},    {"TRzBmpButton"},   {"TVistaGlass"},
};

}  // namespace

std::span<const DialogClass> DialogClasses() { return kDialogClasses; }

const DialogClass* FindDialogClass(std::string_view className) {
  const auto* it = std::find_if(std::begin(kDialogClasses), std::end(kDialogClasses),
                                [&](const DialogClass& row) { return EqualsIgnoreCase(row.name, className); });
  return it == std::end(kDialogClasses) ? nullptr : it;
}

}  // namespace zev::ui
