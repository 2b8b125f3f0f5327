// Any input, read as either form of a form file, is read or refused with zev::Error and never
// crashes. What reads writes back through the binary form (and, read as text, through the text
// form) to the same dump, and loads into a dialog model or is refused, never half loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/platform/error.h"
#include "setup/ui/form_binary_reader.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/form_text_reader.h"
#include "tools/zevform/form_writers.h"

namespace {

using zev::ui::FormFile;

void CheckSameDump(const std::string& written, const std::string& dump) {
  if (zev::ui::DumpFormFile(zev::ui::ReadFormFile(written, "written.dfm")) != dump) std::abort();
}

void CheckRoundTrips(const FormFile& file, bool viaText) {
  const std::string dump = zev::ui::DumpFormFile(file);
  try {
    zev::ui::FormModel model = zev::ui::LoadDialogModel(file, "fuzz.dfm");
    // The whole tree or nothing: the root is the file's root.
    if (model.root.Children().size() != file.root.children.size()) std::abort();
  } catch (const zev::Error&) {
    // A class outside the dialog's, or a value the model cannot hold.
  }
  try {
    CheckSameDump(zevform::WriteBinaryFormFile(file), dump);
  } catch (const zev::Error&) {
    // Names the binary form cannot hold (over 255 bytes) are refused by the writer, not lost.
  }
  if (viaText) CheckSameDump(zevform::WriteTextFormFile(file), dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    CheckRoundTrips(zev::ui::ReadTextFormFile(bytes, "fuzz.dfm"), true);
  } catch (const zev::Error&) {
  }
  try {
    CheckRoundTrips(zev::ui::ReadBinaryFormFile(bytes, "fuzz.dfm"), false);
  } catch (const zev::Error&) {
  }
  return 0;
}
