// Layout reports: a report runs its passes (Header, EveryRow, LastRow and
// the page trailer on every page) into an output engine, which is the print
// document (preview engine) or a file (text, HTML, workbook). The runner
// owns pagination, cancellation and the order of work; subclasses give the
// content of the passes. Positions are in document units (tenths of a
// millimetre), x to the right and y downwards; a negative right or bottom
// edge is a width or height.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/KeptFile.h"
#include "platform/window/WinDefs.h"
#include "preview/LytContext.h"

class CReportPreviewDialog;
class CWnd;
class CWinApp;
class CLytReport;
class CXlsWorkbook;

// Right or bottom edges: automatic (from the content) and up to the margin.
constexpr int LYT_AUTO = 999990;
constexpr int LYT_MARGIN = 999991;

// Output kinds of the environment and of the engines.
enum : int { LYT_OUTPUT_PREVIEW = 1, LYT_OUTPUT_HTML = 5, LYT_OUTPUT_XLS = 7, LYT_OUTPUT_TEXT = 8 };

// The environment of one run; the caller owns it.
class CLytReportEnv : public CObject {
 public:
  CLytReportEnv() = default;
  BYTE m_outputKind = 255;
  char m_separator = '\t';
  CWnd* m_parent = nullptr;
  CWinApp* m_app = nullptr;
  CString m_title;
  CString m_outputFile;
  // When set, the document is written as PDF at the end of the run and closed.
  CString m_pdfFile;
  int m_outputLeft = 100, m_outputRight = 100, m_outputTop = 100, m_outputBottom = 100;
  int m_pageLeft = 100, m_pageRight = 100, m_pageTop = 100, m_pageBottom = 100;
  int m_paper = 9;
  int m_orientation = 1;
  bool m_preview = true;
  int m_printOption = -1;
  int m_windowLeft = -1, m_windowTop = -1, m_windowRight = -1, m_windowBottom = -1;
  CStringArray m_bandFilter;
  // Carried for the callers, read by no engine.
  int m_spare = 0;
  int m_spares[6] = {-1, -1, -1, -1, -1, -1};
};

// The abstract output of a layout report.
class CLytReportEngine : public CObject {
 public:
  CLytReportEngine();
  ~CLytReportEngine() override;
  CLytReportEngine(const CLytReportEngine&) = delete;
  CLytReportEngine& operator=(const CLytReportEngine&) = delete;

  virtual bool Open(CLytReportEnv* env);
  virtual bool Close() = 0;
  virtual void ShowBusy() = 0;
  virtual void ShowReady() = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void SetOption(int value) = 0;
  virtual int WriteWithContext(int x, int y, int x2, int y2, const CString& text, const CString& name,
                               const CLytContext& context, bool restore);
  virtual int WriteText(int x, int y, int x2, int y2, const CString& text, const CString& name, int objectType,
                        bool bordered, char vAlign);
  virtual int WriteStyle(int x, int y, int x2, int y2, const CString& text, const CString& name,
                         const CString& style);
  virtual int WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) = 0;
  virtual void BeginReport(CLytReportEnv* env) = 0;
  virtual int GetLeftMargin() = 0;
  virtual int GetRightMargin() = 0;
  virtual int GetTopMargin() = 0;
  virtual int GetBottomMargin() = 0;
  virtual void SetLeftMargin(int v) = 0;
  virtual void SetRightMargin(int v) = 0;
  virtual void SetTopMargin(int v) = 0;
  virtual void SetBottomMargin(int v) = 0;
  virtual void SetPageOrientation(int orientation) = 0;
  virtual int GetPageWidth() = 0;
  virtual int GetPageHeight() = 0;
  virtual int NewPage() = 0;
  virtual bool SetCurrentPage(int n) = 0;
  virtual int GetCurrentPage() = 0;
  virtual bool ShowPage(int n) = 0;
  virtual int GetDisplayedPage() = 0;
  virtual int GetPageCount() = 0;
  virtual bool Need(int height, int reserve);
  virtual bool NewLine(int height, int reserve);
  virtual CSize MeasureText(const CString& text) = 0;
  virtual int GetTextHeight(const CString& text) = 0;
  virtual int GetTextWidth(const CString& text) = 0;
  virtual int GetBoxTextHeight(const CString& text) = 0;
  virtual int GetBoxTextWidth(const CString& text) = 0;
  virtual void SetContext(const CLytContext& context);
  virtual void SetStyle(const CString& style);
  virtual bool RestoreContext(const CString& name);
  virtual bool SaveContext(const CString& name);
  virtual void ApplyContext(const CLytContext& context);
  virtual void ClearPen();
  virtual void SetPen(int size, int style, COLORREF colour);
  virtual void SetPenColour(COLORREF colour);
  virtual void SetPenSize(int size);
  virtual void SetPenStyle(int style);
  virtual void SetFont(const CString& name, int size);
  virtual void ApplyLabelFlag() {}
  virtual int GetObjectCount() { return 0; }
  virtual void NotifyObjects(int first) {}
  virtual int GetMaxRight(int first, int last) { return 0; }
  virtual void SetBkMode(char mode);
  virtual void SetBkColour(COLORREF colour);
  virtual HWND GetWindow() = 0;
  // Offered every message the runner pumps; true swallows it.
  virtual bool AskCancel(const MSG* msg) = 0;
  virtual void Show() = 0;
  virtual void Print(int option) = 0;
  virtual CReportPreviewDialog* GetDocument() = 0;
  // False when the file could not be written (the reason in GetError).
  virtual bool SavePdf(const CString& path) { return true; }
  virtual void SetRotation(int angle) = 0;

  // A rectangle in place: extents, cursor offset (relative mode), margins.
  void AdjustRect(int& x, int& y, int& x2, int& y2);
  static CString GetReportTitle(CLytReport* report);
  CLytContext& Context() { return m_context; }
  const CString& GetError() const { return m_error; }
  bool PassesFilter(const CString& name) const;

  bool m_keptElsewhere = false;
  int m_kind = -1;
  bool m_active = false;
  bool m_measuring = false;
  bool m_keepDocument = true;
  bool m_relative = true;
  int m_cursorX = 0, m_cursorY = 0;
  int m_extentLeft = 0, m_extentRight = 0, m_extentTop = 0, m_extentBottom = 0;
  int m_lastLeft = 0, m_lastRight = 0, m_lastTop = 0, m_lastBottom = 0;
  CWnd* m_parent = nullptr;
  CWinApp* m_app = nullptr;
  CLytReport* m_report = nullptr;
  CString m_title;
  CString m_outputFile;
  CStringArray m_bandFilter;

 protected:
  // Cursor to the top-left of the printable area, extents collapsed there.
  void ResetCursor();
  CLytContext m_context;
  std::map<std::string, std::unique_ptr<CLytContext>> m_named;
  CString m_error;
};

