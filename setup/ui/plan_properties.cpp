/*
 * Converts a component's published properties into plan values: integers narrowed to int with
 * range checks, colours from a name table or a number, and fonts built on the inherited FontPlan.
 * Absent properties give the caller's fallback. Malformed ones throw an Error naming the property
 * and c.Describe().
 */
#include "setup/ui/plan_properties.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace zev::ui {
namespace {

struct NamedColour {
  std::string_view name;
  Colour colour;
};

// The designers' colour names: fixed colours as 0x00BBGGRR, system colours by their index.
constexpr NamedColour kNamedColours[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},    {"clGreen", 0x008000},
    {"clOlive", 0x008080},     {"clNavy", 0x800000},      {"clPurple", 0x800080},
    {"clTeal", 0x808000},      {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},       {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},     {"clLtGray", 0xC0C0C0},    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},  {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},   {"clNone", kNoColour},     {"clDefault", 0x20000000},
    {"clScrollBar", kSystemColour | 0},         {"clBackground", kSystemColour | 1},
    {"clActiveCaption", kSystemColour | 2},     {"clInactiveCaption", kSystemColour | 3},
    {"clMenu", kSystemColour | 4},              {"clWindow", kSystemColour | 5},
    {"clWindowFrame", kSystemColour | 6},       {"clMenuText", kSystemColour | 7},
    {"clWindowText", kSystemColour | 8},        {"clCaptionText", kSystemColour | 9},
    {"clActiveBorder", kSystemColour | 10},     {"clInactiveBorder", kSystemColour | 11},
    {"clAppWorkSpace", kSystemColour | 12},     {"clHighlight", kSystemColour | 13},
    {"clHighlightText", kSystemColour | 14},    {"clBtnFace", kSystemColour | 15},
    {"clBtnShadow", kSystemColour | 16},        {"clGrayText", kSystemColour | 17},
    {"clBtnText", kSystemColour | 18},          {"clInactiveCaptionText", kSystemColour | 19},
    {"clBtnHighlight", kSystemColour | 20},     {"cl3DDkShadow", kSystemColour | 21},
    {"cl3DLight", kSystemColour | 22},          {"clInfoText", kSystemColour | 23},
    {"clInfoBk", kSystemColour | 24},           {"clHotLight", kSystemColour | 26},
    {"clGradientActiveCaption", kSystemColour | 27},
    {"clGradientInactiveCaption", kSystemColour | 28},
    {"clMenuHighlight", kSystemColour | 29},    {"clMenuBar", kSystemColour | 30},
};

// Larger fonts are damage, not design.
constexpr int kLargestFont = 1000;

}  // namespace

// Never returns, which ReadEnum and ReadColour rely on after their lookup loops.
void ThrowUnknownValue(const Component& c, std::string_view property, std::string_view value) {
  throw Error("Property " + std::string(property) + " of " + c.Describe() + " has an unknown value " +
              std::string(value));
}

std::string ReadReference(const Component& c, std::string_view property) {
  // The identifier nil means no reference and gives empty text, as an absent property does.
  if (const Identifier* id = c.Get<Identifier>(property)) return id->name == "nil" ? "" : id->name;
  return c.TextOr(property, "");
}

int ReadInt(const Component& c, std::string_view property, int fallback) {
  std::int64_t value = c.IntegerOr(property, fallback);
  // IntegerOr reads 64 bits, so a value such as 3000000000 throws here instead of wrapping.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw Error("Property " + std::string(property) + " of " + c.Describe() + " is out of range");
  return static_cast<int>(value);
}

platform::Rect ReadBounds(const Component& c) {
  return {ReadInt(c, "Left", 0), ReadInt(c, "Top", 0), ReadInt(c, "Width", 0),
          ReadInt(c, "Height", 0)};
}

Colour ReadColour(const Component& c, std::string_view property, Colour fallback) {
  const PropertyValue* value = c.Find(property);
  if (!value) return fallback;
  // A name is looked up case-insensitively in kNamedColours; a name that is not there throws.
  if (const auto* name = std::get_if<Identifier>(value)) {
    for (const NamedColour& named : kNamedColours)
      if (EqualsIgnoreCase(named.name, name->name)) return named.colour;
    ThrowUnknownValue(c, property, name->name);
  }
  // Numbers are stored as the designers' signed 32-bit colour.
  std::int64_t number = c.IntegerOr(property, 0);
  // Both spellings of a colour are accepted: signed from INT32_MIN and unsigned up to 0xFFFFFFFF.
  // The cast keeps the bits, so -1 becomes 0xFFFFFFFF.
  if (number < std::numeric_limits<std::int32_t>::min() || number > 0xFFFFFFFFll)
    throw Error("Property " + std::string(property) + " of " + c.Describe() + " is out of range");
  return static_cast<Colour>(static_cast<std::uint32_t>(number));
}

FontPlan ReadFont(const Component& c, FontPlan font) {
  font.name = c.TextOr("Font.Name", font.name);
  // Font.Size wins over Font.Height and clears an inherited pixel height, so points decide. Height
  // alone sets the pixel height and leaves points as inherited.
  if (c.Find("Font.Size")) {
    font.points = ReadInt(c, "Font.Size", font.points);
    font.pixelHeight.reset();
  } else if (c.Find("Font.Height")) {
    font.pixelHeight = ReadInt(c, "Font.Height", 0);
  }
  if (const IdentifierSet* style = c.Get<IdentifierSet>("Font.Style")) {
    // A Style set replaces the inherited style entirely; fsStrikeOut is accepted but not kept, and
    // any other name throws.
    font.bold = font.italic = font.underline = false;
    for (const std::string& name : style->names) {
      if (EqualsIgnoreCase(name, "fsBold")) font.bold = true;
      else if (EqualsIgnoreCase(name, "fsItalic")) font.italic = true;
      else if (EqualsIgnoreCase(name, "fsUnderline")) font.underline = true;
      else if (!EqualsIgnoreCase(name, "fsStrikeOut")) ThrowUnknownValue(c, "Font.Style", name);
    }
  }
  font.colour = ReadColour(c, "Font.Color", font.colour);
  // The finished font needs a name and a size: points above 0 when no pixel height is set, or a
  // non-zero pixel height, which may be negative (Height -11 passes).
  if (font.name.empty() || (!font.pixelHeight && font.points <= 0) ||
      (font.pixelHeight && *font.pixelHeight == 0))
    throw Error("The font of " + c.Describe() + " has no name or no size");
  // The limit applies to points and to the magnitude of a pixel height, so Height -1200 throws.
  if (font.points > kLargestFont || (font.pixelHeight && std::abs(*font.pixelHeight) > kLargestFont))
    throw Error("The font of " + c.Describe() + " is too large");
  return font;
}

}  // namespace zev::ui
