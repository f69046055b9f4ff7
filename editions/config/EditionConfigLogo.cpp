/*
 * Edits the logo forms of an edition's context file and chooses the forms used by the first and
 * following pages. m_forms feeds the three combos, so a combo row is also an m_forms row; m_images
 * holds the images of one form and feeds the grid. m_current is the m_forms row whose images are
 * in m_images, or -1 when there is none. Changing form writes m_images to the old form's section
 * before the new section is loaded, so m_current must be right before OnFormChanged runs. The
 * placement window works on the file itself, and its save notification brings the images back
 * here.
 */
#include "editions/config/EditionConfigLogo.h"

#include <algorithm>
#include <cstdlib>

#include "editionfiles/EditionFileName.h"
#include "editions/config/EditionConfigField.h"
#include "editions/config/ReportPreviewLogoDialog.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/Menu.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "ui/grid/GridCellCombo.h"

IMPLEMENT_DYNCREATE(CGridCtrlLogoParam, CGridCtrlTable)
IMPLEMENT_DYNAMIC(CEditionConfigLogo, CEditionConfigChild)

namespace {

// The position is the code less one: code 1 is the top left corner, 2 to 8 go clockwise round the
// edge, and 9 is the centre. Reordering the texts would change the meaning of anchors already
// stored.
const char* const kAnchorTexts[9] = {"Haut, Gauche",  "Haut, Centré", "Haut, Droit",  "Centré, Droit",
                                     "Bas, Droit",    "Bas, Centré",  "Bas, Gauche",  "Centré, Gauche",
                                     "Centré, Centré"};
// The order is that of the fields in an image line, "Name|X|Y|Width|Height|Anchor|Context|".
// Loading and storing both walk this array, so a change of order here changes the file format.
const char* const kImageColumns[7] = {"Name", "X", "Y", "Width", "Height", "Anchor", "Context"};

DialogTemplate LogoTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_LOGO;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  t.controls = {
      {static_cast<int>(IDC_LOGO_FORM_GROUP), "Button", "Paramètres Formulaire"_w, BS_GROUPBOX, 2, 0, 258, 134},
      {static_cast<int>(IDC_LOGO_FORM), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 6, 10, 196, 80},
      {static_cast<int>(IDC_LOGO_DELETE), "Button", "Supprimer", WS_TABSTOP, 206, 9, 50, 14},
      {static_cast<int>(IDC_LOGO_GRAPHIC), "Button", "Mode Graphique", WS_TABSTOP, 6, 26, 196, 14},
      {static_cast<int>(IDC_LOGO_ADD), "Button", "Ajouter", WS_TABSTOP, 206, 26, 50, 14},
      {static_cast<int>(IDC_LOGO_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 6, 43, 250, 87},
      {static_cast<int>(IDC_LOGO_PAGES_GROUP), "Button", "Formulaires Actifs", BS_GROUPBOX, 2, 136, 258, 42},
      {static_cast<int>(IDC_LOGO_PAGE1_LABEL), "Static", "Première Page"_w, SS_LEFT, 8, 148, 64, 9},
      {static_cast<int>(IDC_LOGO_PAGE1), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 74, 146, 120, 80},
      {static_cast<int>(IDC_LOGO_PAGE2_LABEL), "Static", "Pages suivantes", SS_LEFT, 8, 163, 64, 9},
      {static_cast<int>(IDC_LOGO_PAGE2), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 74, 161, 120, 80},
  };
  return t;
}

// Built during static initialisation, so the template is registered before a page is created. Its
// id must stay the one the constructor passes to its base class.
const DialogTemplateRegistration kLogoReg(LogoTemplate());

}  // namespace

// Code "4" gives index 3, "Centré, Droit". Whatever is not a single digit from 2 to 9 falls back
// to the first text: "1" itself, but also an empty code, "0" or "12". An image without an anchor
// is therefore shown as top left.
CString CGridCtrlLogoParam::AnchorText(const CString& code) {
  const int n = atoi(code);
  const bool known = code.GetLength() == 1 && n >= 2 && n <= 9;
  return cp1252::FromUtf8(kAnchorTexts[known ? n - 1 : 0]).c_str();
}

