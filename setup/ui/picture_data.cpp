/*
 * Builds and takes apart the layout of picture data: one length byte, the class name, a four-byte
 * little-endian file size, then the file bytes. The readers return views into the caller's data,
 * which must outlive them.
 */
#include "setup/ui/picture_data.h"

#include <cstdint>

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

constexpr std::string_view kBitmapClass = "TBitmap";
constexpr std::size_t kSizeField = 4;

}  // namespace

std::string BitmapPictureData(std::string_view bitmapFile) {
  // The class name's length goes in the first byte; "TBitmap" gives 7.
  std::string data(1, static_cast<char>(kBitmapClass.size()));
  data += kBitmapClass;
  auto size = static_cast<std::uint32_t>(bitmapFile.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((size >> (8 * i)) & 0xFF);
  data += bitmapFile;
  return data;
}

std::string PictureClassOf(std::string_view data, const std::string& owner) {
  const std::size_t nameLength = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  // Data that is empty, or shorter than its name claims (length 7 with only four name bytes), is
  // damage.
  if (data.empty() || data.size() < 1 + nameLength) throw Error("The picture of " + owner + " is damaged");
  return std::string(data.substr(1, nameLength));
}

std::string_view BitmapFileOfPicture(std::string_view data, const std::string& owner) {
  std::string pictureClass = PictureClassOf(data, owner);
  if (pictureClass != kBitmapClass)
    throw Error("The picture of " + owner + " is a " + pictureClass + "; only bitmaps can be shown");
  return BitmapFileOfGlyph(data.substr(1 + pictureClass.size()), owner);
}

std::string_view BitmapFileOfGlyph(std::string_view rest, const std::string& owner) {
  if (rest.size() < kSizeField) throw Error("The picture of " + owner + " is damaged");
  std::uint64_t size = 0;
  for (std::size_t i = 0; i < kSizeField; ++i)
    size |= std::uint64_t{static_cast<unsigned char>(rest[i])} << (8 * i);
  rest.remove_prefix(kSizeField);
  // Bytes after the file are ignored.
  if (size > rest.size()) throw Error("The picture of " + owner + " is cut short");
  return rest.substr(0, size);
}

}  // namespace zev::ui
