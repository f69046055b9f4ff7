// The forerunners' season services: the events of a level, the season
// list with last season's carried entries, the diploma rule, the progress
// window and the current event kept across the computations.
#include <cstdlib>
#include <memory>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "points/Ouvreurs.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

// Gathers the rules and database services that the season computations build on. A season list
// starts from last season's carried entries, is then completed or overwritten through Set, and is
// finally written as one replacement of the stored list. The helpers beside it check diplomas and
// instructor codes, build SQL fragments and load the events of a level. CurrentEventKeeper
// surrounds computations that load other events, and RunOuvreurChallengeMode chooses the
// computation from a text key.
std::vector<CString> DiplomesOuvreurExclus() {
  const CString value = GetProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", "SA, AF, SN, SE, NN");
  std::vector<CString> pieces;
  int start = 0;
  // The bound includes the length itself, so an empty value, or the end of "SA,", still gets one
  // pass and leaves through the break.
  while (start <= value.GetLength()) {
    const int comma = value.Find(',', start);
    CString piece = comma < 0 ? value.Mid(start) : value.Mid(start, comma - start);
    piece.Trim();
    if (comma < 0) {
      if (!piece.IsEmpty()) pieces.push_back(piece);
      break;
    }
    // Inner pieces are kept even when empty: "SA,,AF" gives three. The empty one excludes nothing,
    // since IsDiplomeOuvreurAllowed refuses an empty diploma before comparing.
    pieces.push_back(piece);
    start = comma + 1;
  }
  return pieces;
}

bool IsDiplomeOuvreurAllowed(const char* diplome) {
  const CString d(diplome ? diplome : "");
  if (d.IsEmpty()) return false;
  for (const CString& piece : DiplomesOuvreurExclus())
    if (piece == d) return false;
  return true;
}

int InstructorNumberOf(const CString& code) {
  if (code.Left(3) != "MON") return -1;
  const CString digits = code.Mid(3);
  // Nine digits at most keep the value within an int: 999999999 fits, while ten digits could
  // overflow in atoi.
  if (digits.IsEmpty() || digits.GetLength() > 9) return -1;
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return -1;
  return std::atoi(digits);
}

CString SqlInstructorCode(const CSqlEngine* engine, const char* matricColumn) {
  const CString column(matricColumn);
  // Without an engine the SQLite form is returned.
  const int kind = engine ? engine->GetKind() : SqlEngineSqlite;
  if (kind == SqlEngineSqlite) return "('MON' || " + column + ")";
  // On SQL Server, "+" between text and a number would try to convert 'MON' to a number, hence the
  // cast; char(8) pads with blanks, which rtrim removes so that 123 gives 'MON123'.
  if (kind == SqlEngineSqlServer) return "('MON' + rtrim(cast(" + column + " as char(8))))";
  return "concat('MON', " + column + ")";
}

namespace {
// Cuts the items into comma-separated lists: 1200 items with a size of 500 give lists of 500, 500
// and 200. No items give no list, so callers that loop over the result never send an empty In ().
// The size must be above zero, or the outer loop would not advance.
template <typename T, typename Write>
std::vector<CString> Chunks(const std::vector<T>& items, size_t size, Write write) {
  std::vector<CString> lists;
  for (size_t first = 0; first < items.size(); first += size) {
    CString list;
    for (size_t i = first; i < items.size() && i < first + size; ++i) {
      if (i > first) list += ",";
      list += write(items[i]);
    }
    lists.push_back(list);
  }
  return lists;
}
}  // namespace

std::vector<CString> InLists(const std::vector<int>& numbers, size_t size) {
  return Chunks(numbers, size, [](int n) { return FormatInt("%-d", n); });
}

std::vector<CString> InLists(const std::vector<CString>& texts, size_t size) {
  return Chunks(texts, size, [](const CString& t) { return "'" + SqlEscapeQuotes(t) + "'"; });
}

