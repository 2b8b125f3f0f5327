// The file system as the engine relies on it: one table of cases, each a series of calls with
// the answers Windows gives, run against every file-system side this program links.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "contract_params.h"
#include "setup/platform/error.h"

namespace zev::contract {
namespace {

using platform::FileSystem;
using platform::FolderEntry;

// Each kind of step a case can take. RunStep maps each kind to FileSystem calls, except IsHidden,
// which it asks of the side.
enum class Call {
  CreateFolders,
  Write,   // CreateForWriting, then one Write
  Append,  // AppendToFile
  // AppendToFile with its truncating flag set: the file is emptied or created first.
  // AppendingCreatesThenExtends expects ef after ab and cd, and gh in a new file.
  AppendTruncating,
  Read,  // OpenForReading, Size, Seek, Read
  FileExists,
  FolderExists,
  // CopyOver and MoveOver replace an existing destination file, as the Copy and Move cases expect.
  CopyOver,
  MoveOver,
  SetNormalAttributes,
  SetHidden,
  IsHidden,  // asks the side: the interface cannot
  RemoveFile,
  RemoveFolder,
  MoveFolder,
  ListFolder,
  ShortPath,
};

// The names shown in the SCOPED_TRACE of a failing step. Write and Read show the first FileSystem
// call they make.
const char* CallName(Call call) {
  switch (call) {
    case Call::CreateFolders: return "CreateFolders";
    case Call::Write: return "CreateForWriting";
    case Call::Append: return "AppendToFile";
    case Call::AppendTruncating: return "AppendToFile truncating";
    case Call::Read: return "OpenForReading";
    case Call::FileExists: return "FileExists";
    case Call::FolderExists: return "FolderExists";
    case Call::CopyOver: return "CopyOver";
    case Call::MoveOver: return "MoveOver";
    case Call::SetNormalAttributes: return "SetNormalAttributes";
    case Call::SetHidden: return "SetHidden";
    case Call::IsHidden: return "hidden?";
    case Call::RemoveFile: return "RemoveFile";
    case Call::RemoveFolder: return "RemoveFolder";
    case Call::MoveFolder: return "MoveFolder";
    case Call::ListFolder: return "ListFolder";
    case Call::ShortPath: return "ShortPath";
  }
  // Reached only for a value outside the enum, since every enumerator returns above.
  return "?";
}

// One call and the answer it must give. Paths: %S% stands for the case's scratch folder, %X%
// for a drive letter (with colon) that does not exist; in an expected short path %s% stands for
// the scratch folder's own short form.
struct Step {
  Call call;
  // Holds %S% and %X% unreplaced; RunStep resolves them through Path only when the step runs.
  std::string path;
  std::string bytes;          // written, or expected to be read from offset on
  bool answer = true;         // of the calls answering a bool; Write and Read: false = zev::Error
  std::string destination;    // of a copy or move
  std::uint64_t offset = 0;   // where a read starts
  std::vector<FolderEntry> entries;  // a listing, in any order
};

// Steps are built by aggregate initialisation, so values follow the field order: call, path,
// bytes, answer, destination, offset, entries.
Step Creates(std::string path, bool answer = true) { return {Call::CreateFolders, std::move(path), {}, answer}; }
Step Writes(std::string path, std::string bytes) { return {Call::Write, std::move(path), std::move(bytes)}; }
// The bytes are never written, because a failing Write step only checks that CreateForWriting
// throws.
Step CannotWrite(std::string path) { return {Call::Write, std::move(path), "x", false}; }
Step Appends(std::string path, std::string bytes, bool answer = true) {
  return {Call::Append, std::move(path), std::move(bytes), answer};
}
Step AppendsTruncating(std::string path, std::string bytes, bool answer = true) {
  return {Call::AppendTruncating, std::move(path), std::move(bytes), answer};
}
// bytes are the expected contents from offset to the end; for example, Reads(path, "789", 7) on a
// file holding 0123456789.
Step Reads(std::string path, std::string bytes, std::uint64_t offset = 0) {
  return {Call::Read, std::move(path), std::move(bytes), true, {}, offset};
}
Step CannotRead(std::string path) { return {Call::Read, std::move(path), {}, false}; }
Step IsFile(std::string path, bool answer) { return {Call::FileExists, std::move(path), {}, answer}; }
Step IsFolder(std::string path, bool answer) { return {Call::FolderExists, std::move(path), {}, answer}; }
Step Copies(std::string from, std::string to, bool answer) {
  return {Call::CopyOver, std::move(from), {}, answer, std::move(to)};
}
Step Moves(std::string from, std::string to, bool answer) {
  return {Call::MoveOver, std::move(from), {}, answer, std::move(to)};
}
Step Normalises(std::string path, bool answer) { return {Call::SetNormalAttributes, std::move(path), {}, answer}; }
Step Hides(std::string path, bool answer) { return {Call::SetHidden, std::move(path), {}, answer}; }
Step IsHidden(std::string path, bool answer) { return {Call::IsHidden, std::move(path), {}, answer}; }
Step RemovesFile(std::string path, bool answer) { return {Call::RemoveFile, std::move(path), {}, answer}; }
Step RemovesFolder(std::string path, bool answer) { return {Call::RemoveFolder, std::move(path), {}, answer}; }
Step MovesFolder(std::string from, std::string to, bool answer) {
  return {Call::MoveFolder, std::move(from), {}, answer, std::move(to)};
}
Step Lists(std::string path, std::vector<FolderEntry> entries) {
  return {Call::ListFolder, std::move(path), {}, true, {}, 0, std::move(entries)};
}

// The expected short path travels in bytes, and RunStep resolves %S%, %X% and %s% in it. An empty
// expectation requires ShortPath to answer an empty string.
Step Shortens(std::string path, std::string shortPath) {
  return {Call::ShortPath, std::move(path), std::move(shortPath)};
}

// The second member is isFolder, which Describe reads to mark folders.
FolderEntry File(std::string name) { return {std::move(name), false}; }
FolderEntry Folder(std::string name) { return {std::move(name), true}; }

// One named contract case. Its steps run in order against a single side made for this case, so
// later steps see what earlier ones left.
struct Case {
  std::string name;
  std::vector<Step> steps;
  // Why Wine answers otherwise than Windows; such a case is skipped under Wine.
  const char* wineDiffers = nullptr;
};

// Prints only the name, so a failure identifies its case without dumping every step.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

using namespace std::string_literals;

// Each case starts from an empty scratch folder, and its later steps rely on the files and folders
// its earlier steps made.
std::vector<Case> Cases() {
  // The s suffix makes the test bytes a std::string of full length, so the embedded NUL and the
  // bytes after it are written and compared. Built from a plain literal, the string would end at
  // the NUL.
  return {
      {"WrittenBytesReadBackUnchanged",
       {Writes("%S%\\data.bin", "line\r\nnul \0 high \xFF end"s),
        Reads("%S%\\data.bin", "line\r\nnul \0 high \xFF end"s),
        Writes("%S%\\empty.bin", ""), Reads("%S%\\empty.bin", "")}},
      // Read answers fewer bytes than asked only at the end of the file.
      {"ReadingFromAnOffsetStopsAtTheEnd",
       {Writes("%S%\\digits.txt", "0123456789"), Reads("%S%\\digits.txt", "789", 7),
        Reads("%S%\\digits.txt", "", 10)}},
      {"CreatingForWritingEmptiesAnExistingFile",
       {Writes("%S%\\file.txt", "a longer first content"), Writes("%S%\\file.txt", "short"),
        Reads("%S%\\file.txt", "short")}},
      {"AppendingCreatesThenExtends",
       {Appends("%S%\\log.txt", "ab"), Appends("%S%\\log.txt", "cd"), Reads("%S%\\log.txt", "abcd"),
        AppendsTruncating("%S%\\log.txt", "ef"), Reads("%S%\\log.txt", "ef"),
        AppendsTruncating("%S%\\new.txt", "gh"), Reads("%S%\\new.txt", "gh")}},
      {"AppendingIntoAMissingFolderFails",
       {Appends("%S%\\missing\\log.txt", "x", false), IsFolder("%S%\\missing", false),
        IsFile("%S%\\missing\\log.txt", false)}},
      {"OpeningWhatIsNoFileThrows",
       {CannotRead("%S%\\missing.txt"), Creates("%S%\\folder"), CannotRead("%S%\\folder"),
        CannotWrite("%S%\\missing\\new.txt"), CannotWrite("%S%\\folder"), IsFolder("%S%\\folder", true)}},
      {"FilesAndFoldersAreToldApart",
       {Creates("%S%\\folder"), Writes("%S%\\file.txt", "x"),
        IsFile("%S%\\file.txt", true), IsFolder("%S%\\file.txt", false),
        IsFolder("%S%\\folder", true), IsFile("%S%\\folder", false),
        IsFile("%S%\\missing", false), IsFolder("%S%\\missing", false)}},
      {"NamesIgnoreCaseAndKeepTheirSpelling",
       {Creates("%S%\\Mixed"), Writes("%S%\\Mixed\\File.TXT", "one"),
        IsFile("%S%\\MIXED\\file.txt", true), IsFolder("%S%\\mixed", true), Reads("%S%\\mixed\\FILE.TXT", "one"),
        Writes("%S%\\MIXED\\file.txt", "two"), Appends("%S%\\mixed\\FILE.txt", "!"),
        Reads("%S%\\Mixed\\File.TXT", "two!"),
        Lists("%S%\\mixed", {File("File.TXT")}), Lists("%S%", {Folder("Mixed")})}},
      {"CreatesNestedFolders",
       {Creates("%S%\\a\\b\\c"), IsFolder("%S%\\a", true), IsFolder("%S%\\a\\b\\c", true),
        Creates("%S%\\a\\b\\c"),
        Creates("%S%\\d\\e\\"), IsFolder("%S%\\d\\e", true),
        Creates("%S%/f/g"), IsFolder("%S%\\f\\g", true)}},
      {"CannotCreateFoldersOverAFileOrOnAMissingDrive",
       {Writes("%S%\\file", "x"), Creates("%S%\\file", false), Creates("%S%\\file\\sub", false),
        Reads("%S%\\file", "x"),
        Creates("%X%\\Folder", false), IsFolder("%X%\\Folder", false)}},
      {"TrailingBackslashNamesAFolder",
       {Creates("%S%\\folder"), Writes("%S%\\folder\\file.txt", "x"),
        IsFolder("%S%\\folder\\", true), Lists("%S%\\folder\\", {File("file.txt")}),
        IsFile("%S%\\folder\\file.txt\\", false), CannotRead("%S%\\folder\\file.txt\\"),
        CannotWrite("%S%\\folder\\file.txt\\"), Appends("%S%\\folder\\file.txt\\", "y", false),
        RemovesFile("%S%\\folder\\file.txt\\", false),
        Copies("%S%\\folder\\file.txt\\", "%S%\\copy.txt", false),
        Moves("%S%\\folder\\file.txt\\", "%S%\\moved.txt", false),
        Copies("%S%\\folder\\file.txt", "%S%\\copy.txt\\", false),
        Moves("%S%\\folder\\file.txt", "%S%\\moved.txt\\", false),
        Reads("%S%\\folder\\file.txt", "x"), Lists("%S%", {Folder("folder")})}},
      {"EmptyPathNamesNothing",
       {IsFile("", false), IsFolder("", false), Creates("", false), CannotRead("")}},
      {"DotsAndSlashesAreResolved",
       {Creates("%S%\\a"), Writes("%S%\\a\\..\\b.txt", "b"), IsFile("%S%\\b.txt", true),
        Reads("%S%/./a/../b.txt", "b"), IsFile("%S%\\a\\b.txt", false)}},
      {"CopyReplacesTheDestination",
       {Writes("%S%\\source.txt", "new"), Writes("%S%\\target.txt", "old"),
        Copies("%S%\\source.txt", "%S%\\target.txt", true),
        Reads("%S%\\target.txt", "new"), Reads("%S%\\source.txt", "new"),
        Creates("%S%\\sub"), Copies("%S%\\source.txt", "%S%\\sub\\copy.txt", true),
        Reads("%S%\\sub\\copy.txt", "new")}},
      {"CopyFailsWithoutASourceFileOrATargetFolder",
       {Writes("%S%\\target.txt", "old"),
        Copies("%S%\\missing.txt", "%S%\\target.txt", false), Reads("%S%\\target.txt", "old"),
        Copies("%S%\\target.txt", "%S%\\missing\\copy.txt", false), IsFolder("%S%\\missing", false),
        Creates("%S%\\folder"), Copies("%S%\\folder", "%S%\\copy", false),
        IsFolder("%S%\\copy", false), IsFile("%S%\\copy", false)}},
      {"MoveReplacesAnExistingFile",
       {Writes("%S%\\source.txt", "new"), Writes("%S%\\target.txt", "old"),
        Moves("%S%\\source.txt", "%S%\\target.txt", true),
        IsFile("%S%\\source.txt", false), Reads("%S%\\target.txt", "new"),
        Creates("%S%\\sub"), Moves("%S%\\target.txt", "%S%\\SUB\\moved.txt", true),
        Lists("%S%\\sub", {File("moved.txt")}), Lists("%S%", {Folder("sub")})}},
      {"FailedMoveLeavesBothAsTheyWere",
       {Writes("%S%\\source.txt", "new"), Writes("%S%\\target.txt", "old"),
        Moves("%S%\\missing.txt", "%S%\\target.txt", false), Reads("%S%\\target.txt", "old"),
        Creates("%S%\\folder"), Moves("%S%\\source.txt", "%S%\\folder", false), IsFolder("%S%\\folder", true),
        Moves("%S%\\source.txt", "%S%\\missing\\moved.txt", false), Reads("%S%\\source.txt", "new")}},
      {"HiddenIsSetAndCleared",
       {Writes("%S%\\file.txt", "x"), Hides("%S%\\file.txt", true), IsHidden("%S%\\FILE.TXT", true),
        IsFile("%S%\\file.txt", true), Reads("%S%\\file.txt", "x"), Hides("%S%\\file.txt", true),
        Normalises("%S%\\file.txt", true), IsHidden("%S%\\file.txt", false),
        Creates("%S%\\folder"), Hides("%S%\\folder", true), IsHidden("%S%\\folder", true),
        IsFolder("%S%\\folder", true), Lists("%S%", {File("file.txt"), Folder("folder")}),
        Hides("%S%\\missing", false), Normalises("%S%\\missing", false)}},
      {"MovedFileKeepsItsHiddenAttribute",
       {Writes("%S%\\source.txt", "x"), Hides("%S%\\source.txt", true),
        Moves("%S%\\source.txt", "%S%\\target.txt", true), IsHidden("%S%\\target.txt", true),
        Writes("%S%\\source.txt", "y"), IsHidden("%S%\\source.txt", false)}},
      {"CopyOfAHiddenFileIsHidden",
       {Writes("%S%\\source.txt", "x"), Hides("%S%\\source.txt", true),
        Copies("%S%\\source.txt", "%S%\\copy.txt", true), IsHidden("%S%\\copy.txt", true),
        Reads("%S%\\copy.txt", "x")}},
      // CreateFile with CREATE_ALWAYS and CopyFile refuse to replace a hidden file; opening it to
      // append is fine.
      {"ReplacingAHiddenFileIsRefused",
       {Writes("%S%\\hidden.txt", "old"), Hides("%S%\\hidden.txt", true),
        CannotWrite("%S%\\hidden.txt"), AppendsTruncating("%S%\\hidden.txt", "new", false),
        Writes("%S%\\source.txt", "new"), Copies("%S%\\source.txt", "%S%\\hidden.txt", false),
        Reads("%S%\\hidden.txt", "old"), Appends("%S%\\hidden.txt", "+"), Reads("%S%\\hidden.txt", "old+"),
        Normalises("%S%\\hidden.txt", true), Copies("%S%\\source.txt", "%S%\\hidden.txt", true),
        Reads("%S%\\hidden.txt", "new")},
       "Wine 8 replaces a hidden file where Windows answers access denied"},
      {"RemovesFilesAndEmptyFolders",
       {Writes("%S%\\file.txt", "x"), Creates("%S%\\folder\\sub"),
        RemovesFile("%S%\\folder", false), RemovesFolder("%S%\\file.txt", false),
        RemovesFolder("%S%\\folder", false), RemovesFolder("%S%\\folder\\SUB", true),
        RemovesFolder("%S%\\folder", true), IsFolder("%S%\\folder", false), RemovesFolder("%S%\\folder", false),
        RemovesFile("%S%\\FILE.txt", true), IsFile("%S%\\file.txt", false), RemovesFile("%S%\\file.txt", false),
        Writes("%S%\\hidden.txt", "x"), Hides("%S%\\hidden.txt", true), RemovesFile("%S%\\hidden.txt", true)}},
      {"MovedFolderTakesItsContentsAndAttributes",
       {Creates("%S%\\from\\sub"), Writes("%S%\\from\\sub\\file.txt", "x"), Writes("%S%\\from\\top.txt", "y"),
        Hides("%S%\\from", true), Hides("%S%\\from\\top.txt", true),
        MovesFolder("%S%\\FROM", "%S%\\To", true), IsFolder("%S%\\from", false),
        Reads("%S%\\to\\sub\\file.txt", "x"), Reads("%S%\\to\\top.txt", "y"),
        IsHidden("%S%\\to", true), IsHidden("%S%\\to\\top.txt", true), IsHidden("%S%\\to\\sub", false),
        Lists("%S%", {Folder("To")}), Lists("%S%\\to", {Folder("sub"), File("top.txt")})}},
      {"FolderMoveNeverReplacesAndNeedsAFolder",
       {Creates("%S%\\from"), Writes("%S%\\from\\file.txt", "x"), Creates("%S%\\taken"),
        Writes("%S%\\file.txt", "f"),
        MovesFolder("%S%\\from", "%S%\\taken", false), MovesFolder("%S%\\from", "%S%\\file.txt", false),
        MovesFolder("%S%\\from", "%S%\\missing\\to", false), MovesFolder("%S%\\file.txt", "%S%\\moved", false),
        MovesFolder("%S%\\missing", "%S%\\moved", false),
        Reads("%S%\\from\\file.txt", "x"), Reads("%S%\\file.txt", "f"),
        Lists("%S%", {Folder("from"), Folder("taken"), File("file.txt")}), Lists("%S%\\taken", {})}},
      {"ListsTheEntriesOfAFolder",
       {Creates("%S%\\list\\Sub\\Deeper"), Writes("%S%\\list\\a.txt", "a"), Writes("%S%\\list\\B.dat", "b"),
        Lists("%S%\\list", {File("a.txt"), File("B.dat"), Folder("Sub")}),
        Lists("%S%\\list\\sub", {Folder("Deeper")}), Lists("%S%\\list\\Sub\\Deeper", {}),
        Lists("%S%\\missing", {}), Lists("%S%\\list\\a.txt", {})}},
      // Names are asked in the spelling they were made with: Wine answers a name that fits 8.3
      // in the disk's spelling, which the engine does not rely on.
      {"ShortPathKeepsNamesThatFit83AndNeedsAnExistingPath",
       {Creates("%S%\\Dir"), Writes("%S%\\Dir\\File.txt", "x"),
        Shortens("%S%\\Dir\\File.txt", "%s%\\Dir\\File.txt"), Shortens("%S%\\Dir\\", "%s%\\Dir\\"),
        Shortens("%S%\\Dir\\missing.txt", ""), Shortens("%X%\\File.txt", "")}},
      {"ShortPathGivesTheNumberedShortNames",
       {Creates("%S%\\Program Files"), Creates("%S%\\Program Files (x86)"),
        Writes("%S%\\Program Files\\Readme File.txt", "x"),
        Shortens("%S%\\Program Files\\Readme File.txt", "%s%\\PROGRA~1\\README~1.TXT"),
        Shortens("%S%\\Program Files (x86)", "%s%\\PROGRA~2")},
       "Wine 8 makes a short name from a hash of the long name (PROG~FBU, READ~GOE.TXT)"},
  };
}

std::string Describe(std::vector<FolderEntry> entries) {
  std::string text = "{";
  for (const FolderEntry& entry : entries) text += " " + entry.name + (entry.isFolder ? "\\" : "");
  return text + " }";
}

// Orders by name and then by folder flag, so listings given in any order compare equal.
// std::string comparison is case-sensitive, so the spelling must match exactly: Sub and sub are
// different entries.
std::vector<FolderEntry> Sorted(std::vector<FolderEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return std::tie(a.name, a.isFolder) < std::tie(b.name, b.isFolder);
  });
  return entries;
}

