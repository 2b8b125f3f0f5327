/*
 * Tests the parsing of one-line page rules of the shape "IF (CONTROL.PROPERTY op VALUE)  THEN
 * CONTROL.PROPERTY := VALUE;" and their evaluation against a RuleTarget. Parsing is checked by
 * where the line is cut: two blanks on each side of THEN, a dot before the operator, " = " or " <>
 * ", and a closing semicolon, with the listed lines off that shape giving no rule. Evaluation runs
 * parsed rules against FakeTarget, whose record of writes lets the tests compare which properties
 * were set, to what text and in what order.
 */
#include "setup/ui/page_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// Each expected PageRule gives the tested control and property, whether the operator is "<>", the
// compared text, then the control, property and text to set; in the "Name.Text <> " case nothing
// follows the operator, so the compared text is the empty string.
TEST(PageRulesTest, ALineIsCutWhereTheFormatSays) {
  struct Case {
    const char* line;
    // std::nullopt marks a line that ParsePageRule must reject.
    std::optional<PageRule> rule;
  } cases[] = {
      {"IF (Accept.Checked = True)  THEN  Next.Enabled := True;",
       PageRule{"Accept", "Checked", false, "True", "Next", "Enabled", "True"}},
      {"IF (Name.Text <> )  THEN  Next.Enabled := True;",
       PageRule{"Name", "Text", true, "", "Next", "Enabled", "True"}},
      {"IF (Memo.MaxLength = 2147483647)  THEN  Next.Enabled := Accept.Checked;",
       PageRule{"Memo", "MaxLength", false, "2147483647", "Next", "Enabled", "Accept.Checked"}},
      // Only the cuts count: the first four characters go whatever they are.
      {"if (A.B = C)  THEN  D.E := F;", PageRule{"A", "B", false, "C", "D", "E", "F"}},
      {"IF (A.B = C)  THEN  D.E := F", std::nullopt},   // no ";"
      {"IF (A.B = C) THEN D.E := F;", std::nullopt},    // one blank around THEN
      {"IF (AB = C)  THEN  D.E := F;", std::nullopt},   // no "." before the operator
      {"IF (A.B == C)  THEN  D.E := F;", std::nullopt}, // no " = "
      {"IF", std::nullopt},
      {"", std::nullopt},
  };
  // The line itself is streamed into the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(ParsePageRule(c.line), c.rule) << c.line;
}

// Controls as a map of "NAME.PROPERTY" (upper case) to text; writes are recorded.
class FakeTarget final : public RuleTarget {
 public:
  explicit FakeTarget(std::map<std::string, std::string> values) : values(std::move(values)) {}
  // The key is looked up in upper case, so control and property names match whatever case the rule
  // spells them in; an unknown control gives no value, which the evaluation cases show is read as
  // empty text.
  std::optional<std::string> ReadProperty(const std::string& control, const std::string& property) override {
    auto found = values.find(ToUpperAscii(control + "." + property));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  // Every write is recorded, even one to an unknown key, before the lookup decides the result; the
  // record keeps the names as the rule spelled them, and false comes back when the key is not in
  // the map.
  bool WriteProperty(const std::string& control, const std::string& property, const std::string& text) override {
    auto found = values.find(ToUpperAscii(control + "." + property));
    writes.push_back(control + "." + property + "=" + text);
    if (found == values.end()) return false;
    found->second = text;
    return true;
  }
  // Current text per upper-cased "NAME.PROPERTY" key; writes update it, so a later rule reads what
  // an earlier one set.
  std::map<std::string, std::string> values;
  // Each attempted write as "Control.Property=text", in call order.
  std::vector<std::string> writes;
};

// Every case starts from the same values. For example "case matters" compares True with TRUE,
// finds them unequal and writes nothing, and in "1.5" the dot makes it a reference to control 1,
// property 5, which does not exist, so the empty text is set.
TEST(PageRulesTest, EvaluationComparesExactlyAndSetsInFileOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> writes;
  } cases[] = {
      {"equal sets", {"IF (Accept.Checked = True)  THEN  Next.Enabled := True;"}, {"Next.Enabled=True"}},
      {"case matters", {"IF (Accept.Checked = TRUE)  THEN  Next.Enabled := True;"}, {}},
      {"different", {"IF (Accept.Checked <> True)  THEN  Next.Enabled := False;"}, {}},
      {"missing control reads empty",
       {"IF (Ghost.Text <> x)  THEN  Next.Enabled := False;", "IF (Ghost.Text = )  THEN  Next.Caption := none;"},
       {"Next.Enabled=False", "Next.Caption=none"}},
      {"a dotted value is a reference: 1.5 is empty",
       {"IF (Accept.Checked = True)  THEN  Next.Caption := 1.5;"}, {"Next.Caption="}},
      {"a reference on either side",
       {"IF (Accept.Checked = Other.Checked)  THEN  Next.Caption := Title.Caption;"}, {"Next.Caption=Hello"}},
      {"later rules see earlier writes",
       {"IF (Accept.Checked = True)  THEN  Next.Enabled := True;",
        "IF (Next.Enabled = True)  THEN  Title.Caption := Ready;"},
       {"Next.Enabled=True", "Title.Caption=Ready"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh target per case keeps one case's writes from feeding the next.
    FakeTarget target({{"ACCEPT.CHECKED", "True"}, {"OTHER.CHECKED", "True"}, {"NEXT.ENABLED", "False"},
                       {"NEXT.CAPTION", "&Next >"}, {"TITLE.CAPTION", "Hello"}});
    std::vector<std::string> skipped;
    // skipped collects the lines ParsePageRules could not read, and every line in these cases must
    // parse.
    EvaluatePageRules(ParsePageRules(c.lines, skipped), target);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(target.writes, c.writes);
  }
}

TEST(PageRulesTest, LinesThatAreNotRulesAreSetAsideAndBlankOnesIgnored) {
  std::vector<std::string> skipped;
  // Empty and all-blank lines are dropped without a trace, while a non-rule line such as a note is
  // kept in skipped word for word.
  auto rules = ParsePageRules({"", "   ", "; a note", "IF (A.B = C)  THEN  D.E := F;"}, skipped);
  EXPECT_EQ(rules.size(), 1u);
  EXPECT_EQ(skipped, (std::vector<std::string>{"; a note"}));
}

}  // namespace
}  // namespace zev::ui
