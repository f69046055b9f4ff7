/*
 * Lets the user pick, order and format the columns of a race document along with its page
 * settings. BuildCatalogue lists what can be offered; the two list boxes hold labels, which
 * NameOfLabel and LabelOfName translate to and from the stored names. OnStoreColumn saves the
 * fields into the record of the selected line, and OnChosenSelChange shows a record in the fields,
 * so handlers that change the selection store first and reload last. OnOK checks the numbers, then
 * rebuilds the document's columns in the order of the chosen list.
 */
#include "editions/menu/ParamEdition.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "documents/ReportCourse.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "platform/window/Window.h"
#include "preview/FontStyleEdit.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CParamEdition, CResizingDialog)

namespace {

// Labels are compared as text with what the list boxes return, so literals go through this
// conversion before they enter the catalogue.
CString W(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

DialogTemplate ParamEditionTemplate() {
  DialogTemplate t;
  t.id = IDD_PARAM_EDITION;
  t.caption = "Configuration Edition";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 406;
  t.cy = 261;
  t.controls = {
      row::Group("Choix des Colonnes d'Edition", 4, 2, 246, 150),
      row::ListBox(IDC_PARAM_AVAILABLE, 10, 14, 76, 134),
      row::Button(IDC_PARAM_ADD, "@F5@ Ajouter >>", 89, 30, 68),
      row::Button(IDC_PARAM_REMOVE, "<< Supprimer @F6@", 89, 50, 68),
      row::ListBox(IDC_PARAM_CHOSEN, 160, 14, 86, 104),
      row::Button(IDC_PARAM_UP, "Monter @F7@", 160, 120, 86, 13),
      row::Button(IDC_PARAM_DOWN, "Descendre @F8@", 160, 135, 86, 13),
      row::Label("Code Interne", 256, 8, 60),
      row::Edit(IDC_PARAM_NAME, 318, 6, 82, ES_AUTOHSCROLL | ES_READONLY),
      row::Label("Libellé"_w, 256, 24, 60),
      row::Edit(IDC_PARAM_TITLE, 318, 22, 82),
      row::Label("Taille", 256, 40, 60),
      row::Edit(IDC_PARAM_WIDTH, 318, 38, 30, ES_AUTOHSCROLL | ES_RIGHT),
      row::Group("Justification", 256, 54, 144, 24),
      row::FirstRadio(IDC_PARAM_LEFT, "Gauche", 262, 64, 40),
      row::Radio(IDC_PARAM_RIGHT, "Droite", 304, 64, 40),
      row::Radio(IDC_PARAM_CENTRE, "Centre", 348, 64, 44),
      row::Group("Ordre de Tri", 256, 80, 144, 24),
      row::Edit(IDC_PARAM_ORDER, 262, 90, 132),
      row::Group("Rupture", 256, 106, 144, 36),
      row::Edit(IDC_PARAM_RUPTURE, 262, 116, 132),
      row::Check(IDC_PARAM_PAGE_BREAK, "Saut de Page", 262, 130, 80),
      row::Group("Marges (mm)", 4, 154, 150, 80),
      row::Label("Gauche", 10, 166, 70),
      row::Edit(IDC_PARAM_MARGIN_LEFT, 110, 164, 38, ES_AUTOHSCROLL | ES_RIGHT),
      row::Label("Droite", 10, 179, 70),
      row::Edit(IDC_PARAM_MARGIN_RIGHT, 110, 177, 38, ES_AUTOHSCROLL | ES_RIGHT),
      row::Label("Haut (1ère Page)"_w, 10, 192, 90),
      row::Edit(IDC_PARAM_MARGIN_TOP, 110, 190, 38, ES_AUTOHSCROLL | ES_RIGHT),
      row::Label("Haut (2ième Page)"_w, 10, 205, 90),
      row::Edit(IDC_PARAM_MARGIN_TOP2, 110, 203, 38, ES_AUTOHSCROLL | ES_RIGHT),
      row::Label("Bas", 10, 218, 70),
      row::Edit(IDC_PARAM_MARGIN_BOTTOM, 110, 216, 38, ES_AUTOHSCROLL | ES_RIGHT),
      row::Group("Fontes", 158, 154, 150, 80),
      row::Button(IDC_PARAM_FONT_ROWS, "Normal", 162, 164, 48, 12),
      row::Edit(IDC_PARAM_FONT_ROWS_TEXT, 212, 164, 92),
      row::Button(IDC_PARAM_FONT_TITLE, "Titre", 162, 177, 48, 12),
      row::Edit(IDC_PARAM_FONT_TITLE_TEXT, 212, 177, 92),
      row::Button(IDC_PARAM_FONT_PLUS, "Titre Suppl.", 162, 190, 48, 12),
      row::Edit(IDC_PARAM_FONT_PLUS_TEXT, 212, 190, 92),
      row::Button(IDC_PARAM_FONT_FOOTER, "Pied de Page", 162, 203, 48, 12),
      row::Edit(IDC_PARAM_FONT_FOOTER_TEXT, 212, 203, 92),
      row::Button(IDC_PARAM_FONT_BREAK, "Rupture", 162, 216, 48, 12),
      row::Edit(IDC_PARAM_FONT_BREAK_TEXT, 212, 216, 92),
      row::Group("Avancée"_w, 312, 144, 90, 90),
      row::Check(IDC_PARAM_FULL_HEADER, "Entête Complète"_w, 316, 154, 84),
      row::Check(IDC_PARAM_FOOTER, "Pied de Page", 316, 166, 84),
      row::Check(IDC_PARAM_PORTRAIT, "Orientation Portrait", 316, 178, 84),
      row::Label("Rupture Apres ", 316, 192, 58),
      row::Edit(IDC_PARAM_BREAK_COUNT, 376, 190, 18, ES_AUTOHSCROLL | ES_RIGHT),
      row::Label("Coureur(s)", 316, 204, 50),
      row::Check(IDC_PARAM_GRID, "Quadrillage", 316, 218, 84),
      row::Label("Image de Fond", 4, 240, 56),
      row::Edit(IDC_PARAM_IMAGE, 62, 238, 94),
      row::Edit(IDC_PARAM_LABEL, 160, 238, 100),
      row::Ok("Valider @F2@", 264, 240, 66),
      row::Cancel("Annuler @Esc@", 334, 240, 66),
  };
  return t;
}
const DialogTemplateRegistration kParamEditionReg(ParamEditionTemplate());

// One offered column: the name stored in the document, the label shown in the lists, the title
// proposed for printing and the starting width. The label is also the lookup key back to the name,
// so two rows with one label would both resolve to the first; titles may repeat, as "Cat" does.
struct CatalogueRow {
  const char* name;
  const char* label;
  const char* labelEdition;
  int size;
};

constexpr CatalogueRow kFirstColumns[] = {
    {"Code_course", "Numéro Course", "Numéro", 6},
    {"Code_coureur", "Code Coureur (FIS191191)", "Code", 10},
    {"CodeReduit", "Code Réduit (191191)", "Code", 7},
    {"Identite", "Identité (Nom - Prénom)", "Nom - Prénom", 20},
    {"Nom", "Nom", "Nom", 18},
    {"Prenom", "Prénom", "Prénom", 10},
    {"An", "Année de Naissance", "Année", 4},
    {"Sexe", "Sexe", "Sexe", 4},
    {"Nation", "Nation", "Nat", 3},
    {"Comite", "Comité", "Cr", 3},
    {"Club", "Club Réduit", "Club", 12},
    {"Categ", "Catégorie", "Cat", 5},
    {"OrderCateg", "Ordre Catégorie", "Cat", 7},
    {"OrderCategSexe", "Ordre Catégorie/Sexe", "Cat", 9},
    {"Groupe", "Groupe", "Groupe", 8},
    {"Equipe", "Equipe", "Equipe", 8},
    {"Critere", "Critère", "Critère", 8},
    {"Medaille", "Medaille", "Medaille", 8},
    {"Distance", "Distance", "Distance", 6},
    {"Centre", "Centre", "Centre", 6},
    {"Niveau", "Niveau", "Niveau", 6},
    {"Modif_manuel", "Pb Licence", "", 1},
    {"Point", "Point Liste", "Points", 6},
    {"Dossard", "Dossard", "Dos", 3},
};

constexpr CatalogueRow kMacroColumns[] = {
    {"@TPS_MANCHE", "Temps Manche Choisie", "Temps", 7},
    {"@CLT_MANCHE", "Clst Manche Choisie", "Clst", 4},
    {"@CLTC_MANCHE", "Clst Categ. Manche Choisie", "ClstC", 4},
    {"@CLTCAT_MANCHE", "Clst/Categ-Sexe Manche Choisie", "Clst/Cat", 7},
    {"@CLTCATSMALL_MANCHE", "Clst/Categ Manche Choisie", "Clst/Cat", 6},
    {"@CLTCAT_TOTAL", "Clst/Categ-Sexe Total", "Clst/Cat", 7},
    {"@CLTCATSMALL_TOTAL", "Clst/Categ Total", "Clst/Cat", 6},
    {"@RANG_MANCHE", "Ordre de Départ Manche Choisie", "Ordre", 5},
    {"@ECART", "Ecart Manche Choisie", "Ecart", 5},
    {"@ECART1", "Ecart Manche 1", "Ecart", 5},
    {"@ECART_TOTAL", "Ecart Total", "Ecart", 5},
    {"@ECART_CATEG", "Ecart par Catégorie Manche Choisie", "Ecart", 5},
    {"@BEST_TIME", "Meilleur Temps", "Meilleur", 7},
    {"@BEST_PTS", "Meilleur Point", "Meilleur", 6},
    {"@NOTE", "Note (Point + Pénalité) ", "Note", 6},
    {"@PERF", "Performance", "Perf", 6},
    {"@VITESSE", "Vitesse (km/h)", "Vitesse", 6},
};

// The table's record is reused from row to row, so it is blanked before the four fields are set
// and AddRow appends it.
void AddEntry(CSqlTable& t, const CString& name, const CString& label, const CString& labelEdition, int size) {
  CSqlRecord& r = t.GetRecord();
  r.SetNullAll();
  r.SetString("Name", name);
  r.SetString("Label", label);
  r.SetString("LabelEdition", labelEdition);
  r.SetLong("Size", size);
  t.AddRow();
}

void AddUtf8(CSqlTable& t, const CatalogueRow& row) { AddEntry(t, W(row.name), W(row.label), W(row.labelEdition), row.size); }

// The run families: name + i, label + i, printed title + i.
void AddRuns(CSqlTable& t, int runs, const char* name, const char* label, const char* labelEdition, int size) {
  // Numbering starts at 1: two runs with "Clt" give the names Clt1 and Clt2, titled "Clst M1" and
  // "Clst M2". A count of 0 adds nothing.
  for (int i = 1; i <= runs; ++i) {
    CString n;
    n.Format("%d", i);
    AddEntry(t, W(name) + n, W(label) + n, W(labelEdition) + n, size);
  }
}

CString Format(const char* format, int a, int b) {
  CString s;
  s.Format(format, a, b);
  return s;
}

// Codes 0, 1 and 2 stand for left, right and centre, in the order of the radio buttons' ids. Left
// is stored as an empty text, and AlignmentOf reads any text other than "R" and "CE" as left.
CString AlignmentText(int align) { return align == 1 ? "R" : align == 2 ? "CE" : ""; }
int AlignmentOf(const CString& text) { return text == "R" ? 1 : text == "CE" ? 2 : 0; }

// Accepts a whole number between -1000000 and 1000000 with blanks around it: " 12 " gives 12,
// while "12a" and an empty text fail. On failure the caller's value is left alone.
bool ParseInt(const CString& source, int& value) {
  CString text = source;
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
  // otherwise reject a good number.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

// Ties a margin's edit field to its name in the error message and to the document member, held in
// tenths of a millimetre. Filling, checking and storing all loop over kMargins, so a further
// margin needs a row there and a control in the template.
struct Margin {
  UINT id;
  const char* name;
  int CReportCourse::*member;
};
const Margin kMargins[] = {
    {IDC_PARAM_MARGIN_LEFT, "Gauche", &CReportCourse::m_leftMargin},
    {IDC_PARAM_MARGIN_RIGHT, "Droite", &CReportCourse::m_rightMargin},
    {IDC_PARAM_MARGIN_TOP, "Haut (1ère Page)", &CReportCourse::m_topMargin},
    {IDC_PARAM_MARGIN_TOP2, "Haut (2ième Page)", &CReportCourse::m_topMargin2},
    {IDC_PARAM_MARGIN_BOTTOM, "Bas", &CReportCourse::m_bottomMargin},
};

// The same pairing for the font descriptions. The id is that of the text field, not of the button
// beside it, because the text is what gets loaded and stored.
struct Font {
  UINT id;
  CString CReportCourse::*member;
};
const Font kFonts[] = {
    {IDC_PARAM_FONT_ROWS_TEXT, &CReportCourse::m_fntEveryRow},
    {IDC_PARAM_FONT_TITLE_TEXT, &CReportCourse::m_fntHeader},
    {IDC_PARAM_FONT_PLUS_TEXT, &CReportCourse::m_fntHeaderPlus},
    {IDC_PARAM_FONT_FOOTER_TEXT, &CReportCourse::m_fntTrailer},
    {IDC_PARAM_FONT_BREAK_TEXT, &CReportCourse::m_fntRupture},
};

}  // namespace

// Whole millimetres are shown without a decimal: 100 gives "10" and 125 gives "12.5".
CString FormatMillimetres(int tenths) {
  CString s;
  if (tenths % 10 == 0) s.Format("%d", tenths / 10);
  else s.Format("%.1f", tenths / 10.0);
  return s;
}

// Takes a comma or a point and rounds to the nearest tenth: "12,5" gives 125 and "12.36" gives
// 124. An empty text, trailing characters, a negative value or more than 10000 mm fails and leaves
// tenths unchanged.
bool ParseMillimetres(const CString& source, int& tenths) {
  CString text = source;
  text.Trim();
  text.Replace(',', '.');
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  const double mm = std::strtod(text, &end);
  // strtod also accepts "nan", which would slip through both range comparisons because each is
  // false for it; isfinite stops it.
  if (!end || *end != '\0' || !std::isfinite(mm) || mm < 0 || mm > 10000) return false;
  tenths = static_cast<int>(std::lround(mm * 10));
  return true;
}

// Title and width are stored when their field loses the focus, the justification as soon as a
// radio button is clicked.
BEGIN_MESSAGE_MAP(CParamEdition, CResizingDialog)
  ON_LBN_SELCHANGE(IDC_PARAM_CHOSEN, &CParamEdition::OnChosenSelChange)
  ON_BN_CLICKED(IDC_PARAM_ADD, &CParamEdition::OnAdd)
  ON_BN_CLICKED(IDC_PARAM_REMOVE, &CParamEdition::OnRemove)
  ON_BN_CLICKED(IDC_PARAM_UP, &CParamEdition::OnUp)
  ON_BN_CLICKED(IDC_PARAM_DOWN, &CParamEdition::OnDown)
  ON_EN_KILLFOCUS(IDC_PARAM_TITLE, &CParamEdition::OnStoreColumn)
  ON_EN_KILLFOCUS(IDC_PARAM_WIDTH, &CParamEdition::OnStoreColumn)
  ON_BN_CLICKED(IDC_PARAM_LEFT, &CParamEdition::OnStoreColumn)
  ON_BN_CLICKED(IDC_PARAM_RIGHT, &CParamEdition::OnStoreColumn)
  ON_BN_CLICKED(IDC_PARAM_CENTRE, &CParamEdition::OnStoreColumn)
  ON_BN_CLICKED(IDC_PARAM_FONT_ROWS, &CParamEdition::OnFontRows)
  ON_BN_CLICKED(IDC_PARAM_FONT_TITLE, &CParamEdition::OnFontTitle)
  ON_BN_CLICKED(IDC_PARAM_FONT_PLUS, &CParamEdition::OnFontPlus)
  ON_BN_CLICKED(IDC_PARAM_FONT_FOOTER, &CParamEdition::OnFontFooter)
  ON_BN_CLICKED(IDC_PARAM_FONT_BREAK, &CParamEdition::OnFontBreak)
END_MESSAGE_MAP()

CParamEdition::CParamEdition(CReportCourse* document, CWnd* parent, int runs, const CString& activity)
    : CResizingDialog(IDD_PARAM_EDITION, parent),
      m_document(document),
      m_runs(runs),
      m_activity(activity.IsEmpty() ? CString("ALP") : activity) {
  // Sets up the same four columns as BuildCatalogue does for an empty table; that method then
  // finds them present and only refills the rows. The two definitions must stay alike.
  for (const char* name : {"Name", "Label", "LabelEdition"}) m_catalogue.AddColumn(new CSqlField(new CSqlString, name));
  m_catalogue.AddColumn(new CSqlField(new CSqlLong, "Size"));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CParamEdition::OnAdd));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CParamEdition::OnRemove));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CParamEdition::OnUp));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CParamEdition::OnDown));
}

