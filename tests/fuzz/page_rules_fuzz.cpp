// Any rules file must parse without a crash, every line either a rule or set aside, and its
// rules must evaluate against a page whatever they name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "setup/core/text_lines.h"
#include "setup/ui/page_rules.h"

namespace {

class MapTarget final : public zev::ui::RuleTarget {
 public:
  std::optional<std::string> ReadProperty(const std::string& control, const std::string& property) override {
    auto found = values_.find(control + "." + property);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  bool WriteProperty(const std::string& control, const std::string& property, const std::string& text) override {
    if (values_.size() > 64) return false;
    values_[control + "." + property] = text;
    return true;
  }

 private:
  std::map<std::string, std::string> values_{{"Accept.Checked", "True"}, {"Next.Enabled", "False"}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      zev::SplitLines(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> skipped;
  const std::vector<zev::ui::PageRule> rules = zev::ui::ParsePageRules(lines, skipped);
  if (rules.size() + skipped.size() > lines.size()) std::abort();
  MapTarget target;
  zev::ui::EvaluatePageRules(rules, target);
  return 0;
}
