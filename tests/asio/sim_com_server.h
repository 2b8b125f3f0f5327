#pragma once
// The COM server with the simulated TX880 inside (TX880AsioSim.dll, its path given by the build
// as TX880_ASIO_SIM_DLL), loaded as COM loads it, with its exports.
#include <windows.h>
#include <unknwn.h>

#include <string>

namespace tx880::asio::test {

inline std::string SimComServerPath() {
  std::string path = "Z:" TX880_ASIO_SIM_DLL;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

class SimComServer {
 public:
  SimComServer() : module_(LoadLibraryA(SimComServerPath().c_str())) {}
  ~SimComServer() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  SimComServer(const SimComServer&) = delete;
  SimComServer& operator=(const SimComServer&) = delete;

  HMODULE Get() const { return module_; }
  // An export without arguments: DllCanUnloadNow, DllRegisterServer, DllUnregisterServer.
  HRESULT Call(const char* name) const {
    const auto function = Export<HRESULT(STDAPICALLTYPE*)()>(name);
    return function == nullptr ? E_NOTIMPL : function();
  }
  HRESULT GetClassObject(REFCLSID classId, REFIID riid, void** ppv) const {
    const auto function =
        Export<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    return function == nullptr ? E_NOTIMPL : function(classId, riid, ppv);
  }

 private:
  template <typename Function>
  Function Export(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  HMODULE module_;
};

}  // namespace tx880::asio::test
