#pragma once
// The two images of a feature tree's nodes: 0 not selected, 1 selected.
#include <windows.h>

namespace zev::win32 {

inline constexpr int kUnmarkedNodeImage = 0;
inline constexpr int kMarkedNodeImage = 1;

// Gives the tree the node images unless it has them. They are made once per process, from
// comctl32 as the window system loaded it; without it the tree shows no images.
void UseNodeImages(HWND tree);

}  // namespace zev::win32
