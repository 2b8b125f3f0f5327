// Stream packets: accepted as pending, completed in order as the clock grants frames to a
// running pin, cancelled when the pin stops or closes.
#include "KsAsioDriver/sim/sim_state.h"

#include <cstring>

namespace tx880::sim {

namespace {

constexpr ULONG_PTR kStatusCancelled = 0xC0000120;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The status and byte count are written before the event is set, so a waiter woken by it reads the
// final values; with no event, nobody is woken.
void Signal(OVERLAPPED* overlapped, ULONG_PTR status, ULONG_PTR bytes) {
  overlapped->Internal = status;
  overlapped->InternalHigh = bytes;
  const HANDLE event = EventOf(overlapped);
  if (event != nullptr) SetEvent(event);
}

// The top validBits of the left-justified value, in the top of a container of the given size,
// little-endian.
void StoreSample(std::uint8_t* target, std::int32_t value, const SampleFormat& format) {
  auto bits = static_cast<std::uint32_t>(value);
  // Clears the bits below validBits. Example: 24 valid bits in a 4-byte container clear the low 8
  // bits and skip the shift; in a 3-byte container the value also shifts right by 8.
  if (format.validBits < 32) bits &= ~((std::uint32_t{1} << (32 - format.validBits)) - 1);
  const unsigned containerBits = format.containerBytes * 8;
  if (containerBits < 32) bits >>= 32 - containerBits;
  // Stores at most four bytes, lowest first; any container bytes past the fourth are zeroed.
  for (unsigned i = 0; i < format.containerBytes && i < 4; ++i) target[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (unsigned i = 4; i < format.containerBytes; ++i) target[i] = 0;
}

}  // namespace

BOOL SimKsSystem::State::SubmitPacket(PinRecord& pin, bool read, DWORD outSize, LPVOID out, LPOVERLAPPED overlapped) {
  const SimPin& description = filters[pin.filterIndex].pins[pin.instance.pinId];
  const KSPIN_DATAFLOW flow = read ? KSPIN_DATAFLOW_OUT : KSPIN_DATAFLOW_IN;
  // Reads need an output pin and writes an input pin; blockAlign 0 means the pin has no sample
  // format, so no packet is taken.
  if (description.dataFlow != flow || pin.format.blockAlign == 0) return Fail(ERROR_INVALID_FUNCTION);
  if (out == nullptr || outSize < sizeof(KSSTREAM_HEADER) || overlapped == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  auto* header = static_cast<KSSTREAM_HEADER*>(out);
  if (header->Size < sizeof(KSSTREAM_HEADER) || (!read && header->DataUsed > header->FrameExtent)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // A capture packet's room is FrameExtent, while a render packet carries DataUsed; frames round
  // down, so 100 bytes at blockAlign 8 queue 12 frames.
  const ULONG bytes = read ? header->FrameExtent : header->DataUsed;
  if (bytes != 0 && header->Data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // Every accepted packet ends in ERROR_IO_PENDING; only GrantFrames or CancelPackets completes it
  // later.
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  pin.pending.push_back({header, overlapped, read, bytes / pin.format.blockAlign});
  return Fail(ERROR_IO_PENDING);
}

void SimKsSystem::State::GrantFrames(PinRecord& pin, std::uint64_t frames) {
  // Frames granted to a closed, stopped or stalled pin are dropped rather than saved in its
  // budget.
  if (!pin.instance.open || pin.instance.state != KSSTATE_RUN || stalled) return;
  pin.budget += frames;
  // Completes packets in order while the budget covers the head. Example: packets of 10 and 10 and
  // a grant of 15 complete the first and leave 5 toward the second.
  while (!pin.pending.empty() && pin.pending.front().frames <= pin.budget) {
    const StreamPacket packet = pin.pending.front();
    pin.pending.pop_front();
    pin.budget -= packet.frames;
    CompletePacket(pin, packet);
  }
  // Frames that passed with no packet queued are lost, as on a device that underruns.
  if (pin.pending.empty()) pin.budget = 0;
}

void SimKsSystem::State::CompletePacket(PinRecord& pin, const StreamPacket& packet) {
  KSSTREAM_HEADER& header = *packet.header;
  const SampleFormat& format = pin.format;
  std::uint64_t frames = packet.frames;
  // shortCaptureFrames only shortens capture packets, and DataUsed then reports the shorter fill;
  // render packets are taken whole.
  if (packet.read && shortCaptureFrames != 0 && shortCaptureFrames < frames) {
    frames = shortCaptureFrames;
  }
  const auto bytes = static_cast<ULONG>(frames * format.blockAlign);
  auto* data = static_cast<std::uint8_t*>(header.Data);
  if (packet.read) {
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
      for (unsigned channel = 0; channel < format.channels; ++channel) {
        std::uint8_t* target = data + frame * format.blockAlign + channel * format.containerBytes;
        // The signal gets the absolute frame position, so samples continue across packet
        // boundaries.
        StoreSample(target, signal(pin.position + frame, channel), format);
      }
    }
    header.DataUsed = bytes;
  } else {
    rendered.insert(rendered.end(), data, data + header.DataUsed);
  }
  // The position advances by the frames actually delivered, and the completion reports header.Size
  // as its bytes.
  pin.position += frames;
  Signal(packet.overlapped, 0, header.Size);
}

void SimKsSystem::State::CancelPackets(PinRecord& pin) {
  // Each pending packet gets DataUsed 0 and a cancelled status; resetting the budget keeps old
  // frames from carrying over into a later RUN.
  for (const StreamPacket& packet : pin.pending) {
    packet.header->DataUsed = 0;
    Signal(packet.overlapped, kStatusCancelled, 0);
  }
  pin.pending.clear();
  pin.budget = 0;
}

void SimKsSystem::State::RealTimeTick() {
  const auto now = std::chrono::steady_clock::now();
  for (PinRecord& pin : pins) {
    if (!pin.instance.open || pin.instance.state != KSSTATE_RUN) continue;
    // Frames due come from elapsed nanoseconds times the sample rate, and only the difference from
    // framesGranted is passed on. Example: 48000 Hz and 10 ms give 480 due; after 400 already
    // granted, 80 are granted.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - pin.runSince).count();
    const auto due = static_cast<std::uint64_t>(elapsed) * pin.format.sampleRate / 1'000'000'000u;
    const std::uint64_t frames = due - pin.framesGranted;
    pin.framesGranted = due;
    GrantFrames(pin, frames);
  }
}

}  // namespace tx880::sim