// Common columns come first, then the run families and intermediate times, the "@" columns and
// finally those of the activity. An activity that matches no branch gets the common part alone.
// Without a race table the intermediate times are left out.
void CParamEdition::BuildCatalogue(CSqlTable& t, int n, const CString& activity, const CSqlTable* race) {
  if (t.GetNbColumns() == 0) {
    for (const char* name : {"Name", "Label", "LabelEdition"}) t.AddColumn(new CSqlField(new CSqlString, name));
    t.AddColumn(new CSqlField(new CSqlLong, "Size"));
  }
  // Clearing first lets the same table be filled again without doubling its rows.
  t.RemoveAllRows();
  for (const CatalogueRow& row : kFirstColumns) AddUtf8(t, row);
  AddRuns(t, n, "Rang", "Ordre de Départ Manche ", "Ordre M", 6);
  AddRuns(t, n, "Clt", "Classement Manche ", "Clst M", 6);
  AddUtf8(t, {"Clt", "Classement Total", "Clst Tot", 6});
  AddRuns(t, n, "Tps", "Temps Manche ", "Tps M", 7);
  AddUtf8(t, {"Tps", "Temps Total", "Tps Tot", 7});
  AddRuns(t, n, "Cltc", "Clst Catégorie Manche ", "ClstC M", 6);
  AddUtf8(t, {"Cltc", "Clst Catégorie Total", "ClstC Tot", 6});
  AddUtf8(t, {"Pts", "Points Course Total", "Points", 6});
  AddRuns(t, n, "Modif", "Modif Manuelle Manche ", "Modif M", 6);
  AddRuns(t, n, "Heure_depart", "Heure Départ Manche ", "HeureDep M", 7);
  // For each run the intermediates are probed from 1 up to the first missing column. With "Tps1
  // Inter1", "Tps1 Inter2" and "Tps2 Inter1" in the table and n = 2, three rows are added. The
  // name puts the run first, whereas label and title put the intermediate first, hence the swapped
  // arguments.
  for (int g = 1; g <= n && race; ++g)
    for (int h = 1; race->FindColumn(Format("Tps%-d Inter%-d", g, h)) >= 0; ++h)
      AddEntry(t, Format("Tps%-d Inter%-d", g, h), Format("Temps Inter %-d Manche %-d", h, g), Format("Inter%-d M%-d", h, g),
               7);
  for (const CatalogueRow& row : kMacroColumns) AddUtf8(t, row);
  if (activity == "ALP") {
    AddRuns(t, n, "Pts", "Points Course Manche ", "Pts M", 6);
    AddUtf8(t, {"Zendra", "Départ avec Zendra", "Zendra", 5});
  } else if (activity == "NOR" || activity == "FOND" || activity == "SAUT" || activity == "BIATH") {
    AddUtf8(t, {"@HEUREDEPART_ECART", "Ecart Heure Départ", "Ecart", 6});
    AddRuns(t, n, "Dsq", "Pénalité Biathlon Epreuve ", "Pena.", 6);
    // These intermediates carry no run number, so a single count runs until the first "Tps_inter"
    // column that the table lacks.
    for (int i = 1; race; ++i) {
      CString name;
      name.Format("Tps_inter%d", i);
      if (race->FindColumn(name) < 0) break;
      CString label, title;
      label.Format("Tps Inter%d", i);
      title.Format("Inter%d", i);
      AddEntry(t, name, label, title, 6);
    }
  } else if (activity == "KLE") {
    AddUtf8(t, {"PtsClt", "Point Open", "P.Open", 6});
    AddUtf8(t, {"PointOpenVSN", "Conversion P.Open P.VSN", "P.VSN", 6});
  }
}

