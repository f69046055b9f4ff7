/*
 * Works out categories and points for the cached Resultat rows and prepares the matching database
 * updates. Each Compute function changes the cached cells row by row while an Updates object
 * gathers the same values by event, then answers them as writes without running them. The two
 * Update functions pass those writes to RunAll, which executes all or none. Points come either
 * from the pupils' table, with a medal level, or from the Classement_Coureur lists, depending on
 * the event's activity.
 */
#include "sources/CompetitorUpdates.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "results/WriteBack.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

// Shows the wait cursor for the life of the object, so every return of a Compute function puts the
// former one back. It is not copyable, as a copy would restore the cursor too early.
class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

// A null window means that no progress is shown; the row number is the index, starting at 0.
void Progress(CWnd* window, int row) {
  if (window) window->SetWindowText(FormatInt("Traitement Ligne %-ld", row));
}

void Done(CWnd* window) {
  if (window) window->SetWindowText("Traitement Effectué ..."_w);
}

// They differ on an empty text: Quoted writes an empty string, as for Categ, and QuotedOrNull
// writes null, as for Niveau.
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }
CString QuotedOrNull(const CString& text) { return text.IsEmpty() ? CString("null") : Quoted(text); }

// One grouped update per event the cached rows belong to.
class Updates {
 public:
  // The columns are fixed here for all rows, and each Add must give its values in this same order.
  explicit Updates(std::vector<CString> columns) : m_columns(std::move(columns)) {}
  void Add(const CSqlTable& resultat, int row, std::vector<CString> values) {
    const CString event = resultat.GetString("Code_evenement", row);
    // A row is found again by its competitor code, which may occur in several events, so each
    // event gets an update of its own, limited by its Code_evenement condition.
    auto it = m_byEvent.find(event.str());
    if (it == m_byEvent.end()) {
      it = m_byEvent.emplace(event.str(), CompetitorUpdate("Resultat", m_columns, "Code_evenement = " + SqlValueOrNull(event)))
               .first;
      // The row count of the whole table is an upper bound for one event.
      it->second.Reserve(resultat.GetNbRows());
    }
    it->second.Add(resultat.GetString("Code_coureur", row), std::move(values));
  }
  SqlWrites Writes(const CSqlEngine* engine) const {
    SqlWrites out;
    for (const auto& [event, update] : m_byEvent) out.Add(update.Writes(engine));
    return out;
  }

 private:
  std::vector<CString> m_columns;
  std::map<std::string, CompetitorUpdate> m_byEvent;
};

// Pts by Code_coureur of a list type and list, for the given codes: one
// statement per few hundred codes.
std::unordered_map<std::string, CString> ListPoints(CSqlEngine* engine, const CString& type, const CString& liste,
                                                    const std::vector<CString>& codes) {
  std::unordered_map<std::string, CString> points;
  points.reserve(codes.size());
  constexpr size_t kChunk = 250;
  // 600 codes make three statements, of 250, 250 and 100 codes. Without codes the loop does not
  // run, so an empty "In ()" is never sent.
  for (size_t first = 0; first < codes.size(); first += kChunk) {
    CString in;
    for (size_t i = first; i < codes.size() && i < first + kChunk; ++i) in += (i > first ? "," : "") + Quoted(codes[i]);
    std::unique_ptr<CSqlTable> rows(engine->SelectTable(
        "Select Code_coureur, Pts From Classement_Coureur Where Type_Classement = " + Quoted(type) +
        " And Code_liste = " + FormatInt("%-d", std::atoi(liste)) + " And Code_coureur In (" + in + ")"));
    // A statement that gives no table is passed over: its codes are then absent from the map,
    // which the caller treats like a competitor without points. A null Pts is kept as an empty
    // text.
    for (int r = 0; rows && r < rows->GetNbRows(); ++r)
      points[rows->GetStringAt(0, r).str()] = rows->IsNullAt(1, r) ? CString() : rows->GetStringAt(1, r);
  }
  return points;
}

// False without an engine too, and then the error text is left as it was.
bool RunAll(CBase* base, const SqlWrites& writes, CString* error) {
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return false;
  return ExecuteAllOrNothing(engine, writes, error);
}

const CSqlEngine* EngineOf(CBase* base) { return base ? base->GetEngine() : nullptr; }

}  // namespace

