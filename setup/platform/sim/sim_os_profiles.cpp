/*
 * Ready-made OS profiles. Each one copies a base profile from OsProfile (WindowsXp, Windows98 or
 * Windows7) and overrides the version, service pack, memory, screen, account and Internet Explorer
 * fields it needs. The three Server 2003 profiles share one helper and differ only in service pack
 * text and shdocvw version.
 */
#include "setup/platform/sim/sim_os_profiles.h"

namespace zev::sim::profiles {
namespace {

constexpr int kServer = 3;  // VER_NT_SERVER

// The shdocvw file version and the reported version string are set separately and need not agree:
// Windows 2000 pairs 5.0.3700.6668 with "5.00.3700.1000".
void SetInternetExplorer(OsProfile& profile, platform::FileVersion shdocvw, std::string version) {
  profile.internetExplorer = shdocvw;
  profile.internetExplorerVersion = std::move(version);
}

OsProfile Server2003(std::string servicePack, platform::FileVersion shdocvw) {
  OsProfile profile = OsProfile::WindowsXp();
  profile.version = {5, 2, 3790, true};
  profile.servicePack = std::move(servicePack);
  profile.productType = kServer;
  profile.computerName = "STUDIO-SRV";
  profile.domain = "CORVANE";
  // The reported version ends with the shdocvw revision, e.g. {6, 0, 3790, 1830} gives
  // "6.0.3790.1830".
  SetInternetExplorer(profile, shdocvw, "6.0.3790." + std::to_string(shdocvw.revision));
  profile.iis = {6, 0};
  return profile;
}

}  // namespace

OsProfile Windows98() {
  OsProfile profile = OsProfile::Windows98();
  // Windows 9x has no user accounts with rights; the setup treats everyone alike.
  profile.isAdministrator = false;
  profile.groups.clear();
  profile.servicePack = " A ";
  profile.productType = std::nullopt;
  // 64 MiB, 67,108,864 bytes.
  profile.physicalMemory = 64ull * 1024 * 1024;
  profile.screen = {800, 600, 16, 96};
  SetInternetExplorer(profile, {5, 0, 2614, 3500}, "5.00.2614.3500");
  return profile;
}

OsProfile Windows2000() {
  OsProfile profile = OsProfile::WindowsXp();
  profile.version = {5, 0, 2195, true};
  profile.servicePack = "Service Pack 4";
  profile.physicalMemory = 256ull * 1024 * 1024;
  SetInternetExplorer(profile, {5, 0, 3700, 6668}, "5.00.3700.1000");
  return profile;
}

OsProfile WindowsXpSp1() {
  OsProfile profile = OsProfile::WindowsXp();
  profile.servicePack = "Service Pack 1";
  SetInternetExplorer(profile, {6, 0, 2800, 1106}, "6.0.2800.1106");
  return profile;
}

OsProfile WindowsXpSp2Administrator() {
  OsProfile profile = OsProfile::WindowsXp();
  // Set explicitly rather than taken from the XP base.
  profile.isAdministrator = true;
  return profile;
}

OsProfile WindowsXpSp2LimitedUser() {
  OsProfile profile = OsProfile::WindowsXp();
  profile.isAdministrator = false;
  // Replaces the base's groups with Users alone.
  profile.groups = {platform::group::kUsers};
  return profile;
}

// The release without a service pack: empty text and shdocvw revision 0.
OsProfile WindowsServer2003() { return Server2003("", {6, 0, 3790, 0}); }

OsProfile WindowsServer2003Sp1() { return Server2003("Service Pack 1", {6, 0, 3790, 1830}); }

OsProfile WindowsServer2003Sp2() { return Server2003("Service Pack 2", {6, 0, 3790, 3959}); }

OsProfile WindowsVista() {
  OsProfile profile = OsProfile::Windows7();
  profile.version = {6, 0, 6002, true};
  profile.servicePack = "Service Pack 2";
  // 2048 MiB less 64 MiB, i.e. 1984 MiB or 2,080,374,784 bytes.
  profile.physicalMemory = 2048ull * 1024 * 1024 - 64 * 1024 * 1024;
  SetInternetExplorer(profile, {6, 0, 6002, 18005}, "7.0.6002.18005");
  return profile;
}

OsProfile Windows7x64() {
  OsProfile profile = OsProfile::Windows7();
  profile.is64Bit = true;
  profile.architecture = platform::Architecture::Amd64;
  profile.servicePack = "Service Pack 1";
  // 4096 MiB less 128 MiB, i.e. 3968 MiB or 4,160,749,568 bytes.
  profile.physicalMemory = 4096ull * 1024 * 1024 - 128 * 1024 * 1024;
  profile.screen = {1920, 1080, 32, 120};
  SetInternetExplorer(profile, {6, 1, 7601, 17514}, "8.0.7601.17514");
  return profile;
}

}  // namespace zev::sim::profiles
