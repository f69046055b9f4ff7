// What the property dialogs of the layout editor share: the modeless frame
// over CDiagramPropertyDlg (created on first use under the editor window,
// hidden by OK and Cancel, destroyed with its object), the colour swatch,
// the line-style list and the colour buttons.
#pragma once

#include <memory>

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "preview/DiagramPropertyDlg.h"

class CDiagramEntity;

// Template ids of the dialogs.
enum : UINT {
  IDD_LINE_PROPERTIES = 6002,
  IDD_BOX_PROPERTIES = 6003,
  IDD_LABEL_PROPERTIES = 6004,
  IDD_PICTURE_PROPERTIES = 6006,
  IDD_GRID_PROPERTIES = 6007,
  IDD_COLUMN_DIALOG = 6008,
  IDD_ELLIPSE_PROPERTIES = 6010,
  IDD_FIELD_PROPERTIES = 6011,
  IDD_ZRT_PROPERTIES = 6014,
};

// Control ids shared by the dialogs.
enum : int {
  IDC_PROP_NAME = 1000,
  IDC_PROP_FILL = 1001,
  IDC_PROP_FILL_SWATCH = 1002,
  IDC_PROP_FILL_COLOR = 1003,
  IDC_PROP_BORDER = 1004,
  IDC_PROP_THICKNESS = 1005,
  IDC_PROP_STYLE = 1006,
  IDC_PROP_SWATCH = 1007,
  IDC_PROP_COLOR = 1008,
  IDC_PROP_LEFT = 1010,
  IDC_PROP_CENTER = 1011,
  IDC_PROP_RIGHT = 1012,
  IDC_PROP_FONT = 1013,
};

// A static control showing one colour, framed in black.
class CColorStatic : public CStatic {
 public:
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }
  COLORREF m_color = 0;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

// The line styles of the platform's pens as a drop-down list: "Plein" 0,
// "Tiret" 1, "Pointillé" 2, each entry holding its code.
void FillLineStyleList(CComboBox& list);
// Selects the entry of that code; none when no entry has it.
void SelectLineStyle(CComboBox& list, int style);
// The code of the selected entry; false without a selection.
bool SelectedLineStyle(const CComboBox& list, int& style);
// The platform's colour dialog on `color`; true (and the colour) on OK.
bool ChooseColor(CWnd* owner, COLORREF& color);
// The font button of the text dialogs: `font` holds its size in tenths of a
// point, shown in whole points in the platform's font dialog with `color`;
// on OK both take the choice, on Cancel nothing changes.
bool ChooseFontInTenths(CWnd* owner, LOGFONT& font, COLORREF& color);

class CReportPropertyDialog : public CDialog, public CDiagramPropertyDlg {
 public:
  CReportPropertyDialog(UINT templateId, CDiagramEntity* object, CWnd* parent = nullptr);

  BOOL Create(UINT templateId, CWnd* parent) override;
  BOOL HasWindow() const override { return m_hWnd != nullptr; }
  void Show(BOOL show) override;
  void Focus() override;
  // Repaints the editor window when there is one.
  virtual void Redraw();
  CDiagramEntity* GetObject() const { return m_object; }

 protected:
  // Cancel hides the window; nothing is applied.
  void OnCancel() override;
  // The controls show the values when the window exists.
  void ShowValues();
  void HideAndRedraw();

  CDiagramEntity* m_object;
  CWnd* m_editor = nullptr;
};

// Makes the property dialog of a report object by its kind, none for other
// objects; registered as preview/'s maker when the library loads (tests
// register it themselves).
std::unique_ptr<CDiagramPropertyDlg> MakeReportPropertyDialog(CDiagramEntity& object);
void InstallReportPropertyDialogs();
