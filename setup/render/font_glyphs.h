#pragma once
#include <string_view>

namespace zev::render {

// The glyph pictures of the page font (font_glyphs.cpp says how they are laid out).
std::string_view GlyphPictures();

}  // namespace zev::render
