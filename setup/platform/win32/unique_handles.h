/*
 * Gives each kind of Win32 handle one owner: UniqueResource holds a handle and asks a traits type
 * whether it is valid and how to close it, so moving hands the handle on and leaves the source
 * empty, and destruction or Reset closes a valid one. The aliases pair handle types with their
 * traits. WindowDc, ObjectSelection and ComApartment are scope guards that undo a GetDC, a
 * SelectObject or a COM initialisation when they leave scope.
 */
#pragma once
// Owning wrappers for the Win32 handles this layer creates. Each closes its handle exactly once.
#include <windows.h>

#include <objbase.h>
#include <shtypes.h>

namespace zev::win32 {

template <typename Handle, typename Traits>
class UniqueResource {
 public:
  UniqueResource() noexcept = default;
  explicit UniqueResource(Handle handle) noexcept : handle_(handle) {}
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.Release()) {}
  // Closes this object's current handle before taking the other's.
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  ~UniqueResource() { Reset(); }

  Handle Get() const noexcept { return handle_; }
  // True only for a handle the traits accept, so a CreateFile failure stored as
  // INVALID_HANDLE_VALUE tests false though Get returns it.
  explicit operator bool() const noexcept { return Traits::IsValid(handle_); }

  // Gives up ownership without closing; the caller must close the returned handle.
  Handle Release() noexcept {
    Handle handle = handle_;
    // Handle{} is null, which every traits type here counts as invalid.
    handle_ = Handle{};
    return handle;
  }
  void Reset(Handle handle = Handle{}) noexcept {
    // An invalid handle, including INVALID_HANDLE_VALUE for kernel and find handles, is never
    // passed to Close.
    if (Traits::IsValid(handle_)) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

// Kernel handles: CreateFile answers INVALID_HANDLE_VALUE, most others answer null.
struct KernelHandleTraits {
  static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { CloseHandle(handle); }
};

struct FindHandleTraits {
  // FindFirstFile answers INVALID_HANDLE_VALUE on failure, and its handle needs FindClose rather
  // than CloseHandle.
  static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { FindClose(handle); }
};

struct ModuleTraits {
  static bool IsValid(HMODULE module) { return module != nullptr; }
  static void Close(HMODULE module) { FreeLibrary(module); }
};

struct WindowTraits {
  static bool IsValid(HWND window) { return window != nullptr; }
  // Destroys the window itself, which must happen on the thread that created it.
  static void Close(HWND window) { DestroyWindow(window); }
};

template <typename GdiHandle>
struct GdiObjectTraits {
  static bool IsValid(GdiHandle object) { return object != nullptr; }
  static void Close(GdiHandle object) { DeleteObject(object); }
};

struct RegistryKeyTraits {
  static bool IsValid(HKEY key) { return key != nullptr; }
  static void Close(HKEY key) { RegCloseKey(key); }
};

struct MemoryDcTraits {
  static bool IsValid(HDC dc) { return dc != nullptr; }
  static void Close(HDC dc) { DeleteDC(dc); }
};

struct ItemListTraits {
  static bool IsValid(LPITEMIDLIST list) { return list != nullptr; }
  // Shell item lists come from the COM task allocator, hence CoTaskMemFree.
  static void Close(LPITEMIDLIST list) { CoTaskMemFree(list); }
};

// A SID from AllocateAndInitializeSid.
struct AllocatedSidTraits {
  static bool IsValid(PSID sid) { return sid != nullptr; }
  static void Close(PSID sid) { FreeSid(sid); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelHandleTraits>;
using UniqueFindHandle = UniqueResource<HANDLE, FindHandleTraits>;
using UniqueModule = UniqueResource<HMODULE, ModuleTraits>;
using UniqueWindow = UniqueResource<HWND, WindowTraits>;
using UniqueRegistryKey = UniqueResource<HKEY, RegistryKeyTraits>;
using UniqueBitmap = UniqueResource<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueFont = UniqueResource<HFONT, GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueResource<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<HPEN, GdiObjectTraits<HPEN>>;
using UniqueItemList = UniqueResource<LPITEMIDLIST, ItemListTraits>;
using UniqueSid = UniqueResource<PSID, AllocatedSidTraits>;
// A DC from CreateCompatibleDC.
using UniqueMemoryDc = UniqueResource<HDC, MemoryDcTraits>;

// A DC borrowed with GetDC, given back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    // GetDC gives null on failure; nothing is released then.
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC Get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a GDI object into a DC and puts the previous one back on scope exit.
class ObjectSelection {
 public:
  // SelectObject returns the previously selected object, or null or HGDI_ERROR on failure, which
  // the destructor skips.
  ObjectSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
  ObjectSelection(const ObjectSelection&) = delete;
  ObjectSelection& operator=(const ObjectSelection&) = delete;
  ~ObjectSelection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// COM on this thread for as long as it lives; a thread that already has it keeps it.
class ComApartment {
 public:
  // S_FALSE also counts as initialised so it is balanced; RPC_E_CHANGED_MODE on a multithreaded
  // thread fails and leaves COM alone.
  ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

}  // namespace zev::win32
