/*
 * Renders a PackagePlan as WiX source in one string: the Product, its Package and embedded Media,
 * the plan's properties with their registry searches, and the property-setting custom actions with
 * their sequence. It also writes a directory tree holding the components and one feature that
 * references each component. Element appends straight into the shared output string, so tags must
 * be written in document order. An element needs Close when it has no children, or Open, then its
 * children, then End. Every attribute value goes through WixlAttribute, so plan texts are
 * converted and escaped there and nowhere else.
 */
#include "tools/zevpack/wxs_writer.h"

#include <map>
#include <vector>

#include "tools/zevpack/windows_text.h"

namespace zevpack {

namespace {

// Where custom actions of type 51 run: right after AppSearch (50), before costing.
constexpr int kFirstPropertyActionSequence = 51;

// Builds one XML element line by line.
class Element {
 public:
  // Writes the indented opening at once, two spaces per depth level; depth 3 gives six spaces.
  Element(std::string& out, int depth, std::string_view name) : out_(out), depth_(depth), name_(name) {
    out_ += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "<" + name_;
  }
  // Returns itself so that attributes chain. Only the value is converted and escaped; the name is
  // written as given.
  Element& Attribute(std::string_view name, std::string_view value) {
    out_ += " " + std::string(name) + "=\"" + WixlAttribute(value) + "\"";
    return *this;
  }
  void Close() { out_ += "/>\n"; }
  void Open() { out_ += ">\n"; }
  // Repeats the opening's indentation so that the closing tag lines up. It belongs after Open,
  // never after Close.
  void End() { out_ += std::string(static_cast<std::size_t>(depth_) * 2, ' ') + "</" + name_ + ">\n"; }

 private:
  std::string& out_;
  int depth_;
  std::string name_;
};

std::string_view RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return "HKCR";
    case RegistryRoot::CurrentUser: return "HKCU";
    case RegistryRoot::LocalMachine: return "HKLM";
    case RegistryRoot::Users: return "HKU";
    case RegistryRoot::PerUserOrMachine: break;
  }
  return "HKMU";  // wixl stores it wrongly; msi_edits puts the right root in
}

std::string_view TypeName(ValueKind kind) {
  switch (kind) {
    case ValueKind::ExpandableString: return "expandable";
    case ValueKind::Integer: return "integer";
    case ValueKind::Binary: return "binary";
    case ValueKind::String: break;
  }
  return "string";
}

void WriteProperty(std::string& out, const PackagePlan& plan, const PlannedProperty& property) {
  // A property with no value that is not remembered has nothing to declare, so it is left out. A
  // remembered one is written even without a value, so that its searches can set it.
  if (property.value.empty() && !property.remembered) return;
  Element element(out, 2, "Property");
  element.Attribute("Id", property.name);
  if (!property.value.empty()) element.Attribute("Value", property.value);
  if (!property.remembered) {
    element.Close();
    return;
  }
  element.Open();
  // A per-machine installation kept it in HKLM, a per-user one in HKCU.
  for (const auto& [prefix, root] : {std::pair{"u", "HKCU"}, std::pair{"m", "HKLM"}}) {
    // The Ids are the property name prefixed with u or m, which keeps the two searches of one
    // property apart. Both read the property's own value name under the plan's remember key.
    Element(out, 3, "RegistrySearch")
        .Attribute("Id", prefix + property.name)
        .Attribute("Root", root)
        .Attribute("Key", plan.rememberKey)
        .Attribute("Name", property.name)
        .Attribute("Type", "raw")
        .Close();
  }
  element.End();
}

void WriteComponent(std::string& out, int depth, const PlannedComponent& component) {
  Element element(out, depth, "Component");
  element.Attribute("Id", component.id).Attribute("Guid", component.guid).Open();
  // Only the first file is marked as the key path. Registry values take KeyPath only where the
  // plan sets keyPath.
  bool first = true;
  for (const PlannedFile& file : component.files) {
    Element line(out, depth + 1, "File");
    line.Attribute("Id", file.id).Attribute("Name", file.name).Attribute("Source", file.source.string());
    if (first) line.Attribute("KeyPath", "yes");
    line.Close();
    first = false;
  }
  for (const PlannedRegistryValue& value : component.registryValues) {
    Element line(out, depth + 1, "RegistryValue");
    line.Attribute("Id", value.id)
        .Attribute("Root", RootName(value.root))
        .Attribute("Key", value.key)
        .Attribute("Name", value.name)
        .Attribute("Value", value.value)
        .Attribute("Type", TypeName(value.kind));
    if (value.keyPath) line.Attribute("KeyPath", "yes");
    line.Close();
  }
  if (component.shortcut) {
    const PlannedShortcut& shortcut = *component.shortcut;
    Element line(out, depth + 1, "Shortcut");
    line.Attribute("Id", shortcut.id).Attribute("Name", shortcut.name).Attribute("Target", shortcut.target);
    if (!shortcut.arguments.empty()) line.Attribute("Arguments", shortcut.arguments);
    if (!shortcut.description.empty()) line.Attribute("Description", shortcut.description);
    if (!shortcut.workingDirectory.empty()) line.Attribute("WorkingDirectory", shortcut.workingDirectory);
    line.Close();
  }
  if (component.ownsFolder) {
    Element(out, depth + 1, "CreateFolder").Close();
    // The Id is the component Id prefixed with x, one per owning component; the folder is removed
    // on uninstall.
    Element(out, depth + 1, "RemoveFolder").Attribute("Id", "x" + component.id).Attribute("On", "uninstall").Close();
  }
  element.End();
}

}  // namespace

