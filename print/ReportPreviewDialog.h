// The print document: the one output surface of every printed thing. A
// document is a preview window whose page canvas (CReportEditor) owns the
// pages and the current drawing context; every write adds one report
// object, in tenths of a millimetre, to the insertion page. The same object
// works without a window (batch output): nothing is shown, no box or viewer
// opens, and failures are answered to the caller.
//
// The free functions whose names begin with Doc are the null-safe entry
// points of the other subsystems; the document's own operations are public
// for the callers inside the system.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/window/CommonControls.h"
#include "platform/window/Controls.h"
#include "platform/window/ImageList.h"
#include "platform/window/PreviewDialogs.h"
#include "preview/ReportEditor.h"
#include "print/Rulers.h"
#include "print/SearchEditReportEditor.h"
#include "ui/dialogs/ResizingDialog.h"

class CDC;
class TextMeasurer;
class CLuaEngine;
class CReportPreviewDialog;
struct PrinterInfo;

// The template report that drew into a document hears of the clicks on
// the objects it made clickable and of the document's closing (script
// owners have events of their own).
class CReportDocumentClient {
 public:
  virtual ~CReportDocumentClient() = default;
  virtual void OnClickObject(CReportPreviewDialog* doc, CDiagramEntity* object) = 0;
  // False keeps the document open.
  virtual bool OnClosing(CReportPreviewDialog* doc) = 0;
  virtual void OnClosed(CReportPreviewDialog* doc) = 0;
  // The document is being deleted: the client must forget it.
  virtual void OnDeleted(CReportPreviewDialog* doc) = 0;
};

// Creation flags of a preview window (the script library's names).
enum : int {
  PREVIEW_VISIBLE = 1,
  PREVIEW_CAPTION = 2,
  PREVIEW_MENU = 4,
  PREVIEW_TOOLBAR = 8,
  PREVIEW_STATUS = 16,
  PREVIEW_RULER = 32,
  PREVIEW_SYSMENU = 64,
  PREVIEW_ALL = 0xFFFF,
};

// The window template and the controls of the preview.
enum : UINT {
  IDD_REPORT_PREVIEW = 6013,
  IDR_PREVIEW_MAIN_TOOLBAR = 6020,
  IDR_PREVIEW_EDIT_TOOLBAR = 6022,
  IDC_PREVIEW_ZOOM = 6563,
  IDC_PREVIEW_PAGE = 6564,
  IDC_PREVIEW_PROGRESS = 6565,
  IDC_PREVIEW_STATE = 6567,
  IDC_PREVIEW_CURSOR = 6568,
  IDC_PREVIEW_SEARCH = 6582,
  IDC_PREVIEW_MODE = 50059,
  IDC_PREVIEW_HORZ_RULER = 6801,
  IDC_PREVIEW_VERT_RULER = 6802,
  IDC_PREVIEW_CORNER = 6803,
};

