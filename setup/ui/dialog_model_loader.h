#pragma once
// A form file read into the model a dialog is built from. The file is the whole dialog:
// 'inherited' and 'inline' objects load as ordinary objects with the values this file gives
// (there is no ancestor form to take the rest from).
#include <string_view>

#include "setup/ui/form_file.h"
#include "setup/ui/form_model.h"

namespace zev::ui {

// Every object becomes a Component (the root is the form, whatever its class); every object
// below it must be of a class of DialogClasses(). Values map to the model's types:
//   integer -> int64; string -> Windows-1252 text (Utf16ToWindows1252); True/False -> bool;
//   identifier -> Identifier; nil -> Identifier "nil" (kept, so a later stage can tell an
//   explicit nil from an absent property); set -> IdentifierSet; binary -> BinaryData;
//   float -> its shortest decimal text that reads back to the same double ("0.5", "1e+20"),
//   as nothing in a dialog computes with floats yet;
//   list of strings and numbers -> TextList, a line per item (numbers as text, as a float alone
//   is; DesignSize = (400 300) is such a list).
// Collections and lists of other values have no place in the model and are refused.
// Errors are zev::Error naming the file and the object's line (text form) or offset (binary
// form); nothing is returned half-loaded.
FormModel LoadDialogModel(const FormFile& file, std::string_view fileName);

}  // namespace zev::ui
