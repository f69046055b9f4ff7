// Cursors as named states, and the clipboard.
#include <map>
#include <memory>

#include "platform/window/Window.h"
#include "platform/window/WindowInternal.h"

// A cursor is nothing but its name; the handle is the address of this record, so code can ask
// which cursor is set without drawing one.
struct HCURSOR__ {
  CString name;
};

LPCTSTR const IDC_ARROW = "IDC_ARROW";
LPCTSTR const IDC_IBEAM = "IDC_IBEAM";
LPCTSTR const IDC_WAIT = "IDC_WAIT";
LPCTSTR const IDC_CROSS = "IDC_CROSS";
LPCTSTR const IDC_SIZEALL = "IDC_SIZEALL";
LPCTSTR const IDC_SIZENWSE = "IDC_SIZENWSE";
LPCTSTR const IDC_SIZENESW = "IDC_SIZENESW";
LPCTSTR const IDC_SIZEWE = "IDC_SIZEWE";
LPCTSTR const IDC_SIZENS = "IDC_SIZENS";
LPCTSTR const IDC_NO = "IDC_NO";
LPCTSTR const IDC_HAND = "IDC_HAND";

namespace {

// Owns the cursors by name. The records sit behind unique_ptr and no code here erases them, so a
// handle keeps its address while the map grows.
std::map<CString, std::unique_ptr<HCURSOR__>>& Cursors() {
  static std::map<CString, std::unique_ptr<HCURSOR__>> cursors;
  return cursors;
}

HCURSOR g_current = nullptr;

// hasText is kept apart from utf8 so that an empty string put on the board still counts as text.
struct Clipboard {
  HWND owner = nullptr;
  bool open = false;
  bool hasText = false;
  std::string utf8;
};

Clipboard& Board() {
  static Clipboard board;
  return board;
}

ClipboardBridge* g_bridge = nullptr;

// The board as the desktop has it now: another program's text replaces ours.
Clipboard& Current() {
  Clipboard& b = Board();
  std::string outside;
  // A fetch that returns true replaces the board, and an empty result then means no text. When it
  // returns false, the board's own text stands.
  if (g_bridge && g_bridge->Fetch(outside)) {
    b.utf8 = outside;
    b.hasText = !outside.empty();
  }
  return b;
}

void Publish(const Clipboard& b) {
  if (g_bridge) g_bridge->Published(b.utf8);
}

}  // namespace

// The same name gives the same handle on each call, so handles can be compared directly. A null
// name gives null.
HCURSOR LoadCursor(HINSTANCE, LPCTSTR name) {
  if (!name) return nullptr;
  CString key(name);
  auto& cursor = Cursors()[key];
  if (!cursor) {
    cursor = std::make_unique<HCURSOR__>();
    cursor->name = key;
  }
  return cursor.get();
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  return previous;
}

HCURSOR GetCursor() { return g_current; }

CString GetCursorName(HCURSOR cursor) { return cursor ? cursor->name : CString(); }

BOOL OpenClipboard(HWND owner) {
  Clipboard& b = Board();
  if (b.open) return FALSE;
  b.open = true;
  b.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& b = Board();
  if (!b.open) return FALSE;
  b.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& b = Board();
  if (!b.open) return FALSE;
  b.hasText = false;
  b.utf8.clear();
  return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return (format == CF_TEXT || format == CF_UNICODETEXT) && Current().hasText;
}

// Works between OpenClipboard and CloseClipboard, and returns FALSE with the board untouched
// otherwise.
BOOL SetClipboardText(const CString& text) {
  Clipboard& b = Board();
  if (!b.open) return FALSE;
  b.utf8 = cp1252::ToUtf8(text.str());
  b.hasText = true;
  Publish(b);
  return TRUE;
}

CString GetClipboardText() {
  Clipboard& b = Current();
  if (!b.hasText) return CString();
  // Characters that Windows-1252 lacks become "?", as the platform's ANSI text does.
  return CString(cp1252::FromUtf8(b.utf8));
}

std::string GetClipboardUtf8() {
  Clipboard& b = Current();
  return b.hasText ? b.utf8 : std::string();
}

// Unlike SetClipboardText, this needs no open clipboard and stores the text without conversion.
void SetClipboardUtf8(const std::string& text) {
  Clipboard& b = Board();
  b.utf8 = text;
  b.hasText = true;
  Publish(b);
}

// The bridge is not owned: the caller keeps it alive while it is set, and can put the returned one
// back later.
ClipboardBridge* SetClipboardBridge(ClipboardBridge* bridge) {
  ClipboardBridge* previous = g_bridge;
  g_bridge = bridge;
  return previous;
}

// The cursor table and the bridge stay, so cursor handles already given out remain valid.
void ResetCursorsAndClipboard() {
  g_current = nullptr;
  Clipboard& b = Board();
  b = Clipboard{};
}
