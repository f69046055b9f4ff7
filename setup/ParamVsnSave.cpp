// The save of the race parameters: the checks of the form and of each race
// row, the codexes, then the event and its races written in one
// transaction.
#include <cstdlib>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "setup/HeaderSave.h"
#include "setup/ParamVsn.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

namespace {

const char* const kInfo = "Information Course";

void Refuse(const CString& text) { ShowMessageBox(text, kInfo, MB_OK | MB_ICONEXCLAMATION); }

CString Cell(const CSqlTable& t, const char* column, int row) {
  return t.FindColumn(column) >= 0 ? t.GetString(column, row) : CString();
}

// Puts ", " between parts and none before the first: two parts "a" and "b" give "a, b", and an
// empty list gives an empty string.
CString Joined(const std::vector<CString>& parts) {
  CString out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out;
}

// A combo's choice is the row its text names: a text typed past the row
// still selected is no choice. The text takes the key's own spelling.
bool Chosen(CComboGridCtrlTable& combo) {
  // The comparison below ignores case, so "fis" typed over a selected "FIS" row passes and is
  // rewritten as "FIS". That spelling matters because later tests such as entite == "FIS" compare
  // exactly.
  combo.m_wndList.HideDropDown();
  const int row = combo.GetCurSel();
  if (row < 0 || combo.KeyText(row).CompareNoCase(combo.GetEditText()) != 0) return false;
  combo.SetEditText(combo.KeyText(row));
  return true;
}

}  // namespace

bool CParamVsn::CheckForm() {
  // The three combos are checked into separate flags before the exchange, so a failure in one does
  // not skip the others and the exchange sees the corrected spellings. The null tests below then
  // read the records as the form has just left them.
  const bool entite = Chosen(m_comboEntite), grille = Chosen(m_comboGrille), comite = Chosen(m_comboComite);
  ExchangeData(TRUE);
  CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr;
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  if (!epreuve || !evenement) return false;
  auto isNull = [](CSqlTable* t, const char* column) {
    CSqlData* v = t->GetRecord().GetValue(column);
    return !v || v->IsNull();
  };
  struct Test {
    bool failed;
    const char* message;
    UINT focus;
  };
  // The order of the rows is the order of refusal: the conditions are all evaluated here, but the
  // loop reports the first failure, puts the focus on its control and stops. A person with several
  // empty fields mends them one save at a time.
  const Test tests[] = {
      {!entite, "La zone Entité est invalide !", IDC_PARAM_ENTITE},
      {!grille, "La zone Grille de Catégorie est invalide !", IDC_PARAM_GRILLE},
      {isNull(epreuve, "Date_epreuve"), "La Date doît être renseignée !", IDC_PARAM_DATE},
      {!comite, "La zone Comité est invalide !", IDC_PARAM_COMITE},
      {ControlText(IDC_PARAM_CLUB).IsEmpty(), "La zone Club est vide !", IDC_PARAM_CLUB},
      {ControlText(IDC_PARAM_STATION).IsEmpty(), "La zone Station est vide !", IDC_PARAM_STATION},
      {isNull(evenement, "Organisateur"), "L'Organisateur n'est pas renseigné !", IDC_PARAM_ORGANISATEUR},
      {isNull(evenement, "Nom"), "Le nom de l'Evénement n'est pas renseigné !", IDC_PARAM_NOM},
  };
  for (const Test& t : tests)
    if (t.failed) {
      Refuse(cp1252::FromUtf8(t.message).c_str());
      if (CWnd* w = GetDlgItem(static_cast<int>(t.focus))) w->SetFocus();
      return false;
    }
  return true;
}

