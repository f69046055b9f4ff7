// The results table: construction, the load of an event and the row helpers.
#include "results/SqlTableChrono.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/TextColumn.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

// Builds the results table of an event: the rows of Resultat, with the cells of each competitor's
// runs laid out beside them in columns named by field and run number, such as Code_manche1 and
// Code_manche2. The loading constructor reads both tables in one batch, matches them by
// Code_coureur, copies the run cells over, and only then starts the steps that compute on complete
// rows. Trouble met on the way does not stop the load: AddLoadMessage gathers it as text and a
// count. The base supplies event, run and engine, and the small getters fall back to plain
// defaults without one.
IMPLEMENT_DYNAMIC(CSqlTableChrono, CSqlTable)

namespace {

// The integer of the leading digits of a text, 0 when there are none.
int32_t LeadingDigits(const char* text) {
  // Wider than the result, so the digit that passes INT32_MAX still fits and the test after it can
  // cap the value. "12AB" gives 12, "AB" gives 0 and "99999999999" gives INT32_MAX.
  int64_t n = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(n);
}

}  // namespace

// Beside the table itself only the base and the window are carried over. Load messages, the
// problem count and the section lengths stay with the source, so working copies such as the sprint
// lists do not repeat them.
CSqlTableChrono::CSqlTableChrono(const CSqlTableChrono& other, bool withRows)
    : CSqlTable(other, withRows), m_base(other.m_base), m_hwnd(other.m_hwnd) {}

CSqlTableChrono::CSqlTableChrono(const CSqlTable& plain) : CSqlTable(plain, false) {
  SetName(nullptr);
}

CSqlTableChrono::~CSqlTableChrono() = default;

// ---- the current event and race

CString CSqlTableChrono::GetActivite() const { return m_base ? m_base->GetCodeActivite() : CString(); }

CString CSqlTableChrono::GetDiscipline() const {
  return m_base ? m_base->GetCodeDiscipline() : CString();
}

CString CSqlTableChrono::GetRegroupement() const {
  return m_base ? m_base->GetCodeRegroupement() : CString();
}

// Without a base the table counts as one run, and GetManche answers run 1 to match.
int CSqlTableChrono::GetNbManches() const { return m_base ? m_base->GetNbManches() : 1; }

int CSqlTableChrono::GetManche() const { return m_base ? m_base->GetManche() : 1; }

// Each message ends its own line and counts as one problem. The speed and sprint computations add
// theirs here too, so the count can still grow after the load.
void CSqlTableChrono::AddLoadMessage(const CString& line) {
  m_loadMessages += line;
  m_loadMessages += "\n";
  ++m_nbProblems;
}

// ---- the load

void CSqlTableChrono::AddRunColumns(const CSqlTable& manches, const CString& run) {
  for (int c = 0; c < manches.GetNbColumns(); ++c) {
    const CSqlField* source = manches.GetColumn(c);
    CString name = source->GetName() + run;
    // A name already present is left alone, which lets the loader call this again for a run it has
    // prepared. It also means two different field and run pairs that spell the same name end up
    // sharing one column.
    if (FindColumn(name) >= 0) continue;
    auto* field = new CSqlField(*source);
    field->SetName(name);
    field->SetLabel(source->GetLabel() + run);
    // The copied field brings along whatever value the source field holds, so it is emptied before
    // it becomes a column here.
    field->GetValue()->SetNull(true);
    AddColumn(field);
  }
}

