/*
 * Opens pin instances on a filter, reads a pin's properties, sets its state and queues its stream
 * packets. Construction calls Init, which stores every pin property the filter reports;
 * Instantiate then creates the kernel handle from the prepared KSPIN_CONNECT buffer, and SetState,
 * ReadData and WriteData act on that handle. ClosePin, also run by the destructor, stops the pin
 * before closing it. RunPinPair sends the run request to two instances together and waits for both
 * before recording KSSTATE_RUN on either.
 */
#include "KsAsioDriver/ks/ks_pin.h"

#include <cstddef>
#include <new>

#include "KsAsioDriver/ks/ks_filter.h"
#include "KsAsioDriver/ks/ks_kernel.h"
#include "KsAsioDriver/ks/ks_trace.h"
#include "KsAsioDriver/ks/ks_types.h"

namespace tx880::ks {

namespace {

using KsCreatePinFunction = DWORD(WINAPI*)(HANDLE, PKSPIN_CONNECT, ACCESS_MASK, PHANDLE);

// ksuser.dll is loaded on the first pin creation and stays loaded for the life of the process.
KsCreatePinFunction KsCreatePinEntry() {
  // A function-local static is initialised once, so the library is loaded and looked up only on
  // the first call; the result is null when the library or its export is missing.
  static const KsCreatePinFunction entry = []() -> KsCreatePinFunction {
    HMODULE module = LoadLibraryW(L"ksuser.dll");
    if (module == nullptr) return nullptr;
    FARPROC proc = GetProcAddress(module, "KsCreatePin");
    // FARPROC goes through a plain function pointer type before becoming the typed entry.
    return reinterpret_cast<KsCreatePinFunction>(reinterpret_cast<void (*)()>(proc));
  }();
  return entry;
}

DWORD CreatePinInstance(HANDLE filter, KSPIN_CONNECT* connect, HANDLE* pin) {
  // An entry installed in the kernel table, such as the simulated device's, takes precedence over
  // ksuser.dll.
  KsCreatePinFunction create = Kernel().ksCreatePin;
  if (create == nullptr) create = KsCreatePinEntry();
  if (create == nullptr) return ERROR_FILE_NOT_FOUND;
  return create(filter, connect, kPinAccess, pin);
}

// Turns KsCreatePin's return into an HRESULT: 0 is S_OK, a value with the high bit set is kept as
// it is, and a Win32 code gets the FACILITY_WIN32 form, so ERROR_FILE_NOT_FOUND (2) becomes
// 0x80070002.
HRESULT HResultFromCreatePin(DWORD code) {
  const auto value = static_cast<LONG>(code);
  if (value == 0) return S_OK;
  if (value < 0) return static_cast<HRESULT>(value);
  return static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu));
}

// The array of a KSMULTIPLE_ITEM reply, its count limited to what the reply holds.
template <typename T>
ULONG ItemsIn(const std::byte* reply, DWORD size, const T*& items) {
  items = nullptr;
  if (reply == nullptr || size < sizeof(KSMULTIPLE_ITEM)) return 0;
  const auto* header = reinterpret_cast<const KSMULTIPLE_ITEM*>(reply);
  items = reinterpret_cast<const T*>(header + 1);
  // Clamps the header's count to what the reply holds: with 24-byte items, an 80-byte reply fits
  // (80 - 8) / 24 = 3, so a header claiming 5 gives 3.
  const ULONG fits = (size - sizeof(KSMULTIPLE_ITEM)) / sizeof(T);
  return header->Count < fits ? header->Count : fits;
}

}  // namespace

CKsPin::CKsPin(CKsFilter* filter, ULONG pinId, HRESULT& result)
    : m_pinId(pinId), m_filter(filter) {
  TraceScope trace(L"CKsPin::CKsPin");
  // The object is built even when Init fails; the caller decides from result whether to keep it.
  result = trace.Return(Init());
}

CKsPin::~CKsPin() { ClosePin(); }