// Checks one row in a fixed order: required columns, sex, then codex. It is not a pure check,
// since for a FIS event it may write the codex into the row, so the checks that compare rows have
// to run after it.
bool CParamVsn::CheckRaceRow(int row) {
  if (!m_races || row < 0 || row >= m_races->GetNbRows()) return false;
  CSqlTable& t = *m_races;
  // Rows count from 0 in the table and from 1 in messages, so row 0 is reported as "en ligne 1".
  const CString line = FormatInt(" en ligne %-d !", row + 1);
  const struct {
    const char* column;
    const char* message;
  } required[] = {{"Code_discipline", "Discipline vide"},
                  {"Code_regroupement", "Regroupement vide"},
                  {"Code_niveau", "Niveau vide"},
                  {"Categorie", "Catégorie vide"}};
  for (const auto& r : required)
    if (t.IsNull(r.column, row)) {
      Refuse(cp1252::FromUtf8(r.message).c_str() + line);
      return false;
    }
  const CString sexe = Cell(t, "Sexe", row);
  // An empty cell fails here too, being none of the three letters. The codex test further down
  // relies on this when it reads sexe[0].
  if (sexe != "M" && sexe != "F" && sexe != "T") {
    Refuse("Sexe vide ou incorrecte" + line);
    return false;
  }
  const CString entite = ControlText(IDC_PARAM_ENTITE);
  if (entite == "FIS" && m_activite != "FOND") {
    const CString fis = ControlText(IDC_PARAM_CODEX_FIS);
    const int point = fis.Find('.');
    // The row takes what stands before the point of the form's FIS codex: "1234.5" gives "1234".
    // Without a point, or with one in first place, the row keeps its own codex.
    if (point > 0) {
      t.SetString("Fichier_transfert", row, fis.Left(point));
      if (m_grid.m_hWnd) m_grid.Invalidate();
    }
  }
  // Read only now, so that a codex just copied from the form is the one checked.
  const CString codex = Cell(t, "Fichier_transfert", row);
  const CString homologable = Cell(t, "Codex_obligatoire", row);
  if (!codex.IsEmpty()) {
    // A Nordic race under the FIS committee is accepted with whatever codex it has; the VSN and
    // mixed-race rules below are not applied to it.
    if (IsActiviteNordique(m_activite) && ControlText(IDC_PARAM_COMITE) == "FIS") return true;
    if (entite == "VSN") {
      const CString fault =
          m_base->CodexVsnFault(codex, m_activite, m_base->GetTable("Epreuve")->GetRecord().GetString("Code_discipline"));
      if (!fault.IsEmpty()) {
        // Said of the race and the column, so the person knows which cell to mend.
        Refuse(fault + FormatInt("\nCodex de la course %-d", row + 1) + FormatInt(" (colonne Codex, ligne %-d)", row + 1));
        return false;
      }
      // The fourth character of a VSN codex must be the sex of the race: "ABCM" suits an "M" row
      // and is refused on an "F" row. The length is tested first so that index 3 exists.
      if (codex.GetLength() < 4 || codex[3] != sexe[0]) {
        Refuse("Codex Invalide (Code Sexe incohérent)"_w + line);
        return false;
      }
    }
    // Outside alpine, a mixed race may carry a codex but may not be marked for homologation.
    if (m_activite != "ALP" && sexe == "T" && homologable == "O") {
      Refuse("Homologation non autorisée d'une course mixte (Sexe=T)"_w + line);
      return false;
    }
  } else if (homologable == "O") {
    // A missing codex is refused only when the row asks for homologation; with "N" or an empty
    // cell the race is accepted without one.
    Refuse("Codex Vide alors que l'épreuve est à homologuer"_w + line);
    return false;
  }
  return true;
}

// Compares each filled row with the rows after it, so a pair is looked at once. Rows without a
// codex are left out, otherwise two races still lacking one would count as duplicates.
bool CParamVsn::CheckCodexUnique() {
  if (!m_races) return true;
  const int n = m_races->GetNbRows();
  for (int r = 0; r < n; ++r) {
    const CString codex = Cell(*m_races, "Fichier_transfert", r);
    if (IsRaceRowEmpty(*m_races, r) || codex.IsEmpty()) continue;
    for (int later = r + 1; later < n; ++later)
      if (!IsRaceRowEmpty(*m_races, later) && Cell(*m_races, "Fichier_transfert", later) == codex) {
        Refuse("Codex non unique !!!");
        return false;
      }
  }
  return true;
}

// Reduces each codex with MakeCodexT0 and requires the same result from them all, the first one
// found being the reference. With no codex, or a single one, there is nothing to contradict and
// the check passes.
bool CParamVsn::CheckCodexCoherent() {
  if (!m_races) return true;
  // A flag rather than an empty reference marks the start, so an empty reduced codex would still
  // count as a reference.
  bool first = true;
  CString reference;
  for (int r = 0; r < m_races->GetNbRows(); ++r) {
    const CString codex = Cell(*m_races, "Fichier_transfert", r);
    if (IsRaceRowEmpty(*m_races, r) || codex.IsEmpty()) continue;
    const CString t0 = MakeCodexT0(codex);
    if (first) {
      reference = t0;
      first = false;
    } else if (t0 != reference) {
      Refuse("Les Codex ne sont pas Cohérents !!! (Impossible de les ratacher à un même événement ...)"_w);
      return false;
    }
  }
  return true;
}

// A FIS event takes the form's FIS codex whole, including what follows the point; another event
// takes the reduced codex of its first filled row that has one. If none is found, the control and
// the record are given an empty text, which replaces an earlier codex.
void CParamVsn::SetEventCodex() {
  CString codex;
  if (ControlText(IDC_PARAM_ENTITE) == "FIS") {
    codex = ControlText(IDC_PARAM_CODEX_FIS);
  } else if (m_races) {
    for (int r = 0; r < m_races->GetNbRows() && codex.IsEmpty(); ++r)
      if (!IsRaceRowEmpty(*m_races, r) && !Cell(*m_races, "Fichier_transfert", r).IsEmpty())
        codex = MakeCodexT0(Cell(*m_races, "Fichier_transfert", r));
  }
  SetDlgItemText(IDC_PARAM_CODEX, codex);
  if (CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr)
    SetFieldText(evenement->GetRecord(), "Codex", codex);
}

