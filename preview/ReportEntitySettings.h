// The default settings from which every new layout object starts; the
// property dialogs write back what they just applied. One record for the
// process, never saved.
#pragma once

#include "platform/draw/Gdi.h"

class CReportEntitySettings {
 public:
  CReportEntitySettings();
  virtual ~CReportEntitySettings() = default;

  // Height holds the size in tenths of a point.
  LOGFONT font;
  int justification = 0;
  COLORREF textColor = 0;
  COLORREF lineColor = 0;
  int lineStyle = 0;
  int lineThickness = 0;
  int fill = 0;
  COLORREF fillColor = RGB(255, 255, 255);
  int borderShown = 1;
  COLORREF borderColor = 0;
  int borderStyle = 0;
  int borderThickness = 0;
  int columnDividers = 0;
  COLORREF columnDividerColor = 0;
  int columnDividerStyle = 0;
  int columnDividerThickness = 0;
  int rowDividers = 0;
  COLORREF rowDividerColor = 0;
  int rowDividerStyle = 0;
  int rowDividerThickness = 0;
  int unit = 1;
};

CReportEntitySettings& ReportEntitySettings();

// The font of a text object: its face, a height, weight 700 when bold (else
// 400), italic, underline and strike-out on or off, and its character set.
LOGFONT TextObjectFont(const char* face, int height, int bold, int italic, int underline, int strikeOut,
                       int charset);
