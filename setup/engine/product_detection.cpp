/*
 * Classifies the product as installed in this revision, installed in another, or absent. The
 * classification uses the installer's product state and the registered PackageCode.
 */
#include "setup/engine/product_detection.h"

#include "setup/platform/text_util.h"

namespace zev {

ProductDetection DetectProduct(platform::Installer& installer, const std::string& productCode,
                               const std::string& revisionCode) {
  // Only the default installed state counts as installed; any other state makes both flags false.
  const bool installed = installer.QueryProductState(productCode) == platform::install_state::kDefault;
  ProductDetection detection;
  if (installed) {
    auto packageCode = installer.GetProductInfo(productCode, "PackageCode");
    // An upgrade needs a readable PackageCode that differs, ignoring case. When the code cannot be
    // read, the product counts as maintenance. A code of "{a}" against revision "{A}" is also
    // maintenance.
    detection.needsUpgrade = packageCode && !EqualsIgnoreCase(*packageCode, revisionCode);
  }
  detection.maintenance = !detection.needsUpgrade && installed;
  return detection;
}

}  // namespace zev
