// The toolkit's progress window as the view of an exchange job's lines:
// it opens with the job's progress, shows each line as it comes (pumping
// the window messages, so that the host stays alive), and stays open after
// the job until the person closes it.
#pragma once

#include <memory>

#include "exchange/Echange.h"

std::unique_ptr<CJobProgressView> MakeJobProgressWindow(HWND parent, const CString& title);