CSqlTableChrono::CSqlTableChrono(CBase* base, bool classify, bool keepTotals)
    : m_base(base), m_keepTotals(keepTotals) {
  if (!m_base) return;
  CSqlEngine* engine = m_base->GetEngine();

  m_base->GetNombreManches();
  m_base->ComputeNbTempsInter();
  CSqlTable* evenementTable = m_base->GetTable("Evenement");
  const CString evenement =
      evenementTable ? RecordText(evenementTable->GetRecord(), "Code") : CString();
  const CString activite = m_base->GetCodeActivite();
  const CString regroupement = m_base->GetCodeRegroupement();
  const int nbManches = m_base->GetNbManches();

  // The columns come from the record of Resultat, not from the rows read, so they exist even when
  // there is no engine to read with.
  if (CSqlTable* resultat = m_base->GetTable("Resultat")) {
    const CSqlRecord& columns = resultat->GetRecord();
    for (int c = 0; c < columns.GetFieldCount(); ++c) {
      auto* field = new CSqlField(*columns.GetField(c));
      field->GetValue()->SetNull(true);
      AddColumn(field);
    }
  }

  CString sql = "Select * From Resultat Where Code_evenement = " + evenement;
  if (IsTeamRace()) sql += " And Code_coureur Like 'EQU%'";
  // The duplicate check further down compares a bib only with the last one seen, so it relies on
  // this order: 12, 12, 15 is reported, while 12, 15, 12 would pass unnoticed.
  sql += " Order By Dossard ";
  // A refused read says so on the engine; an empty event reads no row and no error.
  const CString errorBefore = engine ? engine->GetErrorText() : CString();
  if (engine) {
    engine->ClearErrorText();
    engine->BeginBatch();
    engine->SelectInto(this, sql, true, -1, kSqlDefaultOption);
  }

  // The columns below and those of the runs come after the rows: each row
  // gets its room for them once.
  CSqlTable* manches = m_base->GetTable("Resultat_Manche");
  // Five for the columns added just below, plus a full set for each expected run: 2 runs of 20
  // fields reserve 45 more. Runs above the race's count are not included and add theirs later.
  ReserveColumns(GetNbColumns() + 5 + (manches ? nbManches * manches->GetNbColumns() : 0));
  AddColumn(new CSqlField(new CSqlLong, "Ordre"));
  AddColumn(new CSqlField(new CSqlChar(60), "Identite"));
  AddColumn(new CSqlField(new CSqlLong, "CodeReduit"));
  AddColumn(new CSqlField(new CSqlChar(3), "CodeOrigine"));
  AddColumn(new CSqlField(new CSqlChar(5), "Zendra"));

  if (manches && engine) {
    engine->SelectInto(manches, "Select * From Resultat_Manche Where Code_evenement = " + evenement,
                       true, -1, kSqlDefaultOption);
  }
  if (engine) {
    engine->EndBatch();
    // The text was cleared before the batch, so anything here comes from these reads. A failure
    // leaves its text on the engine and the load goes on with what it has; otherwise the caller's
    // earlier text is put back.
    if (!engine->GetErrorText().IsEmpty()) {
      m_loadFailed = true;
      AddLoadMessage("Lecture des résultats impossible : "_w + engine->GetErrorText());
    } else {
      engine->SetErrorText(errorBefore);
    }
  }
  // Brings the run rows of a competitor together. The scan for first rows and the copy loop, which
  // stops at the first row of another code, both depend on it.
  if (manches) manches->Sort("Code_coureur,Code_manche");

  if (manches) {
    for (int n = 1; n <= nbManches; ++n) AddRunColumns(*manches, FormatInt("%-ld", n));
  }

  // The first run row of each competitor, and where each run's columns are.
  // The codes end to end and sorted with their rows: a map's node for each
  // competitor held several times as much.
  std::string runCodes;
  // Each pair holds the offset of a code in runCodes and its run row. An offset stays right when
  // the string grows and moves, where a pointer would not.
  std::vector<std::pair<uint32_t, int>> firstRunRow;
  auto runCodeAt = [&runCodes](const std::pair<uint32_t, int>& first) { return runCodes.c_str() + first.first; };
  const int mancheCoureur = manches ? manches->FindColumn("Code_coureur") : -1;
  const int mancheCode = manches ? manches->FindColumn("Code_manche") : -1;
  std::unique_ptr<TextColumn> runCoureur;
  if (mancheCoureur >= 0) {
    runCoureur = std::make_unique<TextColumn>(*manches, mancheCoureur);
    for (int r = 0; r < manches->GetNbRows(); ++r) {
      const CString code = runCoureur->Text(r);
      if (!firstRunRow.empty() && code == runCodeAt(firstRunRow.back())) continue;
      firstRunRow.emplace_back(static_cast<uint32_t>(runCodes.size()), r);
      // The extra character is the closing zero, which lets strcmp read each code in place. "AB1"
      // followed by "AB2" puts the second at offset 4.
      runCodes.append(code.GetString(), code.GetLength() + 1);
    }
    // The first row of each code, as the map's first emplace kept it.
    std::stable_sort(firstRunRow.begin(), firstRunRow.end(),
                     [&](const auto& a, const auto& b) { return std::strcmp(runCodeAt(a), runCodeAt(b)) < 0; });
    // The stable sort left equal codes in row order, so the entry kept is the lowest row. The
    // lookup below searches by halves with strcmp, hence the sort by that same comparison rather
    // than trust in the table's own order.
    firstRunRow.erase(std::unique(firstRunRow.begin(), firstRunRow.end(),
                                  [&](const auto& a, const auto& b) { return std::strcmp(runCodeAt(a), runCodeAt(b)) == 0; }),
                      firstRunRow.end());
    firstRunRow.shrink_to_fit();
  }
  auto firstRunOf = [&](const CString& code) {
    auto it = std::lower_bound(firstRunRow.begin(), firstRunRow.end(), code.GetString(),
                               [&](const auto& first, const char* text) { return std::strcmp(runCodeAt(first), text) < 0; });
    return it != firstRunRow.end() && std::strcmp(runCodeAt(*it), code.GetString()) == 0 ? it->second : -1;
  };
  // Pointers to these vectors are kept in runsByNumber and in the copies. An unordered_map leaves
  // its elements in place when it grows, so they stay valid as further runs are added.
  std::unordered_map<std::string, std::vector<int>> runTargets;
  // A run number without a format names its columns by its digits: each
  // number's columns are found by the number, its text made once.
  const CSqlField* runField = manches ? manches->GetColumn(mancheCode) : nullptr;
  const CSqlData* runValue = runField ? runField->GetValue() : nullptr;
  // The exact type is asked for, since a class derived from CSqlLong could write its number
  // differently. Other types go through the cell's text for each run row.
  const bool plainRunNumber = runValue && typeid(*runValue) == typeid(CSqlLong) && runField->GetFormat().IsEmpty();
  std::vector<std::pair<int64_t, const std::vector<int>*>> runsByNumber;
  // The run rows to copy, in the order met, with the columns they go to.
  struct RunCopy {
    // The row here, the row in Resultat_Manche, and for each field c of that table the column
    // (*targets)[c] it is copied to.
    int row, runRow;
    const std::vector<int>* targets;
  };
  std::vector<RunCopy> copies;
  if (manches) copies.reserve(manches->GetNbRows());

  const int coureurColumn = FindColumn("Code_coureur");
  const int dossardColumn = FindColumn("Dossard");
  const int reserveColumn = FindColumn("Reserve");
  const int zendraColumn = FindColumn("Zendra");
  const int nomColumn = FindColumn("Nom");
  const int prenomColumn = FindColumn("Prenom");
  const int identiteColumn = FindColumn("Identite");
  const int origineColumn = FindColumn("CodeOrigine");
  const int reduitColumn = FindColumn("CodeReduit");
  const TextColumn coureurs(*this, coureurColumn);
  int32_t lastBib = -1;
  for (int row = 0; row < GetNbRows(); ++row) {
    SetIdentiteAt(row, nomColumn, prenomColumn, identiteColumn);
    const CString coureur = coureurs.Text(row);
    if (dossardColumn >= 0) {
      // A missing bib is reported and leaves lastBib as it was. A bib held by three riders gives
      // two messages, for the second and the third.
      if (IsNullAt(dossardColumn, row)) {
        AddLoadMessage("Dossard non Attribué pour "_w + GetStringAt(identiteColumn, row) + " (" + coureur + ")");
      } else {
        const int32_t bib = GetLongAt(dossardColumn, row);
        if (bib == lastBib)
          AddLoadMessage("Duplication du Dossard " + GetStringAt(dossardColumn, row) + " pour " +
                         GetStringAt(identiteColumn, row) + " (" + coureur + ")");
        else
          lastBib = bib;
      }
    }
    SetCodeOrigineReduitAt(row, coureurColumn, origineColumn, reduitColumn);
    if (reserveColumn >= 0 && !IsNullAt(reserveColumn, row))
      SetStringAt(zendraColumn, row, FormatInt("(%-d)", GetLongAt(reserveColumn, row)));

    // Checked after the identity and bib work, which each row gets whether or not it has runs.
    if (mancheCoureur < 0) continue;
    const int first = firstRunOf(coureur);
    if (first < 0) continue;
    for (int m = first; m < manches->GetNbRows(); ++m) {
      if (!runCoureur->Is(m, coureur)) break;
      // A null number is a key of its own, apart from every number.
      const int64_t number = plainRunNumber ? manches->GetLongAt(mancheCode, m, 0) : 0;
      const int64_t key = plainRunNumber && manches->IsNullAt(mancheCode, m) ? INT64_MIN : number;
      const std::vector<int>* targets = nullptr;
      if (plainRunNumber)
        for (const auto& known : runsByNumber)
          if (known.first == key) targets = known.second;
      if (!targets) {
        const CString run = manches->GetStringAt(mancheCode, m);
        auto found = runTargets.find(run.str());
        if (found == runTargets.end()) {
          // A run above the race's count still gets its own columns.
          AddRunColumns(*manches, run);
          // The position in this list is the field's index in Resultat_Manche, the value its
          // column here: for run 2, the entry of Code_manche is the index of Code_manche2.
          std::vector<int> columns;
          for (int c = 0; c < manches->GetNbColumns(); ++c)
            columns.push_back(FindColumn(manches->GetColumnNameAt(c) + run));
          found = runTargets.emplace(run.str(), std::move(columns)).first;
        }
        targets = &found->second;
        if (plainRunNumber) runsByNumber.emplace_back(key, targets);
      }
      copies.push_back({row, m, targets});
    }
  }
  // Column by column, each run's cells in one pass, unless two runs share a
  // column: a row's cell then takes its run rows in their order.
  std::vector<const std::vector<int>*> runs;
  // Sized only now, when each run met has its columns, because it is indexed by the column numbers
  // in the targets.
  std::vector<bool> taken(GetNbColumns(), false);
  // Names are joined without a separator, so fields X and X1 would meet at X11, for run 11 and run
  // 1. Filling by column would then change which run is written last.
  bool shared = false;
  for (const RunCopy& copy : copies) {
    if (std::find(runs.begin(), runs.end(), copy.targets) != runs.end()) continue;
    runs.push_back(copy.targets);
    for (int column : *copy.targets) {
      shared |= taken[column];
      taken[column] = true;
    }
  }
  for (const std::vector<int>* targets : runs) {
    if (shared) break;
    std::vector<std::pair<int, int>> rows;
    for (const RunCopy& copy : copies)
      if (copy.targets == targets) rows.emplace_back(copy.row, copy.runRow);
    for (int c = 0; c < manches->GetNbColumns(); ++c) SetValuesAt((*targets)[c], *manches, c, rows);
  }
  if (shared)
    for (const RunCopy& copy : copies)
      for (int c = 0; c < manches->GetNbColumns(); ++c)
        SetValueAt((*copy.targets)[c], copy.row, *manches, c, copy.runRow);
  // The lookups go before the computations add their columns.
  std::vector<RunCopy>().swap(copies);
  // Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
  std::vector<std::pair<uint32_t, int>>().swap(firstRunRow);
  std::string().swap(runCodes);

  if (m_base->GetInterSelection() > 0)
    LoadInterTime(m_base->GetInterSelection(), m_base->GetCodeEvenement(), m_base->GetManche());
  LoadInterTimes();
  LoadTeamMembers();
  SetRunOrder();
  ApplyDisciplineTimeFormat();
  SetPointsFormats();
  SetColumnLabels();
  if (activite == "SAUT" || activite == "CN" ||
      (activite == "FOND" && m_base->GetCodeDiscipline() == "FCN"))
    LoadJumpResults();
  if (classify) ComputeClassement();
  int distance = FindColumn("Distance");
  if (distance >= 0) SetLabelAt(distance, activite == "SS" ? "Section" : "Distance");
  if (regroupement == "FFH") ComputeHandiTime();
  CheckUnfixedTickets();
}

