#pragma once
// Picture.Data of an image as form files hold it: the picture class's name as a length-prefixed
// text, then that class's data; a bitmap's data is the size of its file and the file.
#include <string>
#include <string_view>

namespace zev::ui {

std::string BitmapPictureData(std::string_view bitmapFile);

// The bitmap file inside Picture.Data. Error naming `owner` when the data holds another kind of
// picture or is cut short; the file itself is not checked here.
std::string_view BitmapFileOfPicture(std::string_view data, const std::string& owner);

}  // namespace zev::ui
