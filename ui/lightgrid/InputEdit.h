// The in-place editors of the light grid: a plain edit and a masked edit,
// made over a cell by the descriptor attached to its column. Each editor
// owns its lifetime: it sends its text back to the grid once, closes and
// deletes itself.
#pragma once

#include "ui/dialogs/MaskEdit.h"
#include "ui/grid/GridDefs.h"
#include "ui/lightgrid/GridTable.h"

inline constexpr UINT kInPlaceEditorId = 8;

// Sends the end-of-edit record of an editor to its parent grid and closes
// the editor after the current message.
void SendEndEdit(CWnd* editor, int column, int row, int endKey);
// Widens the editor to its text (plus two spaces), up to the grid's right
// edge; it never shrinks.
void GrowToText(CWnd* editor, CRect& cellRect);

class CInputInfoEdit : public CInputInfo {
  DECLARE_DYNAMIC(CInputInfoEdit)
 public:
  CInputInfoEdit(DWORD style = 0, int maxLength = -1) : m_style(style), m_maxLength(maxLength) {}
  CWnd* CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) override;
  DWORD m_style;
  int m_maxLength;
};

class CInputInfoMaskEdit : public CInputInfo {
  DECLARE_DYNAMIC(CInputInfoMaskEdit)
 public:
  CInputInfoMaskEdit(const char* mask, const char* layout, const char* blankText)
      : m_mask(mask), m_template(layout), m_blankText(blankText) {}
  CWnd* CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) override;
  // The text the editor opens with: the blank text for an empty cell, else
  // the cell's text cut or completed to the blank text's length.
  CString PrepareText(const CString& text) const;
  CString m_mask;
  CString m_template;
  CString m_blankText;
  BYTE m_padRight = 1;
};

// True for the keys that end an edit as they go down: Up, Down, Page Up,
// Page Down, and Left or Right with Ctrl.
bool EndsEditOnKeyDown(UINT ch);

// What the plain and the masked editors share, on their own edit base: the
// cell they edit, the text they opened with, and the one end of edit they
// send back to the grid.
template <class Base>
class CInputEditorOf : public Base {
 public:
  int m_row = -1;
  int m_column = -1;
  CString m_initialText;
  int m_endKey = 0;
  CRect m_cellRect;
  virtual void EndEdit() {
    if (m_ended) return;
    m_ended = true;
    SendEndEdit(this, m_column, m_row, m_endKey);
  }

 protected:
  // The record goes before the focus moves, so that the grid can open the
  // next cell's editor, which then takes the focus from this one.
  void EndWithKey(int key) {
    m_endKey = key;
    EndEdit();
    if (::GetFocus() == this->m_hWnd && this->GetParent()) this->GetParent()->SetFocus();
  }
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (EndsEditOnKeyDown(ch)) EndWithKey(static_cast<int>(ch));
    else Base::OnKeyDown(ch, repeat, flags);
  }
  // The key then goes on to the dialog's command.
  BOOL PreTranslateMessage(MSG* msg) override {
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
        EndsEditBeforeCommand(static_cast<UINT>(msg->wParam)))
      EndWithKey(0);
    return Base::PreTranslateMessage(msg);
  }
  void OnKillFocus(CWnd* newWnd) {
    this->Default();
    EndEdit();
  }
  UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  void PostNcDestroy() override { delete this; }

 private:
  bool m_ended = false;
};

class CInputEdit : public CInputEditorOf<CEdit> {
  DECLARE_DYNAMIC(CInputEdit)
 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

class CInputMaskEdit : public CInputEditorOf<CMaskEdit> {
  DECLARE_DYNAMIC(CInputMaskEdit)
 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
