/*
 * Lists a table's rows in a modal grid window, run entirely from the constructor. Grid settings,
 * table and anchors are put in place first, then the modal loop starts.
 */
#include "ui/tablegrid/ShowTableDlg.h"

IMPLEMENT_DYNAMIC(CShowTableDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CShowTableDlg, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

DialogTemplate ShowTableTemplate() {
  DialogTemplate t;
  t.id = IDD_SHOWTABLE;
  t.caption = "Name Table";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 320;
  t.cy = 200;
  // Leaves a margin of 4 on each side: 4 + 312 + 4 = 320 across, 4 + 192 + 4 = 200 down.
  t.controls = {{static_cast<int>(IDC_SHOWTABLE_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 4, 312, 192}};
  return t;
}
const DialogTemplateRegistration kShowTableReg(ShowTableTemplate());

}  // namespace

CShowTableDlg::CShowTableDlg(CSqlTable* table, CWnd* parent, const char* columns)
    : CResizingDialog(IDD_SHOWTABLE, parent), m_pGrid(new CGridCtrlTable), m_pTable(table) {
  m_pGrid->SetEditable(false);
  m_pGrid->SetListMode(true);
  m_pGrid->EnableSelection(true);
  m_pGrid->SetSingleRowSelection(false);
  m_pGrid->SetFixedColumnSelection(false);
  m_pGrid->EnableDragAndDrop(false);
  m_pGrid->SetFixedRowCount(1);
  if (!columns || !*columns) m_pGrid->SetTable(table);
  else m_pGrid->SetTableColumnNames(table, columns);
  m_anchors.Add(MakeAnchor(IDC_SHOWTABLE_GRID, 0xC3));
  // The object is still under construction here, so overrides in a class derived from this one
  // would not be reached.
  DoModal();
}

CShowTableDlg::~CShowTableDlg() {
  // Clearing the flag leaves the grid, window and object alike, to whoever holds the pointer.
  if (m_bOwnsGrid) {
    if (m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
    delete m_pGrid;
  }
}

void CShowTableDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_SHOWTABLE_GRID, *m_pGrid); }

BOOL CShowTableDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Without a table the template's caption stays.
  if (m_pTable) SetWindowText(m_pTable->GetName());
  m_pGrid->SizeColumnsFromFields(this);
  m_pGrid->AutoSize();
  return TRUE;
}

void CShowTableDlg::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  Invalidate();
}
