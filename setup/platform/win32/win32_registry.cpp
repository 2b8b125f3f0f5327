/*
 * Carries out platform::Registry on the ANSI registry functions. Each call maps the root enum to a
 * predefined HKEY and opens or creates the key with the access it needs plus the flag from
 * ViewFlag; UniqueRegistryKey closes the handle on leaving. ValueOf and DataOf convert between raw
 * type-tagged bytes and RegistryValue in the two directions. DeleteTree and DeleteLeaf remove keys
 * bottom-up. Failures come back as false or nullopt rather than error codes.
 */
#include "setup/platform/win32/win32_registry.h"

#include <windows.h>

#include <array>
#include <cstring>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/wow64.h"

namespace zev::win32 {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;
using platform::RegistryView;

namespace {

HKEY RootHandle(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
  }
  // Reached only for a value outside the enum; it falls back to HKEY_LOCAL_MACHINE.
  return HKEY_LOCAL_MACHINE;
}

UniqueRegistryKey Open(HKEY root, const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  // An empty UniqueRegistryKey, which tests false, stands for any failure to open.
  if (RegOpenKeyExA(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return UniqueRegistryKey();
  return UniqueRegistryKey(key);
}

// Text data may or may not carry its terminating null.
std::string TextOf(const std::vector<BYTE>& data) {
  std::string text(reinterpret_cast<const char*>(data.data()), data.size());
  return text.substr(0, text.find('\0'));
}

std::vector<std::string> StringsOf(const std::vector<BYTE>& data) {
  std::vector<std::string> strings;
  std::string all(reinterpret_cast<const char*>(data.data()), data.size());
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    // Data without a final null still yields its last string: a\0b gives {a, b}, while a\0bc\0\0
    // gives {a, bc}.
    if (end == std::string::npos) end = all.size();
    if (end == start) break;  // the empty string ends the list
    strings.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

std::optional<RegistryValue> ValueOf(DWORD type, const std::vector<BYTE>& data) {
  switch (type) {
    case REG_SZ: return RegistryValue::String(TextOf(data));
    case REG_EXPAND_SZ: return RegistryValue::ExpandString(TextOf(data));
    case REG_MULTI_SZ: return RegistryValue::MultiString(StringsOf(data));
    case REG_DWORD: {
      // Numbers of the wrong length are refused rather than padded or cut.
      if (data.size() != sizeof(DWORD)) return std::nullopt;
      DWORD number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      return RegistryValue::Dword(number);
    }
    case REG_QWORD: {
      if (data.size() != sizeof(std::uint64_t)) return std::nullopt;
      std::uint64_t number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      return RegistryValue::Qword(number);
    }
    default: {
      std::vector<std::byte> bytes(data.size());
      if (!data.empty()) std::memcpy(bytes.data(), data.data(), data.size());
      // REG_BINARY and every type not named above keep their bytes; only the unnamed types also
      // keep their type number, in Other.
      if (type == REG_BINARY) return RegistryValue::Binary(std::move(bytes));
      return RegistryValue::Other(type, std::move(bytes));
    }
  }
}

std::pair<DWORD, std::vector<BYTE>> DataOf(const RegistryValue& value) {
  auto bytesOf = [](const void* start, std::size_t size) {
    const auto* first = static_cast<const BYTE*>(start);
    return std::vector<BYTE>(first, first + size);
  };
  switch (value.type) {
    // The size + 1 stores the terminating null with the text.
    case RegistryType::String: return {REG_SZ, bytesOf(value.text.c_str(), value.text.size() + 1)};
    case RegistryType::ExpandString: return {REG_EXPAND_SZ, bytesOf(value.text.c_str(), value.text.size() + 1)};
    case RegistryType::MultiString: {
      std::string all;
      for (const std::string& text : value.strings) all += text + '\0';
      // Each string carries its own null and one more ends the list: {a, bc} becomes a\0bc\0\0,
      // six bytes, and an empty list is a single null, which StringsOf reads back as empty.
      all += '\0';
      return {REG_MULTI_SZ, bytesOf(all.data(), all.size())};
    }
    case RegistryType::Dword: {
      // Only the low 32 bits of number are kept.
      auto number = static_cast<DWORD>(value.number);
      return {REG_DWORD, bytesOf(&number, sizeof number)};
    }
    case RegistryType::Qword: return {REG_QWORD, bytesOf(&value.number, sizeof value.number)};
    case RegistryType::Binary: return {REG_BINARY, bytesOf(value.bytes.data(), value.bytes.size())};
    case RegistryType::Other:
      // For Other, number holds the registry type code, not a value.
      return {static_cast<DWORD>(value.number), bytesOf(value.bytes.data(), value.bytes.size())};
  }
  // Reached only for a type outside the enum.
  return {REG_NONE, {}};
}

// Deletes one key without sub-keys below the open parent, in the view asked for.
bool DeleteLeaf(HKEY parent, const std::string& name, REGSAM view) {
  // RegDeleteKeyExA, the only call that deletes in a chosen view, is missing before XP x64.
  using DeleteKeyEx = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);
  auto deleteKeyEx = FindFunction<DeleteKeyEx>(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
  // A zero view, as ViewFlag gives outside WOW64, always takes plain RegDeleteKeyA.
  if (view != 0 && deleteKeyEx) return deleteKeyEx(parent, name.c_str(), view, 0) == ERROR_SUCCESS;
  return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

// Depth first: every sub-key's tree is removed before the key itself, and a child's own failure is
// not reported, so only the final DeleteLeaf decides the result. Returns false at once when the
// key cannot be opened for enumeration.
bool DeleteTree(HKEY root, const std::string& path, REGSAM view) {
  if (auto key = Open(root, path, KEY_ENUMERATE_SUB_KEYS | view)) {
    // Names first: deleting while enumerating shifts the indexes.
    std::vector<std::string> children;
    std::array<char, 256> name{};
    for (DWORD index = 0;; ++index) {
      // RegEnumKeyExA overwrites length with the name's length, so it is reset to the buffer size
      // on each turn.
      DWORD length = name.size();
      if (RegEnumKeyExA(key.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      children.emplace_back(name.data(), length);
    }
    // The handle is closed before the children and the key itself are deleted, so none of ours
    // stays open on them.
    key.Reset();
    for (const std::string& child : children) DeleteTree(root, path + "\\" + child, view);
  } else {
    return false;
  }
  return DeleteLeaf(root, path, view);
}

}  // namespace

// WOW64 is checked once; every ViewFlag call reuses the answer.
Win32Registry::Win32Registry() : wow64_(RunningUnderWow64()) {}

// Default always gives 0, as does every view outside WOW64; only Force32 and Force64 under WOW64
// add a flag.
unsigned long Win32Registry::ViewFlag(RegistryView view) const {
  if (!wow64_) return 0;
  switch (view) {
    case RegistryView::Force32: return KEY_WOW64_32KEY;
    case RegistryView::Force64: return KEY_WOW64_64KEY;
    case RegistryView::Default: break;
  }
  return 0;
}

bool Win32Registry::KeyExists(const RegistryKey& key) {
  // True only when the key opens for querying, so a key that exists but refuses KEY_QUERY_VALUE
  // reads as absent.
  return static_cast<bool>(Open(RootHandle(key.root), key.path, KEY_QUERY_VALUE | ViewFlag(key.view)));
}

bool Win32Registry::CreateKey(const RegistryKey& key) {
  HKEY created = nullptr;
  LONG status = RegCreateKeyExA(RootHandle(key.root), key.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_CREATE_SUB_KEY | ViewFlag(key.view), nullptr, &created, nullptr);
  // The key is needed only for the status; owned closes it on return.
  UniqueRegistryKey owned(created);
  return status == ERROR_SUCCESS;
}

std::optional<RegistryValue> Win32Registry::ReadValue(const RegistryKey& key, const std::string& name) {
  auto opened = Open(RootHandle(key.root), key.path, KEY_QUERY_VALUE | ViewFlag(key.view));
  if (!opened) return std::nullopt;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // The first call passes no buffer and learns only the type and the size to allocate.
  if (RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<BYTE> data;
  LONG status = ERROR_MORE_DATA;
  // The value may grow between the two calls.
  while (status == ERROR_MORE_DATA) {
    data.resize(size);
    status = RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type, data.data(), &size);
  }
  if (status != ERROR_SUCCESS) return std::nullopt;
  // size now holds the bytes actually written, which may be fewer than were allocated.
  data.resize(size);
  return ValueOf(type, data);
}

bool Win32Registry::WriteValue(const RegistryKey& key, const std::string& name, const RegistryValue& value) {
  HKEY created = nullptr;
  // RegCreateKeyExA opens the key or creates it along with any missing parents, so writing to a
  // new path makes the path.
  if (RegCreateKeyExA(RootHandle(key.root), key.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE | ViewFlag(key.view), nullptr, &created, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  UniqueRegistryKey owned(created);
  auto [type, data] = DataOf(value);
  return RegSetValueExA(owned.Get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())) ==
         ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(const RegistryKey& key, const std::string& name) {
  auto opened = Open(RootHandle(key.root), key.path, KEY_SET_VALUE | ViewFlag(key.view));
  return opened && RegDeleteValueA(opened.Get(), name.c_str()) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteKey(const RegistryKey& key) {
  // An empty path would name the root itself, which is refused.
  if (key.path.empty()) return false;
  return DeleteTree(RootHandle(key.root), key.path, ViewFlag(key.view));
}

bool Win32Registry::DeleteKeyWithoutSubkeys(const RegistryKey& key) {
  // Windows 9x's RegDeleteKeyA takes a whole tree: the sub-keys are looked at first.
  const auto subkeys = SubkeyNames(key);
  // Refused for an empty path, a key that cannot be listed, or one with any sub-key.
  if (key.path.empty() || !subkeys || !subkeys->empty()) return false;
  const std::size_t split = key.path.rfind('\\');
  // A path with no backslash is a direct child of the root; otherwise A\B\C splits into the parent
  // A\B, opened for writing, and the leaf C.
  if (split == std::string::npos) return DeleteLeaf(RootHandle(key.root), key.path, ViewFlag(key.view));
  auto parent = Open(RootHandle(key.root), key.path.substr(0, split), KEY_WRITE | ViewFlag(key.view));
  return parent && DeleteLeaf(parent.Get(), key.path.substr(split + 1), ViewFlag(key.view));
}

std::optional<std::vector<std::string>> Win32Registry::SubkeyNames(const RegistryKey& key) {
  auto opened = Open(RootHandle(key.root), key.path, KEY_ENUMERATE_SUB_KEYS | ViewFlag(key.view));
  // nullopt when the key cannot be opened; an empty vector when it has no sub-keys. Enumeration
  // stops at the first call that does not succeed.
  if (!opened) return std::nullopt;
  std::vector<std::string> names;
  std::array<char, 256> name{};  // key names are at most 255 characters
  for (DWORD index = 0;; ++index) {
    DWORD length = name.size();
    if (RegEnumKeyExA(opened.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name.data(), length);
  }
  return names;
}

std::optional<std::vector<std::string>> Win32Registry::ValueNames(const RegistryKey& key) {
  auto opened = Open(RootHandle(key.root), key.path, KEY_QUERY_VALUE | ViewFlag(key.view));
  if (!opened) return std::nullopt;
  std::vector<std::string> names;
  std::vector<char> name(16384);  // value names are at most 16383 characters
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumValueA(opened.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name.data(), length);
  }
  return names;
}

}  // namespace zev::win32
