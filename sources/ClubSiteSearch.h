// The pupil search on the ski-school organisation's club server: one
// multipart form post to its exchange server ([WEB] HOST_ECHANGE), answered
// in JSON, turned into a pupil source ready for a grid. The progress window
// lists the steps; it closes after a success and stays open with its
// messages after a failure.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/window/WinDefs.h"

class CBase;
class CSqlTable;
class CVirtualPistara;
class CWnd;

// What a search wrote in its progress window, and whether it left it open.
struct ClubSiteSearchLog {
  std::vector<CString> lines;
  bool leftOpen = false;
  HWND window = nullptr;
};

// The criteria table has a key_open column (one field of the keys joined
// with ","), else a code column (likewise), else key and value columns (one
// field per row). The pupils found, owned by the caller; null on failure.
CVirtualPistara* SearchClubSitePupils(CWnd* parent, CBase* base, const CSqlTable& criteria,
                                      ClubSiteSearchLog* log = nullptr);