// Commands of the preview's toolbars.
enum : UINT {
  ID_PREVIEW_SAVE = 50024,
  ID_PREVIEW_CLOSE = 50025,
  ID_PREVIEW_NEXT = 50026,
  ID_PREVIEW_PREVIOUS = 50027,
  ID_PREVIEW_FIRST = 50028,
  ID_PREVIEW_LAST = 50029,
  ID_PREVIEW_PRINT = 50030,
  ID_PREVIEW_ZOOM_IN = 50009,
  ID_PREVIEW_ZOOM_OUT = 50010,
  ID_PREVIEW_FIT_PAGE = 50016,
  ID_PREVIEW_ALIGN_LEFT = 50011,
  ID_PREVIEW_ALIGN_RIGHT = 50012,
  ID_PREVIEW_ALIGN_TOP = 50013,
  ID_PREVIEW_ALIGN_BOTTOM = 50014,
  ID_PREVIEW_SAME_SIZE = 50015,
  ID_PREVIEW_ADD_PICTURE = 50019,
  ID_PREVIEW_GROUP = 50022,
  ID_PREVIEW_UNGROUP = 50023,
  ID_PREVIEW_FIT_WIDTH = 50050,
  ID_PREVIEW_SEARCH_NEXT = 50052,
  ID_PREVIEW_SEARCH_PREVIOUS = 50053,
  ID_PREVIEW_SEARCH_BOX = 50054,
  ID_PREVIEW_SEPARATOR = 50056,
  ID_PREVIEW_OPTIONS = 50058,
  ID_PREVIEW_SNAP = 50001,
  ID_PREVIEW_GRID = 50002,
  ID_PREVIEW_MARGINS = 50003,
  ID_PREVIEW_PAGE_MARGINS = 50000,
  // The "Enregistrer" popup's second entry, and the options menu's entries.
  ID_PREVIEW_SAVE_AS = 50060,
  ID_PREVIEW_MODE_VIEW = 50061,
  ID_PREVIEW_MODE_IMAGE = 50062,
  ID_PREVIEW_FIT_FONTS = 50063,
  ID_PREVIEW_MATCH_CASE = 50064,
  ID_PREVIEW_WHOLE_TEXT = 50065,
};

class CReportPreviewDialog : public CResizingDialog {
  DECLARE_DYNAMIC(CReportPreviewDialog)
 public:
  explicit CReportPreviewDialog(CWnd* parent = nullptr, int flags = PREVIEW_ALL);
  ~CReportPreviewDialog() override;
  // The tool tip of a toolbar button, empty for another command.
  static CString GetToolTipText(UINT command);

  // ---- page geometry (tenths of a millimetre in unit 1)
  void SetOutputRect(int left, int top, int right, int bottom);
  void SetPageMargins(int left, int top, int right, int bottom);
  void SetPageLeftMargin(int value, int page);
  void SetPageRightMargin(int value, int page);
  void SetPageTopMargin(int value, int page);
  void SetPageBottomMargin(int value, int page);
  int GetPageWidth() const { return m_editor.GetPageWidth(); }
  int GetPageHeight() const { return m_editor.GetPageHeight(); }
  // 2 landscape, anything else portrait; the page size follows.
  void SetPageOrientation(int orientation);
  // A paper code: 8 A3, 9 A4, 11 A5, 66 A2, else width | height << 16.
  void SetPaper(int paper);
  int GetPaper() const { return m_editor.m_paper; }
  int GetOrientation() const { return m_editor.m_orientation; }
  int ResolvePosition(int value);
  void SetPosition(int code, int value);

  // ---- writing; each answers the bottom of what it placed
  int WriteLabel(int left, int top, int right, int bottom, const CString& text);
  int WriteBoxLabel(int left, int top, int right, int bottom, const CString& text);
  void Box(int left, int top, int right, int bottom);
  void Line(int x1, int y1, int x2, int y2);
  int Picture(int left, int top, int right, int bottom, const CString& file);
  int RenderText(const CString& text);
  int RenderBoxText(const CString& text);
  void SetFont(const char* name, int size);
  void SetBkgMode(int mode);
  CString GetSection() const { return m_editor.m_context.m_section; }
  BOOL PageBreak();
  void ClearDocument();

  // Plain setters of the current context's attributes that callers set.
  CLytContext& Context() { return m_editor.m_context; }
  void SetPen(int size, int style, COLORREF colour);
  void SetBkColor(COLORREF colour) { m_editor.m_context.m_bkColor = colour; }
  void SetPictureFit(int fit) { m_editor.m_context.m_pictureFit = static_cast<BYTE>(fit); }
  void SetRotation(int rotation) { m_editor.m_context.m_rotation = rotation; }
  void SetSection(const CString& section) { m_editor.m_context.m_section = section; }

  // ---- pages
  int GetPageCount() const { return m_editor.GetPageCount(); }
  int GetShownPage() const { return m_editor.m_shownPage; }
  int GetInsertPage() const { return m_editor.m_insertPage; }
  // Makes page n the page written to; false when there is no such page.
  bool SetInsertPage(int n);
  BOOL GotoPage(int page);
  CReportEditor& GetEditor() { return m_editor; }

