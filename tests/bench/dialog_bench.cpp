// Loading and preparing a large wizard page (hundreds of controls, a few hundred KB of
// pictures) against reading the same file's bytes, measured in the same run: the ratio says
// what reading the form, building its model and window and refreshing its texts cost on top of
// the disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "setup/core/setup_process.h"
#include "setup/engine/engine_context.h"
#include "setup/platform/file_text.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/ui/bitmap_file.h"
#include "setup/ui/dialog_pool.h"
#include "setup/ui/picture_data.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr const char* kSupport = R"(C:\Temp\zev1\)";

// A binary value as text form files write it: hex digits in lines of 64.
std::string HexLines(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text = "{\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) text += "      ";
    text += digits[static_cast<unsigned char>(bytes[i]) >> 4];
    text += digits[static_cast<unsigned char>(bytes[i]) & 15];
    if (i % 32 == 31 || i + 1 == bytes.size()) text += "\n";
  }
  return text + "    }";
}

// `panels` panels of ten controls each, and `pictures` bitmaps of 120 x 90 (about 32 KB each).
std::string LargePage(int panels, int pictures) {
  std::string text =
      "object Large: TForm\n  BorderStyle = bsDialog\n  Caption = '$TITLE$ Setup'\n"
      "  ClientHeight = 600\n  ClientWidth = 800\n";
  auto place = [](int i) {
    return "    Left = " + std::to_string(8 + (i % 7) * 110) + "\n    Top = " + std::to_string(8 + (i / 7) * 24) +
           "\n    Width = 100\n    Height = 21\n";
  };
  for (int p = 0; p < panels; ++p) {
    std::string n = std::to_string(p);
    text += "  object Panel" + n + ": TPanel\n" + place(p) + "    Caption = 'Part $TITLE$ " + n + "'\n";
    for (int c = 0; c < 10; ++c) {
      std::string m = n + "_" + std::to_string(c);
      const char* kinds[] = {"TLabel", "TEdit", "TButton", "TRzCheckBox", "TStaticText"};
      const char* kind = kinds[c % 5];
      text += std::string("    object C") + m + ": " + kind + "\n" + place(c);
      text += c % 5 == 1 ? "      Hint = 'VALUE" + m + "'\n" : "      Caption = 'Item $TITLE$ " + m + "'\n";
      text += "    end\n";
    }
    text += "  end\n";
  }
  std::vector<std::uint32_t> pixels(120 * 90);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const std::string picture = zev::ui::BitmapPictureData(zev::ui::WriteBitmapFile(120, 90, pixels));
  for (int i = 0; i < pictures; ++i)
    text += "  object Picture" + std::to_string(i) + ": TImage\n" + place(i) +
            "    Picture.Data = " + HexLines(picture) + "\n  end\n";
  return text + "end\n";
}

void BM_LoadAndPrepareLargePage(benchmark::State& state) {
  zev::testing::TempFolder folder;
  zev::sim::SimMachine machine(folder.path());
  zev::SetupProcess process(machine.files, machine.system);
  zev::EngineContext context(machine.platform, process);
  context.variables.SetVariable("TITLE", "TX880", "Bench");
  zev::ui::DialogPool pool(context);
  const std::string page = std::string(kSupport) + "large.dfm";
  machine.files.WriteText(page, LargePage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  machine.files.WriteText(page + ".zevf", "");
  pool.Initialise(kSupport);
  double loadAndPrepare = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    pool.Load("0", page);
    pool.Prepare("0");
    loadAndPrepare += Since(start);
    state.PauseTiming();
    start = Clock::now();
    benchmark::DoNotOptimize(zev::platform::ReadWholeFile(machine.files, page).size());
    baseline += Since(start);
    state.ResumeTiming();
  }
  state.counters["file_KB"] = static_cast<double>(zev::platform::ReadWholeFile(machine.files, page).size()) / 1024;
  state.counters["x_read"] = loadAndPrepare / baseline;
}
BENCHMARK(BM_LoadAndPrepareLargePage)->Args({10, 2})->Args({40, 10})->Unit(benchmark::kMillisecond);

}  // namespace
