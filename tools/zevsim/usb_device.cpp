#include "tools/zevsim/usb_device.h"

#include <algorithm>

#include "plugins/core/hardware_ids.h"
#include "setup/platform/text_util.h"

namespace zevsim {
namespace {

// The build's ids of the TX880 (the driver looks for the same ones).
std::string Base() { return zev::ToUpperAscii(std::string("USB\\VID_") + ZEVSIM_USB_VID + "&PID_" + ZEVSIM_USB_PID); }

std::string Node(const std::string& base, const std::string& interface) {
  std::string ids = base + "&REV_0100" + interface;
  ids += '\0';
  ids += base + interface;
  ids += '\0';
  ids += '\0';
  return ids;
}

}  // namespace

std::vector<std::string> UsbDeviceNodes(bool present) {
  if (!present) return {};
  const std::string base = Base();
  // The composite device, its audio interface and its MIDI interface.
  return {Node(base, ""), Node(base, "&MI_00"), Node(base, "&MI_06")};
}

int PresentCount(const std::vector<std::string>& nodes, std::string_view prefix) {
  return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [prefix](const std::string& node) {
    return zev::plugins::HasIdWithPrefix(node, prefix);
  }));
}

bool HasNodeWithId(const std::vector<std::string>& nodes, std::string_view hardwareId) {
  for (const std::string& node : nodes)
    for (std::string_view id : zev::plugins::MultiStringItems(node))
      if (zev::EqualsIgnoreCase(id, hardwareId)) return true;
  return false;
}

}  // namespace zevsim
