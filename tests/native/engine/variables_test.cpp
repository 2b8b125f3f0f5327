/*
 * Checks the case-insensitive name-value store, its $NAME$ expansion with the per-call replacement
 * bound, the Variables layer that adds command-line protection on top of a store and a
 * ProcessState, and the free helpers for references, booleans, newline markers and integers. Each
 * test builds its own TVariableManager, some with ExpansionLimits shrunk so that bounds are
 * reached with small numbers, and asserts only observable results. One randomized test holds
 * Expand and ExpandQuoted to the rescanning reference in testing::ExpandInPlace. The last test
 * writes progress variables from several threads while the main thread expands them.
 */
#include "setup/engine/variables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "setup/engine/variable_manager.h"
#include "support/expand_in_place.h"
#include "support/process_state_for.h"

namespace zev {
namespace {

using Strings = std::vector<std::string>;

// The second Set replaces the value but keeps the spelling "path" from the first one. ExportPairs
// appends name then value for each variable, here in creation order, and returns the vector's
// resulting size, so two variables give 4.
TEST(VariableStore, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TVariableManager store;
  store.Set("path", "1");
  store.Set("PATH", "2");
  store.Set("Other", "x");
  EXPECT_TRUE(store.Exists("Path"));
  EXPECT_EQ(store.Get("PaTh"), "2");
  Strings pairs;
  EXPECT_EQ(store.ExportPairs(pairs), 4u);
  EXPECT_EQ(pairs, (Strings{"path", "2", "Other", "x"}));
}

// Folding touches only 'A' to 'Z': the accented bytes must match exactly. '[' and '{' lie 0x20
// apart, just as a letter pair does, yet they must stay different names.
TEST(VariableStore, OnlyAsciiLettersFold) {
  TVariableManager store;
  store.Set("\xE9T\xC9", "accented");  // e-acute, T, E-acute
  EXPECT_TRUE(store.Exists("\xE9t\xC9"));
  EXPECT_FALSE(store.Exists("\xC9T\xC9"));
  store.Set("A[", "bracket");  // '[' sits right after 'Z' and is not a letter
  EXPECT_FALSE(store.Exists("A{"));
}

// Set drops an empty name instead of storing it, so every lookup misses and ExportPairs adds
// nothing.
TEST(VariableStore, EmptyNameIsNeverStored) {
  TVariableManager store;
  store.Set("", "x");
  EXPECT_FALSE(store.Exists(""));
  EXPECT_EQ(store.Get(""), "");
  EXPECT_FALSE(store.Find("").has_value());
  Strings pairs;
  EXPECT_EQ(store.ExportPairs(pairs), 0u);
}

// Get returns "" for a missing name and for an empty value alike. Find is the way to tell them
// apart: nullopt for absent, an engaged "" for present.
TEST(VariableStore, GetOfAbsentNameIsEmptyAndFindTellsTheDifference) {
  TVariableManager store;
  store.Set("EMPTY", "");
  EXPECT_EQ(store.Get("MISSING"), "");
  EXPECT_FALSE(store.Find("MISSING").has_value());
  EXPECT_EQ(store.Find("empty"), std::optional<std::string>(""));
}

TEST(VariableStore, ClearRemovesEverything) {
  TVariableManager store;
  store.Set("a", "1");
  store.Set("b", "2");
  store.Clear();
  EXPECT_FALSE(store.Exists("A"));
  // The vector starts with one entry, and ExportPairs appends without clearing and counts the
  // whole vector, so an emptied store returns 1.
  Strings pairs{"kept"};
  EXPECT_EQ(store.ExportPairs(pairs), 1u);
  store.Set("A", "3");  // a name created again after Clear takes the new spelling
  pairs.clear();
  store.ExportPairs(pairs);
  EXPECT_EQ(pairs, (Strings{"A", "3"}));
}

// Each '$' opens a candidate name that runs to the next '$'. A known name is replaced, and its
// value is scanned again together with the text after it. An unknown or empty name keeps its first
// '$' as written and lets its closing '$' open the next candidate. Traced: "$UNKNOWN$X$" keeps
// "$UNKNOWN", then matches "$X$", giving "$UNKNOWN[x]". "$HALF$TLE$" inserts "$TI", which with
// "TLE$" forms "$TITLE$", giving "Setup". In "$X$X$" the closing '$' is used up by the
// replacement, so "X$" stays literal.
TEST(VariableExpansion, FollowsTheScan) {
  TVariableManager store;
  store.Set("A", "x$B$y");
  store.Set("B", "1");
  store.Set("TITLE", "Setup");
  store.Set("EMPTY", "");
  store.Set("HALF", "$TI");    // a reference that only closes after the value
  store.Set("DOLLAR", "$");
  store.Set("X", "[x]");
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"", ""},
      {"no references", "no references"},
      {"$A$", "x1y"},
      {"$Title$ and $title$", "Setup and Setup"},
      {"$UNKNOWN$ then $A$", "$UNKNOWN$ then x1y"},
      {"5$ and $X$", "5$ and [x]"},  // "5$ and $" is no name; its closing '$' opens $X$
      {"$$", "$$"},
      {"$$X$", "$[x]"},
      {"$", "$"},
      {"a$", "a$"},
      {"$X", "$X"},
      {"$X$$X$", "[x][x]"},
      {"$X$X$", "[x]X$"},
      {"<$EMPTY$>", "<>"},
      {"$HALF$TLE$", "Setup"},
      {"$DOLLAR$X$", "[x]"},  // the inserted '$' pairs with the text after it
      {"$UNKNOWN$X$", "$UNKNOWN[x]"},
  };
  // Streaming the input text names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(store.Expand(c.text), c.expanded) << c.text;
}

