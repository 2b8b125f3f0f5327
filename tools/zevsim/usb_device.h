#pragma once
// The TX880 as Windows lists it when it is plugged in: the composite USB device and its audio
// and MIDI interfaces, each a device node with its hardware ids.
#include <string>
#include <string_view>
#include <vector>

namespace zevsim {

// Each node's hardware ids as SetupAPI gives them (a multi-string). Empty when absent.
std::vector<std::string> UsbDeviceNodes(bool present);

// What UsbPresence.dll's GetDevicePresentCount answers: the nodes with an id that starts with
// the prefix.
int PresentCount(const std::vector<std::string>& nodes, std::string_view prefix);
// Whether a node has exactly this hardware id (letter case ignored), as a driver update needs.
bool HasNodeWithId(const std::vector<std::string>& nodes, std::string_view hardwareId);

}  // namespace zevsim