// On false, `handicap` is left as the caller had it; this also goes for "Gr.5" and "Gr.7", which
// are not in the table.
bool OuvreurGroupHandicap(const CString& group, double& handicap) {
  static const struct {
    const char* label;
    double handicap;
  } kGroups[] = {{"Elite", 0}, {"Gr.1", 1}, {"Gr.2", 2}, {"Gr.3", 3},
                 {"Gr.4", 4},  {"Gr.6", 6}, {"Gr.8", 8}};
  for (const auto& g : kGroups)
    if (group == g.label) {
      handicap = g.handicap;
      return true;
    }
  return false;
}

// ---- the events of a level

void ReportLevelCount(const char* level, int found, int expected) {
  AfxMessageBox("Erreur Niveau "_w + CString(level) + " : " + FormatInt("%-d", found) + " au lieu de " +
                    FormatInt("%-d", expected) + " !",
                MB_OK);
}

// The result is never null: without an engine or an Evenement table it comes back without having
// been queried. Only the level of race 1 decides whether an event belongs. The order by code
// matters to AddOuvreursCourses, where the later event wins a tie.
std::unique_ptr<CSqlTable> CSqlTableChrono::LoadEvenementsNiveau(const char* level) {
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  auto events = std::make_unique<CSqlTable>(evenement ? *evenement : CSqlTable(), false);
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine || !evenement) return events;
  const CString sql = "Select a.* from Evenement a, Epreuve b Where a.Code = b.Code_evenement "
                      "And b.Code_epreuve = 1 And b.Code_niveau = '" + SqlEscapeQuotes(level) +
                      "' And a.Code_saison = '" + SqlEscapeQuotes(m_base->GetCodeSaisonBase()) +
                      "' Order by a.Code ";
  engine->SelectInto(events.get(), sql, true, -1);
  return events;
}

// ---- the season list

OuvreurSeasonList::OuvreurSeasonList(CBase* base, const char* type) : m_base(base), m_type(type) {
  // List codes are consecutive season numbers: if the next season is "2025", this list is 2025 and
  // the previous one 2024.
  const int liste = base ? std::atoi(base->GetSaisonSuivante()) : 0;
  m_liste = FormatInt("%-d", liste);
  m_previous = FormatInt("%-d", liste - 1);
}

bool OuvreurSeasonList::CarryOverPreviousList() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return false;
  // An entry that was itself carried is not carried again, so a handicap
  // lasts at most one season without a new result.
  const CString sql = "Select Code_coureur, Pts From Classement_Coureur Where Code_liste = " + m_previous +
                      " And Type_classement = '" + SqlEscapeQuotes(m_type) +
                      "' And Pts Is Not Null And Pts <= 6 And (Pen Is Null Or Pen <> '*') "
                      "And Code_coureur Not In (Select " + SqlInstructorCode(engine, "Matric") +
                      " From Moniteur Where Kle = '4') Order By Code_coureur";
  // The statement tests Pen for null explicitly because in SQL a null is neither equal nor unequal
  // to '*', and Write stores null for each earned entry; without the test they would all be lost.
  std::unique_ptr<CSqlTable> rows(engine->SelectTable(sql));
  if (!rows) return false;
  for (int r = 0; r < rows->GetNbRows(); ++r) {
    Set(rows->GetStringAt(0, r), rows->GetDoubleAt(1, r));
    // Set has just cleared the mark, and back() is its entry only if the code was new. This must
    // therefore run on an empty list, before the season's own results, and relies on one row per
    // competitor.
    m_entries.back().carried = true;
  }
  return true;
}

// The pointer leads into the vector, so a later Set that adds an entry can invalidate it.
const OuvreurSeasonList::Entry* OuvreurSeasonList::Find(const CString& code) const {
  auto it = m_index.find(code.str());
  return it == m_index.end() ? nullptr : &m_entries[it->second];
}

// A known code keeps its position and has its values overwritten. The carried mark is cleared, so
// a new result turns a carried entry into an earned one, which may be carried again next season.
void OuvreurSeasonList::Set(const CString& code, double pts, bool hasPts) {
  auto known = m_index.emplace(code.str(), m_entries.size());
  if (known.second) m_entries.push_back(Entry{code});
  Entry& entry = m_entries[known.first->second];
  entry.pts = pts;
  entry.hasPts = hasPts;
  entry.carried = false;
}

