// The real forms of the shared folder: every reading agrees with its reference dump, the text
// and binary forms of one form read alike, and every cut copy is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/platform/error.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"
#include "support/shared_forms.h"

namespace zev::ui {
namespace {

namespace fs = std::filesystem;

using zev::testing::kSharedForms;
using zev::testing::ReadWholeFile;
using zev::testing::SharedFormsIn;

// name.dfm and name.bin.dfm share the reference name.tree.txt.
fs::path ReferenceFor(const fs::path& form) {
  std::string stem = form.stem().string();
  if (stem.ends_with(".bin")) stem.resize(stem.size() - 4);
  return kSharedForms / "reference" / (stem + ".tree.txt");
}

std::string DumpOf(const fs::path& form) {
  return DumpFormFile(ReadFormFile(ReadWholeFile(form), form.string()));
}

class RealFormTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!zev::testing::HaveSharedForms()) GTEST_SKIP() << "no shared forms at " << kSharedForms;
  }
};

TEST_P(RealFormTest, DumpsAsItsReference) {
  const auto forms = SharedFormsIn(GetParam());
  ASSERT_FALSE(forms.empty());
  for (const fs::path& form : forms) {
    EXPECT_EQ(DumpOf(form), ReadWholeFile(ReferenceFor(form))) << form;
  }
}

TEST_P(RealFormTest, EveryCutCopyIsAnError) {
  for (const fs::path& form : SharedFormsIn(GetParam())) {
    const std::string bytes = ReadWholeFile(form);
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
                         ::testing::Values("text", "binary", "binary-real", "unknown-class", "utf8"));

TEST(RealFormPairTest, TextAndBinaryFormsReadAlike) {
  if (!zev::testing::HaveSharedForms()) GTEST_SKIP() << "no shared forms at " << kSharedForms;
  for (const fs::path& binary : SharedFormsIn("binary")) {
    const std::string name = binary.stem().stem().string() + ".dfm";
    const fs::path text = fs::exists(kSharedForms / "text" / name) ? kSharedForms / "text" / name
                                                             : kSharedForms / "unknown-class" / name;
    ASSERT_TRUE(fs::exists(text)) << name;
    EXPECT_EQ(DumpOf(binary), DumpOf(text)) << name;
  }
}

}  // namespace
}  // namespace zev::ui