// The order matters: CheckForm fills the records the later steps read, the row checks may change
// codexes, and only then can codexes be compared and the event's own be derived. The records are
// completed last, just before writing.
bool CParamVsn::Save() {
  if (!m_base || !m_races || !m_base->GetEngine()) return false;
  if (!CheckForm()) return false;
  // The first row is checked even when empty, so a grid that starts with a blank row is refused
  // with a message, while blank rows further down are passed over.
  for (int r = 0; r < m_races->GetNbRows(); ++r)
    if ((r == 0 || !IsRaceRowEmpty(*m_races, r)) && !CheckRaceRow(r)) return false;
  // A grid without rows gets one default race: "*" and "M" for alpine, "*" and "T" for another
  // activity on the HANDI grid, "SEN" and "T" otherwise. The record is cleared first so that no
  // value of an earlier row slips into it.
  if (m_races->GetNbRows() == 0) {
    CSqlRecord& record = m_races->GetRecord();
    record.SetNullAll();
    const bool alpin = m_activite == "ALP";
    record.SetString("Categorie", alpin || ControlText(IDC_PARAM_GRILLE) == "HANDI" ? "*" : "SEN");
    record.SetString("Sexe", alpin ? "M" : "T");
    record.SetString("Codex_obligatoire", "N");
    m_races->AddRow();
    RefreshRaceGrid();
  }
  if (!CheckCodexUnique() || !CheckCodexCoherent()) return false;
  SetEventCodex();
  CSqlRecord& evenement = m_base->GetTable("Evenement")->GetRecord();
  CSqlRecord& epreuve = m_base->GetTable("Epreuve")->GetRecord();
  // Fills a field only if it exists and is null, so values an existing event already has are kept.
  auto whenNull = [&](const char* column, const CString& value) {
    CSqlData* v = evenement.GetValue(column);
    if (v && v->IsNull()) SetFieldText(evenement, column, value);
  };
  whenNull("Code_activite", m_activite);
  // Unlike its neighbours, the entity is replaced at each save, because the form's choice may have
  // changed.
  SetFieldText(evenement, "Code_entite", RecordText(epreuve, "Code_entite"));
  whenNull("Code_saison", m_base->GetCodeSaisonBase());
  // The two calls form a chain: the race's origin is tried first, and "VSN" goes in only if the
  // field is still null after that.
  whenNull("Code_origine", RecordText(epreuve, "Code_origine"));
  whenNull("Code_origine", "VSN");
  bool created = false;
  if (!WriteEventAndRaces(m_base->GetEngine(), created)) return false;
  // The code is read from the event record because a new event received it during the write. The
  // reload comes before the host is told, and SendMessage returns only once the host has handled
  // the message.
  m_base->LoadEpreuves(std::atoi(RecordText(evenement, "Code")));
  if (m_host && m_host->m_hWnd) ::SendMessage(m_host->m_hWnd, created ? kHostEventCreated : kHostEventUpdated, 0, 0);
  UpdateTitle();
  return true;
}

