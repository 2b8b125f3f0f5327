#pragma once
// A dialog as data: the component tree of a form with its published properties, as a form file
// holds it. Window systems build windows from it; readers of form files fill it.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zev::ui {

// An enumeration value such as bsSingle or taCenter.
struct Identifier {
  std::string name;
  bool operator==(const Identifier&) const = default;
};

// A set such as [biSystemMenu, biMinimize]; empty for [].
struct IdentifierSet {
  std::vector<std::string> names;
  bool operator==(const IdentifierSet&) const = default;
};

// Lines of a string list (Items.Strings, Lines.Strings).
struct TextList {
  std::vector<std::string> lines;
  bool operator==(const TextList&) const = default;
};

// Bytes of a binary property (Picture.Data).
struct BinaryData {
  std::string bytes;
  bool operator==(const BinaryData&) const = default;
};

using PropertyValue =
    std::variant<std::int64_t, std::string, bool, Identifier, IdentifierSet, TextList, BinaryData>;

struct Property {
  std::string name;  // published name, dotted for nested objects ("Font.Name")
  PropertyValue value;
};

// One component: its class, its name, its properties in the order they were set and the
// components it holds. Property and component names compare ignoring case, as the form files'
// own loader does.
class Component {
 public:
  Component(std::string className, std::string name);

  const std::string& ClassName() const { return className_; }
  const std::string& Name() const { return name_; }
  // "Label1 (TLabel)", for messages.
  std::string Describe() const;

  // Sets a property, replacing an earlier value of the same name.
  Component& Set(std::string_view property, PropertyValue value);
  const PropertyValue* Find(std::string_view property) const;
  const std::vector<Property>& Properties() const { return properties_; }
  // Left, Top, Width and Height at once.
  Component& SetBounds(int left, int top, int width, int height);

  // The value as T; nothing when the property is absent; Error naming the component and the
  // property when it holds another type.
  template <typename T>
  const T* Get(std::string_view property) const {
    const PropertyValue* value = Find(property);
    if (!value) return nullptr;
    if (const T* typed = std::get_if<T>(value)) return typed;
    ThrowWrongType(property, TypeName(IndexOf<T>()));
  }
  std::int64_t IntegerOr(std::string_view property, std::int64_t fallback) const;
  bool BooleanOr(std::string_view property, bool fallback) const;
  std::string TextOr(std::string_view property, std::string_view fallback) const;
  std::string IdentifierOr(std::string_view property, std::string_view fallback) const;

  Component& Add(Component child);
  const std::vector<Component>& Children() const { return children_; }
  std::vector<Component>& Children() { return children_; }

  // This component or one below it with the name; nothing when there is none.
  const Component* FindComponent(std::string_view name) const;
  Component* FindComponent(std::string_view name);

 private:
  template <typename T, std::size_t I = 0>
  static constexpr std::size_t IndexOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, PropertyValue>, T>)
      return I;
    else
      return IndexOf<T, I + 1>();
  }
  static const char* TypeName(std::size_t index);
  [[noreturn]] void ThrowWrongType(std::string_view property, const char* expected) const;

  std::string className_;
  std::string name_;
  std::vector<Property> properties_;
  std::vector<Component> children_;
};

// A form: the root component is the window itself, whatever its class is called.
struct FormModel {
  Component root;
};

}  // namespace zev::ui
