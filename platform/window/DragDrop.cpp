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

namespace {

// A drag waiting for the user: the target the pointer is over, if any.
struct Drag {
  CString text;
  DROPEFFECT allowed = DROPEFFECT_NONE;
  HWND target = nullptr;
  CDropTarget* drop = nullptr;
};
Drag* g_drag = nullptr;

// The window under the point, or the nearest of its parents, that takes drops.
HWND TargetAt(POINT screen) {
  HWND target = WindowFromPoint(screen);
  while (target && Record(target) && !Record(target)->dropTarget) target = Record(target)->parent;
  return Record(target) && Record(target)->dropTarget ? target : nullptr;
}

// The target may have gone, or been revoked, while it was told.
bool StillThere(const Drag& d) { return d.target && Record(d.target) && Record(d.target)->dropTarget == d.drop; }

void Leave(Drag& d) {
  if (StillThere(d)) d.drop->OnDragLeave();
  d.target = nullptr;
  d.drop = nullptr;
}

CPoint ClientPoint(HWND target, POINT screen) {
  ScreenToClient(target, &screen);
  return CPoint(screen);
}

// A target newly under the pointer is entered; the one it was over hears
// over (always at a drop: the drop's effect is that of over).
DROPEFFECT Over(Drag& d, const POINT* screen, DWORD keys, bool dropping) {
  HWND target = screen ? TargetAt(*screen) : nullptr;
  if (target != d.target || !StillThere(d)) {
    Leave(d);
    if (!target) return DROPEFFECT_NONE;
    d.target = target;
    d.drop = Record(target)->dropTarget;
    const DROPEFFECT entered = d.drop->OnDragEnter(d.text, keys, ClientPoint(target, *screen)) & d.allowed;
    if (!dropping) return entered;
    if (!StillThere(d)) return DROPEFFECT_NONE;
  }
  return d.drop->OnDragOver(d.text, keys, ClientPoint(target, *screen)) & d.allowed;
}

}  // namespace

DROPEFFECT DragOverPoint(const POINT* screen, DWORD keyState) {
  return g_drag ? Over(*g_drag, screen, keyState, false) : DROPEFFECT_NONE;
}

DROPEFFECT DoDragDrop(const CString& text, DROPEFFECT allowed) {
  Drag drag{text, allowed};
  Drag* outer = g_drag;
  g_drag = &drag;
  const DropAnswer answer = CurrentUser().ChooseDrop(DropRequest{text});
  g_drag = outer;
  if (!answer.drop) {
    Leave(drag);
    return DROPEFFECT_NONE;
  }
  const POINT screen{answer.x, answer.y};
  const DROPEFFECT effect = Over(drag, &screen, answer.keys, true);
  if (!StillThere(drag)) return DROPEFFECT_NONE;
  if (effect == DROPEFFECT_NONE) {
    Leave(drag);
    return DROPEFFECT_NONE;
  }
  return drag.drop->OnDrop(text, effect, ClientPoint(drag.target, screen)) ? effect : DROPEFFECT_NONE;
}
