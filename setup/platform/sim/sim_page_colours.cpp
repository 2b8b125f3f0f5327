#include "setup/platform/sim/sim_page_colours.h"

#include <array>

namespace zev::sim {
namespace {

// By system colour index: scroll bar, desktop, active and inactive caption, menu, window,
// window frame, menu text, window text, caption text, active and inactive border, application
// workspace, highlight, highlight text, button face, shadow, grey text, button text, inactive
// caption text, button highlight, dark shadow, light, info text, info background, (none), hot
// light, the two caption gradients, menu highlight, menu bar.
constexpr std::array<render::Rgb, 31> kScheme = {
    0xD4D0C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8,
    0x808080, 0x808080, 0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x000080, 0xA6CAF0, 0xC0C0C0, 0x0A246A, 0xD4D0C8};

}  // namespace

render::Rgb ClassicColour(ui::Colour colour, render::Rgb none) {
  if (colour == ui::kNoColour) return none;
  if (ui::IsSystemColour(colour)) {
    const std::uint32_t index = colour & 0xFF;
    return index < kScheme.size() ? kScheme[index] : kFaceColour;
  }
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

}  // namespace zev::sim
