// The real forms of the shared folder: every reading agrees with its reference dump, the text
// and binary forms of one form read alike, and every cut copy is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"

namespace zev::ui {
namespace {

namespace fs = std::filesystem;

const fs::path kForms = ZEV_SHARED_FORMS;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FormsIn(const char* folder) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(kForms / folder)) {
    if (entry.path().extension() == ".dfm") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// name.dfm and name.bin.dfm share the reference name.tree.txt.
fs::path ReferenceFor(const fs::path& form) {
  std::string stem = form.stem().string();
  if (stem.ends_with(".bin")) stem.resize(stem.size() - 4);
  return kForms / "reference" / (stem + ".tree.txt");
}

std::string DumpOf(const fs::path& form) {
  return DumpFormFile(ReadFormFile(ReadFile(form), form.string()));
}

class RealFormTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kForms)) GTEST_SKIP() << "no shared forms at " << kForms;
  }
};

TEST_P(RealFormTest, DumpsAsItsReference) {
  const auto forms = FormsIn(GetParam());
  ASSERT_FALSE(forms.empty());
  for (const fs::path& form : forms) {
    EXPECT_EQ(DumpOf(form), ReadFile(ReferenceFor(form))) << form;
  }
}

TEST_P(RealFormTest, EveryCutCopyIsAnError) {
  for (const fs::path& form : FormsIn(GetParam())) {
    const std::string bytes = ReadFile(form);
    // What follows the root's last byte (line ends) may go; anything more may not.
    const std::size_t whole = bytes.find_last_not_of(" \r\n\t") + 1;
    const std::size_t step = std::max<std::size_t>(1, whole / 60);
    for (std::size_t cut = 0; cut < whole; cut += (cut < 64 ? 1 : step)) {
      EXPECT_THROW(ReadFormFile(std::string_view(bytes).substr(0, cut), "cut.dfm"), Error)
          << form << " cut at " << cut;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, RealFormTest,
                         testing::Values("text", "binary", "binary-real", "unknown-class", "utf8"));

TEST(RealFormPairTest, TextAndBinaryFormsReadAlike) {
  if (!fs::is_directory(kForms)) GTEST_SKIP() << "no shared forms at " << kForms;
  for (const fs::path& binary : FormsIn("binary")) {
    const std::string name = binary.stem().stem().string() + ".dfm";
    const fs::path text = fs::exists(kForms / "text" / name) ? kForms / "text" / name
                                                             : kForms / "unknown-class" / name;
    ASSERT_TRUE(fs::exists(text)) << name;
    EXPECT_EQ(DumpOf(binary), DumpOf(text)) << name;
  }
}

}  // namespace
}  // namespace zev::ui
