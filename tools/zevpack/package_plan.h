#pragma once
// The setup database a script asks for, as data: what wixl builds from the generated source
// (wxs_writer) and what msibuild adds afterwards (msi_edits). Texts are the script's own
// (Windows-1252); formatted texts use the installer's [PROPERTY] references.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zevpack {

struct ProductFacts {
  std::string productCode;   // {GUID}, the script's product code
  std::string revisionCode;  // {GUID}, the package code (summary revision number)
  std::string upgradeCode;   // {GUID}, made from the product code
  std::string title;         // product name
  std::string company;       // manufacturer
  std::string version;       // product version
};

// A Property table row. A remembered property is also searched in the registry (AppSearch), so
// that a removal that does not pass it sees the value the installation wrote there.
struct PlannedProperty {
  std::string name;
  std::string value;  // the default; empty: no row (the installer has no empty properties)
  bool remembered = false;
};

// Registry roots numbered as the Registry table numbers them. PerUserOrMachine follows
// ALLUSERS: HKLM for a per-machine installation, HKCU for a per-user one.
enum class RegistryRoot : int {
  PerUserOrMachine = -1,
  ClassesRoot = 0,
  CurrentUser = 1,
  LocalMachine = 2,
  Users = 3,
};

enum class ValueKind { String, ExpandableString, Integer, Binary };

struct PlannedRegistryValue {
  std::string id;
  RegistryRoot root = RegistryRoot::PerUserOrMachine;
  std::string key;    // formatted
  std::string name;   // formatted
  std::string value;  // formatted
  ValueKind kind = ValueKind::String;
  bool keyPath = false;
};

struct PlannedFile {
  std::string id;
  std::string name;               // the file's name in its target folder
  std::filesystem::path source;   // where wixl reads it
};

struct PlannedShortcut {
  std::string id;
  std::string name;              // the installer's short|long form
  std::string target;            // formatted
  std::string arguments;         // formatted; empty: none
  std::string description;       // empty: none
  std::string workingDirectory;  // a directory id; empty: none
  int showCommand = 0;           // 0: normal; else SW_SHOWMAXIMIZED (3) or SW_SHOWMINNOACTIVE (7)
};

// An IniFile row: FileName in the folder that the property holds.
struct PlannedIniEntry {
  std::string id;
  std::string fileName;
  std::string folderProperty;
  std::string section;  // formatted
  std::string key;      // formatted
  std::string value;    // formatted
};

// An Environment row; the name carries the installer's prefix flags.
struct PlannedEnvironment {
  std::string id;
  std::string name;
  std::string value;  // formatted
};

// A MoveFile row: the files named sourceName (wildcards allowed) in the folder the first property
// holds, copied or moved into the folder the second one holds, keeping their names.
struct PlannedCopy {
  std::string id;
  std::string sourceName;
  std::string sourceFolderProperty;
  std::string destinationProperty;
  bool move = false;
};

// A RemoveFile row: fileName (wildcards allowed; empty: the folder itself when it is empty) in
// the folder the property holds, deleted at installation, at removal or at both.
struct PlannedRemoval {
  enum class When : int { Installation = 1, Removal = 2, Both = 3 };
  std::string id;
  std::string fileName;
  std::string folderProperty;
  When when = When::Installation;
};

struct PlannedComponent {
  std::string id;
  std::string guid;
  std::string directory;  // "TARGETDIR" or one of PackagePlan::directories
  std::string condition;
  std::vector<PlannedFile> files;  // the first one is the key path
  std::vector<PlannedRegistryValue> registryValues;
  std::optional<PlannedShortcut> shortcut;
  // The directory is made at installation, also when nothing goes into it, and removed at
  // removal when it is empty: tried in RemoveFiles and again in RemoveFolders, so that of two
  // of the package's folders nested at run time the inner one is gone before the outer one's
  // last try, whatever order the installer takes them in.
  bool ownsFolder = false;
  std::vector<PlannedIniEntry> iniEntries;
  std::vector<PlannedEnvironment> environment;
  std::vector<PlannedCopy> copies;
  std::vector<PlannedRemoval> removals;
  // "Install Files": the target folder and the names as the script writes them, so that an
  // advertised shortcut or file type can name one of the files.
  std::string installFolderAsWritten;
  bool keyPathClaimed = false;  // an advertised command starts the first file
};

// A feature of its own for an advertised command: the installer registers advertised shortcuts
// and file types with their feature, and this one is off unless the command ran (or the
// product goes).
struct PlannedFeature {
  std::string id;
  std::string offCondition;
  std::vector<std::string> components;
};

// An advertised command's link to the installed file it starts: the file's component, whose key
// path the file becomes.
struct AdvertisedTarget {
  std::string folderAsWritten;
  std::string fileName;
  std::string command;    // the advertised command's name and line, for messages
  std::size_t line = 0;
  std::string component;  // filled in when the plan is complete
};

// A Shortcut row that starts the key path file of another component through the feature.
struct PlannedAdvertisedShortcut {
  PlannedShortcut shortcut;
  std::string directory;  // the shortcut's folder
  std::string feature;
  AdvertisedTarget target;
};

// ProgId, Extension and Verb rows: files of the extension open with the key path file of the
// target's component.
struct PlannedFileType {
  std::string progId;
  std::string description;
  std::string extension;  // without the dot
  std::string arguments;  // of the "open" verb
  std::string feature;
  AdvertisedTarget target;
};

// A property set from formatted text before anything is installed or removed (custom action
// type 51, right after AppSearch).
struct PlannedPropertyAction {
  std::string id;
  std::string property;
  std::string value;  // formatted
};

struct PackagePlan {
  ProductFacts product;
  std::string rememberKey;  // where remembered properties are kept, below HKLM or HKCU
  std::vector<PlannedProperty> properties;
  // Directories right under TARGETDIR, each redirected by the public property of its own name.
  std::vector<std::string> directories;
  std::vector<PlannedPropertyAction> propertyActions;
  std::vector<PlannedComponent> components;
  std::vector<PlannedFeature> features;  // besides "Complete", which holds every component
  std::vector<PlannedAdvertisedShortcut> advertisedShortcuts;
  std::vector<PlannedFileType> fileTypes;
};

}  // namespace zevpack
