// The driver's per-host settings store and its control panel dialog, shown for real (under Xvfb)
// and driven through window messages like a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "fail_on_crash.h"
#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/driver/control_panel.h"
#include "KsAsioDriver/driver/driver_ids.h"
#include "KsAsioDriver/driver/ks_asio_driver.h"
#include "KsAsioDriver/driver/ks_asio_settings.h"
#include "driver_fixture.h"
#include "driver_test_host.h"
#include "panel_window.h"

namespace tx880::asio::test {
namespace {

// Tests that the driver keeps its settings in a per-program key under the current user and that
// its control panel shows, changes and saves them. Small registry helpers (`Key`, `StoreDword`,
// `DeleteKey`) seed and inspect that key around drivers built through `LoadedDriver`, which reads
// the registry as the class factory does. The two-host test copies this executable under two names
// and runs each copy with one of the child flags, which `main` hands to `RunChild` before Google
// Test sees the arguments. The panel tests open `controlPanel` on `panelThread`, because the call
// blocks until the dialog closes, then find the dialog with `WaitForPanel` and drive it with
// window messages from the test thread.
constexpr char kChildSave[] = "--child-save-latency";
// Child flag that makes a copy load its settings and exit with the preferred buffer size, so the
// parent can read the stored latency back from the exit code.
constexpr char kChildReport[] = "--child-report";

// Full path of the running executable; copies of it report their own path here, which is what
// gives each copy its own settings key.
std::string ExePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// The part after the last backslash, e.g. "C:\\t\\tests.exe" gives "tests.exe".
std::string ExeFileName() {
  const std::string path = ExePath();
  return path.substr(path.find_last_of('\\') + 1);
}

// Builds the settings key for an image name into a buffer of `kSettingsKeySize` chars, as the
// driver does.
std::string KeyFor(const std::string& imageName) {
  char key[kSettingsKeySize] = {};
  BuildSettingsKey(imageName.c_str(), key);
  return key;
}

// Read-only view of a key under HKEY_CURRENT_USER; a key that cannot be opened leaves `key_` null,
// so `Exists` is false and every `Dword` is -1.
class Key {
 public:
  explicit Key(const std::string& path) {
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key_) !=
        ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  bool Exists() const { return key_ != nullptr; }
  // -1 when the value is missing.
  long Dword(const char* name) const {
    DWORD value = 0, size = sizeof value, type = 0;
    if (key_ == nullptr || RegQueryValueExA(key_, name, nullptr, &type,
                                            reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
      return -1;
    }
    return static_cast<long>(value);
  }

 private:
  HKEY key_ = nullptr;
};

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyPtr = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Creates the key if needed and writes one DWORD; the ASSERTs end only this helper on failure, and
// the test goes on with whatever was stored.
void StoreDword(const std::string& path, const char* name, DWORD value) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE, nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  const KeyPtr key(raw);
  ASSERT_EQ(RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value),
            ERROR_SUCCESS);
}

// Removes the key with all its values; a missing key is not an error here, so the fixtures can
// call it unconditionally.
void DeleteKey(const std::string& path) { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }

// A driver made the way the class factory makes it: settings loaded from the registry.
class LoadedDriver {
 public:
  // Only the IASIO pointer from `NonDelegatingQueryInterface` is kept for use; the destructor
  // releases that pointer and nothing else, and `Get` is null when the query failed.
  LoadedDriver() : object_(new KsAsioDriver(nullptr)) {
    object_->NonDelegatingQueryInterface(kDriverClassId, reinterpret_cast<void**>(&asio_));
  }
  ~LoadedDriver() {
    if (asio_ != nullptr) asio_->Release();
  }
  LoadedDriver(const LoadedDriver&) = delete;
  LoadedDriver& operator=(const LoadedDriver&) = delete;
  IASIO* operator->() const { return asio_; }
  IASIO* Get() const { return asio_; }

