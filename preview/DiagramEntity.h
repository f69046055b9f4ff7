// The base of every object placed on a page of the layout canvas: a
// rectangle in canvas units, a type text, a title, a section, a group, the
// selection state, five behaviour flags and a background; and its text
// form, the layout line "type:left,top,right,bottom,title,group" followed by
// the object's own fields.
#pragma once

#include <functional>
#include <memory>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/draw/Geometry.h"
#include "platform/window/WinDefs.h"

class CDC;
class CWnd;
class CDiagramEntityContainer;
class CDiagramPropertyDlg;
class CLytContext;

enum DiagramHitCode : int {
  HIT_NONE = 0,
  HIT_BODY = 1,
  HIT_TOP_LEFT = 2,
  HIT_TOP = 3,
  HIT_TOP_RIGHT = 4,
  HIT_BOTTOM_LEFT = 5,
  HIT_BOTTOM = 6,
  HIT_BOTTOM_RIGHT = 7,
  HIT_LEFT = 8,
  HIT_RIGHT = 9,
};

enum DiagramObjectCommand : int {
  OBJCMD_CUT = 100,
  OBJCMD_COPY = 101,
  OBJCMD_DUPLICATE = 102,
  OBJCMD_PROPERTIES = 103,
  OBJCMD_UP = 104,
  OBJCMD_DOWN = 105,
  OBJCMD_TO_FRONT = 106,
  OBJCMD_TO_BACK = 107,
  OBJCMD_SELECT_GROUP = 108,
};

// The escapes of texts inside layout lines.
CString EscapeLayoutText(const CString& text);
CString UnescapeLayoutText(const CString& text);
// The pieces between occurrences of the separator (a separator of several
// characters matches whole); the piece after the last one is always there.
void Tokenize(const CString& text, const CString& separator, CStringArray& pieces);
// The base-10 integer at the start of a text: optional sign, digits.
int LeadingInt(const CString& text);
// A value held to the int range (-2147483647 ... 2147483647).
int HoldToInt(long long value);
// A decimal length of a layout line in pixels, at so many pixels per unit,
// rounded half away from zero; held to the int range, 0 when it is no number.
int LayoutLengthPixels(const CString& text, double pixelsPerUnit);
// Canvas value times zoom, rounded half up (truncation of value + 0.5);
// held to the int range.
int ZoomRound(double value);

class CDiagramEntity : public CObject {
  DECLARE_DYNAMIC(CDiagramEntity)
 public:
  CDiagramEntity();
  ~CDiagramEntity() override;
  CDiagramEntity(const CDiagramEntity&) = delete;
  CDiagramEntity& operator=(const CDiagramEntity&) = delete;