HRESULT CKsPin::Init() {
  TraceScope trace(L"CKsPin::Init");
  bool anyFailed = false;
  // Each read that fails is traced and noted, but the remaining properties are still read.
  const auto readSimple = [&](ULONG id, void* into, DWORD size, const wchar_t* message) {
    if (FAILED(m_filter->GetPinPropertySimple(m_pinId, id, into, size))) {
      TraceMessage(kTracePinProperty, message, static_cast<int>(m_pinId));
      anyFailed = true;
    }
  };
  const auto readMulti = [&](ULONG id, std::unique_ptr<std::byte[]>& buffer, DWORD& size,
                             const wchar_t* message) {
    // Clearing first keeps a stale buffer and size from surviving a failed read.
    buffer.reset();
    size = 0;
    if (FAILED(m_filter->GetPinPropertyMulti(m_pinId, id, buffer, &size))) {
      TraceMessage(kTracePinProperty, message, static_cast<int>(m_pinId));
      anyFailed = true;
    }
  };

  readSimple(kPinCommunication, &m_communication, sizeof(m_communication),
             L"Failed to retrieve pin property KSPROPERTY_PIN_COMMUNICATION on PinID: %d");

  DWORD size = 0;
  readMulti(kPinInterfaces, m_interfaceBuffer, size,
            L"Failed to retrieve pin property KSPROPETY_PIN_INTERFACES on PinID: %d");
  m_interfaceCount = ItemsIn(m_interfaceBuffer.get(), size, m_interfaces);

  readMulti(kPinMediums, m_mediumBuffer, size,
            L"Failed to retrieve pin property KSPROPERTY_PIN_MEDIUMS on PinID: %d");
  m_mediumCount = ItemsIn(m_mediumBuffer.get(), size, m_mediums);

  readMulti(kPinDataRanges, m_dataRangeBuffer, m_dataRangeBufferSize,
            L"Failed to retrieve pin property KSPROPERTY_PIN_DATARANGES on PinID: %d");
  // Ranges vary in size: the count is the header's, the walk checks each range's bounds.
  const std::byte* first = nullptr;
  // With std::byte as the item type only the pointer past the header is wanted; the clamped count
  // is ignored.
  ItemsIn(m_dataRangeBuffer.get(), m_dataRangeBufferSize, first);
  m_dataRanges = reinterpret_cast<const KSDATARANGE*>(first);
  m_dataRangeCount =
      m_dataRanges == nullptr
          ? 0
          : reinterpret_cast<const KSMULTIPLE_ITEM*>(m_dataRangeBuffer.get())->Count;

  readSimple(kPinDataFlow, &m_dataFlow, sizeof(m_dataFlow),
             L"Failed to retrieve pin property KSPROPERTY_PIN_DATAFLOW on PinID: %d");
  readSimple(kPinCInstances, &m_instances, sizeof(m_instances),
             L"Failed to retrieve pin property KSPROPERTY_PIN_CINSTANCES on PinID: %d");
  readSimple(kPinGlobalCInstances, &m_globalInstances, sizeof(m_globalInstances),
             L"Failed to retrieve pin property KSPROPERTY_PIN_GLOBALCINSTANCES on PinID: %d");
  readSimple(kPinCategory, &m_category, sizeof(m_category),
             L"Failed to retrieve pin property KSPROPERTY_PIN_CATEGORY on PinID: %d");
  // One byte short of the buffer, so the name always stays terminated.
  readSimple(kPinName, m_name, sizeof(m_name) - 1,
             L"Failed to retrieve pin property KSPROPERTY_PIN_NAME on PinID: %d");
  // The last element is zeroed whatever the read wrote.
  m_name[MAX_PATH - 1] = L'\0';

  return trace.Return(anyFailed ? 1 : 0);
}

HRESULT CKsPin::Instantiate(BOOL looped) {
  TraceScope trace(L"CKsPin::Instantiate");
  // A pin without a connect buffer has nothing to create and succeeds with no handle.
  if (!m_connect) return trace.Return(S_OK);
  // A second instance would leak the first one's handle.
  ClosePin();

  auto* connect = reinterpret_cast<KSPIN_CONNECT*>(m_connect.get());
  if (m_connectTo != nullptr) connect->PinToHandle = m_connectTo->GetHandle();
  m_looped = looped;
  // The interface id tells the kernel whether packets loop over one buffer or stream one after
  // another.
  connect->Interface.Id = looped ? kInterfaceStandardLooped : kInterfaceStandardStreaming;

  HANDLE pin = INVALID_HANDLE_VALUE;
  const HRESULT result =
      HResultFromCreatePin(CreatePinInstance(m_filter->GetHandle(), connect, &pin));
  if (FAILED(result)) {
    TraceMessage(kTraceError, L"Failed to instantiate pin. hr=0x%08x",
                 static_cast<unsigned>(result));
    return trace.Return(result);
  }
  // The handle is stored only on success, so after a failure m_handle stays closed.
  m_handle = pin;
  return trace.Return(result);
}

HRESULT CKsPin::SetState(KSSTATE state) {
  TraceScope trace(L"CKsPin::SetState");
  ULONG value = static_cast<ULONG>(state);
  // m_state follows the device: it changes only when the request succeeded.
  const HRESULT result = SetPropertySimple(m_handle, value);
  if (SUCCEEDED(result)) {
    m_state = state;
  } else {
    TraceMessage(kTraceError, L"Failed to Set Pin State");
  }
  return trace.Return(result);
}

void CKsPin::ClosePin() {
  TraceScope trace(L"CKsPin::ClosePin");
  if (!IsValidHandle(m_handle)) return;
  // A running pin is stopped before its handle goes; the result of stopping is not checked.
  SetState(KSSTATE_STOP);
  SafeCloseHandle(m_handle);
}

