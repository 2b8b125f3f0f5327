#pragma once

namespace zev::platform {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Point {
  int left = 0;
  int top = 0;
  bool operator==(const Point&) const = default;
};

// A window's or control's place: left and top in its parent's client area (on the screen for a
// top-level window), then its outer width and height.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Point TopLeft() const { return {left, top}; }
  Size Extent() const { return {width, height}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace zev::platform
