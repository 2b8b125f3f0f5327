// The canvas: each way of drawing stays inside the clip (and the picture), nested clips narrow
// and come back, and the shapes land where they should.
#include "setup/render/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zev::render {
namespace {

using platform::Rect;

constexpr Rgb kPaper = 0xFFFFFF;
constexpr Rgb kInk = 0x102030;

// Pixels other than the paper, outside the rectangle.
int InkOutside(const Canvas& canvas, const Rect& r) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (!Contains(r, x, y) && canvas.At(x, y) != kPaper) ++count;
  return count;
}

int InkInside(const Canvas& canvas, const Rect& r) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (Contains(r, x, y) && canvas.At(x, y) != kPaper) ++count;
  return count;
}

// A width x height image of one colour; the cast to size_t comes before the multiply.
PixelImage Solid(int width, int height, Rgb colour) {
  return {width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * height, colour)};
}

// One way of drawing, run once unclipped and again under each clip.
struct Drawing {
  const char* name;
  bool coversAll;  // inks every pixel of the canvas when nothing clips it
  std::function<void(Canvas&)> draw;
};

// Each reaches past the canvas's edges.
const Drawing kDrawings[] = {
    {"fill", true, [](Canvas& c) { c.FillRect({-5, -5, 60, 60}, kInk); }},
    {"plot", false, [](Canvas& c) { for (int i = -3; i < 50; ++i) c.Plot(i, i, kInk); }},
    {"line", false, [](Canvas& c) { c.Line(-10, -3, 60, 45, kInk); }},
    {"frame", false, [](Canvas& c) { c.FrameRect({2, 2, 36, 26}, kInk); }},
    {"edge", false, [](Canvas& c) { c.EdgeRing({1, 1, 45, 35}, {kInk, 0x405060}); }},
    {"ellipse", false, [](Canvas& c) { c.Ellipse({-8, -4, 56, 38}, kInk, 0x405060); }},
    {"round rectangle", false, [](Canvas& c) { c.RoundRect({-2, 1, 44, 28}, 6, 6, kInk, 0x405060); }},
    {"blit", true, [](Canvas& c) { c.Blit(Solid(4, 4, kInk), {0, 0, 4, 4}, {-10, -10, 70, 70}); }},
    {"blit past the source", false, [](Canvas& c) { c.Blit(Solid(4, 4, kInk), {-2, -2, 9, 9}, {0, 0, 40, 30}); }},
};

// The clips cover five cases: inside the canvas, exactly the canvas, past the bottom-right
// (visible 10 x 10 at 30,20), past the top-left (visible 3 x 3 at 0,0), and zero width.
TEST(CanvasTest, EveryDrawingStaysInsideTheClip) {
  const Rect clips[] = {{10, 8, 15, 9}, {0, 0, 40, 30}, {30, 20, 50, 50}, {-5, -5, 8, 8}, {12, 12, 0, 5}};
  for (const Drawing& drawing : kDrawings) {
    Canvas whole(40, 30, kPaper);
    drawing.draw(whole);
    // A drawing that inked nothing unclipped would pass every check below, so this first makes
    // sure there is something to compare.
    ASSERT_GT(InkInside(whole, {0, 0, 40, 30}), 0) << drawing.name << " draws something unclipped";
    for (const Rect& clip : clips) {
      SCOPED_TRACE(std::string(drawing.name) + " in " + std::to_string(clip.left) + "," + std::to_string(clip.top) +
                   " " + std::to_string(clip.width) + "x" + std::to_string(clip.height));
      Canvas canvas(40, 30, kPaper);
      canvas.SetClip(clip);
      drawing.draw(canvas);
      // Clip() must equal the requested clip cut to the 40 x 30 canvas: {30, 20, 50, 50} gives
      // {30, 20, 10, 10}.
      const Rect visible = Intersect(clip, {0, 0, 40, 30});
      EXPECT_EQ(canvas.Clip(), visible) << "the clip never reaches past the picture";
      EXPECT_EQ(InkOutside(canvas, visible), 0);
      // What it draws inside the clip is what it draws there unclipped.
      for (int y = visible.top; y < visible.top + visible.height; ++y)
        for (int x = visible.left; x < visible.left + visible.width; ++x)
          ASSERT_EQ(canvas.At(x, y), whole.At(x, y)) << x << "," << y;
      // Fill and the stretched blit ink every visible pixel, so their count equals the area; a
      // zero-width clip expects 0.
      if (drawing.coversAll) {
        EXPECT_EQ(InkInside(canvas, visible), visible.width * visible.height);
      }
    }
  }
}

// Each ScopedClip narrows the canvas's current clip and puts back the previous clip when it leaves
// scope.
TEST(CanvasTest, ScopedClipsNarrowAndComeBack) {
  Canvas canvas(40, 30, kPaper);
  {
    ScopedClip outer(canvas, {5, 5, 20, 20});
    {
      // {15, 0, 40, 12} against {5, 5, 20, 20} keeps x 15..24 and y 5..11, giving {15, 5, 10, 7}.
      ScopedClip inner(canvas, {15, 0, 40, 12});
      EXPECT_EQ(canvas.Clip(), (Rect{15, 5, 10, 7}));
      // Fills only the 10 x 7 = 70 pixels of the clip.
      canvas.FillRect({0, 0, 40, 30}, kInk);
    }
    EXPECT_EQ(canvas.Clip(), (Rect{5, 5, 20, 20}));
    // Opened after inner has closed, so it narrows outer's clip and is undone before outer is.
    ScopedClip apart(canvas, {30, 0, 5, 5});
    EXPECT_EQ(canvas.Clip().width * canvas.Clip().height, 0) << "clips that do not meet leave nothing";
    // The clip is empty, so this green fill leaves no pixel, and the counts after the block see
    // only the 70 ink pixels.
    canvas.FillRect({0, 0, 40, 30}, 0x00FF00);
  }
  EXPECT_EQ(canvas.Clip(), (Rect{0, 0, 40, 30}));
  EXPECT_EQ(InkOutside(canvas, {15, 5, 10, 7}), 0);
  EXPECT_EQ(InkInside(canvas, {15, 5, 10, 7}), 70);
}

