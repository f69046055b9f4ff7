/*
 * Shows a catalogue of lists in a grid, filters it by activity and starts the import of the
 * selected one. The catalogue is loaded once, when the dialog opens, and stays complete; each
 * choice of activity rebuilds a second table from it, and the grid displays that second table.
 * Grid rows are table rows shifted by the fixed header row, so painting, button state and import
 * must all subtract that offset.
 */
#include "exchange/ui/ImportationListeAuto.h"

#include "exchange/Echange.h"
#include "exchange/ui/JobProgressWindow.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/UserDraw.h"
#include "sql/SqlDate.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CImportationListeAuto, CMyDialog)

BEGIN_MESSAGE_MAP(CImportationListeAuto, CMyDialog)
  ON_CBN_KILLFOCUS(IDC_LISTE_ACTIVITE, &CImportationListeAuto::OnActiviteChange)
  ON_BN_CLICKED(IDC_LISTE_IMPORTER, &CImportationListeAuto::OnImporter)
END_MESSAGE_MAP()

namespace {

// The opening parenthesis of the first entry is what OnActiviteChange recognises as "no filter".
// The other entries are compared exactly with the Activite column, so they must match its spelling
// and must not start with a parenthesis.
const char* const kActivites[] = {"(toutes les listes)", "ALPIN",    "FREESTYLE", "NORDIQUE",
                                  "ROLLERSKI",           "SNOWBOARD", "TELEMARK"};
// Display columns only. OnImporter also reads Saison and Numero_liste, which stay in the table
// without being shown.
const char* const kGridColumns = "Liste,Activite,Entite,Date_debut,Date_fin,Date_depos,Fichier";

DialogTemplate ListeAutoTemplate() {
  DialogTemplate t;
  t.id = IDD_IMPORTATION_LISTE_AUTO;
  t.caption = "Importation des Listes ...";
  // The thick frame makes the dialog resizable; the anchors set in the constructor say how the
  // controls follow.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 420;
  t.cy = 260;
  t.controls = {
      {static_cast<int>(IDC_LISTE_ACTIVITE), "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 12, 14, 160, 120},
      {static_cast<int>(IDC_LISTE_GRILLE), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 36, 412, 198},
      {static_cast<int>(IDC_LISTE_IMPORTER), "Button", "Importation (@F2@)", WS_TABSTOP, 4, 240, 90, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 326, 240, 90, 16},
      // Last, so that it lies under the combo and is painted first.
      {static_cast<int>(IDC_LISTE_CADRE), "Button", "Activité"_w, BS_GROUPBOX, 4, 2, 176, 32},
  };
  return t;
}
const DialogTemplateRegistration kListeAutoReg(ListeAutoTemplate());

// The day number of a date cell, -1 when it has none.
int DayAt(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  // The row and null tests come before the value is fetched. A missing column also ends here, so a
  // catalogue without dates is tolerated.
  if (c < 0 || row < 0 || row >= table.GetNbRows() || table.IsNullAt(c, row)) return -1;
  // The cast yields null when the column holds another type, which then counts as no date.
  const auto* date = dynamic_cast<const CSqlGenericDate*>(table.GetValueAt(c, row));
  return date ? date->GetDayNumber() : -1;
}

}  // namespace

CImportationListeAuto::CImportationListeAuto(CWnd* parent, CBase* base)
    : CMyDialog(IDD_IMPORTATION_LISTE_AUTO, parent), m_base(base) {
  CSqlDate today;
  today.SetNow();
  // Read once per dialog, so all cells are compared with the same day however often they are
  // repainted.
  m_today = today.GetDayNumber();
  m_anchors.Add(MakeAnchor(IDC_LISTE_CADRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LISTE_ACTIVITE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LISTE_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LISTE_IMPORTER, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // F2 calls the handler without passing through the button, so the button's disabled state does
  // not protect it; OnImporter checks the row itself.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CImportationListeAuto::OnImporter));
}

CImportationListeAuto::~CImportationListeAuto() {
  // The grid holds a pointer to m_tableListes, so its window is closed here, before member
  // destruction begins. The handle is null when the dialog was never opened.
  if (m_gridListes.m_hWnd) m_gridListes.DestroyWindow();
}

void CImportationListeAuto::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LISTE_ACTIVITE, m_comboActivite);
  DDX_Control(dx, IDC_LISTE_IMPORTER, m_btnImporter);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_LISTE_GRILLE, m_gridListes);
}