SqlWrites ComputeCategFromCategorieBase(CBase* base, CWnd* window) {
  WaitCursor wait;
  CSqlTable* resultat = base ? base->GetTable("Resultat") : nullptr;
  CSqlTable* categories = base ? base->GetTableCategorieBase() : nullptr;
  if (!resultat) return {};
  Updates updates({"Categ", "An"});
  const int an = resultat->FindColumn("An");
  for (int r = 0; r < resultat->GetNbRows(); ++r) {
    const CString sexe = resultat->GetString("Sexe", r);
    // A null year reads as 0 here, which is why the next test asks for null separately: it would
    // otherwise be expanded like a typed 00.
    int year = resultat->GetLongAt(an, r, 0);
    if (!resultat->IsNullAt(an, r) && year >= 0 && year <= 99) {
      year = ExpandYear(year);
      resultat->SetLongAt(an, r, year);
    }
    CString categ;
    for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
      const CString rowSexe = categories->GetString("Sexe", c);
      // Only M and F rows exclude the other sex; a row with any other value goes on to the year
      // test for everyone.
      if ((rowSexe == "M" || rowSexe == "F") && rowSexe != sexe) continue;
      if (categories->GetLong("An_min", c) <= year && year <= categories->GetLong("An_max", c)) {
        categ = categories->GetString("Code", c);
        // The first fitting row wins, so the order of the category rows matters where their years
        // overlap.
        break;
      }
    }
    resultat->SetString("Categ", r, categ);
    // The year written is the expanded one, as in the cached cell; a null year is written back as
    // null.
    updates.Add(*resultat, r, {Quoted(categ), resultat->IsNullAt(an, r) ? CString("null") : FormatInt("%-d", year)});
    Progress(window, r);
  }
  Done(window);
  return updates.Writes(EngineOf(base));
}