// Every inserted value is wrapped in double quotes, including values inserted while rescanning an
// earlier value. For "$C$", C's value becomes "\"$A$\"", and then A inside it becomes "\"1\"",
// giving two quote marks on each side. Unknown references get no quotes.
TEST(VariableExpansion, QuotedWrapsEveryInsertedValue) {
  TVariableManager store;
  store.Set("A", "1");
  store.Set("B", "2");
  store.Set("C", "$A$");
  EXPECT_EQ(store.ExpandQuoted("$A$ = $B$"), "\"1\" = \"2\"");
  EXPECT_EQ(store.ExpandQuoted("$C$"), "\"\"1\"\"");
  EXPECT_EQ(store.ExpandQuoted("$NONE$"), "$NONE$");
}

// With a base of 50 and nothing per input byte, each Expand call may make exactly 50 replacements,
// and references left over stay as written. SELF maps back to itself, so the text is unchanged.
// Each GROW replacement adds one 'x', giving 50 of them. P and Q alternate and add one 'p' per
// pair, giving 25, and the budget runs out before $OK$ is reached.
TEST(VariableExpansion, SelfReferenceEndsAndLeavesTheReference) {
  ExpansionLimits limits;
  limits.baseReplacements = 50;
  limits.replacementsPerInputByte = 0;
  TVariableManager store(limits);
  store.Set("SELF", "$SELF$");
  store.Set("GROW", "x$GROW$");
  store.Set("P", "$Q$");
  store.Set("Q", "p$P$");
  store.Set("OK", "ok");
  EXPECT_EQ(store.Expand("a $SELF$ b"), "a $SELF$ b");
  EXPECT_EQ(store.Expand("$GROW$"), std::string(50, 'x') + "$GROW$");
  EXPECT_EQ(store.Expand("$P$|$OK$"), std::string(25, 'p') + "$P$|$OK$");
  // The bound is per expansion: the next one starts afresh.
  EXPECT_EQ(store.Expand("$OK$"), "ok");
}

