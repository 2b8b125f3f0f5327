#pragma once
// The colours of the classic Windows 2000 scheme, which pages are drawn in.
#include "setup/render/canvas.h"
#include "setup/ui/form_plan.h"

namespace zev::sim {

inline constexpr render::Rgb kFaceColour = 0xD4D0C8;        // btnface
inline constexpr render::Rgb kHighlightColour = 0xFFFFFF;   // btnhighlight
inline constexpr render::Rgb kShadowColour = 0x808080;      // btnshadow, graytext
inline constexpr render::Rgb kDarkShadowColour = 0x404040;  // 3ddkshadow
inline constexpr render::Rgb kSelectionColour = 0x0A246A;   // highlight, active caption
inline constexpr render::Rgb kCaptionGradientEnd = 0xA6CAF0;
inline constexpr render::Rgb kWhite = 0xFFFFFF;
inline constexpr render::Rgb kBlack = 0x000000;

// A form file's colour as drawn: 0x00BBGGRR turned round, a system colour from the scheme.
// kNoColour gives `none`.
render::Rgb ClassicColour(ui::Colour colour, render::Rgb none = kFaceColour);

}  // namespace zev::sim