 private:
  KsAsioDriver* object_;
  IASIO* asio_ = nullptr;
};

// Return codes are ignored, so a failed call reads as 0 rather than failing the test here.
long PreferredSize(IASIO* driver) {
  long min = 0, max = 0, preferred = 0, granularity = 0;
  driver->getBufferSize(&min, &max, &preferred, &granularity);
  return preferred;
}

double Rate(IASIO* driver) {
  ASIOSampleRate rate = 0.0;
  driver->getSampleRate(&rate);
  return rate;
}

// Reads input channel 0, whose sample type follows the stored word size: 2 gives Int16LSB and 3
// gives Int24LSB in the tests below.
ASIOSampleType SampleType(IASIO* driver) {
  ASIOChannelInfo info{};
  info.channel = 0;
  info.isInput = ASIOTrue;
  driver->getChannelInfo(&info);
  return info.type;
}

// ---------------------------------------------------------------------------------------------
// The settings key

TEST(SettingsKey, HostFileNameFollowsTheBase) {
  EXPECT_EQ(KeyFor("\\Device\\HarddiskVolume1\\Program Files\\Host\\Host.exe"),
            "Software\\Corvane\\TX880 ASIO driver\\Host.exe");
  EXPECT_EQ(KeyFor("Plain.exe"), "Software\\Corvane\\TX880 ASIO driver\\Plain.exe");
  EXPECT_NE(KeyFor("C:\\a\\One.exe"), KeyFor("C:\\a\\Two.exe"));
}

TEST(SettingsKey, WithoutAnImageNameTheBaseAlone) {
  char key[kSettingsKeySize] = {};
  BuildSettingsKey(nullptr, key);
  EXPECT_STREQ(key, "Software\\Corvane\\TX880 ASIO driver\\");
}

// A 400-character name is cut so the whole key is 259 chars: the 35-char base plus 224 'x's, with
// the ".exe" lost.
TEST(SettingsKey, LongNamesAreCutAt259Characters) {
  const std::string name = "\\dir\\" + std::string(400, 'x') + ".exe";
  const std::string key = KeyFor(name);
  EXPECT_EQ(key.size(), 259u);
  EXPECT_EQ(key.substr(0, 35), "Software\\Corvane\\TX880 ASIO driver\\");
  EXPECT_EQ(key.back(), 'x');
}

TEST(SettingsKey, CurrentImageNameIsThisProgram) {
  char name[MAX_PATH] = {};
  ASSERT_TRUE(CurrentImageName(name, MAX_PATH));
  EXPECT_EQ(KeyFor(name), KeyFor(ExeFileName()));
}

// ---------------------------------------------------------------------------------------------
// Loading and saving, through this program's own key

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Deleting before and after gives each test an empty start and leaves no setting behind for the
  // program's next run.
  void SetUp() override { DeleteKey(key); }
  void TearDown() override { DeleteKey(key); }
  const std::string key = KeyFor(ExeFileName());
};

TEST_F(SettingsStoreTest, NothingStoredStartsAt44100Hz24Bits512Frames) {
  LoadedDriver driver;
  ASSERT_NE(driver.Get(), nullptr);
  EXPECT_EQ(Rate(driver.Get()), 44100.0);
  EXPECT_EQ(SampleType(driver.Get()), ASIOSTInt24LSB);
  EXPECT_EQ(PreferredSize(driver.Get()), 512);
  // The key is deleted in SetUp, so its absence proves loading did not create it.
  EXPECT_FALSE(Key(key).Exists());  // loading writes nothing
}

TEST_F(SettingsStoreTest, StoredValuesAreUsed) {
  // Latency 1 gives 128 frames; the expected input latency is three buffers plus rate/800 frames:
  // 3 * 128 + 44100 / 800 = 384 + 55 = 439.
  StoreDword(key, "Latency", 1);
  StoreDword(key, "SampleWordSize", 2);
  LoadedDriver driver;
  EXPECT_EQ(PreferredSize(driver.Get()), 128);
  EXPECT_EQ(SampleType(driver.Get()), ASIOSTInt16LSB);
  long in = 0, out = 0;
  driver->getLatencies(&in, &out);
  EXPECT_EQ(in, 192 * 2 + 44100 / 800);
}

// A stored rate the host never chose through canSampleRate is still run: the driver keeps it
// (canSampleRate keeps offering 44100 only) until the host sets 44100, which is then stored.
TEST_F(SettingsStoreTest, StoredRate48000IsUsedUntilTheHostSets44100) {
  // The test checks that setSampleRate(44100) writes all three values, filling the unstored ones
  // with the defaults 3 and 3.
  StoreDword(key, "SampleRate", 48000);
  {
    LoadedDriver driver;
    EXPECT_EQ(Rate(driver.Get()), 48000.0);
    EXPECT_EQ(driver->canSampleRate(48000.0), ASE_NoClock);
    EXPECT_EQ(driver->setSampleRate(44100.0), ASE_OK);
    EXPECT_EQ(Rate(driver.Get()), 44100.0);
    EXPECT_EQ(Key(key).Dword("SampleRate"), 44100);
    EXPECT_EQ(Key(key).Dword("SampleWordSize"), 3);
    EXPECT_EQ(Key(key).Dword("Latency"), 3);
  }
  LoadedDriver again;
  EXPECT_EQ(Rate(again.Get()), 44100.0);
}

