// A dialog base for dialogs whose controls are made at run time: a layout
// of anchored items, two tables of event handlers (window procedure and
// pre-translation) and the hovered control reported as TRACK_MOUSE.
#pragma once

#include "platform/window/Dialog.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/RichToolTip.h"

class advDialog;
class CGridCtrlTable;

// The library's control ids made at run time: 3001, 3002, ...
UINT NextControlId();

enum : UINT {
  IDD_ADVDIALOG = 3008,
  // Design values that the dialog's TransformX / TransformY map to pixels.
  ADV_TRANSFORM_X = 0x1000,
  ADV_TRANSFORM_Y = 0x2000,
};

// The registered messages of the framework.
UINT TrackMouseMessage();
UINT SplitterMovingMessage();
UINT SplitterMovedMessage();

class advEventRoot : public CObject {
 public:
  advEventRoot(CWnd* control, int code) : m_pControl(control), m_nCode(code) {}
  virtual bool Handle(advDialog* dialog, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
  CWnd* m_pControl;
  int m_nCode;
};

// A control's WM_COMMAND notification.
class advEventControl : public advEventRoot {
 public:
  typedef void (advDialog::*Handler)();
  template <class Dialog>
  advEventControl(CWnd* control, WORD code, void (Dialog::*handler)())
      : advEventRoot(control, code), m_handler(static_cast<Handler>(handler)) {}
  bool Handle(advDialog* dialog, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  Handler m_handler;
};

// A grid's WM_NOTIFY notification.
class advEventGridCtrl : public advEventRoot {
 public:
  typedef void (advDialog::*Handler)(NMHDR*, LRESULT*);
  template <class Dialog>
  advEventGridCtrl(CWnd* control, int code, void (Dialog::*handler)(NMHDR*, LRESULT*))
      : advEventRoot(control, code), m_handler(static_cast<Handler>(handler)) {}
  bool Handle(advDialog* dialog, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  Handler m_handler;
};

// Message number and event, in descending order of message; among the
// events of one message the newest comes first. Owns the events.
class CSqlTableEvent : public CSqlTable {
 public:
  CSqlTableEvent();
  ~CSqlTableEvent() override;
  void AddEvent(UINT message, advEventRoot* event);
  bool Dispatch(advDialog* dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  advEventRoot* EventAt(int row) const;
};

// One item of the layout: its control (owned), anchoring flags, design
// rectangle and the item it is placed relative to.
class CObjectContainer : public CObject {
 public:
  CObjectContainer(CWnd* control, WORD flags, const RECT& design)
      : m_pControl(control), m_nFlags(flags), m_rcDesign(design) {}
  ~CObjectContainer() override { delete m_pControl; }
  CWnd* m_pControl;
  WORD m_nFlags;
  CRect m_rcDesign;
  CObjectContainer* m_pReference = nullptr;
};

class advControlLayout {
 public:
  explicit advControlLayout(CWnd* owner) : m_pOwner(owner) {}
  ~advControlLayout();
  CButton* AddCheckBox(const RECT& design, const char* caption);
  CKeyButton* AddKeyButton(const RECT& design, const char* caption);
  CGridCtrlTable* AddGridCtrlTable(const RECT& design);
  CObjectContainer* FindContainer(const CWnd* control) const;
  void Layout();
  CRect PlaceItem(const CObjectContainer& item, const CRect& client) const;
  void TrackHover();
  CWnd* ControlAt(POINT screen) const;

  CWnd* m_pOwner;
  CRect m_rcDesignClient;
  std::vector<CObjectContainer*> m_items;
  CWnd* m_pHovered = nullptr;
  int m_nMarginLeft = 8, m_nMarginRight = 8, m_nMarginTop = 4, m_nMarginBottom = 4;
  CSize m_minTrackSize{-1, -1};

 private:
  CObjectContainer* Append(CWnd* control, const RECT& design);
};

class advDialog : public CDialog {
  DECLARE_DYNAMIC(advDialog)
 public:
  explicit advDialog(CWnd* parent = nullptr);
  ~advDialog() override;

  virtual LRESULT OnSplitterMoving(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnSplitterMoved(WPARAM wParam, LPARAM lParam);
  virtual int TransformX(const CRect& client, int code) { return code; }
  virtual int TransformY(const CRect& client, int code) { return code; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void ShowCentered(int cx, int cy);

  advToolTipCtrl m_toolTipCtrl;
  advToolTip m_toolTip;
  advControlLayout m_layout;
  CSqlTableEvent m_events;
  CSqlTableEvent m_preTranslateEvents;
  bool m_bInitialised = false;
  bool m_bSizeGripShown = true;
  CRect m_rcGrip;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
