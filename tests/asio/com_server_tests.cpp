// The COM rules of the driver's in-process server, through its exports as COM itself uses them:
// LoadLibrary, DllGetClassObject, the class factory, DllCanUnloadNow. Runs against
// TX880AsioSim.dll, whose simulated TX880 lets the created driver really open its device.
#include <gtest/gtest.h>

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>

#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/driver/driver_ids.h"
#include "sim_com_server.h"

namespace {

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();

// {8B1E3F52-0C7A-4D6B-9E21-5A4F3C2D1E0F}: served by nobody.
constexpr GUID kForeignClassId = {
    0x8b1e3f52, 0x0c7a, 0x4d6b, {0x9e, 0x21, 0x5a, 0x4f, 0x3c, 0x2d, 0x1e, 0x0f}};

using tx880::asio::test::SimComServer;
using tx880::asio::test::SimComServerPath;

// Releases a COM interface pointer at scope end.
template <typename T>
class Ref {
 public:
  Ref() = default;
  ~Ref() { Reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  // Releases whatever is held before handing out the slot's address, so a Ref reused across calls
  // never leaks the previous object; the callee writes its new pointer straight into pointer_, and
  // a failing call leaves it null.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  // Nulling after Release means a later Reset or the destructor never releases the same pointer
  // twice.
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  T* pointer_ = nullptr;
};

// Each test starts with the server's exports resolved and a class factory for the driver class in
// hand, and TearDown checks afterwards that nothing the test made still holds the module.
class ComServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message names the file and the last Windows error, so a load failure shows why.
    ASSERT_NE(module.Get(), nullptr) << SimComServerPath() << " error " << GetLastError();
    // The cast goes through void* to turn the FARPROC into the exact export signature.
    getClassObject = reinterpret_cast<GetClassObjectFn>(
        reinterpret_cast<void*>(GetProcAddress(module.Get(), "DllGetClassObject")));
    canUnloadNow = reinterpret_cast<CanUnloadNowFn>(
        reinterpret_cast<void*>(GetProcAddress(module.Get(), "DllCanUnloadNow")));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
    // An assertion failing in SetUp skips the test body, so every test may use the factory
    // unchecked.
    ASSERT_HRESULT_SUCCEEDED(getClassObject(tx880::asio::kDriverClassId, IID_IClassFactory,
                                            factory.Out()));
  }
  void TearDown() override {
    // The fixture's own factory is released first, so only objects or locks the test left behind
    // can stop DllCanUnloadNow from answering S_OK.
    factory.Reset();
    // Nothing a test created may outlive it.
    EXPECT_EQ(canUnloadNow(), S_OK);
  }

  SimComServer module;
  GetClassObjectFn getClassObject = nullptr;
  CanUnloadNowFn canUnloadNow = nullptr;
  Ref<IClassFactory> factory;
};

TEST_F(ComServerTest, ClassObjectAnswersOnlyItsClassAndFactoryInterfaces) {
  struct Case {
    const char* what;
    const GUID* classId;
    const IID* riid;
    HRESULT expected;
  };
  // Only the driver class with IClassFactory or IUnknown succeeds; the class id is refused as an
  // interface here, although CreateInstance below takes it as the IASIO interface.
  const Case cases[] = {
      {"driver class, IClassFactory", &tx880::asio::kDriverClassId, &IID_IClassFactory, S_OK},
      {"driver class, IUnknown", &tx880::asio::kDriverClassId, &IID_IUnknown, S_OK},
      {"driver class, IDispatch", &tx880::asio::kDriverClassId, &IID_IDispatch, E_NOINTERFACE},
      {"driver class as interface", &tx880::asio::kDriverClassId, &tx880::asio::kDriverClassId,
       E_NOINTERFACE},
      {"foreign class", &kForeignClassId, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    Ref<IUnknown> object;
    EXPECT_EQ(getClassObject(*c.classId, *c.riid, object.Out()), c.expected) << c.what;
    // A returned object exactly when the call succeeded: failures must write null, and successes a
    // real pointer.
    EXPECT_EQ(object.Get() != nullptr, c.expected == S_OK) << c.what;
  }
}

TEST_F(ComServerTest, ClassIdAsInterfaceGivesAWorkingDriver) {
  Ref<IASIO> driver;
  // The driver class id doubles as the interface id for IASIO.
  ASSERT_EQ(factory->CreateInstance(nullptr, tx880::asio::kDriverClassId, driver.Out()), S_OK);
  ASSERT_NE(driver.Get(), nullptr);
  EXPECT_EQ(canUnloadNow(), S_FALSE);  // a live driver holds the module
  char name[32] = {};
  driver->getDriverName(name);
  EXPECT_STREQ(name, "TX880 ASIO");
  EXPECT_EQ(driver->init(nullptr), ASIOTrue);  // the simulated TX880 is behind the kernel table
  long inputs = 0;
  long outputs = 0;
  EXPECT_EQ(driver->getChannels(&inputs, &outputs), ASE_OK);
  EXPECT_EQ(inputs, 2);
  EXPECT_EQ(outputs, 2);
  // Dropping the only reference must free the driver, so the module becomes unloadable again.
  driver.Reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ComServerTest, IUnknownIsTheNonDelegatingUnknown) {
  Ref<IUnknown> unknown;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, unknown.Out()), S_OK);
  // The non-delegating unknown answers the class id with the IASIO interface, a distinct pointer.
  Ref<IASIO> driver;
  ASSERT_EQ(unknown->QueryInterface(tx880::asio::kDriverClassId, driver.Out()), S_OK);
  EXPECT_NE(static_cast<void*>(driver.Get()), static_cast<void*>(unknown.Get()));
  // And IASIO's IUnknown slots come back to it (not aggregated: the owner is itself).
  Ref<IUnknown> again;
  ASSERT_EQ(driver->QueryInterface(IID_IUnknown, again.Out()), S_OK);
  // COM identity: asking any interface for IUnknown must give the same pointer the factory handed
  // out.
  EXPECT_EQ(again.Get(), unknown.Get());
}

