/*
 * Splits a text into rows and columns at the separators the user ticks and shows the result in a
 * grid bound to m_tablePreview. Each option change reads the boxes again and rebuilds the preview
 * from the same source text. The owner of the target grid takes part through WM_NOTIFY: it hears
 * when the preview is ready, can rename a clicked column, and decides by its answer whether OnOK
 * may close. The dialog writes nothing to the target grid; the owner reaches the preview through
 * the dialog pointer in each notification. CGridCtrl::PasteWithDialog copies the clipboard text
 * and runs the dialog.
 */
#include "ui/tablegrid/GridCtrlPasteDlg.h"

#include <string>

#include "platform/window/Window.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CGridCtrlPasteDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CGridCtrlPasteDlg, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

DialogTemplate PasteTemplate() {
  DialogTemplate t;
  t.id = IDD_GRIDCTRLPASTE;
  t.caption = "Coller";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 326;
  t.cy = 222;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  t.controls = {
      {static_cast<int>(IDC_PASTE_TAB), "Button", "Tabulation", check, 10, 12, 70, 10},
      {static_cast<int>(IDC_PASTE_SEMICOLON), "Button", "Point Virgule", check, 10, 24, 70, 10},
      {static_cast<int>(IDC_PASTE_OTHER), "Button", "Autre", check, 10, 36, 50, 10},
      {static_cast<int>(IDC_PASTE_OTHER_TEXT), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 62, 35, 62, 12},
      {static_cast<int>(IDC_PASTE_HEADERS), "Button", "Utilisation de la première ligne pour les entêtes"_w, check,
       134, 10, 188, 10},
      {static_cast<int>(IDC_PASTE_DROP_COLUMNS), "Button", "Suppression des Colonnes Vides ", check, 134, 24, 188, 10},
      {static_cast<int>(IDC_PASTE_DROP_ROWS), "Button", "Suppression des Lignes Vides ", check, 134, 38, 188, 10},
      {static_cast<int>(IDC_PASTE_PREVIEW), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 56, 318, 142},
      {IDOK, "Button", "Valider @F2@", WS_TABSTOP, 4, 202, 64, 16},
      {IDCANCEL, "Button", "Annuler @Esc@", WS_TABSTOP, 72, 202, 64, 16},
      // Last, so that it lies under the boxes and is painted first.
      {-1, "Button", "Séparateur"_w, BS_GROUPBOX, 4, 2, 126, 50},
  };
  return t;
}
const DialogTemplateRegistration kPasteReg(PasteTemplate());

}  // namespace

CGridCtrlPasteDlg::CGridCtrlPasteDlg(CGridCtrl* grid, const char* text)
    : CResizingDialog(IDD_GRIDCTRLPASTE, grid), m_pGrid(grid), m_pszText(text) {
  m_anchors.Add(MakeAnchor(IDC_PASTE_PREVIEW, 0xC3));
  m_anchors.Add(MakeAnchor(IDOK, 0x09));
  m_anchors.Add(MakeAnchor(IDCANCEL, 0x09));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CGridCtrlPasteDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnOk);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDC_PASTE_PREVIEW, m_gridPreview);
}

BOOL CGridCtrlPasteDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  const std::pair<int, BOOL> boxes[] = {{IDC_PASTE_TAB, m_bTab},           {IDC_PASTE_SEMICOLON, m_bSemicolon},
                                        {IDC_PASTE_OTHER, m_bOther},       {IDC_PASTE_HEADERS, m_bHeaders},
                                        {IDC_PASTE_DROP_COLUMNS, m_bDropEmptyColumns},
                                        {IDC_PASTE_DROP_ROWS, m_bDropEmptyRows}};
  // The boxes take the members' values before ReadOptions reads them back; the other way round,
  // the initial options would be lost.
  for (const auto& box : boxes) CheckDlgButton(box.first, box.second ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_PASTE_OTHER_TEXT, m_strOther);
  InitPreviewGrid();
  ReadOptions();
  BuildPreview();
  // Comes last so that the owner finds a filled preview when it looks at the dialog.
  Notify(GVN_PASTE_INIT, 0, 0, nullptr);
  return TRUE;
}

void CGridCtrlPasteDlg::InitPreviewGrid() {
  m_gridPreview.SetEditable(false);
  m_gridPreview.SetTrackFocusCell(false);
  m_gridPreview.EnableSelection(false);
  m_gridPreview.SetHeaderSort(false);
  m_gridPreview.EnableDragAndDrop(false);
  m_gridPreview.m_bAllowRowMove = false;
  // The user may reorder the columns, so a grid column's place is not its table column;
  // OnColumnClick translates it.
  m_gridPreview.m_bAllowColumnMove = true;
  m_gridPreview.SetFixedRowCount(1);
  m_gridPreview.SetFixedColumnCount(1);
  m_gridPreview.SetTable(&m_tablePreview);
  m_gridPreview.AutoSize();
}

