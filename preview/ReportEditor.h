// The page canvas of the print document: the pages of a document and the
// master registry that numbers their objects, a unit (tenths of a
// millimetre or pixels), a paper and an orientation, the current drawing
// context with its saved copies, the flow placement of texts, pictures and
// lines (FlowPlacement.cpp), and access to placed objects by number.
// Object rectangles are always kept in canvas pixels.
#pragma once

#include <memory>

#include "platform/Collections.h"
#include "platform/draw/TextMeasurer.h"
#include "preview/DiagramEditor.h"
#include "preview/LytContext.h"

enum : int { UNIT_PIXEL = 0, UNIT_10MM = 1 };

// Symbolic coordinates of the placing operations, as the script library
// publishes them. Any other number is a plain coordinate or size.
enum PositionCode : int {
  BOTTOMMARGIN = static_cast<int>(0x8000005Bu),
  TOPMARGIN = static_cast<int>(0x8000005Cu),
  BOTTOM = static_cast<int>(0x8000005Du),
  TOP = static_cast<int>(0x8000005Eu),
  RIGHTMARGIN = static_cast<int>(0x8000005Fu),
  LEFTMARGIN = static_cast<int>(0x80000060u),
  RIGHT = static_cast<int>(0x80000061u),
  LEFT = static_cast<int>(0x80000062u),
  FREE = static_cast<int>(0x80000063u),
  WIDTH = -100,
  HEIGHT = -101,
  RENDERWIDTH = -102,
  RENDERHEIGHT = -103,
  XCURSOR = -104,
  YCURSOR = -105,
  MAX = -106,
};

// Where the flow cursor goes after an object is placed; 255 takes the
// context's mode.
enum CursorMode : int {
  CURSOR_NULL = 0,
  CURSOR_LEFTTOP = 1,
  CURSOR_RIGHTTOP = 2,
  CURSOR_LEFTBOTTOM = 3,
  CURSOR_RIGHTBOTTOM = 4,
  CURSOR_NEWLN = 5,
  CURSOR_CONTEXT = 255,
};

// The extent of a text in dc, its lines stacked when it holds line feeds.
CSize MultiLineTextExtent(CDC& dc, const CString& text);
// The same in a font through a measurer, with no device context.
CSize MultiLineTextExtent(TextMeasurer& measurer, const LOGFONT& font, const CString& text);

class CReportEditor : public CDiagramEditor {
  DECLARE_DYNAMIC(CReportEditor)
 public:
  CReportEditor();
  ~CReportEditor() override;

  using CDiagramEditor::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void RemoveAllPages();
  void DeleteAllPages();
  BOOL NextPage();
  // Pages are counted from 1; a number below 1 raises the invalid-argument error.
  CDiagramEntityContainer* GetPage(int n);
  BOOL ShowPage(int n);
  void AttachPage(int n);
  int GetPageCount() const { return m_pages.GetSize(); }

  void SetUnit(int unit);
  int ToPixels(int v) const;
  int FromPixels(int v) const;
  int GetPaperWidth() const;
  int GetPaperHeight() const;
  int GetPageWidth() const;
  int GetPageHeight() const;
  void ApplyPaperSize();
  void SetPageLeftMargin(int value, int n);
  void SetPageRightMargin(int value, int n);
  void SetPageTopMargin(int value, int n);
  void SetPageBottomMargin(int value, int n);

  int SaveContext();
  void ClearContextStack();
  int GetContextStackSize() const { return m_contextStack.GetSize(); }
  // Cuts a leading "[...]" style from the text and applies it to the
  // context. With the token N the change is for one object: the copy of the
  // context before it is returned, and the caller restores it afterwards.
  std::unique_ptr<CLytContext> ApplyStylePrefix(CString& text);

  CDiagramEntity* GetObject(int n) const;
  CString GetObjectText(int n) const;
  void ApplyLabelFlagToAll();
  void DeleteObjectsFrom(int n);
  int GetMaxRight(int first, int last) const;
  // Calls the owner hook of every object numbered from n on that has one.
  void NotifyObjectsFrom(int n);
  int GetCursorX();
  int GetCursorY();
  void ResetCursor();