// SELF names itself through case folding. Each GROW replacement adds one byte, so the checked size
// range shows that the default bound stops this short input after somewhere between ten and a
// hundred thousand replacements.
TEST(VariableExpansion, DefaultBoundStopsCyclesQuickly) {
  TVariableManager store;
  store.Set("SELF", "$self$");
  store.Set("GROW", "x$GROW$");
  EXPECT_EQ(store.Expand("$SELF$"), "$self$");
  std::string grown = store.Expand("$GROW$");
  EXPECT_TRUE(grown.ends_with("x$GROW$"));
  EXPECT_GE(grown.size(), 10000u);
  EXPECT_LE(grown.size(), 100000u);
}

// maxInsertedBytes caps the bytes inserted in one expansion at 64 KiB, and the size check allows
// one V0 value past that cap. Without the cap, V40 would need 2^40 copies.
TEST(VariableExpansion, DoublingChainIsBoundedInSize) {
  ExpansionLimits limits;
  limits.maxInsertedBytes = 1 << 16;
  TVariableManager store(limits);
  // V0 holds 1 KiB; every further level names the one below twice: V40 would be 2^40 KiB.
  store.Set("V0", std::string(1024, 'a'));
  for (int level = 1; level <= 40; ++level) {
    std::string below = "$V" + std::to_string(level - 1) + "$";
    store.Set("V" + std::to_string(level), below + below);
  }
  std::string expanded = store.Expand("$V40$");
  EXPECT_LE(expanded.size(), (1u << 16) + 1024u);
  // Whole copies of V0 up to the bound, then the references not taken, as written.
  auto copied = expanded.find_first_not_of('a');
  ASSERT_NE(copied, std::string::npos);
  // A multiple of 1024 shows that no V0 value was cut partway: copying stops only at whole values.
  EXPECT_EQ(copied % 1024, 0u);
  EXPECT_GE(copied, 60u * 1024);
  std::string rest = expanded.substr(copied);
  EXPECT_TRUE(rest.starts_with("$V0$")) << rest;
  // Everything after the copies is made of reference characters only, that is, the untaken "$Vn$"
  // references as written.
  EXPECT_EQ(rest.find_first_not_of("$V0123456789"), std::string::npos) << rest;
}

// The expansion makes 1 + 4 + 16 + 64 + 256 + 1024 = 1365 replacements, and every one of them must
// happen.
TEST(VariableExpansion, NestedFanOutWithinBoundsExpandsFully) {
  TVariableManager store;
  // 4^5 = 1024 leaves through five levels: far below the default bound.
  store.Set("L0", "z");
  for (int level = 1; level <= 5; ++level) {
    std::string below = "$L" + std::to_string(level - 1) + "$";
    store.Set("L" + std::to_string(level), below + below + below + below);
  }
  EXPECT_EQ(store.Expand("$L5$"), std::string(1024, 'z'));
}

// The input is 200000 bytes with 50000 references, and every one must be replaced.
TEST(VariableExpansion, ManyReferencesInALongText) {
  TVariableManager store;
  store.Set("N", "1");
  std::string text, expected;
  for (int i = 0; i < 50000; ++i) {
    text += "$N$,";
    expected += "1,";
  }
  EXPECT_EQ(store.Expand(text), expected);
}

