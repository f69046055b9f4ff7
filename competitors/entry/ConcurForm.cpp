// The entry form's own work while the user types (fields checked and
// reformatted, the combos' lists, the code number's state, the category
// filter's options), the address panel, and paste special.
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "competitors/CompetitorCodes.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/registry/SqlDriver.h"
#include "ui/grid/GridCellCombo.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"

namespace {

using concur_sql::Int;

// The position in this list is the menu id less one, and ChoosePasteColumn loops over exactly 20
// names, so a change of length must be made there too.
const char* const kPasteColumns[] = {"Code_coureur", "Dossard", "Nom",      "Prenom",   "Sexe",     "An",     "Categ",
                                     "Nation",       "Comite",  "Club",     "Point",    "Groupe",   "Equipe", "Critere",
                                     "Distance",     "Medaille", "Centre",  "Niveau",   "Moniteur", "Code_mon"};
const char* const kPasteAddress[] = {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville", "Tel", "Email"};
const char kIgnored[] = "(à ignorer)";
// The run number is appended to these three heads, as in Tps.Manche2. PasteSpecial recognises a
// column by the head and reads the number from what follows.
const char kRunTime[] = "Tps.Manche";
const char kRunRank[] = "Rang Départ.Manche";
const char kRunPenalty[] = "Pénalité Manche";

CString U(const char* utf8) { return cp1252::FromUtf8(utf8).c_str(); }

}  // namespace

// ---------------------------------------------------------------- field handlers

void CConcur::OnKillFocusSexe() {
  // The typed value goes into the record before it is checked, which is why a refused one is set
  // to null there and the form then refilled from the record.
  ExchangeData(TRUE);
  CString sexe;
  GetDlgItemText(IDC_CONCUR_SEXE, sexe);
  if (sexe != "M" && sexe != "F") {
    if (sexe.IsEmpty()) return;
    ShowMessageBox("Zone Sexe non valide !", "Information");
    Resultat()->GetRecord().SetNull("Sexe");
    ExchangeData(FALSE);
    return;
  }
  ComputeCategory();
}

void CConcur::OnKillFocusAn() {
  // When the exchange fails the category is left as it was, not computed from a year that could
  // not be read.
  if (!ExchangeData(TRUE)) return;
  ComputeCategory();
}

void CConcur::OnKillFocusPoint() {
  CString text;
  GetDlgItemText(IDC_CONCUR_POINT, text);
  text.Trim();
  CSqlRecord& record = Resultat()->GetRecord();
  // An empty field means no points at all and is stored as null, not as zero.
  if (text.IsEmpty()) {
    record.SetNull("Point");
    return;
  }
  double value = 0;
  if (!ReadDecimal(text, value)) {
    ShowMessageBox("Zone Point non valide !", "Information Concurrent");
    record.SetNull("Point");
    SetDlgItemText(IDC_CONCUR_POINT, "");
    return;
  }
  CString formatted;
  // The field shows two decimals, so 12.5 becomes 12.50 padded to six characters, while the record
  // receives the number as parsed.
  formatted.Format("%6.2lf", value);
  SetDlgItemText(IDC_CONCUR_POINT, formatted);
  record.SetDouble("Point", value);
}

void CConcur::OnSetFocusClub() {
  if (!m_base) return;
  CString comite;
  GetDlgItemText(IDC_CONCUR_COMITE, comite);
  // The list is loaded again at each focus, so it follows the committee currently in the form.
  // This must precede the binding of the combo to the Club table.
  m_base->LoadClubsComite(comite);
  if (CSqlTable* club = m_base->GetTable("Club")) m_comboClub.SetTable(club, nullptr, false, club->FindColumn("Nom_reduit"), 30);
}

void CConcur::ApplyPrefixRule(const CString& prefix) {
  // TMP closes the number field in all cases, TIC only while m_noTicketBundle is false; other
  // prefixes leave it open.
  const bool disabled = prefix == "TMP" || (prefix == "TIC" && !m_noTicketBundle);
  if (CWnd* number = GetDlgItem(IDC_CONCUR_NUMERO)) number->EnableWindow(!disabled);
}

void CConcur::OnDropDown(UINT id) {
  CSqlTable* table = Resultat();
  if (!table) return;
  CComboBox* combo = id == IDC_CONCUR_CRITERE ? &m_comboCritere : id == IDC_CONCUR_EQUIPE ? &m_comboEquipe : &m_comboGroupe;
  if (id == IDC_CONCUR_GROUPE && m_entite == "KLE" && m_base->GetEpreuveText("Info") == "CLUBKLE") {
    CString text;
    // ResetContent also empties the edit part of the combo, so what the user had typed is saved
    // first and put back after the fixed list is filled.
    combo->GetWindowText(text);
    combo->ResetContent();
    for (const char* v : {"1", "2", "3"}) combo->AddString(v);
    combo->SetWindowText(text);
    return;
  }
  const char* column = id == IDC_CONCUR_CRITERE ? "Critere" : id == IDC_CONCUR_EQUIPE ? "Equipe" : "Groupe";
  FillComboFromColumn(table, table->FindColumn(column), combo);
}

void CConcur::FillCategoryFilterOptions(int col) {
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!epreuves || col < m_grid.GetFixedColumnCount() || col >= m_grid.GetColumnCount()) return;
  if (m_grid.GetColumnName(col) != "Categ") return;
  for (int r = 0; r < epreuves->GetNbRows(); ++r) {
    const CString categ = epreuves->GetString("Code_categorie", r);
    // Options are found or added, so several races of one category give a single option. Races
    // open to all, coded * or left empty, give none.
    if (categ != "*" && !categ.IsEmpty()) m_grid.m_cellFilter.FindOrAddOption(categ);
  }
}

