// Image lists: pictures of one size, kept in order and drawn by index, as the
// tree, tab, toolbar and grid controls use them.
#pragma once

#include <vector>

#include "platform/draw/DC.h"
#include "platform/draw/Image.h"
#include "platform/window/UserDraw.h"

// Creation flags and drawing styles.
inline constexpr UINT ILC_MASK = 0x1; inline constexpr UINT ILC_COLOR = 0x0; inline constexpr UINT ILC_COLORDDB = 0xFE;
inline constexpr UINT ILC_COLOR4 = 0x4; inline constexpr UINT ILC_COLOR8 = 0x8; inline constexpr UINT ILC_COLOR16 = 0x10;
inline constexpr UINT ILC_COLOR24 = 0x18; inline constexpr UINT ILC_COLOR32 = 0x20;
inline constexpr UINT ILD_NORMAL = 0x0; inline constexpr UINT ILD_TRANSPARENT = 0x1; inline constexpr UINT ILD_FOCUS = 0x2;
inline constexpr UINT ILD_SELECTED = 0x4; inline constexpr UINT ILD_BLEND50 = 0x4;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF; inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct IMAGELIST_RECORD {
  int cx = 16;
  int cy = 16;
  UINT flags = ILC_COLOR;
  int grow = 1;
  COLORREF background = CLR_NONE;
  std::vector<Image> images;
};
typedef IMAGELIST_RECORD* HIMAGELIST;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// A picture as wide as a whole number of images is cut into images; with a
// mask colour (ILC_MASK), pixels of that colour are transparent. Answers the
// index of the first image added, -1 when nothing was.
int ImageList_AddImage(HIMAGELIST list, const Image& picture, COLORREF mask = CLR_NONE);
int ImageList_AddMasked(HIMAGELIST list, const CBitmap* bitmap, COLORREF mask);
// Index -1 appends.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes all
BOOL ImageList_Draw(HIMAGELIST list, int index, CDC* dc, int x, int y, UINT style);
const Image* ImageList_GetImage(HIMAGELIST list, int index);

class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // From a bitmap resource cut into images `cx` wide; `mask` is transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, bitmap, mask); }
  int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
  int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
  BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
  BOOL Draw(CDC* dc, int index, POINT at, UINT style) { return ImageList_Draw(m_hImageList, index, dc, at.x, at.y, style); }
  COLORREF SetBkColor(COLORREF color);
  CSize GetIconSize() const;

  HIMAGELIST m_hImageList = nullptr;
};