void CGridCtrlPasteDlg::ReadOptions() {
  // Without a window there are no boxes to read and the members keep their values.
  if (!m_hWnd) return;
  m_bTab = IsDlgButtonChecked(IDC_PASTE_TAB) == BST_CHECKED;
  m_bSemicolon = IsDlgButtonChecked(IDC_PASTE_SEMICOLON) == BST_CHECKED;
  m_bOther = IsDlgButtonChecked(IDC_PASTE_OTHER) == BST_CHECKED;
  m_bHeaders = IsDlgButtonChecked(IDC_PASTE_HEADERS) == BST_CHECKED;
  m_bDropEmptyColumns = IsDlgButtonChecked(IDC_PASTE_DROP_COLUMNS) == BST_CHECKED;
  m_bDropEmptyRows = IsDlgButtonChecked(IDC_PASTE_DROP_ROWS) == BST_CHECKED;
  GetDlgItemText(IDC_PASTE_OTHER_TEXT, m_strOther);
  // The edit for other separators is open only while its box is ticked.
  if (CWnd* other = GetDlgItem(IDC_PASTE_OTHER_TEXT)) other->EnableWindow(m_bOther);
}

void CGridCtrlPasteDlg::OnOptionChanged() {
  ReadOptions();
  BuildPreview();
}

bool CGridCtrlPasteDlg::IsSeparator(char c) {
  // Line breaks are refused first, so they end a line even if the other separators contain one.
  if (c == '\r' || c == '\n') return false;
  // Every character of the other text is a separator by itself: "|," splits at a bar and at a
  // comma, not at the pair. The test for '\0' keeps the string's end from matching.
  return (c == '\t' && m_bTab) || (c == ';' && m_bSemicolon) || (m_bOther && c != '\0' && m_strOther.Find(c) >= 0);
}

void CGridCtrlPasteDlg::SetCell(int field, int line, const CString& text) {
  // Columns appear as lines need them: a third field in a table of two adds "Col3" with the label
  // "Col.3". A line longer than the header line therefore gets a default label for its extra
  // fields.
  while (m_tablePreview.GetNbColumns() <= field) {
    const int n = m_tablePreview.GetNbColumns() + 1;
    CString name, label;
    name.Format("Col%-d", n);
    label.Format("Col.%-d", n);
    m_tablePreview.AddColumn(new CSqlField(new CSqlString, name, "%s", label));
  }
  if (!m_bHeaders || line > 0) m_tablePreview.GetRecord().GetField(field)->Set(text.GetString());
  else m_tablePreview.SetLabelAt(field, text);
}

void CGridCtrlPasteDlg::BuildPreview() {
  ReadOptions();  // once for the whole text: nothing changes them meanwhile
  m_tablePreview.RemoveAllRows();
  // The columns go as well as the rows, because their number and labels depend on the separators
  // and the header option.
  if (m_tablePreview.GetNbColumns() > 0) m_tablePreview.RemoveColumns(0, m_tablePreview.GetNbColumns());
  CString field;
  int f = 0, l = 0;
  bool pending = false;  // bytes after the last line break
  auto endLine = [&] {
    // The last field of a line has no separator after it, so it is stored here.
    SetCell(f, l, field);
    if (!m_bHeaders || l > 0) {
      m_tablePreview.AddRow();
      // The record is reused for the next line. Without clearing it, "a;b" followed by "c" would
      // give the second row the b of the first.
      m_tablePreview.GetRecord().SetNullAll();
    }
    ++l;
    field.Empty();
    f = 0;
    pending = false;
  };
  // With semicolon and headers on, "a;b", a line break and "1;2" give the labels a and b and one
  // row holding 1 and 2. A null text is read as empty.
  for (const char* p = m_pszText ? m_pszText : ""; *p; ++p) {
    if (*p == '\r') {
      // Takes "\r\n" as one break; a lone '\r' or '\n' also ends a line.
      if (p[1] == '\n') ++p;
      endLine();
    } else if (*p == '\n') {
      endLine();
    } else if (IsSeparator(*p)) {
      SetCell(f, l, field);
      field.Empty();
      ++f;
      pending = true;
    } else {
      field += *p;
      pending = true;
    }
  }
  // Stores a last line that has no break after it. A text that ends with a break leaves pending
  // false, so no empty row is added.
  if (pending) endLine();
  m_tablePreview.GetRecord().SetNullAll();
  if (m_bDropEmptyColumns) DropEmptyColumns();
  if (m_bDropEmptyRows) DropEmptyRows();
  if (m_gridPreview.m_hWnd) {
    // Every column is listed explicitly because the new preview may have other columns than the
    // grid showed before. This also puts columns the user had moved back in table order.
    CDWordArray all;
    for (int c = 0; c < m_tablePreview.GetNbColumns(); ++c) all.Add(static_cast<unsigned>(c));
    m_gridPreview.SetTable(&m_tablePreview, &all);
    m_gridPreview.Refresh();
    m_gridPreview.AutoSize();
  }
}

