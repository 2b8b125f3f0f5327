/*
 * Runs a whole pack. PlanScript reads, checks and plans the script, turning each error into a
 * PackError prefixed with the script's path and line. BuildPackage reads every input and plans the
 * script before the output folder exists. It then fills that folder with the stub plus compiled
 * script, the library, the support archive, the database and the data folder's marker, and commits
 * it last, so any failure leaves the previous package untouched.
 */
#include "tools/zevpack/package_build.h"

#include <fstream>
#include <sstream>

#include "setup/platform/error.h"
#include "setup/script/script_builder.h"
#include "tools/zevc/source_check.h"
#include "tools/zevc/source_reader.h"
#include "tools/zevpack/msi_build.h"
#include "tools/zevpack/output_folder.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/plan_builder.h"
#include "tools/zevpack/support_archive.h"
#include "tools/zevpack/temporary_folder.h"

namespace zevpack {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw PackError(path.string() + ": no such file");
  std::ifstream input(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << input.rdbuf();
  if (!input || input.bad()) throw PackError(path.string() + ": cannot be read");
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream output(path, std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) throw PackError(path.string() + ": cannot be written");
}

void RequireFolder(const std::filesystem::path& path, const std::string& what) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) throw PackError(path.string() + ": no such folder (" + what + ")");
}

}  // namespace

namespace {

PlannedScript PlanReadScript(const std::string& text, const std::optional<std::filesystem::path>& files) {
  zevc::SourceScript source;
  try {
    source = zevc::ReadSource(text);
  } catch (const zevc::SourceError& error) {
    // The source line is carried along so that PlanScript can place it after the path.
    throw PackError(error.what(), error.line());
  }
  const zevc::CheckReport report = zevc::CheckSource(source);
  if (!report.passed) throw PackError("the setup would not run this script: " + report.message, report.line);
  PlannedScript planned;
  planned.compiled = zev::BuildText(source.document);
  planned.plan = PlanPackage(source, files);
  return planned;
}

}  // namespace

PlannedScript PlanScript(const std::filesystem::path& script, const std::optional<std::filesystem::path>& files) {
  const std::string text = ReadFile(script);
  if (files) RequireFolder(*files, "the files folder");
  // Every message from here on is about the script: it is named, at the line when there is one.
  auto where = [&script](std::size_t line) {
    return script.string() + ":" + (line ? std::to_string(line) + ":" : "") + " ";
  };
  try {
    return PlanReadScript(text, files);
  } catch (const PackError& error) {
    throw PackError(where(error.line()) + error.what());
  } catch (const zev::Error& error) {  // a damaged script's parts
    throw PackError(where(0) + "the script's parts do not fit together: " + error.what());
  }
}

void BuildPackage(const PackInputs& inputs, const std::filesystem::path& output) {
  RequireFolder(inputs.support, "the support files");
  const std::string stub = ReadFile(inputs.stub);
  const std::string library = ReadFile(inputs.library);
  const PlannedScript planned = PlanScript(inputs.script, inputs.files);

  // Constructing the folder throws if the target holds anything but an earlier package, before any
  // work folder or output is made.
  OutputFolder package(output);
  const TemporaryFolder work(std::filesystem::temp_directory_path(), "zevpack-");
  // setup.exe is the stub's bytes with the compiled script text appended directly after them.
  WriteFile(package.path() / "setup.exe", stub + planned.compiled);
  WriteFile(package.path() / "zev.lib", library);
  BuildSupportArchive(inputs.support, work.path(), package.path() / "setup.res");
  BuildDatabase(planned.plan, work.path(), package.path() / "setup.msi");
  std::filesystem::create_directory(package.path() / kDataFolder);
  // The empty file named after the product code is the marker that IsDataFolder accepts on a later
  // run into the same target.
  WriteFile(package.path() / kDataFolder / planned.plan.product.productCode, "");
  package.Commit();
}

}  // namespace zevpack
