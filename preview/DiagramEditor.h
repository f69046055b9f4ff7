// The canvas window that shows one page of layout objects at a zoom on a
// paper rectangle, with grid, margins, scroll bars and selection markers,
// and reports scrolling and zoom to its parent with the "RDI_" messages.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/draw/Gdi.h"
#include "platform/window/CommandIds.h"
#include "platform/window/Controls.h"
#include "platform/window/Menu.h"
#include "platform/window/Wnd.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEditorInput.h"

enum : UINT { ID_LAYOUT_GROUP = 0xE12D, ID_LAYOUT_UNGROUP = 0xE12E, ID_LAYOUT_PASTE_AT = 0xE12F };
enum : int { IM_IDLE = 0, IM_RUBBER_BAND = 1, IM_MOVE = 2, IM_RESIZE = 3, IM_DRAW = 4, IM_PAPER_RESIZE = 5 };
enum : int { RESTRAIN_NONE = 0, RESTRAIN_PAPER = 1, RESTRAIN_MARGINS = 2 };
// Key groups the canvas handles in design mode.
enum : int {
  KI_ARROWS = 0x01, KI_PAGE_KEYS = 0x04, KI_DELETE = 0x08, KI_ESCAPE = 0x10, KI_INSERT = 0x20,
  KI_ZOOM_KEYS = 0x40, KI_CONTROL_KEYS = 0x80,
};

// The editor popup menu, created on first use and kept.
class CDiagramMenu {
 public:
  CMenu m_menu;
  // Builds the menu once and sets which entries are enabled.
  CMenu* GetPopupMenu(class CDiagramEditor* editor);
};

class CDiagramEditor : public CWnd {
  DECLARE_DYNAMIC(CDiagramEditor)
 public:
  CDiagramEditor();
  ~CDiagramEditor() override;

