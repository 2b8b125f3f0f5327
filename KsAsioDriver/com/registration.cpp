#include "KsAsioDriver/com/registration.h"

#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tx880::asio::com {

RegistrationCalls RealRegistrationCalls() {
  return {&RegOpenKeyExA, &RegCreateKeyExA, &RegSetValueExA, &SHDeleteKeyA, &MessageBoxA};
}

RegistrationCalls& Registration() {
  static RegistrationCalls calls = RealRegistrationCalls();
  return calls;
}

namespace {

constexpr DWORD kModulePathBytes = 360;
constexpr int kClassIdTextBytes = 100;
constexpr char kAsioListKey[] = "SOFTWARE\\ASIO";

// What the writes of one registration met: whether any was refused for lack of access.
struct WriteLog {
  bool accessDenied = false;
  void Note(LSTATUS status) { accessDenied = accessDenied || status == ERROR_ACCESS_DENIED; }
};

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  LSTATUS Open(HKEY parent, const char* path, REGSAM access = KEY_READ) {
    return Registration().openKey(parent, path, 0, access, Reset());
  }
  LSTATUS Create(HKEY parent, const char* path) {
    return Registration().createKey(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, Reset(), nullptr);
  }
  HKEY Get() const { return key_; }

 private:
  HKEY* Reset() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
    return &key_;
  }
  HKEY key_ = nullptr;
};

bool KeyExists(HKEY root, const std::string& path) {
  RegKey key;
  return key.Open(root, path.c_str()) == ERROR_SUCCESS;
}

// Opens the parent and creates the child only when the child's path cannot be opened.
void EnsureKey(HKEY root, const std::string& parent, const std::string& child, WriteLog& log) {
  if (KeyExists(root, parent + "\\" + child)) return;
  RegKey parentKey;
  RegKey childKey;
  LSTATUS status = parentKey.Open(root, parent.c_str(), KEY_CREATE_SUB_KEY);
  if (status == ERROR_SUCCESS) status = childKey.Create(parentKey.Get(), child.c_str());
  log.Note(status);
}

void SetText(HKEY root, const std::string& path, const char* name, const char* text,
             WriteLog& log) {
  RegKey key;
  LSTATUS status = key.Open(root, path.c_str(), KEY_SET_VALUE);
  if (status == ERROR_SUCCESS) {
    status = Registration().setValue(key.Get(), name, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text),
                                     static_cast<DWORD>(std::strlen(text) + 1));
  }
  log.Note(status);
}

// A text value of the key; empty when missing or longer than a module path may be.
std::string ValueText(HKEY root, const std::string& path, const char* name) {
  RegKey key;
  if (key.Open(root, path.c_str()) != ERROR_SUCCESS) return {};
  char text[kModulePathBytes + 1] = {};
  DWORD size = kModulePathBytes;
  DWORD type = 0;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  text[kModulePathBytes] = '\0';
  return text;
}

// The default value in lower case: module paths are compared that way.
std::string LowerDefaultText(HKEY root, const std::string& path) {
  std::string text = ValueText(root, path, nullptr);
  CharLowerA(text.data());
  return text;
}

void DeleteTree(HKEY root, const char* parent, const char* child, WriteLog& log) {
  RegKey parentKey;
  LSTATUS status = parentKey.Open(root, parent, KEY_ALL_ACCESS);
  if (status == ERROR_SUCCESS) status = Registration().deleteTree(parentKey.Get(), child);
  log.Note(status);
}

// Steps shared by registration and removal: the module path (lower case) and the class id text.
int ModuleAndClassId(REFCLSID classId, HMODULE module, std::string& modulePath,
                     std::string& classIdText) {
  char path[kModulePathBytes] = {};
  const DWORD length = GetModuleFileNameA(module, path, kModulePathBytes);
  if (length == 0 || path[0] == '\0') return kNoModulePath;
  path[kModulePathBytes - 1] = '\0';
  CharLowerA(path);
  modulePath = path;

  LPOLESTR wide = nullptr;
  if (FAILED(StringFromCLSID(classId, &wide)) || wide == nullptr) return kClassIdNotText;
  char narrow[kClassIdTextBytes] = {};
  const int converted =
      WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, kClassIdTextBytes, nullptr, nullptr);
  CoTaskMemFree(wide);
  if (converted == 0) return kClassIdNotNarrow;
  classIdText = narrow;
  return kRegistrationOk;
}

std::string AsioEntryKey() { return std::string(kAsioListKey) + "\\" + kDriverKeyName; }

