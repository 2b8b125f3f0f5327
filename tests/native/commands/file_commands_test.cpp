/*
 * Tests of Read from Text File, Write to Text File and Delete Files Recursive on the simulated
 * file system, each case in a fresh harness. Reading keeps one file open between commands, known
 * by its path regardless of letter case or doubled backslashes. Each read puts one line into LINE
 * and sets the end-of-file variable; a "#READALL\" prefix reads everything left at once. Writing
 * adds a single line, leaves the whole file with CR LF line endings, and makes an open read of
 * that file start over. Deleting removes matching files below a folder and reports refused masks
 * through LASTERROR. TreeOf takes a snapshot of a folder, so a case can check that nothing else
 * changed.
 */
#include "setup/commands/file_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::SetVar;

// The line goes to LINE and the end flag to the variable named by endName; an empty endName means
// no end flag is stored.
ScriptCommand Read(const std::string& file, const std::string& endName = "EOF") {
  return {"Read from Text File", {file, "LINE", endName}};
}
// top is flag text, expanded and read as a bool, that chooses the first or the last line.
ScriptCommand Write(const std::string& file, const std::string& text, const std::string& top) {
  return {"Write to Text File", {file, text, top}};
}
ScriptCommand DeleteRecursive(const std::string& mask) { return {"Delete Files Recursive", {mask}}; }

// Every entry below the folder, folders marked with a trailing backslash, in listing order.
std::string TreeOf(platform::FileSystem& files, const std::string& folder, const std::string& prefix = "") {
  std::string tree;
  for (const platform::FolderEntry& entry : files.ListFolder(folder)) {
    tree += prefix + entry.name + (entry.isFolder ? "\\ " : " ");
    if (entry.isFolder && !entry.isReparsePoint)
      tree += TreeOf(files, folder + entry.name + "\\", prefix + entry.name + "\\");
  }
  return tree;
}

// With "a\r\nb\r\nc\r\n", reads 1 and 2 give a and b with EOF FALSE, the third gives c with EOF
// TRUE, and the fourth starts over at a. LF and lone CR endings split the same way, and an empty
// line reads as "". A file without a line break gives "only" on each read with EOF TRUE, and an
// empty file leaves LINE at "before".
TEST(ReadFromTextFileTest, ReadsLineByLineAndStartsAgainAfterTheEnd) {
  struct Case {
    const char* bytes;
    int reads;
    const char* line;
    const char* end;
  } cases[] = {
      {"a\r\nb\r\nc\r\n", 1, "a", "FALSE"},
      {"a\r\nb\r\nc\r\n", 2, "b", "FALSE"},
      {"a\r\nb\r\nc\r\n", 3, "c", "TRUE"},
      {"a\r\nb\r\nc\r\n", 4, "a", "FALSE"},
      {"a\nb\nc", 3, "c", "TRUE"},
      {"a\nb\nc", 4, "a", "FALSE"},
      {"a\rb\rc\r", 2, "b", "FALSE"},
      {"a\rb\rc\r", 3, "c", "TRUE"},
      {"a\r\n\r\nb", 2, "", "FALSE"},
      {"only", 1, "only", "TRUE"},
      {"only", 2, "only", "TRUE"},
      {"", 1, "before", "TRUE"},
      {"", 2, "before", "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.bytes) << " read " << c.reads << " times");
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", c.bytes);
    std::vector<ScriptCommand> script{SetVar("LINE", "before")};
    for (int i = 0; i < c.reads; ++i) script.push_back(Read(R"(C:\t\f.txt)"));
    h.Run(script);
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("LINE"), c.line);
    EXPECT_EQ(h.Value("EOF"), c.end);
  }
}