TEST_F(SettingsStoreTest, SavingWritesBackTheWordSizeAsRead) {
  // Both stored values are non-default, so seeing them unchanged after the save shows they were
  // written back as read rather than reset.
  StoreDword(key, "SampleWordSize", 2);
  StoreDword(key, "Latency", 5);
  LoadedDriver driver;
  EXPECT_EQ(driver->setSampleRate(44100.0), ASE_OK);
  EXPECT_EQ(Key(key).Dword("SampleWordSize"), 2);
  EXPECT_EQ(Key(key).Dword("Latency"), 5);
  EXPECT_EQ(Key(key).Dword("SampleRate"), 44100);
}

// One out-of-range registry value: the case name, the value's name and the DWORD stored for it.
struct OutOfRangeCase {
  const char* name;
  const char* value;
  DWORD stored;
};

class OutOfRangeTest : public SettingsStoreTest,
                       public ::testing::WithParamInterface<OutOfRangeCase> {};

// Each bad value keeps its default while a good value beside it is still used.
TEST_P(OutOfRangeTest, IsIgnored) {
  const OutOfRangeCase& c = GetParam();
  StoreDword(key, c.value, c.stored);
  const bool latencyBad = std::strcmp(c.value, "Latency") == 0;
  StoreDword(key, latencyBad ? "SampleWordSize" : "Latency", latencyBad ? 2 : 4);
  LoadedDriver driver;
  EXPECT_EQ(Rate(driver.Get()), 44100.0);
  EXPECT_EQ(PreferredSize(driver.Get()), latencyBad ? 512 : 1024);
  EXPECT_EQ(SampleType(driver.Get()), latencyBad ? ASIOSTInt16LSB : ASIOSTInt24LSB);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeTest,
    ::testing::Values(OutOfRangeCase{"latency6", "Latency", 6},
                      OutOfRangeCase{"latencyHuge", "Latency", 0xFFFFFFFFu},
                      OutOfRangeCase{"wordSize4", "SampleWordSize", 4},
                      OutOfRangeCase{"wordSize1", "SampleWordSize", 1},
                      OutOfRangeCase{"rateZero", "SampleRate", 0},
                      OutOfRangeCase{"rateNegative", "SampleRate", 0xFFFFFFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

// Two programs: this one copied under two names, each run saving and reporting its own setting.
class ProgramCopy {
 public:
  // The copy sits beside this executable; FALSE lets it overwrite a copy left by an earlier run.
  explicit ProgramCopy(const std::string& fileName) {
    const std::string exe = ExePath();
    path_ = exe.substr(0, exe.find_last_of('\\') + 1) + fileName;
    copied_ = CopyFileA(exe.c_str(), path_.c_str(), FALSE) != FALSE;
  }
  // Run waits for the process to exit, so the file is no longer running when it is deleted here.
  ~ProgramCopy() { DeleteFileA(path_.c_str()); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  bool Copied() const { return copied_; }

  // The exit code of the copy run with `arguments`; -1 when it cannot run.
  long Run(const std::string& arguments) const {
    // The path is quoted so a directory with spaces still parses as one program name.
    std::string command = "\"" + path_ + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into its command buffer, hence the non-const `command.data()`
    // rather than a string literal.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
  }

 private:
  std::string path_;
  bool copied_ = false;
};

TEST(TwoHosts, KeepSeparateSettingsAndFindThemAgain) {
  const ProgramCopy alpha("tx880_host_alpha.exe");
  const ProgramCopy beta("tx880_host_beta.exe");
  ASSERT_TRUE(alpha.Copied());
  ASSERT_TRUE(beta.Copied());
  // Clearing both keys first makes the checked values come only from these runs.
  DeleteKey(KeyFor("tx880_host_alpha.exe"));
  DeleteKey(KeyFor("tx880_host_beta.exe"));

  EXPECT_EQ(alpha.Run(std::string(kChildSave) + " 1"), 0);
  EXPECT_EQ(beta.Run(std::string(kChildSave) + " 4"), 0);
  EXPECT_EQ(Key(KeyFor("tx880_host_alpha.exe")).Dword("Latency"), 1);
  EXPECT_EQ(Key(KeyFor("tx880_host_beta.exe")).Dword("Latency"), 4);
  // Started again, each finds its own: the exit code is the preferred buffer size.
  EXPECT_EQ(alpha.Run(kChildReport), 128);
  EXPECT_EQ(beta.Run(kChildReport), 1024);
  DeleteKey(KeyFor("tx880_host_alpha.exe"));
  DeleteKey(KeyFor("tx880_host_beta.exe"));
}

// ---------------------------------------------------------------------------------------------
// The control panel, shown under the test display

TEST(LatencyTextTest, SixPositionsAt44100Hz) {
  const char* expected[] = {"5.6ms", "10.0ms", "18.7ms", "36.1ms", "70.9ms", "140.6ms"};
  for (long p = 0; p < 6; ++p) EXPECT_EQ(LatencyText(p, 44100), expected[p]) << p;
  // Worked: position 1 is 384 frames plus 22050 / 800 = 27, and 411 / 22.05 is 18.64 ms; at 44100
  // it is (384 + 55) / 44.1 = 9.95, shown as 10.0ms.
  EXPECT_EQ(LatencyText(1, 22050), "18.6ms");  // (384 + 27) frames
}

// Texts longer than 63 chars come back cut.
std::string WindowText(HWND window) {
  char text[64] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// An empty result means no artifacts directory is set and screenshots are skipped. A Unix-style
// value is made a Windows path on drive Z:, e.g. "/tmp/out" becomes "Z:\\tmp\\out".
std::string ArtifactPath(const std::string& file) {
  char dir[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("ZEV_ARTIFACTS_DIR", dir, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string path = dir;
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return path + "\\" + file;
}

struct ScreenDcRelease {
  void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
struct DcDelete {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ObjectDelete {
  void operator()(HBITMAP object) const { DeleteObject(object); }
};

// The dialog as it is on the screen, kept as a BMP among the test's artifacts.
void KeepScreenshot(HWND dialog, const std::string& file) {
  const std::string path = ArtifactPath(file);
  if (path.empty()) return;
  // Forces the dialog and its children to paint now, so the screen copy below holds the finished
  // window rather than a half-drawn one.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN |
                                             RDW_UPDATENOW | RDW_FRAME);
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A minimised or not yet sized window gives an empty rectangle; nothing is written then.
  if (width <= 0 || height <= 0) return;
  const std::unique_ptr<HDC__, ScreenDcRelease> screen(GetDC(nullptr));
  const std::unique_ptr<HDC__, DcDelete> memory(CreateCompatibleDC(screen.get()));
  const std::unique_ptr<HBITMAP__, ObjectDelete> bitmap(
      CreateCompatibleBitmap(screen.get(), width, height));
  if (!screen || !memory || !bitmap) return;
  // The bitmap must be selected into the memory DC for BitBlt to draw into it, and must be
  // deselected again before GetDIBits reads it.
  const HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
  BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY);
  SelectObject(memory.get(), old);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // A positive height stores rows bottom-up, which is the order GetDIBits returns for this header.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // BMP rows are padded to 4 bytes, e.g. width 401 gives 1203 bytes rounded up to 1204.
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
  GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// Counts notifications of one selector among everything the test host has received.
long CountMessages(TestHost& host, long selector) {
  long count = 0;
  for (const MessageRecord& m : host.Messages()) count += m.selector == selector ? 1 : 0;
  return count;
}

class ControlPanelTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // The settings key is this test program's own, so the panel's saves land where `Key(key)`
    // reads them.
    DeleteKey(key);
  }
  void TearDown() override {
    // The panel thread is joined before the key is deleted, so a save made on closing cannot land
    // after the cleanup.
    if (panelThread.joinable()) panelThread.join();
    DeleteKey(key);
  }

  // A driver streaming at the default setting, its panel open on another thread.
  HWND OpenPanelWhileStreaming(IASIO* driver) {
    // The driver is streaming 512-frame buffers when the panel opens; latency setting 3
    // corresponds to 512 frames, and the panel tests compare against that.
    EXPECT_EQ(driver->init(nullptr), ASIOTrue);
    EXPECT_EQ(host.CreateBuffers(driver, {Input(0), Output(0)}, 512, 3), ASE_OK);
    StartAndPrime(driver);
    // controlPanel blocks until the dialog closes, so it runs on its own thread while this one
    // finds and drives the dialog; `panelResult` is read only after the join.
    panelThread = std::thread([this, driver] { panelResult = driver->controlPanel(); });
    return WaitForPanel();
  }

  // True only when exactly two pin instances are open and stopped.
  bool PinsStopped() const {
    int stopped = 0;
    for (const auto& pin : device.PinInstances()) stopped += pin.open && pin.state == KSSTATE_STOP;
    return stopped == 2;
  }

  const std::string key = KeyFor(ExeFileName());
  std::thread panelThread;
  ASIOError panelResult = ASE_NotPresent;
};

TEST_F(ControlPanelTest, ShowsTheSettingsAndStopsStreamingWhileOpen) {
  DriverRef driver;
  const HWND panel = OpenPanelWhileStreaming(driver.Get());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PinsStopped());
  EXPECT_EQ(WindowText(panel), " ");
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelBuildInfoId)), "2.0.0");
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelSampleRateId)), "44100");
  // Position 3 is the default: (1536 + 55) / 44.1 = 36.08 ms.
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelLatencyTextId)), "36.1ms");
  EXPECT_EQ(WindowText(GetDlgItem(panel, IDOK)), "&OK");
  EXPECT_EQ(WindowText(GetDlgItem(panel, IDCANCEL)), "&Cancel");
  const HWND slider = GetDlgItem(panel, kPanelSliderId);
  char className[32] = {};
  GetClassNameA(slider, className, sizeof className);
  EXPECT_STREQ(className, TRACKBAR_CLASSA);
  EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 5);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 3);
  EXPECT_NE(GetWindowLongW(panel, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // The banner holds our 400 x 83 picture.
  const auto banner = reinterpret_cast<HBITMAP>(
      SendMessageW(GetDlgItem(panel, kPanelBannerId), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(banner, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectW(banner, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 400);
  EXPECT_EQ(info.bmHeight, 83);
  KeepScreenshot(panel, "control_panel.bmp");

  // Clicking Cancel ends the modal loop on the panel thread; the join waits for controlPanel to
  // return.
  SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
  EXPECT_EQ(panelResult, ASE_SUCCESS);
}

TEST_F(ControlPanelTest, MovingTheSliderFrom3To1AndOkStoresItAndTellsTheHost) {
  DriverRef driver;
  const HWND panel = OpenPanelWhileStreaming(driver.Get());
  ASSERT_NE(panel, nullptr);
  const HWND slider = GetDlgItem(panel, kPanelSliderId);
  // Two steps to the left with the keyboard: the trackbar reports each move to the dialog.
  SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(slider, WM_KEYUP, VK_LEFT, 0);
  SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(slider, WM_KEYUP, VK_LEFT, 0);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 1);
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelLatencyTextId)), "10.0ms");
  KeepScreenshot(panel, "control_panel_moved.bmp");

  SendMessageW(GetDlgItem(panel, IDOK), BM_CLICK, 0, 0);
  panelThread.join();
  EXPECT_EQ(panelResult, ASE_SUCCESS);
  EXPECT_EQ(Key(key).Dword("Latency"), 1);
  EXPECT_EQ(Key(key).Dword("SampleRate"), 44100);
  EXPECT_EQ(Key(key).Dword("SampleWordSize"), 3);
  std::vector<long> sent;
  for (const MessageRecord& m : host.Messages()) {
    if (m.selector == kAsioLatenciesChanged || m.selector == kAsioResetRequest) {
      sent.push_back(m.selector);
    }
  }
  // Order matters: the host learns of the new latency before it is asked to reset and rebuild its
  // buffers.
  EXPECT_EQ(sent, (std::vector<long>{kAsioLatenciesChanged, kAsioResetRequest}));
  EXPECT_EQ(PreferredSize(driver.Get()), 128);
  // Left stopped for the host to rebuild its buffers.
  EXPECT_TRUE(driver.Object().WaitForStreamThreadEnd(0));
  EXPECT_TRUE(PinsStopped());
  // The 512-frame buffers are in use until then, and the latency is theirs.
  long in = 0, out = 0;
  driver->getLatencies(&in, &out);
  // Until disposed, the old 512-frame buffers set the latency: 3 * 512 + 55; after disposal the
  // new 128-frame setting gives 384 + 55.
  EXPECT_EQ(in, 1536 + 55);
  ASSERT_EQ(driver->disposeBuffers(), ASE_OK);
  driver->getLatencies(&in, &out);
  EXPECT_EQ(in, 384 + 55);
}