  // ---- progress of a long document
  void OpenProgressBar(const CString& status);
  void CloseProgressBar(const CString& status);
  void SetProgress(int percent);
  int GetProgress() const { return m_progressPos; }
  bool IsProgressShown() const { return m_progressShown; }
  CString GetStateText() const { return m_stateText; }
  void SetStateText(const CString& text);

  // ---- the window
  BOOL SetTimer(UINT id, UINT elapse);
  void CenterOnScreen();
  // Adds (with its icon) or removes the caption, then lays the window out
  // again for its new client area.
  void ShowCaption(bool show);
  // Shows the document and runs its own loop until it is hidden (Fermer,
  // or a script's end): the canvas keeps the keyboard, Tab going from one
  // editable text to the next, and clicks outside the window are dropped.
  INT_PTR DoModal() override;
  // A unit of the rulers (pixels, centimetres or inches); the canvas
  // counts inches in tenths of a millimetre.
  void SetUnit(int unit);
  int GetRulerUnit() const { return m_cornerBox.GetUnit(); }
  CSearchEditReportEditor& GetSearchBox() { return m_searchBox; }
  CButton& GetModeButton() { return m_modeButton; }
  CRuler& GetRuler(bool vertical) { return vertical ? static_cast<CRuler&>(m_vertRuler) : m_horzRuler; }
  CCornerBox& GetCornerBox() { return m_cornerBox; }
  // The margins dialog over the shown page's margins.
  void EditPageMargins();
  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  bool HasWindow() const { return m_hWnd != nullptr; }
  // The script report whose events and timers this document calls.
  void SetScriptOwner(CLuaEngine* owner) { m_owner = owner; }
  CLuaEngine* GetScriptOwner() const { return m_owner; }
  void SetClient(CReportDocumentClient* client) { m_client = client; }
  CReportDocumentClient* GetClient() const { return m_client; }
  CString GetPageIndicator() const;

  virtual void CreateToolBar();
  virtual CRect GetCanvasRect();
  virtual void RefreshObject(CDiagramEntity* obj);
  virtual void Save();
  virtual void Export();
  virtual void Print(bool showDialog);
  // Pages first to last (held to the page count) as one job of the
  // printer, each drawn at its resolution.
  bool PrintPages(const PrinterInfo& printer, int first, int last, bool interactive, int copies = 1);
  virtual void Close();
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // ---- output. Each answers whether the file was written whole;
  // the reason of a failure is in GetLastError(). Interactive exports show
  // their failures and open the file written; batch ones never do.
  bool ExportPdf(const CString& path, bool interactive = false);
  bool ExportHtml(const CString& path, bool interactive = false);
  bool ExportXls(const CString& path, bool interactive = false);
  const CString& GetLastError() const { return m_lastError; }
  // Draws page n (from 1) into a device context at a zoom, as the preview
  // shows it without grid, margins or selection; the page stays attached
  // only for the call.
  void DrawPage(int n, CDC* dc, double zoom);
  // The page as a PNG picture at the screen's resolution.
  bool SavePagePng(int n, const CString& path, double zoom = 1.0);

  // Search of the labels' texts, from the search box.
  void SetSearchText(const CString& text);
  void Search(bool forward);
  CString m_searchText;
  bool m_searchChanged = true;
  bool m_matchCase = false;
  bool m_wholeText = false;

