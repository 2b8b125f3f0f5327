/*
 * Tests SetupLog over a simulated file system. It checks the encoding chosen by the OS family,
 * truncation of an old log on the first line, and silence without a path. It also checks that
 * missing folders are created, that an unwritable path is ignored, and that lines stay whole under
 * concurrent writes. Expected contents are built with Utf16.
 */
#include "setup/core/setup_log.h"

#include <gtest/gtest.h>

#include <thread>

#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_system_info.h"
#include "support/temp_folder.h"

namespace zev {
namespace {

// Writes each UTF-16 unit as two bytes, low byte first, with no byte order mark. For example,
// U+20AC becomes 0xAC followed by 0x20.
std::string Utf16(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

class SetupLogTest : public ::testing::Test {
 protected:
  testing::TempFolder host;
  sim::SimFileSystem files{host.path()};
  sim::SimSystemInfo system{sim::OsProfile::WindowsXp()};
};

TEST_F(SetupLogTest, NtFamilyWritesUtf16WithoutByteOrderMark) {
  SetupLog log(files, system);
  log.SetPath(R"(C:\setup.log)");
  log.WriteLogLine("<Kestrix>");
  log.WriteLogLine("  caf\xE9 \x80");
  // The ANSI bytes 0xE9 and 0x80 come back as U+00E9 and U+20AC, so the conversion uses a code
  // page in which 0x80 is the euro sign. Reading c:\SETUP.LOG finds the file, so the simulated
  // paths ignore case.
  EXPECT_EQ(files.ReadText(R"(c:\SETUP.LOG)"), Utf16(u"<Kestrix>\r\n  caf\u00E9 \u20AC\r\n"));
}

TEST_F(SetupLogTest, Windows9xWritesAnsi) {
  sim::SimSystemInfo old{sim::OsProfile::Windows98()};
  SetupLog log(files, old);
  log.SetPath(R"(C:\setup.log)");
  log.WriteLogLine("caf\xE9");
  log.WriteLogLine("");
  // On the 9x profile, bytes pass through unchanged, and an empty line still writes a CRLF.
  EXPECT_EQ(files.ReadText(R"(C:\setup.log)"), "caf\xE9\r\n\r\n");
}

TEST_F(SetupLogTest, FirstLineOfTheProcessTruncatesAnOldLog) {
  files.WriteText(R"(C:\setup.log)", "old run's log");
  SetupLog log(files, system);
  log.SetPath(R"(C:\setup.log)");
  // Started stays false until the first write. That write replaces the old content, and later
  // writes append to it.
  EXPECT_FALSE(log.Started());
  log.WriteLogLine("a");
  EXPECT_TRUE(log.Started());
  log.WriteLogLine("b");
  EXPECT_EQ(files.ReadText(R"(C:\setup.log)"), Utf16(u"a\r\nb\r\n"));
}

TEST_F(SetupLogTest, WithoutPathNothingIsWritten) {
  SetupLog log(files, system);
  log.WriteLogLine("nothing");
  EXPECT_FALSE(log.Started());
  // Without SetPath, nothing reaches the disk, so the simulated root stays empty.
  EXPECT_TRUE(files.ListFolder("C:\\").empty());
}

TEST_F(SetupLogTest, MissingLogFolderIsCreated) {
  SetupLog log(files, system);
  log.SetPath(R"(C:\Logs\Deep\setup.log)");
  log.WriteLogLine("x");
  EXPECT_EQ(files.ReadText(R"(C:\Logs\Deep\setup.log)"), Utf16(u"x\r\n"));
}

TEST_F(SetupLogTest, UnwritablePathIsIgnored) {
  files.CreateFolders(R"(C:\setup.log)");  // a folder where the file should be
  SetupLog log(files, system);
  log.SetPath(R"(C:\setup.log)");
  // A folder stands at the log path, so the write must fail. WriteLogLine has to swallow that
  // failure rather than throw.
  EXPECT_NO_THROW(log.WriteLogLine("x"));
}

TEST_F(SetupLogTest, LinesFromSeveralThreadsStayWhole) {
  SetupLog log(files, system);
  log.SetPath(R"(C:\setup.log)");
  log.WriteLogLine("start");
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&log, t] {
      for (int i = 0; i < 50; ++i) log.WriteLogLine("worker " + std::to_string(t) + " line");
    });
  for (auto& worker : workers) worker.join();
  std::string text = files.ReadText(R"(C:\setup.log)");
  std::string expectedLine = Utf16(u"worker 0 line\r\n");
  // Equal-length lines make the size check exact: 200 worker lines after "start" mean none was
  // lost or doubled.
  ASSERT_EQ(text.size(), Utf16(u"start\r\n").size() + 200 * expectedLine.size());
  for (std::size_t at = Utf16(u"start\r\n").size(); at < text.size(); at += expectedLine.size()) {
    std::string line = text.substr(at, expectedLine.size());
    // Byte 14 is the low byte of the eighth UTF-16 unit, the digit in "worker N line". Overwriting
    // it lets one expected line match every worker.
    line[14] = '0';  // the worker number
    EXPECT_EQ(line, expectedLine);
  }
}

}  // namespace
}  // namespace zev
