#pragma once
// Self-registration: the COM class entries and the ASIO driver list entry.
#include <windows.h>

#include <shlwapi.h>

namespace tx880::asio::com {

inline constexpr char kDriverKeyName[] = "TX880 ASIO driver";
inline constexpr char kClassName[] = "TX880 ASIO";

// Codes of WriteRegistration, RemoveRegistration and the module lookup before them.
inline constexpr int kRegistrationOk = 0;
inline constexpr int kModuleNotLoadedUnderItsName = -101;
inline constexpr int kNoModulePath = -102;
inline constexpr int kClassIdNotText = -103;
inline constexpr int kClassIdNotNarrow = -104;
// The ASIO driver list entry or the class's server path is not what was written (no write
// access to HKEY_LOCAL_MACHINE, for example).
inline constexpr int kEntriesNotInPlace = -105;

// The registry and message box calls of registration; tests put failing ones in place to see
// registration without write access. Holds the real calls otherwise.
struct RegistrationCalls {
  decltype(&RegOpenKeyExA) openKey;
  decltype(&RegCreateKeyExA) createKey;
  decltype(&RegSetValueExA) setValue;
  decltype(&SHDeleteKeyA) deleteTree;
  decltype(&MessageBoxA) messageBox;
};
RegistrationCalls& Registration();
RegistrationCalls RealRegistrationCalls();

// 0, or a negative code. Single keys and values that cannot be written are not reported, but
// kEntriesNotInPlace is when what hosts read is not in place afterwards; accessDenied (may be
// null) then tells whether a write was refused for lack of access.
int WriteRegistration(REFCLSID classId, HMODULE module, bool* accessDenied = nullptr);
int RemoveRegistration(REFCLSID classId, HMODULE module);

// DllRegisterServer / DllUnregisterServer for the module loaded under moduleFileName. A failed
// registration shows its code in a message box and returns E_ACCESSDENIED when writes were
// refused for lack of access, E_FAIL otherwise.
HRESULT RegisterServer(REFCLSID classId, const char* moduleFileName);
HRESULT UnregisterServer(REFCLSID classId, const char* moduleFileName);

}  // namespace tx880::asio::com
