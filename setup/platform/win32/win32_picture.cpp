/*
 * Turns an in-memory bitmap file into a top-down 24-bit DIB section. After checking the file is
 * complete, it copies the file's info header and pixels into 4-byte-aligned buffers, creates a DIB
 * section of the same size, and has GDI convert the pixels into it with StretchDIBits through a
 * memory DC. Once GDI has flushed, the pixels are edited directly when a background colour
 * replaces the colour of the bottom-left pixel.
 */
#include "setup/platform/win32/win32_picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/bitmap_file.h"

namespace zev::win32 {
namespace {

// The bitmap file header; the info header starts right after it.
constexpr std::size_t kFileHeaderSize = 14;

std::uint32_t PixelOffset(std::string_view file) {
  std::uint32_t offset = 0;
  // The pixel data's offset is stored at bytes 10 to 13 of the file header, copied out because it
  // is not aligned.
  std::memcpy(&offset, file.data() + 10, sizeof(offset));
  return offset;
}

void ReplaceColour(std::uint8_t* pixels, int width, int height, COLORREF by) {
  // Rows are padded to four bytes; e.g. width 5 gives 15 bytes, padded to 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // The target is top-down, so the last row in memory is the picture's bottom row and its first
  // pixel is the key.
  const std::uint8_t* key = pixels + stride * static_cast<std::size_t>(height - 1);  // bottom left
  const std::uint8_t blue = key[0], green = key[1], red = key[2];
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
      // DIB pixels are stored blue, green, red.
      if (pixel[0] != blue || pixel[1] != green || pixel[2] != red) continue;
      pixel[0] = GetBValue(by);
      pixel[1] = GetGValue(by);
      pixel[2] = GetRValue(by);
    }
  }
}

}  // namespace

UniqueBitmap CreatePicture(std::string_view bitmapFile, std::optional<COLORREF> background) {
  std::optional<platform::Size> size = ui::CompleteBitmapSize(bitmapFile);
  if (!size) throw Error("The picture is not a complete bitmap");
  // Headers and pixels copied to aligned memory: the system reads them as structures.
  const std::uint32_t pixelOffset = PixelOffset(bitmapFile);
  // Rounded up to whole words; e.g. a pixel offset of 54 leaves a 40-byte header, 10 words.
  std::vector<std::uint32_t> header((pixelOffset - kFileHeaderSize + 3) / 4);
  std::memcpy(header.data(), bitmapFile.data() + kFileHeaderSize, pixelOffset - kFileHeaderSize);
  std::vector<std::uint32_t> source((bitmapFile.size() - pixelOffset + 3) / 4);
  std::memcpy(source.data(), bitmapFile.data() + pixelOffset, bitmapFile.size() - pixelOffset);

  BITMAPINFO target{};
  target.bmiHeader.biSize = sizeof(target.bmiHeader);
  target.bmiHeader.biWidth = size->width;
  target.bmiHeader.biHeight = -size->height;  // top-down
  target.bmiHeader.biPlanes = 1;
  // Always 24 bits, whatever the file's depth; StretchDIBits converts to it.
  target.bmiHeader.biBitCount = 24;
  target.bmiHeader.biCompression = BI_RGB;
  WindowDc screen(nullptr);
  void* pixels = nullptr;
  UniqueBitmap picture(CreateDIBSection(screen.Get(), &target, DIB_RGB_COLORS, &pixels, nullptr, 0));
  UniqueMemoryDc dc(CreateCompatibleDC(screen.Get()));
  // Either failure ends with an error; nothing is returned half made.
  if (!picture || !dc) throw Error("The system has no room for a picture of this size");
  {
    ObjectSelection selection(dc.Get(), picture.Get());
    int lines = StretchDIBits(dc.Get(), 0, 0, size->width, size->height, 0, 0, size->width,
                              size->height, source.data(),
                              reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                              SRCCOPY);
    // Drawing no lines counts as a failure as well as GDI_ERROR.
    if (lines == 0 || lines == static_cast<int>(GDI_ERROR))
      throw Error("The system cannot draw the picture");
  }
  // Finishes GDI's pending drawing before the pixels are read and written directly.
  GdiFlush();
  if (background) ReplaceColour(static_cast<std::uint8_t*>(pixels), size->width, size->height, *background);
  return picture;
}

}  // namespace zev::win32