// Two separate paths: a KLE event takes each pupil's points and medal level and returns early, any
// other event looks its competitors up in one or more points lists. Nothing is computed or written
// unless the three tables and the engine are there.
SqlWrites ComputePointsFromList(CBase* base, CWnd* window) {
  WaitCursor wait;
  CSqlTable* resultat = base ? base->GetTable("Resultat") : nullptr;
  CSqlTable* evenements = base ? base->GetTable("Evenement") : nullptr;
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!resultat || !evenements || !epreuves || !engine) return {};
  const CSqlRecord& evenement = evenements->GetRecord();
  const CSqlRecord& epreuve = epreuves->GetRecord();
  const CString activite = RecordText(evenement, "Code_activite");
  const CString saison = RecordText(evenement, "Code_saison");
  const CString entite = RecordText(evenement, "Code_entite");
  CString liste = RecordText(evenement, "Code_liste");
  // ListPoints turns this text into a number, and an empty one would ask for list 0.
  if (liste.IsEmpty()) liste = "-1";
  const CString discipline = RecordText(epreuve, "Code_discipline");
  const CString grille = RecordText(epreuve, "Code_grille_categorie");
  const bool kle = activite == "KLE";

  if (kle) {
    // Niveau and Ordre_niveau too: the medal scale of the discipline.
    base->LoadMedailles(discipline, saison);
    CSqlTable* medailles = base->GetTable("Medaille");
    const char* column = discipline == "L" ? "Point_talpin" : "Point";
    Updates updates({"Point", "Niveau", "Ordre_niveau"});
    CSqlTable* pistara = base->GetTable("Pistara");
    // Turns a competitor code into the pupil code used as key: KLE123 gives 123, VSN1234 gives
    // L000001234, padded to nine digits. Any other prefix gives an empty text, and the row is then
    // not looked up.
    auto pupilOf = [&](int r) {
      const CString code = resultat->GetString("Code_coureur", r);
      if (code.Left(3) == "KLE") return code.Mid(3);
      if (code.Left(3) == "VSN") return FormatInt("L%09d", std::atoi(code.Mid(3)));
      return CString();
    };
    // Without the membership database the circuit's pupils are read at once.
    const bool membership = base->GetMembershipEngine() != nullptr;
    std::unordered_map<std::string, CString> circuit;
    if (!membership) {
      std::vector<CString> pupils;
      for (int r = 0; r < resultat->GetNbRows(); ++r)
        if (!pupilOf(r).IsEmpty()) pupils.push_back(Quoted(pupilOf(r)));
      constexpr size_t kChunk = 250;
      for (size_t first = 0; first < pupils.size(); first += kChunk) {
        CString in;
        for (size_t i = first; i < pupils.size() && i < first + kChunk; ++i) in += (i > first ? "," : "") + pupils[i];
        std::unique_ptr<CSqlTable> rows(
            engine->SelectTable(CString("Select Code, ") + column + " From Pistara Where Code In (" + in + ")"));
        // A pupil whose points are null is still entered, with an empty text, so that it counts as
        // found; for a repeated code the first row is kept.
        for (int p = 0; rows && p < rows->GetNbRows(); ++p)
          circuit.emplace(rows->GetStringAt(0, p).str(), rows->IsNullAt(1, p) ? CString() : rows->GetStringAt(1, p));
      }
    }
    for (int r = 0; r < resultat->GetNbRows(); ++r) {
      const CString code = resultat->GetString("Code_coureur", r);
      // Emptied before the search, so a competitor who is not found ends with null points and not
      // with those of an earlier computation.
      resultat->SetNull("Point", r);
      const CString pupil = pupilOf(r);
      if (membership && code.Left(3) == "VSN") {
        CString member = FormatInt("L%-d", std::atoi(code.Mid(3)));
        NormalizeMemberCode(base, member);
      }
      bool found = false;
      CString points;
      if (!pupil.IsEmpty() && !membership) {
        auto it = circuit.find(pupil.str());
        found = it != circuit.end();
        if (found) points = it->second;
      } else if (!pupil.IsEmpty() && pistara) {
        // The membership database is read pupil by pupil.
        CSqlRecord& record = pistara->GetRecord();
        // The same record is used for every pupil, so its Code is compared with the one asked for
        // before its points are taken.
        found = LoadPupilByCode(base, record, pupil) && RecordText(record, "Code") == pupil;
        if (found) points = RecordText(record, column);
      }
      if (found) {
        resultat->SetString("Point", r, points);
        int ordre = 0;
        // Without a medal table the level is empty and its order 0.
        const CString niveau = medailles ? GetLevelFromPoints(points, *medailles, ordre) : CString();
        resultat->SetString("Niveau", r, niveau);
        resultat->SetLong("Ordre_niveau", r, ordre);
      }
      // The values are read back from the cached row, so the database receives what the cache
      // holds, also for a pupil who was not found.
      updates.Add(*resultat, r,
                  {SqlValueOrNull(resultat->GetString("Point", r)), QuotedOrNull(resultat->GetString("Niveau", r)),
                   SqlValueOrNull(resultat->GetString("Ordre_niveau", r))});
      Progress(window, r);
    }
    Done(window);
    return updates.Writes(EngineOf(base));
  }

  const CString type = GetCodePointsDiscipline(entite, grille, discipline, activite);
  std::vector<CString> codes;
  // One code per row, in row order and without skipping any: the last loop relies on codes[r]
  // belonging to row r.
  for (int r = 0; r < resultat->GetNbRows(); ++r) codes.push_back(resultat->GetString("Code_coureur", r));
  const bool four = type == "FFU" || type == "FPU" || type == "FBU" || type == "FOU";
  // The points of every list to read, read once for all the competitors.
  std::map<std::string, std::unordered_map<std::string, CString>> lists;
  if (four) {
    for (const char* t : {"FFU", "FPU", "FBU", "FOU"}) lists[t] = ListPoints(engine, t, liste, codes);
  } else if (type == "FAU") {
    // The FAE licences read the AAU list, the others the FAU list.
    std::vector<CString> fae, others;
    // This split and the choice of list in the last loop follow the same rule and must change
    // together; otherwise a code would be looked up in a list it was not read for.
    for (const CString& code : codes) (code.Left(3) == "FAE" ? fae : others).push_back(code);
    lists["FAU"] = ListPoints(engine, "FAU", liste, others);
    lists["AAU"] = ListPoints(engine, "AAU", liste, fae);
  } else {
    lists[type.str()] = ListPoints(engine, type, liste, codes);
  }
  auto find = [&](const char* t, const CString& code) {
    // A list that was not read is created empty by the brackets, so the lookup gives an empty text
    // instead of failing.
    const auto& points = lists[t];
    auto it = points.find(code.str());
    return it == points.end() ? CString() : it->second;
  };
  Updates updates({"Point"});
  for (int r = 0; r < resultat->GetNbRows(); ++r) {
    const CString& code = codes[r];
    CString point;
    if (four) {
      // The greatest of the four lists is kept: 40, 55, 30 and 10 give 55.
      for (const char* t : {"FFU", "FPU", "FBU", "FOU"}) point = MaxNumericText(point, find(t, code));
    } else {
      point = find(code.Left(3) == "FAE" && type == "FAU" ? "AAU" : type.str().c_str(), code);
    }
    if (point.IsEmpty())
      resultat->SetNull("Point", r);
    else
      resultat->SetString("Point", r, point);
    // An empty result is written as null, like the cached cell above, so old points do not remain
    // in the database.
    updates.Add(*resultat, r, {SqlValueOrNull(point)});
    Progress(window, r);
  }
  Done(window);
  return updates.Writes(EngineOf(base));
}

bool UpdateCategFromCategorieBase(CBase* base, CWnd* window, CString* error) {
  // The values are worked out before the first write, so after a refusal the cached rows already
  // hold the new ones while the database keeps the old; the points function below behaves alike.
  return RunAll(base, ComputeCategFromCategorieBase(base, window), error);
}

bool UpdatePointsFromList(CBase* base, CWnd* window, CString* error) {
  return RunAll(base, ComputePointsFromList(base, window), error);
}

CString GetLevelFromPoints(const CString& points, const CSqlTable& medailles, int& ordre) {
  ordre = 0;
  if (points.IsEmpty()) return CString();
  const double value = std::atof(points);
  // The rows must be in rising order of Borne_sup, since the first bound reached decides. With
  // bounds 20, 50 and 100, 35 points stop at row 1 and give order 99; exactly 50 stays in that
  // row, and 120 finds none.
  for (int r = 0; r < medailles.GetNbRows(); ++r)
    if (medailles.GetDouble("Borne_sup", r) >= value) {
      ordre = 100 - r;
      return medailles.GetString("Libelle", r);
    }
  return CString();
}