// Comparing the rendered texts means duplicates count, so a listing with an entry twice does not
// match one with it once.
bool SameEntries(const std::vector<FolderEntry>& a, const std::vector<FolderEntry>& b) {
  return Describe(Sorted(a)) == Describe(Sorted(b));
}

// The bytes from offset to the end, asking for one more than there can be.
std::string ReadFile(FileSystem& files, const std::string& path, std::uint64_t offset) {
  // For a missing path or a folder, this throws zev::Error. RunStep catches that for steps that
  // expect a successful read.
  auto input = files.OpenForReading(path);
  const std::uint64_t size = input->Size();
  // Returned in place of the bytes, so an offset past the end fails the comparison with this text
  // instead of seeking.
  if (offset > size) return "offset beyond the end";
  input->Seek(offset);
  // One byte more than remains: for offset 7 in a 10-byte file, 3 bytes remain and the buffer
  // holds 4. Read must stop at 3, which shows it answers fewer bytes only at the end.
  std::string bytes(static_cast<std::size_t>(size - offset) + 1, '\0');
  // Shrinks the buffer to the count Read answers, so an over-long read shows as extra text and a
  // short one as missing text.
  bytes.resize(input->Read(bytes.data(), bytes.size()));
  return bytes;
}

// One test instance per pair of side and case. The fixture makes its own side, so every case gets
// a fresh scratch folder.
class FileSystemContract : public ContractTest<FileSystemSide, Case> {
 protected:
  // Replaces %S% with the scratch folder and %X% with the missing drive. %s% is left for the
  // ShortPath step, which alone knows the short form.
  std::string Path(const std::string& spec) const {
    return Replaced(Replaced(spec, "%S%", side_->ScratchFolder()), "%X%", side_->MissingDrive());
  }

