/*
 * Draws the preparation window's two pictures from character grids and returns each as a bitmap
 * file. Each character of a 32-character row names a colour in a small palette. Draw turns the
 * grid into 0xRRGGBB pixels, top row first, and hands them to WriteBitmapFile, which makes a
 * 24-bit bitmap file. Each call redraws the picture from its static grid and builds a new file.
 */
#include "setup/startup/startup_pictures.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/bitmap_file.h"

namespace zev {
namespace {

// Width and height of both grids. The array reference in Draw fixes the row count at compile time,
// while the row width is only checked at run time.
constexpr int kSize = 32;

// Ties one grid character to a 0xRRGGBB colour; WriteBitmapFile stores that colour as blue, green,
// red.
struct PaletteEntry {
  char key;
  std::uint32_t rgb;
};

// '.' is the background in both pictures.
constexpr std::uint32_t kBackground = 0xF0F0F0;

// Throws Error on a row that is not exactly 32 characters, or on a character that is neither '.'
// nor in the palette. A mistyped grid therefore fails the first time its picture is built instead
// of showing a wrong colour.
std::string Draw(const char* const (&rows)[kSize], std::initializer_list<PaletteEntry> palette) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(kSize * kSize);
  for (const char* row : rows) {
    if (std::strlen(row) != kSize) throw Error("A start-up picture has a row of another width");
    for (int x = 0; x < kSize; ++x) {
      // '.' is handled before the palette search, so a palette entry keyed '.' would never be
      // used.
      if (row[x] == '.') {
        pixels.push_back(kBackground);
        continue;
      }
      const PaletteEntry* entry = nullptr;
      // The search goes on past a match, so with a repeated key the last entry wins.
      for (const auto& e : palette)
        if (e.key == row[x]) entry = &e;
      if (!entry) throw Error(std::string("A start-up picture uses the unknown colour ") + row[x]);
      pixels.push_back(entry->rgb);
    }
  }
  return ui::WriteBitmapFile(kSize, kSize, pixels);
}

}  // namespace

// The grid's bottom row is all '.', so the bottom-left pixel gets the background colour that the
// transparent image keys on.
std::string SetupBoxPicture() {
  static const char* const kRows[kSize] = {
      "................................",
      "..............eeeeee............",
      ".............ebbbbbbe...........",
      "...........eebbbbbbbbee.........",
      "...........ebbbbbbbbbbe.........",
      "..........ebbbbbbbbbbbbe........",
      ".........ebbbbbbbbbbbbbbe.......",
      "......cc.ebbbbbbeebbbbbbe.......",
      "....ccggcebbbbbe..ebbbbbe.......",
      "..ccgggggcbbbbbe..ebbbbbe.......",
      ".cggggggggcbbbbbeebbbbbbe.......",
      "..cggggggggcbbbbbbbbbbbbeccccc..",
      "...cgggggccbbbbbbbbbbbbejjjccc..",
      "...cggggcjjebbbbbbbbbbejjjchhhc.",
      "....cgccjjjeebbbbbbbbeejcchhhhc.",
      ".....cccccccffffcccccccchhhhhhhc",
      ".....caaaaaafiifaaaaaaacchhhhhhc",
      ".....caaaaaafiifaaaaaaacdchhhhc.",
      ".....caaaaaafiifaaaaaaacdchhhc..",
      ".....caaaaaafiifaaaaaaacddchcc..",
      ".....caaaaaafiifaaaaaaacdddcdc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddddc..",
      ".....caaaaaafiifaaaaaaacdddcc...",
      ".....caaaaaafiifaaaaaaacddc.....",
      ".....caaaaaaffffaaaaaaaccc......",
      ".....ccccccccccccccccccc........",
      "................................",
  };
  // A letter of the grid that is missing from this list makes Draw throw rather than fall back to
  // some colour.
  return Draw(kRows, {
                         {'a', 0xD6A860},  // front of the box
                         {'b', 0xC8DCF0},  // disc
                         {'c', 0x604018},  // edges
                         {'d', 0xAA7C3C},  // side of the box
                         {'e', 0x465A78},  // rim of the disc
                         {'f', 0xC8B078},  // edge of the tape
                         {'g', 0xE8C484},  // left flap
                         {'h', 0xBE9250},  // right flap
                         {'i', 0xECDCAA},  // tape
                         {'j', 0x6E4A1E},  // inside of the box
                     });
}

// Same rows-and-palette scheme with seven colours; its bottom row is also all '.'.
std::string ClassicSetupPicture() {
  static const char* const kRows[kSize] = {
      "................................",
      "................................",
      "..bbbbbbbbbbbbbbbbbbbbbbb.......",
      "..baaaaaaaaaaaaaaaaaaaaab.......",
      "..baaaaaaaaaaaaaaaaaaaaab.......",
      "..baadddddddddddddddddaab.......",
      "..baadggggggcccccccccdaab.......",
      "..baadggggggcccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccccccdaab.......",
      "..baadcccccccccccbbbddddddddbbb.",
      "..baaddddddddddddbeedaaabbadeeb.",
      "..baaaaaaaaaaaaaabeedaaabbadeeb.",
      "..baaaaaaaaaaaaaabeedaaabbadeeb.",
      "..baaaaaaaaaaaaaabeedaaabbadeeb.",
      "..bbbbbbbbbbbbbbbbeeddddddddeeb.",
      "...........bbbbbbbeeeeeeeeeeeeb.",
      "...........bddddbbeeeeeeeeeeeeb.",
      "...........bbbbbbbeddddddddddeb.",
      "......bbbbbbbbbbbbedffffffffdeb.",
      "......baaaaaaaaaabedffffffffdeb.",
      "......bbbbbbbbbbbbedffffffffdeb.",
      ".................bedffffffffdeb.",
      ".................bedffffffffdeb.",
      ".................bedffffffffdeb.",
      ".................bbddddddddddbb.",
      "................................",
  };
  return Draw(kRows, {
                         {'a', 0xC0C0C0},  // silver
                         {'b', 0x000000},  // black
                         {'c', 0x000080},  // navy screen
                         {'d', 0x808080},  // gray
                         {'e', 0x202020},  // the disk's body
                         {'f', 0xFFFFFF},  // its label
                         {'g', 0x008080},  // teal
                     });
}

}  // namespace zev
