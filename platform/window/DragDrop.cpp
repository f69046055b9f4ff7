#include "platform/window/DragDrop.h"

#include "platform/window/WindowInternal.h"

using windowlayer::Record;

BOOL RegisterDragDrop(HWND hwnd, CDropTarget* target) {
  HWND__* r = Record(hwnd);
  if (!r || !target) return FALSE;
  r->dropTarget = target;
  return TRUE;
}

BOOL RevokeDragDrop(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r || !r->dropTarget) return FALSE;
  r->dropTarget = nullptr;
  return TRUE;
}

DROPEFFECT DoDragDrop(const CString& text, DROPEFFECT allowed) {
  const DropAnswer answer = CurrentUser().ChooseDrop(DropRequest{text});
  if (!answer.drop) return DROPEFFECT_NONE;
  const POINT screen{answer.x, answer.y};
  // The window under the point, or the nearest of its parents, that takes drops.
  HWND target = WindowFromPoint(screen);
  while (target && Record(target) && !Record(target)->dropTarget) target = Record(target)->parent;
  HWND__* r = Record(target);
  if (!r || !r->dropTarget) return DROPEFFECT_NONE;
  CDropTarget* drop = r->dropTarget;
  POINT p = screen;
  ScreenToClient(target, &p);
  drop->OnDragEnter(text, answer.keys, CPoint(p));
  // The target may have gone while it was told.
  if (!Record(target) || Record(target)->dropTarget != drop) return DROPEFFECT_NONE;
  const DROPEFFECT effect = drop->OnDragOver(text, answer.keys, CPoint(p)) & allowed;
  if (effect == DROPEFFECT_NONE) {
    drop->OnDragLeave();
    return DROPEFFECT_NONE;
  }
  return drop->OnDrop(text, effect, CPoint(p)) ? effect : DROPEFFECT_NONE;
}
