#pragma once
// The start-up windows as form models: the splash window with the package's bitmap, and the
// preparation window with its text, picture and progress bar.
#include <string>
#include <string_view>

#include "setup/ui/form_model.h"

namespace zev {

// Component names, for applying state and reading it back.
inline constexpr char kSplashForm[] = "SetupSplash";
inline constexpr char kSplashImage[] = "Image";
inline constexpr char kPreparationForm[] = "SetupInit";
inline constexpr char kPreparationText[] = "Label1";
inline constexpr char kModernPicture[] = "Image1";   // Windows XP and later
inline constexpr char kClassicPicture[] = "Image2";  // older systems
inline constexpr char kPreparationProgress[] = "ProgressBar";

// No border; one picture at 0,0 the size of the bitmap, and the window the size of the picture.
ui::FormModel SplashForm(std::string_view bitmapFile);

// A fixed single border without title-bar buttons around a 369 x 89 client area in Tahoma 8 pt:
// the caption, the word-wrapped message, one of the two pictures and the progress bar.
ui::FormModel PreparationForm(const std::string& caption, const std::string& message,
                              bool modernPicture);

}  // namespace zev