// ---------------------------------------------------------------- the address panel

void CConcur::MoveControlBy(UINT id, int offset) {
  CWnd* w = GetDlgItem(id);
  if (!w) return;
  CRect r;
  w->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates and MoveWindow expects those of the parent's
  // client area, hence the conversion before the offset.
  ScreenToClient(&r);
  r.OffsetRect(0, offset);
  w->MoveWindow(&r);
}

void CConcur::OnToggleAddress() {
  m_addressShown = !m_addressShown;
  ShowAddress(m_addressShown);
  CWnd* group = GetDlgItem(IDC_CONCUR_GROUPE_ADRESSE);
  if (!group) return;
  CRect box;
  group->GetWindowRect(&box);
  // The panel takes its room from the grid: with a box 80 high, showing it lifts the grid's bottom
  // and the controls listed below by 80, and hiding it lowers them by 80.
  const int offset = m_addressShown ? -box.Height() : box.Height();
  CRect grid;
  m_grid.GetWindowRect(&grid);
  ScreenToClient(&grid);
  grid.bottom += offset;
  m_grid.MoveWindow(&grid);
  // These ids move with the bottom edge of the grid. A control added to that part of the form has
  // to be listed here or it stays behind.
  const UINT moved[] = {2219, 1543, 1198, 1070, 1546, 1078, 1551, 1084, 1555, 1184, 1559, 1227, 1836, 1561,
                        2285, 1562, 1578, 1563, 1580, 1564, 1582, 1560, 1514, 1565, 1176, 1571, 1253, 1978,
                        1566, 1585, 1567, 1584, 1568, 1587, 1087, 1589, 1089, 1266, 1091, 1268, 1269, 1146,
                        1149, 1191, 1009, 1160, 1162};
  for (UINT id : moved) MoveControlBy(id, offset);
  Invalidate();
  CRect client;
  GetClientRect(&client);
  // Posted rather than sent, so the size handling runs after this handler has returned, with the
  // controls already at their new places.
  PostMessage(WM_SIZE, 3 /* SIZE_MAXSHOW */, MAKELPARAM(client.Width(), client.Height()));
}

