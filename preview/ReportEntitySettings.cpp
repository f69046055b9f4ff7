/*
 * Supplies the defaults of new layout objects and builds font records from plain values.
 */
#include "preview/ReportEntitySettings.h"

CReportEntitySettings::CReportEntitySettings() {
  font.lfHeight = 120;
  font.lfWeight = FW_NORMAL;
  font.SetFaceName("Times New Roman");
}

LOGFONT TextObjectFont(const char* face, int height, int bold, int italic, int underline, int strikeOut,
                       int charset) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.SetFaceName(face);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charset);
  return lf;
}

CReportEntitySettings& ReportEntitySettings() {
  // Created on the first call; callers get a reference, so a change reaches every object created
  // afterwards.
  static CReportEntitySettings settings;
  return settings;
}
