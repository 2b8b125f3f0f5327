#pragma once
// A 24-bit picture to draw pages on without a display: rectangles, lines, 3-D edges, ellipses,
// rounded rectangles and bitmaps, all clipped to the current clip rectangle.
#include <cstdint>
#include <optional>
#include <vector>

#include "setup/platform/geometry.h"

namespace zev::render {

// 0xRRGGBB.
using Rgb = std::uint32_t;

// Pixels row by row from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The rectangle both cover; an empty one (width or height 0) when they do not meet.
platform::Rect Intersect(const platform::Rect& a, const platform::Rect& b);
bool Contains(const platform::Rect& r, int x, int y);

// The two colours of one ring of a 3-D edge.
struct EdgeColours {
  Rgb topLeft;
  Rgb bottomRight;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const PixelImage& Image() const { return image_; }
  Rgb At(int x, int y) const { return image_.At(x, y); }

  // Drawing lands only inside the clip, which never reaches past the picture.
  const platform::Rect& Clip() const { return clip_; }
  void SetClip(const platform::Rect& clip);

  void Plot(int x, int y, Rgb colour);
  void FillRect(const platform::Rect& r, Rgb colour);
  // Both ends included.
  void Line(int x0, int y0, int x1, int y1, Rgb colour);
  // A one-pixel outline just inside the rectangle.
  void FrameRect(const platform::Rect& r, Rgb colour);
  // One ring of a 3-D edge just inside the rectangle: top and left lines in one colour, bottom
  // and right in the other.
  void EdgeRing(const platform::Rect& r, EdgeColours colours);
  // Ellipse inside the rectangle: filled, outlined, or both.
  void Ellipse(const platform::Rect& r, std::optional<Rgb> fill, std::optional<Rgb> outline);
  // Corners rounded with the given radii.
  void RoundRect(const platform::Rect& r, int radiusX, int radiusY, std::optional<Rgb> fill,
                 std::optional<Rgb> outline);
  // The part `from` of the image into `to`, stretched nearest-neighbour when the sizes differ;
  // source pixels of the transparent colour are left out.
  void Blit(const PixelImage& image, const platform::Rect& from, const platform::Rect& to,
            std::optional<Rgb> transparent = std::nullopt);

 private:
  PixelImage image_;
  platform::Rect clip_;
};

// Narrows the canvas's clip to a rectangle while it lives; the clip before comes back after.
class ScopedClip {
 public:
  ScopedClip(Canvas& canvas, const platform::Rect& r);
  ~ScopedClip();
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  Canvas& canvas_;
  platform::Rect saved_;
};

}  // namespace zev::render
