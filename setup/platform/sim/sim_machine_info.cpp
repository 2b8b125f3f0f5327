/*
 * Builds the special-folder table a simulated machine starts with from its OS profile: one shared
 * layout under C:\WINDOWS for the non-NT family, a Documents and Settings layout for NT before
 * version 6, and a Users and ProgramData layout from version 6 on. SimMachineInfo fills its
 * folders map from that table once, at construction, and answers folder lookups from the map
 * alone. Administrator status, the WOW64 system folder and redirection pauses are read live from
 * the profile of the SimSystemInfo it holds by reference, which must outlive it.
 */
#include "setup/platform/sim/sim_machine_info.h"

namespace zev::sim {

namespace csidl = platform::csidl;

namespace {

// Guard that forces the referenced flag to true for its lifetime and puts back the value it found.
// Nested pauses therefore unwind in order: an inner pause saves true and restores true, so the
// flag stays on until the outermost pause is destroyed.
class SimRedirectionPause : public platform::FsRedirectionPause {
 public:
  explicit SimRedirectionPause(bool& off) : off_(off), wasOff_(off) { off_ = true; }
  ~SimRedirectionPause() override { off_ = wasOff_; }

 private:
  // Refers to the machine's flag, so the machine must outlive every pause it hands out.
  bool& off_;
  bool wasOff_;
};

// Start menu, desktop and friends below a user's (or all users') profile folder.
void AddProfileFolders(std::map<int, std::string>& folders, const std::string& startMenu) {
  // The Start Menu root; the other three nest inside its Programs folder, e.g. "X\Start Menu"
  // gives "X\Start Menu\Programs\Startup".
  folders[csidl::kStartMenu] = startMenu;
  folders[csidl::kPrograms] = startMenu + "\\Programs";
  folders[csidl::kStartup] = startMenu + "\\Programs\\Startup";
  folders[csidl::kAdminTools] = startMenu + "\\Programs\\Administrative Tools";
}

}  // namespace

// Only the CSIDLs set here get an entry, and the set differs by branch: the non-NT branch has no
// kProfile, kLocalAppData, kCommonAppData or admin tools, so SpecialFolder returns empty for them.
std::map<int, std::string> DefaultFolders(const OsProfile& profile) {
  std::map<int, std::string> folders;
  const std::string& user = profile.userName;
  if (!profile.version.ntFamily) {
    const std::string windows = "C:\\WINDOWS";
    folders[csidl::kWindows] = windows;
    folders[csidl::kSystem] = windows + "\\SYSTEM";
    folders[csidl::kFonts] = windows + "\\FONTS";
    folders[csidl::kDesktop] = windows + "\\Desktop";
    folders[csidl::kAppData] = windows + "\\Application Data";
    folders[csidl::kFavorites] = windows + "\\Favorites";
    folders[csidl::kSendTo] = windows + "\\SendTo";
    folders[csidl::kRecent] = windows + "\\Recent";
    folders[csidl::kTemplates] = windows + "\\ShellNew";
    folders[csidl::kPersonal] = "C:\\My Documents";
    folders[csidl::kProgramFiles] = "C:\\Program Files";
    folders[csidl::kProgramFilesCommon] = "C:\\Program Files\\Common Files";
    AddProfileFolders(folders, windows + "\\Start Menu");
    // AddProfileFolders always adds Administrative Tools; this branch drops it, so neither
    // kAdminTools nor kCommonAdminTools has an entry here.
    folders.erase(csidl::kAdminTools);
    // Windows 98 has one set of folders for everybody.
    folders[csidl::kCommonStartMenu] = folders[csidl::kStartMenu];
    folders[csidl::kCommonPrograms] = folders[csidl::kPrograms];
    folders[csidl::kCommonStartup] = folders[csidl::kStartup];
    folders[csidl::kCommonDesktop] = folders[csidl::kDesktop];
    return folders;
  }

  // Major 6 or above takes the Users layout with "C:\Windows"; 5.0 gives "C:\WINNT"; any other NT
  // version, such as 5.1 or 5.2, gives "C:\WINDOWS" with Documents and Settings.
  const bool vistaLayout = profile.version.major >= 6;
  const bool windows2000 = profile.version.major == 5 && profile.version.minor == 0;
  const std::string windows = vistaLayout ? "C:\\Windows" : windows2000 ? "C:\\WINNT" : "C:\\WINDOWS";
  // A 64-bit profile gets the x86 Program Files folder, the one a 32-bit program is given on
  // WOW64.
  const std::string programFiles = profile.is64Bit ? "C:\\Program Files (x86)" : "C:\\Program Files";
  folders[csidl::kWindows] = windows;
  folders[csidl::kSystem] = windows + "\\system32";
  folders[csidl::kFonts] = windows + "\\Fonts";
  folders[csidl::kProgramFiles] = programFiles;
  folders[csidl::kProgramFilesCommon] = programFiles + "\\Common Files";

  // AddProfileFolders writes the per-user keys, so the all-users Start Menu tree is built in this
  // scratch map and then copied to the kCommon keys below.
  std::map<int, std::string> common;
  if (vistaLayout) {
    const std::string home = "C:\\Users\\" + user;
    const std::string roaming = home + "\\AppData\\Roaming";
    folders[csidl::kProfile] = home;
    folders[csidl::kProfiles] = "C:\\Users";
    folders[csidl::kDesktop] = home + "\\Desktop";
    folders[csidl::kPersonal] = home + "\\Documents";
    folders[csidl::kFavorites] = home + "\\Favorites";
    folders[csidl::kAppData] = roaming;
    folders[csidl::kLocalAppData] = home + "\\AppData\\Local";
    folders[csidl::kSendTo] = roaming + "\\Microsoft\\Windows\\SendTo";
    folders[csidl::kRecent] = roaming + "\\Microsoft\\Windows\\Recent";
    folders[csidl::kTemplates] = roaming + "\\Microsoft\\Windows\\Templates";
    AddProfileFolders(folders, roaming + "\\Microsoft\\Windows\\Start Menu");
    AddProfileFolders(common, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu");
    folders[csidl::kCommonAppData] = "C:\\ProgramData";
    folders[csidl::kCommonDesktop] = "C:\\Users\\Public\\Desktop";
    folders[csidl::kCommonDocuments] = "C:\\Users\\Public\\Documents";
  } else {
    const std::string home = "C:\\Documents and Settings\\" + user;
    const std::string allUsers = "C:\\Documents and Settings\\All Users";
    folders[csidl::kProfile] = home;
    folders[csidl::kProfiles] = "C:\\Documents and Settings";
    folders[csidl::kDesktop] = home + "\\Desktop";
    folders[csidl::kPersonal] = home + "\\My Documents";
    folders[csidl::kFavorites] = home + "\\Favorites";
    folders[csidl::kAppData] = home + "\\Application Data";
    folders[csidl::kLocalAppData] = home + "\\Local Settings\\Application Data";
    folders[csidl::kSendTo] = home + "\\SendTo";
    folders[csidl::kRecent] = home + "\\Recent";
    folders[csidl::kTemplates] = home + "\\Templates";
    AddProfileFolders(folders, home + "\\Start Menu");
    AddProfileFolders(common, allUsers + "\\Start Menu");
    folders[csidl::kCommonAppData] = allUsers + "\\Application Data";
    folders[csidl::kCommonDesktop] = allUsers + "\\Desktop";
    folders[csidl::kCommonDocuments] = allUsers + "\\Documents";
  }
  folders[csidl::kCommonStartMenu] = common[csidl::kStartMenu];
  folders[csidl::kCommonPrograms] = common[csidl::kPrograms];
  folders[csidl::kCommonStartup] = common[csidl::kStartup];
  folders[csidl::kCommonAdminTools] = common[csidl::kAdminTools];
  return folders;
}

// Relies on system_ being declared after folders; system itself is bound by reference.
SimMachineInfo::SimMachineInfo(SimSystemInfo& system) : folders(DefaultFolders(system.Profile())), system_(system) {}

// A CSIDL with no entry yields an empty string, not an error.
std::string SimMachineInfo::SpecialFolder(int csidl) {
  auto found = folders.find(csidl);
  return found == folders.end() ? std::string() : found->second;
}

std::string SimMachineInfo::WindowsFolder() { return SpecialFolder(csidl::kWindows); }
std::string SimMachineInfo::SystemFolder() { return SpecialFolder(csidl::kSystem); }

// Empty on a 32-bit profile; on a 64-bit one the Windows folder plus SysWOW64, e.g.
// "C:\Windows\SysWOW64".
std::string SimMachineInfo::Wow64SystemFolder() {
  return system_.Profile().is64Bit ? WindowsFolder() + "\\SysWOW64" : std::string();
}

// A non-NT profile is never an administrator, even when its isAdministrator field is true.
bool SimMachineInfo::IsAdministrator() {
  const OsProfile& profile = system_.Profile();
  return profile.version.ntFamily && profile.isAdministrator;
}

// Returns null on a 32-bit profile without counting, so callers must accept a null pause. On
// 64-bit each call adds one to fsRedirectionPauses and returns a guard holding fsRedirectionOff
// true until it is destroyed.
std::unique_ptr<platform::FsRedirectionPause> SimMachineInfo::PauseFsRedirection() {
  if (!system_.Profile().is64Bit) return nullptr;
  ++fsRedirectionPauses;
  return std::make_unique<SimRedirectionPause>(fsRedirectionOff);
}

}  // namespace zev::sim