// The inverse of AnchorText: "Bas, Droit" is found at index 4 and gives "5". The loop starts at 1
// because the first text and an unknown one share the same answer, "1".
CString CGridCtrlLogoParam::AnchorCode(const CString& text) {
  for (int i = 1; i < 9; ++i)
    if (text == cp1252::FromUtf8(kAnchorTexts[i]).c_str()) {
      CString code;
      code.Format("%d", i + 1);
      return code;
    }
  return "1";
}

// The table keeps the anchor's code while the cell shows its text. The text is set again from
// m_images at each fetch, so it follows the table without a second copy to keep in step. The fixed
// rows are subtracted because table rows start at 0 below the header.
CGridCellBase* CGridCtrlLogoParam::GetCell(int row, int col) const {
  CGridCellBase* cell = CGridCtrlTable::GetCell(row, col);
  if (cell && IsDataRow(row) && IsDataColumn(col) && GetColumnName(col) == "Anchor")
    cell->SetText(AnchorText(m_pTable->GetString("Anchor", row - GetFixedRowCount())));
  return cell;
}

// The way back from GetCell: the text picked in the combo becomes its code before the base class
// stores it, so m_images and the file hold "1" to "9" and no French text. A null text is taken as
// empty and gives code "1".
BOOL CGridCtrlLogoParam::SetItemText(int row, int col, LPCTSTR text) {
  if (IsDataRow(row) && IsDataColumn(col) && GetColumnName(col) == "Anchor")
    return CGridCtrlTable::SetItemText(row, col, AnchorCode(text ? text : ""));
  return CGridCtrlTable::SetItemText(row, col, text);
}

CEditionConfigLogo::CEditionConfigLogo(CWnd* parent, const char* contextFile)
    : CEditionConfigChild(IDD_EDITION_CONFIG_LOGO, parent), m_fileName(contextFile ? contextFile : "") {
  GetContext();
  // "%-d" formats the code without padding, so GetString("Code") can be appended to "LOGO" to make
  // the section name: 7 gives "LOGO7".
  m_forms.SetLabelAt(m_forms.AddColumn(new CSqlField(new CSqlLong, "Code", "%-d")), "Code");
  m_forms.SetLabelAt(m_forms.AddColumn(new CSqlField(new CSqlString, "Label")), "Libellé"_w);
  const char* titles[7] = {"Fichier Image", "Pos. Horizontale", "Pos. Verticale", "Largeur", "Hauteur", "Encrage", "Style"};
  // Positions and sizes are kept as the file writes them: a width "12%" is a
  // share of the page, "12" tenths of a millimetre, and an empty one none.
  for (int i = 0; i < 7; ++i)
    m_images.SetLabelAt(m_images.AddColumn(new CSqlField(new CSqlString, kImageColumns[i])), titles[i]);
  m_anchors.Add(MakeAnchor(IDC_LOGO_FORM, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_GRAPHIC, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_ADD, ANCHOR_RIGHT | ANCHOR_TOP));
  m_anchors.Add(MakeAnchor(IDC_LOGO_DELETE, ANCHOR_RIGHT | ANCHOR_TOP));
  m_anchors.Add(MakeAnchor(IDC_LOGO_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_FORM_GROUP, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_PAGES_GROUP, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_PAGE1_LABEL, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_LOGO_PAGE2_LABEL, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_LOGO_PAGE1, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_LOGO_PAGE2, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH));
}