// Only attaches the control objects. The values themselves are loaded in OnInitDialog and written
// back in OnOK.
void CParamEdition::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDOK, m_btnOk);
  DDX_Control(dx, IDC_PARAM_UP, m_btnUp);
  DDX_Control(dx, IDC_PARAM_REMOVE, m_btnRemove);
  DDX_Control(dx, IDC_PARAM_DOWN, m_btnDown);
  DDX_Control(dx, IDC_PARAM_ADD, m_btnAdd);
  DDX_Control(dx, IDC_PARAM_CHOSEN, m_chosen);
  DDX_Control(dx, IDC_PARAM_AVAILABLE, m_available);
}

// An unknown label comes back unchanged, which pairs with LabelOfName: a document column "Tps3"
// opened for a race of two runs has no catalogue row, is listed as "Tps3" and is saved under that
// same name.
CString CParamEdition::NameOfLabel(const CString& label) const {
  for (int r = 0; r < m_catalogue.GetNbRows(); ++r)
    if (m_catalogue.GetString("Label", r) == label) return m_catalogue.GetString("Name", r);
  return label;
}

CString CParamEdition::LabelOfName(const CString& name) const {
  for (int r = 0; r < m_catalogue.GetNbRows(); ++r)
    if (m_catalogue.GetString("Name", r) == name) return m_catalogue.GetString("Label", r);
  return name;
}

