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

// The class name at the start of Picture.Data ("TBitmap", "TIcon", "TJPEGImage" ...). Error
// naming `owner` when the data is cut short.
std::string PictureClassOf(std::string_view data, const std::string& owner);

// Glyph.Data of a button holds a bitmap's data alone: the size of its file and the file (empty
// for no glyph). Error naming `owner` when it is cut short.
std::string_view BitmapFileOfGlyph(std::string_view data, const std::string& owner);

}  // namespace zev::ui