// What remains is joined with $NEWLINE$ and EOF ends TRUE. A trailing line break adds no empty
// part, but an empty line at the start or between lines does: "a\rb\r\rc" keeps an empty part
// between b and c. The path after the prefix is expanded ($DIR$).
TEST(ReadFromTextFileTest, WholeFileModeJoinsWhatIsLeftWithNewlineMarkers) {
  struct Case {
    const char* bytes;
    int linesReadBefore;
    const char* value;
  } cases[] = {
      {"a\r\nb\r\nc\r\n", 0, "a$NEWLINE$b$NEWLINE$c"},
      {"a\nb\nc", 0, "a$NEWLINE$b$NEWLINE$c"},
      {"a\rb\r\rc", 0, "a$NEWLINE$b$NEWLINE$$NEWLINE$c"},
      {"a\r\nb\r\nc\r\n", 1, "b$NEWLINE$c"},
      {"\r\nb", 0, "$NEWLINE$b"},
      {"", 0, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", c.bytes);
    std::vector<ScriptCommand> script{SetVar("LINE", "before"), SetVar("DIR", R"(C:\t)")};
    for (int i = 0; i < c.linesReadBefore; ++i) script.push_back(Read(R"(C:\t\f.txt)"));
    script.push_back(Read(R"(#READALL\$DIR$\f.txt)"));
    h.Run(script);
    EXPECT_EQ(h.Value("LINE"), c.value);
    EXPECT_EQ(h.Value("EOF"), "TRUE");
  }
}

TEST(ReadFromTextFileTest, WhatCannotBeOpenedIsAtItsEndAndLeavesTheLineAlone) {
  // A missing file, a folder, an empty name, a path ending in a backslash, and the lower-case
  // "#readall\" prefix, which is not taken as #READALL, all count as unopenable. In each case LINE
  // keeps "before", EOF becomes TRUE and no error is raised.
  for (const char* file : {R"(C:\t\missing.txt)", R"(C:\t)", "", R"(C:\t\f.txt\)", R"(#readall\C:\t\f.txt)"}) {
    SCOPED_TRACE(file);
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", "a\r\n");
    h.Run({SetVar("LINE", "before"), SetVar("EOF", "FALSE"), Read(file)});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("LINE"), "before");
    EXPECT_EQ(h.Value("EOF"), "TRUE");
  }
}

TEST(ReadFromTextFileTest, CreatesItsVariablesAndNeedsNoEndOfFileVariable) {
  CommandHarness h;
  h.machine.files.WriteText(R"(C:\t\f.txt)", "a\r\nb\r\n");
  // The missing file's end variable is created under the upper-cased name, and with an empty end
  // name no EOF variable appears while the second read goes on to b.
  h.Run({Read(R"(C:\t\missing.txt)", "MissingEnd"), Read(R"(C:\t\f.txt)", ""), Read(R"(C:\t\f.txt)", "")});
  EXPECT_TRUE(h.Exists("LINE"));
  EXPECT_EQ(h.Value("MISSINGEND"), "TRUE");
  EXPECT_EQ(h.Value("LINE"), "b") << "the file stays open without an end-of-file variable";
  EXPECT_FALSE(h.Exists("EOF"));
}

