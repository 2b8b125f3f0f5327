/*
 * Implements RuleTarget over one dialog page. A property name is first matched, by control kind,
 * to a piece of live window state, which is read from or applied to the window. Any other property
 * is read from or written into the component's stored properties in the form model, with designer
 * defaults for a few that are always present. Texts use property-editor spelling: "True"/"False",
 * decimal integers and names.
 */
#include "setup/ui/page_properties.h"


#include "setup/engine/variables.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/ui/dialog_classes.h"

namespace zev::ui {
namespace {

// The window state a property maps to; None means the form model holds it.
enum class Live { None, Enabled, Visible, Checked, Text, ItemIndex, Position, Minimum, Maximum, Left, Top, Width, Height };

// Edits, memos and combos publish Text; the other text-bearing controls Caption.
bool PublishesText(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::Memo || kind == ControlKind::ComboBox;
}

bool HasRange(ControlKind kind) {
  return kind == ControlKind::ProgressBar || kind == ControlKind::TrackBar || kind == ControlKind::UpDown;
}

// Bounds, Enabled and Visible match every visible kind. Checked, the text, item index and range
// names match only kinds that have them, so "Position" on a check box falls through to the model.
// Non-visual components never map.
Live LiveProperty(ControlKind kind, const std::string& property) {
  auto is = [&](std::string_view name) { return EqualsIgnoreCase(property, name); };
  if (kind == ControlKind::NonVisual) return Live::None;
  if (is("Enabled")) return Live::Enabled;
  if (is("Visible")) return Live::Visible;
  if (is("Left")) return Live::Left;
  if (is("Top")) return Live::Top;
  if (is("Width")) return Live::Width;
  if (is("Height")) return Live::Height;
  if (is("Checked") && (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton)) return Live::Checked;
  // An edit, memo or combo answers only to "Text"; any other kind with text answers only to
  // "Caption".
  if (HasText(kind) && is(PublishesText(kind) ? "Text" : "Caption")) return Live::Text;
  if (is("ItemIndex") && (kind == ControlKind::ListBox || kind == ControlKind::CheckListBox ||
                          kind == ControlKind::ComboBox))
    return Live::ItemIndex;
  // A page control's active page is the window's selected index.
  if (is("ActivePageIndex") && kind == ControlKind::PageControl) return Live::ItemIndex;
  if (HasRange(kind) && is("Position")) return Live::Position;
  if (HasRange(kind) && is("Min")) return Live::Minimum;
  if (HasRange(kind) && is("Max")) return Live::Maximum;
  return Live::None;
}

std::string BooleanText(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseBoolean(const std::string& text) {
  if (EqualsIgnoreCase(text, "True")) return true;
  if (EqualsIgnoreCase(text, "False")) return false;
  return std::nullopt;
}


std::string ValueText(const PropertyValue& value) {
  struct Visitor {
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(bool v) const { return BooleanText(v); }
    std::string operator()(const Identifier& v) const { return v.name; }
    std::string operator()(const IdentifierSet& v) const {
      std::string text = "[";
      // A set renders as the designer writes it, e.g. names A and B give "[A,B]".
      for (std::size_t i = 0; i < v.names.size(); ++i) text += (i ? "," : "") + v.names[i];
      return text + "]";
    }
    std::string operator()(const TextList& v) const {
      std::string text;
      // Each line ends in CRLF, so lines "x" and "y" give "x\r\ny\r\n".
      for (const std::string& line : v.lines) text += line + "\r\n";
      return text;
    }
    // Binary data has no text form and reads as empty.
    std::string operator()(const BinaryData&) const { return {}; }
  };
  return std::visit(Visitor{}, value);
}

// Published properties every control has even when its file leaves them out, with the
// designer's defaults.
std::optional<PropertyValue> DefaultOf(const std::string& property) {
  if (EqualsIgnoreCase(property, "Tag") || EqualsIgnoreCase(property, "MaxLength")) return std::int64_t{0};
  if (EqualsIgnoreCase(property, "Hint") || EqualsIgnoreCase(property, "Name")) return std::string();
  if (EqualsIgnoreCase(property, "ReadOnly")) return false;
  return std::nullopt;
}

// Parses text into the same alternative as `like`. Integers must fit 32 bits and booleans must be
// True or False in any case. Sets, lists and binary data cannot be written from text.
std::optional<PropertyValue> ParseAs(const PropertyValue& like, const std::string& text) {
  if (std::holds_alternative<std::int64_t>(like)) {
    if (auto value = TextToInt32(text)) return std::int64_t{*value};
    return std::nullopt;
  }
  if (std::holds_alternative<bool>(like)) {
    if (auto value = ParseBoolean(text)) return *value;
    return std::nullopt;
  }
  if (std::holds_alternative<std::string>(like)) return text;
  if (std::holds_alternative<Identifier>(like)) return Identifier{text};
  return std::nullopt;
}

}  // namespace

Component* PageProperties::Control(const std::string& name) {
  // Naming the form itself gives nothing, so rules cannot reach the page's root component.
  if (EqualsIgnoreCase(name, form_.model.root.Name())) return nullptr;
  return form_.model.root.FindComponent(name);
}

std::optional<std::string> PageProperties::ReadProperty(const std::string& control, const std::string& property) {
  Component* c = Control(control);
  if (!c) return std::nullopt;
  const DialogClass* row = FindDialogClass(c->ClassName());
  // A class missing from the dialog class table has no live properties and uses the model only.
  Live live = row ? LiveProperty(row->kind, property) : Live::None;
  if (live != Live::None) {
    ControlState state = form_.window->Read(c->Name());
    switch (live) {
      // States the window does not report fall back to those of a fresh control: enabled, visible,
      // unchecked, empty text and no selection (-1).
      case Live::Enabled: return BooleanText(state.enabled.value_or(true));
      case Live::Visible: return BooleanText(state.visible.value_or(true));
      case Live::Checked: return BooleanText(state.checked.value_or(false));
      case Live::Text: return state.text.value_or("");
      case Live::ItemIndex: return std::to_string(state.selectedIndex.value_or(-1));
      case Live::Position: return std::to_string(state.position.value_or(0));
      case Live::Minimum: return std::to_string(state.minimum.value_or(0));
      case Live::Maximum: return std::to_string(state.maximum.value_or(0));
      case Live::Left: return std::to_string(state.bounds->left);
      case Live::Top: return std::to_string(state.bounds->top);
      case Live::Width: return std::to_string(state.bounds->width);
      case Live::Height: return std::to_string(state.bounds->height);
      case Live::None: break;
    }
  }
  // Name comes from the component itself, so it reads even when the file does not store it.
  if (EqualsIgnoreCase(property, "Name")) return c->Name();
  if (const PropertyValue* value = c->Find(property)) return ValueText(*value);
  if (std::optional<PropertyValue> fallback = DefaultOf(property)) return ValueText(*fallback);
  return std::nullopt;
}

bool PageProperties::WriteProperty(const std::string& control, const std::string& property, const std::string& text) {
  Component* c = Control(control);
  if (!c) return false;
  const DialogClass* row = FindDialogClass(c->ClassName());
  Live live = row ? LiveProperty(row->kind, property) : Live::None;
  if (live != Live::None) {
    ControlState change;
    std::optional<bool> flag = ParseBoolean(text);
    // Both parses run up front; only the one that matches the property is used, and a failed parse
    // leaves its field unset.
    std::optional<int> number = TextToInt32(text);
    switch (live) {
      case Live::Enabled: change.enabled = flag; break;
      case Live::Visible: change.visible = flag; break;
      case Live::Checked: change.checked = flag; break;
      case Live::Text: change.text = text; break;
      case Live::ItemIndex: change.selectedIndex = number; break;
      case Live::Position: change.position = number; break;
      case Live::Minimum: change.minimum = number; break;
      case Live::Maximum: change.maximum = number; break;
      case Live::Left:
      case Live::Top:
      case Live::Width:
      case Live::Height: {
        if (!number) return false;
        // The bounds are read whole and one side replaced, so setting Width keeps left, top and
        // height as they are.
        platform::Rect bounds = *form_.window->Read(c->Name()).bounds;
        (live == Live::Left ? bounds.left : live == Live::Top ? bounds.top : live == Live::Width ? bounds.width : bounds.height) = *number;
        change.bounds = bounds;
        break;
      }
      case Live::None: break;
    }
    // For example, "yes" for Visible leaves every field unset.
    if (change == ControlState{}) return false;  // the text does not fit the property
    try {
      form_.window->Apply(c->Name(), change);
    } catch (const Error&) {
      return false;  // out of the control's range
    }
    return true;
  }
  const PropertyValue* existing = c->Find(property);
  std::optional<PropertyValue> like = existing ? std::optional<PropertyValue>(*existing) : DefaultOf(property);
  // A property absent from the file and without a default cannot be created, and Name is never
  // changed through rules.
  if (!like || EqualsIgnoreCase(property, "Name")) return false;
  std::optional<PropertyValue> value = ParseAs(*like, text);
  if (!value) return false;
  // The new value keeps the old one's type, e.g. Tag "7" becomes the integer 7 and Hint "x" a
  // string.
  c->Set(property, std::move(*value));
  return true;
}

}  // namespace zev::ui
