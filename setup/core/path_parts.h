#pragma once
#include <string>
#include <string_view>

namespace zev {

// The parts "Extract Path" can take of a path, by their script index. Only backslash and the
// drive colon separate; a slash is part of a name, as in the engine's other path texts.
enum class PathPart {
  FileName = 0,           // after the last separator
  BaseName = 1,           // the file name without its last extension
  Extension = 2,          // the last extension without its period
  Folder = 3,             // up to and including the last separator
  ParentFolder = 4,       // the folder's parent with a trailing backslash; a root is its own parent
  Drive = 5,              // "C:\" or "\\server\share\"; empty for a path without one
  SingleBackslashes = 6,  // every pair of backslashes made one, from the left
};

// The part with that index; any other index gives the path unchanged.
std::string ExtractPathPart(std::string_view path, int index);

// "C:" or "\\server\share" (without trailing backslash), empty when the path has neither.
std::string_view DriveOf(std::string_view path);

}  // namespace zev
