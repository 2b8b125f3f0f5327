// Any input, read as script source, is planned into a setup database or refused with a
// PackError naming its reason; what is planned writes its WiX source and its database edits
// without crashing. A files folder with two files stands for the project's sources.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "setup/platform/error.h"
#include "tools/zevc/source_reader.h"
#include "tools/zevpack/msi_edits.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/plan_builder.h"
#include "tools/zevpack/wxs_writer.h"

namespace {

const std::filesystem::path& FilesFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "zevpack_plan_fuzz_files";
    std::filesystem::create_directories(path / "sub");
    for (const char* name : {"licence.txt", "sub/notes.txt"}) std::ofstream(path / name) << "text";
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zevc::SourceScript source;
  try {
    source = zevc::ReadSource(text);
  } catch (const zevc::SourceError&) {
    return 0;
  } catch (const zev::Error&) {
    return 0;
  }
  try {
    const zevpack::PackagePlan plan = zevpack::PlanPackage(source, FilesFolder());
    if (zevpack::WriteWxs(plan).empty()) std::abort();
    zevpack::MsibuildArguments("setup.msi", zevpack::CodepageTable(), zevpack::EditsFor(plan));
  } catch (const zevpack::PackError& error) {
    if (std::string(error.what()).empty()) std::abort();  // every refusal says why
  }
  return 0;
}
