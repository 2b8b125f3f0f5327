#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zev::platform {

// A GUID in the field layout Windows uses.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits, the form product and revision
// codes take.
std::string GuidText(const Guid& guid);

}  // namespace zev::platform
