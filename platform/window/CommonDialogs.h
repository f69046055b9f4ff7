// The common dialogs: open and save file, folder browser, colour, print and
// page set-up. Each is a dialog of the layer, run modally like every other,
// so that the user of the process fills it in: the scripted user in tests,
// the person on a display. Paths are the system's (platform/Paths.h).
#pragma once

#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/window/Dialog.h"

// ---------------------------------------------------------------- file dialog

inline constexpr DWORD OFN_READONLY = 0x1; inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2; inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8; inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x200; inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000; inline constexpr DWORD OFN_CREATEPROMPT = 0x2000; inline constexpr DWORD OFN_NOREADONLYRETURN = 0x8000;
inline constexpr DWORD OFN_EXPLORER = 0x80000; inline constexpr DWORD OFN_ENABLESIZING = 0x800000;

struct OPENFILENAME {
  DWORD Flags = 0;
  LPCTSTR lpstrTitle = nullptr;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrDefExt = nullptr;
  DWORD nFilterIndex = 1;  // from 1
};

// The dialog's template ids and controls.
inline constexpr UINT IDD_FILE_OPEN = 1536;
inline constexpr UINT IDD_FILE_SAVE = 1537;
inline constexpr UINT IDD_FOLDER_BROWSE = 1538;
inline constexpr int IDC_FILE_FOLDER = 1088;   // the folder shown (static)
inline constexpr int IDC_FILE_LIST = 1120;     // folders ("[nom]") then files of the type
inline constexpr int IDC_FILE_NAME = 1152;     // the name typed
inline constexpr int IDC_FILE_TYPE = 1136;     // the file types of the filter
inline constexpr int IDC_FILE_UP = 1040;       // up one folder

// One file type of a filter: its label and its patterns ("*.txt;*.csv").
struct FileFilter {
  CString label;
  std::vector<CString> patterns;
};
// The platform's filter text: label and pattern pairs separated by "|"
// (or zero bytes) and ended by "||" ("Fichier PDF|*.pdf|Tous (*.*)|*.*||").
std::vector<FileFilter> ParseFileFilter(const CString& filter);

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  // The chosen file: full system path, its name, extension and title.
  CString GetPathName() const { return m_pathName; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  // The folder shown, in the system's form with its trailing backslash.
  CString GetFolderPath() const { return m_folder; }
  const std::vector<FileFilter>& Filters() const { return m_filters; }

  OPENFILENAME m_ofn;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Fill();
  void EnterFolder(const CString& folder);
  bool m_open;
  CString m_initialName;
  CString m_pattern;  // a proposed name with wildcards, until a type is chosen
  CString m_pathName;
  CString m_folder;
  CString m_titleText;
  CString m_initialDir;
  CString m_defExt;
  std::vector<FileFilter> m_filters;
  std::vector<CString> m_shownFolders;  // entries of the list that are folders
};

// The folder browser: answers TRUE with the chosen folder.
BOOL BrowseForFolder(HWND owner, const CString& title, const CString& startFolder, CString& chosen);

// -------------------------------------------------------------- colour dialog

inline constexpr DWORD CC_RGBINIT = 0x1; inline constexpr DWORD CC_FULLOPEN = 0x2; inline constexpr DWORD CC_PREVENTFULLOPEN = 0x4;
inline constexpr DWORD CC_SOLIDCOLOR = 0x80; inline constexpr DWORD CC_ANYCOLOR = 0x100;
inline constexpr UINT IDD_COLOR_DIALOG = 1539;
inline constexpr int IDC_COLOR_FIRST_SWATCH = 720;  // 48 swatches, 720 to 767
inline constexpr int IDC_COLOR_RED = 706;
inline constexpr int IDC_COLOR_GREEN = 707;
inline constexpr int IDC_COLOR_BLUE = 708;
inline constexpr int IDC_COLOR_PREVIEW = 709;

struct CHOOSECOLOR {
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 colours the dialog keeps
  DWORD Flags = 0;
};

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }
  // The 48 colours offered, in swatch order.
  static const COLORREF* BasicColors();

  CHOOSECOLOR m_cc;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void ShowColor(COLORREF color);
  COLORREF m_shown = 0;
  bool m_updating = false;
};