// The limits mirror the bound passed to the reference: 40 plus one per input byte. The values are
// full of dollar signs and name fragments, so inserted text often pairs with the text that follows
// it. The fixed seed makes any failure repeat, and ASSERT stops at the first text that differs.
TEST(VariableExpansion, AgreesWithInPlaceRescanning) {
  ExpansionLimits limits;
  limits.baseReplacements = 40;
  limits.replacementsPerInputByte = 1;
  TVariableManager store(limits);
  // Values full of dollar signs, pieces of names and references to each other.
  store.Set("A", "$");
  store.Set("B", "x$A$");
  store.Set("AB", "$A$B$");
  store.Set("BA", "A$");
  store.Set("C", "$B");
  std::mt19937 random(2024);
  const char alphabet[] = {'$', '$', '$', 'A', 'B', 'C', 'a', 'x'};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // random() % 12 gives 0 to 11 characters, so empty texts are tried too. Three of the eight
    // alphabet entries are '$', to make references and stray dollars frequent.
    for (auto length = random() % 12; length > 0; --length) text += alphabet[random() % 8];
    std::size_t bound = 40 + text.size();
    ASSERT_EQ(store.Expand(text), testing::ExpandInPlace(store, text, false, bound)) << text;
    ASSERT_EQ(store.ExpandQuoted(text), testing::ExpandInPlace(store, text, true, bound)) << text;
  }
}

// SetVariable ignores an empty name just as the store does, and names fold case through the store.
TEST(EngineVariables, SetAndGet) {
  TVariableManager store;
  ProcessState process;
  Variables variables(store, process);
  variables.SetVariable("", "x", "Set Variable Action");
  EXPECT_FALSE(store.Exists(""));
  variables.SetVariable("Name", "1", "Set Variable Action");
  variables.SetVariable("NAME", "2", "Set Variable Action");
  EXPECT_EQ(variables.GetVariable("name"), "2");
  EXPECT_EQ(variables.GetVariable("missing"), "");
}

TEST(EngineVariables, CommandLineNamesAreProtectedOnlyWhileSilent) {
  TVariableManager store;
  // The list holds name-value pairs: NAME=1 and OTHER=NAME2. That makes NAME and OTHER
  // command-line names, while NAME2 is only a value.
  ProcessState process = testing::ProcessStateFor({"NAME", "1", "OTHER", "NAME2"});
  Variables variables(store, process);
  variables.SetVariable("NAME", "1", kOriginCommandLineOverride);

  process.SetSilent(true);
  // While silent, an ordinary origin cannot overwrite a command-line name, whatever its case. Only
  // the kOriginCommandLineOverride origin gets through.
  variables.AssignVariable("name", "2", "Set Variable Action");
  EXPECT_EQ(store.Get("NAME"), "1");
  variables.SetVariable("NAME", "3", "Set Variable Action");
  EXPECT_EQ(store.Get("NAME"), "1");
  variables.AssignVariable("NAME", "4", kOriginCommandLineOverride);
  EXPECT_EQ(store.Get("NAME"), "4");
  // A name that only appears as a VALUE is free.
  variables.AssignVariable("NAME2", "free", "Set Variable Action");
  EXPECT_EQ(store.Get("NAME2"), "free");
  // A protected name that does not exist yet: assignment is dropped, not created.
  variables.AssignVariable("OTHER", "x", "Set Variable Action");
  EXPECT_FALSE(store.Exists("OTHER"));

  process.SetSilent(false);
  variables.AssignVariable("NAME", "2", "Set Variable Action");
  EXPECT_EQ(store.Get("NAME"), "2");
}

TEST(EngineVariables, SilentSetOfANewProtectedNameCreatesIt) {
  // Only an existing name goes through the protected assignment.
  TVariableManager store;
  ProcessState process = testing::ProcessStateFor({"NAME", "1"}, true);
  Variables variables(store, process);
  // NAME comes from the command line but is not in the store yet, so SetVariable creates it with
  // the script's value instead of dropping it.
  variables.SetVariable("NAME", "script", "Set Variable Action");
  EXPECT_EQ(store.Get("NAME"), "script");
}

