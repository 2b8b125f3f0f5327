/*
 * Runs the test program's child modes. RunChildMode takes the mode from the first argument and
 * does one of three things: it prints the OS version, shows the start-up windows or a wizard page
 * until a stop file appears, or loads a library by one of three routes and reports it. Results go
 * to stdout as key=value lines or "ready" markers, flushed so a reader of the output sees them
 * while the child keeps running. Exit codes are 0 for success, 2 for a failed load or a caught
 * exception, and 3 for a wizard-page wait that timed out; nullopt means no mode matched.
 */
#include "child_modes.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_system_info.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "setup/startup/startup_forms.h"
#include "test_support.h"
#include "wizard_page_form.h"

namespace zev::win32::test {
namespace {

// A null module prints the load's GetLastError code and returns 2. Otherwise it prints the
// module's file path and planted=1 when the module exports kPlantedExport, else planted=0.
int ReportModule(HMODULE module) {
  if (!module) {
    std::printf("error=%lu\n", GetLastError());
    return 2;
  }
  // The buffer is zero-filled, so it still holds a terminated string if GetModuleFileNameA fails.
  // Longer paths are truncated to fit.
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(module, path, sizeof(path));
  std::printf("path=%s\nplanted=%d\n", path, GetProcAddress(module, kPlantedExport) ? 1 : 0);
  return 0;
}

// Gives the label printed after "search=". Any value outside the three enumerators prints "?".
const char* SearchName(DllSearch search) {
  switch (search) {
    case DllSearch::SystemFolderOnly: return "system-folder-only";
    case DllSearch::CurrentFolderRemoved: return "current-folder-removed";
    case DllSearch::Unchanged: return "unchanged";
  }
  return "?";
}

// Takes a point relative to the window's client area and prints it in screen coordinates, so
// pixels can be sampled there from outside the process.
void PrintClientPoint(const char* name, HWND window, POINT point) {
  ClientToScreen(window, &point);
  std::printf("%s %ld %ld\n", name, point.x, point.y);
}

// Splash at (10,10), preparation window at (200,200) with the bar half full, painted the way
// start-up paints them: pending messages handled, then Repaint.
int ShowStartupWindows(const std::string& bitmap, const std::string& stopFile, bool modernPicture) {
  Win32UiLoop loop;
  Win32WindowSystem windows(loop);
  auto splash = windows.Create(SplashForm(ReadBytes(bitmap)));
  auto preparation = windows.Create(PreparationForm(
      "Zev start-up windows", "Please wait while the setup prepares the installation.",
      modernPicture));
  // Each form keeps its own width and height; only its origin moves.
  platform::Rect splashBounds = *splash->Read(kSplashForm).bounds;
  splash->Apply(kSplashForm, {.bounds = platform::Rect{10, 10, splashBounds.width, splashBounds.height}});
  splash->Show();
  platform::Rect bounds = *preparation->Read(kPreparationForm).bounds;
  preparation->Apply(kPreparationForm, {.bounds = platform::Rect{200, 200, bounds.width, bounds.height}});
  // 50 on a 0..100 range leaves the bar half full.
  preparation->Apply(kPreparationProgress, {.position = 50, .minimum = 0, .maximum = 100});
  preparation->Show();
  auto repaint = [&] {
    loop.PumpPending();
    splash->Repaint();
    preparation->Repaint();
  };
  repaint();
  auto window = reinterpret_cast<HWND>(preparation->Handle());
  // The splash sits at (10,10), so (20,20) is a point ten pixels inside it.
  std::printf("splash-inside %d %d\n", 10 + 10, 10 + 10);
  PrintClientPoint("image", window, {16, 16});
  // Client points under the picture's top-left corner: x 56 (16+40) and x 316 (16+300), both at y
  // 64 (56+8). The labels name which part of the bar each point should land on.
  PrintClientPoint("progress-filled", window, {16 + 40, 56 + 8});
  PrintClientPoint("progress-empty", window, {16 + 300, 56 + 8});
  std::printf("ready\n");
  std::fflush(stdout);
  // Repaints every 50 ms until the stop file exists or two minutes pass. Unlike PumpUntilFile, a
  // timeout here still returns 0.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (GetFileAttributesA(stopFile.c_str()) == INVALID_FILE_ATTRIBUTES &&
         std::chrono::steady_clock::now() < deadline) {
    repaint();
    Sleep(50);
  }
  return 0;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Handles messages until the file appears; false when it does not within two minutes.
bool PumpUntilFile(platform::UiLoop& loop, const std::string& path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!Exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Each wait is bounded at 50 ms, so the deadline is rechecked even when no message arrives.
    loop.PumpOne(std::chrono::milliseconds(50));
  }
  return true;
}

int ShowWizardPage(const std::string& folder) {
  Win32UiLoop loop;
  Win32WindowSystem windows(loop);
  // The close query refuses, so a close request cannot end the page before the stop file appears.
  auto page = windows.Create(WizardPageForm(), {.closeQuery = [] { return false; }});
  page->Apply("Features", {.items = WizardFeatures(), .selectedIndex = 1});
  page->Show();
  std::printf("ready components\n");
  std::fflush(stdout);
  if (!PumpUntilFile(loop, folder + "\\options")) return 3;
  page->Apply("Pages", {.selectedIndex = 1});
  page->Apply("Extras", {.selectedIndex = 1, .itemChecks = std::vector<bool>{true, false, true}});
  std::printf("ready options\n");
  std::fflush(stdout);
  return PumpUntilFile(loop, folder + "\\stop") ? 0 : 3;
}

}  // namespace

std::optional<int> RunChildMode(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& mode = arguments[0];
  if (mode == kPrintVersion) {
    platform::OsVersion version = Win32SystemInfo().Version();
    std::printf("version=%d.%d.%d nt=%d\n", version.major, version.minor, version.build,
                version.ntFamily ? 1 : 0);
    return 0;
  }
  // Takes three or four arguments. The picture is modern unless a fourth argument is exactly
  // "classic": "b.bmp stop" is modern, "b.bmp stop classic" is not.
  if (mode == kShowStartupWindows && (arguments.size() == 3 || arguments.size() == 4)) {
    try {
      return ShowStartupWindows(arguments[1], arguments[2],
                                arguments.size() == 3 || arguments[3] != "classic");
    } catch (const std::exception& error) {
      std::printf("error=%s\n", error.what());
      return 2;
    }
  }
  if (mode == kShowWizardPage && arguments.size() == 2) {
    try {
      return ShowWizardPage(arguments[1]);
    } catch (const std::exception& error) {
      std::printf("error=%s\n", error.what());
      return 2;
    }
  }
  // Each remaining mode needs exactly the mode and one library name.
  if (arguments.size() != 2) return std::nullopt;
  const char* library = arguments[1].c_str();
  if (mode == kLoadByName) return ReportModule(LoadLibraryA(library));
  if (mode == kLoadSystemLibrary) return ReportModule(LoadSystemLibrary(library).Release());
  if (mode == kPrepareAndLoadByName) {
    // PrepareProcess runs before the load, so the search setting it reports is the one the
    // following LoadLibraryA uses.
    std::printf("search=%s\n", SearchName(PrepareProcess()));
    return ReportModule(LoadLibraryA(library));
  }
  return std::nullopt;
}

}  // namespace zev::win32::test
