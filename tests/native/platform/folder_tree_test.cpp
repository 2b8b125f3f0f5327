/*
 * Checks that EmptyFolder clears a folder's contents and keeps the folder itself. A junction
 * inside it is removed as a link without being followed, so files reached through the junction
 * survive.
 */
#include "setup/platform/folder_tree.h"

#include <gtest/gtest.h>

#include "setup/platform/sim/sim_file_system.h"
#include "support/temp_folder.h"

namespace zev::platform {
namespace {

TEST(EmptyFolderTest, RemovesAJunctionButNothingItLeadsTo) {
  testing::TempFolder host;
  sim::SimFileSystem files{host.path()};
  files.WriteText(R"(C:\Outside\kept.txt)", "kept");
  files.WriteText(R"(C:\Cache\sub\file.txt)", "x");
  ASSERT_TRUE(files.CreateJunction(R"(C:\Cache\sub\out)", R"(C:\Outside)"));
  EmptyFolder(files, R"(C:\Cache\)");
  EXPECT_TRUE(files.ListFolder(R"(C:\Cache)").empty());
  EXPECT_TRUE(files.FolderExists(R"(C:\Cache)"));
  EXPECT_EQ(files.ReadText(R"(C:\Outside\kept.txt)"), "kept");
}

}  // namespace
}  // namespace zev::platform
