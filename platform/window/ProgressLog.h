// The progress window of a long computation, for the layers below the
// dialog toolkit: the toolkit's message window implements it and the
// application hands a maker down to the competition database object, as it
// does for the waiting box. Without a maker the computation shows nothing
// and runs all the same.
#pragma once

#include <functional>
#include <memory>

#include "platform/CString.h"

struct HWND__;
typedef HWND__* HWND;

class CProgressLog {
 public:
  // Closing the window gives its parent back.
  virtual ~CProgressLog() = default;
  // Each call lets pending window messages through first.
  virtual void AddLine(const CString& text) = 0;
  // Rewrites the last line; nothing when there is none.
  virtual void ModifyLine(const CString& text) = 0;
};

// A progress window over the parent (the host's window when null) with
// its title; null when none could be made.
using ProgressLogMaker = std::function<std::unique_ptr<CProgressLog>(HWND parent, const CString& title)>;
