/*
 * Maps each folder index to two lookups, one for the user and one for all users, each read from
 * the shell, the registry or the machine through SystemSources. Folders() builds the table once,
 * on first use. FolderLocation picks the row and the column, runs the lookup and adds the trailing
 * backslash. Rows without a shared form put the same lookup in both columns.
 */
#include "setup/commands/folder_locations.h"

#include <functional>
#include <vector>

namespace zev {
namespace {

namespace csidl = platform::csidl;
using platform::RegistryRoot;
using Folder = std::function<std::string(SystemSources&)>;

// One row per folder index: the user's folder and the all-users one.
struct FolderRow {
  Folder perUser;
  Folder allUsers;
};

Folder Shell(int id) {
  return [id](SystemSources& s) { return s.machine.SpecialFolder(id); };
}

// Program Files and Common Files come from the registry view of the target platform, so that
// a 64-bit installation gets the 64-bit folders.
Folder CurrentVersionText(const char* name) {
  // The lambda keeps only the pointer, so name must outlive the table; the rows pass string
  // literals.
  return [name](SystemSources& s) {
    return s.RegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", name);
  };
}

std::string BootFolder(SystemSources& s) {
  return s.RegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir");
}

std::string SystemFolder(SystemSources& s) {
  // For a 32-bit target on a 64-bit machine the 32-bit system folder comes first; an empty answer
  // falls back to the native folder.
  if (s.targetsWin32 && s.machine.IsWow64()) {
    std::string wow64 = s.machine.Wow64SystemFolder();
    if (!wow64.empty()) return wow64;
  }
  return s.machine.SystemFolder();
}

std::string QuickLaunch(SystemSources& s) {
  std::string appData = s.RegistryText(RegistryRoot::CurrentUser,
                                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
  // Without AppData the result is empty, never a bare relative "Microsoft\..." path.
  if (appData.empty()) return {};
  // The value has no trailing backslash; joined as it stands the path would run into one name.
  if (!appData.ends_with('\\')) appData += '\\';
  return appData + "Microsoft\\Internet Explorer\\Quick Launch\\";
}

// Keeps the text before the first comma, or all of it when there is none: "C:\Inetpub\wwwroot,,5"
// gives "C:\Inetpub\wwwroot".
std::string UpToComma(std::string text) { return text.substr(0, text.find(',')); }

std::string WebRoot(SystemSources& s) {
  std::string root = s.RegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\InetStp", "PathWWWRoot");
  if (!root.empty()) return root;
  // IIS before 4.0 keeps its roots as "path,user,flags" values.
  const std::string virtualRoots = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
  // "/" is tried before "/,"; the first non-empty path wins.
  for (const char* name : {"/", "/,"}) {
    root = UpToComma(s.RegistryText(RegistryRoot::LocalMachine, virtualRoots, name));
    if (!root.empty()) return root;
  }
  return {};
}

// Both columns get the same lookup, so allUsers changes nothing for these rows.
FolderRow Same(Folder folder) { return {folder, folder}; }
FolderRow Shells(int perUser, int allUsers) { return {Shell(perUser), Shell(allUsers)}; }

const std::vector<FolderRow>& Folders() {
  // A function-local static built on the first call; a row's position is its index, so rows must
  // not be reordered or removed.
  static const std::vector<FolderRow> rows = {
      /* 0 */ Same(Shell(csidl::kInternetCache)),
      /* 1 */ Same(Shell(csidl::kCookies)),
      /* 2 */ Shells(csidl::kPersonal, csidl::kCommonDocuments),
      /* 3 */ Shells(csidl::kFavorites, csidl::kCommonFavorites),
      /* 4 */ Shells(csidl::kMyMusic, csidl::kCommonMusic),
      /* 5 */ Shells(csidl::kMyPictures, csidl::kCommonPictures),
      /* 6 */ Shells(csidl::kMyVideo, csidl::kCommonVideo),
      /* 7 */ Same(Shell(csidl::kNetHood)),
      /* 8 */ Same(Shell(csidl::kPrintHood)),
      /* 9 */ Same(BootFolder),
      /* 10 */ Same([](SystemSources& s) { return s.facts.FirstCdRomDrive(); }),
      /* 11 */ Shells(csidl::kAdminTools, csidl::kCommonAdminTools),
      /* 12 */ Shells(csidl::kStartMenu, csidl::kCommonStartMenu),
      /* 13 */ Shells(csidl::kStartup, csidl::kCommonStartup),
      /* 14 */ Shells(csidl::kPrograms, csidl::kCommonPrograms),
      /* 15 */ Shells(csidl::kAppData, csidl::kCommonAppData),
      /* 16 */ Same(Shell(csidl::kCdBurnArea)),
      /* 17 */ Shells(csidl::kDesktop, csidl::kCommonDesktop),
      /* 18 */ Same(Shell(csidl::kFonts)),
      /* 19 */ Shells(csidl::kProfile, csidl::kProfiles),
      /* 20 */ {CurrentVersionText("ProgramFilesDir"), CurrentVersionText("CommonFilesDir")},
      /* 21 */ Same(Shell(csidl::kRecent)),
      /* 22 */ Same(Shell(csidl::kSendTo)),
      /* 23 */ Same(SystemFolder),
      /* 24 */ Same(Shell(csidl::kTemplates)),
      /* 25 */ Same([](SystemSources& s) { return s.machine.WindowsFolder(); }),
      /* 26 */ Same(QuickLaunch),
      /* 27 */ Same(WebRoot),
  };
  return rows;
}

}  // namespace

std::string FolderLocation(SystemSources& sources, int index, bool allUsers) {
  const std::vector<FolderRow>& rows = Folders();
  // A negative or too-large index returns empty before any lookup runs.
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return {};
  const FolderRow& row = rows[static_cast<std::size_t>(index)];
  std::string folder = (allUsers ? row.allUsers : row.perUser)(sources);
  // An empty result stays empty rather than becoming "\": index 27 with no web root set returns
  // "".
  if (!folder.empty() && !folder.ends_with('\\')) folder += '\\';
  return folder;
}

}  // namespace zev
