// The platform's font dialog: face, weight, italic, size in points and the
// effects (strike-out, underline, colour), run modally like every dialog, so
// that the user of the process (the scripted user in tests) fills it in.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Dialog.h"

// Flags of the dialog.
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;

// The dialog's template id and its control ids.
inline constexpr UINT IDD_FONT_DIALOG = 1543;
inline constexpr int IDC_FONT_FACE = 1136;
inline constexpr int IDC_FONT_WEIGHT = 1137;
inline constexpr int IDC_FONT_SIZE = 1138;
inline constexpr int IDC_FONT_COLOR = 1139;
inline constexpr int IDC_FONT_STRIKEOUT = 1040;
inline constexpr int IDC_FONT_UNDERLINE = 1041;
inline constexpr int IDC_FONT_ITALIC = 1042;

struct CHOOSEFONT {
  DWORD Flags = CF_EFFECTS | CF_SCREENFONTS;
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;  // tenths of a point
  COLORREF rgbColors = 0;
};

class CFontDialog : public CDialog {
  DECLARE_DYNAMIC(CFontDialog)
 public:
  explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* printer = nullptr, CWnd* parent = nullptr);

  CString GetFaceName() const { return m_lf.lfFaceName; }
  // Tenths of a point.
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsItalic() const { return m_lf.lfItalic; }
  BOOL IsUnderline() const { return m_lf.lfUnderline; }
  BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
  void GetCurrentFont(LOGFONT* lf) const { *lf = m_lf; }

  CHOOSEFONT m_cf;
  LOGFONT m_lf;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
