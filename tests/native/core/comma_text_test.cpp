/*
 * Checks that CommaText joins a list into comma-separated text and that SplitCommaText reads the
 * same text back into the same list. In the table, items holding a space, comma, quote or tab are
 * quoted, and so is an empty item. A second table gives loosely written text to SplitCommaText
 * alone.
 */
#include "setup/core/comma_text.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using Items = std::vector<std::string>;

TEST(CommaTextTest, QuotesOnlyWhatNeedsItAndReadsBack) {
  struct Case {
    Items items;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a,b"},
      {{"a", "", "b"}, "a,,b"},
      {{"two words", "x"}, "\"two words\",x"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"a,b"}, "\"a,b\""},
      {{"Next.Enabled=True", "Edit1.Text=C:\\Program Files\\"}, "Next.Enabled=True,\"Edit1.Text=C:\\Program Files\\\"" },
      {{"tab\there"}, "\"tab\there\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommaText(c.items), c.text);
    // Each row is also read back, so the table fixes a round trip. For example, say "hi" becomes
    // one quoted item with each inner quote doubled, and it splits back into that single item.
    EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
  }
}

TEST(CommaTextTest, ReadsLooseTextAsTheListsDo) {
  struct Case {
    const char* text;
    Items items;
  } cases[] = {
      {"  a , b  ", {"a", "b"}},
      {"a b", {"a", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"\"open", {"open"}},
      {"\"a\"b,c", {"a", "b", "c"}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
  // The view is 4 bytes long, so the ",b" after the NUL lies inside it. The split must still stop
  // at the NUL and yield only "a".
  EXPECT_EQ(SplitCommaText(std::string_view("a\0,b", 4)), Items{"a"}) << "a NUL ends the text";
}

}  // namespace
}  // namespace zev
