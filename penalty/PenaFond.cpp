/*
 * Builds the dialog's layout, fills it with the race's F value and a grid of circuit penalties,
 * and on OK checks the penalty and prints the sheet. The constructor reads the F value before any
 * window exists, and the data exchange then shows it in a read-only field. The circuit table is a
 * member that the combo points at, so it lives as long as the dialog. OnOK passes the penalty on
 * as text; the parsed number serves only as a check.
 */
#include "penalty/PenaFond.h"

#include "documents/ReportPenaFond.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "points/Penalty.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CPenaFond, CResizingDialog)

namespace {

DialogTemplate PenaFondTemplate() {
  DialogTemplate t;
  t.id = IDD_PENA_FOND;
  t.caption = "Calcul de la Pénalité"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 250;
  t.cy = 90;
  t.controls = {
      {-1, "Static", "Valeur F", SS_RIGHT, 6, 10, 80, 10},
      {static_cast<int>(IDC_PENA_FOND_FACTEUR_F), "Edit", "", WS_TABSTOP | WS_BORDER | ES_READONLY, 90, 8, 50, 13},
      {-1, "Static", "Pénalité Appliquée"_w, SS_RIGHT, 6, 32, 80, 10},
      {static_cast<int>(IDC_PENA_FOND_APPLIQUEE), "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 90, 30, 150, 120},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 6, 68, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 154, 68, 90, 16},
  };
  return t;
}
// Registers the layout during static initialization; the constructor then refers to it only by its
// id.
const DialogTemplateRegistration kPenaFondReg(PenaFondTemplate());

// The penalties of the Nordic-combined circuits.
const char* const kCircuits[][2] = {{"20.0", "Chps de France"},
                                    {"25.0", "Coupe de France A"},
                                    {"50.0", "Coupe de France Jeunes et Chps de France Cadets"},
                                    {"80.0", "Autres course cadets + jeunes"},
                                    {"80.0", "Cpts de France minimes"}};

}  // namespace

// The base may be null or lack the event table; the F value then stays 0.
CPenaFond::CPenaFond(CWnd* parent, CSqlTableChrono* results, CBase* base)
    : CResizingDialog(IDD_PENA_FOND, parent), m_results(results), m_base(base) {
  m_anchors.Add(MakeAnchor(IDC_PENA_FOND_APPLIQUEE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  if (CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr) {
    // The discipline must be loaded for this event before its table is read below.
    m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
    const CSqlTable* discipline = m_base->GetTable("Discipline");
    const CSqlRecord* record = discipline ? &discipline->GetRecord() : nullptr;
    // The column is looked up before its value is touched, so a missing column or a null value
    // leaves the F value at 0.
    if (record && record->Find("Facteur_f") >= 0 && !record->GetValue("Facteur_f")->IsNull())
      m_facteurF = record->GetLong("Facteur_f");
  }
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CPenaFond::OnKeyOk));
}

CPenaFond::~CPenaFond() = default;

void CPenaFond::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Control(dx, IDC_PENA_FOND_APPLIQUEE, m_comboPenalite);
  DDX_Text(dx, IDC_PENA_FOND_FACTEUR_F, m_facteurF);
}

BOOL CPenaFond::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Columns come before rows: the loop below sets the record's fields by these names, then AddRow
  // adds the record as a row.
  m_circuits.AddColumn(new CSqlField(new CSqlChar(10), "Valeur"));
  m_circuits.AddColumn(new CSqlField(new CSqlChar(60), "Circuit"));
  // For other activity codes the table keeps its columns but has no rows, so the penalty can only
  // be typed.
  if (m_base && m_base->GetCodeActivite() == "CN") {
    for (const auto& circuit : kCircuits) {
      m_circuits.GetRecord().SetString("Valeur", circuit[0]);
      m_circuits.GetRecord().SetString("Circuit", circuit[1]);
      m_circuits.AddRow();
    }
  }
  m_comboPenalite.SetTable(&m_circuits, nullptr, false, 0);
  return TRUE;
}

void CPenaFond::OnOK() {
  if (!ExchangeData(TRUE)) return;
  CString applied = m_comboPenalite.GetEditText();
  applied.Trim();
  double typed = 0;
  // An empty penalty is accepted and reaches the sheet as empty text. Anything else must read as a
  // number, so " 25.0 " is trimmed and passes, while a word is refused and the dialog stays open.
  if (!applied.IsEmpty() && !ReadTypedPenalty(applied, typed)) {
    RefuseFieldValue(m_comboPenalite.m_hWnd, "Entrez un nombre.");
    return;
  }
  EndDialog(IDOK);
  // The sheet's window belongs to the dialog's owner: the dialog is closing.
  CReportPenaFond sheet(m_base, m_results, CReportPenaFond::kEditionCode, m_facteurF, applied,
                        m_pParentWnd ? m_pParentWnd : this, nullptr);
  sheet.Run();
  // The sheet object ends with this function, so the document pointer is kept here for
  // GetDocument.
  m_doc = sheet.GetDocument();
  if (!sheet.GetWriteError().IsEmpty()) ShowMessageBox(sheet.GetWriteError(), "Erreur", MB_ICONERROR);
}
