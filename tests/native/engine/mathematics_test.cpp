/*
 * Calculate maps an operation code and two operand texts to a result text, and gives an empty text
 * on any failure. Codes 0 to 4 do 64-bit arithmetic on 32-bit operands, 5 to 10 do bit operations
 * and shifts, 11 and 12 convert between a character and its number, and 13 to 15 seed, set and
 * step the RandomGenerator. That generator's multiplier, increment and state persist between
 * calls. RunMathematics expands the operand references, calls Calculate and assigns the result to
 * a named variable.
 */
#include "setup/engine/mathematics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/engine/variable_manager.h"
#include "setup/engine/variables.h"
#include "support/process_state_for.h"

namespace zev {
namespace {

struct Case {
  const char* a;
  const char* b;
  const char* op;
  std::string result;
};

// A fresh generator for each case keeps generator state from carrying from one case into the next.
void ExpectResults(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    RandomGenerator random;
    EXPECT_EQ(Calculate(random, c.op, c.a, c.b), c.result)
        << "op " << c.op << " a " << c.a << " b " << c.b;
  }
}

// Operands must fit 32 bits but results are 64-bit, so 2147483647 + 1 gives 2147483648 instead of
// wrapping. Division truncates toward zero (-7 / 2 is -3), and the remainder takes the sign of the
// dividend (-7 mod 2 is -1).
TEST(Mathematics, ArithmeticIn64Bits) {
  ExpectResults({
      {"2", "3", "0", "5"},
      {"2147483647", "1", "0", "2147483648"},
      {"-2147483648", "-1", "0", "-2147483649"},
      {"5", "7", "1", "-2"},
      {"-2147483648", "1", "1", "-2147483649"},
      {"2147483647", "2147483647", "2", "4611686014132420609"},
      {"-2147483648", "-2147483648", "2", "4611686018427387904"},
      {"7", "2", "3", "3"},
      {"-7", "2", "3", "-3"},
      {"-2147483648", "-1", "3", "2147483648"},
      {"-7", "2", "4", "-1"},
      {"7", "-2", "4", "1"},
      {"+010", "-0", "0", "10"},
  });
}

// Code 8 shifts left by the low byte of B, and any count of 64 or more gives 0. Code 9 shifts the
// 64-bit value right, filling with zeros, so -1 shifted by 1 is the largest 64-bit number. Code 10
// inverts A alone, turning 5 into -6.
TEST(Mathematics, BitsAndShifts) {
  ExpectResults({
      {"12", "10", "5", "8"},
      {"-1", "255", "5", "255"},
      {"12", "3", "6", "15"},
      {"12", "10", "7", "6"},
      {"1", "4", "8", "16"},
      {"2147483647", "1", "8", "4294967294"},
      {"-1", "1", "8", "-2"},
      {"1", "63", "8", "-9223372036854775808"},
      {"1", "64", "8", "0"},
      {"1", "255", "8", "0"},
      {"1", "256", "8", "1"},  // only the low byte of B counts
      {"1", "-1", "8", "0"},   // low byte 255
      {"16", "2", "9", "4"},
      {"-1", "1", "9", "9223372036854775807"},  // logical shift of the widened value
      {"-1", "64", "9", "0"},
      {"8", "259", "9", "1"},
      {"0", "junk", "10", "-1"},  // B is not read
      {"5", "", "10", "-6"},
  });
}

// Code 11 gives the first byte of A as an unsigned number, whatever A holds. Code 12 needs A to be
// a number and gives the character of its low byte, so 321 (256 + 65) and -191 (-191 + 256 = 65)
// both give "A".
TEST(Mathematics, Characters) {
  ExpectResults({
      {"ABC", "junk", "11", "65"},
      {"\xE9", "", "11", "233"},
      {"not a number", "", "11", "110"},
      {"", "", "11", ""},
      {"65", "junk", "12", "A"},
      {"321", "", "12", "A"},
      {"-191", "", "12", "A"},
      {"0", "", "12", std::string(1, '\0')},
      {"abc", "", "12", ""},
  });
}

// An operand that is not a plain 32-bit integer, a zero divisor, or an operation code that is not
// exactly a number from 0 to 15 all give the empty text.
TEST(Mathematics, FailuresGiveAnEmptyResult) {
  ExpectResults({
      {"7", "0", "3", ""},
      {"7", "0", "4", ""},
      {"x", "1", "0", ""},
      {"1", "x", "0", ""},
      {"1", "", "0", ""},
      {"2147483648", "0", "0", ""},
      {" 1", "1", "0", ""},
      {"1", "1", "16", ""},
      {"1", "1", "-1", ""},
      {"1", "1", "", ""},
      {"1", "1", " 0", ""},
      {"1", "1", "add", ""},
  });
}

// Code 13 sets multiplier 7 and increment 3 and returns 10, and code 14 sets the state to 1. Each
// code 15 steps the state to state * 7 + 3 and returns it modulo A: 10, then 73, then 514 mod 100
// = 14. The second round repeats the first because code 14 resets the state.
TEST(MathematicsRandom, SeedStateAndSteps) {
  RandomGenerator random;
  EXPECT_EQ(Calculate(random, "13", "7", "3"), "10");
  EXPECT_EQ(random.multiplier, 7);
  EXPECT_EQ(random.increment, 3);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Calculate(random, "14", "1", "junk"), "1");
    EXPECT_EQ(Calculate(random, "15", "100", "junk"), "10");
    EXPECT_EQ(Calculate(random, "15", "100", ""), "73");
    EXPECT_EQ(Calculate(random, "15", "100", ""), "14");
  }
}

