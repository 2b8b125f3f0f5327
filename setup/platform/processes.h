#pragma once
// Other programs and code the script starts: programs opened by the shell or started from a
// command line (as this user or another), the top-level windows they show, COM registration of
// libraries and programs, and plug-in libraries.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/window_system.h"

namespace zev::platform {

// A program or document the shell opens ("open", then the default verb).
struct ShellOpenRequest {
  std::string file;
  std::string arguments;
  std::string directory;  // the program's folder with a trailing backslash; empty for none
  bool hidden = false;
  bool wait = false;
};

struct UserLogon {
  std::string user;
  std::string password;
  std::string domain;
};

// A process started from a command line, in the current folder.
struct ProcessStartRequest {
  std::string commandLine;
  int showCommand = 5;  // SW_SHOW
  // The new process's only variables, each ended by a zero and the block by one more; nothing:
  // it inherits this process's.
  std::optional<std::string> environmentBlock;
  std::optional<UserLogon> logon;  // another user's interactive logon
  bool wait = false;
};

// How far a start got: the step that failed with the system's error code, or the started
// process's exit code (259, STILL_ACTIVE, for one that runs on).
struct ProcessOutcome {
  enum class Step { Started, LogonFailed, WindowStationFailed, DesktopFailed, CreateFailed };
  Step step = Step::Started;
  std::uint32_t error = 0;
  std::uint32_t exitCode = 0;
};

struct TopLevelWindow {
  WindowHandle handle = 0;
  std::string className;
  std::string title;
};

// One call pair of a plug-in library's RunTimeExecute.
struct PluginCall {
  std::string library;  // full path
  WindowHandle owner = 0;
  std::string variables;
  std::string parameters;
  // Called on the calling thread with a percent and a text: 1 while the plug-in is to go on,
  // 0 once it is to stop.
  std::function<int(int percent, const std::string& text)> progress;
  std::int32_t* state = nullptr;  // the cell every call receives
};

// What the plug-in gave back: its result text, or nothing when the library could not be
// loaded, lacks the export, returned -1 or raised in the first call. A raise in the second
// call is said apart: the engine keeps its previous result then.
struct PluginOutcome {
  std::optional<std::string> result;
  bool secondCallRaised = false;
};

// Threads: ShellOpen, Start and CallPlugin run on a worker thread; the rest on the UI thread.
class Processes {
 public:
  virtual ~Processes() = default;
  // The opened program's exit code once it ended (when waiting) or as it stands; nothing when
  // the shell could open it neither way.
  virtual std::optional<std::uint32_t> ShellOpen(const ShellOpenRequest& request) = 0;
  virtual ProcessOutcome Start(const ProcessStartRequest& request) = 0;

  // The top-level windows in Z order, and a close request posted to one (WM_CANCELMODE, then
  // WM_CLOSE).
  virtual std::vector<TopLevelWindow> TopLevelWindows() = 0;
  virtual void RequestClose(WindowHandle window) = 0;

  // The process's current folder, and a change of it (false when the folder cannot be made
  // current).
  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::string& folder) = 0;

  // COM registration, each with COM initialised and the file's folder current for the call:
  // a library's DllRegisterServer or DllUnregisterServer returning S_OK; a type library
  // registered with its help folder or unregistered by its attributes; a program started with
  // "/regserver" or "/unregserver" (true when it started; not waited for).
  virtual bool RegisterLibrary(const std::string& library, bool registering) = 0;
  virtual bool RegisterTypeLibrary(const std::string& file, bool registering) = 0;
  virtual bool StartProgramRegistration(const std::string& program, bool registering) = 0;

  virtual PluginOutcome CallPlugin(const PluginCall& call) = 0;
};

}  // namespace zev::platform
