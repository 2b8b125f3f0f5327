/*
 * Turns a parsed form file's object tree into the component model a dialog is built from,
 * recursing from the root through every child. Each object becomes a Component whose class name,
 * object name and text values are converted from UTF-16 to Windows-1252. Every class below the
 * root must be in the dialog class table. Each property value is mapped to one of the model's
 * value types. Any refusal throws an Error that names the file and the object's position, and the
 * model is returned only after the whole tree has loaded.
 */
#include "setup/ui/dialog_model_loader.h"

#include <charconv>
#include <string>
#include <utility>

#include "setup/platform/error.h"
#include "setup/ui/dialog_classes.h"
#include "setup/ui/form_strings.h"

namespace zev::ui {
namespace {

std::string Ansi(std::u16string_view text) { return Utf16ToWindows1252(text); }

// With no format given, to_chars writes the shortest text that reads back to the same double. Even
// the longest such text is well under 32 characters, so result.ptr marks the end of what was
// written.
std::string FloatText(double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

class Loader {
 public:
  explicit Loader(std::string_view fileName) : fileName_(fileName) {}

  // isRoot exempts only the form itself from the class table. Properties are set in file order.
  // Children load depth first, and each child is appended only once its own subtree has loaded, so
  // an error deep in the tree throws before anything reaches the caller.
  Component Load(const FormObject& object, bool isRoot) {
    Component component(Ansi(object.className), Ansi(object.name));
    if (!isRoot && !FindDialogClass(component.ClassName()))
      Fail(object, "class " + Describe(component) + " cannot be loaded into a dialog");
    for (const FormProperty& property : object.properties) {
      const std::string name = Ansi(property.name);
      component.Set(name, Map(object, component, name, property.value));
    }
    for (const FormObject& child : object.children) component.Add(Load(child, false));
    return component;
  }

 private:
  // "TMainMenu (MainMenu1)", or the class alone for an object without a name.
  static std::string Describe(const Component& component) {
    return component.Name().empty() ? component.ClassName()
                                    : component.ClassName() + " (" + component.Name() + ")";
  }

  // Text-form objects carry a line above 0; binary ones fall back to their byte offset, giving
  // messages such as "page.dfm:12: ..." or "page.dfm: offset 340: ...".
  [[noreturn]] void Fail(const FormObject& object, const std::string& message) const {
    const std::string where = object.line > 0 ? ":" + std::to_string(object.line)
                                              : ": offset " + std::to_string(object.offset);
    throw Error(std::string(fileName_) + where + ": " + message);
  }

  [[noreturn]] void Refuse(const FormObject& object, const Component& component,
                           const std::string& property, const char* what) const {
    Fail(object, "property " + property + " of " + Describe(component) + " is " + what +
                     ", which a dialog cannot hold");
  }

  // Each case either returns or throws through the noreturn Refuse. A list accepts only strings,
  // integers and floats and makes one line per item: DesignSize = (400 300) becomes the lines
  // "400" and "300".
  PropertyValue Map(const FormObject& object, const Component& component,
                    const std::string& property, const FormValue& value) const {
    using Kind = FormValue::Kind;
    switch (value.kind) {
      case Kind::Integer: return value.integer;
      case Kind::Float: return FloatText(value.number);
      case Kind::String: return Ansi(value.text);
      case Kind::Identifier: return Identifier{Ansi(value.text)};
      case Kind::Boolean: return value.boolean;
      case Kind::Nil: return Identifier{"nil"};
      case Kind::Binary: return BinaryData{value.bytes};
      case Kind::Set: {
        IdentifierSet set;
        for (const std::u16string& name : value.set) set.names.push_back(Ansi(name));
        return set;
      }
      case Kind::List: {
        TextList list;
        for (const FormValue& item : value.list) {
          if (item.kind == Kind::String) list.lines.push_back(Ansi(item.text));
          else if (item.kind == Kind::Integer) list.lines.push_back(std::to_string(item.integer));
          else if (item.kind == Kind::Float) list.lines.push_back(FloatText(item.number));
          else Refuse(object, component, property, "a list holding values other than strings and numbers");
        }
        return list;
      }
      case Kind::Collection: Refuse(object, component, property, "a collection");
    }
    // Reached only if value.kind holds a value outside the enumerators handled above.
    Refuse(object, component, property, "a value of an unknown kind");
  }

  // A view only: the caller's name must outlive the Loader. LoadDialogModel keeps it alive by
  // creating and using the Loader within one expression.
  std::string_view fileName_;
};

}  // namespace

FormModel LoadDialogModel(const FormFile& file, std::string_view fileName) {
  // The root is loaded with isRoot set, so the form may be of any class.
  return FormModel{Loader(fileName).Load(file.root, true)};
}

}  // namespace zev::ui
