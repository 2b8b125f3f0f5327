/*
 * Unit tests of the Command helpers that command handlers use to read parameters and store
 * results, each run through CommandHarness. Each test registers a probe command whose handler
 * calls Store, StoreNamed, Text, Path, Bool, Number, a result-name reader or Translated on the
 * Command it receives. It then runs a short script that sets variables first, and checks the
 * variable store, the values the probe captured, or whether a runtime error message box appeared.
 * Parameters are addressed from 1, as the probes' Raw(1) and Raw(2) show. Cases that loop build a
 * fresh harness each time, so stored variables and command-line settings do not carry over.
 */
#include "setup/engine/command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "command_harness.h"
#include "setup/platform/error.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::ScriptCommand;
using testing::SetVar;

// Pairs alternates name and value, so only even positions are names; stepping by 2 keeps a value
// that happens to equal the name from counting as a match.
bool HasName(const std::vector<std::string>& pairs, const std::string& name) {
  for (std::size_t i = 0; i < pairs.size(); i += 2)
    if (pairs[i] == name) return true;
  return false;
}

TEST(ResultOriginTest, IsTheCommandNameWithAction) {
  EXPECT_EQ(ResultOrigin("Get Environment"), "Get Environment Action");
  EXPECT_EQ(ResultOrigin("Read Registry"), "Read Registry Action");
}

// When no variable of the result name exists, Store creates it under the upper-cased name. "fresh"
// therefore appears as FRESH in Pairs, while Value, asked for "fresh", still finds it because
// lookup ignores case.
TEST(StoreResultTest, CreatesAMissingVariableUpperCasedAndStoresTheValue) {
  CommandHarness h;
  h.AddProbe("Store Probe", [](Command& c) { c.Store(1, c.Raw(2)); });
  h.Run({{"Store Probe", {"fresh", "value 1"}}});
  auto pairs = h.Pairs();
  EXPECT_TRUE(HasName(pairs, "FRESH"));
  EXPECT_FALSE(HasName(pairs, "fresh"));
  EXPECT_EQ(h.Value("fresh"), "value 1");
}

// SetVar creates "Existing" first; storing through "EXISTING" must change its value without adding
// a second entry spelled differently.
TEST(StoreResultTest, OverwritesAnExistingVariableKeepingItsSpelling) {
  CommandHarness h;
  h.AddProbe("Store Probe", [](Command& c) { c.Store(1, c.Raw(2)); });
  h.Run({SetVar("Existing", "old"), {"Store Probe", {"EXISTING", "new"}}});
  EXPECT_EQ(h.Value("existing"), "new");
  EXPECT_FALSE(HasName(h.Pairs(), "EXISTING") && HasName(h.Pairs(), "Existing"));
}

TEST(StoreResultTest, EmptyResultParameterStoresNothing) {
  // A plain run of the same harness gives the number of variables present without the probe, so
  // the size comparison shows the empty result name added none.
  CommandHarness baseline;
  baseline.Run({{"Nothing", {}}});
  CommandHarness h;
  bool ran = false;
  h.AddProbe("Store Probe", [&ran](Command& c) {
    c.Store(1, "value");
    ran = true;
  });
  // ran must come out true, which shows the probe did run and that Store itself skipped the empty
  // name.
  h.Run({{"Store Probe", {"", "x"}}});
  EXPECT_TRUE(ran);
  EXPECT_EQ(h.Pairs().size(), baseline.Pairs().size());
  EXPECT_FALSE(h.Exists(""));
}