// The braced values are multiplier, increment and state. The product wraps in 32 bits, the stored
// state is the stepped value reduced modulo 32767, and the returned remainder has the sign of the
// stepped value, so 10 mod -3 is 1.
TEST(MathematicsRandom, WrapsIn32BitsAndKeepsTheSignOfTheStep) {
  RandomGenerator random{2147483647, 0, 2};
  EXPECT_EQ(Calculate(random, "15", "100", ""), "-2");  // 2147483647 * 2 wraps to -2
  EXPECT_EQ(random.state, -2);
  EXPECT_EQ(Calculate(random, "15", "100", ""), "2");  // 2147483647 * -2 wraps to 2
  random = {1000, 0, 100};
  EXPECT_EQ(Calculate(random, "15", "7", ""), "5");  // 100000 mod 7
  EXPECT_EQ(random.state, 100000 % 32767);
  random = {1, 10, 0};
  EXPECT_EQ(Calculate(random, "15", "-3", ""), "1");  // 10 mod -3 has the sign of 10
}

// A zero modulus fails only after the state has stepped (1 * 7 + 3 = 10). An A that is no number
// fails before the step and leaves 10, so the next good step gives 73.
TEST(MathematicsRandom, StepWithZeroModulusFailsButMovesOn) {
  RandomGenerator random{7, 3, 1};
  EXPECT_EQ(Calculate(random, "15", "0", ""), "");
  EXPECT_EQ(random.state, 10);
  EXPECT_EQ(Calculate(random, "15", "x", ""), "");  // A is read before the step
  EXPECT_EQ(random.state, 10);
  EXPECT_EQ(Calculate(random, "15", "100", ""), "73");
}

class MathematicsCommand : public ::testing::Test {
 protected:
  TVariableManager store_;
  // The pair LOCKED, 1 given to ProcessStateFor is the value the protection test below expects to
  // survive.
  ProcessState process_ = testing::ProcessStateFor({"LOCKED", "1"});
  Variables variables_{store_, process_};
  RandomGenerator random_;
};

// Operands are expanded ($X$ gives 40) and the new variable is stored as SUM. The operation code
// is taken as written, so "$OP$" is invalid, and the empty result overwrites SUM, found here
// through "Sum".
TEST_F(MathematicsCommand, ExpandsOperandsAndCreatesTheResult) {
  store_.Set("X", "40");
  store_.Set("OP", "0");
  EXPECT_EQ(RunMathematics(variables_, random_, "$X$", "2", "0", "sum"), "42");
  std::vector<std::string> pairs;
  store_.ExportPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<std::string>{"X", "40", "OP", "0", "SUM", "42"}));
  // The operation code is not expanded.
  EXPECT_EQ(RunMathematics(variables_, random_, "1", "1", "$OP$", "Sum"), "");
  EXPECT_EQ(store_.Get("SUM"), "");
}

// A failure still assigns: R exists afterwards and holds the empty text instead of its old value.
TEST_F(MathematicsCommand, FailureAssignsAnEmptyText) {
  store_.Set("R", "old");
  EXPECT_EQ(RunMathematics(variables_, random_, "1", "0", "3", "R"), "");
  EXPECT_TRUE(store_.Exists("R"));
  EXPECT_EQ(store_.Get("R"), "");
}

// An empty result name still seeds the generator and returns 10, but the store stays empty, as the
// count of 0 from ExportPairs shows.
TEST_F(MathematicsCommand, WithoutResultNameOnlyTheGeneratorChanges) {
  EXPECT_EQ(RunMathematics(variables_, random_, "7", "3", "13", ""), "10");
  EXPECT_EQ(random_.multiplier, 7);
  std::vector<std::string> pairs;
  EXPECT_EQ(store_.ExportPairs(pairs), 0u);
}

// In a silent run the protected LOCKED keeps 1 even though "locked" is named, and the result 4 is
// still returned.
TEST_F(MathematicsCommand, ProtectedResultKeepsItsCommandLineValue) {
  store_.Set("LOCKED", "1");
  process_.SetSilent(true);
  EXPECT_EQ(RunMathematics(variables_, random_, "2", "2", "0", "locked"), "4");
  EXPECT_EQ(store_.Get("LOCKED"), "1");
}

}  // namespace
}  // namespace zev