  using CWnd::Create;
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CDiagramEntityContainer* page);

  virtual void Clear();
  virtual void Draw(CDC* dc, CRect paper);
  virtual void Print(CDC* dc, CRect rect, double zoom);
  virtual void EraseBackground(CDC* dc, CRect rect);
  virtual void DrawPaper(CDC* dc, CRect rect);
  virtual void DrawGrid(CDC* dc, CRect rect, double zoom);
  virtual void DrawMargins(CDC* dc, CRect rect, double zoom);
  virtual void DrawObjects(CDC* dc, double zoom);
  virtual void DrawSelectionMarkers(CDC* dc);
  virtual void SetZoom(double zoom);
  virtual void AddObject(CDiagramEntity* obj);
  virtual void MoveObject(CDiagramEntity* obj, const CRect& rect);
  virtual void Select(CDiagramEntity* obj, BOOL selected);
  virtual void StartDrawingObject(CDiagramEntity* templateObject);
  virtual void New();
  virtual void SelectAll();
  virtual void UnselectAll();
  virtual void DeleteAllSelected();
  virtual void SetVisibleAll(BOOL visible);
  virtual void SetVisibleBySection(BOOL visible, const CString& text);
  virtual void LeftAlignSelected();
  virtual void RightAlignSelected();
  virtual void TopAlignSelected();
  virtual void BottomAlignSelected();
  virtual void MakeSameSizeSelected();
  virtual void Cut();
  virtual void Copy();
  virtual void Paste();
  virtual void Undo();
  virtual void Redo();
  virtual void PasteAt(CPoint point);
  virtual void DrawPanAnchor(CDC* dc);
  virtual int GetPaperHitCode(int x, int y) const;
  virtual CRect GetPaperMarkerRect(int code) const;
  virtual HCURSOR GetPaperCursor(int code) const;
  virtual void Save(CStringArray& out);
  virtual BOOL LoadPaper(const CString& text);
  virtual void SaveObjects(CStringArray& out);
  virtual void SetInteractMode(int mode, int subMode = 0);
  virtual int GetInteractMode() const { return m_interactMode; }
  virtual CDiagramEntity* GetDrawingObject() const { return m_drawingObject; }
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // Preview-mode keys: Tab between editable objects, page and scroll keys.
  virtual void OnKeyNavigate(UINT key);
  // Preview-mode characters "+" and "-" zoom.
  virtual void OnZoomKey(UINT ch);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnObjectCommand(UINT id);
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  virtual void OnMButtonDown(UINT flags, CPoint point);
  virtual void SetHScroll(int position);
  virtual void SetVScroll(int position);

  CSize GetVirtualSize() const;
  void SetVirtualSize(const CSize& size);
  void FitVirtualSizeToClient();
  void SetupScrollbars();
  CPoint ScreenToVirtual(CPoint client) const;
  CPoint VirtualToScreen(CPoint canvas) const;
  CRect ScreenRectToVirtual(CRect client) const;
  int SnapX(int v) const;
  int SnapY(int v) const;
  BOOL IsAnyObjectSelected() const;
  CDiagramEntity* GetSelectedObject() const;
  void DuplicateSelected();
  void MoveSelectedUp();
  void MoveSelectedDown();
  void MoveSelectedToFront();
  void MoveSelectedToBack();
  void ShowSelectedProperties();
  void HideUnselectedProperties();
  void ShowEditorPopup(int x, int y);
  void Group();
  void Ungroup();
  void ZoomToFitObjects();
  void ZoomToFitWidth();
  void EnsureVisible(CDiagramEntity* obj);
  void CenterOnObject(CDiagramEntity* obj);
  void RedrawObject(CDiagramEntity* obj);
  CSize GetObjectsExtent() const;
  // In-place input over an editable object. A negative style takes the
  // alignment of a label; a negative limit sets none. Each start first ends
  // the input that runs.
  BOOL StartInputEdit(CDiagramEntity* obj, int style = -1, int limit = -1);
  BOOL StartInputCombo(const CStringArray& items, CDiagramEntity* obj, int style);
  BOOL ChangeInput(const CString& text);
  // Asks the owner ("RDI_INPUT_SAVE") whether the object takes the text.
  void EndInput();
  // Drops the input without asking; false when none runs.
  BOOL CancelInput();
  // The object's rectangle zoomed and less the scroll, not normalised.
  BOOL GetObjectScreenRect(const CDiagramEntity* obj, CRect& rect) const;
  void SetInputFont(CDiagramEntity* obj);
  // Restraint of moves and sizes to the paper or to the margins.
  void RestrainOffset(int& dx, int& dy) const;
  void RestrainRect(int& left, int& top, int& right, int& bottom) const;
  void RestrainPoint(int& x, int& y) const;
  BOOL IsOutsideRestraint(int x, int y) const;
  // Scrolls towards a client point outside the client area, 10 pixels an
  // axis; answers what each axis really moved.
  CSize AutoScroll(CPoint client);
  int ScrollHorz(int delta);
  int ScrollVert(int delta);
  int ScrollBy(int bar, int delta);
  // The object's rectangle on the client area (zoomed, less the scroll).
  CRect ClientRectOf(const CDiagramEntity* obj) const;
  void StopPanning();
  double GetZoom() const { return m_zoom; }
  CDiagramEntityContainer* GetPage() const { return m_page; }
  int GetScrollPosition(int bar) const;

  BYTE m_designMode = 0;
  CString m_sectionFilter;
  CString m_defaultSection;
  double m_zoom = 1.0;
  double m_zoomStep = 0.01;
  double m_zoomMax = 10.0;
  double m_zoomMin = 0.0;
  int m_interactMode = IM_IDLE;
  int m_subMode = 0;
  CDiagramEntity* m_resizeObject = nullptr;
  CRect m_rubberBand;
  CSize m_dragOffset;
  int m_drawRequested = 0;
  int m_multiDraw = 0;
  CDiagramEntity* m_anchorObject = nullptr;
  COLORREF m_paperColor;
  COLORREF m_backgroundColor;
  int m_paperHotZone = 10;
  int m_paperResizable = 0;
  int m_paperSelected = 0;
  int m_snapToGrid = 0;
  int m_gridVisible = 1;
  int m_gridPenStyle = PS_SOLID;
  CSize m_gridSize{8, 8};
  COLORREF m_gridColor = RGB(192, 192, 192);
  int m_marginsVisible = 1;
  COLORREF m_marginColor = RGB(128, 128, 255);
  int m_marginLeft = 8, m_marginTop = 8, m_marginRight = 8, m_marginBottom = 8;
  int m_restraint = RESTRAIN_NONE;
  CSize m_paperMarkerSize{8, 8};
  int m_keyInterface = -1;
  CPoint m_panAnchor;
  int m_panning = 0;
  int m_panTimerId = 100;
  CPoint m_buttonDownPoint;
  CPoint m_popupPoint;
  CDiagramEntityContainer* m_page = nullptr;
  std::unique_ptr<CDiagramMenu> m_popupMenu;
  CDiagramEntity* m_drawingObject = nullptr;
  // Before the controls, which use it until they are destroyed.
  CFont m_inputFont;
  CReportEditorEdit m_inputEdit;
  CReportEditorComboBox m_inputCombo;
  CReportEditorComboBox m_inputList;
  InputPair m_input;
  std::weak_ptr<void> m_inputLife;
  CDiagramEntity* m_hoverObject = nullptr;
  std::weak_ptr<void> m_hoverLife;
  // North-south, north-east/south-west, west-east, north-west/south-east, twice.
  HCURSOR m_panCursors[8] = {};

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  UINT OnGetDlgCode();
  void OnCommandCut() { Cut(); }
  void OnCommandCopy() { Copy(); }
  void OnCommandPaste() { Paste(); }
  void OnCommandGroup() { Group(); }
  void OnCommandUngroup() { Ungroup(); }
  void OnCommandPasteAt() { PasteAt(m_popupPoint); }
  void OnObjectCommandRange(UINT id) { OnObjectCommand(id); }
  LRESULT OnMButtonDownMessage(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnKillFocus(CWnd* newWnd);
  void DesignButtonDown(UINT flags, CPoint client);
  void TrackMouse(CPoint client);
  void FinishMouseAction(CPoint client);
  // One arrow key on the selection: moved, or sized with Shift.
  void ArrowKey(int key, bool shift);
  // The area objects are kept in; false without restraint.
  bool RestraintArea(CRect& area) const;
  void DrawRubberBand();
  // Ends the running input and lays the control over the object.
  void BeginInput(CWnd& control, CDiagramEntity* obj);
  HCURSOR DesignCursor() const;
  BOOL PreviewCursor();
  // The front-most clickable or editable object under a client point.
  CDiagramEntity* ReactiveObjectAt(CPoint client) const;
  void PreviewClick(CPoint client);
  void RequestInput(CDiagramEntity* obj);
  void LeaveHoverObject();
  // The object, watched before a call out, is still alive on the shown page
  // (a script's event may have emptied or reloaded it).
  bool StillShown(const CDiagramEntity* obj, const std::weak_ptr<void>& life) const;
  // False when the window has no such scroll bar.
  bool ReadScroll(int bar, SCROLLINFO& si) const;
  void SendToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
  void Align(int how);
  void ScrollTo(int bar, int code, UINT thumb);
  // Redraws unless a batch switched redrawing off.
  void Redraw();
  bool m_redrawOff = false;
  DECLARE_MESSAGE_MAP()
};
