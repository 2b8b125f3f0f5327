#include "contract_sides.h"

namespace zev::contract {

// CMake passes the same values to wixl when it builds contract_product.msi.
InstalledProduct ContractProduct() {
  return {ZEV_CONTRACT_PRODUCT_CODE, ZEV_CONTRACT_PACKAGE_CODE, ZEV_CONTRACT_PRODUCT_VERSION,
          ZEV_CONTRACT_PRODUCT_NAME};
}

}  // namespace zev::contract
