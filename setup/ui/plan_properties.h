#pragma once
// Reading a component's published properties into the types of a form plan, with errors that
// name the component and the property.
#include <string_view>

#include "setup/platform/error.h"
#include "setup/platform/geometry.h"
#include "setup/platform/text_util.h"
#include "setup/ui/form_model.h"
#include "setup/ui/form_plan.h"

namespace zev::ui {

template <typename Enum>
struct Spelling {
  std::string_view identifier;
  Enum value;
};

[[noreturn]] void ThrowUnknownValue(const Component& c, std::string_view property,
                                    std::string_view value);

template <typename Enum, std::size_t N>
Enum ReadEnum(const Component& c, std::string_view property, const Spelling<Enum> (&spellings)[N],
              Enum fallback) {
  const Identifier* value = c.Get<Identifier>(property);
  if (!value) return fallback;
  for (const auto& s : spellings)
    if (EqualsIgnoreCase(s.identifier, value->name)) return s.value;
  ThrowUnknownValue(c, property, value->name);
}

// A reference to another component (Associate, ActivePage): its name as an identifier or text.
std::string ReadReference(const Component& c, std::string_view property);
int ReadInt(const Component& c, std::string_view property, int fallback);
platform::Rect ReadBounds(const Component& c);
// Color, Font.Color, Brush.Color: an identifier (clWhite, clBtnFace) or a number.
Colour ReadColour(const Component& c, std::string_view property, Colour fallback);
// The parent's font with what the component's own Font properties change.
FontPlan ReadFont(const Component& c, FontPlan inherited);

}  // namespace zev::ui
