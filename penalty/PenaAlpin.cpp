#include "penalty/PenaAlpin.h"

#include <utility>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "documents/ReportPenaAlpin.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CPenaAlpin, CResizingDialog)

namespace {

DialogTemplate PenaAlpinTemplate() {
  DialogTemplate t;
  t.id = IDD_PENA_ALPIN;
  t.caption = "Calcul de la Pénalité"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 300;
  t.cy = 206;
  auto value = [&](int id, const char* label, int y, DWORD style = 0) {
    t.controls.push_back({-1, "Static", label, SS_RIGHT, 6, y + 2, 110, 10});
    t.controls.push_back({id, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | style, 120, y, 50, 13});
  };
  value(IDC_PENA_FACTEUR_F, "Valeur F", 8, ES_READONLY);
  value(IDC_PENA_ADDITIF, "Additif de Circuit", 26);
  value(IDC_PENA_MINI, "Pénalité Minimale"_w, 44);
  value(IDC_PENA_MAXI, "Pénalité Maximale"_w, 62);
  value(IDC_PENA_CORRECTION, "Valeur de Correction", 80);
  value(IDC_PENA_FORFAIT, "Note Forfaitaire Maximale", 98);
  value(IDC_PENA_EPREUVE, "Pénalité de l'Epreuve"_w, 116, WS_DISABLED);
  t.controls.push_back({static_cast<int>(IDC_PENA_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 186, 18, 106, 112});
  t.controls.push_back({IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 6, 184, 90, 16});
  t.controls.push_back({IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 204, 184, 90, 16});
  // Last, so that it lies under the grid and is painted first.
  t.controls.push_back(
      {static_cast<int>(IDC_PENA_CADRE), "Button", "Information Additif de Circuit", BS_GROUPBOX, 180, 4, 118, 132});
  return t;
}
const DialogTemplateRegistration kPenaAlpinReg(PenaAlpinTemplate());

CString TextOf(const CSqlRecord* record, const char* column) {
  return record && record->Find(column) >= 0 ? record->GetString(column) : CString();
}

// The maximum flat value of the disciplines outside the two federations' own rules.
double FlatValueOf(const CString& discipline) {
  if (discipline == "DH") return 310;
  if (discipline == "SL") return 145;
  if (discipline == "GS") return 200;
  if (discipline == "SG") return 250;
  return 300;
}

}  // namespace

CPenaAlpin::CPenaAlpin(CWnd* parent, CSqlTableChrono* results, CBase* base)
    : CResizingDialog(IDD_PENA_ALPIN, parent), m_results(results), m_base(base) {
  m_anchors.Add(MakeAnchor(IDC_PENA_CADRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_PENA_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_adders.AddColumn(new CSqlField(new CSqlChar(8), "Disc.", nullptr, nullptr, 4));
  m_adders.AddColumn(new CSqlField(new CSqlChar(1), "Sexe", nullptr, nullptr, 4));
  m_adders.AddColumn(new CSqlField(new CSqlChar(3), "Entité"_w, nullptr, nullptr, 5));
  m_adders.AddColumn(new CSqlField(new CSqlChar(3), "Niveau", nullptr, nullptr, 5));
  m_adders.AddColumn(new CSqlField(new CSqlChar(4), "Valeur", nullptr, nullptr, 5));
  if (!ReadParameters() && m_setupError.IsEmpty())
    m_setupError = "Calcul de la pénalité impossible : les paramètres de l'épreuve sont absents."_w;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CPenaAlpin::OnKeyOk));
}

CPenaAlpin::~CPenaAlpin() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

bool CPenaAlpin::ReadParameters() {
  if (!m_base || !m_results) return false;
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  if (!epreuves) return false;
  if (epreuves->GetNbRows() > 0) SelectEpreuveOfCategory(*m_base, *m_results);
  const CSqlRecord& race = epreuves->GetRecord();
  m_sexe = TextOf(&race, "Sexe");
  m_discipline = TextOf(&race, "Code_discipline");

  m_base->LoadDisciplineEpreuve(race);
  const CSqlRecord* discipline = RecordOf(m_base, "Discipline");
  if (discipline && discipline->Find("Facteur_f") >= 0 && !discipline->GetValue("Facteur_f")->IsNull())
    m_facteurF = discipline->GetLong("Facteur_f");
  if (discipline) m_discipline = TextOf(discipline, "Code");
  m_base->LoadNiveauEpreuve(race);
  const CSqlRecord* level = RecordOf(m_base, "Niveau");

  // A column the family needs must be there; a null value reads as 0.
  auto need = [&](const CSqlRecord* record, const char* table, const char* column) {
    if (record && record->Find(column) >= 0) return true;
    m_setupError = "Calcul de la pénalité impossible : la colonne "_w + CString(column) + " de la table " + table +
                   " est absente.";
    return false;
  };
  auto integer = [&](const char* column, double& value) {
    if (!need(level, "Niveau", column)) return false;
    const CSqlData* cell = level->GetValue(column);
    value = cell->IsNull() ? 0 : cell->GetLong();
    return true;
  };
  auto fourFromLevel = [&]() {
    return integer("Additif_de_circuit", m_parameters.adder) && integer("Pen_min", m_parameters.minimum) &&
           integer("Pen_max", m_parameters.maximum) && integer("Note_forfaitaire", m_parameters.maxFlat);
  };

  const CString entite = m_base->GetCodeEntite();
  m_parameters.facteurF = m_facteurF;
  m_parameters.correction = 0;
  if (m_base->GetCodeActivite() == "TM") {
    if (!fourFromLevel()) return false;
  } else if (entite == "VSN") {
    if (!fourFromLevel()) return false;
    m_base->GetNombreManches();
    if (m_discipline == "GS1" || (m_discipline == "GS" && m_base->GetNbManches() == 1)) {
      if (!integer("Course_min_gs1", m_parameters.minimum)) return false;
      if (m_parameters.minimum > m_parameters.maximum) m_parameters.maximum = m_parameters.minimum;
    }
  } else {
    m_parameters.minimum = 9;
    m_parameters.maximum = 255;
    m_parameters.adder = 5;
    m_parameters.maxFlat = FlatValueOf(m_discipline);
    m_base->LoadListeDiscipline(m_sexe);
    const CSqlRecord* list = RecordOf(m_base, "Liste_Discipline");
    if (!need(list, "Liste_Discipline", "Maxpoints") || !need(list, "Liste_Discipline", "Zvalue") ||
        !need(level, "Niveau", "Niveau"))
      return false;
    auto real = [&](const CSqlRecord* record, const char* column, double& value) {
      const int i = record->Find(column);
      if (i >= 0 && !record->IsNullAt(i)) value = record->GetDouble(column);
    };
    real(list, "Maxpoints", m_parameters.maxFlat);
    const bool levelNull = level->GetValue("Niveau")->IsNull();
    const int niveau = levelNull ? 3 : level->GetLong("Niveau");
    const bool fisLevel = entite == "FIS" && niveau >= 1 && niveau <= 4;
    if (fisLevel) real(list, FormatInt("Adder%-d", niveau), m_parameters.adder);
    real(list, "Zvalue", m_parameters.correction);
    if (fisLevel) {
      static const double kMinimum[] = {6, 8, 9, 50};
      m_parameters.minimum = kMinimum[niveau - 1];
      m_parameters.maximum = 999;
    }
  }
  const int applied = race.Find("Penalite_appliquee");
  if (applied >= 0 && !race.IsNullAt(applied))
    m_penaltyText = FormatDouble("%-7.2lf", race.GetDouble("Penalite_appliquee"));
  return true;
}

INT_PTR CPenaAlpin::DoModal() {
  if (!m_setupError.IsEmpty()) {
    ShowMessageBox(m_setupError, "Erreur", MB_ICONERROR);
    return IDABORT;
  }
  return CResizingDialog::DoModal();
}

void CPenaAlpin::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PENA_FACTEUR_F, m_facteurF);
  DDX_Text(dx, IDC_PENA_ADDITIF, m_parameters.adder);
  DDX_Text(dx, IDC_PENA_MINI, m_parameters.minimum);
  DDX_Text(dx, IDC_PENA_MAXI, m_parameters.maximum);
  DDX_Text(dx, IDC_PENA_CORRECTION, m_parameters.correction);
  DDX_Text(dx, IDC_PENA_FORFAIT, m_parameters.maxFlat);
  DDX_Text(dx, IDC_PENA_EPREUVE, m_penaltyText);
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  if (!m_grid.m_hWnd) {
    if (CWnd* placeholder = GetDlgItem(IDC_PENA_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
  }
}

void CPenaAlpin::AddAdderRow(const char* entite, const char* niveau, const CString& valeur) {
  CSqlRecord& row = m_adders.GetRecord();
  row.SetString("Disc.", m_discipline);
  row.SetString("Sexe", m_sexe);
  row.SetString("Entité"_w, entite);
  row.SetString("Niveau", niveau);
  row.SetString("Valeur", valeur);
  m_adders.AddRow();
}

BOOL CPenaAlpin::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  const CString entite = m_base->GetCodeEntite();
  if (m_base->GetCodeActivite() != "TM") {
    if (entite == "FIS") {
      const CSqlRecord* list = RecordOf(m_base, "Liste_Discipline");
      for (const char* niveau : {"1", "2", "3", "4"})
        AddAdderRow("FIS", niveau, TextOf(list, CString("Adder") + niveau));
    } else {
      AddAdderRow("VSN", "1", "5");
      AddAdderRow("VSN", "3", "20");
      AddAdderRow("VSN", "4", "20");
    }
  }
  m_grid.SetTable(&m_adders);
  SetWindowText("Calcul Pénalité : "_w + m_discipline + " - " + m_sexe + " - " + entite + " / Liste n°"_w +
                FormatInt("%-d", m_base->GetCodeListe()));
  return TRUE;
}

void CPenaAlpin::OnOK() {
  if (!ExchangeData(TRUE)) return;
  m_parameters.facteurF = m_facteurF;
  // The races of an event are penalised each on its own competitors, a
  // sheet each, with the values shown and the F value of its discipline.
  m_results->ForEachRace([this] {
    AlpinePenaltyParameters parameters = m_parameters;
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve")) m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
    const CSqlRecord* discipline = RecordOf(m_base, "Discipline");
    if (discipline && discipline->Find("Facteur_f") >= 0 && !discipline->GetValue("Facteur_f")->IsNull())
      parameters.facteurF = discipline->GetLong("Facteur_f");
    CReportPenaAlpin sheet(this, m_results, CReportPenaAlpin::kEditionCode, "", m_base, nullptr, parameters);
    sheet.Run();
    m_lastPenalty = std::move(sheet.GetPenalty());
    if (!sheet.GetWriteError().IsEmpty()) ShowMessageBox(sheet.GetWriteError(), "Erreur", MB_ICONERROR);
  });
}
