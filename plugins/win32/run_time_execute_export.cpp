// The one export of a plug-in library, compiled into each of them: the contract's two calls
// around the library's RunPlugin. The owner window and the state cell are not used.
#include "plugins/plugin_api.h"
#include "plugins/win32/run_time_execute.h"

extern "C" int32_t ZEV_PLUGIN_CALL RunTimeExecute(void* /*owner*/, const char* variables,
                                                  const char* parameters,
                                                  ZevPluginProgress progress,
                                                  int32_t* /*state*/, char* output) {
  return zev::plugins::RunTimeExecuteWith(zev::plugins::RunPlugin, variables, parameters,
                                          progress, output);
}
