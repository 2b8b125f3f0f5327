#include "setup/commands/dialog_commands.h"

#include "setup/platform/text_util.h"

namespace zev {
namespace {

constexpr std::string_view kDisplayPhase = "Display Dialog";
constexpr std::string_view kResultPhase = "Display Dialog Action";

// The text the result variable receives for a page's result code.
std::string ResultText(const DialogAnswer& answer) {
  switch (answer.code) {
    case 0: return "NOTMODAL";
    case 2: return "CANCEL";
    case 6: return "NEXT";
    case 7: return "BACK";
    case 8: return ToUpperAscii(answer.customResult);
    default: return std::to_string(answer.code);
  }
}

// Parameter 4 names a variable (bare or as $NAME$); when its truth equals parameter 6's, the
// page is skipped. An undefined variable reads as empty, which is false.
bool Skipped(Command& c) {
  const std::string& condition = c.Raw(4);
  if (condition.empty()) return false;
  const std::string value = c.Vars().GetVariable(VariableNameOf(condition));
  return IsTrue(value) == IsTrue(c.Raw(6));
}

void DisplayDialog(Command& c) {
  if (Skipped(c)) return;
  const bool wizard = c.Flow().WizardActive();
  const DialogMode mode = wizard ? DialogMode::Wizard : IsTrue(c.Raw(3)) ? DialogMode::Modal : DialogMode::Modeless;
  DialogAnswer answer = c.Context().Dialogs().Display(c.Index(), mode);
  if (mode != DialogMode::Wizard)
    c.Vars().SetVariable("WINDOWHANDLE", std::to_string(answer.window), kDisplayPhase);
  const std::string result = ResultText(answer);
  c.StoreNamed(ToUpperAscii(c.ResultName(2)), result, kResultPhase);
  if (wizard) c.Flow().DialogReturned(result);
}

void HideDialog(Command& c) {
  c.Context().Dialogs().Hide();
  c.Vars().SetVariable("WINDOWHANDLE", "0", "Hide Dialog");
}

const CommandSpec kDialogCommands[] = {
    {"Display Dialog", DisplayDialog},
    {"Hide Dialog", HideDialog},
};

}  // namespace

std::span<const CommandSpec> DialogCommands() { return kDialogCommands; }

}  // namespace zev
