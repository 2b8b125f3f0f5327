/*
 * Gives feature trees a two-image list: index 0 is an empty framed box and index 1 the same box
 * filled green. The list is drawn once per process on first use and kept in a function-local
 * static. Every comctl32 function, the destroy included, is called through a lookup by name.
 * UseNodeImages attaches the list to a tree view unless it is already attached.
 */
#include "setup/platform/win32/win32_node_images.h"

#include <commctrl.h>

#include <initializer_list>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {
namespace {

constexpr int kSide = 16;

// comctl32 is loaded from the system folder by the window system; a load-time import could be
// taken from the download folder, so the functions are bound by name.
HMODULE CommonControls() { return GetModuleHandleA("comctl32.dll"); }

// A framed box, filled green when marked: the feature will be installed.
UniqueBitmap DrawImage(HDC screen, bool marked) {
  // Both are made compatible with the screen, so the bitmap has the screen's colour format while
  // it is drawn in memory.
  UniqueMemoryDc dc(CreateCompatibleDC(screen));
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kSide, kSide));
  if (!dc || !bitmap) return {};
  ObjectSelection selected(dc.Get(), bitmap.Get());
  RECT all{0, 0, kSide, kSide};
  FillRect(dc.Get(), &all, GetSysColorBrush(COLOR_WINDOW));
  // Frame pixels are 2 and 13, fill pixels 4 to 11, so one background pixel separates frame and
  // fill on each side.
  RECT box{2, 2, kSide - 2, kSide - 2};
  UniqueBrush frame(CreateSolidBrush(RGB(96, 96, 96)));
  FrameRect(dc.Get(), &box, frame.Get());
  if (marked) {
    RECT inside{4, 4, kSide - 4, kSide - 4};
    UniqueBrush fill(CreateSolidBrush(RGB(0, 150, 60)));
    FillRect(dc.Get(), &inside, fill.Get());
  }
  return bitmap;
}

struct ImageListTraits {
  static bool IsValid(HIMAGELIST list) { return list != nullptr; }
  static void Close(HIMAGELIST list) {
    using Destroy = BOOL(WINAPI*)(HIMAGELIST);
    if (auto destroy = FindFunction<Destroy>(CommonControls(), "ImageList_Destroy")) destroy(list);
  }
};
using UniqueImageList = UniqueResource<HIMAGELIST, ImageListTraits>;

UniqueImageList MakeNodeImages() {
  using Create = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
  using Add = int(WINAPI*)(HIMAGELIST, HBITMAP, HBITMAP);
  auto create = FindFunction<Create>(CommonControls(), "ImageList_Create");
  auto add = FindFunction<Add>(CommonControls(), "ImageList_Add");
  if (!create || !add) return {};
  // Room for two images and no growth; the adds below make unmarked index 0 and marked index 1.
  UniqueImageList list(create(kSide, kSide, ILC_COLOR24, 2, 0));
  WindowDc screen(nullptr);
  for (bool marked : {false, true}) {
    UniqueBitmap image = DrawImage(screen.Get(), marked);
    // Any failure drops the whole list, so UseNodeImages finds it empty and leaves the tree as it
    // is.
    if (!image || add(list.Get(), image.Get(), nullptr) < 0) return {};
  }
  return list;
}

}  // namespace

void UseNodeImages(HWND tree) {
  // Built on the first call and shared by every tree for the rest of the process; a failed build
  // is not retried.
  static const UniqueImageList images = MakeNodeImages();
  if (!images) return;
  // The list is not set again when the tree already shows it.
  if (SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0) == reinterpret_cast<LRESULT>(images.Get())) return;
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.Get()));
}

}  // namespace zev::win32
