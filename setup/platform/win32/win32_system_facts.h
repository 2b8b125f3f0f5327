/*
 * Declares the Windows implementation of platform::SystemFacts, a final class in which every
 * member overrides the base to answer one question about the machine, the user or a file from the
 * operating system's own calls. Its answers cover the version, hardware, screen, names, group
 * membership, editions, architecture, virtual-machine checks, file versions and languages,
 * environment, disks, temporary files, running programs, services and system messages.
 */
#pragma once
#include "setup/platform/system_facts.h"

namespace zev::win32 {

// The facts from the system's own calls; functions old systems lack are looked up at run time
// and their absence gives the documented answer.
class Win32SystemFacts final : public platform::SystemFacts {
 public:
  platform::VersionFacts Version() override;
  std::uint64_t TotalPhysicalMemory() override;
  platform::ScreenFacts Screen() override;
  std::string ComputerName() override;
  std::string UserDomain() override;
  bool TokenHasGroup(int relativeId) override;
  bool IsTabletPc() override;
  bool IsMediaCenter() override;
  platform::Architecture NativeArchitecture() override;
  bool InsideVmware() override;
  bool InsideVirtualPc() override;
  std::string IisAnonymousUserName() override;
  std::string FirstCdRomDrive() override;
  std::optional<platform::FileVersion> FileVersionOf(const std::string& path) override;
  std::optional<std::uint32_t> FirstTranslation(const std::string& path) override;
  std::string LanguageName(std::uint32_t languageId) override;
  std::string ExpandEnvironment(const std::string& text) override;
  std::vector<std::string> EnvironmentEntries() override;
  std::optional<platform::DiskSpace> DiskSpaceOf(const std::string& folder) override;
  std::string CreateTempFile(const std::string& folder, const std::string& prefix) override;
  std::vector<std::string> RunningProgramNames() override;
  std::optional<int> ServiceState(const std::string& service, const std::string& computer) override;
  std::string SystemMessage(int code) override;
};

}  // namespace zev::win32