bool CParamVsn::WriteEventAndRaces(CSqlEngine* engine, bool& created) {
  CSqlTable* evenements = m_base->GetTable("Evenement");
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  CSqlRecord& evenement = evenements->GetRecord();
  CSqlRecord& epreuve = epreuves->GetRecord();
  // A copy taken before the event's code is set, so that a failed creation can be put back as
  // typed, without a code.
  const CSqlRecord typed(evenement);
  const bool showErrors = engine->GetShowErrors();
  // The engine's own error boxes are silenced so that a failure gives one message, built at the
  // end from its error text. The previous setting is restored on both outcomes.
  engine->SetShowErrors(false);
  engine->ClearErrorText();
  const bool transaction = engine->Begin();
  std::vector<CString> written;
  CString refused;
  // Decided before the insert, since the record has a code afterwards and would then look like an
  // existing event.
  created = RecordText(evenement, "Code").IsEmpty();
  bool ok;
  if (created) {
    ok = engine->InsertRow(evenements, -1);
    // Read straight after the insert, before the races are written. A code of zero or less counts
    // as a refusal, because the races need it to refer to their event.
    const int code = ok ? engine->GetAutoincrement() : 0;
    ok = ok && code > 0;
    if (ok) SetFieldText(evenement, "Code", FormatInt("%-d", code));
  } else {
    ok = engine->Update(evenements, -1);
  }
  if (ok) written.push_back("l'événement"_w);
  else refused = "l'événement"_w;

  const CString code = RecordText(evenement, "Code");
  const CString fis = ControlText(IDC_PARAM_CODEX_FIS);
  const CString gestion = m_base->GetManagementOption() ? "11" : "1";
  const CFormRace form(epreuve, *epreuves);
  // Fills row w of the table being written from row r of the grid; the two indexes are
  // independent. Added tells a new race from one that already has values to keep.
  auto fill = [&](CSqlTable& work, int w, int r, bool added) {
    auto set = [&](const char* column, const CString& value) {
      // A column the table lacks is skipped, and an empty text is stored as null rather than as an
      // empty string.
      if (work.FindColumn(column) < 0) return;
      if (value.IsEmpty()) work.SetNull(column, w);
      else work.SetString(column, w, value);
    };
    auto fromRow = [&](const char* column, const char* rowColumn = nullptr) {
      set(column, Cell(*m_races, rowColumn ? rowColumn : column, r));
    };
    set("Code_evenement", code);
    for (const char* column : {"Code_activite", "Code_entite", "Code_saison", "Code_origine"})
      set(column, RecordText(evenement, column));
    // A calendar code already on the race is kept; the base's is used only to fill a gap.
    if (work.IsNull("Code_calendrier", w)) set("Code_calendrier", m_base->GetCodeCalendrier());
    for (const char* column : {"Code_regroupement", "Code_niveau", "Code_discipline"}) fromRow(column);
    const bool formRace = form.Is(*m_races, r);
    for (const char* column : {"Nombre_de_manche", "Code_grille_categorie"})
      set(column, form.Value(column, work, w, formRace, added));
    // Each race keeps its own homologation status; a new one is not homologated.
    if (added || work.IsNull("Code_gestion", w)) set("Code_gestion", gestion);
    fromRow("Code_categorie", "Categorie");
    for (const char* column : {"Sexe", "Fichier_transfert", "Codex_obligatoire"}) fromRow(column);
    set("Fichier_transfert_int", fis);
    const CString date = form.Date(work, w, formRace, added, Cell(*m_races, "Date_epreuve", r));
    set("Date_epreuve", date);
    // The row shows what was written: a later save finds it unchanged.
    if (date.IsEmpty()) m_races->SetNull("Date_epreuve", r);
    else m_races->SetString("Date_epreuve", r, date);
    for (const char* column : {"Distance", "Point_haut", "Point_bas", "Montee_tot", "Montee_maxi", "Tir"})
      fromRow(column);
    // The default goes into the grid's row first, so the copy below carries "0" to the race and
    // both show the same value.
    if (m_races->IsNull("Penalite_tir", r)) m_races->SetString("Penalite_tir", r, "0");
    for (const char* column : {"Penalite_tir", "Heure_depart", "Penalite_calculee", "Penalite_appliquee"})
      fromRow(column);
  };
  // Records the outcome of one write and passes it back. Consecutive writes under the same name
  // are listed once, which keeps the message for a partial save short.
  auto step = [&](bool done, const CString& what) {
    if (!done) refused = what;
    else if (written.empty() || written.back() != what) written.push_back(what);
    return ok = done;
  };
  std::vector<int> numbers;
  if (ok) WriteRaces(engine, code, *m_races, *epreuves, epreuve, fill, step, numbers);
  // A commit that fails is treated like a refused write and ends in the rollback below. Without a
  // transaction there is nothing to commit.
  if (ok && transaction) {
    ok = engine->Commit();
    if (!ok) refused = "la validation";
  }
  // Taken before the rollback, so the text still concerns the write that was refused.
  const CString why = engine->GetErrorText();
  engine->SetShowErrors(showErrors);
  if (ok) {
    // The numbers reach the grid only after success; after a rollback the rows would otherwise
    // point to races that do not exist.
    KeepRaceNumbers(*m_races, numbers);
    return true;
  }

  if (transaction) {
    engine->Rollback();
    // Nothing was written: the event is as it was typed, a new one stays new.
    evenement.CopyValues(typed);
    Refuse("Enregistrement impossible : "_w + refused + " a été refusé(e) par la base de données, rien n'a été écrit !"_w +
           (why.IsEmpty() ? CString() : "\n" + why));
  } else {
    // Without a transaction what went through stays: say what it was.
    if (created && written.empty()) evenement.CopyValues(typed);
    Refuse("Enregistrement interrompu : "_w + refused + " a été refusé(e) par la base de données ; déjà écrit : "_w +
           (written.empty() ? CString("rien") : Joined(written)) + (why.IsEmpty() ? CString() : "\n" + why));
  }
  return false;
}
