#pragma once
// The folder controls of a page: file list, directory list and drive box, shell tree, shell
// list and shell combo. Each shows a location the form keeps (DialogForm::folderLocations) and
// takes its items from the file system, so every window system shows the same lists:
//
//   file list      the names of the location's files
//   directory list the location's folders from its drive down, then its sub-folders, each as
//                  a full path ("C:\", "C:\Program Files", "C:\Program Files\Common Files")
//   drive box      the roots of the drives that exist ("C:\", "D:\")
//   shell tree     the same folders as the directory list, as tree nodes whose path is the
//                  folder's own ("C:", "C:\Program Files", ...); drive folders only
//   shell list     the names of the location's entries, folders first
//   shell combo    the drive roots, with the location's folders below its drive after it
//
// Names sort ignoring case. The location's own item is selected, except in the file and shell
// lists, whose selection is the user's.
#include <optional>
#include <string>

#include "setup/ui/control_binding.h"

namespace zev::ui {

bool IsFolderControl(const Component& control);

// Prepare: the bound value or, with Tag 1, TARGETDIR's deepest existing folder chooses the
// location when it exists; then the items are read anew.
void PrepareFolderControl(Binding& binding, const Component& control);

// The user picked an item: the location follows it and the bound variable takes the class's
// value (file name, directory, drive, selected path).
void WriteFolderControl(Binding& binding, const Component& control);

// Tag-100 sync: shows the value when it names an existing folder (the file list: also a file,
// which it selects; the drive box: a path on a drive that exists).
void FollowFolderControl(Binding& binding, const Component& control, const std::string& value);

// The folder a Tag-1 folder control hands on as the installation folder after the user's
// change: the selected file's folder, the selected entry's path, or the location. Nothing
// when there is none.
std::optional<std::string> ChosenFolder(Binding& binding, const Component& control);

}  // namespace zev::ui
