// Drag and drop of text between the windows of the process, in place of the
// platform's OLE drag and drop. A window registers a drop target; the
// dragging side calls DoDragDrop, which asks the user of the process where
// the text goes (the scripted user in tests) and tells the target under
// that point as the platform would: it enters and moves over, then takes
// the drop, or is left when it refuses the text.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinDefs.h"

typedef DWORD DROPEFFECT;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

// What a window that takes dropped text answers; points are in its client
// coordinates, key states are MK_ bits.
class CDropTarget {
 public:
  virtual ~CDropTarget() = default;
  virtual DROPEFFECT OnDragEnter(const CString& text, DWORD keyState, CPoint point) = 0;
  virtual DROPEFFECT OnDragOver(const CString& text, DWORD keyState, CPoint point) = 0;
  virtual void OnDragLeave() = 0;
  virtual BOOL OnDrop(const CString& text, DROPEFFECT effect, CPoint point) = 0;
};

// The target stays registered until it is revoked or its window goes.
BOOL RegisterDragDrop(HWND hwnd, CDropTarget* target);
BOOL RevokeDragDrop(HWND hwnd);
// The effect of the drop among `allowed`: DROPEFFECT_NONE when the user
// cancels, drops outside any target or the target refuses.
DROPEFFECT DoDragDrop(const CString& text, DROPEFFECT allowed);
// While DoDragDrop waits for the user's answer: the pointer is at that screen
// point with those keys (null: over no window of the process). The targets
// are told as the pointer enters, moves over and leaves them, and the effect
// a drop there would have is answered, for a drag loop to show it.
// DROPEFFECT_NONE when no drag runs.
DROPEFFECT DragOverPoint(const POINT* screen, DWORD keyState);