// Silent mode together with a command-line override of RESULT keeps the override's value against a
// script store, unless the origin passed is kOriginCommandLineOverride; without silent mode the
// script's value is stored.
TEST(StoreResultTest, SilentCommandLineNameKeepsItsValueUnlessTheOriginIsTheOverride) {
  struct Case {
    bool silent;
    std::optional<std::string_view> origin;
    const char* expected;
  } cases[] = {
      {true, std::nullopt, "from command line"},
      {true, std::string_view("Some Command Action"), "from command line"},
      {true, kOriginCommandLineOverride, "from script"},
      {false, std::nullopt, "from script"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    CommandLineSettings settings;
    settings.silent = c.silent;
    settings.overrides = {"RESULT", "from command line"};
    h.state.SetCommandLine(settings);
    // The origin is copied out first because the handler's own parameter is also named c and hides
    // the loop's case inside the lambda.
    auto origin = c.origin;
    h.AddProbe("Store Probe", [origin](Command& c) {
      c.StoreNamed(c.Raw(1), "from script", origin);
    });
    // The lower-case "result" in the probe checks that matching the override's name ignores case.
    h.Run({SetVar("RESULT", "from command line"), {"Store Probe", {"result"}}});
    EXPECT_EQ(h.Value("RESULT"), c.expected) << c.silent << " " << c.origin.value_or("default");
  }
}

struct Readings {
  std::string text, path, name, nameOrReference;
  bool flag = false;
  int number = 0;
};

// Reads parameter 1 as text, 2 as a path, 3 as a bool, 4 as a number, and 5 both as a result name
// and as a name or reference, after setting DIR, FLAG and N. The EXPECT inside fails any case that
// raises a runtime error.
Readings ReadAll(const std::vector<std::string>& parameters) {
  CommandHarness h;
  Readings readings;
  h.AddProbe("Read Probe", [&readings](Command& c) {
    readings.text = c.Text(1);
    readings.path = c.Path(2);
    readings.flag = c.Bool(3);
    readings.number = c.Number(4);
    readings.name = c.ResultName(5);
    readings.nameOrReference = c.ResultNameOrReference(5);
  });
  h.Run({SetVar("DIR", R"(C:\Program Files\)"), SetVar("FLAG", "TRUE"), SetVar("N", "5"),
         {"Read Probe", parameters}});
  EXPECT_FALSE(h.RuntimeErrorShown());
  return readings;
}

// First case: "$DIR$\TX880" expands to "C:\Program Files\\TX880", and Path collapses the doubled
// backslash. Second case: "\\server\\share\\x" keeps its leading pair and loses the inner doubles,
// "-1" reads as true, and "$RES$" loses its dollar signs only as a name or reference. "$A$B$" is
// not a single reference, so both readers keep it. "$FLAG$" reads false even though FLAG is TRUE,
// "1" reads false, and "+3" reads as 3.
TEST(ParameterReadingTest, EachKindIsReadItsOwnWay) {
  struct Case {
    std::vector<std::string> parameters;
    std::string text, path;
    bool flag;
    int number;
    std::string name, nameOrReference;
  } cases[] = {
      {{"in $DIR$", R"($DIR$\TX880)", "true", "42", "RES"},
       R"(in C:\Program Files\)", R"(C:\Program Files\TX880)", true, 42, "RES", "RES"},
      {{"plain", R"(\\server\\share\\x)", "-1", "-7", "$RES$"},
       "plain", R"(\\server\share\x)", true, -7, "$RES$", "RES"},
      // Booleans and numbers are never expanded.
      {{"", "", "$FLAG$", "0", "$A$B$"}, "", "", false, 0, "$A$B$", "$A$B$"},
      {{"", "", "1", "+3", "x"}, "", "", false, 3, "x", "x"},
  };
  for (const auto& c : cases) {
    Readings r = ReadAll(c.parameters);
    EXPECT_EQ(r.text, c.text) << c.parameters[0];
    EXPECT_EQ(r.path, c.path) << c.parameters[1];
    EXPECT_EQ(r.flag, c.flag) << c.parameters[2];
    EXPECT_EQ(r.number, c.number) << c.parameters[3];
    EXPECT_EQ(r.name, c.name) << c.parameters[4];
    EXPECT_EQ(r.nameOrReference, c.nameOrReference) << c.parameters[4];
  }
}

// "$N$" is not expanded even though N is 5, and "4x", an empty text and " 4" with a leading space
// also fail. The After command records whether the script went on past the error.
TEST(ParameterReadingTest, ANumberThatIsNotDecimalEndsTheRunWithAnError) {
  for (const char* text : {"$N$", "4x", "", " 4"}) {
    CommandHarness h;
    bool after = false;
    h.AddProbe("Number Probe", [](Command& c) { c.Number(1); });
    h.AddProbe("After", [&after](Command&) { after = true; });
    h.Run({{"Number Probe", {text}}, {"After", {}}});
    EXPECT_TRUE(h.RuntimeErrorShown()) << text;
    EXPECT_FALSE(after) << text;
  }
}

TEST(TranslatedTextTest, WithoutALanguageItIsTheExpandedParameter) {
  CommandHarness h;
  std::string first, second;
  h.AddProbe("Translate Probe", [&](Command& c) {
    first = c.Translated(1, 1);
    second = c.Translated(2, 2);
  });
  h.Run({SetVar("PRODUCT", "TX880"), {"Translate Probe", {"$PRODUCT$ Control Panel", "Help"}}});
  EXPECT_EQ(first, "TX880 Control Panel");
  EXPECT_EQ(second, "Help");
}

// Translates by key and slot into a text that itself holds a reference.
class TranslatingLanguage : public AbsentLanguage {
 public:
  // The translation begins with a reference, so the test can see that Translated expands the
  // translated text and not only the original parameter.
  std::string Translate(const std::string& text, const std::string& key, int slot) override {
    return "$PRODUCT$ [" + key + " " + std::to_string(slot) + "] " + text;
  }
};

// Setting LANGUAGE makes the installed TranslatingLanguage be asked. The expected key is built
// with GeneratedCommandId from the same ScriptCommand the script runs, which is why probe is kept
// in a variable, and the slot is Translated's second argument.
TEST(TranslatedTextTest, WithALanguageTheTranslationByIdentifierAndSlotIsExpanded) {
  CommandHarness h;
  TranslatingLanguage language;
  h.context.Use(language);
  const ScriptCommand probe{"Translate Probe", {"Panel", "Help"}};
  std::string first, second;
  h.AddProbe("Translate Probe", [&](Command& c) {
    first = c.Translated(1, 1);
    second = c.Translated(2, 2);
  });
  h.Run({SetVar("PRODUCT", "TX880"), SetVar("LANGUAGE", "German"), probe});
  EXPECT_EQ(first, "TX880 [" + GeneratedCommandId(2, probe) + " 1] Panel");
  EXPECT_EQ(second, "TX880 [" + GeneratedCommandId(2, probe) + " 2] Help");
}

}  // namespace
}  // namespace zev
