// Self-registration when the registry refuses writes, as it does for a program that is not
// elevated. Wine lets every program write HKEY_LOCAL_MACHINE, so the refusals come through the
// registration's own table of registry calls; the registry itself is real. This program
// registers itself, so the entries point at its own file.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "KsAsioDriver/com/registration.h"
#include "KsAsioDriver/driver/driver_ids.h"

namespace tx880::asio::com {
namespace {

constexpr char kAsioEntry[] = "SOFTWARE\\ASIO\\TX880 ASIO driver";

// The refusals the fake calls answer; a key opened through them remembers its root.
struct Refusals {
  HKEY root = nullptr;         // writes below this root fail with `error`
  LSTATUS error = ERROR_SUCCESS;
  LSTATUS valueError = ERROR_SUCCESS;  // every value write fails with this (0: none)
  std::map<HKEY, HKEY> roots;
  std::vector<std::string> boxes;
};
Refusals g_refusals;

HKEY RootOf(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return key;
  const auto found = g_refusals.roots.find(key);
  return found == g_refusals.roots.end() ? nullptr : found->second;
}

bool Refused(HKEY key) { return g_refusals.root != nullptr && RootOf(key) == g_refusals.root; }

constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE | WRITE_DAC;

LONG WINAPI OpenKey(HKEY parent, LPCSTR path, DWORD options, REGSAM access, PHKEY key) {
  if ((access & kWriteAccess) != 0 && Refused(parent)) return g_refusals.error;
  const LSTATUS status = RegOpenKeyExA(parent, path, options, access, key);
  if (status == ERROR_SUCCESS) g_refusals.roots[*key] = RootOf(parent);
  return status;
}

LONG WINAPI CreateKey(HKEY parent, LPCSTR path, DWORD reserved, LPSTR keyClass, DWORD options,
                      REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key,
                      LPDWORD disposition) {
  if (Refused(parent)) return g_refusals.error;
  const LSTATUS status = RegCreateKeyExA(parent, path, reserved, keyClass, options, access,
                                         security, key, disposition);
  if (status == ERROR_SUCCESS) g_refusals.roots[*key] = RootOf(parent);
  return status;
}

LONG WINAPI SetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                     DWORD size) {
  if (g_refusals.valueError != ERROR_SUCCESS) return g_refusals.valueError;
  if (Refused(key)) return g_refusals.error;
  return RegSetValueExA(key, name, reserved, type, data, size);
}

DWORD WINAPI DeleteTree(HKEY key, LPCSTR path) {
  if (Refused(key)) return static_cast<DWORD>(g_refusals.error);
  return SHDeleteKeyA(key, path);
}

int WINAPI MessageBoxRecord(HWND, LPCSTR text, LPCSTR, UINT) {
  g_refusals.boxes.push_back(text);
  return IDOK;
}

std::string ValueOf(HKEY root, const char* path, const char* name) {
  char text[400] = {};
  DWORD size = sizeof text - 1;
  if (RegGetValueA(root, path, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return {};
  }
  return text;
}

std::string OwnPathLower() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  CharLowerA(path);
  return path;
}

std::string ServerKey() {
  wchar_t wide[64] = {};
  StringFromGUID2(kDriverClassId, wide, 64);
  char narrow[64] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
  return std::string("CLSID\\") + narrow + "\\InprocServer32";
}

std::string ExeName() {
  const std::string path = OwnPathLower();
  return path.substr(path.find_last_of('\\') + 1);
}

struct RefusalCase {
  const char* name;
  HKEY refusedRoot;
  LSTATUS error;
  LSTATUS valueError;
  bool registeredBefore;  // an earlier registration of this file is in place
  HRESULT result;
};

class RegistrationRefusalTest : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    Registration() = RealRegistrationCalls();
    ASSERT_EQ(UnregisterServer(kDriverClassId, ExeName().c_str()), S_OK);
    if (GetParam().registeredBefore) {
      ASSERT_EQ(RegisterServer(kDriverClassId, ExeName().c_str()), S_OK);
    }
    g_refusals = Refusals{};
    g_refusals.root = GetParam().refusedRoot;
    g_refusals.error = GetParam().error;
    g_refusals.valueError = GetParam().valueError;
    Registration() = RegistrationCalls{&OpenKey, &CreateKey, &SetValue, &DeleteTree,
                                       &MessageBoxRecord};
  }
  void TearDown() override {
    Registration() = RealRegistrationCalls();
    UnregisterServer(kDriverClassId, ExeName().c_str());
  }
};

// Registration succeeds exactly when a host can find the driver afterwards: the ASIO list entry
// names the class, and the class names this file.
TEST_P(RegistrationRefusalTest, SucceedsOnlyWhenTheEntriesAreInPlace) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(RegisterServer(kDriverClassId, ExeName().c_str()), c.result);
  const bool registered = c.result == S_OK;
  EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, ServerKey().c_str(), nullptr) != "" &&
                ValueOf(HKEY_LOCAL_MACHINE, kAsioEntry, "CLSID") != "",
            registered);
  if (registered) {
    EXPECT_TRUE(g_refusals.boxes.empty());
  } else {
    EXPECT_EQ(g_refusals.boxes,
              std::vector<std::string>{"Register Server failed with error code -105"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, RegistrationRefusalTest,
    ::testing::Values(
        RefusalCase{"WritesAllowed", nullptr, ERROR_SUCCESS, ERROR_SUCCESS, false, S_OK},
        RefusalCase{"MachineKeysRefused", HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
                    false, E_ACCESSDENIED},
        RefusalCase{"ClassKeysRefused", HKEY_CLASSES_ROOT, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
                    false, E_ACCESSDENIED},
        RefusalCase{"ValuesFailOtherwise", nullptr, ERROR_SUCCESS, ERROR_WRITE_FAULT, false,
                    E_FAIL},
        // A second run without write access finds its earlier registration in place.
        RefusalCase{"RefusedButAlreadyRegistered", HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED,
                    ERROR_SUCCESS, true, S_OK}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tx880::asio::com