BOOL CImportationListeAuto::OnInitDialog() {
  // Must come first: MFC runs DoDataExchange from here, and until then the control members have no
  // window.
  CMyDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 174), TRUE);

  m_tableActivite.AddColumn(new CSqlField(new CSqlVarChar(30), "Libelle", nullptr, "Libellé"_w));
  for (const char* activite : kActivites) {
    m_tableActivite.GetRecord().SetString("Libelle", activite);
    m_tableActivite.AddRow();
  }
  // The combo lists the table's rows in order, so its selection index is also a row number of
  // m_tableActivite.
  m_comboActivite.SetTable(&m_tableActivite, nullptr, false, 0);
  m_comboActivite.SetCurSel(0);

  {
    CImportation job(m_hWnd, m_base);
    // A failed load is reported but does not close the dialog; the setup below goes on with what
    // the table holds.
    if (!job.LoadListCatalogue(m_tableCatalogue))
      ShowMessageBox("Récupération des Listes par Internet Impossible !"_w, "Erreur", MB_ICONERROR);
  }

  m_gridListes.SetEditable(false);
  m_gridListes.SetListMode(true);
  m_gridListes.EnableSelection(true);
  m_gridListes.SetSingleRowSelection(true);
  m_gridListes.EnableDragAndDrop(false);
  m_gridListes.SetFixedRowCount(1);
  m_gridListes.SetFixedColumnCount(1);
  // Done after the load, so that the displayed table takes the catalogue's columns before rows are
  // copied into it and before the grid looks up its column names.
  m_tableListes.InsertColumns(0, m_tableCatalogue.GetRecord());
  m_gridListes.SetTableColumnNames(&m_tableListes, kGridColumns, this);

  // Setting the selection in code does not make the combo lose focus, so the first fill has to be
  // requested explicitly.
  OnActiviteChange();
  UpdateImportButton();
  return TRUE;
}

// Runs when the combo loses focus, not at each change of its selection.
void CImportationListeAuto::OnActiviteChange() {
  const int selected = m_comboActivite.GetCurSel();
  if (selected < 0 || selected >= m_tableActivite.GetNbRows()) return;
  const CString activite = m_tableActivite.GetString("Libelle", selected);
  // Starts again from the full catalogue, because the previous filter has removed rows: going from
  // ALPIN to NORDIQUE would otherwise leave nothing.
  m_tableListes.RemoveAllRows();
  m_tableCatalogue.CopyRowsTo(m_tableListes, 0);
  const int column = m_tableListes.FindColumn("Activite");
  // Goes from the last row to the first because a removal shifts the rows after it: when row 2
  // goes, the old row 3 takes its place and has already been tested. Without an Activite column
  // the rows are all kept.
  if (activite.Left(1) != "(" && column >= 0)
    for (int r = m_tableListes.GetNbRows() - 1; r >= 0; --r)
      if (m_tableListes.GetStringAt(column, r) != activite) m_tableListes.RemoveRows(r);
  // The latest end date comes first, and equal end dates are ordered by latest deposit date.
  m_tableListes.Sort("Date_fin DESC, Date_depos DESC");
  m_gridListes.Refresh();
  // The focus cell may now lie beyond the last remaining row, so the button state is worked out
  // again.
  UpdateImportButton();
}

int CImportationListeAuto::CurrentListRow() const {
  const int row = m_gridListes.GetFocusCell().row;
  const int listRow = row - m_gridListes.GetFixedRowCount();
  // With one header row and five lists, grid rows 1 to 5 give 0 to 4. Row 0 is the header, row 6
  // lies past the end and a negative row means no focus; these give -1.
  return row >= m_gridListes.GetFixedRowCount() && listRow < m_tableListes.GetNbRows() ? listRow : -1;
}

void CImportationListeAuto::UpdateImportButton() {
  if (!m_btnImporter.m_hWnd) return;
  m_btnImporter.EnableButton(CurrentListRow() >= 0);
  m_btnImporter.Invalidate();
}

void CImportationListeAuto::OnGridDispInfo(GV_DISPINFO* info) {
  const int row = info->item.row - m_gridListes.GetFixedRowCount();
  if (row < 0 || info->item.col < m_gridListes.GetFixedColumnCount()) return;
  const int debut = DayAt(m_tableListes, "Date_debut", row), fin = DayAt(m_tableListes, "Date_fin", row);
  // Both ends are inclusive: a list whose last day is today is still coloured, one that ended
  // yesterday is not. If either date is missing the cell keeps its default colours.
  if (debut < 0 || fin < 0 || debut > m_today || fin < m_today) return;
  // A COLORREF stores blue, green and red from high to low byte, so 0xC000 is a medium green.
  info->item.crFgClr = 0xC000;
  info->item.crBkClr = 0xFFFFFF;
  info->item.crBkClr2 = 0xFFFFFF;
}

void CImportationListeAuto::OnImporter() {
  const int row = CurrentListRow();
  if (row < 0) return;
  // "No" is the default button, so pressing Enter by reflex does not start an import.
  if (ShowMessageBox("Confirmation de l'importation de la liste ?", "Information",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CImportation job(m_hWnd, m_base);
  // Set before the download starts, so that the job has its progress window from the beginning.
  job.SetProgressView(MakeJobProgressWindow);
  const CString key = ListKey(m_tableListes.GetString("Saison", row), m_tableListes.GetLong("Numero_liste", row));
  job.DownloadListe(m_tableListes.GetString("Fichier", row), key);
}

BOOL CImportationListeAuto::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->hwndFrom == m_gridListes.m_hWnd) {
    if (header->code == GVN_GETDISPINFO) {
      // The notification header is the first part of GV_DISPINFO, so the same pointer serves for
      // both. The colours are written into the grid's own structure, and returning TRUE ends the
      // handling here.
      OnGridDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam));
      *result = 0;
      return TRUE;
    }
    // Only refreshes the button, then lets the base class see the notification too.
    if (header->code == GVN_SELCHANGED) UpdateImportButton();
  }
  return CMyDialog::OnNotify(wParam, lParam, result);
}