// ---- row helpers

void CSqlTableChrono::SetIdentite(int row) {
  SetIdentiteAt(row, FindColumn("Nom"), FindColumn("Prenom"), FindColumn("Identite"));
}

void CSqlTableChrono::SetIdentiteAt(int row, int nom, int prenom, int identite) {
  CString text = GetStringAt(nom, row) + " " + GetStringAt(prenom, row);
  // Cut to the 60 characters the Identite column is declared with.
  if (text.GetLength() > 60) text = text.Left(60);
  SetStringAt(identite, row, text);
}

void CSqlTableChrono::SetCodeOrigineReduit(int row) {
  SetCodeOrigineReduitAt(row, FindColumn("Code_coureur"), FindColumn("CodeOrigine"),
                         FindColumn("CodeReduit"));
}

// "ABC123" gives origin ABC and number 123, "ABC" alone gives 0, and "EXT45" gives origin EXT with
// a null number. The length test keeps the digits from being read past the end of a short code.
void CSqlTableChrono::SetCodeOrigineReduitAt(int row, int coureur, int origine, int reduit) {
  const CString code = GetStringAt(coureur, row);
  SetStringAt(origine, row, code.Left(3));
  if (reduit < 0) return;
  if (code.Left(3) == "EXT")
    SetNullAt(reduit, row);
  else
    SetLongAt(reduit, row, code.GetLength() > 3 ? LeadingDigits(code.GetString() + 3) : 0);
}