TEST_F(ControlPanelTest, OkWithoutAMoveSavesSendsNothingAndStreamsAgain) {
  DriverRef driver;
  const HWND panel = OpenPanelWhileStreaming(driver.Get());
  ASSERT_NE(panel, nullptr);
  // Taken before OK, so the wait below counts only the switches of the restarted stream.
  const int switches = host.SwitchCount();
  SendMessageW(GetDlgItem(panel, IDOK), BM_CLICK, 0, 0);
  panelThread.join();
  EXPECT_EQ(panelResult, ASE_SUCCESS);
  // The value 3 is the unchanged default; the key did not exist before OK, so its presence shows
  // OK always saves.
  EXPECT_EQ(Key(key).Dword("Latency"), 3);  // saved even though nothing changed
  EXPECT_EQ(CountMessages(host, kAsioLatenciesChanged), 0);
  EXPECT_EQ(CountMessages(host, kAsioResetRequest), 0);
  EXPECT_EQ(PreferredSize(driver.Get()), 512);
  // Running again: three new priming switches, the device running, and packets switching.
  ASSERT_TRUE(host.WaitForSwitches(switches + 3));
  ASSERT_TRUE(WaitForPinsRunning(device));
  AdvanceOnePacket(512);
  EXPECT_EQ(driver->stop(), ASE_OK);
}