TEST(ReadFromTextFileTest, OneFileIsOpenAtATimeKnownByItsPathInAnyCase) {
  struct Case {
    const char* name;
    std::vector<ScriptCommand> reads;
    const char* line;
  } cases[] = {
      {"same path in other letters", {Read(R"(C:\t\f.txt)"), Read(R"(c:\T\F.TXT)")}, "2"},
      {"doubled backslashes", {Read(R"(C:\t\f.txt)"), Read(R"(C:\\t\\f.txt)")}, "2"},
      {"whole file after a line", {Read(R"(C:\t\F.txt)"), Read(R"(#READALL\C:\t\f.TXT)")}, "2$NEWLINE$3"},
      {"another file in between", {Read(R"(C:\t\f.txt)"), Read(R"(C:\t\g.txt)"), Read(R"(C:\t\f.txt)")}, "1"},
      {"a missing file in between", {Read(R"(C:\t\f.txt)"), Read(R"(C:\t\no.txt)"), Read(R"(C:\t\f.txt)")}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", "1\r\n2\r\n3\r\n");
    h.machine.files.WriteText(R"(C:\t\g.txt)", "other\r\n");
    h.Run(c.reads);
    EXPECT_EQ(h.Value("LINE"), c.line);
  }
}

TEST(ReadFromTextFileTest, TheEndOfTheScriptClosesTheFile) {
  CommandHarness h;
  h.machine.files.WriteText(R"(C:\t\f.txt)", "1\r\n2\r\n");
  h.Run({Read(R"(C:\t\f.txt)")});
  h.Run({Read(R"(C:\t\f.txt)")});
  EXPECT_EQ(h.Value("LINE"), "1");
}

// "a\nb" with top "-1", read as true, becomes x, a and b, each ended with CR LF, and "a\rb\r" with
// top "false" gets x last. An empty text adds an empty line. The text and the flag are expanded:
// $WORD$ gives "up" and $TOP$ gives "true". The tree check shows that no other file is left beside
// f.txt.
TEST(WriteToTextFileTest, AddsOneLineAtTheTopOrTheEndEndingEveryLineWithCrLf) {
  struct Case {
    const char* before;  // nullptr: no such file
    const char* text;
    const char* top;
    const char* after;
  } cases[] = {
      {nullptr, "x", "TRUE", "x\r\n"},
      {nullptr, "x", "FALSE", "x\r\n"},
      {"", "x", "FALSE", "x\r\n"},
      {"a\r\nb\r\n", "x", "TRUE", "x\r\na\r\nb\r\n"},
      {"a\r\nb\r\n", "x", "FALSE", "a\r\nb\r\nx\r\n"},
      {"a\nb", "x", "-1", "x\r\na\r\nb\r\n"},
      {"a\rb\r", "x", "false", "a\r\nb\r\nx\r\n"},
      {"a\r\n", "", "FALSE", "a\r\n\r\n"},
      {"a\r\n", "$WORD$ here", "$TOP$", "up here\r\na\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.before ? c.before : "(none)") << " + " << c.text << " top " << c.top);
    CommandHarness h;
    h.machine.files.CreateFolders(R"(C:\t)");
    if (c.before) h.machine.files.WriteText(R"(C:\t\f.txt)", c.before);
    h.Run({SetVar("WORD", "up"), SetVar("TOP", "true"), SetVar("DIR", R"(C:\t\)"), Write(R"($DIR$\f.txt)", c.text, c.top)});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.machine.files.ReadText(R"(C:\t\f.txt)"), c.after);
    EXPECT_EQ(TreeOf(h.machine.files, R"(C:\t\)"), "f.txt ") << "nothing left beside it";
  }
}

// A missing folder, a file in use, a folder with the target's name, and a path with no file name
// all leave f.txt and the tree unchanged. They create no folder and raise no runtime error.
TEST(WriteToTextFileTest, AFailedSaveChangesNothingAndReportsNothing) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(sim::SimFileSystem&)> prepare;
  } cases[] = {
      {"folder missing", R"(C:\nowhere\f.txt)", [](sim::SimFileSystem&) {}},
      {"file in use", R"(C:\t\f.txt)", [](sim::SimFileSystem& files) { files.MarkInUse(R"(C:\t\f.txt)"); }},
      {"a folder of that name", R"(C:\t\sub)", [](sim::SimFileSystem& files) { files.CreateFolders(R"(C:\t\sub)"); }},
      {"no file name", R"(C:\t\)", [](sim::SimFileSystem&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", "old\r\n");
    c.prepare(h.machine.files);
    const std::string before = TreeOf(h.machine.files, R"(C:\t\)");
    h.Run({Write(c.file, "new", "FALSE")});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.machine.files.ReadText(R"(C:\t\f.txt)"), "old\r\n");
    EXPECT_EQ(TreeOf(h.machine.files, R"(C:\t\)"), before);
    EXPECT_FALSE(h.machine.files.FolderExists(R"(C:\nowhere)"));
  }
}

