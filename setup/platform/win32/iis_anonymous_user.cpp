/*
 * Finds the anonymous user name IIS gives a new web site by loading ADSI at run time, binding to
 * the local web service's container, picking the first site number from 1 to 99999 that GetObject
 * cannot find, creating a site with it, committing it, reading its AnonymousUserName and deleting
 * it again. Small scope helpers release the COM interfaces, free the BSTRs and end COM
 * initialisation in reverse order of creation. Every failure yields an empty string.
 */
#include "setup/platform/win32/iis_anonymous_user.h"

#include <windows.h>
// Automation types first: the lean Windows header leaves them out.
#include <ole2.h>
#include <oleauto.h>
#include <iads.h>

#include <string>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {
namespace {

// Releases a COM interface once.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (pointer_) pointer_->Release();
  }
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : text_(SysAllocString(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(text_); }
  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

class ComScope {
 public:
  // SUCCEEDED includes S_FALSE from a thread that already had COM, so every successful call is
  // balanced by one CoUninitialize.
  ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

using GetObjectFunction = HRESULT(WINAPI*)(LPCWSTR, REFIID, void**);

std::string Narrow(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // A size of 1 holds only the terminator, so an empty or unconvertible text gives an empty
  // string.
  if (size <= 1) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  // Drops the terminator that the -1 input length made WideCharToMultiByte write.
  narrow.pop_back();
  return narrow;
}

std::string AskTemporarySite(IADsContainer& service, const std::wstring& number) {
  const Bstr siteClass(L"IIsWebServer");
  const Bstr name(number.c_str());
  ComPtr<IDispatch> created;
  // Create only builds the object in ADSI's cache; SetInfo below writes it to the metabase.
  if (FAILED(service.Create(siteClass.Get(), name.Get(), created.Out())) || !created) return {};
  ComPtr<IADs> site;
  if (FAILED(created->QueryInterface(IID_IADs, reinterpret_cast<void**>(site.Out()))) || !site) return {};
  std::string user;
  if (SUCCEEDED(site->SetInfo())) {
    VARIANT value;
    VariantInit(&value);
    const Bstr property(L"AnonymousUserName");
    if (SUCCEEDED(site->Get(property.Get(), &value)) && value.vt == VT_BSTR && value.bstrVal)
      user = Narrow(value.bstrVal);
    VariantClear(&value);
    // Removes the site only when SetInfo had committed it.
    service.Delete(siteClass.Get(), name.Get());
  }
  return user;
}

}  // namespace

std::string IisAnonymousUser() {
  UniqueModule activeds(LoadLibraryA("activeds.dll"));
  auto getObject = FindFunction<GetObjectFunction>(activeds.Get(), "ADsGetObject");
  if (!getObject) return {};
  ComScope apartment;
  // Declared after the apartment so its Release runs before CoUninitialize.
  ComPtr<IADsContainer> service;
  if (FAILED(getObject(L"IIS://localhost/W3SVC", IID_IADsContainer, reinterpret_cast<void**>(service.Out()))) ||
      !service) {
    return {};
  }
  // The first site number nobody uses.
  const Bstr siteClass(L"IIsWebServer");
  for (int number = 1; number < 100000; ++number) {
    const std::wstring text = std::to_wstring(number);
    const Bstr name(text.c_str());
    ComPtr<IDispatch> existing;
    // A found object means the number is in use.
    if (SUCCEEDED(service->GetObject(siteClass.Get(), name.Get(), existing.Out()))) continue;
    return AskTemporarySite(*service.Get(), text);
  }
  return {};
}

}  // namespace zev::win32
