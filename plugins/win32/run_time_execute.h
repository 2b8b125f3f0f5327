#pragma once
// The plug-in contract's two calls: the first does the work and keeps the result text, the
// second hands it over. One module-wide result, since the engine makes the pair from one thread
// and frees the library afterwards.
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/plugin_api.h"

namespace zev::plugins {

struct PluginCall {
  std::string_view variables;
  std::string_view parameters;
  ZevPluginProgress progress = nullptr;  // may be null
};

// The work of one plug-in: the variables text it received to the text it hands back.
using PluginWork = std::string (*)(const PluginCall& call);

// Defined once by each plug-in library; its RunTimeExecute export
// (run_time_execute_export.cpp, compiled into the library) runs it.
std::string RunPlugin(const PluginCall& call);

// RunTimeExecute for a plug-in: output null runs the work and answers the result's length (-1
// when the work failed without any result); output set copies the kept result there (an empty
// text when no first call kept one). Nothing is thrown out of it.
std::int32_t RunTimeExecuteWith(PluginWork work, const char* variables, const char* parameters,
                                ZevPluginProgress progress, char* output) noexcept;

}  // namespace zev::plugins
