/*
 * Implements Component. Properties are kept in a vector in the order they were first set and are
 * found by a case-insensitive linear search. The typed getters are built on Get: they return the
 * fallback only when a property is absent and throw when it holds another type. Children are
 * stored by value in a vector, so references returned by Add and FindComponent are valid only
 * until that vector grows again.
 */
#include "setup/ui/form_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::ui {

Component::Component(std::string className, std::string name)
    : className_(std::move(className)), name_(std::move(name)) {}

std::string Component::Describe() const { return name_ + " (" + className_ + ")"; }

// A replacement keeps the spelling and the place of the first setting. Setting "caption" after
// "Caption" changes the value but keeps the name "Caption".
Component& Component::Set(std::string_view property, PropertyValue value) {
  auto same = [&](const Property& p) { return EqualsIgnoreCase(p.name, property); };
  if (auto it = std::find_if(properties_.begin(), properties_.end(), same); it != properties_.end())
    it->value = std::move(value);
  else
    properties_.push_back({std::string(property), std::move(value)});
  return *this;
}

Component& Component::SetBounds(int left, int top, int width, int height) {
  // Each int is widened to int64_t, so the variant holds the integer alternative.
  return Set("Left", std::int64_t{left})
      .Set("Top", std::int64_t{top})
      .Set("Width", std::int64_t{width})
      .Set("Height", std::int64_t{height});
}

const PropertyValue* Component::Find(std::string_view property) const {
  for (const auto& p : properties_)
    if (EqualsIgnoreCase(p.name, property)) return &p.value;
  return nullptr;
}

// The fallback applies only when the property is absent. A property that holds text makes Get
// throw instead.
std::int64_t Component::IntegerOr(std::string_view property, std::int64_t fallback) const {
  const auto* value = Get<std::int64_t>(property);
  return value ? *value : fallback;
}

bool Component::BooleanOr(std::string_view property, bool fallback) const {
  const auto* value = Get<bool>(property);
  return value ? *value : fallback;
}

std::string Component::TextOr(std::string_view property, std::string_view fallback) const {
  const auto* value = Get<std::string>(property);
  return value ? *value : std::string(fallback);
}

std::string Component::IdentifierOr(std::string_view property, std::string_view fallback) const {
  const auto* value = Get<Identifier>(property);
  return value ? value->name : std::string(fallback);
}

Component& Component::Add(Component child) {
  children_.push_back(std::move(child));
  return children_.back();
}

const Component* Component::FindComponent(std::string_view name) const {
  // Searches depth-first in pre-order: this component first, then each child's subtree in order.
  // The first match is returned.
  if (EqualsIgnoreCase(name_, name)) return this;
  for (const auto& child : children_)
    if (const Component* found = child.FindComponent(name)) return found;
  return nullptr;
}

Component* Component::FindComponent(std::string_view name) {
  // The non-const overload runs the const search and casts the result back to non-const.
  return const_cast<Component*>(std::as_const(*this).FindComponent(name));
}

const char* Component::TypeName(std::size_t index) {
  static constexpr const char* kNames[] = {"an integer", "a text",        "a boolean",
                                           "an identifier", "a set",      "a text list",
                                           "binary data"};
  // kNames must follow the order of PropertyValue's alternatives; the static_assert checks only
  // their count.
  static_assert(std::size(kNames) == std::variant_size_v<PropertyValue>);
  return kNames[index];
}

void Component::ThrowWrongType(std::string_view property, const char* expected) const {
  // Reached only from Get after Find has returned a value of another type, so Find cannot return
  // null here.
  throw Error("Property " + std::string(property) + " of " + Describe() + " holds " +
              TypeName(Find(property)->index()) + " where " + expected + " was expected");
}

}  // namespace zev::ui