// ---------------------------------------------------------------- paste special

int CConcur::ChoosePasteColumn(CString& target) {
  // Returns 1 with target set to the chosen label, or 0 with target untouched when the menu is
  // dismissed or a table is absent.
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  if (!table || !adresse) return 0;
  CMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < 20; ++i) {
    const int c = table->FindColumn(kPasteColumns[i]);
    if (c < 0) continue;
    const CString label = table->GetLabelAt(c);
    menu.AppendMenu(MF_STRING | (label == target ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), label);
  }
  m_base->GetNombreManches();
  // An event with no runs counted still offers run 1.
  const int runs = std::max(1, m_base->GetNbManches());
  const char* runTargets[] = {kRunTime, kRunRank, kRunPenalty};
  for (int k = 0; k < 3; ++k) {
    menu.AppendMenu(MF_SEPARATOR);
    // The thousands carry the kind of value and the rest the run, so time, rank and penalty use
    // 1001, 2001 and 3001 upward. The address ids start at 4000, which keeps the ranges apart
    // while there are fewer than 1000 runs.
    for (int m = 1; m <= runs; ++m) menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(1000 * (k + 1) + m), U(runTargets[k]) + Int(m));
  }
  menu.AppendMenu(MF_SEPARATOR);
  for (int i = 0; i < 7; ++i) {
    const int c = adresse->FindColumn(kPasteAddress[i]);
    if (c < 0) continue;
    const CString label = adresse->GetLabelAt(c);
    menu.AppendMenu(MF_STRING | (label == target ? MF_CHECKED : 0), static_cast<UINT_PTR>(4000 + i), label);
  }
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 9000, U(kIgnored));
  POINT p;
  GetCursorPos(&p);
  const UINT id = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, this);
  if (id == 0) return 0;
  // Turns the id back into a label. For a run, 2003 gives 2003 / 1000 - 1 = 1, the rank, and 2003
  // % 1000 = 3, the run number.
  if (id >= 1 && id <= 20) target = table->GetLabelAt(table->FindColumn(kPasteColumns[id - 1]));
  else if (id >= 4000 && id < 5000) target = adresse->GetLabelAt(adresse->FindColumn(kPasteAddress[id - 4000]));
  else if (id >= 5000) target = U(kIgnored);
  else target = U(runTargets[id / 1000 - 1]) + Int(id % 1000);
  return 1;
}

