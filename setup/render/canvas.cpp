/*
 * Draws into a Canvas, which owns one PixelImage and a clip rectangle that SetClip keeps inside
 * the picture. Every drawing call either intersects its area with the clip or goes through Plot,
 * which drops pixels outside it, so shapes may lie partly or wholly off the picture. Ellipses and
 * rounded rectangles share DrawShape: it tests each pixel of the shape's box against an inside
 * predicate, and a pixel with a neighbour outside the shape takes the outline colour. ScopedClip
 * narrows the clip and puts the saved one back on destruction, so nested scopes restore correctly
 * when they end in reverse order.
 */
#include "setup/render/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace zev::render {
namespace {

using platform::Rect;

// Pixel (x, y) lies in the ellipse filling r. Doubled coordinates of pixel centres keep the
// test in integers for odd and even sizes alike.
bool InEllipse(const Rect& r, int x, int y) {
  const std::int64_t w = r.width, h = r.height;
  const std::int64_t dx = 2 * static_cast<std::int64_t>(x - r.left) + 1 - w;
  const std::int64_t dy = 2 * static_cast<std::int64_t>(y - r.top) + 1 - h;
  // This is (dx/w)² + (dy/h)² <= 1 multiplied out; 64-bit terms keep the fourth-power products
  // from overflowing. For a 4 by 2 box, the top-left pixel gives dx = -3 and dy = -1, so 9·4 +
  // 1·16 = 52 <= 64, and it is inside.
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// Pixel (x, y) lies in the rectangle with corners rounded by ellipses of 2 rx by 2 ry.
bool InRoundRect(const Rect& r, int rx, int ry, int x, int y) {
  if (!Contains(r, x, y)) return false;
  // Radii larger than half the rectangle are clamped so the corner ellipses meet. With a width of
  // 10 and rx 8, cornerWidth is 10 and every column lies in a left or right corner band.
  const int cornerWidth = std::min(2 * rx, r.width), cornerHeight = std::min(2 * ry, r.height);
  const bool left = x < r.left + cornerWidth / 2, right = x >= r.left + r.width - cornerWidth / 2;
  const bool top = y < r.top + cornerHeight / 2, bottom = y >= r.top + r.height - cornerHeight / 2;
  // A pixel outside both a horizontal and a vertical corner band lies in the straight part of the
  // shape.
  if (!(left || right) || !(top || bottom)) return true;
  // The box of the corner ellipse is anchored at the corner the pixel lies nearest.
  const Rect corner{left ? r.left : r.left + r.width - cornerWidth,
                    top ? r.top : r.top + r.height - cornerHeight, cornerWidth, cornerHeight};
  return InEllipse(corner, x, y);
}

// Fills the pixels of r the shape holds, and outlines those with a neighbour outside it.
template <typename Inside>
void DrawShape(Canvas& canvas, const Rect& r, Inside inside, std::optional<Rgb> fill, std::optional<Rgb> outline) {
  const Rect area = Intersect(r, canvas.Clip());
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (!inside(x, y)) continue;
      // Neighbours are tested against the shape, not the clip, so no outline appears along the
      // clip's border. Pixels on the rectangle's own border always count as edge because the
      // predicates are false outside r.
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      // Without an outline, edge pixels take the fill. Without a fill, interior pixels are left
      // untouched.
      if (edge && outline) canvas.Plot(x, y, *outline);
      else if (fill) canvas.Plot(x, y, *fill);
    }
  }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::min(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top + a.height, b.top + b.height);
  // An empty result keeps the larger left and top, so loops over it run zero times.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

bool Contains(const Rect& r, int x, int y) {
  return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height;
}

Canvas::Canvas(int width, int height, Rgb background)
    : image_{std::max(0, width), std::max(0, height), {}}, clip_{0, 0, image_.width, image_.height} {
  image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height, background);
}

void Canvas::SetClip(const Rect& clip) { clip_ = Intersect(clip, {0, 0, image_.width, image_.height}); }

void Canvas::Plot(int x, int y, Rgb colour) {
  if (Contains(clip_, x, y)) image_.pixels[static_cast<std::size_t>(y) * image_.width + x] = colour;
}

void Canvas::FillRect(const Rect& r, Rgb colour) {
  const Rect area = Intersect(r, clip_);
  for (int y = area.top; y < area.top + area.height; ++y) {
    // The row arithmetic stays in range only because the clip never reaches past the picture.
    auto row = image_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image_.width;
    std::fill(row + area.left, row + area.left + area.width, colour);
  }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb colour) {
  // This is the integer line step. dy is kept negative and error tracks dx + dy. From (0,0) to
  // (2,1): error starts at 1; the first step moves both x and y, the second moves only x. The
  // pixels drawn are (0,0), (1,1) and (2,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    // Both steps can happen in one turn, which gives a diagonal move.
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void Canvas::FrameRect(const Rect& r, Rgb colour) { EdgeRing(r, {colour, colour}); }

void Canvas::EdgeRing(const Rect& r, EdgeColours colours) {
  // The bottom and right lines are drawn last, so the top-right and bottom-left corner pixels take
  // bottomRight.
  if (r.width <= 0 || r.height <= 0) return;
  const int right = r.left + r.width - 1, bottom = r.top + r.height - 1;
  FillRect({r.left, r.top, r.width, 1}, colours.topLeft);
  FillRect({r.left, r.top, 1, r.height}, colours.topLeft);
  FillRect({r.left, bottom, r.width, 1}, colours.bottomRight);
  FillRect({right, r.top, 1, r.height}, colours.bottomRight);
}

void Canvas::Ellipse(const Rect& r, std::optional<Rgb> fill, std::optional<Rgb> outline) {
  auto inside = [&](int x, int y) { return Contains(r, x, y) && InEllipse(r, x, y); };
  DrawShape(*this, r, inside, fill, outline);
}

void Canvas::RoundRect(const Rect& r, int radiusX, int radiusY, std::optional<Rgb> fill,
                       std::optional<Rgb> outline) {
  auto inside = [&](int x, int y) { return InRoundRect(r, radiusX, radiusY, x, y); };
  DrawShape(*this, r, inside, fill, outline);
}

void Canvas::Blit(const PixelImage& image, const Rect& from, const Rect& to, std::optional<Rgb> transparent) {
  if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
  const Rect area = Intersect(to, clip_);
  for (int y = area.top; y < area.top + area.height; ++y) {
    // Each target pixel maps back by scaling its offset and rounding down. A source 2 rows high
    // drawn 4 rows high reads rows 0, 0, 1, 1. Source pixels outside the image are skipped, so
    // `from` may reach past it.
    const std::int64_t sy = from.top + static_cast<std::int64_t>(y - to.top) * from.height / to.height;
    if (sy < 0 || sy >= image.height) continue;
    for (int x = area.left; x < area.left + area.width; ++x) {
      const std::int64_t sx = from.left + static_cast<std::int64_t>(x - to.left) * from.width / to.width;
      if (sx < 0 || sx >= image.width) continue;
      const Rgb colour = image.At(static_cast<int>(sx), static_cast<int>(sy));
      if (transparent && colour == *transparent) continue;
      Plot(x, y, colour);
    }
  }
}

ScopedClip::ScopedClip(Canvas& canvas, const Rect& r) : canvas_(canvas), saved_(canvas.Clip()) {
  // Intersecting with the saved clip means a ScopedClip can only narrow the clip, never widen it.
  canvas_.SetClip(Intersect(saved_, r));
}

ScopedClip::~ScopedClip() { canvas_.SetClip(saved_); }

}  // namespace zev::render
