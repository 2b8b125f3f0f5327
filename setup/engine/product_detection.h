#pragma once
#include <string>

#include "setup/platform/installer.h"

namespace zev {

// Whether the product is installed in this package's revision (a maintenance run) or in
// another one (an upgrade). Failed queries count as not installed and as no upgrade.
struct ProductDetection {
  bool needsUpgrade = false;
  bool maintenance = false;
};

ProductDetection DetectProduct(platform::Installer& installer, const std::string& productCode,
                               const std::string& revisionCode);

}  // namespace zev
