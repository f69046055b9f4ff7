// The environment of one report: the page settings of the REPORT section,
// the number and date formats, the template folder and the debug level.
// -1 means unset: the template's keys fill only the unset fields, so values
// given beforehand (by the caller or by SetReportInt) win.
#pragma once

#include <cstdint>

#include "platform/CObject.h"
#include "platform/CString.h"

class CSqlReportEnv : public CObject {
 public:
  // The texts' capacities, terminating zero included.
  static constexpr int kPathSize = 256;
  static constexpr int kFormatSize = 80;
  static constexpr int kMessageSize = 256;

  CSqlReportEnv() = default;
  CSqlReportEnv(const CSqlReportEnv&) = default;
  CSqlReportEnv& operator=(const CSqlReportEnv&) = default;

  int32_t m_leftMargin = -1;
  int32_t m_topMargin = -1;
  int32_t m_topMargin2 = -1;
  int32_t m_rightMargin = -1;
  int32_t m_bottomMargin = -1;
  int32_t m_bottomMargin2 = -1;
  int32_t m_orientation = -1;
  int32_t m_rowPage = -1;
  int32_t m_colPage = -1;
  int32_t m_preview = -1;
  int32_t m_setupPrinter = -1;
  int32_t m_leftPreview = -1;
  int32_t m_topPreview = -1;
  int32_t m_rightPreview = -1;
  int32_t m_bottomPreview = -1;
  int32_t m_flagPreview = -1;
  int32_t m_scalePercent = -1;
  int32_t m_scaleMinPercent = -1;
  int32_t m_scaleMaxPercent = -1;
  int32_t m_scaleStepPercent = -1;
  int32_t m_previewWithScroller = -1;
  int32_t m_debug = -1;

  const CString& GetPicture() const { return m_picture; }
  const CString& GetNumberFormat() const { return m_numberFormat; }
  const CString& GetDateFormat() const { return m_dateFormat; }
  const CString& GetDatetimeFormat() const { return m_datetimeFormat; }
  const CString& GetTemplateFolder() const { return m_templateFolder; }
  const CString& GetMessage() const { return m_message; }
  // Each text is cut at its field's capacity, never written past it.
  void SetPicture(const char* text) { m_picture = Cut(text, kPathSize); }
  void SetNumberFormat(const char* text) { m_numberFormat = Cut(text, kFormatSize); }
  void SetDateFormat(const char* text) { m_dateFormat = Cut(text, kFormatSize); }
  void SetDatetimeFormat(const char* text) { m_datetimeFormat = Cut(text, kFormatSize); }
  void SetTemplateFolder(const char* text) { m_templateFolder = Cut(text, kPathSize); }
  void SetMessage(const char* text) { m_message = Cut(text, kMessageSize); }

 private:
  static CString Cut(const char* text, int size) { return CString(text).Left(size - 1); }

  CString m_picture;
  CString m_numberFormat = "%-.3lf";
  CString m_dateFormat = "\"%2D/%2M/%4Y\"";
  CString m_datetimeFormat = "\"%2D/%2M/%4Y %2h:%2m.%2s\"";
  CString m_templateFolder;
  CString m_message;
};
