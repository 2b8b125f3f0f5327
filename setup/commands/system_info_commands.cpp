#include "setup/commands/system_info_commands.h"

#include <memory>

#include "setup/commands/file_search.h"
#include "setup/core/comma_text.h"

namespace zev {
namespace {

// Found paths as one text: vertical bars between them, quoted where a path needs it.
constexpr char kFoundDelimiter = '|';

void FindAllFiles(Command& c) {
  FileSearchRequest request{c.Vars().ExpandPath(c.Text(1)), c.Bool(2), c.Bool(3)};
  EngineContext& context = c.Context();
  auto search = std::make_shared<FileSearchWorker>(context.platform.loop, context.platform.files,
                                                   context.store, std::move(request));
  // A cancel stops the search; what it found so far is the result.
  context.Background().Wait(*search, {.stopOnCancel = true});
  c.StoreNamed(c.ResultNameOrReference(4), DelimitedText(search->Found(), kFoundDelimiter));
}

const CommandSpec kSystemInfoCommands[] = {
    {"Find All Files", FindAllFiles},
};

}  // namespace

std::span<const CommandSpec> SystemInfoCommands() { return kSystemInfoCommands; }

}  // namespace zev