TEST_F(ControlPanelTest, CancelAfterAMoveKeepsEverything) {
  DriverRef driver;
  const HWND panel = OpenPanelWhileStreaming(driver.Get());
  ASSERT_NE(panel, nullptr);
  const HWND slider = GetDlgItem(panel, kPanelSliderId);
  // Home moves the trackbar to position 0: (192 + 55) / 44.1 = 5.6 ms.
  SendMessageW(slider, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelLatencyTextId)), "5.6ms");
  SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
  // Cancel writes nothing, so the key deleted in SetUp stays missing.
  EXPECT_FALSE(Key(key).Exists());
  EXPECT_EQ(PreferredSize(driver.Get()), 512);
  EXPECT_EQ(CountMessages(host, kAsioResetRequest), 0);
  ASSERT_TRUE(WaitForPinsRunning(device));
  EXPECT_EQ(driver->stop(), ASE_OK);
}

// A host window of the panel's thread that calls controlPanel again while the panel is open.
IASIO* g_reentrantDriver = nullptr;
ASIOError g_reentrantResult = ASE_NotPresent;

// Runs on the thread that owns the window, which is the panel's thread while its modal loop
// dispatches messages; the nested controlPanel call therefore happens while the first is still
// open.
LRESULT CALLBACK ReentrantHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    g_reentrantResult = g_reentrantDriver->controlPanel();
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Unlike `FindDialog`, hidden dialogs count too, so a second panel that never became visible is
// still caught.
int CountPanels() {
  struct Counter {
    int count = 0;
    static BOOL CALLBACK Visit(HWND window, LPARAM context) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      char className[32] = {};
      GetClassNameA(window, className, sizeof className);
      if (process == GetCurrentProcessId() && std::strcmp(className, "#32770") == 0) {
        ++reinterpret_cast<Counter*>(context)->count;
      }
      return TRUE;
    }
  } counter;
  EnumWindows(&Counter::Visit, reinterpret_cast<LPARAM>(&counter));
  return counter.count;
}

