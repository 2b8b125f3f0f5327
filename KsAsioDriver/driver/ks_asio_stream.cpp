// The streaming engine: pins, packet rings and the buffer switch.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "KsAsioDriver/driver/ks_asio_driver.h"
#include "KsAsioDriver/ks/ks_stream_format.h"

namespace tx880::asio {

namespace {

// Creates the pin on first use. A pin that exists is given the current format again before it
// is instantiated, so that the device runs at the rate the driver reports.
template <typename Filter>
bool OpenPin(Filter* filter, ks::CKsAudPin*& pin,
             ks::CKsAudPin* (Filter::*create)(const WAVEFORMATEX*), const WAVEFORMATEX& format) {
  if (filter == nullptr) return false;
  if (pin == nullptr) {
    pin = (filter->*create)(&format);
    return pin != nullptr;
  }
  if (ks::CKsIrpTarget::IsValidHandle(pin->GetHandle())) return true;
  return SUCCEEDED(pin->SetFormat(&format)) && SUCCEEDED(pin->Instantiate(FALSE));
}

}  // namespace

bool KsAsioDriver::OpenCapturePin() {
  const WAVEFORMATEXTENSIBLE format =
      ks::BuildStreamFormat(static_cast<DWORD>(sampleRate_), static_cast<WORD>(wordSize_));
  const bool opened = OpenPin(captureFilter_.get(), capturePin_,
                              &ks::CKsAudCapFilter::CreateCapturePin, format.Format);
  if (!opened) SetErrorText(kErrorInputPin);
  return opened;
}

bool KsAsioDriver::OpenRenderPin() {
  const WAVEFORMATEXTENSIBLE format =
      ks::BuildStreamFormat(static_cast<DWORD>(sampleRate_), static_cast<WORD>(wordSize_));
  const bool opened = OpenPin(renderFilter_.get(), renderPin_,
                              &ks::CKsAudRenFilter::CreateRenderPin, format.Format);
  if (!opened) SetErrorText(kErrorOutputPin);
  return opened;
}

namespace {

bool ClosePin(ks::CKsAudPin* pin) {
  if (pin == nullptr || !ks::CKsIrpTarget::IsValidHandle(pin->GetHandle())) return true;
  if (pin->GetState() == KSSTATE_RUN && FAILED(pin->SetState(KSSTATE_PAUSE))) return false;
  if (FAILED(pin->SetState(KSSTATE_STOP))) return false;
  pin->ClosePin();  // the pin object stays with its filter
  return true;
}

}  // namespace

bool KsAsioDriver::CloseCapturePin() { return ClosePin(capturePin_); }
bool KsAsioDriver::CloseRenderPin() { return ClosePin(renderPin_); }

// Pins that are open are reopened with the new rate's format; streaming pauses meanwhile. When
// the device refuses the rate, the pins go back to the old one and the rate stays.
ASIOError KsAsioDriver::ChangeSampleRate(long rate) {
  // Reopening waits for the streaming thread, which cannot be the caller.
  if (OnStreamThread()) return ASE_InvalidMode;
  const bool wasRunning = running_.load();
  if (wasRunning || streamThread_) {
    const ASIOError stopped = stop();
    if (stopped != ASE_OK) return stopped;
  }
  const auto reopen = [this] {
    return CloseCapturePin() && CloseRenderPin() && OpenCapturePin() && OpenRenderPin();
  };
  const long previous = sampleRate_;
  sampleRate_ = rate;
  if ((PinOpen(capturePin_) || PinOpen(renderPin_)) && !reopen()) {
    sampleRate_ = previous;
    if (!reopen()) return ASE_HWMalfunction;
    if (wasRunning) StartStream(0);
    return ASE_NoClock;
  }
  // No thread runs here: the time info is the host's again only from the next start.
  timeInfo_.timeInfo.sampleRate = static_cast<double>(rate);
  if (wasRunning) return StartStream(kSampleRateChanged);
  std::atomic_ref<unsigned long>(timeInfo_.timeInfo.flags).fetch_or(kSampleRateChanged);
  return ASE_OK;
}

bool KsAsioDriver::PrepareStreaming() {
  if (!OpenCapturePin() || !OpenRenderPin()) return false;

  const DWORD packetBytes = PacketBytes();
  const bool blocks = captureBlock_.Allocate(std::size_t{kPacketCount} * packetBytes, false) &&
                      renderBlock_.Allocate(std::size_t{kPacketCount} * packetBytes, true);
  bool events = true;
  for (int i = 0; i < kPacketCount; ++i) {
    captureEvents_[i].Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    renderEvents_[i].Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    events = events && captureEvents_[i] && renderEvents_[i];

    StreamPacket& capture = capturePackets_[i];
    capture = StreamPacket{};
    capture.overlapped.hEvent = captureEvents_[i].Get();
    capture.header.Size = sizeof(KSSTREAM_HEADER);
    capture.header.PresentationTime.Numerator = 1;
    capture.header.PresentationTime.Denominator = 1;
    capture.header.FrameExtent = packetBytes;
    capture.header.Data = blocks ? captureBlock_.Data() + std::size_t{packetBytes} * i : nullptr;

    StreamPacket& render = renderPackets_[i];
    render = StreamPacket{};
    render.overlapped.hEvent = renderEvents_[i].Get();
    render.header.Size = sizeof(KSSTREAM_HEADER);
    render.header.PresentationTime.Numerator = 1;
    render.header.PresentationTime.Denominator = 1;
    render.header.FrameExtent = packetBytes;
    render.header.DataUsed = packetBytes;
    render.header.Data = blocks ? renderBlock_.Data() + std::size_t{packetBytes} * i : nullptr;
  }
  if (!blocks || !events) {
    ReleaseStreaming();
    return false;
  }
  return true;
}

bool KsAsioDriver::ReleaseStreaming() {
  if (!CloseRenderPin()) return false;
  if (!CloseCapturePin()) return false;
  for (int i = 0; i < kPacketCount; ++i) {
    captureEvents_[i].Reset();
    renderEvents_[i].Reset();
    capturePackets_[i] = StreamPacket{};
    renderPackets_[i] = StreamPacket{};
  }
  captureBlock_.Reset();
  renderBlock_.Reset();
  return true;
}

// What the device did not fill (a short, failed or cancelled packet) reaches the host as
// silence, never as the samples an earlier period left in the packet.
void KsAsioDriver::SilenceUnfilledCapture(StreamPacket& packet) {
  const ULONG extent = packet.header.FrameExtent;
  ULONG filled = 0;
  if (SUCCEEDED(ks::CKsIrpTarget::CompletionResult(capturePin_->GetHandle(),
                                                   packet.overlapped))) {
    const auto frameBytes = static_cast<ULONG>(2 * wordSize_);
    filled = std::min(packet.header.DataUsed, extent);
    filled -= filled % frameBytes;
  }
  if (filled < extent) {
    std::memset(static_cast<std::byte*>(packet.header.Data) + filled, 0, extent - filled);
  }
}

void KsAsioDriver::SwitchBuffers() {
  ASIOCallbacks* callbacks = callbacks_.load();
  if (!running_.load() || callbacks == nullptr) return;

  lastSwitchNs_.store(static_cast<double>(timeGetTime()) * 1000000.0);
  ReadInput();
  sampleCounter_.store(sampleCounter_.load() + static_cast<double>(bufferSize_));
  const long half = currentHalf_.load();
  // A host that claims time info but gives no time-info switch gets the plain one.
  if (timeInfoMode_.load() && callbacks->bufferSwitchTimeInfo != nullptr) {
    getSamplePosition(&timeInfo_.timeInfo.samplePosition, &timeInfo_.timeInfo.systemTime);
    callbacks->bufferSwitchTimeInfo(&timeInfo_, half, ASIOTrue);
    std::atomic_ref<unsigned long>(timeInfo_.timeInfo.flags)
        .fetch_and(~static_cast<unsigned long>(kSampleRateChanged | kClockSourceChanged));
  } else if (callbacks->bufferSwitch != nullptr) {
    callbacks->bufferSwitch(half, ASIOTrue);
  }
  WriteOutput();
  currentHalf_.store(1 - half);
}

namespace {

// Copies frames samples of Bytes each between strides; a constant size lets the compiler turn
// every sample copy into plain moves.
template <std::size_t Bytes>
void CopySamples(std::byte* target, std::size_t targetStride, const std::byte* source,
                 std::size_t sourceStride, std::size_t frames) {
  for (std::size_t n = 0; n < frames; ++n) {
    std::memcpy(target + targetStride * n, source + sourceStride * n, Bytes);
  }
}

void CopySamples(long wordSize, std::byte* target, std::size_t targetStride,
                 const std::byte* source, std::size_t sourceStride, std::size_t frames) {
  if (wordSize == 2) {
    CopySamples<2>(target, targetStride, source, sourceStride, frames);
  } else {
    CopySamples<3>(target, targetStride, source, sourceStride, frames);
  }
}

}  // namespace

// Device packets hold interleaved frames (channel 0, channel 1); host halves are packed
// little-endian samples of one channel.
void KsAsioDriver::ReadInput() {
  const auto* packet = static_cast<const std::byte*>(capturePackets_[packetIndex_].header.Data);
  if (packet == nullptr) return;
  const std::size_t frames = static_cast<std::size_t>(bufferSize_);
  const std::size_t sampleBytes = wordSize_ == 2 ? 2 : 3;
  const std::size_t halfOffset = static_cast<std::size_t>(currentHalf_.load()) * frames;
  for (long k = 0; k < activeInputs_; ++k) {
    std::byte* buffer = inputs_[k].buffer.Data();
    if (buffer == nullptr) continue;
    const std::size_t channelOffset =
        sampleBytes * static_cast<std::size_t>(inputs_[k].deviceChannel);
    CopySamples(wordSize_, buffer + sampleBytes * halfOffset, sampleBytes, packet + channelOffset,
                2 * sampleBytes, frames);
  }
}

void KsAsioDriver::WriteOutput() {
  KSSTREAM_HEADER& header = renderPackets_[packetIndex_].header;
  auto* packet = static_cast<std::byte*>(header.Data);
  if (packet == nullptr) return;
  const std::size_t frames = static_cast<std::size_t>(bufferSize_);
  const std::size_t sampleBytes = wordSize_ == 2 ? 2 : 3;
  const std::size_t halfOffset = static_cast<std::size_t>(currentHalf_.load()) * frames;
  for (long k = 0; k < activeOutputs_; ++k) {
    const std::byte* buffer = outputs_[k].buffer.Data();
    if (buffer == nullptr) continue;
    const std::size_t channelOffset =
        sampleBytes * static_cast<std::size_t>(outputs_[k].deviceChannel);
    CopySamples(wordSize_, packet + channelOffset, 2 * sampleBytes,
                buffer + sampleBytes * halfOffset, sampleBytes, frames);
  }
  header.DataUsed = static_cast<ULONG>(wordSize_ * bufferSize_ * 2);
}

}  // namespace tx880::asio
