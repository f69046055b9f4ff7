// Dialogs: templates kept as data beside each dialog's code, the modal loop
// (DoModal, nested modals) and modeless dialogs, the dialog manager (tab
// order, default button, Enter and Esc) and data exchange with controls.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/window/Wnd.h"

// One control of a dialog template, in dialog units.
struct DialogControl {
  int id;
  CString className;  // "Button", "Edit", "Static", "ComboBox", "ListBox", "ScrollBar" or a registered class
  CString caption;
  DWORD style;        // WS_CHILD and WS_VISIBLE are added
  int x, y, cx, cy;
  DWORD exStyle = 0;
  bool visible = true;
};

// A dialog resource: id, caption, style, size (client area, dialog units)
// and controls in tab order.
struct DialogTemplate {
  UINT id = 0;
  CString caption;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogControl> controls;
  CString fontName = "MS Shell Dlg";
  int fontSize = 8;
  DWORD exStyle = 0;
};

// Templates are registered by id, usually by a static object beside the
// dialog's code: `static const DialogTemplateRegistration reg(MakeTemplate());`
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);
// Every template registered so far, by id: those of a library linked in
// part are only there when the object holding them was linked.
std::vector<const DialogTemplate*> RegisteredDialogTemplates();
struct DialogTemplateRegistration {
  explicit DialogTemplateRegistration(const DialogTemplate& t) { RegisterDialogTemplate(t); }
};

// Creates the dialog window and its controls from a template; the dialog
// procedure gets WM_INITDIALOG. Null when the template is unknown.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND parent, WNDPROC proc,
                              CWnd* object);

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  // Marks the failing control; Fail() then stops the exchange.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  [[noreturn]] void Fail();

 private:
  HWND m_lastControl = nullptr;
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct DataExchangeFailure {};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// What a field is called: the text of the label just before it in the
// dialog's order (its '&' and its closing ':' left out); empty when none.
CString FieldLabel(HWND control);
// A typed value refused: the box names the field and bears the dialog's
// caption as its title, as the dialogs' own checks do.
void RefuseFieldValue(HWND control, const char* what);

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally: its owner is disabled while the loop runs; the
  // user acts whenever the queue is empty. Answers EndDialog's result, or -1
  // when the template is unknown.
  virtual INT_PTR DoModal();
  // A modeless dialog.
  using CWnd::Create;
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  // The template this object was built for.
  UINT GetTemplateId() const { return m_nIDHelp; }
  BOOL IsModal() const { return m_modal; }

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  bool m_modal = false;
  bool m_ended = false;
  INT_PTR m_result = 0;
  friend LRESULT DialogObjectProc(HWND, UINT, WPARAM, LPARAM);
};

// The innermost modal window that runs now (null outside modal loops).
HWND GetRunningModal();
// Runs a modal loop for a window until EndDialog (dialogs) or EndModalLoop;
// answers the result. Used by DoModal, message boxes and popup menus.
INT_PTR RunModalLoop(HWND window);
// The same for a window of its own loop (the print document's): each
// message goes first to the filter (SetRunningFilter), and the loop also
// ends when the window is hidden. A loop runs with its own filter or none:
// a nested dialog's loop does not see the document's.
INT_PTR RunModalLoop(HWND window, const std::function<bool(MSG&)>& filter, bool untilHidden);
void EndModalLoop(HWND window, INT_PTR result);