// The file loses its hidden attribute and the line is appended after the old content.
TEST(WriteToTextFileTest, AHiddenFileIsMadeNormalAndWritten) {
  CommandHarness h;
  h.machine.files.WriteText(R"(C:\t\f.txt)", "old\r\n");
  ASSERT_TRUE(h.machine.files.SetHidden(R"(C:\t\f.txt)"));
  h.Run({Write(R"(C:\t\f.txt)", "new", "FALSE")});
  EXPECT_EQ(h.machine.files.ReadText(R"(C:\t\f.txt)"), "old\r\nnew\r\n");
  EXPECT_FALSE(h.machine.files.IsHidden(R"(C:\t\f.txt)"));
}

TEST(WriteToTextFileTest, WritingTheFileBeingReadStartsItsReadingAgain) {
  struct Case {
    const char* written;
    const char* line;
    const char* end;
  } cases[] = {
      {R"(C:\t\f.txt)", "1", "FALSE"},
      {R"(c:\T\F.TXT)", "1", "FALSE"},
      {R"(C:\t\other.txt)", "2", "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    CommandHarness h;
    h.machine.files.WriteText(R"(C:\t\f.txt)", "1\r\n2\r\n");
    h.Run({Read(R"(C:\t\f.txt)"), Write(c.written, "3", "FALSE"), Read(R"(C:\t\f.txt)")});
    EXPECT_EQ(h.Value("LINE"), c.line);
    EXPECT_EQ(h.Value("EOF"), c.end);
  }
}

// C:\d with files, nested sub-folders and an empty one; C:\keep.txt outside it.
void MakeTree(sim::SimFileSystem& files) {
  // The names mix .txt files and names ending in installer.exe at several depths, and v\w holds
  // only an installer.
  for (const char* file : {R"(C:\keep.txt)", R"(C:\d\a.txt)", R"(C:\d\setup installer.exe)", R"(C:\d\s\x.txt)",
                           R"(C:\d\s\oldinstaller.exe)", R"(C:\d\s\t\y.txt)", R"(C:\d\v\w\installer.exe)"})
    files.WriteText(file, "x");
  files.CreateFolders(R"(C:\d\u)");
}

// C:\d itself stays in every case. With "*installer.exe", the three installer files go, v\w and
// then v are removed once empty, and s and s\t remain because they keep .txt files. "$D$" and
// doubled backslashes name the same folder. With C:\d\s\*.* only s's contents go, and s itself
// stays, empty. A missing folder changes nothing, and LASTERROR stays empty.
TEST(DeleteFilesRecursiveTest, DeletesMatchingFilesAndEmptiedFoldersButKeepsTheMasksFolder) {
  struct Case {
    const char* mask;
    const char* left;
  } cases[] = {
      {R"(C:\d\*.*)", ""},
      {R"($D$\*.*)", ""},
      {R"(C:\\d\\*.*)", ""},
      {R"(C:\d\*installer.exe)", R"(a.txt s\ s\t\ s\t\y.txt s\x.txt )"},
      {R"(C:\d\*.txt)", R"(s\ s\oldinstaller.exe setup installer.exe v\ v\w\ v\w\installer.exe )"},
      {R"(C:\d\s\*.*)",
       R"(a.txt s\ setup installer.exe u\ v\ v\w\ v\w\installer.exe )"},
      {R"(C:\d\nothing.here)",
       R"(a.txt s\ s\oldinstaller.exe s\t\ s\t\y.txt s\x.txt setup installer.exe v\ v\w\ v\w\installer.exe )"},
      {R"(C:\missing\*.*)", R"(a.txt s\ s\oldinstaller.exe s\t\ s\t\y.txt s\x.txt setup installer.exe u\ v\ v\w\ v\w\installer.exe )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    CommandHarness h;
    MakeTree(h.machine.files);
    h.Run({SetVar("D", R"(C:\d)"), DeleteRecursive(c.mask)});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_TRUE(h.machine.files.FolderExists(R"(C:\d)"));
    EXPECT_EQ(TreeOf(h.machine.files, R"(C:\d\)"), c.left);
    EXPECT_TRUE(h.machine.files.FileExists(R"(C:\keep.txt)"));
    EXPECT_EQ(h.Value("LASTERROR"), "");
  }
}

// An empty mask, a mask without a folder, a drive root and a UNC share root are refused once the
// mask is expanded and "." and ".." are resolved. Nothing is deleted and no runtime error is
// raised. LASTERROR quotes the mask as expanded but as written otherwise: C:\$NOTHING$\*.* shows
// as C:\*.*, while C:\d\..\*.* keeps its dots.
TEST(DeleteFilesRecursiveTest, RefusesAMaskWithoutAFolderBelowARoot) {
  struct Case {
    const char* mask;
    const char* error;
  } cases[] = {
      {"", "Delete Files Recursive refused an empty file mask"},
      {"$NOTHING$", "Delete Files Recursive refused an empty file mask"},
      {"*.*", "Delete Files Recursive refused the file mask '*.*': it names no folder"},
      {"C:*.*", "Delete Files Recursive refused the file mask 'C:*.*': it names no folder"},
      {R"($NOTHING$\*.*)", R"(Delete Files Recursive refused the file mask '\*.*': its folder is the root of a drive)"},
      {R"(C:\*.*)", R"(Delete Files Recursive refused the file mask 'C:\*.*': its folder is the root of a drive)"},
      {R"(c:\*.txt)", R"(Delete Files Recursive refused the file mask 'c:\*.txt': its folder is the root of a drive)"},
      {R"(C:\$NOTHING$\*.*)", R"(Delete Files Recursive refused the file mask 'C:\*.*': its folder is the root of a drive)"},
      {R"(C:\d\..\*.*)", R"(Delete Files Recursive refused the file mask 'C:\d\..\*.*': its folder is the root of a drive)"},
      {R"(C:\.\*.*)", R"(Delete Files Recursive refused the file mask 'C:\.\*.*': its folder is the root of a drive)"},
      {R"(\\server\share\*.*)", R"(Delete Files Recursive refused the file mask '\\server\share\*.*': its folder is the root of a drive)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    CommandHarness h;
    MakeTree(h.machine.files);
    const std::string before = TreeOf(h.machine.files, R"(C:\d\)");
    h.Run({SetVar("NOTHING", ""), DeleteRecursive(c.mask)});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(TreeOf(h.machine.files, R"(C:\d\)"), before);
    EXPECT_TRUE(h.machine.files.FileExists(R"(C:\keep.txt)"));
    EXPECT_EQ(h.Value("LASTERROR"), c.error);
  }
}

// The file in use stays, so s\t and s holding it are kept, and the rest goes without an error.
TEST(DeleteFilesRecursiveTest, GoesOnPastWhatCannotBeDeleted) {
  CommandHarness h;
  MakeTree(h.machine.files);
  h.machine.files.MarkInUse(R"(C:\d\s\t\y.txt)");
  h.Run({DeleteRecursive(R"(C:\d\*.*)")});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(TreeOf(h.machine.files, R"(C:\d\)"), R"(s\ s\t\ s\t\y.txt )");
}

// Each junction is deleted as a link. The one into C:\Outside leaves kept.txt there, and the one
// pointing back at C:\d is not followed into a loop.
TEST(DeleteFilesRecursiveTest, RemovesAJunctionAsALinkAndNothingItLeadsTo) {
  CommandHarness h;
  MakeTree(h.machine.files);
  h.machine.files.WriteText(R"(C:\Outside\kept.txt)", "kept");
  ASSERT_TRUE(h.machine.files.CreateJunction(R"(C:\d\s\out)", R"(C:\Outside)"));
  ASSERT_TRUE(h.machine.files.CreateJunction(R"(C:\d\loop)", R"(C:\d)"));
  h.Run({DeleteRecursive(R"(C:\d\*.*)")});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(TreeOf(h.machine.files, R"(C:\d\)"), "");
  EXPECT_EQ(TreeOf(h.machine.files, R"(C:\Outside\)"), "kept.txt ");
}

}  // namespace
}  // namespace zev
