#pragma once
// The command line of zevsim: the package folder, the simulated Windows, the user's answers,
// the device, what is installed before the run and the setup's own arguments.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup/platform/sim/sim_system_info.h"

namespace zevsim {

// A command line or package zevsim cannot run; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// after-retry: absent when the setup first looks, plugged in before it looks again.
enum class Device { Absent, Present, AfterRetry };
// none: a clean machine; older: an earlier revision of the package's product (an upgrade);
// legacy-v1: the legacy TX880 driver package (ASIO DLL of file version 1.x); same: this
// revision (a maintenance run).
// legacy-v2: the same legacy layout with an ASIO DLL of version 2.x.
enum class Installed { None, Older, LegacyV1, LegacyV2, Same };
// How the removal of the older version ends: done, failed, or done but needing a restart.
enum class OlderRemoval { Done, Error, Reboot };

struct Options {
  std::filesystem::path package;
  std::string os;
  zev::sim::OsProfile profile;
  std::vector<std::string> answers;
  Device device = Device::Absent;
  Installed installed = Installed::None;
  // What the setup's command line carries after the program's name.
  std::string arguments;
  OlderRemoval olderRemoval = OlderRemoval::Done;
  // COM registration of libraries refused (a driver whose registration fails).
  bool registrationFails = false;
};

// As the command line names them: "present", "legacy-v1" ...
std::string DeviceName(Device device);
std::string InstalledName(Installed installed);
std::string OlderRemovalName(OlderRemoval removal);

// Throws UsageError naming the option at fault.
Options ParseOptions(const std::vector<std::string>& words);

// The names --os takes, in the order the usage lists them.
std::vector<std::string> OsNames();
zev::sim::OsProfile ProfileNamed(const std::string& name);

// An answer's kind: a page answer (a button's role or caption, or a control to act on), the
// answer to the next message box ("box:retry") or folder chooser ("folder:D:\\Audio\\").
bool IsBoxAnswer(const std::string& answer);
bool IsFolderAnswer(const std::string& answer);
// Throws UsageError when the answer is none zevsim knows.
void CheckAnswer(const std::string& answer);

}  // namespace zevsim