std::string WriteWxs(const PackagePlan& plan) {
  const ProductFacts& product = plan.product;
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<!-- Made by zevpack from a setup script: built with wixl, then edited with msibuild for\n"
         "     what wixl cannot express (component conditions among others). -->\n";
  out += "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n";
  Element productElement(out, 1, "Product");
  productElement.Attribute("Id", product.productCode)
      .Attribute("Name", product.title)
      .Attribute("Language", "1033")
      .Attribute("Version", product.version)
      .Attribute("Manufacturer", product.company)
      .Attribute("UpgradeCode", product.upgradeCode)
      .Open();
  // The Package Id is the plan's revision code, and InstallScope is always perMachine here.
  Element(out, 2, "Package")
      .Attribute("Id", product.revisionCode)
      .Attribute("InstallerVersion", "200")
      .Attribute("Compressed", "yes")
      .Attribute("InstallScope", "perMachine")
      .Close();
  // A single cabinet embedded in the database, under Media Id 1.
  Element(out, 2, "Media").Attribute("Id", "1").Attribute("Cabinet", "setup.cab").Attribute("EmbedCab", "yes").Close();

  for (const PlannedProperty& property : plan.properties) WriteProperty(out, plan, property);

  // The sequence element is written only when there are actions, so an empty
  // InstallExecuteSequence never appears.
  if (!plan.propertyActions.empty()) {
    for (const PlannedPropertyAction& action : plan.propertyActions)
      Element(out, 2, "CustomAction")
          .Attribute("Id", action.id)
          .Attribute("Property", action.property)
          .Attribute("Value", action.value)
          .Attribute("Impersonate", "yes")
          .Close();
    Element sequence(out, 2, "InstallExecuteSequence");
    sequence.Open();
    // Numbers count up from 51 in plan order. Three actions get 51, 52 and 53, so they run in the
    // order the plan lists them.
    int number = kFirstPropertyActionSequence;
    for (const PlannedPropertyAction& action : plan.propertyActions)
      Element(out, 3, "Custom").Attribute("Action", action.id).Attribute("Sequence", std::to_string(number++)).Close();
    sequence.End();
  }

  // Groups components by directory Id. std::map's operator[] yields an empty list for a directory
  // without components, so the lookups below always find a list.
  std::map<std::string, std::vector<const PlannedComponent*>> byDirectory;
  for (const PlannedComponent& component : plan.components) byDirectory[component.directory].push_back(&component);
  Element root(out, 2, "Directory");
  root.Attribute("Id", "TARGETDIR").Attribute("Name", "SourceDir").Open();
  // Each plan directory is written directly under TARGETDIR, not nested in another plan directory.
  for (const std::string& id : plan.directories) {
    // "." keeps the directory at TARGETDIR until its property says where it is.
    Element directory(out, 3, "Directory");
    directory.Attribute("Id", id).Attribute("Name", ".").Open();
    for (const PlannedComponent* component : byDirectory[id]) WriteComponent(out, 4, *component);
    directory.End();
  }
  // Components whose directory is TARGETDIR itself sit directly in the root element, one level
  // shallower than the others.
  for (const PlannedComponent* component : byDirectory["TARGETDIR"]) WriteComponent(out, 3, *component);
  root.End();

  Element feature(out, 2, "Feature");
  feature.Attribute("Id", "Complete").Attribute("Level", "1").Open();
  // The single Complete feature, at level 1, references every component in plan order.
  for (const PlannedComponent& component : plan.components)
    Element(out, 3, "ComponentRef").Attribute("Id", component.id).Close();
  feature.End();
  productElement.End();
  out += "</Wix>\n";
  return out;
}

}  // namespace zevpack
