// The base of the system's dialogs: anchored controls that follow resizing,
// a size grip and a minimum size, the placement kept in the profile,
// function-key bindings and columns bound to controls.
#pragma once

#include "platform/Collections.h"
#include "platform/window/Dialog.h"
#include "ui/dialogs/RichToolTip.h"

class CSqlField;
class CResizingDialog;

// An anchor word: the control id in the low 16 bits, the flags in the high 16.
typedef DWORD ResizeAnchor;
enum : DWORD {
  ANCHOR_LEFT = 0x01,       // with ANCHOR_HSTRETCH the right edge follows
  ANCHOR_TOP = 0x02,        // with ANCHOR_VSTRETCH the bottom edge follows
  ANCHOR_RIGHT = 0x04,      // moves with the right edge
  ANCHOR_BOTTOM = 0x08,     // moves with the bottom edge
  ANCHOR_HCENTER = 0x10,
  ANCHOR_VCENTER = 0x20,
  ANCHOR_HSTRETCH = 0x40,
  ANCHOR_VSTRETCH = 0x80,
  ANCHOR_PROPORTIONAL = 0x100,  // shares the layout width with its group
  ANCHOR_GROUP_START = 0x200,
};
constexpr ResizeAnchor MakeAnchor(UINT id, DWORD flags) { return (flags << 16) | (id & 0xFFFF); }

// One function-key binding: the key, the required state of Ctrl, Shift and
// Alt, and the dialog's handler (may be null: the key is then only eaten).
class CKeyDialog : public CObject {
 public:
  typedef void (CResizingDialog::*Handler)();
  CKeyDialog(int key, int ctrl, int shift, int alt, Handler handler)
      : m_key(key), m_ctrl(ctrl), m_shift(shift), m_alt(alt), m_handler(handler) {}
  template <class Dialog>
  CKeyDialog(int key, int ctrl, int shift, int alt, void (Dialog::*handler)())
      : CKeyDialog(key, ctrl, shift, alt, static_cast<Handler>(handler)) {}
  int m_key;
  int m_ctrl;
  int m_shift;
  int m_alt;
  Handler m_handler;
};

// A control tied to a column (not owned).
class CControlField : public CObject {
 public:
  CControlField(UINT id, CSqlField* column) : m_id(static_cast<WORD>(id)), m_column(column) {}
  WORD m_id;
  CSqlField* m_column;
};

class CResizingDialog : public CDialog {
  DECLARE_DYNAMIC(CResizingDialog)
 public:
  CResizingDialog();
  explicit CResizingDialog(UINT templateId, CWnd* parent = nullptr);
  ~CResizingDialog() override;

  virtual void GetPlacementSection(CString& section);
  virtual BOOL ExchangeData(BOOL save);
  virtual void GetLayoutRect(RECT* rect);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void SavePlacement();
  // Makes the window `pixels` wider, its anchored controls following, and
  // the person's resizing stops there: what it holds shows whole.
  void WidenBy(int pixels);
  void DrawSizeGrip();
  BOOL ProcessKeyBinding(UINT vk);
  // The usual F2 handler: what the "Valider (@F2@)" button does.
  void OnKeyOk() { OnOK(); }

  bool m_placementOn = true;
  bool m_sizeGripShown = true;
  CSize m_minTrackSize;
  CSize m_lastClientSize;
  CSize m_initialSize;
  bool m_sized = false;
  CDWordArray m_anchors;
  UINT m_templateId;
  CRect m_gripRect;
  int m_layoutLeftInset = 0;
  bool m_initialised = false;
  COwnedArray<CKeyDialog> m_keyBindings;
  COwnedArray<CControlField> m_boundFields;
  CString m_placementName;
  advToolTip m_richToolTip;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT OnNcHitTest(CPoint point);
  void OnPaint();
  void OnDestroy();
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceProportional(int index, int& left, int& right);
};