CEditionConfigLogo::~CEditionConfigLogo() {
  // Members are destroyed in reverse order of declaration, so m_images goes before m_grid.
  // Destroying the window here ends the grid's activity while the table it shows still exists.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CEditionConfigLogo::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LOGO_GRAPHIC, m_btnGraphic);
  DDX_Control(dx, IDC_LOGO_DELETE, m_btnDelete);
  DDX_Control(dx, IDC_LOGO_ADD, m_btnAdd);
  DDX_Control(dx, IDC_LOGO_FORM, m_form);
  DDX_Control(dx, IDC_LOGO_PAGE1, m_page1);
  DDX_Control(dx, IDC_LOGO_PAGE2, m_page2);
  DDX_Control(dx, IDC_LOGO_GRID, m_grid);
}

// The row is checked against m_forms, so callers can use any result other than -1 as an index. The
// cast is there because GetCurSel is called on a const combo.
int CEditionConfigLogo::ChosenForm(const CComboGridCtrlTable& combo) const {
  const int row = const_cast<CComboGridCtrlTable&>(combo).GetCurSel();
  return row >= 0 && row < m_forms.GetNbRows() ? row : -1;
}

// A row outside m_forms, -1 included, clears the choice. Callers can thus pass the result of a
// failed search directly.
void CEditionConfigLogo::SelectForm(CComboGridCtrlTable& combo, int row) {
  if (row >= 0 && row < m_forms.GetNbRows()) {
    combo.SetCurSel(row);
    return;
  }
  combo.SetCurSel(-1);
  // The list keeps its row otherwise: no choice at all.
  combo.m_wndList.SetAllSelected(false);
}

// The form combo and the add button are left out, so that a form can still be picked or created
// when none is shown.
void CEditionConfigLogo::EnableForm(bool enable) {
  m_grid.EnableWindow(enable);
  m_btnGraphic.EnableButton(enable);
  m_btnDelete.EnableButton(enable);
}

BOOL CEditionConfigLogo::OnInitDialog() {
  CEditionConfigChild::OnInitDialog();
  EditionContext& context = GetContext();
  CSqlIniFile& store = context.GetStore();
  CStringArray sections;
  store.GetSectionNames(sections);
  for (int s = 0; s < sections.GetSize(); ++s) {
    CString name = sections[s];
    name.MakeUpper();
    const CString rest = name.Mid(4);
    // Keeps the sections named "LOGO" plus digits, in any case: "Logo12" gives code 12, while
    // "LOGO" alone and "LOGOS" are skipped. Rows are added in the file's order, so a row number
    // says nothing about the code.
    if (name.Find("LOGO") != 0 || rest.IsEmpty() || rest.SpanIncluding("0123456789") != rest) continue;
    m_forms.GetRecord().SetNullAll();
    m_forms.GetRecord().SetLong("Code", atoi(rest));
    m_forms.GetRecord().SetString("Label", store.GetValue(sections[s], "Name", "???"));
    m_forms.AddRow();
  }
  // All three combos share m_forms, which lets one row number serve for each of them.
  for (CComboGridCtrlTable* combo : {&m_form, &m_page1, &m_page2}) combo->SetTable(&m_forms, nullptr, false, 1);
  // Turns a stored reference such as "LOGO3" into the row whose code is "3". It returns -1 for an
  // empty value, another prefix or a form that no longer exists.
  auto find = [this](const CString& set) {
    CString upper = set;
    upper.MakeUpper();
    if (upper.Find("LOGO") != 0) return -1;
    for (int r = 0; r < m_forms.GetNbRows(); ++r)
      if (m_forms.GetString("Code", r) == set.Mid(4)) return r;
    return -1;
  };
  // The form of the first page is also the one opened for editing. Without it m_current stays -1,
  // the grid stays empty and EnableForm disables it at the end.
  const int first = find(store.GetValue("PAGE", "LogoPage1", ""));
  if (first >= 0) {
    m_current = first;
    SelectForm(m_form, first);
    SelectForm(m_page1, first);
    LoadLogoItems(m_forms.GetString("Code", first));
  }
  SelectForm(m_page2, find(store.GetValue("PAGE", "LogoPage2", "")));

  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  m_grid.SetTableColumnNames(&m_images, "Name,X,Y,Width,Height,Anchor,Context");
  m_grid.SetColumnCell("Name", new CGridCellEditButton);
  for (const char* name : {"X", "Y", "Width", "Height"}) {
    auto* spin = new CGridCellNumericSpin;
    spin->SetRange(0, 9999);
    spin->SetUnit("%");
    m_grid.SetColumnCell(name, spin);
  }
  auto* anchor = new CGridCellCombo;
  CStringArray texts;
  for (const char* text : kAnchorTexts) texts.Add(cp1252::FromUtf8(text).c_str());
  anchor->SetOptions(texts);
  anchor->SetStyle(CBS_DROPDOWNLIST);
  m_grid.SetColumnCell("Anchor", anchor);
  const int unit = GridCharUnit(m_grid);
  // Eight widths in character units: the fixed column, then the seven image columns in the order
  // given to SetTableColumnNames.
  const int widths[] = {3, 20, 6, 6, 6, 6, 10, 10};
  for (int c = 0; c < m_grid.GetColumnCount() && c < 8; ++c) m_grid.SetColumnWidth(c, widths[c] * unit);
  m_grid.SetEditable(true);
  m_grid.EnableSelection(false);
  m_grid.SetHeaderSort(false);
  m_grid.SetTrackFocusCell(true);
  m_grid.Refresh();
  m_grid.AutoSizeRows();
  EnableForm(m_current >= 0);
  return TRUE;
}