// The pointer leads into m_columns and may dangle once a record is added to the vector, so use it
// at once and do not keep it. Null means that no record has this name yet.
CEditionCourse* CParamEdition::FindColumn(const CString& name) {
  for (CEditionCourse& c : m_columns)
    if (c.m_name == name) return &c;
  return nullptr;
}

BOOL CParamEdition::OnInitDialog() {
  // The base call comes first because the list boxes must be attached to their windows before the
  // lines below fill them.
  CResizingDialog::OnInitDialog();
  BuildCatalogue(m_catalogue, m_runs, m_activity, m_document ? m_document->m_results : nullptr);
  m_columns.clear();
  if (!m_document) return TRUE;
  CReportCourse& d = *m_document;
  for (int i = 0; i < d.m_columns.GetSize(); ++i) {
    // Copied by value, so that title, width and justification can be edited while the document
    // keeps its own records.
    m_columns.push_back(*d.m_columns[i]);
    m_chosen.AddString(LabelOfName(d.m_columns[i]->m_name));
  }
  // Offers the catalogue rows whose label is not already in the chosen list, so the chosen list
  // has to be filled before this loop.
  for (int r = 0; r < m_catalogue.GetNbRows(); ++r) {
    const CString label = m_catalogue.GetString("Label", r);
    if (m_chosen.FindStringExact(-1, label) < 0) m_available.AddString(label);
  }
  SetDlgItemText(IDC_PARAM_ORDER, d.m_orderBy);
  SetDlgItemText(IDC_PARAM_RUPTURE, d.m_rupture);
  CheckDlgButton(IDC_PARAM_PAGE_BREAK, d.m_pageBreakRupture ? BST_CHECKED : BST_UNCHECKED);
  for (const Margin& m : kMargins) SetDlgItemText(m.id, FormatMillimetres(d.*m.member));
  for (const Font& f : kFonts) SetDlgItemText(f.id, d.*f.member);
  CheckDlgButton(IDC_PARAM_FULL_HEADER, d.m_entetePlus ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PARAM_FOOTER, d.m_piedPage ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PARAM_PORTRAIT, d.m_portrait ? BST_CHECKED : BST_UNCHECKED);
  CString count;
  count.Format("%-d", d.m_sautLigne);
  SetDlgItemText(IDC_PARAM_BREAK_COUNT, count);
  SetDlgItemText(IDC_PARAM_IMAGE, d.m_image);
  CheckDlgButton(IDC_PARAM_GRID, d.m_quadrillage ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_PARAM_LABEL, d.m_menuLabel);
  // The label is only greyed here; OnOK still reads the field and writes the same text back.
  if (d.m_settingsFamily)
    if (CWnd* label = GetDlgItem(IDC_PARAM_LABEL)) label->EnableWindow(FALSE);
  // No line is selected yet, so this empties the column's fields and disables those that can be
  // edited.
  OnChosenSelChange();
  return TRUE;
}

