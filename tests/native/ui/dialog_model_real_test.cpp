// The real forms of the shared folder loaded as dialogs: a form whose classes all belong to a
// dialog loads whole; any other is refused naming a class MANIFEST.tsv lists as outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/form_plan.h"
#include "setup/platform/text_util.h"
#include "setup/ui/form_file.h"
#include "support/shared_forms.h"

namespace zev::ui {
namespace {

namespace fs = std::filesystem;

using zev::testing::kSharedForms;
using zev::testing::ReadWholeFile;

// One expected outcome: the form file's path, the object count including the root, the classes
// used below the root, and the classes the manifest marks as outside the dialog list. An empty
// outside set means the form must load.
struct ManifestRow {
  fs::path file;
  std::size_t objects = 0;
  std::set<std::string> childClasses;
  std::set<std::string> outside;  // classes_outside_list
};

// Splits on whitespace into a set, dropping order and duplicates; an empty field gives an empty
// set.
std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Splits a line on tabs. std::getline yields no field for text after the last tab when that text
// is empty.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// One row per form file; a form of text/ or unknown-class/ also stands for its binary/ copy.
std::vector<ManifestRow> ManifestRows() {
  // The first line is the header, and columns are found by name, so their order in the file does
  // not matter.
  std::ifstream in(kSharedForms / "MANIFEST.tsv");
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Fields(line);
  auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t nameAt = column("name"), folderAt = column("folder"), objectsAt = column("objects"),
                    childAt = column("child_classes"), outsideAt = column("classes_outside_list");
  std::vector<ManifestRow> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = Fields(line);
    // A row with too few fields to reach the outside column is not read.
    if (fields.size() <= outsideAt) continue;
    // std::stoul throws on a non-numeric objects field, which fails the test rather than skipping
    // the row.
    ManifestRow row{kSharedForms / fields[folderAt] / (fields[nameAt] + ".dfm"),
                    std::stoul(fields[objectsAt]), Words(fields[childAt]), Words(fields[outsideAt])};
    rows.push_back(row);
    // Forms in text/ and unknown-class/ also exist as binary/<name>.bin.dfm. The copied row gives
    // the binary file the same expectations, with only the path changed.
    if (fields[folderAt] == "text" || fields[folderAt] == "unknown-class") {
      row.file = kSharedForms / "binary" / (fields[nameAt] + ".bin.dfm");
      rows.push_back(row);
    }
  }
  return rows;
}

// Counts this object and every descendant, so the root is counted, matching the manifest's objects
// column.
std::size_t CountComponents(const Component& component) {
  std::size_t count = 1;
  for (const Component& child : component.Children()) count += CountComponents(child);
  return count;
}

// Leaves out the root's own class, matching the manifest's child_classes column.
void CollectChildClasses(const Component& component, std::set<std::string>& classes) {
  for (const Component& child : component.Children()) {
    classes.insert(child.ClassName());
    CollectChildClasses(child, classes);
  }
}

// Leaves out TVistaGlass objects, so the plan must hold one control for each other object, the
// root included.
std::size_t CountVisualComponents(const Component& component) {
  std::size_t count = EqualsIgnoreCase(component.ClassName(), "TVistaGlass") ? 0 : 1;
  for (const Component& child : component.Children()) count += CountVisualComponents(child);
  return count;
}

// What loads into a dialog can be drawn: the window systems' plan takes every control.
void ExpectPlansEveryVisualComponent(const FormModel& model, const std::string& name) {
  // A PlanForm Error becomes a failure naming the file, so the loop goes on to the remaining
  // forms.
  try {
    const FormPlan plan = PlanForm(model);
    EXPECT_EQ(plan.controls.size(), CountVisualComponents(model.root)) << name;
  } catch (const Error& error) {
    ADD_FAILURE() << name << ": " << error.what();
  }
}

TEST(DialogModelRealTest, EachFormLoadsWholeOrIsRefusedNamingAClassOutside) {
  // Skips when the shared forms folder is absent, instead of failing.
  if (!zev::testing::HaveSharedForms()) GTEST_SKIP() << "no shared forms at " << kSharedForms;
  const std::vector<ManifestRow> rows = ManifestRows();
  ASSERT_FALSE(rows.empty());
  for (const ManifestRow& row : rows) {
    ASSERT_TRUE(fs::exists(row.file)) << row.file;
    const std::string name = row.file.filename().string();
    const FormFile file = ReadFormFile(ReadWholeFile(row.file), name);
    if (row.outside.empty()) {
      const FormModel model = LoadDialogModel(file, name);
      EXPECT_EQ(CountComponents(model.root), row.objects) << name;
      std::set<std::string> classes;
      CollectChildClasses(model.root, classes);
      EXPECT_EQ(classes, row.childClasses) << name;
      ExpectPlansEveryVisualComponent(model, name);
      continue;
    }
    try {
      LoadDialogModel(file, name);
      ADD_FAILURE() << name << " loaded";
    } catch (const Error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(name + ":")) << message;
      const bool namesOne = std::any_of(row.outside.begin(), row.outside.end(), [&](const std::string& c) {
        // The trailing space stops a listed class from matching a longer class name that begins
        // with it.
        return message.find("class " + c + " ") != std::string::npos;
      });
      EXPECT_TRUE(namesOne) << message;
      EXPECT_NE(message.find("cannot be loaded into a dialog"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace zev::ui
