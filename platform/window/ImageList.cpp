/*
 * Keeps equally sized images in records reached through raw handles, with a registry of live
 * handles that the ImageList_ functions consult before touching a record. Pictures enter as strips
 * cut into cells or as icons scaled to size, so each stored image has the list's dimensions and
 * drawing needs no further fitting. CImageList owns one such handle and destroys it when it is
 * replaced or when the object goes.
 */
#include "platform/window/ImageList.h"

#include "platform/window/ModuleResources.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <set>

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

// Lists live until destroyed; a handle is checked before it is used.
std::set<HIMAGELIST>& Lists() {
  // Built on first use, so a static object elsewhere can create a list during start-up.
  static std::set<HIMAGELIST> lists;
  return lists;
}

// Looks the pointer up by value without following it, so a destroyed handle can be tested.
bool Valid(HIMAGELIST list) { return list && Lists().count(list); }

// An image fitted to the list's size (cut or padded with transparency).
Image Fit(const Image& source, int cx, int cy) {
  if (source.GetWidth() == cx && source.GetHeight() == cy) return source;
  Image fitted;
  fitted.Create(cx, cy, 0);
  // Must come before Paste: done afterwards, it would also clear the source's own pixels of colour
  // 0.
  fitted.MakeTransparent(0);
  fitted.Paste(source, 0, 0);
  return fitted;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int grow) {
  // Sizes from 1 to 1024 pass; a zero width would otherwise divide by zero in ImageList_AddImage.
  if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return nullptr;
  auto* list = new IMAGELIST_RECORD;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = std::max(1, grow);
  Lists().insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!Valid(list)) return FALSE;
  Lists().erase(list);
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return Valid(list) ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!Valid(list)) return FALSE;
  if (cx) *cx = list->cx;
  if (cy) *cy = list->cy;
  return TRUE;
}

// Cuts a strip into cells from left to right and answers the index of the first one added, or -1.
// Columns left over are dropped: a picture 70 wide in a list 16 wide gives 4 images and loses 6
// columns. A picture narrower than one cell still gives one image, padded by Fit.
int ImageList_AddImage(HIMAGELIST list, const Image& picture, COLORREF mask) {
  if (!Valid(list) || !picture.IsValid()) return -1;
  const int first = static_cast<int>(list->images.size());
  const int count = std::max(1, picture.GetWidth() / list->cx);
  for (int i = 0; i < count; ++i) {
    Image part = picture.Part(CRect(i * list->cx, 0, (i + 1) * list->cx, std::min(picture.GetHeight(), list->cy)));
    // The mask colour is cleared before Fit pads the cell, and only in lists created with
    // ILC_MASK.
    if ((list->flags & ILC_MASK) && mask != CLR_NONE) part.MakeTransparent(mask);
    list->images.push_back(Fit(part, list->cx, list->cy));
  }
  return first;
}

int ImageList_AddMasked(HIMAGELIST list, const CBitmap* bitmap, COLORREF mask) {
  if (!bitmap) return -1;
  Image picture;
  if (!picture.CopyFrom(*bitmap)) return -1;
  return ImageList_AddImage(list, picture, mask);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  if (!Valid(list) || !icon || !icon->image.IsValid()) return -1;
  Image picture = icon->image;
  // Unlike strips, which are cut or padded, an icon is scaled to the list's size.
  if (picture.GetWidth() != list->cx || picture.GetHeight() != list->cy) picture = picture.Scaled(list->cx, list->cy);
  // A negative index appends; one past the end is refused, so replacing never leaves gaps.
  if (index < 0) {
    list->images.push_back(picture);
    return static_cast<int>(list->images.size()) - 1;
  }
  if (index >= static_cast<int>(list->images.size())) return -1;
  list->images[static_cast<size_t>(index)] = picture;
  return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!Valid(list)) return FALSE;
  // A negative index empties the list.
  if (index < 0) {
    list->images.clear();
    return TRUE;
  }
  if (index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one, so indexes held by callers shift: after removing 2, the old 3
  // is 2.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

const Image* ImageList_GetImage(HIMAGELIST list, int index) {
  if (!Valid(list) || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
  // Points into the list's own storage: use it before images are added or removed or the list is
  // destroyed.
  return &list->images[static_cast<size_t>(index)];
}

BOOL ImageList_Draw(HIMAGELIST list, int index, CDC* dc, int x, int y, UINT style) {
  const Image* image = ImageList_GetImage(list, index);
  if (!image || !dc) return FALSE;
  // The background goes down first, so that it shows through the image's transparent pixels.
  if (list->background != CLR_NONE && !(style & ILD_TRANSPARENT))
    dc->FillSolidRect(x, y, list->cx, list->cy, list->background);
  if (style & ILD_BLEND50) {
    // Disabled or selected: drawn faded.
    dc->DrawImage(image->Faded(), CRect(x, y, x + list->cx, y + list->cy));
  } else {
    dc->DrawImage(*image, CRect(x, y, x + list->cx, y + list->cy));
  }
  return TRUE;
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Frees the list held so far, even when the new size is then refused.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  // Comes before LoadBitmap, which looks the bitmap up by id.
  RegisterModuleResources();
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  // The bitmap's height becomes the image height, and ILC_MASK lets the mask colour take effect. A
  // failed load returns earlier and keeps the old list.
  if (!Create(cx, bitmap.GetSize().cy, ILC_COLOR32 | ILC_MASK, 0, grow)) return FALSE;
  return Add(&bitmap, mask) >= 0;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  // Cleared so that a second call, such as the destructor's, finds nothing to destroy.
  m_hImageList = nullptr;
  return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF color) {
  if (!m_hImageList) return CLR_NONE;
  return std::exchange(m_hImageList->background, color);
}

CSize CImageList::GetIconSize() const { return m_hImageList ? CSize(m_hImageList->cx, m_hImageList->cy) : CSize(); }