// Both calls take a bare name or one whole "$name$" reference and return the expanded value. A
// missing name, or an empty text, gives "" from VariableValue and the literal "$VORNNX$" from
// VariableValueOrMarker. "$ODD" is not a whole reference, so it is looked up as written.
TEST(EngineVariables, ValueOfNameOrReference) {
  TVariableManager store;
  ProcessState process;
  Variables variables(store, process);
  store.Set("A", "x$B$y");
  store.Set("B", "1");
  store.Set("$ODD", "odd");
  struct Case {
    const char* text;
    const char* value;
    const char* valueOrMarker;
  } cases[] = {
      {"A", "x1y", "x1y"},   {"$A$", "x1y", "x1y"},       {"$a$", "x1y", "x1y"},
      {"NONE", "", "$VORNNX$"}, {"$NONE$", "", "$VORNNX$"}, {"", "", "$VORNNX$"},
      {"$ODD", "odd", "odd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(variables.VariableValue(c.text), c.value) << c.text;
    EXPECT_EQ(variables.VariableValueOrMarker(c.text), c.valueOrMarker) << c.text;
  }
}

// After expansion, doubled backslashes become single ones, in pairs scanned from the left without
// overlap. A text that began with two backslashes gets one put back in front, so a UNC prefix
// survives. A single backslash is left alone.
TEST(EngineVariables, ExpandPathCollapsesDoubledBackslashes) {
  TVariableManager store;
  ProcessState process;
  Variables variables(store, process);
  store.Set("DIR", "C:\\Program Files\\Corvane\\");
  store.Set("UNC", "\\\\server\\share\\");
  struct Case {
    const char* text;
    const char* path;
  } cases[] = {
      {"$DIR$\\setup.ini", "C:\\Program Files\\Corvane\\setup.ini"},
      {"$UNC$\\file.txt", "\\\\server\\share\\file.txt"},
      {"\\\\\\\\x", "\\\\\\x"},  // four -> two, then the UNC backslash back in front
      {"a\\\\\\b", "a\\\\b"},     // three -> two
      {"\\", "\\"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(variables.ExpandPath(c.text), c.path) << c.text;
}

// A name comes back only when the whole text is one "$name$" with a nonempty name and no inner
// '$'; anything else, a trailing space included, gives "". VariableNameOf falls back to the text
// itself.
TEST(VariableTexts, StripReference) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {{"$A$", "A"}, {"$LONG_NAME$", "LONG_NAME"}, {"A", ""},  {"$A", ""},
               {"A$", ""},   {"$A$B$", ""},               {"$$", ""}, {"$", ""},
               {"", ""},     {"$A$ ", ""}};
  for (const auto& c : cases) EXPECT_EQ(StripReference(c.text), c.name) << c.text;
  EXPECT_EQ(VariableNameOf("$A$"), "A");
  EXPECT_EQ(VariableNameOf("$A$B$"), "$A$B$");
}

TEST(VariableTexts, IsTrueAndBoolText) {
  // Only "true" in any case, or exactly "-1", counts as true. Nothing is trimmed, and "1" is
  // false.
  for (const char* text : {"true", "True", "TRUE", "tRuE", "-1"}) EXPECT_TRUE(IsTrue(text)) << text;
  for (const char* text : {"1", "yes", "-1 ", " -1", "TRUE ", "", "FALSE", "-01", "truee"})
    EXPECT_FALSE(IsTrue(text)) << text;
  EXPECT_EQ(BoolText(true), "TRUE");
  EXPECT_EQ(BoolText(false), "FALSE");
}

TEST(VariableTexts, NewlineMarkers) {
  // Only CRLF pairs become markers. A lone LF or CR stays, so in "\r\r\n" only the final pair is
  // converted.
  EXPECT_EQ(NewlinesToText("a\r\nb\r\n"), "a$NEWLINE$b$NEWLINE$");
  EXPECT_EQ(NewlinesToText("a\nb\rc\r\r\n"), "a\nb\rc\r$NEWLINE$");
  // The marker matches in any case but needs both dollar signs. In "$$NEWLINE$$" the middle
  // "$NEWLINE$" is found and the outer dollars stay.
  EXPECT_EQ(TextToNewlines("a$NEWLINE$b$newline$c$NewLine$"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(TextToNewlines("$NEWLINE"), "$NEWLINE");
  EXPECT_EQ(TextToNewlines("$$NEWLINE$$"), "$\r\n$");
  EXPECT_EQ(TextToNewlines(NewlinesToText("x\r\ny")), "x\r\ny");
}

// Accepted input is one optional sign, then decimal digits only, leading zeros allowed, with the
// value within int32 range. Whitespace, hex, doubled signs, overflow and empty text give nullopt.
TEST(VariableTexts, TextToInt32TakesSignedDecimalsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},
      {"010", 10},
      {"-5", -5},
      {"+7", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1a", std::nullopt},
      {"$10", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt32(c.text), c.value) << c.text;
}

// The existing value 55 is overwritten, and because names fold, "VORN_THPROGRESS" is the same
// variable. Six variables give the 12 exported strings.
TEST(ProgressVariables, CreatedWithTheirInitialValues) {
  TVariableManager store;
  store.Set("VORN_THPROGRESS", "55");
  CreateProgressVariables(store);
  EXPECT_EQ(store.Get("VORN_thProgress"), "0");
  EXPECT_EQ(store.Get("VORN_thMax"), "100");
  EXPECT_EQ(store.Get("VORN_thMin"), "0");
  EXPECT_EQ(store.Find("VORN_thProgressText"), std::optional<std::string>(""));
  EXPECT_EQ(store.Get("VORN_thFinished"), "FALSE");
  EXPECT_EQ(store.Get("VORN_thCancelled"), "FALSE");
  Strings pairs;
  EXPECT_EQ(store.ExportPairs(pairs), 12u);
}

// Three workers write the progress number and step text, and the fourth creates up to 5000 TEMP
// names so the table grows during the reads. Setting Cancelled makes the writers leave their loops
// early, and stop ends the fourth thread. Both happen before the joins, so every thread returns.
TEST(ProgressVariables, WorkersWriteWhileTheScriptExpands) {
  TVariableManager store;
  CreateProgressVariables(store);
  ProcessState process;
  Variables variables(store, process);
  constexpr int kWrites = 20000;
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 3; ++worker) {
    workers.emplace_back([&, worker] {
      for (int i = 0; i < kWrites; ++i) {
        std::string n = std::to_string(i);
        variables.AssignVariable(kProgressVariable, n, "Worker");
        store.Set(kProgressTextVariable, "step " + n + " of worker " + std::to_string(worker));
        if (store.Get(kCancelledVariable) == "TRUE") break;
      }
    });
  }
  // Another thread creates unrelated names, so the table grows and rehashes meanwhile.
  workers.emplace_back([&] {
    for (int i = 0; !stop.load(); ++i) store.Set("TEMP" + std::to_string(i % 5000), "x");
  });
  // Every expansion sees whole values: a number, the fixed maximum and a complete step text.
  std::string malformed;
  for (int checked = 0; checked < 5000 && malformed.empty(); ++checked) {
    std::string text = store.Expand("$VORN_thProgress$/$VORN_thMax$: $VORN_thProgressText$");
    auto slash = text.find('/');
    std::string step = slash == std::string::npos ? "" : text.substr(slash);
    // Before the '/' there must be an int32. After it there must be exactly "/100: " (no step text
    // written yet) or a complete "step N of worker W" text, so a torn or mixed value fails the
    // check.
    bool whole = slash != std::string::npos && TextToInt32(text.substr(0, slash)) &&
                 (step == "/100: " || (step.starts_with("/100: step ") && step.find(" of worker ") !=
                                                                              std::string::npos));
    if (!whole) malformed = text;
  }
  store.Set(kCancelledVariable, "TRUE");
  stop = true;
  for (auto& thread : workers) thread.join();
  EXPECT_EQ(malformed, "");
  store.Set(kFinishedVariable, "TRUE");
  EXPECT_EQ(store.Get("vorn_thfinished"), "TRUE");
}

}  // namespace
}  // namespace zev