TEST_F(ComServerTest, OtherInterfacesLeaveNoObjectAlive) {
  const IID* refused[] = {&IID_IDispatch, &IID_IClassFactory, &kForeignClassId};
  for (const IID* riid : refused) {
    // A non-null marker, so a callee that leaves the out pointer untouched fails the next check.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, *riid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // A refused creation must not leave a half-built object counting against the module.
    EXPECT_EQ(canUnloadNow(), S_OK);
  }
  // A null out pointer is rejected before anything is created.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ComServerTest, LockServerHoldsTheModule) {
  EXPECT_EQ(canUnloadNow(), S_OK);
  // Locks count: two locks need two unlocks, and after the first unlock the module is still held.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ComServerTest, FactoryAnswersItsOwnInterfacesOnly) {
  Ref<IUnknown> unknown;
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, unknown.Out()), S_OK);
  // The factory's IUnknown is the factory pointer itself.
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(factory.Get()));
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // A null out pointer is refused, not written through.
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// An outer object that records what the inner object's IASIO forwards to it.
class Outer final : public IUnknown {
 public:
  // Refuses every interface and counts the queries, so the test can see which calls the inner
  // object forwarded here.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    ++queries;
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
  // The counts only record traffic; references starts at 1 for the test's own hold and the object
  // is never deleted, as it lives on the stack.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
  int queries = 0;
  int references = 1;
};

TEST_F(ComServerTest, AggregatedDriverForwardsToItsOuterUnknown) {
  Outer outer;
  void* refused = reinterpret_cast<void*>(1);
  // An aggregated object may be asked only for IUnknown at creation; asking for IASIO is refused.
  EXPECT_EQ(factory->CreateInstance(&outer, tx880::asio::kDriverClassId, &refused),
            E_NOINTERFACE);
  EXPECT_EQ(canUnloadNow(), S_OK);

  Ref<IUnknown> inner;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, inner.Out()), S_OK);
  IASIO* driver = nullptr;
  // Queried through the inner, non-delegating unknown, which still hands out the IASIO interface.
  ASSERT_EQ(inner->QueryInterface(tx880::asio::kDriverClassId, reinterpret_cast<void**>(&driver)),
            S_OK);
  EXPECT_EQ(outer.references, 2);  // the reference the query took went to the outer object
  void* other = nullptr;
  // IASIO's QueryInterface goes to the outer object, which refuses and counts it.
  EXPECT_EQ(driver->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
  EXPECT_EQ(outer.queries, 1);
  // Release on the IASIO interface also goes to the outer object, undoing the reference the query
  // took.
  driver->Release();
  EXPECT_EQ(outer.references, 1);
  // Releasing the inner unknown destroys the driver, so the module becomes unloadable again.
  inner.Reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

// A caller may rely on the out pointer being null after any failure, whatever it held before.
TEST_F(ComServerTest, EveryFailureLeavesTheOutPointerNull) {
  Outer outer;
  Ref<IASIO> driver;
  ASSERT_EQ(factory->CreateInstance(nullptr, tx880::asio::kDriverClassId, driver.Out()), S_OK);
  struct Case {
    const char* what;
    std::function<HRESULT(void**)> call;
    HRESULT expected;
  };
  const Case cases[] = {
      {"class object of a foreign class",
       [&](void** out) { return getClassObject(kForeignClassId, IID_IClassFactory, out); },
       CLASS_E_CLASSNOTAVAILABLE},
      {"class object as another interface",
       [&](void** out) { return getClassObject(tx880::asio::kDriverClassId, IID_IDispatch, out); },
       E_NOINTERFACE},
      {"aggregated, asking for IASIO",
       [&](void** out) {
         return factory->CreateInstance(&outer, tx880::asio::kDriverClassId, out);
       },
       E_NOINTERFACE},
      {"factory asked for another interface",
       [&](void** out) { return factory->QueryInterface(IID_IDispatch, out); }, E_NOINTERFACE},
      {"driver asked for another interface",
       [&](void** out) { return driver->QueryInterface(IID_IDispatch, out); }, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // Any non-null value works: each case must overwrite it with null on failure.
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(c.call(&out), c.expected) << c.what;
    EXPECT_EQ(out, nullptr) << c.what;
  }
}

}  // namespace