// Replaces the contents of m_images without storing them first; the caller must have called
// StoreLogoItems if they are to be kept. An empty code just leaves the grid empty.
void CEditionConfigLogo::LoadLogoItems(const CString& code) {
  m_images.RemoveAllRows();
  if (!code.IsEmpty()) {
    CSqlIniFile& store = GetContext().GetStore();
    const CString section = "LOGO" + code;
    CStringArray keys;
    store.GetSectionKeys(section, keys);
    for (int k = 0; k < keys.GetSize(); ++k) {
      CString upper = keys[k];
      upper.MakeUpper();
      // The section also holds "Name", the form's label, which is not an image line.
      if (upper.Find("LOGO") != 0) continue;
      CStringArray parts;
      SplitString(store.GetValue(section, keys[k]), parts, '|', false);
      // The record is reused from line to line. Clearing it keeps a short line from inheriting the
      // previous image's fields: "a.bmp|10|20" fills Name, X and Y and leaves the other four null.
      m_images.GetRecord().SetNullAll();
      // Fields past the seventh are not the image's: left out.
      for (int i = 0; i < parts.GetSize() && i < 7; ++i) m_images.GetRecord().SetString(kImageColumns[i], parts[i]);
      m_images.AddRow();
    }
  }
  if (m_grid.m_hWnd) {
    m_grid.Refresh();
    m_grid.AutoSizeRows();
  }
}

// Writes m_images to the section of the form at that row, whichever form the images came from, so
// the row must be their own. A row of -1 does nothing, which lets callers pass m_current
// unchecked. Fields are not searched for "|" here: CanStoreImages has to be called before.
void CEditionConfigLogo::StoreLogoItems(int row, bool now) {
  if (row < 0 || row >= m_forms.GetNbRows()) return;
  // Ends a cell edit in progress, so that its text is in m_images before the rows are read.
  if (m_grid.m_hWnd) m_grid.EndEditing();
  EditionContext& context = GetContext();
  CSqlIniFile& store = context.GetStore();
  const CString section = "LOGO" + m_forms.GetString("Code", row);
  const int n = m_images.GetNbRows();
  for (int r = 0; r < n; ++r) {
    CString line = MakeAppRelativePath(m_images.GetString("Name", r)) + "|";
    for (int i = 1; i < 7; ++i) line += m_images.GetString(kImageColumns[i], r) + "|";
    CString key;
    key.Format("LOGO%-d", r + 1);
    store.SetValue(section, key, line);
  }
  // Removes the lines left from a longer list. With three images where there were five, LOGO1 to
  // LOGO3 are rewritten, LOGO4 and LOGO5 are deleted, and the loop stops at LOGO6, which has no
  // key.
  for (int k = n + 1;; ++k) {
    CString key;
    key.Format("LOGO%-d", k);
    if (!store.HasKey(section, key)) break;
    store.DeleteKey(section, key);
  }
  SaveContext(context, now);
}