  virtual void Clear();
  virtual CDiagramEntity* Clone();
  virtual void Copy(CDiagramEntity* source);
  virtual void SetFromContext(const CLytContext* context);
  virtual BOOL FromString(const CString& text);
  virtual CString Export();
  virtual CString GetString();
  virtual CRect GetRect() const;
  virtual void SetRect(int left, int top, int right, int bottom);
  virtual void SetRectNormalized(int left, int top, int right, int bottom);
  virtual void MoveRect(int dx, int dy);
  virtual void SetLeft(int v) { m_left = v; }
  virtual void SetRight(int v) { m_right = v; }
  virtual void SetTop(int v) { m_top = v; }
  virtual void SetBottom(int v) { m_bottom = v; }
  virtual void SetMinimumSize(CSize size) { m_minimumSize = size; }
  virtual CSize GetMinimumSize() const { return m_minimumSize; }
  virtual void SetMaximumSize(CSize size) { m_maximumSize = size; }
  virtual CSize GetMaximumSize() const { return m_maximumSize; }
  virtual void SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight);
  virtual void Select(BOOL selected);
  virtual BOOL IsSelected() const { return m_selected; }
  virtual BOOL BodyInRect(const CRect& rect) const;
  virtual void SetVisible(BOOL v) { m_visible = v ? 1 : 0; }
  virtual BOOL IsVisible() const { return m_visible; }
  virtual void SetPrintable(BOOL v) { m_printable = v ? 1 : 0; }
  virtual BOOL IsPrintable() const { return m_printable; }
  virtual void SetClickable(BOOL v) { m_clickable = v ? 1 : 0; }
  virtual BOOL IsClickable() const { return m_clickable; }
  virtual void SetEditable(BOOL v) { m_editable = v ? 1 : 0; }
  virtual BOOL IsEditable() const { return m_editable; }
  virtual void SetDockable(BOOL v) { m_dockable = v ? 1 : 0; }
  virtual BOOL IsDockable() const { return m_dockable; }
  virtual int GetHitCode(const CPoint& point, const CRect& rect) const;
  virtual int GetHitCode(const CPoint& point) const;
  virtual void DrawSelectionMarkers(CDC* dc, const CRect& rect) const;
  virtual CRect GetSelectionMarkerRect(UINT marker, const CRect& rect) const;
  virtual BOOL DoCommand(int command, CDiagramEntity* sender, CWnd* window);
  virtual void ShowProperties(CWnd* parent, BOOL show = TRUE);
  // The object popup menu at a screen point; its commands go to `window`.
  virtual void ShowPopup(int x, int y, CWnd* window);
  virtual void Draw(CDC* dc, const CRect& rect);
  // The cursor over a marker or the body; none for other hit codes.
  virtual HCURSOR GetCursor(int hit) const;
  // None: the canvas then shows the hand over clickable objects.
  virtual HCURSOR GetHoverCursor() const { return nullptr; }
  virtual void DrawObject(CDC* dc, double zoom);
  virtual void SetText(const CString&) {}
  virtual CString GetText() const { return CString(); }
  virtual CString GetTitle() const { return m_title; }
  virtual void SetTitle(const CString& title) { m_title = title; }
  virtual CString GetDefaultGetString() const;
  virtual CString GetHeaderFromString(CString& text) const;
  virtual BOOL GetDefaultFromString(CString& text);

  void SetType(const CString& type) { m_type = type; }
  CString GetType() const { return m_type; }
  CString GetSection() const { return m_section; }
  void SetSection(const CString& section) { m_section = section; }
  int GetGroup() const { return m_group; }
  void SetGroup(int group) { m_group = group; }
  // Reads the head of a layout line of this object's type and leaves the
  // payload in the text.
  BOOL ReadHead(CString& text);
  void DrawBackground(CDC* dc, const CRect& rect) const;
  void FillGradient(CDC* dc, const CRect& rect) const;
  double GetZoom() const { return m_zoom; }
  CDiagramEntityContainer* GetParent() const { return m_parent; }
  void SetParent(CDiagramEntityContainer* parent) { m_parent = parent; }
  // The canvas that shows the object's page is in design mode.
  bool InDesignMode() const;
  // A token that expires when the object is deleted: whoever hands the
  // object to outside code (a script's event) sees afterwards whether it
  // still lives, even when a new object took its address.
  std::weak_ptr<void> Watch() const {
    if (!m_life) m_life = std::make_shared<char>(0);
    return m_life;
  }

  int m_masterIndex = -1;
  // What the object's owner (the code that placed it) is called back with
  // when the canvas notifies its objects (CReportEditor::NotifyObjectsFrom);
  // none by default. Not copied with the object.
  std::function<void(CDiagramEntity*)> m_ownerHook;
  CDiagramEntityContainer* m_parent = nullptr;
  int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
  CSize m_markerSize{8, 8};
  CSize m_minimumSize{1, 1};
  CSize m_maximumSize{-1, -1};
  double m_zoom = 1.0;
  BYTE m_selected = 0;
  BYTE m_visible = 1;
  BYTE m_clickable = 0;
  BYTE m_editable = 0;
  BYTE m_printable = 1;
  BYTE m_dockable = 0;
  CString m_type;
  CString m_title;
  CString m_section;
  char m_bkMode = 'T';
  COLORREF m_bkColor = RGB(255, 255, 255);
  COLORREF m_bkColorStart = RGB(255, 255, 255);
  COLORREF m_bkColorEnd = RGB(255, 255, 255);
  int m_group = 0;
  CDiagramPropertyDlg* m_propertyDialog = nullptr;
  // The dialog the registered maker gave this object, if any.
  std::unique_ptr<CDiagramPropertyDlg> m_ownPropertyDialog;
  UINT m_propertyDialogId = 0;

 private:
  mutable std::shared_ptr<char> m_life;
};

// The base of line objects: the rectangle is the pair of end points.
class CDiagramLine : public CDiagramEntity {
  DECLARE_DYNAMIC(CDiagramLine)
 public:
  CDiagramLine();
  CDiagramEntity* Clone() override;
  void SetRectNormalized(int left, int top, int right, int bottom) override;
  BOOL BodyInRect(const CRect& rect) const override;
  int GetHitCode(const CPoint& point, const CRect& rect) const override;
  int GetHitCode(const CPoint& point) const override;
  void DrawSelectionMarkers(CDC* dc, const CRect& rect) const override;
  void Draw(CDC* dc, const CRect& rect) override;
  HCURSOR GetCursor(int hit) const override;
};

// Whether the platform's line walker, going from start to end (the end point
// excluded), visits a point of the box [left, right] x [top, bottom].
bool LineVisitsBox(int x0, int y0, int x1, int y1, long long left, long long top, long long right,
                   long long bottom);