struct WindowDestroy {
  void operator()(HWND window) const { DestroyWindow(window); }
};

TEST_F(ControlPanelTest, ASecondCallWhileOpenReturnsAtOnce) {
  DriverRef driver;
  g_reentrantDriver = driver.Get();
  g_reentrantResult = ASE_NotPresent;
  std::atomic<HWND> hostWindow{nullptr};
  // The host window is created on the panel thread so the reentrant call arrives on that same
  // thread through its message loop.
  panelThread = std::thread([this, &driver, &hostWindow] {
    const std::unique_ptr<HWND__, WindowDestroy> window(CreateWindowExW(
        0, L"STATIC", L"host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
    // Replacing the STATIC window's procedure makes WM_APP reach `ReentrantHostProc`.
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(&ReentrantHostProc));
    driver->init(window.get());
    // Published before controlPanel is called, so it is set by the time the panel is visible; it
    // is atomic because the test thread reads it.
    hostWindow = window.get();
    panelResult = driver->controlPanel();
  });
  const HWND panel = WaitForPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetWindow(panel, GW_OWNER), hostWindow.load());
  DWORD_PTR answer = 0;
  // The timeout turns a nested call that never returns into a failure instead of a hung test.
  EXPECT_NE(SendMessageTimeoutW(hostWindow.load(), WM_APP, 0, 0, SMTO_NORMAL, kSafetyMs, &answer),
            0);
  EXPECT_EQ(g_reentrantResult, ASE_SUCCESS);
  EXPECT_EQ(CountPanels(), 1);
  SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
  EXPECT_EQ(panelResult, ASE_SUCCESS);
}

