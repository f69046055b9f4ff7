// Ski jumping: the jumps of Resultat_Saut as run columns, their totals and,
// for the jumping disciplines, chrono values that the time ranking orders
// by points; the start list of a second jump.
#include <string>
#include <unordered_map>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Columns are made for four jumps, but the totals and chrono values use the first two.
constexpr int kJumps = 4;

// The columns of each jump, copied as text from Resultat_Saut; Longueur is
// apart, since it is stored in tenths of a metre.
const char* const kJumpTextColumns[] = {"Plateforme", "NoteCompensation", "Vitesse", "NoteA",
                                        "NoteB",      "NoteC",            "NoteD",   "NoteE",
                                        "NoteLongueur", "NoteStyle",      "Note",    "Info"};

CString Jump(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// A points cell: -100000 (no jump) when null.
double NoteAt(const CSqlTable& table, int column, int row) {
  if (column < 0 || table.IsNullAt(column, row)) return CSqlNote::kNoMark;
  return table.GetDoubleAt(column, row);
}

// Status marks lie below kNoMark, so one comparison rejects them together with an empty jump.
bool Present(double note) { return note > CSqlNote::kNoMark; }

// The chrono value of a jump's points: a better score gives a smaller value,
// a jump without points none (a status mark keeps its status).
int32_t JumpChrono(double note) {
  // 120.5 points give 100000 - 1205 = 98795 and 130.0 give 98700, so the higher score sorts first.
  // In the other branch kNoMark gives 0 and a mark of -100500 gives -500.
  if (Present(note)) return static_cast<int32_t>(100000 - 10 * note);
  return static_cast<int32_t>(note + 100000);
}

}  // namespace

// Looked up once and passed along, so that loading many rows does not search the columns by name
// for each one.
struct CSqlTableChrono::JumpColumns {
  int note1 = -1, note2 = -1, note = -1;
  RunColumns runs;
};

CSqlTableChrono::JumpColumns CSqlTableChrono::FindJumpColumns() const {
  JumpColumns c;
  c.note1 = FindColumn("Note1");
  c.note2 = FindColumn("Note2");
  c.note = FindColumn("Note");
  c.runs = FindRunColumns(2);
  return c;
}

// Adds the jump columns, copies the rows of Resultat_Saut into them and computes the totals row by
// row. If that table cannot be loaded, the columns are still created and the totals come from what
// the rows hold.
void CSqlTableChrono::LoadJumpResults() {
  if (!m_base) return;
  CSqlTable* evenement = m_base->GetTable("Evenement");
  const bool fis = evenement && RecordText(evenement->GetRecord(), "Code_comite") == "FIS";
  const int code = m_base->GetCodeEvenement();
  m_base->LoadEpreuveNordique(code);
  CSqlTable* jumps = nullptr;
  if (m_base->LoadTableEvenement("Resultat_Saut", code) >= 0) jumps = m_base->GetTable("Resultat_Saut");
  // The copy loop walks from a competitor's first row until the code changes, so one competitor's
  // rows must be adjacent.
  if (jumps) jumps->Sort("Code_coureur,Code_manche");
  if (fis) {
    CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
    if (nordique && nordique->FindColumn("Equipe") >= 0) nordique->GetRecord().SetLong("Equipe", 1);
  }

  // The columns of every jump, then the total.
  auto add = [&](CSqlData* value, const CString& name, const char* format) {
    // No field takes value over when the column is already there, so it is deleted here.
    if (FindColumn(name) >= 0) {
      delete value;
      return;
    }
    AddColumn(new CSqlField(value, name, format));
  };
  for (int n = 1; n <= kJumps; ++n) {
    add(new CSqlLong, Jump("Plateforme", n), "%#02d");
    for (const char* name : {"NoteCompensation", "Vitesse", "Longueur", "NoteA", "NoteB", "NoteC",
                             "NoteD", "NoteE", "NoteLongueur", "NoteStyle"})
      add(new CSqlDouble, Jump(name, n), "%6.1lf");
    add(new CSqlNote(CSqlNote::kNoMark), Jump("Note", n), "%6.1lf");
    add(new CSqlChar(20), Jump("Info", n), nullptr);
  }
  add(new CSqlNote(CSqlNote::kNoMark), "Note", "%6.1lf");

  const int chrono1 = FindColumn("Tps_chrono1");
  if (chrono1 < 0) {
    AddColumn(new CSqlField(new CSqlChrono, "Tps_chrono1", GetFormat("Tps_chrono")));
  } else if (AddTimeColumnFamily("Tps_chrono_org1", "Clt_chrono_org1", "Cltc_chrono_org1", "Pts_org1",
                                 "PtsClt_org1", "Medaille_org1")) {
    // The run time as loaded, and its rank, before the jumps replace it.
    const int org = FindColumn("Tps_chrono_org1");
    CopyColumn(org, chrono1);
    RankColumn(FindColumn("Clt_chrono_org1"), org, "", "", false);
  }
  // The new columns borrow the format of an earlier one, so Tps_chrono1 must exist before
  // Tps_chrono2, and Tps1 before Tps2.
  if (FindColumn("Tps_chrono2") < 0)
    AddColumn(new CSqlField(new CSqlChrono, "Tps_chrono2", GetFormat("Tps_chrono1")));
  if (FindColumn("Tps1") < 0) AddColumn(new CSqlField(new CSqlChrono, "Tps1", GetFormat("Tps")));
  if (FindColumn("Tps2") < 0) AddColumn(new CSqlField(new CSqlChrono, "Tps2", GetFormat("Tps1")));

  // Where each jump's columns are, and each competitor's first jump row.
  const int coureur = FindColumn("Code_coureur");
  const int jCoureur = jumps ? jumps->FindColumn("Code_coureur") : -1;
  const int jManche = jumps ? jumps->FindColumn("Code_manche") : -1;
  const int jLongueur = jumps ? jumps->FindColumn("Longueur") : -1;
  constexpr int kTexts = sizeof(kJumpTextColumns) / sizeof(kJumpTextColumns[0]);
  int source[kTexts];
  // Indexed by jump number, with entry 0 unused; -1 marks a missing column, which the copy skips.
  int target[kJumps + 1][kTexts];
  int longueur[kJumps + 1];
  for (int i = 0; i < kTexts; ++i) source[i] = jumps ? jumps->FindColumn(kJumpTextColumns[i]) : -1;
  for (int n = 1; n <= kJumps; ++n) {
    for (int i = 0; i < kTexts; ++i) target[n][i] = FindColumn(Jump(kJumpTextColumns[i], n));
    longueur[n] = FindColumn(Jump("Longueur", n));
  }
  std::unordered_map<std::string, int> firstJump;
  if (jCoureur >= 0 && jManche >= 0) {
    for (int r = 0; r < jumps->GetNbRows(); ++r)
      firstJump.emplace(jumps->GetStringAt(jCoureur, r).str(), r);
  }

  // Searched after the columns above are added; earlier, the missing ones would stay at -1.
  const JumpColumns columns = FindJumpColumns();
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString code = GetStringAt(coureur, row);
    auto first = coureur >= 0 ? firstJump.find(code.str()) : firstJump.end();
    if (first != firstJump.end()) {
      CString text;
      for (int r = first->second; r < jumps->GetNbRows(); ++r) {
        if (jumps->GetStringAt(jCoureur, r) != code) break;
        const int n = jumps->GetLongAt(jManche, r);
        // target and longueur have no filled entry outside jumps 1 to 4.
        if (n < 1 || n > kJumps) continue;
        for (int i = 0; i < kTexts; ++i) {
          if (source[i] < 0 || target[n][i] < 0) continue;
          // Going through text lets the source and target columns have different types.
          jumps->GetValueAt(source[i], r)->ToString(text);
          GetValueAt(target[n][i], row)->FromString(text);
        }
        if (longueur[n] < 0) continue;
        // A stored 1235 becomes 123.5, and a null stays null instead of reading as a length of 0.
        if (jLongueur < 0 || jumps->IsNullAt(jLongueur, r))
          SetNullAt(longueur[n], row);
        else
          SetDoubleAt(longueur[n], row, jumps->GetLongAt(jLongueur, r) / 10.0);
      }
    }
    // Runs for competitors without a jump row too, so that their total is also set.
    ComputeJumpTotals(row, columns);
  }
}