  void RunStep(const Step& step) {
    FileSystem& files = side_->Files();
    const std::string path = Path(step.path);
    switch (step.call) {
      case Call::CreateFolders: EXPECT_EQ(files.CreateFolders(path), step.answer); break;
      case Call::Write:
        // A successful Write step checks only that neither call throws; later Read steps check the
        // contents.
        if (step.answer) {
          EXPECT_NO_THROW(files.CreateForWriting(path)->Write(step.bytes.data(), step.bytes.size()));
        } else {
          // Only opening must throw here; nothing is written.
          EXPECT_THROW(files.CreateForWriting(path), Error);
        }
        break;
      case Call::Append:
      case Call::AppendTruncating:
        // The fourth argument chooses truncation, so Append and AppendTruncating share this one
        // call.
        EXPECT_EQ(files.AppendToFile(path, step.bytes.data(), step.bytes.size(),
                                     step.call == Call::AppendTruncating),
                  step.answer);
        break;
      case Call::Read:
        if (step.answer) {
          // Catching the error reports its text as a failure of this step and lets the remaining
          // steps run, instead of ending the test body.
          try {
            EXPECT_EQ(ReadFile(files, path, step.offset), step.bytes);
          } catch (const Error& error) {
            ADD_FAILURE() << "reading threw: " << error.what();
          }
        } else {
          EXPECT_THROW(files.OpenForReading(path), Error);
        }
        break;
      case Call::FileExists: EXPECT_EQ(files.FileExists(path), step.answer); break;
      case Call::FolderExists: EXPECT_EQ(files.FolderExists(path), step.answer); break;
      case Call::CopyOver: EXPECT_EQ(files.CopyOver(path, Path(step.destination)), step.answer); break;
      case Call::MoveOver: EXPECT_EQ(files.MoveOver(path, Path(step.destination)), step.answer); break;
      case Call::SetNormalAttributes: EXPECT_EQ(files.SetNormalAttributes(path), step.answer); break;
      case Call::SetHidden: EXPECT_EQ(files.SetHidden(path), step.answer); break;
      // Asks the side, because the interface can set the hidden attribute but not read it.
      case Call::IsHidden: EXPECT_EQ(side_->IsHidden(path), step.answer); break;
      case Call::RemoveFile: EXPECT_EQ(files.RemoveFile(path), step.answer); break;
      case Call::RemoveFolder: EXPECT_EQ(files.RemoveFolder(path), step.answer); break;
      case Call::MoveFolder: EXPECT_EQ(files.MoveFolder(path, Path(step.destination)), step.answer); break;
      case Call::ShortPath:
        // %s% becomes the scratch folder's short path as this same side answers it, so the
        // expectation holds wherever the scratch folder lives. For example, %s%\PROGRA~2 becomes
        // that short path followed by \PROGRA~2.
        EXPECT_EQ(files.ShortPath(path), Replaced(Path(step.bytes), "%s%", files.ShortPath(side_->ScratchFolder())));
        break;
      case Call::ListFolder: {
        // The listing is compared only after sorting, so the order in which a side lists entries
        // does not matter.
        const auto entries = files.ListFolder(path);
        EXPECT_TRUE(SameEntries(entries, step.entries))
            << "listed " << Describe(Sorted(entries)) << ", expected " << Describe(Sorted(step.entries));
        break;
      }
    }
  }