HRESULT CKsPin::ReadData(KSSTREAM_HEADER* header, OVERLAPPED* overlapped) {
  DWORD bytes = 0;
  // S_OK covers both a packet completed at once and one still pending; the caller learns the
  // outcome from the OVERLAPPED event.
  if (Kernel().deviceIoControl(m_handle, kIoctlKsReadStream, nullptr, 0, header, header->Size,
                               &bytes, overlapped) ||
      GetLastError() == ERROR_IO_PENDING) {
    return S_OK;
  }
  TraceMessage(kTraceError, L"DeviceIoControl Failed!  Error=0x%08x",
               static_cast<unsigned>(GetLastError()));
  return E_FAIL;
}

HRESULT CKsPin::WriteData(KSSTREAM_HEADER* header, OVERLAPPED* overlapped) {
  DWORD bytes = 0;
  if (Kernel().deviceIoControl(m_handle, kIoctlKsWriteStream, nullptr, 0, header, header->Size,
                               &bytes, overlapped) ||
      GetLastError() == ERROR_IO_PENDING) {
    return S_OK;
  }
  TraceMessage(kTraceError, L"CKsPin::WriteData's DeviceIoControl Failed!  Error=0x%#08x",
               static_cast<unsigned>(GetLastError()));
  return E_FAIL;
}

namespace {

// The connection-state request with room for the value behind it.
struct RunRequest {
  KSPROPERTY property;
  ULONG state;
};
// 24 is the size of KSPROPERTY, so the value sits right behind the property and the 28 bytes sent
// in RunPinPair cover both.
static_assert(offsetof(RunRequest, state) == 24);

class PairEvents {
 public:
  PairEvents() = default;
  ~PairEvents() {
    // SafeCloseHandle skips entries still INVALID_HANDLE_VALUE, so an early return after creating
    // one event closes only that one.
    for (HANDLE& event : handles) CKsIrpTarget::SafeCloseHandle(event);
  }
  PairEvents(const PairEvents&) = delete;
  PairEvents& operator=(const PairEvents&) = delete;

  HANDLE handles[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
};

}  // namespace

HRESULT RunPinPair(CKsPin* pins[2]) {
  TraceScope trace(L"RunPinPair");
  // Records are on the heap with nothrow new, and any missing allocation returns E_OUTOFMEMORY
  // before a request goes out.
  std::unique_ptr<OVERLAPPED[]> overlapped(new (std::nothrow) OVERLAPPED[2]());
  std::unique_ptr<PairEvents> events(new (std::nothrow) PairEvents);
  std::unique_ptr<RunRequest> request(new (std::nothrow) RunRequest{});
  if (!overlapped || !events || !request) return trace.Return(E_OUTOFMEMORY);
  request->property.Set = kPropSetConnection;
  request->property.Id = kConnectionState;
  request->property.Flags = kPropertyTypeSet;
  request->state = KSSTATE_RUN;

  for (int i = 0; i < 2; ++i) {
    // Auto-reset events, each tied to one pin's OVERLAPPED.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (event == nullptr) return trace.Return(E_OUTOFMEMORY);
    events->handles[i] = event;
    overlapped[i].hEvent = event;
  }

  ULONG states[2] = {KSSTATE_RUN, KSSTATE_RUN};
  DWORD bytes[2] = {0, 0};
  HANDLE pending[2];
  int pendingPin[2];
  DWORD pendingCount = 0;
  bool failed = false;
  // Requests go out in array order, pin 0 first, before any wait, so both are in flight together.
  for (int i = 0; i < 2; ++i) {
    if (Kernel().deviceIoControl(pins[i]->GetHandle(), kIoctlKsProperty, request.get(), 28,
                                 &states[i], sizeof(states[i]), &bytes[i], &overlapped[i])) {
      continue;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
      // pendingPin maps a slot of the wait list back to its pin, for reading the final status
      // after the wait.
      pendingPin[pendingCount] = i;
      pending[pendingCount++] = events->handles[i];
    } else {
      failed = true;
    }
  }
  // Only requests in flight signal their events: a request refused at once never will, and one
  // that completed at once is done. A refusal makes the result E_FAIL, but only after the other
  // request has finished, since both still point into the records freed on return.
  if (pendingCount > 0) {
    // With bWaitAll TRUE, WAIT_OBJECT_0 means every listed event was signalled.
    const DWORD wait = WaitForMultipleObjects(pendingCount, pending, TRUE, INFINITE);
    if (wait != WAIT_OBJECT_0) {
      TraceMessage(kTraceError, L"CKsPin::SetState WaitForSingleObject failed dwWait:0x%08x",
                   static_cast<unsigned>(wait));
      return trace.Return(E_FAIL);
    }
    // A request that pended may still have failed.
    for (DWORD k = 0; k < pendingCount; ++k) {
      const int i = pendingPin[k];
      const HRESULT completed = CKsIrpTarget::CompletionResult(pins[i]->GetHandle(), overlapped[i]);
      failed = FAILED(completed) || failed;
    }
  }
  if (failed) return trace.Return(E_FAIL);
  // Both states are recorded only when neither request failed.
  pins[0]->m_state = KSSTATE_RUN;
  pins[1]->m_state = KSSTATE_RUN;
  return trace.Return(S_OK);
}

}  // namespace tx880::ks