// A column is empty when all its rows hold nothing but blanks; its label does not count. With no
// data rows, every column is therefore removed.
void CGridCtrlPasteDlg::DropEmptyColumns() {
  // Runs from the last column down so that a removal does not shift the columns still to be
  // tested.
  for (int c = m_tablePreview.GetNbColumns() - 1; c >= 0; --c) {
    bool empty = true;
    for (int r = 0; empty && r < m_tablePreview.GetNbRows(); ++r) {
      CString text = m_tablePreview.GetStringAt(c, r);
      text.Trim();
      empty = text.IsEmpty();
    }
    if (empty) m_tablePreview.RemoveColumns(c);
  }
}

void CGridCtrlPasteDlg::DropEmptyRows() {
  for (int r = m_tablePreview.GetNbRows() - 1; r >= 0; --r) {
    bool empty = true;
    for (int c = 0; empty && c < m_tablePreview.GetNbColumns(); ++c) {
      CString text = m_tablePreview.GetStringAt(c, r);
      text.Trim();
      empty = text.IsEmpty();
    }
    // Going backwards, the rows below r have been handled already, so their renumbering does no
    // harm.
    if (empty) m_tablePreview.RemoveRows(r);
  }
}

// Sends one notification in the name of the target grid, to its owner or else its parent, and
// returns the answer. With no window to ask, the answer is 0, which the callers take as a refusal.
// The text goes both ways: the owner may change strText, and the caller gets it back.
LRESULT CGridCtrlPasteDlg::Notify(UINT code, int row, int col, CString* text) {
  if (!m_pGrid || !m_pGrid->m_hWnd) return 0;
  CWnd* owner = m_pGrid->GetOwner();
  if (!owner) owner = m_pGrid->GetParent();
  if (!owner || !owner->m_hWnd) return 0;
  GV_DISPINFO info;
  info.hdr.hwndFrom = m_pGrid->m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(m_pGrid->GetDlgCtrlID());
  info.hdr.code = code;
  info.item.row = row;
  info.item.col = col;
  // Gives the receiver access to the dialog, and through it to the preview table.
  info.item.lParam = reinterpret_cast<LPARAM>(this);
  if (text) info.item.strText = *text;
  LRESULT answer = owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  if (text) *text = info.item.strText;
  return answer;
}

void CGridCtrlPasteDlg::OnColumnClick(int col, int row) {
  const int G = m_gridPreview.GetFixedColumnCount();
  // The header row is accepted, as row 0, but the fixed column is not, since it stands for no
  // table column.
  if (row < 0 || row >= m_gridPreview.GetRowCount() || col < G || col >= m_gridPreview.GetColumnCount()) return;
  CString label = m_gridPreview.GetColumnLabel(col);
  if (Notify(GVN_PASTE_COLUMN, row, col - G, &label)) {
    // Goes through the grid's column list to find the table column: with G = 1, a click on grid
    // column 3 reads entry 2, which differs from 2 once columns have been moved.
    m_tablePreview.SetLabelAt(static_cast<int>(m_gridPreview.GetColumns()[col - G]), label);
    m_gridPreview.AutoSize();
    m_gridPreview.Invalidate();
  }
}

void CGridCtrlPasteDlg::OnOK() {
  // The owner can take over the data while it handles this, as the dialog and its preview still
  // exist. A zero answer keeps the dialog open.
  if (Notify(GVN_PASTE_VALIDATE, 0, 0, nullptr)) CDialog::OnOK();
}

BOOL CGridCtrlPasteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_PASTE_TAB: case IDC_PASTE_SEMICOLON: case IDC_PASTE_OTHER:
    case IDC_PASTE_HEADERS: case IDC_PASTE_DROP_COLUMNS: case IDC_PASTE_DROP_ROWS:
      if (HIWORD(wParam) == BN_CLICKED) OnOptionChanged();
      break;
    default:
      break;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

BOOL CGridCtrlPasteDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (wParam == IDC_PASTE_PREVIEW && header) {
    switch (header->code) {
      case NM_CLICK: case NM_RCLICK: {
        auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
        OnColumnClick(nm->iColumn, nm->iRow);
        *result = 0;
        return TRUE;
      }
      // Answered here so that the preview's own notifications do not reach the base class.
      case GVN_SELCHANGED: case GVN_GETDISPINFO:
        *result = 0;
        return TRUE;
      default:
        break;
    }
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

void CGridCtrlPasteDlg::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  // The first WM_SIZE can come before the preview grid is attached.
  if (m_gridPreview.m_hWnd) m_gridPreview.AutoSize();
  Invalidate();
}

// The grid's paste through the dialog: a copy of the clipboard's text.
void CGridCtrl::PasteWithDialog() {
  if (!OpenClipboard(m_hWnd)) return;
  const bool hasText = IsClipboardFormatAvailable(CF_TEXT);
  // Copied while the clipboard is open, because its data may not be used after closing. It is
  // closed before the modal dialog so that other programs are not locked out meanwhile.
  const std::string text = hasText ? std::string(GetClipboardText().GetString()) : std::string();
  CloseClipboard();
  if (!hasText) return;
  // The string lives until DoModal returns, so the pointer stays valid for each rebuild of the
  // preview.
  CGridCtrlPasteDlg dialog(this, text.c_str());
  dialog.DoModal();
}
