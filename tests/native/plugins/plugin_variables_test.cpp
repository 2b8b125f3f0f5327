/*
 * Tests a name/value list that is read from comma text and handed back in the same form. Existing
 * names keep their first spelling and position, new names are added at the end in upper case, and
 * values are quoted when needed. Expand replaces each $NAME$ of a known variable, and ExpandPath
 * also collapses a doubled backslash at a join. ReportFailure stores a message in LASTERROR.
 */
#include "plugins/core/plugin_variables.h"

#include <gtest/gtest.h>

namespace zev::plugins {
namespace {

TEST(PluginVariablesTest, HandsBackWhatItReceivedWithChangesInPlace) {
  struct Case {
    const char* received;
    const char* name;  // nullptr: nothing set
    const char* value;
    const char* handedBack;
  } cases[] = {
      {"A,1,B,2", nullptr, "", "A,1,B,2"},
      {"A,1,B,2,C", nullptr, "", "A,1,B,2"},                    // a trailing odd item
      {"A,1,B,2", "a", "x", "A,x,B,2"},                          // spelling of the first creation
      {"A,1", "Count", "3", "A,1,COUNT,3"},                      // new names are upper case
      {"A,1", "", "3", "A,1"},                                   // the empty name is never stored
      {"TITLE,\"My Product\",P,", "R", "a \"b\"", "TITLE,\"My Product\",P,,R,\"a \"\"b\"\"\""},
      {"", "X", "", "X,"},
  };
  // Worked case: the value a "b" is handed back quoted, with its quotes doubled. The empty value
  // of P stays an empty field.
  for (const Case& c : cases) {
    PluginVariables variables(c.received);
    if (c.name) variables.Set(c.name, c.value);
    EXPECT_EQ(variables.CommaText(), c.handedBack) << c.received;
  }
}

TEST(PluginVariablesTest, ExpandsByTheEngineRules) {
  const PluginVariables variables("SUPPORTDIR,C:\\Temp\\,NAME,x$OTHER$y,OTHER,1,UNC,\\\\srv\\share");
  struct Case {
    const char* text;
    const char* expanded;
    const char* asPath;
  } cases[] = {
      {"$SUPPORTDIR$\\UsbPresence.dll", "C:\\Temp\\\\UsbPresence.dll", "C:\\Temp\\UsbPresence.dll"},
      {"$name$", "x1y", "x1y"},
      {"$UNKNOWN$ and $OTHER$", "$UNKNOWN$ and 1", "$UNKNOWN$ and 1"},
      {"5$ and $OTHER$", "5$ and 1", "5$ and 1"},
      {"$UNC$\\dir", "\\\\srv\\share\\dir", "\\\\srv\\share\\dir"},
      {"$$", "$$", "$$"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(variables.Expand(c.text), c.expanded) << c.text;
    EXPECT_EQ(variables.ExpandPath(c.text), c.asPath) << c.text;
  }
}

TEST(PluginVariablesTest, ReportsAFailureInTheErrorVariable) {
  PluginVariables variables("LASTERROR,old,A,1");
  variables.ReportFailure("Plug", "it broke");
  // The message is stored as "source: text" in the existing LASTERROR, in its place, quoted
  // because it has a space.
  EXPECT_EQ(variables.CommaText(), "LASTERROR,\"Plug: it broke\",A,1");
}

}  // namespace
}  // namespace zev::plugins