// Stops at the first field that holds the separator and names its image, counted from 1, and its
// column title. The edit in progress is ended first so that its text is checked too.
bool CEditionConfigLogo::CanStoreImages() {
  if (m_grid.m_hWnd) m_grid.EndEditing();
  for (int r = 0; r < m_images.GetNbRows(); ++r)
    for (const char* column : kImageColumns) {
      if (m_images.GetString(column, r).Find('|') < 0) continue;
      // The line's fields are separated by "|": one inside a field would
      // cut it when the file is read again.
      CString text;
      text.Format("Logo n°%d, colonne \"%s\" : le caractère \"|\" est interdit !\nModification impossible !"_w, r + 1,
                  m_images.GetLabelAt(m_images.FindColumn(column)).GetString());
      ShowMessageBox(text, "Information Configuration Edition", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  return true;
}

bool CEditionConfigLogo::CanApply() { return CanStoreImages(); }

// Runs when the combo's choice or its text changes, and is also called directly after a form is
// added or deleted. The order matters: the old form is stored while m_images still holds its
// images, then the new ones are loaded, and m_current moves last.
void CEditionConfigLogo::OnFormChanged() {
  // The images shown go to their form now: the form stays shown until they can.
  if (m_current >= 0 && !CanStoreImages()) {
    SelectForm(m_form, m_current);
    return;
  }
  // m_current still names the form being left; the combo already shows the new one.
  StoreLogoItems(m_current);
  const int chosen = ChosenForm(m_form);
  if (chosen >= 0) {
    EnableForm(true);
    LoadLogoItems(m_forms.GetString("Code", chosen));
    m_current = chosen;
  } else {
    EnableForm(false);
    LoadLogoItems("");
    m_current = -1;
  }
  m_grid.Refresh();
  m_grid.AutoSizeRows();
}

// The name is the text typed in the form combo. The checks come before the confirmation, so a
// refusal changes nothing.
void CEditionConfigLogo::OnAddForm() {
  CString name = m_form.GetEditText();
  name.TrimLeft();
  if (name.IsEmpty()) {
    ShowMessageBox("Nom du Formulaire Vide !\nAjout Impossible !", "Information Création"_w, MB_OK);
    return;
  }
  if (m_current >= 0 && !CanStoreImages()) return;
  if (ShowMessageBox("Voulez vous vraiment ajouter un nouveau formulaire ?", "Confirmation Création"_w,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // A code no form has: the forms are listed in the file's order, not by code.
  int code = 1;
  // One above the highest code: with codes 1, 5 and 3 the new form gets 6, and with no form at all
  // it gets 1.
  for (int r = 0; r < m_forms.GetNbRows(); ++r) code = std::max(code, m_forms.GetLong("Code", r) + 1);
  // The images being edited go to their form first: the new form's empty
  // list takes their place in the grid.
  StoreLogoItems(m_current);
  EditionContext& context = GetContext();
  CString section;
  section.Format("LOGO%d", code);
  context.GetStore().SetValue(section, "Name", name);
  SaveContext(context, true);
  m_forms.GetRecord().SetNullAll();
  m_forms.GetRecord().SetLong("Code", code);
  m_forms.GetRecord().SetString("Label", name);
  m_forms.AddRow();
  // The old images were stored above; -1 keeps OnFormChanged from storing them a second time. It
  // then loads the new section, which has a name but no image yet.
  m_current = -1;
  SelectForm(m_form, m_forms.GetNbRows() - 1);
  OnFormChanged();
}

void CEditionConfigLogo::OnDeleteForm() {
  const int chosen = ChosenForm(m_form);
  if (chosen < 0) return;
  if (ShowMessageBox("Voulez vous vraiment supprimer ce formulaire ?", "Confirmation Annulation",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  const CString code = m_forms.GetString("Code", chosen);
  // Read before the row is removed, because the combos hold row numbers and the rows below the
  // deleted one move up.
  const int page1 = ChosenForm(m_page1), page2 = ChosenForm(m_page2);
  GetContext().GetStore().DeleteSection("LOGO" + code);
  m_forms.RemoveRows(chosen);
  // The other combos keep their forms; the deleted one leaves no choice.
  auto shifted = [chosen](int row) { return row == chosen ? -1 : row > chosen ? row - 1 : row; };
  for (CComboGridCtrlTable* combo : {&m_form, &m_page1, &m_page2}) combo->SetTable(&m_forms, nullptr, false, 1);
  SelectForm(m_page1, shifted(page1));
  SelectForm(m_page2, shifted(page2));
  // Needed before OnFormChanged: m_images still holds the deleted form's images, and the old row
  // number may now belong to the next form, whose section they would overwrite.
  m_current = -1;
  SelectForm(m_form, m_forms.GetNbRows() > 0 ? 0 : -1);
  OnFormChanged();
}

void CEditionConfigLogo::OnGraphicMode() {
  const int chosen = ChosenForm(m_form);
  if (chosen < 0) return;
  if (m_current >= 0 && !CanStoreImages()) return;
  // The window reads the file: the images shown go there first, so that
  // it shows them and the reload after its save keeps them.
  StoreLogoItems(m_current);
  // The window is not modal, so this method returns while it is open. Its save comes back as
  // kLogoSavedNotification in OnNotify.
  auto* window = new CReportPreviewLogoDialog(GetContext().GetFileName(), this, "LOGO" + m_forms.GetString("Code", chosen));
  if (!window->Create(IDD_REPORT_PREVIEW, this)) {
    delete window;
    return;
  }
  window->SetWindowText("Positionnement des Logos");
  window->MoveWindow(0, 0, 1024, 768);
  window->CenterOnScreen();
  window->ShowWindow(SW_SHOW);
  OpenPreviews().Add(window);
}

// Takes the images from the store again and drops what m_images held, so the store must be up to
// date by then.
void CEditionConfigLogo::Reload() {
  const int chosen = ChosenForm(m_form);
  if (chosen >= 0) LoadLogoItems(m_forms.GetString("Code", chosen));
  m_grid.Refresh();
}

void CEditionConfigLogo::ShowItemMenu(int row) {
  // A row above the data, or a negative one, counts as the header: it offers adding at the end and
  // greys out the deletion.
  const bool onFixed = row < m_grid.GetFixedRowCount();
  CMenu menu;
  menu.CreatePopupMenu();
  if (onFixed) {
    menu.AppendMenu(MF_STRING, 1, "Ajout nouveau Logo en dernière position"_w);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 2, "Suppression Logo");
  } else {
    CString insert, remove;
    // With one header row, the grid row is also the image's number: row 3 is the third logo.
    insert.Format("%s%d", "Insertion nouveau Logo en position n°"_w, row);
    remove.Format("%s%d", "Suppression Logo n°"_w, row);
    menu.AppendMenu(MF_STRING, 1, insert);
    menu.AppendMenu(MF_STRING, 2, remove);
  }
  POINT at;
  GetCursorPos(&at);
  // TPM_RETURNCMD gives the chosen id instead of sending a command; a cancelled menu gives 0,
  // which matches neither branch.
  const UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  menu.DestroyMenu();
  if (command == 1) {
    m_images.GetRecord().SetNullAll();
    m_grid.InsertRow(nullptr, onFixed ? -1 : row);
  } else if (command == 2 && !onFixed) {
    m_grid.DeleteRow(row);
  }
  m_grid.Refresh();
  m_grid.AutoSizeRows();
}

void CEditionConfigLogo::ChooseImageFile(int row) {
  // Grid rows include the header and table rows do not: with one fixed row, grid row 2 is table
  // row 1.
  const int tableRow = row - m_grid.GetFixedRowCount();
  if (tableRow < 0 || tableRow >= m_images.GetNbRows()) return;
  const CString current = ResolveEditionFileName(m_images.GetString("Name", tableRow));
  CFileDialog dialog(TRUE, nullptr, current, OFN_HIDEREADONLY,
                     "Fichiers BMP,JPG, GIF (*.bmp, *.jpg, *.gif)|*.bmp; *.jpg; *.gif|Tous les fichiers (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Chargement Logo";
  if (dialog.DoModal() != IDOK) return;
  // An editor still open on the cell is closed first; closed later, it could put its old text over
  // the chosen path.
  m_grid.EndEditing();
  m_images.SetString("Name", tableRow, MakeAppRelativePath(dialog.GetPathName()));
  m_grid.Refresh();
}

BOOL CEditionConfigLogo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == 0 && header->code == kLogoSavedNotification) {
    // The placement window wrote the file: this store reads it again
    // (its own unsaved changes, if any, go over the new content).
    CSqlIniFile& store = GetContext().GetStore();
    if (store.IsDirty()) store.Save();
    else store.Load();
    Reload();
    *result = 0;
    return TRUE;
  }
  if (header && header->idFrom == IDC_LOGO_GRID) {
    auto* view = reinterpret_cast<NM_GRIDVIEW*>(lParam);
    switch (header->code) {
      case GVN_GETDISPINFO: *result = 1; return TRUE;
      case NM_RCLICK:
        ShowItemMenu(view->iRow);
        *result = 0;
        return TRUE;
      case NM_DBLCLK:
        if (view->iRow >= m_grid.GetFixedRowCount() && view->iColumn >= m_grid.GetFixedColumnCount() &&
            m_grid.GetColumnName(view->iColumn) == "Name")
          ChooseImageFile(view->iRow);
        *result = 0;
        return TRUE;
      default: break;
    }
  }
  return CEditionConfigChild::OnNotify(wParam, lParam, result);
}

BOOL CEditionConfigLogo::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // Both notifications count because the combo is editable: typing a name changes the choice as
  // picking a row does.
  if (id == IDC_LOGO_FORM && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
    OnFormChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    // The handlers return nothing; the comma operator runs them and then returns TRUE.
    if (id == IDC_LOGO_ADD) return OnAddForm(), TRUE;
    if (id == IDC_LOGO_DELETE) return OnDeleteForm(), TRUE;
    if (id == IDC_LOGO_GRAPHIC) return OnGraphicMode(), TRUE;
  }
  return CEditionConfigChild::OnCommand(wParam, lParam);
}

// Puts the images and the two page choices in the store, then leaves a single save for all of
// them. The separator check is not repeated here; it belongs to CanApply.
void CEditionConfigLogo::Apply() {
  UpdateData(TRUE);
  StoreLogoItems(ChosenForm(m_form), false);
  EditionContext& context = GetContext();
  CSqlIniFile& store = context.GetStore();
  const int page1 = ChosenForm(m_page1), page2 = ChosenForm(m_page2);
  // The form is stored by section name, such as "LOGO3", the shape OnInitDialog looks up. No
  // choice writes an empty value, which reads back as none.
  store.SetValue("PAGE", "LogoPage1", page1 >= 0 ? "LOGO" + m_forms.GetString("Code", page1) : CString());
  store.SetValue("PAGE", "LogoPage2", page2 >= 0 ? "LOGO" + m_forms.GetString("Code", page2) : CString());
  SaveContext(context);
}
