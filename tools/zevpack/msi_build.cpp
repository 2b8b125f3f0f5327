/*
 * Builds setup.msi in two tool runs. The plan's file sources are first swapped for copies staged
 * under the work folder. wixl compiles the WiX source written from that staged plan. msibuild then
 * imports the code page table and applies the plan's edits to the same database. Both tools are
 * given the work folder, which the relative staged paths are written against.
 */
#include "tools/zevpack/msi_build.h"

#include <fstream>

#include "tools/zevpack/msi_edits.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/staging.h"
#include "tools/zevpack/tool_run.h"
#include "tools/zevpack/wxs_writer.h"

namespace zevpack {

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // The check comes after close, so a failure to flush the last bytes is reported as well as a
  // failed open or write.
  if (!out) throw PackError(path.string() + ": cannot be written");
}

}  // namespace

void BuildDatabase(const PackagePlan& plan, const std::filesystem::path& workFolder,
                   const std::filesystem::path& database) {
  // The cabinet wixl makes stores the files' times: it gets staged copies, named relative to
  // its folder (it refuses absolute sources).
  PackagePlan staged = plan;
  for (PlannedComponent& component : staged.components) {
    for (PlannedFile& file : component.files) {
      const std::filesystem::path copy = std::filesystem::path("files") / component.id / file.id;
      StageFile(file.source, workFolder / copy);
      file.source = copy;
    }
  }
  const std::filesystem::path source = workFolder / "setup.wxs";
  WriteText(source, WriteWxs(staged));
  RunToolOrFail("wixl", {"-o", database.string(), source.string()}, workFolder);

  const std::filesystem::path codepage = workFolder / "_ForceCodepage.idt";
  WriteText(codepage, CodepageTable());
  RunToolOrFail("msibuild", MsibuildArguments(database.string(), codepage.string(), EditsFor(staged)), workFolder);
}

}  // namespace zevpack