bool OuvreurSeasonList::Write() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return false;
  // The deletion comes first in the same batch, so an empty list clears the stored one.
  std::vector<CString> statements = {"Delete from Classement_Coureur Where Type_classement = '" +
                                     SqlEscapeQuotes(m_type) + "' And Code_liste = " + m_liste};
  constexpr size_t kPerStatement = 200;
  // 450 entries give three inserts, of 200, 200 and 50 rows.
  for (size_t first = 0; first < m_entries.size(); first += kPerStatement) {
    CString sql = "Insert Into Classement_Coureur (Code_coureur, Type_classement, Code_liste, Pts, Pen) Values ";
    for (size_t i = first; i < m_entries.size() && i < first + kPerStatement; ++i) {
      const Entry& e = m_entries[i];
      if (i > first) sql += ", ";
      // The '*' written to Pen is the mark by which next season's CarryOverPreviousList recognises
      // a carried entry and leaves it out.
      sql += "('" + SqlEscapeQuotes(e.code) + "', '" + SqlEscapeQuotes(m_type) + "', " + m_liste + ", " +
             (e.hasPts ? FormatDouble("%-.6lf", e.pts) : CString("null")) + ", " +
             (e.carried ? "'*'" : "null") + ")";
    }
    statements.push_back(sql);
  }
  CString reason;
  if (ExecuteAllOrNothing(engine, statements, &reason)) return true;
  AfxMessageBox("La liste des ouvreurs "_w + m_type + " " + m_liste +
                    " n'a pas été écrite, la liste précédente reste en place : "_w + reason,
                MB_OK);
  return false;
}

// ---- the progress window and the current event

OuvreurProgress::OuvreurProgress(CBase* base, HWND parent, const CString& title)
    : m_log(base ? base->OpenProgressLog(parent, title) : nullptr) {}

void OuvreurProgress::AddLine(const CString& text) {
  if (m_log) m_log->AddLine(text);
}

void OuvreurProgress::ModifyLine(const CString& text) {
  if (m_log) m_log->ModifyLine(text);
}

// Must be created before the first other event is loaded, since it notes the values current at
// that moment.
CurrentEventKeeper::CurrentEventKeeper(CBase* base)
    : m_base(base), m_code(base ? base->GetCodeEvenement() : -1), m_manche(base ? base->GetManche() : 1) {}

CurrentEventKeeper::~CurrentEventKeeper() {
  if (!m_base) return;
  m_base->LoadEvenement(m_code);
  m_base->LoadEpreuves(m_code);
  m_base->GetNombreManches();
  // The run is put back last, once the event it belongs to is loaded again.
  m_base->SetManche(m_manche);
}

// A key that matches none of the named modes is itself taken as a list type, such as "KLE_ALP".
// The season code is used only by that case and the recap.
void RunOuvreurChallengeMode(CSqlTableChrono& table, const CString& mode, bool orderByCode) {
  CBase* base = table.GetBase();
  const CString liste = base ? base->GetSaisonSuivante() : CString();
  if (mode.IsEmpty()) return;
  if (mode == "1") table.ComputeOuvreursAlpins(orderByCode);
  else if (mode == "2") table.ComputeOuvreursFond();
  else if (mode == "3") table.ComputeOuvreursSnowboard();
  else if (mode == "4") table.ComputeOuvreursSkiercross();
  else if (mode == "INTER") table.ComputeNouveauxOuvreursAlpins();
  else if (mode == "INTER_SURF") table.ComputeNouveauxOuvreursSnowboard();
  else if (mode == "KLE_OUVREUR") table.LoadOuvreurMoniteur();
  else if (mode == "KLE_OUVREUR_RECAP") table.LoadOuvreurRecap(liste);
  else table.LoadOuvreurClassement(mode, liste);
}
