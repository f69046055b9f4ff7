// The cells of the grid control: each records its state, text and look,
// draws itself and opens its own in-place editor.
#pragma once

#include <memory>

#include "platform/CObject.h"
#include "platform/draw/DC.h"
#include "ui/grid/GridDefs.h"

class CGridCtrl;
class CGridDefaultCell;
class CWnd;

class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)
 public:
  ~CGridCellBase() override = default;

  virtual void SetText(LPCTSTR) {}
  virtual void SetTipText(LPCTSTR) {}
  virtual void SetImage(int) {}
  virtual void SetData(LPARAM) {}
  virtual void SetState(DWORD state) { m_nState = state; }
  virtual void SetFormat(DWORD) {}
  virtual void SetTextClr(COLORREF) {}
  virtual void SetBackClr(COLORREF) {}
  virtual void SetBackClr2(COLORREF) {}
  virtual void SetGradient(int) {}
  virtual void SetFont(const LOGFONT*) {}
  virtual void SetBold(bool) {}
  virtual void SetItalic(bool) {}
  virtual void SetUnderline(bool) {}
  virtual void SetMargin(UINT) {}
  virtual void SetGrid(CGridCtrl*) {}
  virtual void SetCoords(int, int) {}

  virtual LPCTSTR GetText() const { return ""; }
  virtual LPCTSTR GetTipText() const { return GetText(); }
  virtual int GetImage() const { return -1; }
  virtual LPARAM GetData() const { return 0; }
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const;
  virtual COLORREF GetTextClr() const { return CLR_DEFAULT; }
  virtual COLORREF GetBackClr() const { return CLR_DEFAULT; }
  virtual COLORREF GetBackClr2() const { return CLR_DEFAULT; }
  virtual int GetGradient() const { return 1; }
  virtual const LOGFONT* GetFont() const;
  virtual CGridCtrl* GetGrid() const { return nullptr; }
  virtual UINT GetMargin() const;

  virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) { return FALSE; }
  virtual BOOL ValidateEdit(LPCTSTR) { return TRUE; }
  virtual CGridDefaultCell* GetDefaultCell() const;

  virtual bool IsDefaultFont() const { return true; }
  bool IsFocused() const { return GetState() & GVIS_FOCUSED; }
  bool IsHot() const { return GetState() & GVIS_HOT; }
  bool IsFixed() const { return GetState() & GVIS_FIXED; }
  bool IsFixedCol() const { return GetState() & GVIS_FIXEDCOL; }
  bool IsFixedRow() const { return GetState() & GVIS_FIXEDROW; }
  bool IsSelected() const { return GetState() & GVIS_SELECTED; }
  virtual bool IsReadOnly() const { return GetState() & GVIS_READONLY; }
  bool IsModified() const { return GetState() & GVIS_MODIFIED; }
  bool IsDropHighlighted() const { return GetState() & GVIS_DROPHILITED; }

  virtual void operator=(const CGridCellBase& other);
  virtual void Reset();

  virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE);
  virtual BOOL GetTextRect(LPRECT rect);
  virtual BOOL GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }
  virtual CSize GetTextExtent(LPCTSTR text, CDC* dc = nullptr);
  virtual CSize GetCellExtent(CDC* dc);
  virtual void DrawGridLines(CDC* dc, CGridCtrl* grid, const CRect& rect);
  virtual void DrawHotGradient(CDC* dc, const CRect& rect);
  virtual void DrawFocusFrame(CDC* dc, const CRect& rect, COLORREF color);

  // Printing into a block of the report preview (the grid's print scales).
  virtual BOOL PrintCell(CDC* dc, CRect rect, int row, int col);
  virtual void PrintGridLines(CDC* dc, CGridCtrl* grid, const CRect& rect);
  virtual int GetScaledMargin(CGridCtrl*) const { return 0; }
  // The image part of the cell: its image of the grid's image list, at the
  // print scales when printing (else its own size and the plain margin),
  // centred as the state and format say; the text start moves past it.
  virtual void DrawImage(CDC* dc, CGridCtrl* grid, const CRect& rect, int* textLeft, bool printing = true);
  // One font shared by every printing cell: valid until the next call.
  virtual CFont* GetPrintFont(CGridCtrl*) const { return nullptr; }

  virtual void OnMouseEnter(int row, int col);
  virtual void OnMouseLeave(int row, int col);
  virtual void OnClick(CPoint, int, int) {}
  virtual void OnClickDown(CPoint, int, int) {}
  virtual void OnRClick(CPoint, int, int) {}
  virtual void OnDblClick(CPoint, int, int) {}
  virtual void OnToggleKey(int, int) {}
  virtual BOOL OnSetCursor();
  virtual void EndEditWnd(CWnd*) {}

  // Merged cells: the origin cell carries the range of its block; the cells
  // inside another cell's block carry their origin.
  const CCellRange& GetMergeRange() const { return m_MergeRange; }
  void SetMergeRange(const CCellRange& range) { m_MergeRange = range; }
  bool IsMerged() const { return m_bMerged; }
  CCellID GetMergeOrigin() const { return m_MergeOrigin; }
  void SetMergeOrigin(int row, int col) {
    m_MergeOrigin = CCellID(row, col);
    m_bMerged = row != -1;
  }

 protected:
  void FillBackground(CDC* dc, const CRect& rect, COLORREF c1, COLORREF c2, int gradient);
  DWORD m_nState = 0;
  CCellRange m_MergeRange;
  bool m_bMerged = false;
  CCellID m_MergeOrigin;
};

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)
 public:
  CGridCell();
  void SetText(LPCTSTR text) override { m_strText = text; }
  void SetTipText(LPCTSTR text) override { m_strTipText = text; }
  void SetImage(int image) override { m_nImage = image; }
  void SetData(LPARAM data) override { m_lParam = data; }
  void SetFormat(DWORD format) override { m_nFormat = format; }
  void SetTextClr(COLORREF c) override { m_crFgClr = c; }
  void SetBackClr(COLORREF c) override { m_crBkClr = c; }
  void SetBackClr2(COLORREF c) override { m_crBkClr2 = c; }
  void SetGradient(int g) override { m_nGradient = g; }
  void SetFont(const LOGFONT* lf) override;
  void SetBold(bool on) override;
  void SetItalic(bool on) override;
  void SetUnderline(bool on) override;
  void SetMargin(UINT m) override { m_nMargin = static_cast<int>(m); }
  void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }

  LPCTSTR GetText() const override { return m_strText; }
  LPCTSTR GetTipText() const override { return m_strTipText.IsEmpty() ? m_strText : m_strTipText; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  COLORREF GetBackClr2() const override { return m_crBkClr2; }
  int GetGradient() const override { return m_nGradient; }
  const LOGFONT* GetFont() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  UINT GetMargin() const override;
  bool IsDefaultFont() const override { return !m_plfFont; }
  int GetScaledMargin(CGridCtrl* grid) const override;
  CFont* GetPrintFont(CGridCtrl* grid) const override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  void EndEditWnd(CWnd* editor) override;
  void operator=(const CGridCellBase& other) override;
  void Reset() override;

 protected:
  // Opens an in-place edit with the alignment of the format plus `style`
  // and registers it with the grid's editor tracking.
  BOOL OpenEdit(int row, int col, CRect rect, UINT id, UINT ch, DWORD style);
  void CopyLogFontFromDefault();

  CString m_strText;
  CString m_strTipText;
  LPARAM m_lParam = -1;
  int m_nImage = -1;
  DWORD m_nFormat = static_cast<DWORD>(-1);
  COLORREF m_crFgClr = CLR_DEFAULT;
  COLORREF m_crBkClr = CLR_DEFAULT;
  COLORREF m_crBkClr2 = CLR_DEFAULT;
  int m_nGradient = 1;
  std::unique_ptr<LOGFONT> m_plfFont;
  int m_nMargin = -1;
  CGridCtrl* m_pGrid = nullptr;
};

