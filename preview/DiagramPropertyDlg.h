// What a layout object asks of its property dialog: the dialogs themselves
// are modeless windows built on the dialog layer; the objects only create,
// refresh, show, hide and focus them.
#pragma once

#include "platform/draw/Geometry.h"

class CWnd;

class CDiagramPropertyDlg {
 public:
  virtual ~CDiagramPropertyDlg() = default;
  // Creates the modeless window under the editor window `parent`.
  virtual BOOL Create(UINT templateId, CWnd* parent) = 0;
  virtual BOOL HasWindow() const = 0;
  // Loads the dialog's values (and controls) from its object.
  virtual void SetValues() = 0;
  virtual void Show(BOOL show) = 0;
  virtual void Focus() = 0;
};