// The host lets go of its last reference while the panel is open (from another thread here):
// the driver lives until the panel is closed, and goes then with everything it opened.
TEST_F(ControlPanelTest, ReleasingTheDriverWhileThePanelIsOpenEndsItAfterThePanel) {
  const LONG objectsBefore = CBaseObject::ActiveObjects();
  // Built with default settings passed in, not through `LoadedDriver`, and the only reference
  // taken is the one from the query below.
  auto* object = new KsAsioDriver(nullptr, DriverSettings{});
  IASIO* driver = nullptr;
  ASSERT_EQ(object->NonDelegatingQueryInterface(kDriverClassId, reinterpret_cast<void**>(&driver)),
            S_OK);
  const HWND panel = OpenPanelWhileStreaming(driver);
  ASSERT_NE(panel, nullptr);
  driver->Release();
  // The panel keeps the object alive: one more active object than before, although the host has
  // released its reference.
  EXPECT_EQ(CBaseObject::ActiveObjects(), objectsBefore + 1);
  const int switches = host.SwitchCount();
  SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
  // Nobody holds the driver any more: Cancel brings no stream back to the host.
  EXPECT_EQ(host.SwitchCount(), switches);
  EXPECT_EQ(panelResult, ASE_SUCCESS);
  // After the panel closes, the object count returns to its starting value and the device has no
  // handles left open.
  EXPECT_EQ(CBaseObject::ActiveObjects(), objectsBefore);
  EXPECT_EQ(device.OpenHandles(), 0);
}

TEST_F(ControlPanelTest, PanelShowsAStoredRate) {
  StoreDword(key, "SampleRate", 48000);
  StoreDword(key, "Latency", 0);
  LoadedDriver driver;
  panelThread = std::thread([this, &driver] { panelResult = driver->controlPanel(); });
  const HWND panel = WaitForPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelSampleRateId)), "48000");
  // Latency 0 is stored, so the slider starts at the far left.
  EXPECT_EQ(SendMessageW(GetDlgItem(panel, kPanelSliderId), TBM_GETPOS, 0, 0), 0);
  // (192 + 60) frames at 48000 Hz, not the 5.6 ms of 44100 Hz.
  EXPECT_EQ(WindowText(GetDlgItem(panel, kPanelLatencyTextId)), LatencyText(0, 48000));
  EXPECT_NE(LatencyText(0, 48000), LatencyText(0, 44100));
  SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
}

}  // namespace

// Child modes for the two-host test: save a latency setting, or report the preferred size.
int RunChild(int argc, char** argv) {
  // Saves through setSampleRate, which writes the settings to the copy's own key; exit code 0
  // means the call succeeded.
  if (argc >= 3 && std::strcmp(argv[1], kChildSave) == 0) {
    DriverSettings settings;
    settings.latencySetting = std::atol(argv[2]);
    DriverRef driver(settings);
    return driver->setSampleRate(44100.0) == ASE_OK ? 0 : 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], kChildReport) == 0) {
    LoadedDriver driver;
    return static_cast<int>(PreferredSize(driver.Get()));
  }
  // -1 tells `main` that no child mode was asked for.
  return -1;
}

}  // namespace tx880::asio::test

// Child modes are handled before InitGoogleTest, so their flags never reach Google Test and a
// child runs no tests.
int main(int argc, char** argv) {
  tx880::asio::test::FailOnUnhandledExceptions();
  const int child = tx880::asio::test::RunChild(argc, argv);
  if (child != -1) return child;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