// Works in three stages: each pasted column is matched to a database column by its label, the rows
// are built in work tables, then all are saved in one transaction. Returns 1 after the commit and
// 0 otherwise.
int CConcur::PasteSpecial(CGridCtrlPasteDlg* dialog) {
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  CSqlTable* manches = m_base ? m_base->GetTable("Resultat_Manche") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!dialog || !table || !adresse || !manches || !engine) return 0;
  if (!IsLocalEngine()) {
    ShowMessageBox("Collage Spécial impossible sur une base Web !"_w, "Erreur");
    return 0;
  }
  ConcurCommand command(*this);
  const CSqlTable& pasted = dialog->m_tablePreview;
  struct Mapping {
    // Target column, pasted column and run number; the run number is 0 for entry and address
    // columns.
    int col, colPaste, manche;
  };
  std::vector<Mapping> competitor, runs, address;
  for (int p = 0; p < pasted.GetNbColumns(); ++p) {
    const CString label = pasted.GetLabelAt(p);
    if (label == U(kIgnored)) continue;
    auto run = [&](const char* target, const char* column) {
      const CString head = U(target);
      if (label.Left(head.GetLength()) != head) return false;
      // Tps.Manche2 gives column Tps_chrono and run 2. A head with no number after it gives run 0,
      // which is refused once all columns are mapped.
      runs.push_back({manches->FindColumn(column), p, std::atoi(label.Mid(head.GetLength()))});
      return true;
    };
    if (run(kRunTime, "Tps_chrono") || run(kRunRank, "Rang") || run(kRunPenalty, "Penalite")) continue;
    int found = -1;
    // The entry table is searched before the address table, so a label that both carry goes to the
    // entry.
    for (int c = 0; c < table->GetNbColumns() && found < 0; ++c)
      if (table->GetLabelAt(c) == label) found = c;
    if (found >= 0) {
      competitor.push_back({found, p, 0});
      continue;
    }
    for (int c = 0; c < adresse->GetNbColumns() && found < 0; ++c)
      if (adresse->GetLabelAt(c) == label) found = c;
    if (found >= 0) {
      address.push_back({found, p, 0});
      continue;
    }
    CString text;
    text.Format(U("La colonne \"%s\" n°%-d n'est pas une colonne de Concurrents !").GetString(), label.GetString(), p + 1);
    ShowMessageBox(text + U("\nVeuillez cliquer sur cette colonne pour lui attribuer une valeur correcte ..."), "Erreur");
    return 0;
  }
  for (const Mapping& m : runs)
    if (m.col < 0 || m.manche < 1) {
      ShowMessageBox("Manche non valide dans le Collage Spécial !"_w, "Erreur");
      return 0;
    }

  const CString prefix = m_comboPrefix.GetEditText();
  CString formatTemps;
  if (m_base->LoadDisciplineEpreuve(m_base->GetTable("Epreuve")->GetRecord()))
    if (CSqlTable* discipline = m_base->GetTable("Discipline")) formatTemps = discipline->GetRecord().GetString("Format_temps");
  const CString event = Int(std::atol(m_codeEvenement));
  // What the event holds already, read once: named columns change, the others stay.
  std::unique_ptr<CSqlTable> oldAddresses(engine->SelectTable("Select * From Resultat_Adresse Where Code_evenement = " + event));
  std::unique_ptr<CSqlTable> oldRuns(engine->SelectTable("Select * From Resultat_Manche Where Code_evenement = " + event));
  std::map<std::string, int> entryRow, addressRow;
  std::map<std::pair<std::string, int>, int> runRow;
  // These maps spare a search through the tables for each pasted line. Runs are keyed by code and
  // run number together, since a competitor has one row per run.
  for (int r = 0; r < table->GetNbRows(); ++r) entryRow[table->GetString("Code_coureur", r).str()] = r;
  for (int r = 0; oldAddresses && r < oldAddresses->GetNbRows(); ++r)
    addressRow[oldAddresses->GetString("Code_coureur", r).str()] = r;
  for (int r = 0; oldRuns && r < oldRuns->GetNbRows(); ++r)
    runRow[{oldRuns->GetString("Code_coureur", r).str(), oldRuns->GetLong("Code_manche", r)}] = r;

  CSqlRecord& record = table->GetRecord();
  CSqlRecord& addressRecord = adresse->GetRecord();
  CSqlRecord& runRecord = manches->GetRecord();
  // A number or a time column takes a comma as a decimal point; a text stays as pasted.
  auto store = [&](CSqlRecord& target, int col, CString text) {
    text.Trim();
    CSqlData* value = target.GetValueAt(col);
    // An empty cell clears its column, whereas a column that was not pasted keeps its stored
    // value.
    if (text.IsEmpty()) {
      target.SetNullAt(col);
      return true;
    }
    // For a numeric column 12,5 becomes 12.5, and text that is not a number makes the whole line
    // fail.
    if (value->IsNumeric()) {
      text.Replace(",", ".");
      double number = 0;
      if (!ReadDecimal(text, number)) return false;
    }
    target.GetField(col)->Set(text);
    return true;
  };
  const bool fullDate = m_fullBirthDate && record.Find("Date_naissance") >= 0;
  // Counts lines from 1, so 0 means that nothing has failed yet.
  int failedLine = 0;
  auto pastedCode = [&](int line) {
    CString code;
    for (const Mapping& m : competitor)
      if (table->GetColumnNameAt(m.col) == "Code_coureur") code = pasted.GetStringAt(m.colPaste, line);
    return code.Trim();
  };
  // The rows to write gathered in work tables, each with its pasted line,
  // then saved in one batch a table.
  struct Written {
    CSqlTable* source;
    CSqlTable rows;
    // Runs parallel to rows: the entry at index i is the pasted line that produced row i, which
    // lets a refused row be reported by its line.
    std::vector<int> lines;
    explicit Written(CSqlTable* t) : source(t), rows(*t, false) { rows.RemoveAllRows(); }
    void Add(const CSqlRecord& record, int line) {
      rows.AddRow(&record);
      lines.push_back(line);
    }
  };
  Written entries(table), addresses(adresse), runRows(manches);
  // Lines without a code are counted beforehand so that their provisional codes are obtained in
  // one call, then handed out in order.
  int uncoded = 0;
  for (int line = 0; line < pasted.GetNbRows(); ++line) uncoded += pastedCode(line).IsEmpty() ? 1 : 0;
  const std::vector<CString> outsideCodes = NewProvisionalCodes(*m_base, "EXT", uncoded);
  size_t nextOutside = 0;
  if (!engine->Begin()) return 0;
  for (int line = 0; line < pasted.GetNbRows() && !failedLine; ++line) {
    CString code = pastedCode(line);
    // A blank code takes the next provisional one, a code of digits gets the form's prefix, so
    // 1234 under TMP becomes TMP1234, and any other code is used as pasted. If no provisional code
    // is left the line fails.
    if (code.IsEmpty())
      code = nextOutside < outsideCodes.size() ? outsideCodes[nextOutside++] : CString();
    else if (IsAllDigits(code))
      code = prefix + code;
    if (code.IsEmpty()) {
      failedLine = line + 1;
      break;
    }
    // A new competitor starts from nulls; a known one is loaded over them, so the columns absent
    // from the paste go back unchanged.
    record.SetNullAll();
    const auto existing = entryRow.find(code.str());
    if (existing != entryRow.end()) table->LoadRow(existing->second);
    for (const Mapping& m : competitor) {
      const CString name = table->GetColumnNameAt(m.col);
      if (name == "Code_coureur") continue;
      const CString text = pasted.GetStringAt(m.colPaste, line);
      if (name == "An" && fullDate) {
        // With full birth dates in use, the pasted An cell is read as a date, and An itself is
        // derived from it as the four-digit year. A null date gives an empty year.
        CSqlData* date = record.GetValue("Date_naissance");
        date->Set(CString(text).Trim());
        CString year;
        if (!date->IsNull()) date->Format(year, "%4Y");
        record.SetString("An", year);
        continue;
      }
      if (!store(record, m.col, text)) failedLine = line + 1;
    }
    if (failedLine) break;
    // The keys are set after the pasted columns, so no pasted value can send the row to another
    // event or code.
    record.SetString("Code_evenement", event);
    record.SetString("Code_coureur", code);
    entries.Add(record, line + 1);
    // Without any address column in the paste, no address row is built and the stored addresses
    // are not touched.
    if (!address.empty()) {
      addressRecord.SetNullAll();
      const auto old = addressRow.find(code.str());
      if (old != addressRow.end()) {
        oldAddresses->LoadRow(old->second);
        addressRecord.CopyValuesByName(oldAddresses->GetRecord());
      }
      addressRecord.SetString("Code_evenement", event);
      addressRecord.SetString("Code_coureur", code);
      for (const Mapping& m : address) {
        CString text = pasted.GetStringAt(m.colPaste, line);
        text.Trim();
        if (text.IsEmpty())
          addressRecord.SetNullAt(m.col);
        else
          addressRecord.GetField(m.col)->Set(text);
      }
      addresses.Add(addressRecord, line + 1);
    }
    // One row per run, each from what is stored of that run.
    std::map<int, std::vector<const Mapping*>> byRun;
    // Columns of the same run are grouped, so a time and a rank for run 1 and a time for run 2
    // produce two rows, not three.
    for (const Mapping& m : runs) byRun[m.manche].push_back(&m);
    for (const auto& [manche, mappings] : byRun) {
      bool named = false;
      for (const Mapping* m : mappings) named = named || !CString(pasted.GetStringAt(m->colPaste, line)).Trim().IsEmpty();
      // A run the row says nothing of is left as it is.
      if (!named) continue;
      runRecord.SetNullAll();
      const auto old = runRow.find({code.str(), manche});
      if (old != runRow.end()) {
        oldRuns->LoadRow(old->second);
        runRecord.CopyValuesByName(oldRuns->GetRecord());
      }
      runRecord.SetString("Code_evenement", event);
      runRecord.SetString("Code_coureur", code);
      runRecord.SetLong("Code_manche", manche);
      for (const Mapping* m : mappings) {
        CString text = pasted.GetStringAt(m->colPaste, line);
        text.Trim();
        if (manches->GetColumnNameAt(m->col) == "Tps_chrono" && !text.IsEmpty()) {
          text.Replace(",", ".");
          auto* chrono = dynamic_cast<CSqlChrono*>(runRecord.GetValueAt(m->col));
          if (!chrono) continue;
          if (formatTemps.Find("[P1000]") >= 0)
            ParseChronoEntrySeconds(text, *chrono);
          else
            ParseChronoEntry(text, *chrono);
          // A time that is still null after parsing was not understood, and it stops the paste at
          // this line.
          if (chrono->IsNull()) failedLine = line + 1;
        } else if (!store(runRecord, m->col, text)) {
          failedLine = line + 1;
        }
      }
      if (failedLine) break;
      runRows.Add(runRecord, line + 1);
    }
  }
  if (!failedLine) {
    Written* tables[] = {&entries, &addresses, &runRows};
    bool saved = true;
    // Empty work tables are skipped, and after a refusal the remaining ones are not tried.
    for (Written* w : tables) saved = saved && (w->rows.GetNbRows() == 0 || engine->SaveAll(&w->rows));
    if (!saved) {
      // The line the database refused, found row by row with its boxes
      // hidden (it has shown its error once).
      engine->Rollback();
      const bool show = engine->GetShowErrors();
      engine->SetShowErrors(false);
      if (engine->Begin()) {
        // In the order the lines wrote them: a line's entry, address, runs.
        int next[3] = {0, 0, 0};
        while (!failedLine) {
          int pick = -1;
          for (int t = 0; t < 3; ++t)
            if (next[t] < tables[t]->rows.GetNbRows() &&
                (pick < 0 || tables[t]->lines[next[t]] < tables[pick]->lines[next[pick]]))
              pick = t;
          if (pick < 0) break;
          const int r = next[pick]++;
          if (!engine->Save(&tables[pick]->rows, r)) failedLine = tables[pick]->lines[r];
        }
      }
      engine->SetShowErrors(show);
      // When the replay meets no refusal, or cannot begin, the last pasted line is reported, so
      // the failure path below is still taken.
      if (!failedLine) failedLine = pasted.GetNbRows();
    }
  }
  // A known failure is tested before the commit, so the rows that the replay managed to save are
  // rolled back as well.
  if (failedLine || !engine->Commit()) {
    engine->Rollback();
    CString text;
    text.Format(U("Collage Spécial interrompu à la ligne %-d : rien n'a été écrit !").GetString(),
                failedLine ? failedLine : pasted.GetNbRows());
    ShowMessageBox(text, "Erreur", MB_ICONEXCLAMATION);
    // Building the rows has overwritten the table's current record, so the grid is loaded again
    // even though nothing was written.
    ReloadGrid();
    return 0;
  }
  const bool show = engine->GetShowErrors();
  // Error boxes are muted for the flush alone, since the paste is already committed, and the
  // former setting is then restored.
  engine->SetShowErrors(false);
  engine->FlushTables();
  engine->SetShowErrors(show);
  ReloadGrid();
  return 1;
}
