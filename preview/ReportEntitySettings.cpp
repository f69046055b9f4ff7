#include "preview/ReportEntitySettings.h"

CReportEntitySettings::CReportEntitySettings() {
  font.lfHeight = 120;
  font.lfWeight = FW_NORMAL;
  font.SetFaceName("Times New Roman");
}

CReportEntitySettings& ReportEntitySettings() {
  static CReportEntitySettings settings;
  return settings;
}
