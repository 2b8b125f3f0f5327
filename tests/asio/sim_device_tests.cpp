// The simulated TX880 as the driver meets it: raw requests through the kernel table, answered
// the way a kernel-streaming filter pair answers them.
#include "KsAsioDriver/ks/ks_kernel.h"
#include "KsAsioDriver/sim/sim_ks_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tx880::sim {
namespace {

constexpr wchar_t kTx880Path[] = L"\\\\?\\usb#vid_1234&pid_5678&mi_00#7&1&0#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
// Some tests add a second filter under this path. The capture test appends a number to it so that
// each of its cases gets its own device.
constexpr wchar_t kOtherPath[] = L"\\\\?\\hdaudio#func_01&ven_10ec#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave";
// These pin ids follow the layout of SimKsSystem::Tx880: render 0, bridge 1, capture 3. Pin 2
// answers KSPIN_COMMUNICATION_NONE, and 4 is past the four pin types the filter reports.
constexpr ULONG kRenderPin = 0;
constexpr ULONG kBridgePin = 1;
constexpr ULONG kCapturePin = 3;
// The sim writes this status into OVERLAPPED::Internal when a packet is cancelled, either because
// its pin was stopped or because it was closed.
constexpr ULONG_PTR kStatusCancelled = 0xC0000120;

// Each helper below goes through the process-wide kernel table. A live SimKsSystem swaps that
// table to its own functions, so these calls reach the sim only while one exists.
ks::KsKernel& K() { return ks::Kernel(); }

class Event {
 public:
  // This is an auto-reset event that starts unsignalled. A successful Signalled() or Wait()
  // consumes the signal, so each completion can be observed only once.
  Event() : handle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Event() { CloseHandle(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return handle_; }
  // A zero-timeout poll: it reports whether a completion has already happened without blocking.
  bool Signalled() const { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }
  // Only for completions that come from the sim's own thread; the bound keeps a broken sim
  // from hanging the run.
  bool Wait() const { return WaitForSingleObject(handle_, 10000) == WAIT_OBJECT_0; }

 private:
  HANDLE handle_;
};

// A handle the sim gave out, closed through the table.
class SimHandle {
 public:
  // Starts empty. Only a handle given at construction or written through out() gets closed.
  explicit SimHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~SimHandle() { Reset(); }
  SimHandle(const SimHandle&) = delete;
  SimHandle& operator=(const SimHandle&) = delete;
  HANDLE get() const { return handle_; }
  // This lets ksCreatePin write the new handle straight into the member. Whatever handle was held
  // before is not closed first.
  HANDLE* out() { return &handle_; }
  // Null and INVALID_HANDLE_VALUE both count as empty, so a SimHandle left over from a failed open
  // or pin creation closes nothing.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void Reset() {
    // Closing through K() sends sim handles to the sim, which lowers OpenHandles(). Once this is
    // done the handle is empty, so a later Reset or the destructor does nothing.
    if (valid()) K().closeHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// This is what one DeviceIoControl-style call reports. error is 0 when ok is set; bytes is
// whatever the call wrote to its byte count.
struct Answer {
  BOOL ok;
  DWORD error;
  DWORD bytes;
};

Answer Ioctl(HANDLE handle, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, OVERLAPPED* overlapped) {
  // The byte count starts at a marker value rather than zero, so a zero written by the sim can be
  // told apart from a count it never touched.
  DWORD bytes = 0xDEADBEEF;
  // Clearing the last error means that a failure returning an error left over from an earlier call
  // cannot be mistaken for one set by this call.
  SetLastError(0);
  const BOOL ok = K().deviceIoControl(handle, code, in, inSize, out, outSize, &bytes, overlapped);
  return {ok, ok ? 0 : GetLastError(), bytes};
}

// Builds a KSP_PIN GET request for one pin of the given filter and sends it as IOCTL_KS_PROPERTY,
// with the reply going into out.
Answer PinProperty(HANDLE filter, ULONG pinId, ULONG id, void* out, DWORD outSize) {
  KSP_PIN request{};
  request.Property.Set = KSPROPSETID_Pin;
  request.Property.Id = id;
  request.Property.Flags = KSPROPERTY_TYPE_GET;
  request.PinId = pinId;
  // The event and OVERLAPPED live only for this call, so this helper suits requests the sim
  // answers at once. Tests that let requests pend build an OVERLAPPED that outlives the call.
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  return Ioctl(filter, IOCTL_KS_PROPERTY, &request, sizeof(request), out, outSize, &overlapped);
}

// Sends the state the way the driver does: the value in the output buffer.
Answer SetState(HANDLE pin, KSSTATE state, DWORD requestSize = sizeof(KSPROPERTY)) {
  unsigned char request[28] = {};
  KSPROPERTY property{KSPROPSETID_Connection, KSPROPERTY_CONNECTION_STATE, KSPROPERTY_TYPE_SET};
  std::memcpy(request, &property, sizeof(property));
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  // The new state goes in the output buffer, sized as one KSSTATE, not after the property.
  return Ioctl(pin, IOCTL_KS_PROPERTY, request, requestSize, &state, sizeof(state), &overlapped);
}

// KSPIN_CONNECT followed by the data format, as the driver builds it.
struct ConnectRequest {
  KSPIN_CONNECT connect;
  KSDATAFORMAT format;
  WAVEFORMATEXTENSIBLE wave;
};

struct StreamFormat {
  // The defaults, stereo 24-bit at 44100, are accepted on both the render and the capture pin of
  // the TX880.
  WORD channels = 2;
  WORD bits = 24;
  WORD validBits = 24;
  DWORD rate = 44100;
};

// Fills a standard-streaming, any-instance connect for pinId, followed by a WAVEFORMATEXTENSIBLE
// PCM format built from stream.
ConnectRequest Connect(ULONG pinId, StreamFormat stream = {}) {
  ConnectRequest request{};
  request.connect.Interface = {KSINTERFACESETID_Standard, KSINTERFACE_STANDARD_STREAMING, 0};
  request.connect.Medium = {KSMEDIUMSETID_Standard, KSMEDIUM_TYPE_ANYINSTANCE, 0};
  request.connect.PinId = pinId;
  request.connect.Priority = {KSPRIORITY_NORMAL, 1};
  request.format.FormatSize = sizeof(KSDATAFORMAT) + sizeof(WAVEFORMATEXTENSIBLE);
  // Bytes per frame: for stereo 24-bit, 2*24/8 = 6; for a 32-bit container, 8. validBits never
  // affects the sizes; it only fills Samples.
  request.format.SampleSize = stream.channels * stream.bits / 8;
  request.format.MajorFormat = KSDATAFORMAT_TYPE_AUDIO;
  request.format.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
  request.format.Specifier = KSDATAFORMAT_SPECIFIER_WAVEFORMATEX;
  WAVEFORMATEX& wave = request.wave.Format;
  wave.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  wave.nChannels = stream.channels;
  wave.nSamplesPerSec = stream.rate;
  wave.nBlockAlign = static_cast<WORD>(stream.channels * stream.bits / 8);
  // For example, 6 bytes per frame times 44100 gives 264600 bytes per second.
  wave.nAvgBytesPerSec = wave.nBlockAlign * stream.rate;
  wave.wBitsPerSample = stream.bits;
  // This is the 22 bytes by which WAVEFORMATEXTENSIBLE extends WAVEFORMATEX.
  wave.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
  request.wave.Samples.wValidBitsPerSample = stream.validBits;
  request.wave.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
  request.wave.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
  return request;
}

// One stream packet with its buffer and completion event.
struct Packet {
  // data is sized once and never resized, so header.Data stays valid. The Packet must outlive its
  // completion, because the sim writes into data, header and overlapped.
  explicit Packet(ULONG bytes) : data(bytes) {
    header.Size = sizeof(KSSTREAM_HEADER);
    header.PresentationTime.Numerator = 1;
    header.PresentationTime.Denominator = 1;
    // FrameExtent is the buffer's capacity. DataUsed stays 0 from header{} until the test sets it
    // for a write or the sim fills it for a read.
    header.FrameExtent = bytes;
    header.Data = data.data();
    overlapped.hEvent = event.get();
  }
  // The header travels as the output buffer with no input buffer, on the packet's own OVERLAPPED,
  // so the packet's event reports its completion.
  Answer Submit(HANDLE pin, DWORD code) {
    return Ioctl(pin, code, nullptr, 0, &header, sizeof(header), &overlapped);
  }
  std::vector<std::uint8_t> data;
  KSSTREAM_HEADER header{};
  Event event;
  OVERLAPPED overlapped{};
};

// Every test gets a fresh sim with a manual clock and the TX880 filter already added. The sim
// member is destroyed after the test, which restores the kernel table.
class SimDeviceTest : public testing::Test {
 protected:
  SimDeviceTest() {
    // With a manual clock, streams move only when a test calls AdvanceFrames, which makes each
    // packet completion predictable.
    sim.SetClock(Clock::Manual);
    // The TX880 is added first, so enumeration lists it at index 0, before any filter a test adds
    // later.
    sim.AddFilter(SimKsSystem::Tx880(kTx880Path));
  }

