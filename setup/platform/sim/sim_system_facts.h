#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_machine_info.h"
#include "setup/platform/sim/sim_system_info.h"
#include "setup/platform/system_facts.h"

namespace zev::sim {

// The simulated computer's facts: versions, hardware and the user from the OS profile; the
// rest from the public state below, which tests change. Temporary files are made on the
// simulated disk.
class SimSystemFacts : public platform::SystemFacts {
 public:
  SimSystemFacts(SimSystemInfo& system, SimMachineInfo& machine, SimFileSystem& files);

  platform::VersionFacts Version() override;
  std::uint64_t TotalPhysicalMemory() override { return system_.Profile().physicalMemory; }
  platform::ScreenFacts Screen() override { return system_.Profile().screen; }
  std::string ComputerName() override { return system_.Profile().computerName; }
  std::string UserDomain() override;
  bool TokenHasGroup(int relativeId) override;
  bool IsTabletPc() override { return tabletPc; }
  bool IsMediaCenter() override { return mediaCenter; }
  platform::Architecture NativeArchitecture() override { return system_.Profile().architecture; }
  bool InsideVmware() override { return vmware; }
  bool InsideVirtualPc() override { return virtualPc; }
  std::string IisAnonymousUserName() override;
  std::string FirstCdRomDrive() override { return cdRomDrive; }
  std::optional<platform::FileVersion> FileVersionOf(const std::string& path) override;
  std::optional<std::uint32_t> FirstTranslation(const std::string& path) override;
  std::string LanguageName(std::uint32_t languageId) override;
  std::string ExpandEnvironment(const std::string& text) override;
  std::vector<std::string> EnvironmentEntries() override { return environment; }
  std::optional<platform::DiskSpace> DiskSpaceOf(const std::string& folder) override;
  std::string CreateTempFile(const std::string& folder, const std::string& prefix) override;
  std::vector<std::string> RunningProgramNames() override { return processes; }
  std::optional<int> ServiceState(const std::string& service, const std::string& computer) override;
  std::string SystemMessage(int code) override;

  bool tabletPc = false;
  bool mediaCenter = false;
  bool vmware = false;
  bool virtualPc = false;
  std::string cdRomDrive = "D:\\";
  // "NAME=value" entries, in order.
  std::vector<std::string> environment;
  std::vector<std::string> processes{"System", "smss.exe", "csrss.exe", "winlogon.exe",
                                     "services.exe", "explorer.exe", "setup.exe"};
  // Service name (upper case) to state; services of other computers are never reachable.
  std::map<std::string, int> services;
  // Files' version resources by upper-cased path; files not listed have none.
  std::map<std::string, platform::FileVersion> fileVersions;
  std::map<std::string, std::uint32_t> translations;
  // Drive letter (upper case) to its space; other drives cannot be asked.
  std::map<char, platform::DiskSpace> disks;
  // The system's texts of error codes, as an English Windows gives them; codes not listed have
  // none.
  std::map<int, std::string> systemMessages{
      {1602, "User cancelled installation.\r\n"},
      {1603, "Fatal error during installation.\r\n"},
      {1618, "Another installation is already in progress. Complete that installation before "
             "proceeding with this install.\r\n"},
      {1619, "This installation package could not be opened. Verify that the package exists and that "
             "you can access it, or contact the application vendor to verify that this is a valid "
             "Windows Installer package.\r\n"},
  };

 private:
  SimSystemInfo& system_;
  SimFileSystem& files_;
  unsigned nextTempNumber_ = 0x1A2B;
};

}  // namespace zev::sim
