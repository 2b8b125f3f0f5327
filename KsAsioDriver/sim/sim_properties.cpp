// Filter files and the property requests a filter and its pin instances answer.
#include "KsAsioDriver/sim/sim_state.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace tx880::sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets the thread's last error and returns FALSE, the shape every failing Win32-style answer in
// this file takes; the caller then reads the reason through GetLastError.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Grows the buffer and copies the bytes as they lie in memory, so an appended struct keeps its
// padding and layout.
void AppendRaw(Bytes& bytes, const void* raw, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + size);
  std::memcpy(bytes.data() + at, raw, size);
}

template <typename T>
void Append(Bytes& bytes, const T& value) {
  AppendRaw(bytes, &value, sizeof(T));
}

template <typename T>
Bytes Single(const T& value) {
  Bytes bytes;
  Append(bytes, value);
  return bytes;
}

// A KSMULTIPLE_ITEM: Size (header included), Count, then the items.
template <typename T>
Bytes Multiple(const std::vector<T>& items) {
  // Reserves the header's room first, appends the items, then writes the header once the total is
  // known. Example: three 24-byte items give Size 8 + 72 = 80 (the header's two ULONGs included)
  // and Count 3.
  Bytes bytes(sizeof(KSMULTIPLE_ITEM));
  for (const T& item : items) Append(bytes, item);
  const KSMULTIPLE_ITEM header{static_cast<ULONG>(bytes.size()), static_cast<ULONG>(items.size())};
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

// Data ranges are variable-sized; each starts on an 8-byte boundary.
Bytes DataRanges(const std::vector<SimDataRange>& ranges) {
  Bytes bytes(sizeof(KSMULTIPLE_ITEM));
  for (const SimDataRange& range : ranges) {
    // Rounds the running size up to a multiple of 8 before each range. Example: an audio range
    // after the 8-byte header fills 8..92, so the next range starts at 96; the last range gets no
    // padding after it.
    bytes.resize((bytes.size() + 7) & ~std::size_t{7});
    KSDATARANGE_AUDIO audio{};
    // A plain range appends only its KSDATARANGE prefix, so the audio fields filled below are
    // dropped for it.
    audio.DataRange.FormatSize = range.audio ? sizeof(KSDATARANGE_AUDIO) : sizeof(KSDATARANGE);
    audio.DataRange.MajorFormat = range.majorFormat;
    audio.DataRange.SubFormat = range.subFormat;
    audio.DataRange.Specifier = range.specifier;
    audio.MaximumChannels = range.maximumChannels;
    audio.MinimumBitsPerSample = range.minimumBitsPerSample;
    audio.MaximumBitsPerSample = range.maximumBitsPerSample;
    audio.MinimumSampleFrequency = range.minimumSampleFrequency;
    audio.MaximumSampleFrequency = range.maximumSampleFrequency;
    AppendRaw(bytes, &audio, audio.DataRange.FormatSize);
  }
  // Size covers the header, the padding and every range, while Count is the number of ranges.
  const KSMULTIPLE_ITEM header{static_cast<ULONG>(bytes.size()), static_cast<ULONG>(ranges.size())};
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

Bytes Name(const std::wstring& name) {
  Bytes bytes;
  // The terminating zero is copied too, so an empty name still answers one zero wchar_t.
  AppendRaw(bytes, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  return bytes;
}

}  // namespace

HANDLE SimKsSystem::State::OpenFilter(LPCWSTR path) {
  // Injected open failures come before the path lookup, so they hit even a path that names no
  // filter.
  if (const DWORD error = CountRequest(RequestKind::Open)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  for (std::size_t i = 0; i < filters.size(); ++i) {
    // A null path never matches, so it ends in ERROR_FILE_NOT_FOUND; paths compare without case,
    // and the first matching filter wins.
    if (path == nullptr || _wcsicmp(filters[i].devicePath.c_str(), path) != 0) continue;
    // A filter's own openError fails the open even though the path matched.
    if (filters[i].openError != 0) {
      SetLastError(filters[i].openError);
      return INVALID_HANDLE_VALUE;
    }
    // The entry keeps the filter's index, which Ioctl later uses to find the description the
    // handle answers for.
    const HANDLE handle = AddHandle(HandleKind::Filter, i);
    SetLastError(ERROR_SUCCESS);
    return handle;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL SimKsSystem::State::Close(HANDLE handle) {
  HandleEntry* entry = FindHandle(handle);
  // Closing a pin cancels its queued packets, signalling each caller, before it is marked closed,
  // so it stops counting as a current instance of its pin.
  if (entry->kind == HandleKind::Pin) {
    PinRecord& pin = pins[entry->index];
    CancelPackets(pin);
    pin.instance.open = false;
  }
  if (entry->kind == HandleKind::Set) sets.erase(entry->index);
  handles.erase(handle);
  return TRUE;
}

BOOL SimKsSystem::State::Ioctl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                               LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  HandleEntry* entry = FindHandle(device);
  // Device-set handles answer no I/O controls at all.
  if (entry == nullptr || entry->kind == HandleKind::Set) return Fail(ERROR_INVALID_HANDLE);
  if (code == IOCTL_KS_READ_STREAM || code == IOCTL_KS_WRITE_STREAM) {
    const bool read = code == IOCTL_KS_READ_STREAM;
    DWORD later = 0;
    // Stream requests are counted before the handle kind is checked, so an injected failure
    // reaches even a filter handle.
    if (const DWORD error =
            CountRequest(read ? RequestKind::ReadStream : RequestKind::WriteStream, &later)) {
      return Fail(error);
    }
    if (entry->kind != HandleKind::Pin) return Fail(ERROR_INVALID_FUNCTION);
    // A failure injected after pending answers the request as pending and fails it later from the
    // worker thread.
    if (later != 0) return FailLater(later, overlapped);
    return SubmitPacket(pins[entry->index], read, outSize, out, overlapped);
  }
  if (code != IOCTL_KS_PROPERTY) return Fail(ERROR_INVALID_FUNCTION);
  // Every property request must carry at least a KSPROPERTY; it is copied out rather than cast, so
  // nothing is assumed of the alignment of `in`.
  if (in == nullptr || inSize < sizeof(KSPROPERTY)) return Fail(ERROR_INVALID_PARAMETER);
  KSPROPERTY property;
  std::memcpy(&property, in, sizeof(property));
  if (entry->kind == HandleKind::Filter) {
    return FilterProperty(entry->index, property, inSize, in, out, outSize, bytesReturned, overlapped);
  }
  // Any handle left here is a pin; it answers only connection properties.
  return PinHandleProperty(pins[entry->index], property, out, outSize, bytesReturned, overlapped);
}

BOOL SimKsSystem::State::FilterProperty(std::size_t filterIndex, const KSPROPERTY& property, DWORD inSize,
                                        LPVOID in, LPVOID out, DWORD outSize, LPDWORD bytesReturned,
                                        LPOVERLAPPED overlapped) {
  const SimFilterDescription& filter = filters[filterIndex];
  Bytes reply;
  DWORD later = 0;
  if (IsEqualGUID(property.Set, KSPROPSETID_Pin)) {
    // Each property set counts its own request kind; the failure order is injected error, then
    // flags other than GET, then the id.
    if (const DWORD error = CountRequest(RequestKind::PinProperty, &later)) return Fail(error);
    if (property.Flags != KSPROPERTY_TYPE_GET) return Fail(ERROR_INVALID_FUNCTION);
    // PIN_CTYPES needs no pin id, so a bare KSPROPERTY input is enough for it.
    if (property.Id == KSPROPERTY_PIN_CTYPES) {
      reply = Single(static_cast<ULONG>(filter.pins.size()));
    } else {
      if (inSize < sizeof(KSP_PIN)) return Fail(ERROR_INVALID_PARAMETER);
      KSP_PIN request;
      std::memcpy(&request, in, sizeof(request));
      if (request.PinId >= filter.pins.size()) return Fail(ERROR_INVALID_PARAMETER);
      const SimPin& pin = filter.pins[request.PinId];
      // Ids listed as unreadable for a pin answer ERROR_NOT_FOUND, the same as an id that is not
      // answered at all.
      if (std::ranges::find(pin.unreadable, property.Id) != pin.unreadable.end()) {
        return Fail(ERROR_NOT_FOUND);
      }
      // Counts the open instances of this pin on this filter; both CINSTANCES and GLOBALCINSTANCES
      // report this as the current count and differ only in PossibleCount.
      const auto current = static_cast<ULONG>(std::ranges::count_if(pins, [&](const PinRecord& record) {
        return record.instance.open && record.filterIndex == filterIndex && record.instance.pinId == request.PinId;
      }));
      switch (property.Id) {
        case KSPROPERTY_PIN_CINSTANCES: reply = Single(KSPIN_CINSTANCES{pin.instances.PossibleCount, current}); break;
        case KSPROPERTY_PIN_GLOBALCINSTANCES:
          reply = Single(KSPIN_CINSTANCES{pin.globalInstances.PossibleCount, current});
          break;
        case KSPROPERTY_PIN_DATAFLOW: reply = Single(pin.dataFlow); break;
        case KSPROPERTY_PIN_COMMUNICATION: reply = Single(pin.communication); break;
        case KSPROPERTY_PIN_CATEGORY: reply = Single(pin.category); break;
        case KSPROPERTY_PIN_NAME: reply = Name(pin.name); break;
        case KSPROPERTY_PIN_INTERFACES: reply = Multiple(pin.interfaces); break;
        case KSPROPERTY_PIN_MEDIUMS: reply = Multiple(pin.mediums); break;
        case KSPROPERTY_PIN_DATARANGES: reply = DataRanges(pin.ranges); break;
        default: return Fail(ERROR_NOT_FOUND);
      }
    }
  } else if (IsEqualGUID(property.Set, kTopologyPropertySet)) {
    if (const DWORD error = CountRequest(RequestKind::TopologyProperty, &later)) return Fail(error);
    if (property.Flags != KSPROPERTY_TYPE_GET) return Fail(ERROR_INVALID_FUNCTION);
    if (property.Id != KSPROPERTY_TOPOLOGY_NODES) return Fail(ERROR_NOT_FOUND);
    reply = Multiple(filter.nodes);
  } else {
    return Fail(ERROR_SET_NOT_FOUND);
  }

  // Deferred failures come only after the request has proved valid, so malformed requests still
  // fail at once.
  if (later != 0) return FailLater(later, overlapped);
  const auto needed = static_cast<DWORD>(reply.size());
  // The reply is built before the size check so a short buffer learns the exact size. Example: one
  // audio range needs 92 bytes; outSize 0 gets ERROR_MORE_DATA and 92, outSize 50 gets
  // ERROR_INSUFFICIENT_BUFFER and 92.
  if (out == nullptr || outSize < needed) {
    if (bytesReturned != nullptr) *bytesReturned = needed;
    return Fail(outSize == 0 ? ERROR_MORE_DATA : ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(out, reply.data(), needed);
  return CompleteProperty(needed, bytesReturned, overlapped);
}

BOOL SimKsSystem::State::PinHandleProperty(PinRecord& pin, const KSPROPERTY& property, LPVOID out, DWORD outSize,
                                           LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  // Other sets fail before the request is counted, so they never use up an injected failure.
  if (!IsEqualGUID(property.Set, KSPROPSETID_Connection)) return Fail(ERROR_SET_NOT_FOUND);
  DWORD later = 0;
  if (const DWORD error = CountRequest(RequestKind::ConnectionState, &later)) return Fail(error);
  if (property.Id != KSPROPERTY_CONNECTION_STATE) return Fail(ERROR_NOT_FOUND);
  if (later != 0) return FailLater(later, overlapped);
  // GET and SET both need a KSSTATE-sized buffer, because SET reads the new state from `out`, not
  // from `in`.
  if (out == nullptr || outSize < sizeof(KSSTATE)) {
    if (bytesReturned != nullptr) *bytesReturned = sizeof(KSSTATE);
    return Fail(outSize == 0 ? ERROR_MORE_DATA : ERROR_INSUFFICIENT_BUFFER);
  }
  if (property.Flags == KSPROPERTY_TYPE_GET) {
    std::memcpy(out, &pin.instance.state, sizeof(KSSTATE));
    return CompleteProperty(sizeof(KSSTATE), bytesReturned, overlapped);
  }
  if (property.Flags != KSPROPERTY_TYPE_SET) return Fail(ERROR_INVALID_FUNCTION);
  ULONG state;
  std::memcpy(&state, out, sizeof(state));
  // Values above KSSTATE_RUN are refused; SetPinState makes the change, and the answer carries no
  // bytes.
  if (state > KSSTATE_RUN) return Fail(ERROR_INVALID_PARAMETER);
  SetPinState(pin, static_cast<KSSTATE>(state));
  return CompleteProperty(0, bytesReturned, overlapped);
}

}  // namespace tx880::sim
