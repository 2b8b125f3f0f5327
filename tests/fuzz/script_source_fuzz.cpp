// Any input, read as script source, is compiled or refused with a SourceError and never
// crashes; what compiles decompiles into source that compiles to the same bytes. Read as a
// compiled script, any input decompiles into source that compiles back to it exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/platform/error.h"
#include "tools/zevc/decompile.h"
#include "tools/zevc/source_check.h"
#include "tools/zevc/source_reader.h"
#include "tools/zevc/source_writer.h"

namespace {

void CheckRoundTrip(const std::string& compiled) {
  if (zevc::Compile(zevc::Decompile(compiled)) != compiled) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(text);
  try {
    const zevc::SourceScript source = zevc::ReadSource(text);
    zevc::CheckSource(source);
    const std::string compiled = zev::BuildText(source.document);
    CheckRoundTrip(compiled);
    // The document written back as source gives the same script.
    if (zevc::Compile(zevc::WriteSource(source.document)) != compiled) std::abort();
  } catch (const zevc::SourceError& error) {
    if (error.line() == 0) std::abort();  // every refusal names its line
  } catch (const zev::Error&) {
    // raw parts that cannot be written as they are
  }
  return 0;
}