// ------------------------------------------------------ print and page set-up

inline constexpr DWORD PD_ALLPAGES = 0x0; inline constexpr DWORD PD_SELECTION = 0x1; inline constexpr DWORD PD_PAGENUMS = 0x2;
inline constexpr DWORD PD_NOSELECTION = 0x4; inline constexpr DWORD PD_NOPAGENUMS = 0x8; inline constexpr DWORD PD_COLLATE = 0x10;
inline constexpr DWORD PD_PRINTTOFILE = 0x20; inline constexpr DWORD PD_PRINTSETUP = 0x40; inline constexpr DWORD PD_RETURNDC = 0x100;
inline constexpr DWORD PD_RETURNDEFAULT = 0x400; inline constexpr DWORD PD_USEDEVMODECOPIES = 0x40000; inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x100000;
inline constexpr UINT IDD_PRINT_DIALOG = 1540;
inline constexpr UINT IDD_PAGE_SETUP = 1541;
inline constexpr int IDC_PRINT_PRINTER = 1139;
inline constexpr int IDC_PRINT_ALL = 1056;
inline constexpr int IDC_PRINT_SELECTION = 1057;
inline constexpr int IDC_PRINT_PAGES = 1058;
inline constexpr int IDC_PRINT_FROM = 1152;
inline constexpr int IDC_PRINT_TO = 1153;
inline constexpr int IDC_PRINT_COPIES = 1154;
inline constexpr int IDC_PRINT_COLLATE = 1041;

struct PRINTDLG {
  DWORD Flags = 0;
  WORD nFromPage = 1;
  WORD nToPage = 1;
  WORD nMinPage = 1;
  WORD nMaxPage = 1;
  WORD nCopies = 1;
};

// The print dialog's page range, copies and collation; the printer itself
// and its device context come with the printing layer.
class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                        CWnd* parent = nullptr);
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  BOOL PrintAll() const { return !(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
  // The printers offered, the default first, and the one shown first (the
  // default when empty); after OK, the one chosen.
  void SetPrinters(const std::vector<CString>& names, const CString& shown = CString()) {
    m_printers = names;
    m_deviceName = shown.IsEmpty() && !names.empty() ? names.front() : shown;
  }
  CString GetDeviceName() const { return m_deviceName; }

  PRINTDLG m_pd;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableRange();
  bool m_setupOnly;
  CString m_deviceName;
  std::vector<CString> m_printers;
};

inline constexpr DWORD PSD_DEFAULTMINMARGINS = 0x0; inline constexpr DWORD PSD_MINMARGINS = 0x1; inline constexpr DWORD PSD_MARGINS = 0x2;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x4; inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x8;
inline constexpr DWORD PSD_DISABLEMARGINS = 0x10; inline constexpr DWORD PSD_DISABLEORIENTATION = 0x100; inline constexpr DWORD PSD_DISABLEPAPER = 0x200;
inline constexpr int IDC_PAGE_PAPER = 1137;
inline constexpr int IDC_PAGE_PORTRAIT = 1056;
inline constexpr int IDC_PAGE_LANDSCAPE = 1057;
inline constexpr int IDC_PAGE_LEFT = 1155;
inline constexpr int IDC_PAGE_TOP = 1156;
inline constexpr int IDC_PAGE_RIGHT = 1157;
inline constexpr int IDC_PAGE_BOTTOM = 1158;

struct PAGESETUPDLG {
  DWORD Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  POINT ptPaperSize{21000, 29700};  // in the margins' unit
  RECT rtMargin{2000, 2000, 2000, 2000};
  int dmOrientation = DMORIENT_PORTRAIT;
  int dmPaperSize = DMPAPER_A4;
};

class CPageSetupDialog : public CDialog {
  DECLARE_DYNAMIC(CPageSetupDialog)
 public:
  explicit CPageSetupDialog(DWORD flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS, CWnd* parent = nullptr);
  CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
  void GetMarginRect(RECT* rect) const {
    if (rect) *rect = m_psd.rtMargin;
  }
  int GetOrientation() const { return m_psd.dmOrientation; }
  int GetPaper() const { return m_psd.dmPaperSize; }
  CString GetDeviceName() const { return CString(); }

  PAGESETUPDLG m_psd;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