  // Made from the side maker in this test's parameter when the fixture is constructed, before the
  // test body runs.
  std::unique_ptr<FileSystemSide> side_ = std::get<0>(GetParam()).make();
};

// A case with wineDiffers is skipped only when RunningUnderWine. Every other case runs all its
// steps and keeps going after a failed EXPECT.
TEST_P(FileSystemContract, Holds) {
  const Case& contractCase = std::get<1>(GetParam());
  if (contractCase.wineDiffers && RunningUnderWine()) GTEST_SKIP() << contractCase.wineDiffers;
  for (std::size_t index = 0; index < contractCase.steps.size(); ++index) {
    const Step& step = contractCase.steps[index];
    // Numbers steps from 1 and shows the path spec as written, for example step 3: CopyOver
    // %S%\source.txt -> %S%\target.txt, so a failure points straight into the table.
    SCOPED_TRACE("step " + std::to_string(index + 1) + ": " + CallName(step.call) + " " + step.path +
                 (step.destination.empty() ? "" : " -> " + step.destination));
    RunStep(step);
  }
}

// Combines every file-system side with every case. The empty prefix adds nothing before the suite
// name, and SideAndCaseName names each test <side>_<case>.
INSTANTIATE_TEST_SUITE_P(, FileSystemContract, EachSideWithEachCase(FileSystemSides(), Cases()),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
