// zevform: dumps a form file (text or binary form), converts between the two forms, and draws
// the dialog it holds as the simulated window system shows it.
//   zevform dump FILE
//   zevform convert FILE --to text|binary -o OUT
//   zevform render FILE -o OUT.png
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_page_render.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/platform/sim/sim_window_system.h"
#include "setup/render/png_writer.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"
#include "tools/zevform/form_writers.h"

namespace {

// The exit status for bad arguments and for every zev::Error caught in main. Status 1 is returned
// only when flushing the dump to stdout fails.
constexpr int kBadInput = 2;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw zev::Error(path + ": cannot open the file");
  // Binary mode keeps the bytes unchanged, so a binary form file reads back exactly.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Both the write and the flush are checked, so an output error is reported before the command
  // returns 0. trunc replaces any existing file.
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    throw zev::Error(path + ": cannot write the file");
  }
}

int Usage() {
  std::cerr << "usage: zevform dump FILE\n"
               "       zevform convert FILE --to text|binary -o OUT\n"
               "       zevform render FILE -o OUT.png\n";
  return kBadInput;
}

// The dialog loaded as a script would show it, drawn from the simulated window's record.
std::string RenderedPage(const std::string& path) {
  const zev::ui::FormModel model =
      zev::ui::LoadDialogModel(zev::ui::ReadFormFile(ReadWholeFile(path), path), path);
  zev::sim::SimUiLoop loop;
  zev::sim::SimWindowSystem screen(loop);
  try {
    // RenderPage draws screen.windows.back(), the record Create has just added. Errors from
    // loading the model are outside this try and do not get the path prefix added here.
    const auto window = screen.Create(model);
    return zev::render::EncodePng(zev::sim::RenderPage(screen.windows.back()));
  } catch (const zev::Error& error) {
    throw zev::Error(path + ": " + error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "dump" && argc == 3) {
      const std::string path = argv[2];
      std::cout << zev::ui::DumpFormFile(zev::ui::ReadFormFile(ReadWholeFile(path), path));
      return std::cout.flush() ? 0 : 1;
    }
    if (command == "convert" && argc == 7) {
      std::string to;
      std::string out;
      for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--to") to = argv[i + 1];
        else if (option == "-o") out = argv[i + 1];
        else return Usage();
      }
      if ((to != "text" && to != "binary") || out.empty()) return Usage();
      const std::string path = argv[2];
      const zev::ui::FormFile file = zev::ui::ReadFormFile(ReadWholeFile(path), path);
      std::string written;
      try {
        // Only writer errors get this message naming the target form. Read errors pass to the
        // outer handler unchanged.
        written = to == "text" ? zevform::WriteTextFormFile(file) : zevform::WriteBinaryFormFile(file);
      } catch (const zev::Error& error) {
        throw zev::Error(path + ": the " + to + " form cannot hold it: " + error.what());
      }
      WriteWholeFile(out, written);
      return 0;
    }
    // Accepts only the exact shape "render FILE -o OUT"; anything else falls through to the usage
    // text.
    if (command == "render" && argc == 5 && std::string(argv[3]) == "-o") {
      WriteWholeFile(argv[4], RenderedPage(argv[2]));
      return 0;
    }
    return Usage();
  } catch (const zev::Error& error) {
    std::cerr << error.what() << "\n";
    return kBadInput;
  }
}
