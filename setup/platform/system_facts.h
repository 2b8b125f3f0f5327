#pragma once
// What scripts ask about the computer beyond files, registry and folders: versions, hardware,
// the user's groups, processes, services, environment and disks. Every question has an answer
// even when the system cannot give one (empty, zero, nothing), never an exception.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/system_info.h"

namespace zev::platform {

struct VersionFacts {
  OsVersion version;
  // The service pack text ("Service Pack 2"), empty without one.
  std::string servicePack;
  // The extended query's product type (1 workstation, 2 domain controller, 3 server); nothing
  // when the system has no extended query.
  std::optional<int> productType;
};

struct ScreenFacts {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int pixelsPerInch = 0;
};

enum class Architecture { X86, Ia64, Amd64, Unknown };

// A fixed file version: major, minor, build, revision.
struct FileVersion {
  std::uint16_t major = 0, minor = 0, build = 0, revision = 0;
  auto operator<=>(const FileVersion&) const = default;
};

struct DiskSpace {
  std::uint64_t freeToCaller = 0;
  std::uint64_t total = 0;
};

// The service states of the service control manager (1 stopped ... 7 paused).
inline constexpr int kServiceRunning = 4;

// Built-in group relative identifiers.
namespace group {
inline constexpr int kAdministrators = 544;
inline constexpr int kUsers = 545;
inline constexpr int kGuests = 546;
inline constexpr int kPowerUsers = 547;
}  // namespace group

class SystemFacts {
 public:
  virtual ~SystemFacts() = default;

  virtual VersionFacts Version() = 0;
  virtual std::uint64_t TotalPhysicalMemory() = 0;
  virtual ScreenFacts Screen() = 0;
  virtual std::string ComputerName() = 0;
  // The domain of the process's user; empty on Windows 9x.
  virtual std::string UserDomain() = 0;
  // Whether the process (or impersonating thread) token holds the built-in group.
  virtual bool TokenHasGroup(int relativeId) = 0;
  virtual bool IsTabletPc() = 0;
  virtual bool IsMediaCenter() = 0;
  // X86 where the system cannot tell.
  virtual Architecture NativeArchitecture() = 0;
  virtual bool InsideVmware() = 0;
  virtual bool InsideVirtualPc() = 0;
  // The anonymous user name a new IIS site receives; empty without IIS.
  virtual std::string IisAnonymousUserName() = 0;
  // The root of the first CD-ROM drive from A: to Z: ("E:\"), empty when there is none.
  virtual std::string FirstCdRomDrive() = 0;

  // The fixed version of a file's version resource; nothing without one (or without the file).
  virtual std::optional<FileVersion> FileVersionOf(const std::string& path) = 0;
  // The first entry of the file's "\VarFileInfo\Translation" block as one number (code page
  // times 65536 plus language); nothing without one.
  virtual std::optional<std::uint32_t> FirstTranslation(const std::string& path) = 0;
  // The system's name of a language identifier; empty when unknown.
  virtual std::string LanguageName(std::uint32_t languageId) = 0;

  // %NAME% references replaced from the process environment; undefined ones stay as written.
  virtual std::string ExpandEnvironment(const std::string& text) = 0;
  // Every "NAME=value" entry of the process environment, in its order.
  virtual std::vector<std::string> EnvironmentEntries() = 0;

  // Nothing when the folder's volume cannot be asked.
  virtual std::optional<DiskSpace> DiskSpaceOf(const std::string& folder) = 0;
  // Creates a new empty file with a generated name in the folder; its full path, empty when
  // no file could be made.
  virtual std::string CreateTempFile(const std::string& folder, const std::string& prefix) = 0;

  // The executable file names of the running processes, as the process list gives them.
  virtual std::vector<std::string> RunningProgramNames() = 0;
  // The current state of a service (1 to 7); nothing when the service control manager or the
  // service cannot be opened or asked. An empty computer is this one.
  virtual std::optional<int> ServiceState(const std::string& service, const std::string& computer) = 0;
  // The system's text for an error code (FormatMessage from the system, inserts left as they
  // are), as the system gives it; empty when it has none.
  virtual std::string SystemMessage(int code) = 0;
};

}  // namespace zev::platform