 protected:
  void ResetDocument();
  void RecalcLayout();
  void UpdateStatus();
  // Converts a position in tenths of a millimetre to canvas pixels the way
  // the writes do (v × ppi / 254 + 1).
  static int WritePixels(long long v);
  static int PenPixels(int pen);
  void SetLabelFromContext(class CReportEntityLabel* label, const CString& text);
  // The extent of a text without its style prefix in the current context,
  // kept as the render width and height (a box's insets added).
  void MeasureText(const CString& unstyled);
  void MeasureBoxText(const CString& unstyled);
  // A new object drawn by the user, who can take it again with the mouse.
  void StartDrawing(CDiagramEntity* templateObject);
  // Shows a failure of an interactive action, or keeps it for the caller.
  bool Failure(const CString& text, const CString& title, bool interactive);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  LRESULT OnRdiHScroll(WPARAM, LPARAM);
  LRESULT OnRdiVScroll(WPARAM, LPARAM);
  LRESULT OnRdiZoom(WPARAM, LPARAM);
  LRESULT OnRdiNavigation(WPARAM, LPARAM);
  LRESULT OnRdiMouse(WPARAM, LPARAM);
  LRESULT OnRdiUnit(WPARAM, LPARAM);
  LRESULT OnEditorMeasurement(WPARAM, LPARAM);
  LRESULT OnRdiMoved(WPARAM, LPARAM);
  LRESULT OnRdiCloseReport(WPARAM, LPARAM);
  // The canvas's object events, handed to the script owner.
  LRESULT OnRdiInputObject(WPARAM, LPARAM);
  LRESULT OnRdiInputChange(WPARAM, LPARAM);
  LRESULT OnRdiInputSave(WPARAM, LPARAM);
  LRESULT OnRdiClickObject(WPARAM, LPARAM);
  LRESULT OnRdiMouseOver(WPARAM, LPARAM);
  LRESULT OnRdiMouseLeave(WPARAM, LPARAM);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnSearchNext() { Search(true); }
  void OnSearchPrevious() { Search(false); }
  DECLARE_MESSAGE_MAP()

  CWnd* m_parent;
  CReportEditor m_editor;
  int m_flags;
  // Search results: (page, index of the object in its page).
  std::vector<std::pair<int, int>> m_results;
  int m_currentResult = 0;
  int m_mode = 0;
  CLuaEngine* m_owner = nullptr;
  CReportDocumentClient* m_client = nullptr;
  CToolBar m_mainToolBar;
  CToolBar m_editToolBar;
  CImageList m_images;
  CSearchEditReportEditor m_searchBox;
  CHorzRuler m_horzRuler;
  CVertRuler m_vertRuler;
  CCornerBox m_cornerBox;
  CButton m_modeButton;
  CStatic m_zoomField, m_pageField, m_cursorField, m_stateField;
  CProgressCtrl m_progress;
  bool m_progressShown = false;
  int m_progressPos = 0;
  CString m_stateText;
  CString m_cursorText;
  CString m_lastError;
  // The last text measured, with what, and its extent.
  bool m_measured = false;
  TextMeasurer* m_measuredWith = nullptr;
  LOGFONT m_measuredFont;
  CString m_measuredText;
  CSize m_measuredSize;
};

// The open documents of the process: the application object's list while
// it exists, and a list of the process's own for programs without one.
CArrayReportPreviewDialog& OpenPreviews();
// Removes the document from the open list, which deletes it; a document
// not in the list is deleted all the same.
void CloseDocument(CReportPreviewDialog* doc);

// ---- the entry points of the other subsystems
CReportPreviewDialog* DocOpen(HWND parent, const char* title);
// The same document without any window, for batch output.
CReportPreviewDialog* DocOpenWindowless(const char* title);
void DocPrint(CReportPreviewDialog* doc, int showDialog);
// 1 when the whole file was written; the document is closed in both cases.
// The reason of a failure goes to error when one is given.
int DocWritePdfAndClose(CReportPreviewDialog* doc, const char* path, CString* error = nullptr);
void DocSetPageOrientation(CReportPreviewDialog* doc, int orientation);
int DocWrite(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* text);
int DocWriteBox(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* text);
int DocRender(CReportPreviewDialog* doc, const char* text);
int DocPicture(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* file);
CString DocGetSection(CReportPreviewDialog* doc);
CString DocGetObjectText(CReportPreviewDialog* doc, int number);