// The engine that draws into the print document.
class CLytReportEngineVPE : public CLytReportEngine {
 public:
  CLytReportEngineVPE();
  ~CLytReportEngineVPE() override;
  bool Open(CLytReportEnv* env) override;
  bool Close() override;
  void ShowBusy() override;
  void ShowReady() override;
  void SetProgress(int percent) override;
  void SetOption(int value) override { m_option = value; }
  int WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) override;
  void BeginReport(CLytReportEnv* env) override;
  int GetLeftMargin() override;
  int GetRightMargin() override;
  int GetTopMargin() override;
  int GetBottomMargin() override;
  void SetLeftMargin(int v) override;
  void SetRightMargin(int v) override;
  void SetTopMargin(int v) override;
  void SetBottomMargin(int v) override;
  void SetPageOrientation(int orientation) override;
  int GetPageWidth() override;
  int GetPageHeight() override;
  int NewPage() override;
  bool SetCurrentPage(int n) override;
  int GetCurrentPage() override;
  bool ShowPage(int n) override;
  int GetDisplayedPage() override;
  int GetPageCount() override;
  CSize MeasureText(const CString& text) override;
  int GetTextHeight(const CString& text) override;
  int GetTextWidth(const CString& text) override;
  int GetBoxTextHeight(const CString& text) override;
  int GetBoxTextWidth(const CString& text) override;
  void SetContext(const CLytContext& context) override;
  void ApplyContext(const CLytContext& context) override;
  void ClearPen() override;
  void SetPen(int size, int style, COLORREF colour) override;
  void SetPenColour(COLORREF colour) override;
  void SetPenSize(int size) override;
  void SetPenStyle(int style) override;
  void SetFont(const CString& name, int size) override;
  void ApplyLabelFlag() override;
  int GetObjectCount() override;
  void NotifyObjects(int first) override;
  int GetMaxRight(int first, int last) override;
  void SetBkMode(char mode) override;
  void SetBkColour(COLORREF colour) override;
  HWND GetWindow() override;
  bool AskCancel(const MSG* msg) override;
  void Show() override;
  void Print(int option) override;
  CReportPreviewDialog* GetDocument() override { return m_document; }
  bool SavePdf(const CString& path) override;
  void SetRotation(int angle) override;
  int GetOption() const { return m_option; }

 private:
  // Measures with the document: the rendered width and height.
  CSize Render(const CString& text, bool boxed);
  // The transferred attributes of `c` into the document's current context;
  // only those that differ from `from` when it is given.
  void Transfer(const CLytContext& c, const CLytContext* from);
  int WriteTextRules(int x, int y, int x2, int& y2, const CString& text, int h);
  CReportPreviewDialog* m_document = nullptr;
  int m_option = 1;
};

