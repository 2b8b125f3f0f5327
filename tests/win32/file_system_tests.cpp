/*
 * Exercises Win32FileSystem against a real scratch folder. Each fixture owns a fresh
 * test::ScratchFolder and a Win32FileSystem. A test creates entries through the class or through
 * raw Win32 calls, then checks the result with the class's own queries, the ReadBytes and
 * WriteBytes helpers, or the attribute and find APIs. ErrorOf turns a thrown zev::Error into its
 * message so error texts can be matched, and Listing gives a view of a folder that does not depend
 * on enumeration order. A second group saves the PendingFileRenameOperations registry value in
 * PendingRenames before DeleteAtRestart adds to it, and on destruction writes the saved value back
 * or deletes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_file_system.h"
#include "test_support.h"

namespace zev::win32 {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

class Win32FileSystemTest : public ::testing::Test {
 protected:
  // Runs the action and returns the text of the zev::Error it throws; exceptions of other types
  // propagate. When nothing is thrown it records a non-fatal failure and returns an empty string,
  // so the test goes on and its substring checks then fail against that empty text.
  std::string ErrorOf(auto&& action) {
    try {
      action();
    } catch (const Error& error) {
      return error.what();
    }
    ADD_FAILURE() << "no zev::Error thrown";
    return {};
  }

  // Returns pairs of name and folder flag, sorted by name, so comparisons with ElementsAre do not
  // depend on enumeration order; a folder holding sub and a.txt yields ("a.txt", false) then
  // ("sub", true).
  std::vector<std::pair<std::string, bool>> Listing(const std::string& folder) {
    std::vector<std::pair<std::string, bool>> entries;
    for (const auto& entry : files.ListFolder(folder)) entries.emplace_back(entry.name, entry.isFolder);
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  // Declared before files, so the scratch folder is built first and destroyed last.
  test::ScratchFolder scratch;
  Win32FileSystem files;
};

TEST_F(Win32FileSystemTest, WritesThenReadsBackWithSizeAndSeek) {
  const std::string path = scratch / "data.bin";
  {
    // The inner scope destroys the writer before the same path is opened for reading.
    auto output = files.CreateForWriting(path);
    output->Write("0123456789", 10);
    output->Write("abc", 3);
  }
  auto input = files.OpenForReading(path);
  EXPECT_EQ(input->Size(), 13u);
  // Of the 13 bytes, offset 8 leaves "89abc", so a 16-byte read yields only 5 and a further read
  // at the end yields 0.
  input->Seek(8);
  char buffer[16] = {};
  ASSERT_EQ(input->Read(buffer, sizeof(buffer)), 5u);
  EXPECT_EQ(std::string(buffer, 5), "89abc");
  EXPECT_EQ(input->Read(buffer, sizeof(buffer)), 0u);
}

TEST_F(Win32FileSystemTest, CreateForWritingEmptiesAnExistingFile) {
  const std::string path = scratch / "old.txt";
  WriteBytes(path, "a much longer old content");
  // The writer is a temporary destroyed at the end of this statement; 25 old bytes becoming 3
  // shows the file was emptied and not overwritten in place.
  files.CreateForWriting(path)->Write("new", 3);
  EXPECT_EQ(ReadBytes(path), "new");
}

TEST_F(Win32FileSystemTest, OpenErrorsNameTheFileAndTheSystemReason) {
  const std::string missing = scratch / "missing.bin";
  // The message must carry both the path and the system text for the Win32 code, so a reader can
  // tell which file failed and why.
  std::string readError = ErrorOf([&] { files.OpenForReading(missing); });
  EXPECT_THAT(readError, HasSubstr(missing));
  EXPECT_THAT(readError, HasSubstr(SystemErrorText(ERROR_FILE_NOT_FOUND)));

  // A missing parent folder gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND, so the
  // two opens check different system texts.
  const std::string inMissingFolder = scratch / "no-such-folder\\file.bin";
  std::string writeError = ErrorOf([&] { files.CreateForWriting(inMissingFolder); });
  EXPECT_THAT(writeError, HasSubstr(inMissingFolder));
  EXPECT_THAT(writeError, HasSubstr(SystemErrorText(ERROR_PATH_NOT_FOUND)));
}

TEST_F(Win32FileSystemTest, CreateFoldersMakesEveryMissingParent) {
  const std::string deepest = scratch / "a\\b\\c";
  // A trailing backslash is accepted, and every level a, a\b and a\b\c is made in one call.
  EXPECT_TRUE(files.CreateFolders(deepest + "\\"));
  EXPECT_TRUE(files.FolderExists(scratch / "a"));
  EXPECT_TRUE(files.FolderExists(deepest));
  EXPECT_FALSE(files.FileExists(deepest));
  EXPECT_TRUE(files.CreateFolders(deepest)) << "an existing folder counts as created";

  WriteBytes(scratch / "plain-file", "x");
  // A path that runs through an existing file cannot be created, and that file stays a file, not a
  // folder.
  EXPECT_FALSE(files.CreateFolders(scratch / "plain-file\\child"));
  EXPECT_TRUE(files.FileExists(scratch / "plain-file"));
  EXPECT_FALSE(files.FolderExists(scratch / "plain-file"));
}

TEST_F(Win32FileSystemTest, AppendToFileAppendsCreatesAndTruncates) {
  const std::string log = scratch / "setup.log";
  // With false as the last argument the call appends, creating the file on first use; true empties
  // it first, so "three" replaces "onetwo".
  EXPECT_TRUE(files.AppendToFile(log, "one", 3, false));
  EXPECT_TRUE(files.AppendToFile(log, "two", 3, false));
  EXPECT_EQ(ReadBytes(log), "onetwo");
  EXPECT_TRUE(files.AppendToFile(log, "three", 5, true));
  EXPECT_EQ(ReadBytes(log), "three");
  // A missing parent folder is reported as false, not thrown.
  EXPECT_FALSE(files.AppendToFile(scratch / "no-such-folder\\x.log", "x", 1, false));
}

TEST_F(Win32FileSystemTest, AppendToFileWorksWhileAnotherWriterHasTheFileOpen) {
  const std::string log = scratch / "shared.log";
  // Another handle opens the file for writing with read and write sharing and keeps it open, so
  // this test passes only if AppendToFile's own open is compatible with that other writer.
  UniqueHandle otherWriter(CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(otherWriter);
  EXPECT_TRUE(files.AppendToFile(log, "line\r\n", 6, false));
  // Closes the other handle before ReadBytes looks at the file.
  otherWriter.Reset();
  EXPECT_EQ(ReadBytes(log), "line\r\n");
}

TEST_F(Win32FileSystemTest, CopyOverReplacesTheDestination) {
  WriteBytes(scratch / "from", "new content");
  WriteBytes(scratch / "to", "old");
  EXPECT_TRUE(files.CopyOver(scratch / "from", scratch / "to"));
  EXPECT_EQ(ReadBytes(scratch / "to"), "new content");
  // A missing source fails and leaves the destination with its earlier content.
  EXPECT_FALSE(files.CopyOver(scratch / "missing", scratch / "to"));
  EXPECT_EQ(ReadBytes(scratch / "to"), "new content");
}

TEST_F(Win32FileSystemTest, NormalAttributesMakeAReadOnlyHiddenFileRemovable) {
  const std::string path = scratch / "locked.txt";
  WriteBytes(path, "x");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // A read-only file cannot be removed until its attributes are made normal.
  EXPECT_FALSE(files.RemoveFile(path));
  EXPECT_TRUE(files.SetNormalAttributes(path));
  DWORD attributes = GetFileAttributesA(path.c_str());
  // Normal means none of read-only, hidden or system remains set.
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  EXPECT_TRUE(files.RemoveFile(path));
  EXPECT_FALSE(files.FileExists(path));
  // Once the file is gone, both removing it and setting its attributes report false.
  EXPECT_FALSE(files.RemoveFile(path));
  EXPECT_FALSE(files.SetNormalAttributes(path));
}

TEST_F(Win32FileSystemTest, MoveOverReplacesTheDestinationAndRemovesTheSource) {
  WriteBytes(scratch / "state.new", "fresh state");
  WriteBytes(scratch / "state.dat", "an older and longer state");
  // The source replaces a longer destination completely, and afterwards the folder holds only
  // state.dat, with no source or leftover file.
  EXPECT_TRUE(files.MoveOver(scratch / "state.new", scratch / "state.dat"));
  EXPECT_EQ(ReadBytes(scratch / "state.dat"), "fresh state");
  EXPECT_FALSE(files.FileExists(scratch / "state.new"));
  EXPECT_THAT(Listing(scratch.Path()), ElementsAre(Pair("state.dat", false)));

  ASSERT_TRUE(CreateDirectoryA((scratch / "sub").c_str(), nullptr));
  // A move into another folder, to a name that does not exist yet, also works.
  EXPECT_TRUE(files.MoveOver(scratch / "state.dat", scratch / "sub\\moved.dat"));
  EXPECT_EQ(ReadBytes(scratch / "sub\\moved.dat"), "fresh state");
  EXPECT_FALSE(files.FileExists(scratch / "state.dat"));
}

TEST_F(Win32FileSystemTest, MoveOverOfAMissingSourceLeavesTheDestinationAlone) {
  WriteBytes(scratch / "state.dat", "kept");
  EXPECT_FALSE(files.MoveOver(scratch / "missing.new", scratch / "state.dat"));
  EXPECT_EQ(ReadBytes(scratch / "state.dat"), "kept");
}

TEST_F(Win32FileSystemTest, SetHiddenOnAFolderKeepsItAFolder) {
  const std::string folder = scratch / "cache";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  // Hiding must keep FILE_ATTRIBUTE_DIRECTORY; the masks below test each flag on its own.
  EXPECT_TRUE(files.SetHidden(folder));
  DWORD attributes = GetFileAttributesA(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_TRUE(files.FolderExists(folder));
  EXPECT_TRUE(files.SetHidden(folder)) << "hiding twice is fine";
  // A hidden folder still takes new files.
  EXPECT_TRUE(files.AppendToFile(folder + "\\state.dat", "x", 1, true));
}

TEST_F(Win32FileSystemTest, SetHiddenKeepsTheOtherAttributesOfAFile) {
  const std::string path = scratch / "state.dat";
  WriteBytes(path, "x");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // The read-only and archive flags set above must survive, so SetHidden adds to the attributes
  // rather than replacing them.
  EXPECT_TRUE(files.SetHidden(path));
  DWORD attributes = GetFileAttributesA(path.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(files.SetNormalAttributes(path));
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  // A missing path reports false.
  EXPECT_FALSE(files.SetHidden(scratch / "missing"));
}

TEST_F(Win32FileSystemTest, SetCompressionAgreesWithTheCompressedAttribute) {
  const std::string folder = scratch / "cache";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string file = folder + "\\state.dat";
  WriteBytes(file, "x");
  EXPECT_FALSE(files.SetCompression(scratch / "missing", true));
  auto compressed = [](const std::string& path) {
    return (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_COMPRESSED) != 0;
  };
  // any records whether the file system accepted compression for either entry; when it refused
  // both, the test skips instead of passing with nothing checked.
  bool any = false;
  for (const std::string& path : {folder, file}) {
    // The attribute and the way back are checked only when compression is accepted; a refusal is
    // allowed.
    if (files.SetCompression(path, true)) {
      any = true;
      EXPECT_TRUE(compressed(path)) << path;
      EXPECT_TRUE(files.SetCompression(path, false)) << path;
      EXPECT_FALSE(compressed(path)) << path;
    }
    // Whatever the answer, the entry is still there and usable.
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
  // The file's content must survive compressing and uncompressing.
  EXPECT_EQ(ReadBytes(file), "x");
  if (!any) GTEST_SKIP() << "this file system refuses FSCTL_SET_COMPRESSION (Wine does)";
}

TEST_F(Win32FileSystemTest, ListFolderNamesFilesAndFoldersButNotTheDotEntries) {
  WriteBytes(scratch / "a.txt", "a");
  ASSERT_TRUE(CreateDirectoryA((scratch / "sub").c_str(), nullptr));
  EXPECT_THAT(Listing(scratch.Path()), ElementsAre(Pair("a.txt", false), Pair("sub", true)));
  // A trailing backslash on the folder gives the same listing, and the dot entries never appear.
  EXPECT_THAT(Listing(scratch.Path() + "\\"), ElementsAre(Pair("a.txt", false), Pair("sub", true)));
  EXPECT_TRUE(Listing(scratch / "sub").empty());
  // A missing folder lists as empty instead of throwing.
  EXPECT_TRUE(Listing(scratch / "missing").empty());
}

TEST_F(Win32FileSystemTest, RemoveFolderOnlyRemovesEmptyFolders) {
  const std::string folder = scratch / "full";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteBytes(folder + "\\file", "x");
  // A folder with a file in it is not removed; once the file is gone, the folder can be removed.
  EXPECT_FALSE(files.RemoveFolder(folder));
  EXPECT_TRUE(files.RemoveFile(folder + "\\file"));
  EXPECT_TRUE(files.RemoveFolder(folder));
  EXPECT_FALSE(files.FolderExists(folder));
}

TEST_F(Win32FileSystemTest, NamesInTheAnsiCodePageSurviveTheRoundTrip) {
  // The name's bytes are meant in the ANSI code page, so the check only means something where that
  // page is 1252.
  if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252, this system uses " << GetACP();
  const std::string name = "Gr\xFC\xDF" "e \xC9t\xE9.txt";  // "Grüße Été.txt"
  files.CreateForWriting(scratch / name)->Write("x", 1);
  // The listing must give back exactly the bytes the narrow API created the file with.
  EXPECT_THAT(Listing(scratch.Path()), ElementsAre(Pair(name, false)));
  EXPECT_TRUE(files.FileExists(scratch / name));
  // The wide name proves the bytes were read as code page 1252 and not as something else.
  WIN32_FIND_DATAW found{};
  // The pattern matches the single .txt file created above, so FindFirstFileW returns that file.
  std::wstring pattern = std::wstring(scratch.Path().begin(), scratch.Path().end()) + L"\\*.txt";
  UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &found));
  ASSERT_TRUE(search);
  EXPECT_EQ(std::wstring(found.cFileName), L"Gr\u00FC\u00DFe \u00C9t\u00E9.txt");
}

}  // namespace
}  // namespace zev::win32

namespace zev::win32 {
namespace {

// Registry key and value under HKEY_LOCAL_MACHINE that hold the pending rename list.
constexpr const char* kSessionManager = "System\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kPendingRenames = "PendingFileRenameOperations";

// The system's list of renames for the next start, in pairs of source and target (an empty
// target deletes); read and put back without the code under test.
class PendingRenames {
 public:
  // Saves the value as it stands before the test, or nothing when it is absent or cannot be read.
  PendingRenames() { saved_ = Read(); }
  // Writes the saved bytes back as REG_MULTI_SZ, or deletes the value when nothing was saved; if
  // the key cannot be opened for writing, nothing is put back.
  ~PendingRenames() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    UniqueRegistryKey owned(key);
    if (saved_)
      RegSetValueExA(key, kPendingRenames, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(saved_->data()),
                     static_cast<DWORD>(saved_->size()));
    else
      RegDeleteValueA(key, kPendingRenames);
  }
  PendingRenames(const PendingRenames&) = delete;
  PendingRenames& operator=(const PendingRenames&) = delete;

  // Every pair, in order.
  std::vector<std::pair<std::string, std::string>> Pairs() const {
    std::vector<std::string> strings;
    const std::string data = Read().value_or("");
    // Splits the bytes at each NUL. For example, "a\0\0b\0\0\0" gives "a", "", "b", "", "", five
    // strings. Dropping the odd trailing empty one leaves the pairs (a, "") and (b, ""). A missing
    // value reads as "" and gives no pairs.
    for (std::size_t at = 0; at < data.size();) {
      const std::size_t end = std::min(data.find('\0', at), data.size());
      strings.push_back(data.substr(at, end - at));
      at = end + 1;
    }
    // The list ends with an empty string of its own.
    if (!strings.empty() && strings.back().empty() && strings.size() % 2 == 1) strings.pop_back();
    std::vector<std::pair<std::string, std::string>> pairs;
    // A lone last string without a partner is dropped.
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) pairs.emplace_back(strings[i], strings[i + 1]);
    return pairs;
  }

 private:
  static std::optional<std::string> Read() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return std::nullopt;
    UniqueRegistryKey owned(key);
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second may report fewer bytes
    // than that, hence the resize.
    if (RegQueryValueExA(key, kPendingRenames, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string data(size, '\0');
    if (RegQueryValueExA(key, kPendingRenames, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    data.resize(size);
    return data;
  }

  std::optional<std::string> saved_;
};

TEST(Win32DeleteAtRestartTest, AddsDeletionsToThePendingRenameList) {
  test::ScratchFolder scratch;
  PendingRenames pending;
  Win32FileSystem files;
  const std::string program = scratch / "setup.exe";
  const std::string folder = scratch / "cache";
  WriteBytes(program, "program");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const auto before = pending.Pairs();
  EXPECT_TRUE(files.DeleteAtRestart(program));
  EXPECT_TRUE(files.DeleteAtRestart(folder));
  // The list is read only at the next start: a path need not exist yet.
  EXPECT_TRUE(files.DeleteAtRestart(scratch / "missing.exe"));
  auto expected = before;
  for (const std::string& path : {program, folder, scratch / "missing.exe"}) expected.emplace_back("\\??\\" + path, "");
  EXPECT_EQ(pending.Pairs(), expected);
  EXPECT_EQ(ReadBytes(program), "program") << "nothing goes before the restart";
  EXPECT_TRUE(files.FolderExists(folder));
}

}  // namespace
}  // namespace zev::win32