// Deletes the driver's entry of the ASIO driver list when there is one.
void RemoveAsioEntry(WriteLog& log) {
  if (KeyExists(HKEY_LOCAL_MACHINE, AsioEntryKey())) {
    DeleteTree(HKEY_LOCAL_MACHINE, kAsioListKey, kDriverKeyName, log);
  }
}

HMODULE FindModule(const char* moduleFileName) { return GetModuleHandleA(moduleFileName); }

}  // namespace

int WriteRegistration(REFCLSID classId, HMODULE module, bool* accessDenied) {
  std::string modulePath;
  std::string classIdText;
  if (const int code = ModuleAndClassId(classId, module, modulePath, classIdText); code != 0) {
    return code;
  }
  const std::string classKey = "CLSID\\" + classIdText;
  const std::string serverKey = classKey + "\\InprocServer32";
  WriteLog log;

  bool comEntriesRight = false;
  if (KeyExists(HKEY_CLASSES_ROOT, classKey)) {
    // Paths are compared in lower case: the same folder in another letter case is the same file.
    comEntriesRight = LowerDefaultText(HKEY_CLASSES_ROOT, serverKey) == modulePath;
    if (!comEntriesRight) DeleteTree(HKEY_CLASSES_ROOT, "CLSID", classIdText.c_str(), log);
  }
  if (!comEntriesRight) {
    EnsureKey(HKEY_CLASSES_ROOT, "CLSID", classIdText, log);
    SetText(HKEY_CLASSES_ROOT, classKey, nullptr, kClassName, log);
    EnsureKey(HKEY_CLASSES_ROOT, classKey, "InprocServer32", log);
    SetText(HKEY_CLASSES_ROOT, serverKey, nullptr, modulePath.c_str(), log);
    SetText(HKEY_CLASSES_ROOT, serverKey, "ThreadingModel", "Apartment", log);
  }

  if (!KeyExists(HKEY_LOCAL_MACHINE, kAsioListKey)) {
    EnsureKey(HKEY_LOCAL_MACHINE, "SOFTWARE", "ASIO", log);
  } else {
    RemoveAsioEntry(log);
  }
  EnsureKey(HKEY_LOCAL_MACHINE, kAsioListKey, kDriverKeyName, log);
  SetText(HKEY_LOCAL_MACHINE, AsioEntryKey(), "CLSID", classIdText.c_str(), log);
  SetText(HKEY_LOCAL_MACHINE, AsioEntryKey(), "Description", kClassName, log);

  // A host finds the driver through the list entry's class id and the class's server path;
  // without them the driver is not registered, whatever single writes did.
  const bool inPlace = ValueText(HKEY_LOCAL_MACHINE, AsioEntryKey(), "CLSID") == classIdText &&
                       LowerDefaultText(HKEY_CLASSES_ROOT, serverKey) == modulePath;
  if (accessDenied != nullptr) *accessDenied = !inPlace && log.accessDenied;
  return inPlace ? kRegistrationOk : kEntriesNotInPlace;
}

int RemoveRegistration(REFCLSID classId, HMODULE module) {
  std::string modulePath;
  std::string classIdText;
  if (const int code = ModuleAndClassId(classId, module, modulePath, classIdText); code != 0) {
    return code;
  }
  WriteLog log;
  if (KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" + classIdText)) {
    DeleteTree(HKEY_CLASSES_ROOT, "CLSID", classIdText.c_str(), log);
  }
  if (KeyExists(HKEY_LOCAL_MACHINE, kAsioListKey)) RemoveAsioEntry(log);
  return kRegistrationOk;
}

HRESULT RegisterServer(REFCLSID classId, const char* moduleFileName) {
  const HMODULE module = FindModule(moduleFileName);
  bool accessDenied = false;
  const int code = module == nullptr ? kModuleNotLoadedUnderItsName
                                     : WriteRegistration(classId, module, &accessDenied);
  if (code == kRegistrationOk) return S_OK;
  char text[80];
  std::snprintf(text, sizeof text, "Register Server failed with error code %d", code);
  Registration().messageBox(nullptr, text, "Driver Registration Failed", MB_OK);
  return accessDenied ? E_ACCESSDENIED : E_FAIL;
}

// Unregistration stays silent: it runs from uninstallers, where a box would stop the removal.
HRESULT UnregisterServer(REFCLSID classId, const char* moduleFileName) {
  const HMODULE module = FindModule(moduleFileName);
  const int code =
      module == nullptr ? kModuleNotLoadedUnderItsName : RemoveRegistration(classId, module);
  return code == kRegistrationOk ? S_OK : E_FAIL;
}

}  // namespace tx880::asio::com