// Delimited text: each written cell then the separator, a line feed per line.
class CLytReportEngineASCII : public CLytReportEngine {
 public:
  CLytReportEngineASCII();
  ~CLytReportEngineASCII() override;
  bool Open(CLytReportEnv* env) override;
  bool Close() override;
  void ShowBusy() override;
  void ShowReady() override;
  void SetProgress(int) override {}
  void SetOption(int) override {}
  int WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) override;
  void BeginReport(CLytReportEnv*) override {}
  int GetLeftMargin() override { return 0; }
  int GetRightMargin() override { return 0; }
  int GetTopMargin() override { return 0; }
  int GetBottomMargin() override { return 0; }
  void SetLeftMargin(int) override {}
  void SetRightMargin(int) override {}
  void SetTopMargin(int) override {}
  void SetBottomMargin(int) override {}
  void SetPageOrientation(int) override {}
  int GetPageWidth() override { return 0; }
  int GetPageHeight() override { return 0; }
  int NewPage() override { return 0; }
  bool SetCurrentPage(int) override { return false; }
  int GetCurrentPage() override { return 1; }
  bool ShowPage(int) override { return false; }
  int GetDisplayedPage() override { return 1; }
  int GetPageCount() override { return 1; }
  bool Need(int, int) override { return false; }
  bool NewLine(int height, int reserve) override;
  CSize MeasureText(const CString&) override { return CSize(0, 0); }
  int GetTextHeight(const CString&) override { return 0; }
  int GetTextWidth(const CString&) override { return 0; }
  int GetBoxTextHeight(const CString&) override { return 0; }
  int GetBoxTextWidth(const CString&) override { return 0; }
  HWND GetWindow() override { return nullptr; }
  bool AskCancel(const MSG*) override { return false; }
  void Show() override {}
  void Print(int) override {}
  CReportPreviewDialog* GetDocument() override { return nullptr; }
  void SetRotation(int) override {}

  CString m_separator = "\t";

 protected:
  // Appends text to the file (line feeds become CR LF).
  virtual void Write(const CString& text);
  // Ends the file: false, with the reason, when it could not be written whole.
  bool FinishFile();
  // Opens the file written: the viewer of the system, or the browser named
  // in the profile for HTML, each without a shell.
  virtual void OpenResult();
  bool m_open = false;
  bool m_writeFailed = false;
  int m_writeErrno = 0;
  std::unique_ptr<KeptFile> m_file;
  CString m_lastBand;
};

// An HTML page of tables: header cells each in a row, data cells in rows.
class CLytReportEngineHTML : public CLytReportEngineASCII {
 public:
  CLytReportEngineHTML();
  bool Open(CLytReportEnv* env) override;
  bool Close() override;
  int WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) override;
  bool NewLine(int height, int reserve) override;

 protected:
  // Texts go to the page in UTF-8.
  void Write(const CString& text) override;
  void OpenResult() override;
  int m_tableMode = 0;
  bool m_tableOpen = false;
  bool m_rowOpen = false;
};

// An Excel workbook of one sheet, written at the end of the run.
class CLytReportEngineXLS : public CLytReportEngineASCII {
 public:
  CLytReportEngineXLS();
  ~CLytReportEngineXLS() override;
  bool Open(CLytReportEnv* env) override;
  bool Close() override;
  int WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) override;
  bool NewLine(int height, int reserve) override;

 private:
  std::unique_ptr<CXlsWorkbook> m_sheet;
  int m_row = 0, m_column = 0;
};

// The base of every layout report.
class CLytReport : public CObject {
 public:
  CLytReport();
  ~CLytReport() override;
  CLytReport(const CLytReport&) = delete;
  CLytReport& operator=(const CLytReport&) = delete;

  // False when an output could not be written (the reason in GetError).
  virtual bool Run(CLytReportEnv* env);
  virtual void Header() {}
  virtual void PageTrailer() {}
  virtual void LastRow() {}
  virtual void EveryRow() {}
  virtual void RunRowHandlers();
  virtual void BeforeRun();
  virtual void Finish();
  virtual bool Prepare(CLytReportEnv* env) { return true; }

  void PumpMessages();
  bool Need(int height);
  bool NewLine(int height, bool newPageWhenFull);
  void NewPage();
  int WriteStyle(int x, int y, int x2, int y2, const CString& text, const CString& name, const CString& style);
  CString GetName() const { return m_name; }
  CLytReportEngine* GetEngine() const { return m_engine; }
  // An engine made by the caller; the report owns it unless it is kept elsewhere.
  void SetEngine(CLytReportEngine* engine);
  const CString& GetError() const { return m_error; }
  int GetTrailerHeight() const { return m_trailerHeight; }
  const CString& GetBandName() const { return m_bandName; }
  bool InLastRow() const { return m_inLastRow; }

  // A handler called by RunRowHandlers with the report.
  class CRowHandler : public CObject {
   public:
    virtual void Call(CLytReport* report) = 0;
    int m_calls = 0;
  };
  COwnedArray<CRowHandler> m_rowHandlers;
  CRowHandler* m_currentHandler = nullptr;
  bool m_keepTrailerHeight = true;

 protected:
  // Pumps, then stops the run when the engine is no longer active.
  void Check();
  void StartPage();
  void PrintTrailer();
  static CLytReportEngine* MakeEngine(CLytReportEnv* env);

  CLytReportEngine* m_engine = nullptr;
  bool m_inLastRow = false;
  bool m_running = false;
  int m_trailerHeight = -1;
  CString m_bandName;
  CString m_name = "CLytReport";
  CString m_error;
};