  // Flow placement: positions and sizes in the canvas unit, objects made
  // with the current context's attributes on the insertion page. The
  // placing operations answer the new object's number, or -1.
  int GetPosition(int code);
  void SetPosition(int code, int value);
  void UpdateCursor(int mode);
  int ResolveX(const CString& text);
  int ResolveY(const CString& text);
  int AlignX(const CString& text, int width);
  int AlignY(const CString& text, int height);
  CSize RenderText(const CString& text);
  int PlaceText(const CString& text, int width, int height, int x, int y, int mode);
  // Each unescaped "[" after the first character starts a new object; the
  // number of objects made is answered.
  int AddText(const CString& text);
  int Text(const CString& text, int width, int height, int x, int y, int mode);
  int AddTextSegment(const CString& segment);
  int Picture(const CString& file, int width, int height, int x, int y, int mode);
  int Line(int x1, int y1, int x2, int y2);
  int CreateLabel(const CString& text, int width, int height, int x, int y);
  int CreatePicture(const CString& file, int width, int height, int x, int y);
  int CreateLine(int x1, int y1, int x2, int y2);
  // Puts back the context saved by ApplyStylePrefix, if any.
  void RestoreContext(std::unique_ptr<CLytContext>& saved);

  BOOL SetObjectText(int n, const CString& text);
  BOOL SetObjectFontName(int n, const CString& name);
  BOOL SetObjectFontSize(int n, int size);
  BOOL SetObjectFontAdjustSize(int n, int fit);
  BOOL SetObjectFontBold(int n, int bold);
  BOOL SetObjectFontItalic(int n, int italic);
  BOOL SetObjectFontOrientation(int n, int rotation);
  BOOL SetObjectTextColor(int n, COLORREF c);
  COLORREF GetObjectTextColor(int n) const;
  BOOL SetObjectBkMode(int n, char mode);
  char GetObjectBkMode(int n) const;
  BOOL SetObjectBkColor(int n, COLORREF c);
  COLORREF GetObjectBkColor(int n) const;
  BOOL SetObjectBkColorStart(int n, COLORREF c);
  COLORREF GetObjectBkColorStart(int n) const;
  BOOL SetObjectBkColorEnd(int n, COLORREF c);
  COLORREF GetObjectBkColorEnd(int n) const;
  BOOL SetObjectPenSize(int n, int size);
  int GetObjectPenSize(int n) const;
  BOOL SetObjectPenStyle(int n, int style);
  int GetObjectPenStyle(int n) const;
  BOOL SetObjectPenColor(int n, COLORREF c);
  COLORREF GetObjectPenColor(int n) const;
  BOOL SetObjectPictureAdjust(int n, int adjust);
  int GetObjectPictureAdjust(int n) const;

  void OnMouseMove(UINT flags, CPoint point) override;

  CDiagramEntityContainer m_master{nullptr, -1};
  COwnedArray<CDiagramEntityContainer> m_pages;
  int m_unit = UNIT_10MM;
  int m_paper = DMPAPER_A4;
  int m_orientation = DMORIENT_PORTRAIT;
  int m_insertPage = 1;
  int m_shownPage = 1;
  COwnedArray<CLytContext> m_contextStack;
  CLytContext m_context;
  int m_lastLeft = -1, m_lastRight = -1, m_lastTop = -1, m_lastBottom = -1;
  int m_cursorX = -1, m_cursorY = -1;
  int m_renderWidth = 0, m_renderHeight = 0;
  BYTE m_simulation = 0;
  BYTE m_autoFitFonts = 0;

 private:
  class CReportEntityLabel* LabelAt(int n) const;
  class CReportEntityPicture* PictureAt(int n) const;
  CDiagramEntityContainer* InsertPage() { return GetPage(m_insertPage); }
  void SetDrawnMargins();
};
