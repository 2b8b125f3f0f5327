#pragma once
// The two 32 x 32 pictures of the preparation window as bitmap files. Their background is the
// bottom-left pixel's colour, which a transparent image replaces by the window's.
#include <string>

namespace zev {

// An open cardboard box with a disc coming out of it: Windows XP and later.
std::string SetupBoxPicture();
// A monitor with a floppy disk in the 16-colour palette: older systems.
std::string ClassicSetupPicture();

}  // namespace zev