  // Opens with overlapped I/O, read and write access, as the driver opens the filter.
  SimHandle OpenTx880() {
    return SimHandle(K().createFile(kTx880Path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // The request is taken by value, and the pointer passed in is to the connect inside that copy,
  // so the format is read from the bytes right after it. The result is the error code itself,
  // ERROR_SUCCESS on success.
  DWORD CreatePin(HANDLE filter, ConnectRequest request, SimHandle& pin) {
    return K().ksCreatePin(filter, &request.connect, GENERIC_READ | GENERIC_WRITE, pin.out());
  }

  SimKsSystem sim;
};

// --- Enumeration ---------------------------------------------------------------------------

struct AliasCase {
  // found is what getDeviceInterfaceAlias should return for a filter whose capture alias is in
  // state. flags is the Flags value expected when found is TRUE.
  AliasState state;
  BOOL found;
  DWORD flags;
};

// Five filters are listed: the TX880 at index 0, then the four alias cases at indices 1 to 4, in
// the order they were added.
TEST_F(SimDeviceTest, EnumeratesInterfacesInOrderWithDetailAndAliases) {
  const AliasCase cases[] = {
      {AliasState::Missing, FALSE, 0},
      {AliasState::Inactive, TRUE, 0},
      {AliasState::Removed, TRUE, SPINT_ACTIVE | SPINT_REMOVED},
      {AliasState::Present, TRUE, SPINT_ACTIVE},
  };
  // All four extra filters share kOtherPath. Their enumeration index, index - 1 into cases, tells
  // them apart.
  for (const AliasCase& c : cases) {
    SimFilterDescription other;
    other.devicePath = kOtherPath;
    other.captureAlias = c.state;
    sim.AddFilter(other);
  }
  HDEVINFO set = K().getClassDevs(&KSCATEGORY_AUDIO, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof(data);
  ASSERT_TRUE(K().enumDeviceInterfaces(set, nullptr, &KSCATEGORY_AUDIO, 0, &data));

  DWORD required = 0;
  // A size query with no buffer fails with ERROR_INSUFFICIENT_BUFFER and reports the size it
  // needs.
  EXPECT_FALSE(K().getDeviceInterfaceDetail(set, &data, nullptr, 0, &required, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  const DWORD pathBytes = sizeof(kTx880Path);
  // The required size is the offset of DevicePath plus sizeof(kTx880Path), the path's wide
  // characters including the terminator.
  EXPECT_EQ(required, offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + pathBytes);
  std::vector<std::uint8_t> buffer(required);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  // A buffer one byte short still fails with the same error.
  EXPECT_FALSE(K().getDeviceInterfaceDetail(set, &data, detail, required - 1, &required, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_TRUE(K().getDeviceInterfaceDetail(set, &data, detail, required, nullptr, nullptr));
  EXPECT_STREQ(detail->DevicePath, kTx880Path);

  // index runs from 1 to 4, so cases[index - 1] is the case for the filter at that index.
  for (DWORD index = 1; index <= 4; ++index) {
    const AliasCase& c = cases[index - 1];
    SCOPED_TRACE(static_cast<int>(c.state));
    ASSERT_TRUE(K().enumDeviceInterfaces(set, nullptr, &KSCATEGORY_AUDIO, index, &data));
    ASSERT_TRUE(K().getDeviceInterfaceDetail(set, &data, detail, required, nullptr, nullptr));
    EXPECT_STREQ(detail->DevicePath, kOtherPath);
    SP_DEVICE_INTERFACE_DATA alias{};
    alias.cbSize = sizeof(alias);
    // Flags is prefilled so that the expected 0 for an inactive alias proves the sim wrote the
    // field.
    alias.Flags = 0xFF;
    EXPECT_EQ(K().getDeviceInterfaceAlias(set, &data, &KSCATEGORY_CAPTURE, &alias), c.found);
    if (c.found) {
      EXPECT_EQ(alias.Flags, c.flags);
      EXPECT_TRUE(IsEqualGUID(alias.InterfaceClassGuid, KSCATEGORY_CAPTURE));
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_DEVICE_INTERFACE));
    }
    // The render alias keeps its own state.
    EXPECT_TRUE(K().getDeviceInterfaceAlias(set, &data, &KSCATEGORY_RENDER, &alias));
    // The render alias is active for every case; only the capture alias follows AliasState.
    EXPECT_EQ(alias.Flags, static_cast<DWORD>(SPINT_ACTIVE));
  }
  // Index 5 is one past the five filters.
  EXPECT_FALSE(K().enumDeviceInterfaces(set, nullptr, &KSCATEGORY_AUDIO, 5, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_EQ(sim.OpenHandles(), 1);
  EXPECT_TRUE(K().destroyDeviceInfoList(set));
  EXPECT_EQ(sim.OpenHandles(), 0);
}

TEST_F(SimDeviceTest, UnknownCategoryGivesAnEmptySetAndInjectedFailureNoSet) {
  // No filter is registered under this category.
  const GUID unknown = {0x12345678, 0x1, 0x2, {0, 1, 2, 3, 4, 5, 6, 7}};
  HDEVINFO set = K().getClassDevs(&unknown, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  // An unknown category still gives a valid set, just an empty one.
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof(data);
  EXPECT_FALSE(K().enumDeviceInterfaces(set, nullptr, &unknown, 0, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_TRUE(K().destroyDeviceInfoList(set));

  // Occurrences count over the sim's life: the next request is the second.
  sim.FailRequest(RequestKind::Enumerate, 2, ERROR_ACCESS_DENIED);
  EXPECT_EQ(K().getClassDevs(&KSCATEGORY_AUDIO, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The two Enumerate requests are the unknown-category call above and the injected failure. A
  // failed request is counted too.
  EXPECT_EQ(sim.RequestCount(RequestKind::Enumerate), 2);
  // The failed call left no set behind.
  EXPECT_EQ(sim.OpenHandles(), 0);
}

TEST_F(SimDeviceTest, OpensKnownPathsIgnoringCase) {
  std::wstring upper = kTx880Path;
  // Only letters change case, so the path still matches the registered one.
  for (auto& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
  SimHandle filter(K().createFile(upper.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
  EXPECT_TRUE(filter.valid());
  EXPECT_EQ(sim.OpenHandles(), 1);

  EXPECT_EQ(K().createFile(L"\\\\?\\usb#nothing", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Opening this filter fails with openError, although the filter is registered.
  SimFilterDescription busy;
  busy.devicePath = kOtherPath;
  busy.openError = ERROR_SHARING_VIOLATION;
  sim.AddFilter(busy);
  EXPECT_EQ(K().createFile(kOtherPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Three opens were requested: the uppercase path, the unknown path and the busy filter. The two
  // failures are counted as well.
  EXPECT_EQ(sim.RequestCount(RequestKind::Open), 3);
  filter.Reset();
  EXPECT_EQ(sim.OpenHandles(), 0);
}

// --- Properties ------------------------------------------------------------------------------

struct FixedCase {
  ULONG pinId;
  ULONG property;
  ULONG value;
};

TEST_F(SimDeviceTest, AnswersFixedSizePinProperties) {
  SimHandle filter = OpenTx880();
  ASSERT_TRUE(filter.valid());
  ULONG count = 0;
  // KSPROPERTY_PIN_CTYPES reports four pin types, ids 0 to 3, and fills exactly one ULONG.
  Answer answer = PinProperty(filter.get(), 0, KSPROPERTY_PIN_CTYPES, &count, sizeof(count));
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(answer.bytes, sizeof(count));

  const FixedCase cases[] = {
      {kRenderPin, KSPROPERTY_PIN_DATAFLOW, KSPIN_DATAFLOW_IN},
      {kRenderPin, KSPROPERTY_PIN_COMMUNICATION, KSPIN_COMMUNICATION_SINK},
      {kCapturePin, KSPROPERTY_PIN_DATAFLOW, KSPIN_DATAFLOW_OUT},
      {kCapturePin, KSPROPERTY_PIN_COMMUNICATION, KSPIN_COMMUNICATION_SINK},
      {kBridgePin, KSPROPERTY_PIN_COMMUNICATION, KSPIN_COMMUNICATION_BRIDGE},
      {2, KSPROPERTY_PIN_COMMUNICATION, KSPIN_COMMUNICATION_NONE},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pin " << c.pinId << " property " << c.property);
    // The variable is prefilled with a value none of the expected answers has, so an untouched
    // output fails the check.
    ULONG value = 0xFFFF;
    ASSERT_TRUE(PinProperty(filter.get(), c.pinId, c.property, &value, sizeof(value)).ok);
    EXPECT_EQ(value, c.value);
  }

  KSPIN_CINSTANCES instances{};
  ASSERT_TRUE(PinProperty(filter.get(), kCapturePin, KSPROPERTY_PIN_CINSTANCES, &instances, sizeof(instances)).ok);
  // The capture pin allows one instance, and none exists yet.
  EXPECT_EQ(instances.PossibleCount, 1u);
  EXPECT_EQ(instances.CurrentCount, 0u);
  GUID category{};
  ASSERT_TRUE(PinProperty(filter.get(), kBridgePin, KSPROPERTY_PIN_CATEGORY, &category, sizeof(category)).ok);
  EXPECT_TRUE(IsEqualGUID(category, KSNODETYPE_SPEAKER));
  wchar_t name[260] = {};
  // The buffer is one byte short of its 520 bytes but still larger than needed. The reply is
  // sizeof the literal: 16 wide characters with the terminator, 32 bytes.
  answer = PinProperty(filter.get(), kCapturePin, KSPROPERTY_PIN_NAME, name, sizeof(name) - 1);
  ASSERT_TRUE(answer.ok);
  EXPECT_STREQ(name, L"TX880 Recording");
  EXPECT_EQ(answer.bytes, sizeof(L"TX880 Recording"));

  // There is no pin 9; the TX880 has four pins.
  answer = PinProperty(filter.get(), 9, KSPROPERTY_PIN_DATAFLOW, &count, sizeof(count));
  EXPECT_FALSE(answer.ok);
  // Two bytes is less than the ULONG this property needs.
  answer = PinProperty(filter.get(), kRenderPin, KSPROPERTY_PIN_DATAFLOW, &count, 2);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(SimDeviceTest, MultipleItemPropertiesAnswerSizeQueriesThenItems) {
  // A custom filter with one pin that has two ranges, an unreadable name and two topology nodes.
  SimFilterDescription device;
  device.devicePath = kOtherPath;
  SimPin pin;
  SimDataRange bare;
  // A non-audio range is reported with the plain 64-byte KSDATARANGE size.
  bare.audio = false;
  bare.subFormat = KSDATAFORMAT_SUBTYPE_ANALOG;
  SimDataRange pcm;
  pcm.maximumChannels = 8;
  pin.ranges = {bare, pcm};
  pin.unreadable = {KSPROPERTY_PIN_NAME};
  device.pins = {pin};
  device.nodes = {KSNODETYPE_DAC, KSNODETYPE_ADC};
  sim.AddFilter(device);
  SimHandle filter(K().createFile(kOtherPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
  ASSERT_TRUE(filter.valid());

  // A bare range (64 bytes), then an audio range on the next 8-byte boundary.
  const DWORD rangesSize = sizeof(KSMULTIPLE_ITEM) + sizeof(KSDATARANGE) + sizeof(KSDATARANGE_AUDIO);
  // A size query with no buffer fails with ERROR_MORE_DATA and reports the full size in bytes.
  Answer answer = PinProperty(filter.get(), 0, KSPROPERTY_PIN_DATARANGES, nullptr, 0);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(answer.bytes, rangesSize);
  // uint64 storage keeps the buffer 8-byte aligned. Taking rangesSize / 8 + 1 words always covers
  // rangesSize bytes.
  std::vector<std::uint64_t> storage(rangesSize / 8 + 1);
  auto* bytes = reinterpret_cast<std::uint8_t*>(storage.data());
  // A buffer one byte short is refused with some error.
  answer = PinProperty(filter.get(), 0, KSPROPERTY_PIN_DATARANGES, bytes, rangesSize - 1);
  EXPECT_FALSE(answer.ok);
  EXPECT_NE(answer.error, 0u);
  answer = PinProperty(filter.get(), 0, KSPROPERTY_PIN_DATARANGES, bytes, rangesSize);
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.bytes, rangesSize);
  const auto* item = reinterpret_cast<const KSMULTIPLE_ITEM*>(bytes);
  EXPECT_EQ(item->Size, rangesSize);
  EXPECT_EQ(item->Count, 2u);
  const auto* first = reinterpret_cast<const KSDATARANGE*>(item + 1);
  EXPECT_EQ(first->FormatSize, sizeof(KSDATARANGE));
  EXPECT_TRUE(IsEqualGUID(first->SubFormat, KSDATAFORMAT_SUBTYPE_ANALOG));
  // The second range starts after the 8-byte KSMULTIPLE_ITEM and the 64-byte first range.
  const auto* second = reinterpret_cast<const KSDATARANGE_AUDIO*>(bytes + sizeof(KSMULTIPLE_ITEM) + 64);
  EXPECT_EQ(second->DataRange.FormatSize, sizeof(KSDATARANGE_AUDIO));
  EXPECT_TRUE(IsEqualGUID(second->DataRange.MajorFormat, KSDATAFORMAT_TYPE_AUDIO));
  EXPECT_TRUE(IsEqualGUID(second->DataRange.SubFormat, KSDATAFORMAT_SUBTYPE_PCM));
  EXPECT_TRUE(IsEqualGUID(second->DataRange.Specifier, KSDATAFORMAT_SPECIFIER_WAVEFORMATEX));
  // Only maximumChannels was set on this range. The bit and rate bounds checked next are what
  // SimDataRange gives by default.
  EXPECT_EQ(second->MaximumChannels, 8u);
  EXPECT_EQ(second->MinimumBitsPerSample, 16u);
  EXPECT_EQ(second->MaximumBitsPerSample, 24u);
  EXPECT_EQ(second->MinimumSampleFrequency, 44100u);
  EXPECT_EQ(second->MaximumSampleFrequency, 96000u);

  // Interfaces and mediums default to the standard streaming ones.
  struct Standard {
    KSMULTIPLE_ITEM item;
    KSIDENTIFIER identifier;
  } standard{};
  // The struct holds exactly one KSMULTIPLE_ITEM and one KSIDENTIFIER, the size of a single
  // standard entry.
  ASSERT_TRUE(PinProperty(filter.get(), 0, KSPROPERTY_PIN_INTERFACES, &standard, sizeof(standard)).ok);
  EXPECT_EQ(standard.item.Count, 1u);
  EXPECT_TRUE(IsEqualGUID(standard.identifier.Set, KSINTERFACESETID_Standard));
  EXPECT_EQ(standard.identifier.Id, static_cast<ULONG>(KSINTERFACE_STANDARD_STREAMING));
  ASSERT_TRUE(PinProperty(filter.get(), 0, KSPROPERTY_PIN_MEDIUMS, &standard, sizeof(standard)).ok);
  EXPECT_TRUE(IsEqualGUID(standard.identifier.Set, KSMEDIUMSETID_Standard));

  // Topology nodes are a filter property, so the request is a plain KSPROPERTY with no pin id.
  KSPROPERTY nodesRequest{kTopologyPropertySet, KSPROPERTY_TOPOLOGY_NODES, KSPROPERTY_TYPE_GET};
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  answer = Ioctl(filter.get(), IOCTL_KS_PROPERTY, &nodesRequest, sizeof(nodesRequest), nullptr, 0, &overlapped);
  EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_MORE_DATA));
  // The required size is the 8-byte item plus two 16-byte GUIDs, 40 bytes.
  ASSERT_EQ(answer.bytes, sizeof(KSMULTIPLE_ITEM) + 2 * sizeof(GUID));
  struct Nodes {
    KSMULTIPLE_ITEM item;
    GUID types[2];
  } nodes{};
  // The same OVERLAPPED is reused here, because the reply is given at once.
  ASSERT_TRUE(Ioctl(filter.get(), IOCTL_KS_PROPERTY, &nodesRequest, sizeof(nodesRequest), &nodes, sizeof(nodes),
                    &overlapped).ok);
  EXPECT_EQ(nodes.item.Count, 2u);
  EXPECT_TRUE(IsEqualGUID(nodes.types[1], KSNODETYPE_ADC));

  wchar_t name[16];
  // The unreadable name fails synchronously: the error is a real failure, not ERROR_IO_PENDING.
  answer = PinProperty(filter.get(), 0, KSPROPERTY_PIN_NAME, name, sizeof(name));
  EXPECT_FALSE(answer.ok);
  EXPECT_NE(answer.error, 0u);
  EXPECT_NE(answer.error, static_cast<DWORD>(ERROR_IO_PENDING));
}

TEST_F(SimDeviceTest, PendingCompletionFillsTheOutputThenSetsTheEvent) {
  SimHandle filter = OpenTx880();
  // From here on the sim answers requests that would succeed later, from its own thread.
  sim.SetCompletion(Completion::Pending);
  KSP_PIN request{};
  request.Property = {KSPROPSETID_Pin, KSPROPERTY_PIN_DATAFLOW, KSPROPERTY_TYPE_GET};
  request.PinId = kCapturePin;
  Event event;
  OVERLAPPED overlapped{};
  // The low bit keeps completion ports out; the device signals the event itself.
  overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(event.get()) | 1);
  // flow is written only when the sim completes the request, so it must stay alive until the event
  // is set.
  ULONG flow = 0;
  const Answer answer = Ioctl(filter.get(), IOCTL_KS_PROPERTY, &request, sizeof(request), &flow, sizeof(flow), &overlapped);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_IO_PENDING));
  // Waiting is needed here because the completion comes from the sim's thread.
  ASSERT_TRUE(event.Wait());
  EXPECT_EQ(flow, static_cast<ULONG>(KSPIN_DATAFLOW_OUT));
  // On completion, Internal holds a success status and InternalHigh holds the number of bytes
  // written.
  EXPECT_EQ(overlapped.Internal, 0u);
  EXPECT_EQ(overlapped.InternalHigh, sizeof(flow));

  // Size queries and failures are still answered at once.
  EXPECT_EQ(PinProperty(filter.get(), kCapturePin, KSPROPERTY_PIN_DATARANGES, nullptr, 0).error,
            static_cast<DWORD>(ERROR_MORE_DATA));

  SimHandle pin;
  // Pin creation returns its result directly even in pending mode.
  ASSERT_EQ(CreatePin(filter.get(), Connect(kCapturePin), pin), static_cast<DWORD>(ERROR_SUCCESS));
  Event stateEvent;
  OVERLAPPED stateOverlapped{};
  stateOverlapped.hEvent = stateEvent.get();
  KSPROPERTY property{KSPROPSETID_Connection, KSPROPERTY_CONNECTION_STATE, KSPROPERTY_TYPE_SET};
  KSSTATE state = KSSTATE_PAUSE;
  // The state set pends too, so the recorded state is checked only after the event.
  EXPECT_EQ(Ioctl(pin.get(), IOCTL_KS_PROPERTY, &property, sizeof(property), &state, sizeof(state), &stateOverlapped).error,
            static_cast<DWORD>(ERROR_IO_PENDING));
  ASSERT_TRUE(stateEvent.Wait());
  // The pin is the first instance this sim has created.
  EXPECT_EQ(sim.PinInstances().at(0).state, KSSTATE_PAUSE);
}

// --- Pin creation ------------------------------------------------------------------------------

struct CreateCase {
  // what names the case for the trace; expected is the error ksCreatePin should return.
  const char* what;
  ULONG pinId;
  StreamFormat format;
  DWORD expected;
};

TEST_F(SimDeviceTest, CreatePinAcceptsOnlyFormatsInsideAnAdvertisedRange) {
  SimHandle filter = OpenTx880();
  ASSERT_TRUE(filter.valid());
  // The accepted bounds: 1 or 2 channels, 16 or 24 bits with the container equal to the valid
  // bits, and 44100 to 48000 Hz. One hertz outside either end is refused.
  const CreateCase cases[] = {
      {"24 bit 44100 on capture", kCapturePin, {2, 24, 24, 44100}, ERROR_SUCCESS},
      {"16 bit 48000 on render", kRenderPin, {2, 16, 16, 48000}, ERROR_SUCCESS},
      {"mono", kRenderPin, {1, 16, 16, 48000}, ERROR_SUCCESS},
      {"three channels", kRenderPin, {3, 16, 16, 48000}, ERROR_NO_MATCH},
      {"8 bits", kRenderPin, {2, 8, 8, 48000}, ERROR_NO_MATCH},
      {"32-bit container", kRenderPin, {2, 32, 24, 48000}, ERROR_NO_MATCH},
      {"rate too low", kRenderPin, {2, 24, 24, 44099}, ERROR_NO_MATCH},
      {"rate too high", kRenderPin, {2, 24, 24, 48001}, ERROR_NO_MATCH},
      {"analog bridge pin", kBridgePin, {2, 24, 24, 44100}, ERROR_NO_MATCH},
      {"no such pin", 4, {2, 24, 24, 44100}, ERROR_NO_MATCH},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimHandle pin;
    EXPECT_EQ(CreatePin(filter.get(), Connect(c.pinId, c.format), pin), c.expected);
    // When creation fails, the handle stays empty.
    EXPECT_EQ(pin.valid(), c.expected == ERROR_SUCCESS);
  }

  ConnectRequest wrongMajor = Connect(kRenderPin);
  // A non-audio major format is refused even when everything else matches.
  wrongMajor.format.MajorFormat = KSDATAFORMAT_TYPE_VIDEO;
  SimHandle pin;
  EXPECT_EQ(CreatePin(filter.get(), wrongMajor, pin), static_cast<DWORD>(ERROR_NO_MATCH));
  ConnectRequest shortFormat = Connect(kRenderPin);
  shortFormat.format.FormatSize = sizeof(KSDATAFORMAT) + sizeof(WAVEFORMATEX);  // cuts the extensible part
  EXPECT_EQ(CreatePin(filter.get(), shortFormat, pin), static_cast<DWORD>(ERROR_NO_MATCH));
  ConnectRequest looped = Connect(kRenderPin);
  // Only the standard streaming interface is accepted.
  looped.connect.Interface.Id = KSINTERFACE_STANDARD_LOOPED_STREAMING;
  EXPECT_EQ(CreatePin(filter.get(), looped, pin), static_cast<DWORD>(ERROR_NO_MATCH));
  // The 13 requests are the ten table cases plus the three hand-built ones.
  EXPECT_EQ(sim.RequestCount(RequestKind::CreatePin), 13);
  // Only the filter is still open, because each successful pin was closed at the end of its loop
  // iteration.
  EXPECT_EQ(sim.OpenHandles(), 1);
}

TEST_F(SimDeviceTest, CreatePinRecordsTheConnectAndCountsInstances) {
  // A copy of the TX880 description under another path, with its render pin set to refuse
  // creation.
  SimFilterDescription refusing = SimKsSystem::Tx880(kOtherPath);
  refusing.pins[kRenderPin].createError = ERROR_DEVICE_NOT_AVAILABLE;
  sim.AddFilter(refusing);
  SimHandle other(K().createFile(kOtherPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
  SimHandle refused;
  EXPECT_EQ(CreatePin(other.get(), Connect(kRenderPin), refused), static_cast<DWORD>(ERROR_DEVICE_NOT_AVAILABLE));

  SimHandle filter = OpenTx880();
  const ConnectRequest request = Connect(kCapturePin, {2, 16, 16, 48000});
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), request, pin), static_cast<DWORD>(ERROR_SUCCESS));
  const auto instances = sim.PinInstances();
  // The refused creation on the other filter left no instance record.
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_EQ(instances[0].devicePath, kTx880Path);
  EXPECT_EQ(instances[0].pinId, kCapturePin);
  EXPECT_TRUE(instances[0].open);
  // A new pin starts in KSSTATE_STOP.
  EXPECT_EQ(instances[0].state, KSSTATE_STOP);
  // The recorded connect is sizeof(KSPIN_CONNECT) plus FormatSize bytes, which here is the
  // 104-byte format.
  ASSERT_EQ(instances[0].connect.size(), sizeof(KSPIN_CONNECT) + request.format.FormatSize);
  EXPECT_EQ(std::memcmp(instances[0].connect.data(), &request, instances[0].connect.size()), 0);

  KSPIN_CINSTANCES count{};
  ASSERT_TRUE(PinProperty(filter.get(), kCapturePin, KSPROPERTY_PIN_CINSTANCES, &count, sizeof(count)).ok);
  EXPECT_EQ(count.CurrentCount, 1u);
  SimHandle second;
  // PossibleCount is 1, so a second capture pin is refused while the first is open.
  EXPECT_NE(CreatePin(filter.get(), request, second), static_cast<DWORD>(ERROR_SUCCESS));

  pin.Reset();
  // A closed pin stays in the list, with open cleared.
  EXPECT_FALSE(sim.PinInstances()[0].open);
  ASSERT_TRUE(PinProperty(filter.get(), kCapturePin, KSPROPERTY_PIN_CINSTANCES, &count, sizeof(count)).ok);
  EXPECT_EQ(count.CurrentCount, 0u);
  EXPECT_EQ(CreatePin(filter.get(), request, second), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(SimDeviceTest, StateRequestsAreRecordedInOrder) {
  SimHandle filter = OpenTx880();
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kRenderPin), pin), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(SetState(pin.get(), KSSTATE_PAUSE).ok);
  // The same state request with the full 28-byte buffer is also accepted.
  EXPECT_TRUE(SetState(pin.get(), KSSTATE_RUN, 28).ok);
  EXPECT_TRUE(SetState(pin.get(), KSSTATE_PAUSE).ok);
  // The sim refuses this state value, and it does not appear in the history.
  EXPECT_FALSE(SetState(pin.get(), static_cast<KSSTATE>(7)).ok);
  EXPECT_TRUE(SetState(pin.get(), KSSTATE_STOP).ok);
  const auto instance = sim.PinInstances().at(0);
  EXPECT_EQ(instance.state, KSSTATE_STOP);
  // The history lists only accepted transitions, in the order they were made.
  EXPECT_EQ(instance.stateHistory,
            (std::vector<KSSTATE>{KSSTATE_PAUSE, KSSTATE_RUN, KSSTATE_PAUSE, KSSTATE_STOP}));
  // The state set belongs to the pin, not to the filter.
  EXPECT_FALSE(SetState(filter.get(), KSSTATE_RUN).ok);
  // Six state requests were sent, but five are counted as ConnectionState.
  EXPECT_EQ(sim.RequestCount(RequestKind::ConnectionState), 5);
}

// --- Streaming ---------------------------------------------------------------------------------

struct CaptureCase {
  const char* what;
  StreamFormat format;
  ULONG maximumBits;
  // Frames 0 and 1 of the default ramp, then the first frame of the second packet (frame 4).
  std::vector<std::uint8_t> firstFrames;
  std::vector<std::uint8_t> fifthFrame;
};

TEST_F(SimDeviceTest, CapturePacketsCarryTheRampInThePinFormat) {
  const CaptureCase cases[] = {
      {"16 bit", {2, 16, 16, 48000}, 24,
       {0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}, {0x08, 0x00, 0x09, 0x00}},
      {"24 bit", {2, 24, 24, 44100}, 24,
       {0x5A, 0x00, 0x00, 0xA5, 0x01, 0x00, 0x5A, 0x02, 0x00, 0xA5, 0x03, 0x00},
       {0x5A, 0x08, 0x00, 0xA5, 0x09, 0x00}},
      {"24 in 32 bit", {2, 32, 24, 44100}, 32,
       {0x00, 0x5A, 0x00, 0x00, 0x00, 0xA5, 0x01, 0x00, 0x00, 0x5A, 0x02, 0x00, 0x00, 0xA5, 0x03, 0x00},
       {0x00, 0x5A, 0x08, 0x00, 0x00, 0xA5, 0x09, 0x00}},
  };
  // Each case adds its own filter under kOtherPath1, kOtherPath2 or kOtherPath3 within this one
  // sim.
  int deviceNumber = 0;
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimFilterDescription device = SimKsSystem::Tx880(kOtherPath + std::to_wstring(++deviceNumber));
    // Only the first range of the capture pin is widened.
    device.pins[kCapturePin].ranges[0].maximumBitsPerSample = c.maximumBits;
    sim.AddFilter(device);
    SimHandle filter(K().createFile(device.devicePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr));
    SimHandle pin;
    ASSERT_EQ(CreatePin(filter.get(), Connect(kCapturePin, c.format), pin), static_cast<DWORD>(ERROR_SUCCESS));
    // For example, stereo 24-bit gives a 6-byte block, so each packet holds four frames in 24
    // bytes.
    const ULONG block = c.format.channels * c.format.bits / 8;
    Packet first(4 * block), second(4 * block);
    // Packets queued while the pin is stopped pend rather than fail.
    EXPECT_EQ(first.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
    EXPECT_EQ(second.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));

    // Paused pins hold their packets however far the clock goes.
    ASSERT_TRUE(SetState(pin.get(), KSSTATE_PAUSE).ok);
    sim.AdvanceFrames(100);
    EXPECT_FALSE(first.event.Signalled());

    ASSERT_TRUE(SetState(pin.get(), KSSTATE_RUN).ok);
    // Three of the packet's four frames have passed, so it is still pending. The fourth frame
    // completes it. Because the event auto-resets, each packet's event is checked as signalled
    // only once.
    sim.AdvanceFrames(3);
    EXPECT_FALSE(first.event.Signalled());
    sim.AdvanceFrames(1);
    EXPECT_TRUE(first.event.Signalled());
    // The second packet needs frames 4 to 7.
    EXPECT_FALSE(second.event.Signalled());
    EXPECT_EQ(first.header.DataUsed, 4 * block);
    EXPECT_EQ(first.overlapped.Internal, 0u);
    // Only the first two frames, 2 * block bytes, are compared against the case.
    EXPECT_EQ(std::vector<std::uint8_t>(first.data.begin(), first.data.begin() + 2 * block), c.firstFrames);

    // Four more frames complete the second packet, which starts at frame 4 of the ramp.
    sim.AdvanceFrames(4);
    EXPECT_TRUE(second.event.Signalled());
    EXPECT_EQ(std::vector<std::uint8_t>(second.data.begin(), second.data.begin() + block), c.fifthFrame);
  }
}

TEST_F(SimDeviceTest, RenderPacketsAreRecordedInCompletionOrder) {
  SimHandle filter = OpenTx880();
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kRenderPin, {2, 16, 16, 44100}), pin), static_cast<DWORD>(ERROR_SUCCESS));
  // At 16-bit stereo a frame is 4 bytes, so each 8-byte packet can hold two frames.
  Packet first(8), second(8);
  for (std::uint8_t i = 0; i < 8; ++i) {
    first.data[i] = i;
    second.data[i] = static_cast<std::uint8_t>(0x80 + i);
  }
  first.header.DataUsed = 8;
  second.header.DataUsed = 4;  // one frame of the two it could hold
  EXPECT_EQ(first.Submit(pin.get(), IOCTL_KS_WRITE_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  EXPECT_EQ(second.Submit(pin.get(), IOCTL_KS_WRITE_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  // Reads on a render pin are refused.
  Packet wrongWay(8);
  EXPECT_EQ(wrongWay.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  ASSERT_TRUE(SetState(pin.get(), KSSTATE_RUN).ok);
  // Two frames consume the first packet's two frames.
  sim.AdvanceFrames(2);
  EXPECT_TRUE(first.event.Signalled());
  EXPECT_FALSE(second.event.Signalled());
  // One more frame consumes the second packet's single frame.
  sim.AdvanceFrames(1);
  EXPECT_TRUE(second.event.Signalled());
  // Only the DataUsed bytes are recorded: 8 from the first packet and 4 from the second, in
  // completion order.
  EXPECT_EQ(sim.RenderedBytes(),
            (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 0x80, 0x81, 0x82, 0x83}));
  EXPECT_EQ(sim.RequestCount(RequestKind::WriteStream), 2);
  EXPECT_EQ(sim.RequestCount(RequestKind::ReadStream), 1);
}

TEST_F(SimDeviceTest, StalledPacketsNeverCompleteButStopCancelsThem) {
  SimHandle filter = OpenTx880();
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kCapturePin), pin), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(SetState(pin.get(), KSSTATE_RUN).ok);
  // Stalling is switched on after the pin runs, so only the stall explains why the packet is held.
  sim.StallStreams(true);
  // 96 bytes is 16 frames of the default 6-byte block.
  Packet packet(6 * 16);
  EXPECT_EQ(packet.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  sim.AdvanceFrames(1000);
  EXPECT_FALSE(packet.event.Signalled());
  // While a packet is queued, Internal holds STATUS_PENDING.
  EXPECT_EQ(packet.overlapped.Internal, static_cast<ULONG_PTR>(STATUS_PENDING));

  // Stopping cancels the held packet before SetState returns, so no wait is needed.
  ASSERT_TRUE(SetState(pin.get(), KSSTATE_STOP).ok);
  EXPECT_TRUE(packet.event.Signalled());
  EXPECT_EQ(packet.overlapped.Internal, kStatusCancelled);
  // A cancelled read delivers no data.
  EXPECT_EQ(packet.header.DataUsed, 0u);
}

TEST_F(SimDeviceTest, ClosingAPinCancelsItsPendingPackets) {
  SimHandle filter = OpenTx880();
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kRenderPin), pin), static_cast<DWORD>(ERROR_SUCCESS));
  Packet packet(6 * 16);
  packet.header.DataUsed = 6 * 16;
  EXPECT_EQ(packet.Submit(pin.get(), IOCTL_KS_WRITE_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  // The two open handles are the filter and the pin.
  EXPECT_EQ(sim.OpenHandles(), 2);
  // Closing the pin through the sim cancels its queued write before it renders anything.
  pin.Reset();
  EXPECT_TRUE(packet.event.Signalled());
  EXPECT_EQ(packet.overlapped.Internal, kStatusCancelled);
  EXPECT_TRUE(sim.RenderedBytes().empty());
  EXPECT_EQ(sim.OpenHandles(), 1);
}

// --- Failure injection ---------------------------------------------------------------------------

TEST_F(SimDeviceTest, InjectedFailuresHitTheChosenOccurrenceOnly) {
  SimHandle filter = OpenTx880();
  // Occurrences count every PinProperty request over the sim's life, so 2 targets the second call
  // below.
  sim.FailRequest(RequestKind::PinProperty, 2, ERROR_GEN_FAILURE);
  ULONG value = 0;
  std::vector<DWORD> errors;
  for (int i = 0; i < 3; ++i) {
    errors.push_back(PinProperty(filter.get(), kRenderPin, KSPROPERTY_PIN_DATAFLOW, &value, sizeof(value)).error);
  }
  // Only the second call fails, and the failed call is still counted.
  EXPECT_EQ(errors, (std::vector<DWORD>{0, ERROR_GEN_FAILURE, 0}));
  EXPECT_EQ(sim.RequestCount(RequestKind::PinProperty), 3);

  // Occurrence 0 fails every CreatePin request until it is replaced. Calling FailRequest with
  // error 0 clears the failure.
  sim.FailRequest(RequestKind::CreatePin, 0, ERROR_NOT_ENOUGH_MEMORY);
  SimHandle pin;
  EXPECT_EQ(CreatePin(filter.get(), Connect(kRenderPin), pin), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(CreatePin(filter.get(), Connect(kRenderPin), pin), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  sim.FailRequest(RequestKind::CreatePin, 0, 0);
  ASSERT_EQ(CreatePin(filter.get(), Connect(kRenderPin), pin), static_cast<DWORD>(ERROR_SUCCESS));

  sim.FailRequest(RequestKind::ConnectionState, 1, ERROR_DEVICE_NOT_CONNECTED);  // the pin's first
  const Answer refused = SetState(pin.get(), KSSTATE_PAUSE);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  // The refused state request left no history.
  EXPECT_TRUE(sim.PinInstances().back().stateHistory.empty());

  sim.FailRequest(RequestKind::WriteStream, 1, ERROR_DEVICE_NOT_CONNECTED);
  Packet packet(16);
  // With the default timing, the injected failure is returned at once rather than pending.
  EXPECT_EQ(packet.Submit(pin.get(), IOCTL_KS_WRITE_STREAM).error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));

  // Adding one to the current count targets the very next open.
  sim.FailRequest(RequestKind::Open, sim.RequestCount(RequestKind::Open) + 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(K().createFile(kTx880Path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A request that pends and then fails: the call answers ERROR_IO_PENDING, the event comes from
// the sim's thread, the final status carries the error, and the device is as before.
TEST_F(SimDeviceTest, FailuresAfterPendingCompleteWithTheErrorAndChangeNothing) {
  SimHandle filter = OpenTx880();
  SimHandle render;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kRenderPin), render), static_cast<DWORD>(ERROR_SUCCESS));
  struct Case {
    const char* what;
    RequestKind kind;
    HANDLE target;
    DWORD code;
  };
  // One case for each request kind that can fail after pending.
  const Case cases[] = {
      {"pin property", RequestKind::PinProperty, filter.get(), IOCTL_KS_PROPERTY},
      {"state", RequestKind::ConnectionState, render.get(), IOCTL_KS_PROPERTY},
      {"write", RequestKind::WriteStream, render.get(), IOCTL_KS_WRITE_STREAM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the next request of this kind to fail with the error only after it has answered
    // pending.
    sim.FailRequest(c.kind, sim.RequestCount(c.kind) + 1, ERROR_DEVICE_NOT_CONNECTED,
                    FailureTiming::AfterPending);
    KSP_PIN request{};
    // One KSP_PIN buffer serves both property cases. For the state request, the trailing PinId
    // simply rides along in the larger request.
    request.Property = c.kind == RequestKind::PinProperty
                           ? KSPROPERTY{KSPROPSETID_Pin, KSPROPERTY_PIN_DATAFLOW, KSPROPERTY_TYPE_GET}
                           : KSPROPERTY{KSPROPSETID_Connection, KSPROPERTY_CONNECTION_STATE,
                                        KSPROPERTY_TYPE_SET};
    request.PinId = kRenderPin;
    // The preset value is both the state to set and the marker that shows no reply was written.
    ULONG value = KSSTATE_PAUSE;
    // The packet supplies the event and OVERLAPPED for all three cases, and the stream header for
    // the write.
    Packet packet(6 * 16);
    packet.header.DataUsed = 6 * 16;
    const Answer answer =
        c.code == IOCTL_KS_WRITE_STREAM
            ? packet.Submit(c.target, c.code)
            : Ioctl(c.target, c.code, &request, sizeof(request), &value, sizeof(value), &packet.overlapped);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_IO_PENDING));
    ASSERT_TRUE(packet.event.Wait());
    DWORD bytes = 0;
    // GetOverlappedResult reads the final status the sim left in the OVERLAPPED and returns FALSE
    // because that status is an error.
    EXPECT_FALSE(GetOverlappedResult(c.target, &packet.overlapped, &bytes, FALSE));
    EXPECT_EQ(value, static_cast<ULONG>(KSSTATE_PAUSE));  // no reply written
  }
  // The state request changed no state, and the write was never queued.
  EXPECT_TRUE(sim.PinInstances().back().stateHistory.empty());
  // Running the pin for 1000 frames renders nothing, which shows the failed write was never
  // queued.
  ASSERT_TRUE(SetState(render.get(), KSSTATE_RUN).ok);
  sim.AdvanceFrames(1000);
  EXPECT_TRUE(sim.RenderedBytes().empty());
}

TEST_F(SimDeviceTest, ShortCapturesFillOnlyTheirFramesAndSayHowMany) {
  SimHandle filter = OpenTx880();
  SimHandle pin;
  ASSERT_EQ(CreatePin(filter.get(), Connect(kCapturePin, {2, 16, 16, 44100}), pin), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(SetState(pin.get(), KSSTATE_RUN).ok);
  // The setting in force when a packet completes decides how much it carries. The first packet
  // completes under 1 and holds one 4-byte frame; the second completes after the reset and fills
  // all 16 bytes.
  sim.ShortenCaptures(1);
  Packet first(4 * 4), second(4 * 4);
  // 0xEE marks bytes the sim never wrote.
  std::fill(first.data.begin(), first.data.end(), 0xEE);
  EXPECT_EQ(first.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  EXPECT_EQ(second.Submit(pin.get(), IOCTL_KS_READ_STREAM).error, static_cast<DWORD>(ERROR_IO_PENDING));
  sim.AdvanceFrames(4);
  ASSERT_TRUE(first.event.Signalled());
  EXPECT_EQ(first.overlapped.Internal, 0u);
  // DataUsed reports the single delivered frame: 4 bytes at 16-bit stereo.
  EXPECT_EQ(first.header.DataUsed, 4u);
  // Frame 0 of the ramp; the frames the device did not deliver are left as they were.
  EXPECT_EQ(std::vector<std::uint8_t>(first.data.begin(), first.data.begin() + 8),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}));
  // The next packet goes on from the frame after the delivered one.
  sim.ShortenCaptures(0);
  sim.AdvanceFrames(4);
  ASSERT_TRUE(second.event.Signalled());
  // The second packet is full: four frames of 4 bytes.
  EXPECT_EQ(second.header.DataUsed, 16u);
  EXPECT_EQ(std::vector<std::uint8_t>(second.data.begin(), second.data.begin() + 4),
            (std::vector<std::uint8_t>{0x02, 0x00, 0x03, 0x00}));
}

// --- Lifetime ------------------------------------------------------------------------------------

TEST(SimDeviceLifetime, TableIsPluggedWhileTheSimLivesAndRestoredAfter) {
  // A copy of the real table, taken before any sim exists, to compare against.
  const ks::KsKernel real = ks::RealKernel();
  // With no sim alive, the table holds the real functions.
  ASSERT_EQ(K().deviceIoControl, real.deviceIoControl);
  {
    // Constructing the sim plugs its functions into the table.
    SimKsSystem sim;
    EXPECT_NE(K().createFile, real.createFile);
    EXPECT_NE(K().deviceIoControl, real.deviceIoControl);
    EXPECT_NE(K().closeHandle, real.closeHandle);
    EXPECT_NE(K().getDeviceInterfaceAlias, real.getDeviceInterfaceAlias);
    EXPECT_NE(K().ksCreatePin, nullptr);
    // Only one sim may be alive at a time; constructing a second one throws std::logic_error.
    EXPECT_THROW(SimKsSystem second, std::logic_error);

    // Handles the sim did not make go to the real CloseHandle. (Closing the event twice to
    // prove it would race with handles other threads create.)
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The sim did not make this event, so the call goes to the real CloseHandle, which closes it.
    EXPECT_TRUE(K().closeHandle(event));
    SetLastError(0);
    // A handle value the sim did not issue goes to the real CloseHandle, which fails with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(K().closeHandle(reinterpret_cast<HANDLE>(ULONG_PTR{0x0FFFFFF0})));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A pin left open and running with a packet pending is cleaned up by the destructor.
    sim.AddFilter(SimKsSystem::Tx880(kTx880Path));
    // The filter and the pin are deliberately left open for the sim's destructor to clean up.
    HANDLE filter = K().createFile(kTx880Path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ConnectRequest request = Connect(kCapturePin);
    HANDLE pin = nullptr;
    ASSERT_EQ(K().ksCreatePin(filter, &request.connect, GENERIC_READ, &pin), static_cast<DWORD>(ERROR_SUCCESS));
    // The two open handles are the filter and the pin.
    EXPECT_EQ(sim.OpenHandles(), 2);
  }
  // After the sim is destroyed, every entry is back to the real one, including the setup-API
  // entries not checked inside the scope.
  EXPECT_EQ(K().createFile, real.createFile);
  EXPECT_EQ(K().deviceIoControl, real.deviceIoControl);
  EXPECT_EQ(K().closeHandle, real.closeHandle);
  EXPECT_EQ(K().getClassDevs, real.getClassDevs);
  EXPECT_EQ(K().enumDeviceInterfaces, real.enumDeviceInterfaces);
  EXPECT_EQ(K().getDeviceInterfaceDetail, real.getDeviceInterfaceDetail);
  EXPECT_EQ(K().getDeviceInterfaceAlias, real.getDeviceInterfaceAlias);
  EXPECT_EQ(K().destroyDeviceInfoList, real.destroyDeviceInfoList);
  EXPECT_EQ(K().ksCreatePin, real.ksCreatePin);
}

}  // namespace
}  // namespace tx880::sim
