// A modeless window that an application holds one of at a time (the edition
// menu, the edition configuration window): storing another destroys the
// window held before and deletes its object, whether or not it was still
// open.
#pragma once

#include <memory>

#include "platform/window/Wnd.h"

class CModelessSlot {
 public:
  CModelessSlot() = default;
  CModelessSlot(const CModelessSlot&) = delete;
  CModelessSlot& operator=(const CModelessSlot&) = delete;
  ~CModelessSlot() { Reset(); }

  CWnd* Get() const { return m_window.get(); }
  // Takes the window (may be null, which only releases the one held).
  void Reset(CWnd* window = nullptr) {
    std::unique_ptr<CWnd> previous = std::move(m_window);
    m_window.reset(window);
    if (previous && previous->m_hWnd) previous->DestroyWindow();
  }

 private:
  std::unique_ptr<CWnd> m_window;
};