// The grid's default cells: the look a cell takes where it has none.
class CGridDefaultCell : public CGridCell {
  DECLARE_DYNAMIC(CGridDefaultCell)
 public:
  CGridDefaultCell();
  void SetFont(const LOGFONT* lf) override;
  const LOGFONT* GetFont() const override { return &m_lf; }
  DWORD GetFormat() const override { return m_nFormat; }
  UINT GetMargin() const override { return static_cast<UINT>(m_nMargin); }
  void SetWidth(int w) { m_Size.cx = w; }
  void SetHeight(int h) { m_Size.cy = h; }
  int GetWidth() const { return m_Size.cx; }
  int GetHeight() const { return m_Size.cy; }
  CFont* GetFontObject() { return &m_Font; }

 private:
  LOGFONT m_lf;
  CFont m_Font;
  CSize m_Size;
};

// A check box beside or instead of the text.
class CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)
 public:
  bool IsReadOnly() const override { return true; }
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT rect) override;
  CSize GetCellExtent(CDC* dc) override;
  void OnClick(CPoint point, int row, int col) override;
  void OnToggleKey(int row, int col) override;
  BOOL SetCheck(BOOL checked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  CRect GetCheckRect() const { return m_Rect; }
  bool m_bCheckLeft = true;

 private:
  void Toggle(int row, int col);
  BOOL m_bChecked = FALSE;
  CRect m_Rect;
};

// Digits only.
class CGridCellNumeric : public CGridCell {
  DECLARE_DYNCREATE(CGridCellNumeric)
 public:
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

 protected:
  // The cells with a strip of buttons at the right (spin arrows, "..."),
  // SM_CXVSCROLL wide: a point relative to the cell that lies on it.
  bool InButtonStrip(CPoint point, int row, int col) const;
  // The editor opens beside the strip; a click on the strip runs OnClick
  // and opens none.
  BOOL EditBesideButtonStrip(int row, int col, CRect rect, CPoint point, UINT id, UINT ch, DWORD style);
  CSize ExtentWithButtonStrip(CDC* dc);
};

// A "..." button at the right that tells the parent (NM_RETURN) when pressed.
class CGridCellEditButton : public CGridCellNumeric {
  DECLARE_DYNCREATE(CGridCellEditButton)
 public:
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* dc) override { return ExtentWithButtonStrip(dc); }
  void OnClick(CPoint point, int row, int col) override;
  void OnClickDown(CPoint point, int row, int col) override;

 private:
  void DrawButton(CDC* dc, CRect& rect, bool pressed);
};

// An integer with up and down arrows and a range; with a unit ("%"), a
// value may carry it after its digits, and the arrows keep it.
class CGridCellNumericSpin : public CGridCellNumeric {
  DECLARE_DYNCREATE(CGridCellNumericSpin)
 public:
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  BOOL ValidateEdit(LPCTSTR text) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* dc) override { return ExtentWithButtonStrip(dc); }
  void OnClick(CPoint point, int row, int col) override;
  void OnClickDown(CPoint point, int row, int col) override;
  void SetRange(int lo, int hi) {
    m_nMin = lo;
    m_nMax = hi;
  }
  void SetUnit(const char* unit) { m_unit = unit ? unit : ""; }
  int m_nMin = 0;
  int m_nMax = 100;
  CString m_unit;

 private:
  void DrawArrows(CDC* dc, CRect& rect, int pressed);
};

// The leading integer of a text ("12abc" gives 12), 0 when there is none.
int LeadingInteger(const char* text);