TEST(CanvasTest, EdgesPutTheirColoursOnTheirSides) {
  Canvas canvas(10, 8, kPaper);
  // The ring spans x 1..8 and y 1..6. The first colour goes on the top and left edges and the
  // second on the right and bottom, the bottom-right corner (8, 6) included.
  canvas.EdgeRing({1, 1, 8, 6}, {0x111111, 0x222222});
  EXPECT_EQ(canvas.At(1, 1), 0x111111u);
  EXPECT_EQ(canvas.At(5, 1), 0x111111u);
  EXPECT_EQ(canvas.At(1, 5), 0x111111u);
  EXPECT_EQ(canvas.At(8, 3), 0x222222u);
  EXPECT_EQ(canvas.At(4, 6), 0x222222u);
  EXPECT_EQ(canvas.At(8, 6), 0x222222u);
  EXPECT_EQ(canvas.At(4, 3), kPaper) << "only the ring";
  EXPECT_EQ(canvas.At(0, 0), kPaper);
}

TEST(CanvasTest, EllipsesAreSymmetricAndRound) {
  // An odd square, an even square and a wide rectangle, so mirror symmetry is checked both with
  // and without a centre pixel.
  for (const Rect r : {Rect{0, 0, 13, 13}, Rect{0, 0, 12, 12}, Rect{0, 0, 21, 9}}) {
    Canvas canvas(r.width, r.height, kPaper);
    // Filled with kInk and outlined in black, so fill and outline can be told apart.
    canvas.Ellipse(r, kInk, 0x000000);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        // Mirrors across the vertical and horizontal centre lines: at width 13, x 0 pairs with x
        // 12.
        ASSERT_EQ(canvas.At(x, y), canvas.At(r.width - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(canvas.At(x, y), canvas.At(x, r.height - 1 - y)) << x << "," << y;
      }
    EXPECT_EQ(canvas.At(0, 0), kPaper) << "corners stay out";
    EXPECT_EQ(canvas.At(r.width / 2, r.height / 2), kInk) << "filled";
    EXPECT_EQ(canvas.At(r.width / 2, 0), 0x000000u) << "outlined at the top";
    EXPECT_EQ(canvas.At(0, r.height / 2), 0x000000u) << "outlined at the side";
  }
}

TEST(CanvasTest, RoundRectangleRoundsOnlyItsCorners) {
  Canvas canvas(20, 12, kPaper);
  // Corner radius 4 on a 20 x 12 rectangle.
  canvas.RoundRect({0, 0, 20, 12}, 4, 4, kInk, 0x000000);
  EXPECT_EQ(canvas.At(0, 0), kPaper);
  EXPECT_EQ(canvas.At(19, 11), kPaper);
  EXPECT_EQ(canvas.At(10, 0), 0x000000u) << "straight top edge";
  EXPECT_EQ(canvas.At(0, 6), 0x000000u) << "straight left edge";
  EXPECT_EQ(canvas.At(10, 6), kInk);
}

TEST(CanvasTest, BlitStretchesAndLeavesTheTransparentColourOut) {
  const PixelImage quarters{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0x123456}};
  Canvas canvas(8, 8, kPaper);
  // Each source pixel covers a 4 x 4 block, so (3, 3) is still the top-left one and (4, 0) the
  // top-right. The bottom-right source pixel is the transparent colour, so its block keeps the
  // paper.
  canvas.Blit(quarters, {0, 0, 2, 2}, {0, 0, 8, 8}, 0x123456);
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.At(3, 3), 0x0000FFu);
  EXPECT_EQ(canvas.At(4, 0), 0x00FF00u);
  EXPECT_EQ(canvas.At(0, 7), 0xFF0000u);
  EXPECT_EQ(canvas.At(5, 5), kPaper) << "transparent";
  Canvas shrunk(1, 1, kPaper);
  // The source rectangle {1, 0, 1, 1} picks only source pixel (1, 0).
  shrunk.Blit(quarters, {1, 0, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(shrunk.At(0, 0), 0x00FF00u) << "a part of the source";
}

TEST(CanvasTest, LinesReachBothEnds) {
  Canvas canvas(10, 10, kPaper);
  // From (8, 1) to (1, 6) is 7 across and 5 down, so x is the longer axis, and each of its 8
  // columns, both ends included, gets one pixel.
  canvas.Line(8, 1, 1, 6, kInk);
  EXPECT_EQ(canvas.At(8, 1), kInk);
  EXPECT_EQ(canvas.At(1, 6), kInk);
  int ink = InkInside(canvas, {0, 0, 10, 10});
  EXPECT_EQ(ink, 8) << "one pixel per column of the longer axis";
}

}  // namespace
}  // namespace zev::render
