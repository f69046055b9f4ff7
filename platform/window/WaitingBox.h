// The waiting box of a short job, for the layers below the dialog toolkit
// (the library frame): the toolkit's box implements it and the application
// hands a maker down to the competition database object, so that the frame
// shows the box without knowing the toolkit. Without a maker the job shows
// nothing and runs all the same.
#pragma once

#include <functional>
#include <memory>

#include "platform/CString.h"

class CWaitingBox {
 public:
  virtual ~CWaitingBox() = default;
  // Shows the message over the owner the maker chose (its top-level window
  // stays disabled until Close), `width` pixels wide and centred, and lets
  // it paint. False when no window could be made (the owner is left as it was).
  virtual bool Open(const CString& message, int width) = 0;
  // Gives the owner back and takes the box away; nothing when it is not open.
  virtual void Close() = 0;
};

using WaitingBoxMaker = std::function<std::unique_ptr<CWaitingBox>()>;