// Brings the column fields in line with the selected line of the chosen list, or clears them when
// there is none. It overwrites what the fields hold, so unsaved edits must have gone through
// OnStoreColumn before.
void CParamEdition::OnChosenSelChange() {
  const int sel = m_chosen.GetCurSel();
  for (UINT id : {IDC_PARAM_TITLE, IDC_PARAM_WIDTH, IDC_PARAM_LEFT, IDC_PARAM_RIGHT, IDC_PARAM_CENTRE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(sel >= 0);
  m_align = 0;
  if (sel < 0) {
    for (UINT id : {IDC_PARAM_NAME, IDC_PARAM_TITLE, IDC_PARAM_WIDTH}) SetDlgItemText(id, "");
  } else {
    CString label;
    m_chosen.GetText(sel, label);
    const CString name = NameOfLabel(label);
    CEditionCourse* column = FindColumn(name);
    // A column chosen for the first time has no record, so one is made from the catalogue:
    // "Dossard" starts with the title "Dos" and width 3. One that was removed earlier still has
    // its record and keeps its edited values.
    if (!column) {
      CString title;
      int size = 0;
      for (int r = 0; r < m_catalogue.GetNbRows(); ++r)
        if (m_catalogue.GetString("Name", r) == name) {
          title = m_catalogue.GetString("LabelEdition", r);
          size = m_catalogue.GetLong("Size", r);
          break;
        }
      CEditionCourse added(name, size, title);
      added.m_label = title;
      m_columns.push_back(added);
      column = &m_columns.back();
    }
    SetDlgItemText(IDC_PARAM_NAME, column->m_name);
    SetDlgItemText(IDC_PARAM_TITLE, column->m_label);
    CString width;
    width.Format("%-d", column->m_size);
    SetDlgItemText(IDC_PARAM_WIDTH, width);
    m_align = AlignmentOf(column->m_justification);
  }
  // The three radio ids are consecutive in the order left, right, centre, so code 2 selects
  // IDC_PARAM_LEFT + 2, the centre button. Renumbering the ids would break this sum.
  CheckRadioButton(IDC_PARAM_LEFT, IDC_PARAM_CENTRE, IDC_PARAM_LEFT + m_align);
}

// Writes to the line selected at the moment of the call, so handlers run it before they move the
// selection; afterwards the fields of one column would land in the record of another. With nothing
// selected it does nothing.
void CParamEdition::OnStoreColumn() {
  const int sel = m_chosen.GetCurSel();
  if (sel < 0) return;
  CString label, title, widthText;
  m_chosen.GetText(sel, label);
  GetDlgItemText(IDC_PARAM_TITLE, title);
  GetDlgItemText(IDC_PARAM_WIDTH, widthText);
  m_align = IsDlgButtonChecked(IDC_PARAM_RIGHT) ? 1 : IsDlgButtonChecked(IDC_PARAM_CENTRE) ? 2 : 0;
  const CString name = NameOfLabel(label);
  CEditionCourse* column = FindColumn(name);
  if (!column) {
    m_columns.emplace_back(name, 0, title);
    column = &m_columns.back();
  }
  column->m_label = title;
  // A width that is no number is kept as it was; Valider says so.
  int width = 0;
  if (ParseInt(widthText, width)) column->m_size = width;
  column->m_justification = AlignmentText(m_align);
}

void CParamEdition::OnAdd() {
  const int sel = m_available.GetCurSel();
  if (sel < 0) {
    ShowMessageBox(W("Aucune Colonne sélectionnée ! "), "Information", MB_OK);
    return;
  }
  // Saves the column shown so far before the new line takes over the selection. The F5 key can
  // start this handler while an edit field still has the focus, so its focus-loss message cannot
  // be relied on.
  OnStoreColumn();
  CString label;
  m_available.GetText(sel, label);
  // AddString returns the position the label received, and that line becomes the selected one.
  m_chosen.SetCurSel(m_chosen.AddString(label));
  m_available.DeleteString(sel);
  // After the deletion the same index is the following line, so repeated adds walk down the list.
  // With five lines, removing index 2 selects 2 again, and removing index 4 selects 3, the new
  // last one.
  if (m_available.GetCount() > 0) m_available.SetCurSel(sel < m_available.GetCount() ? sel : m_available.GetCount() - 1);
  // SetCurSel sends no selection message, so the fields are refreshed by hand.
  OnChosenSelChange();
}

// Takes the label out of the chosen list but leaves its record in m_columns, so adding the column
// again restores its title, width and justification. OnOK walks the chosen list and therefore
// skips such records.
void CParamEdition::OnRemove() {
  const int sel = m_chosen.GetCurSel();
  if (sel < 0) {
    ShowMessageBox(W("Aucune Colonne sélectionnée ! "), "Information", MB_OK);
    return;
  }
  OnStoreColumn();
  CString label;
  m_chosen.GetText(sel, label);
  // The removed label is selected in the other list, so that Add can put it straight back.
  m_available.SetCurSel(m_available.AddString(label));
  m_chosen.DeleteString(sel);
  if (m_chosen.GetCount() > 0) m_chosen.SetCurSel(sel < m_chosen.GetCount() ? sel : m_chosen.GetCount() - 1);
  OnChosenSelChange();
}

// Moves the selected line by step, -1 for up and 1 for down. At either end it only beeps and the
// list stays as it is.
void CParamEdition::Move(int step) {
  const int sel = m_chosen.GetCurSel();
  if (sel < 0) {
    ShowMessageBox(W("Aucune Colonne sélectionnée ! "), "Information", MB_OK);
    return;
  }
  const int to = sel + step;
  if (to < 0 || to >= m_chosen.GetCount()) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  OnStoreColumn();
  CString label;
  m_chosen.GetText(sel, label);
  // The target index holds in both directions although the line is taken out first: in A B C,
  // moving A down leaves B C and inserting at 1 gives B A C; moving C up leaves A B and inserting
  // at 1 gives A C B.
  m_chosen.DeleteString(sel);
  m_chosen.InsertString(to, label);
  m_chosen.SetCurSel(to);
  OnChosenSelChange();
}

void CParamEdition::OnUp() { Move(-1); }
void CParamEdition::OnDown() { Move(1); }

// The font is edited on a copy of the field's text, which returns to the field only when
// EditFontSpec reports true. The document gets it in OnOK.
void CParamEdition::EditFont(UINT edit) {
  CString text;
  GetDlgItemText(edit, text);
  CString copy = text;
  if (EditFontSpec(copy, true)) SetDlgItemText(edit, copy);
}

// Stops at the first bad field, names it in a message and puts the focus there. The parsed value
// is thrown away; only success matters here.
bool CParamEdition::CheckNumbers() {
  CString text;
  int value = 0;
  // Without a selected column the width field is empty and would fail the test, so it is checked
  // only when a line is selected.
  if (m_chosen.GetCurSel() >= 0) {
    GetDlgItemText(IDC_PARAM_WIDTH, text);
    if (!ParseInt(text, value)) {
      ShowMessageBox(W("La taille de la colonne doit être un nombre entier !"), "Information", MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(IDC_PARAM_WIDTH));
      return false;
    }
  }
  for (const Margin& m : kMargins) {
    GetDlgItemText(m.id, text);
    if (!ParseMillimetres(text, value)) {
      ShowMessageBox(W("La marge ") + W(m.name) + W(" doit être un nombre de millimètres !"), "Information",
                     MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(m.id));
      return false;
    }
  }
  return true;
}

// The check precedes every write, so a refused number leaves the dialog open and the document
// unchanged. Without a document the dialog still closes with IDOK.
void CParamEdition::OnOK() {
  if (!CheckNumbers()) return;
  // F2 can confirm while the title or width is still being edited, so the fields are saved once
  // more before the records are copied.
  OnStoreColumn();
  if (m_document) {
    CReportCourse& d = *m_document;
    // The columns are rebuilt from scratch, in list order. The document gets newly allocated
    // copies rather than pointers into m_columns, whose elements go away with the dialog.
    d.m_columns.RemoveAll();
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
      CString label;
      m_chosen.GetText(i, label);
      const CString name = NameOfLabel(label);
      CEditionCourse* column = FindColumn(name);
      d.m_columns.Add(column ? new CEditionCourse(*column) : new CEditionCourse(name, 0));
    }
    CString text;
    GetDlgItemText(IDC_PARAM_ORDER, d.m_orderBy);
    GetDlgItemText(IDC_PARAM_RUPTURE, d.m_rupture);
    d.m_pageBreakRupture = IsDlgButtonChecked(IDC_PARAM_PAGE_BREAK) ? 1 : 0;
    for (const Margin& m : kMargins) {
      GetDlgItemText(m.id, text);
      // The result can be ignored because CheckNumbers has already parsed the same texts.
      ParseMillimetres(text, d.*m.member);
    }
    for (const Font& f : kFonts) GetDlgItemText(f.id, d.*f.member);
    d.m_entetePlus = IsDlgButtonChecked(IDC_PARAM_FULL_HEADER) ? 1 : 0;
    d.m_piedPage = IsDlgButtonChecked(IDC_PARAM_FOOTER) ? 1 : 0;
    d.m_portrait = IsDlgButtonChecked(IDC_PARAM_PORTRAIT) ? 1 : 0;
    GetDlgItemText(IDC_PARAM_BREAK_COUNT, text);
    // atoi turns an empty field into 0.
    d.m_sautLigne = atoi(text);
    GetDlgItemText(IDC_PARAM_IMAGE, d.m_image);
    d.m_quadrillage = IsDlgButtonChecked(IDC_PARAM_GRID) ? 1 : 0;
    GetDlgItemText(IDC_PARAM_LABEL, d.m_menuLabel);
  }
  EndDialog(IDOK);
}
