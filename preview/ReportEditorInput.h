// The edit box and the combo boxes that the canvas lays over an editable
// object for in-place input: yellow, and handing Tab and Escape back to
// the canvas so that it walks to the next object or drops the input.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"

class CDiagramEntity;

// What the input messages point at: the control in use and its object.
struct InputPair {
  CWnd* control = nullptr;
  CDiagramEntity* object = nullptr;
};

class CReportEditorEdit : public CEdit {
 public:
  CReportEditorEdit();
  BOOL PreTranslateMessage(MSG* msg) override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  void OnChange();

  CBrush m_brush;
  COLORREF m_bkColor;
  COLORREF m_textColor;
  DECLARE_MESSAGE_MAP()
};

class CReportEditorComboBox : public CComboBox {
 public:
  CReportEditorComboBox();
  BOOL PreTranslateMessage(MSG* msg) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

  CBrush m_brush;
  COLORREF m_bkColor;
  COLORREF m_textColor;
  DECLARE_MESSAGE_MAP()
};
