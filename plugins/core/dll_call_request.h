#pragma once
// The parameter text of "Call DLL Function": library, function, return type, result variable,
// then a type and a value per argument, then "$". Values are expanded from the variables.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/core/plugin_variables.h"

namespace zev::plugins {

inline constexpr std::string_view kCallDllPluginName = "Call DLL Function";
// Every argument is one 32-bit stack slot; no function the scripts call takes more.
inline constexpr std::size_t kMaxDllCallArguments = 16;

enum class ReturnType { Long, Bool };
enum class ArgumentType { Long, String };
// A bare file name comes from the system folder only; anything else must be a full path.
enum class LibraryLocation { SystemFolder, FullPath };

struct DllCallArgument {
  ArgumentType type = ArgumentType::Long;
  std::int32_t number = 0;  // Long
  std::string text;         // String
};

struct DllCallRequest {
  std::string library;
  LibraryLocation location = LibraryLocation::FullPath;
  std::string function;
  ReturnType returnType = ReturnType::Long;
  std::string resultVariable;  // empty: the return value is not kept
  std::vector<DllCallArgument> arguments;
};

// The request, or the reason the text cannot be carried out.
struct DllCallParse {
  std::optional<DllCallRequest> request;
  std::string error;
};

DllCallParse ParseDllCallRequest(std::string_view parameterText, const PluginVariables& variables);

// Where a library reference points: a bare name, a full path (drive or UNC), or nowhere safe
// (a relative path, which the search path would resolve).
std::optional<LibraryLocation> LocateLibrary(std::string_view library);

// A return value as the script reads it: signed decimal for long, TRUE/FALSE (any non-zero
// register value is true, as for BOOL) for bool.
std::string ReturnValueText(ReturnType type, std::uint32_t value);

}  // namespace zev::plugins
