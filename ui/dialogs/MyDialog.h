// The titled dialog of the large dialogs: a resizing dialog that repaints
// its whole client area after each resize and keeps a title record.
#pragma once

#include "ui/dialogs/ResizingDialog.h"
#include "ui/dialogs/WndBanner.h"

// The program's version text, shown in titles.
extern const char* const kNivaloVersion;

// The title record: the settings of a title band (not painted by the dialog).
class CSideBanner {
 public:
  CSideBanner();
  ~CSideBanner();
  CSideBanner(const CSideBanner&) = delete;
  CSideBanner& operator=(const CSideBanner&) = delete;
  // Takes the icon as owned and places it at the far end, centred.
  void SetIcon(HICON icon);

  int m_position = 8;
  int m_style = BANNER_GRADIENT;
  int m_iconPosition = BANNER_ICON_FAR;
  CString m_title;
  CString m_subtitle;
  HICON m_icon = nullptr;
  bool m_iconOwned = false;
  CSize m_iconSize;
  CBitmap* m_pattern = nullptr;
  bool m_patternOwned = false;
  int m_marginLeft = 4, m_marginTop = 3, m_marginRight = 4, m_marginBottom = 4;
  LOGFONT m_titleFont;
  LOGFONT m_subtitleFont;
  COLORREF m_color1 = RGB(255, 255, 255);
  COLORREF m_color2 = 0xC08080;
  COLORREF m_edgeColor = 0xFF0000;
  COLORREF m_titleColor = RGB(255, 255, 255);
  COLORREF m_subtitleColor = RGB(0, 0, 0);
};

class CMyDialog : public CResizingDialog {
  DECLARE_DYNAMIC(CMyDialog)
 public:
  CMyDialog(UINT templateId, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  CSideBanner m_banner;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
