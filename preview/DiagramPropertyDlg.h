// What a layout object asks of its property dialog: the dialogs themselves
// are modeless windows built on the dialog layer; the objects only create,
// refresh, show, hide and focus them.
#pragma once

#include <memory>

#include "platform/draw/Geometry.h"

class CWnd;
class CDiagramEntity;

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

// The dialogs stand on the toolkit, above this layer: that layer registers
// one maker, which builds the dialog of an object (by its type) or answers
// none. An object without a dialog asks for one the first time its
// properties are shown, and owns what it gets.
using PropertyDialogMaker = std::unique_ptr<CDiagramPropertyDlg> (*)(CDiagramEntity& object);
// Answers the maker it replaces; null removes it.
PropertyDialogMaker SetPropertyDialogMaker(PropertyDialogMaker maker);
PropertyDialogMaker GetPropertyDialogMaker();