// For a single row; the columns are searched again on each call.
void CSqlTableChrono::ComputeJumpTotals(int row) { ComputeJumpTotals(row, FindJumpColumns()); }

void CSqlTableChrono::ComputeJumpTotals(int row, const JumpColumns& c) {
  // Two jumps are assumed when Epreuve gives no number.
  int jumps = 2;
  if (m_base) {
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve")) {
      const CSqlRecord& race = epreuve->GetRecord();
      const int at = race.Find("Nombre_de_manche");
      if (at >= 0 && !race.IsNullAt(at)) jumps = race.GetLong("Nombre_de_manche");
    }
  }
  const double note1 = NoteAt(*this, c.note1, row);
  const double note2 = NoteAt(*this, c.note2, row);
  // With one jump planned, the total is the first note even if a second is filled in. Otherwise
  // 120.5 and 118.0 give 238.5, and one present note counts alone; with neither, the second jump's
  // mark becomes the total.
  double total;
  if (jumps == 1)
    total = note1;
  else if (Present(note1) && Present(note2))
    total = note1 + note2;
  else
    total = Present(note1) ? note1 : note2;
  if (c.note >= 0) SetDoubleAt(c.note, row, total);

  const CString discipline = GetDiscipline();
  // Other disciplines get the Note total alone; their chrono values are not touched here.
  if (discipline != "S" && discipline != "SEQ") return;
  SetLongAt(c.runs.sautChrono1, row, JumpChrono(note1));
  if (jumps != 1) SetLongAt(c.runs.sautChrono2, row, JumpChrono(note2));
  // A copy, so that setting nbManches leaves the shared lookup unchanged. A jump count other than
  // 1 is treated as two runs.
  RunColumns runs = c.runs;
  runs.nbManches = jumps == 1 ? 1 : 2;
  ComputeCumulTimeSaut(row, runs);
}

// Keeps the ranks from 1 to starters; a missing column, a null or a rank below 1 drops the row.
// The limit is on the rank, not on the number of rows: with starters at 30, two riders ranked 30
// both stay.
void CSqlTableChrono::KeepBestClt1(int starters) {
  const int clt1 = FindColumn("Clt1");
  std::vector<int> kept, dropped;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t rank = clt1 >= 0 && !IsNullAt(clt1, row) ? GetLongAt(clt1, row) : -1;
    (rank >= 1 && rank <= starters ? kept : dropped).push_back(row);
  }
  RemoveRowsAtEnd(kept, dropped);
}