// Moves the dropped rows behind the kept ones and cuts them off in one block: kept 0, 2, 4 and
// dropped 1, 3 become the order 0, 2, 4, 1, 3, then two rows go from position 3. The two lists
// must cover the table between them. With nothing dropped it returns at once, so the order in kept
// is not applied.
void CSqlTableChrono::RemoveRowsAtEnd(std::vector<int> kept, const std::vector<int>& dropped) {
  if (dropped.empty()) return;
  const int keep = static_cast<int>(kept.size());
  kept.insert(kept.end(), dropped.begin(), dropped.end());
  ReorderRows(kept);
  RemoveRows(keep, static_cast<int>(dropped.size()));
}

// Hands out the record inside the base's Discipline table, not a copy. When its activity, entity,
// season or code differs from the race in Epreuve, the base is asked to load the race's discipline
// first; without Epreuve the record is returned as it stands.
CSqlRecord* CSqlTableChrono::GetDisciplineRecord() {
  if (!m_base) return nullptr;
  CSqlTable* discipline = m_base->GetTable("Discipline");
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  if (!discipline) return nullptr;
  CSqlRecord& record = discipline->GetRecord();
  if (epreuve) {
    const CSqlRecord& race = epreuve->GetRecord();
    if (RecordText(record, "Code_activite") != RecordText(race, "Code_activite") ||
        RecordText(record, "Code_entite") != RecordText(race, "Code_entite") ||
        RecordText(record, "Code_saison") != RecordText(race, "Code_saison") ||
        RecordText(record, "Code") != RecordText(race, "Code_discipline"))
      m_base->LoadDisciplineEpreuve(race);
  }
  return &record;
}

// Decides whether the load keeps only codes beginning with EQU. It is not const because finding
// the discipline may make the base load it; with no discipline the answer is false and all
// competitors are read.
bool CSqlTableChrono::IsTeamRace() {
  CSqlRecord* discipline = GetDisciplineRecord();
  if (!discipline) return false;
  CString sexe = RecordText(*discipline, "Sexe");
  return sexe == "R" || sexe == "P";
}

// One message covers the whole table, so the scan stops at the first TMP code. The rows themselves
// are left in place.
void CSqlTableChrono::CheckUnfixedTickets() {
  const int column = FindColumn("Code_coureur");
  if (column < 0) return;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (GetStringAt(column, row).Left(3) == "TMP") {
      AddLoadMessage(
          "Présence de Tickets Courses Non Fixés , (Code TMPxxxxx), Chronométrage refusé !"_w);
      return;
    }
  }
}
