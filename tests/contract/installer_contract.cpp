// Windows Installer product queries as the engine relies on them: one table of product codes
// with the state and product information Windows answers, run against every installer side.
#include <gtest/gtest.h>

#include <optional>

#include "contract_params.h"

namespace zev::contract {
namespace {

namespace install_state = platform::install_state;

struct Case {
  std::string name;
  std::string productCode;
  int state;
  // Properties asked for and their answers (nothing: no answer).
  std::vector<std::pair<std::string, std::optional<std::string>>> info;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name << " (" << c.productCode << ")"; }

// Made up for these cases; nobody installs it.
const char* const kUnknownProduct = "{6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3A2B}";

std::vector<Case> Cases() {
  const InstalledProduct product = ContractProduct();
  const std::vector<std::pair<std::string, std::optional<std::string>>> noPackageCode = {
      {"PackageCode", std::nullopt}};
  return {
      {"InstalledProduct", product.productCode, install_state::kDefault,
       {{"PackageCode", product.packageCode},
        {"VersionString", product.version},
        {"ProductName", product.name},
        {"NoSuchProperty", std::nullopt}}},
      {"UnknownProduct", kUnknownProduct, install_state::kUnknown,
       {{"PackageCode", std::nullopt}, {"VersionString", std::nullopt}}},
      {"EmptyCode", "", install_state::kInvalidArgument, noPackageCode},
      {"PlainText", "not a product code", install_state::kInvalidArgument, noPackageCode},
      {"WithoutBraces", "6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3A2B", install_state::kInvalidArgument, noPackageCode},
      {"ClosingBraceMissing", "{6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3A2B", install_state::kInvalidArgument,
       noPackageCode},
      {"WithoutDashes", "{6F2A3B4C0D1E4F509A8B7C6D5E4F3A2B}", install_state::kInvalidArgument, noPackageCode},
      // Only a code of the wrong length is an invalid argument; one of the right length that is
      // no GUID is looked up and not found.
      {"ParenthesesForBraces", "(6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3A2B)", install_state::kUnknown, noPackageCode},
      {"NotHexInsideBraces", "{6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3AZZ}", install_state::kUnknown, noPackageCode},
      {"OneDigitTooMany", "{6F2A3B4C-0D1E-4F50-9A8B-7C6D5E4F3A2BA}", install_state::kInvalidArgument,
       noPackageCode},
  };
}

std::string Describe(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "nothing"; }

class InstallerContract : public ContractTest<InstallerSide, Case> {};

TEST_P(InstallerContract, Holds) {
  const auto& [maker, contractCase] = GetParam();
  const auto side = maker.make();
  platform::Installer& installer = side->Installer();
  EXPECT_EQ(installer.QueryProductState(contractCase.productCode), contractCase.state);
  for (const auto& [property, expected] : contractCase.info) {
    const auto answer = installer.GetProductInfo(contractCase.productCode, property);
    EXPECT_TRUE(answer == expected) << property << " gave " << Describe(answer) << ", expected "
                                    << Describe(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(, InstallerContract, EachSideWithEachCase(InstallerSides(), Cases()),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
