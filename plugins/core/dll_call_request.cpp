/*
 * Turns the comma-separated parameter text of the plug-in into a checked DllCallRequest and
 * formats a call's return value for the script. ParseDllCallRequest splits the text, checks the
 * item count and the final "$", then resolves the library location, the function name, the return
 * type and the result variable, and reads each type/value pair through ReadArgument. It stops at
 * the first problem, leaving request empty and one message in error. Library paths and values are
 * expanded from the variables before they are checked.
 */
#include "plugins/core/dll_call_request.h"

#include "setup/core/ansi_case.h"
#include "setup/core/comma_text.h"
#include "setup/core/folded_text.h"
#include "setup/engine/variables.h"

namespace zev::plugins {
namespace {

// Library, function, return type, result variable ... "$".
constexpr std::size_t kFixedItems = 4;
constexpr std::string_view kEndMark = "$";
constexpr std::string_view kLongType = "long";
constexpr std::string_view kBoolType = "bool";
constexpr std::string_view kStringType = "pointer to string";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<ArgumentType> ArgumentTypeOf(std::string_view text) {
  // Type names must match these exact words apart from case.
  if (AnsiEqualsIgnoreCase(text, kLongType)) return ArgumentType::Long;
  if (AnsiEqualsIgnoreCase(text, kStringType)) return ArgumentType::String;
  return std::nullopt;
}

std::optional<ReturnType> ReturnTypeOf(std::string_view text) {
  if (AnsiEqualsIgnoreCase(text, kLongType)) return ReturnType::Long;
  if (AnsiEqualsIgnoreCase(text, kBoolType)) return ReturnType::Bool;
  return std::nullopt;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Reads the argument at `number` (1-based) from its type and value items.
std::optional<DllCallArgument> ReadArgument(std::string_view typeText, std::string_view valueText,
                                            std::size_t number, const PluginVariables& variables,
                                            std::string& error) {
  // `number` counts argument pairs from 1, so the second pair's messages begin "argument 2: ".
  const std::string where = "argument " + std::to_string(number) + ": ";
  const auto type = ArgumentTypeOf(typeText);
  if (!type) {
    error = where + "unknown type " + Quoted(typeText) + " (long or \"pointer to string\")";
    return std::nullopt;
  }
  DllCallArgument argument{.type = *type};
  // The value is expanded before it is read; a string argument keeps the expanded text as it
  // stands, while a long must then parse as a 32-bit number.
  std::string value = variables.Expand(valueText);
  if (*type == ArgumentType::String) {
    argument.text = std::move(value);
    return argument;
  }
  const auto number32 = TextToInt32(value);
  if (!number32) {
    error = where + Quoted(value) + " is not a 32-bit number";
    return std::nullopt;
  }
  argument.number = *number32;
  return argument;
}

}  // namespace

std::optional<LibraryLocation> LocateLibrary(std::string_view library) {
  if (library.empty()) return std::nullopt;
  const char letter = FoldAscii(library[0]);
  // Example: "C:\x.dll" and "\\srv\x.dll" are full paths, "x.dll" is a system-folder name, and
  // "sub\x.dll", "C:x.dll", "." and ".." give nullopt.
  const bool drive = library.size() >= 3 && letter >= 'A' && letter <= 'Z' && library[1] == ':' &&
                     IsSeparator(library[2]);
  const bool unc = library.size() >= 3 && IsSeparator(library[0]) && IsSeparator(library[1]);
  if (drive || unc) return LibraryLocation::FullPath;
  if (library.find_first_of("\\/:") != std::string_view::npos) return std::nullopt;
  if (library == "." || library == "..") return std::nullopt;
  return LibraryLocation::SystemFolder;
}

DllCallParse ParseDllCallRequest(std::string_view parameterText, const PluginVariables& variables) {
  const std::vector<std::string> items = SplitCommaText(parameterText);
  DllCallParse parse;
  // The smallest valid text has five items, as in "a.dll,F,long,R,$", which means no arguments.
  if (items.size() < kFixedItems + 1 || items.back() != kEndMark) {
    parse.error = "the parameter text must be library, function, return type, result variable, "
                  "a type and a value per argument, and a final $";
    return parse;
  }
  const std::size_t argumentItems = items.size() - kFixedItems - 1;
  // The items between the result variable and "$" must pair up; "a.dll,F,long,R,long,5,$" leaves
  // 2, one argument.
  if (argumentItems % 2 != 0) {
    parse.error = "an argument has a type but no value";
    return parse;
  }
  // The argument limit is checked before anything is expanded.
  if (argumentItems / 2 > kMaxDllCallArguments) {
    parse.error = "more than " + std::to_string(kMaxDllCallArguments) + " arguments";
    return parse;
  }

  DllCallRequest request;
  request.library = variables.ExpandPath(items[0]);
  // The location is decided from the expanded path, not the raw item.
  const auto location = LocateLibrary(request.library);
  if (!location) {
    parse.error = "the library " + Quoted(request.library) +
                  " is neither a file name in the system folder nor a full path";
    return parse;
  }
  request.location = *location;
  request.function = variables.Expand(items[1]);
  if (request.function.empty()) {
    parse.error = "no function named";
    return parse;
  }
  const auto returnType = ReturnTypeOf(items[2]);
  if (!returnType) {
    parse.error = "unknown return type " + Quoted(items[2]) + " (long or bool)";
    return parse;
  }
  request.returnType = *returnType;
  // An empty name here means the return value is not kept.
  request.resultVariable = VariableNameOf(items[3]);

  // Walks the pairs from the fifth item up to the item before "$".
  for (std::size_t i = kFixedItems; i + 1 < items.size(); i += 2) {
    auto argument = ReadArgument(items[i], items[i + 1], request.arguments.size() + 1, variables,
                                 parse.error);
    if (!argument) return parse;
    request.arguments.push_back(std::move(*argument));
  }
  parse.request = std::move(request);
  return parse;
}

std::string ReturnValueText(ReturnType type, std::uint32_t value) {
  if (type == ReturnType::Bool) return BoolText(value != 0);
  // The register is read as signed, so 0xFFFFFFFF prints as -1; for bool, any non-zero value gives
  // true.
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace zev::plugins
