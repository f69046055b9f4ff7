/*
 * Turns the rows of a race grid into the event's races in the database, and decides what each race
 * takes from the form. WriteRaces deletes, renumbers and then saves, reporting each write to a
 * callback that can stop it; KeepRaceNumbers belongs after a successful commit. CFormRace picks
 * between the form's value and a race's own by comparing both with the cached rows. FollowRaceOne
 * has to run before FollowRaceOneCached, because both take race 1's loaded value from the same
 * cache and the second overwrites it. CHeaderSave wraps such writes from its constructor to Finish
 * and remembers the first refusal.
 */
#include "setup/HeaderSave.h"

#include <cstdlib>
#include <optional>

#include "frame/ReferenceSchema.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"

namespace {

// Below every race number a table holds: where a race that changes its
// number waits for the others to leave theirs.
constexpr int kParked = -1000000;

}  // namespace

bool IsRaceRowEmpty(const CSqlTable& races, int row) {
  // The origin is left out of the test, so a row whose cells were all cleared counts as empty even
  // though it came from a race; WriteRaces then skips it and deletes that race.
  const int origin = races.FindColumn(kRaceRowOrigin);
  for (int c = 0; c < races.GetNbColumns(); ++c)
    if (c != origin && !races.IsNullAt(c, row)) return false;
  return true;
}

void WriteRaces(CSqlEngine* engine, const CString& event, CSqlTable& races, CSqlTable& cached,
                const CSqlRecord& newRace, const std::function<void(CSqlTable&, int, int, bool)>& fill,
                const std::function<bool(bool, const CString&)>& step, std::vector<int>& numbers) {
  const int origin = races.FindColumn(kRaceRowOrigin);
  numbers.assign(static_cast<size_t>(races.GetNbRows()), 0);
  CString kept, moving, renumbered;
  int i = 0;
  // Numbers count filled rows only. With origins 1, 3, 2 the rows become 1, 2, 3: `kept` is "1, 3,
  // 2", `moving` is "3, 2", and `renumbered` sends -1000003 to 2 and -1000002 to 3.
  for (int r = 0; r < races.GetNbRows(); ++r) {
    if (IsRaceRowEmpty(races, r)) continue;
    numbers[static_cast<size_t>(r)] = ++i;
    // An added row has its number by now but no old one, so it enters none of the three lists.
    if (origin < 0 || races.IsNullAt(origin, r)) continue;
    const int from = races.GetLongAt(origin, r);
    kept += (kept.IsEmpty() ? "" : ", ") + FormatInt("%-d", from);
    if (from == i) continue;
    moving += (moving.IsEmpty() ? "" : ", ") + FormatInt("%-d", from);
    renumbered += FormatInt(" When %-d", kParked - from) + FormatInt(" Then %-d", i);
  }
  // The deletion compares old numbers, so it has to come before the renumbering. With no race kept
  // the Not In part is dropped, as an empty list is not valid SQL, and every race above 0 goes.
  const CString where = " Where Code_evenement = " + event;
  for (const std::string& table : schema::RaceTables())
    if (!step(engine->Execute("Delete From " + CString(table.c_str()) + where + " And Code_epreuve > 0" +
                              (kept.IsEmpty() ? CString() : " And Code_epreuve Not In (" + kept + ")")),
              "la suppression des courses retirées"_w))
      return;
  // The races that move are parked on numbers no race has, then take their
  // own: no two rows meet on one key whatever the order of the moves.
  for (const std::string& table : schema::RaceTables()) {
    if (moving.IsEmpty()) break;
    const CString t(table.c_str());
    // Race 3 is parked on -1000000 - 3 = -1000003. The Case of the second statement lists these
    // parked values, and its Where limits it to them: a row outside the Case would get a null
    // number.
    if (!step(engine->Execute("Update " + t + FormatInt(" Set Code_epreuve = %-d - Code_epreuve", kParked) + where +
                              " And Code_epreuve In (" + moving + ")") &&
                  engine->Execute("Update " + t + " Set Code_epreuve = Case Code_epreuve" + renumbered + " End" +
                                  where + FormatInt(" And Code_epreuve < %-d", kParked)),
              "la renumérotation des courses"_w))
      return;
  }
  const int cachedCode = cached.FindColumn("Code_epreuve");
  CSqlTable work(cached, false);
  CSqlRecord row(cached.GetRecord());
  for (int r = 0; r < races.GetNbRows(); ++r) {
    const int number = numbers[static_cast<size_t>(r)];
    if (number == 0) continue;
    // Looks up the cached row by the old number, since the cache still holds the races as loaded.
    // When none is found `from` stays -1, and the race is built from `newRace` and passed to
    // `fill` as added.
    int from = -1;
    for (int k = 0; origin >= 0 && cachedCode >= 0 && !races.IsNullAt(origin, r) && k < cached.GetNbRows(); ++k)
      if (cached.GetLongAt(cachedCode, k) == races.GetLongAt(origin, r)) from = k;
    if (from >= 0) {
      cached.LoadRow(from, &row);
      work.AddRow(&row);
    } else {
      work.AddRow(&newRace);
    }
    const int w = work.GetNbRows() - 1;
    // The new number is set before `fill` runs, so the callback sees the race under its final
    // number.
    work.SetLong("Code_epreuve", w, number);
    fill(work, w, r, from < 0);
    if (!step(engine->Save(&work, w), FormatInt("la course %-d", number))) return;
  }
}

void KeepRaceNumbers(CSqlTable& races, const std::vector<int>& numbers) {
  const int origin = races.FindColumn(kRaceRowOrigin);
  // Once the origins hold the new numbers, a second save from the same rows starts from what the
  // database now contains. Empty rows have number 0 and keep their origin.
  for (int r = 0; origin >= 0 && r < races.GetNbRows() && r < static_cast<int>(numbers.size()); ++r)
    if (numbers[static_cast<size_t>(r)] > 0) races.SetLongAt(origin, r, numbers[static_cast<size_t>(r)]);
}

namespace {

CString TextOf(const CSqlRecord& record, const char* column) {
  const CSqlData* v = record.GetValue(column);
  return v && !v->IsNull() ? record.GetString(column) : CString();
}

CString TextAt(const CSqlTable& t, const char* column, int row) {
  // A row of -1 is accepted and gives an empty text; CFormRace relies on this when the form's race
  // is not among the cached rows.
  return row >= 0 && t.FindColumn(column) >= 0 && !t.IsNull(column, row) ? t.GetString(column, row) : CString();
}

// Days from a fixed day of a date's text (dd/mm/yyyy or year first), or a
// null value.
std::optional<int> DayOf(const CString& text) {
  if (text.IsEmpty()) return std::nullopt;
  CSqlDate d;
  d.Set(text);
  if (d.IsNull()) return std::nullopt;
  return d.GetDayNumber();
}

}  // namespace

// Both arguments are kept by reference and `m_loaded` is a row index, so the form and the table
// must outlive this object and the rows must keep their order.
CFormRace::CFormRace(const CSqlRecord& form, const CSqlTable& cached) : m_form(form), m_cached(cached) {
  const CString own = TextOf(form, "Code_epreuve");
  const int code = cached.FindColumn("Code_epreuve");
  for (int r = 0; !own.IsEmpty() && code >= 0 && r < cached.GetNbRows(); ++r)
    if (!cached.IsNullAt(code, r) && cached.GetLongAt(code, r) == std::atoi(own)) m_loaded = r;
}

bool CFormRace::Is(const CSqlTable& races, int row) const {
  const int origin = races.FindColumn(kRaceRowOrigin);
  const CString own = TextOf(m_form, "Code_epreuve");
  return origin >= 0 && !own.IsEmpty() && !races.IsNullAt(origin, row) &&
         races.GetLongAt(origin, row) == std::atoi(own);
}

CString CFormRace::Value(const char* column, const CSqlTable& work, int w, bool formRace, bool added) const {
  const CString typed = TextOf(m_form, column);
  if (formRace || added) return typed;
  const CString own = TextAt(work, column, w);
  const CString loaded = TextAt(m_cached, column, m_loaded);
  // If the form's race was loaded with 800 and now says 900, a race holding 800 takes 900 and one
  // holding 750 keeps it. Emptying the field spreads in the same way.
  return m_loaded >= 0 && typed != loaded && own == loaded ? typed : own;
}

CString CFormRace::Date(const CSqlTable& work, int w, bool formRace, bool added, const CString& typed) const {
  const CString form = TextOf(m_form, "Date_epreuve");
  const CString own = TextAt(work, "Date_epreuve", w);
  // Dates are compared as day numbers, so the same day written in two formats is not taken for a
  // change.
  const std::optional<int> formDay = DayOf(form), loadedDay = DayOf(TextAt(m_cached, "Date_epreuve", m_loaded)),
                           ownDay = DayOf(own), typedDay = DayOf(typed);
  if (added) return typedDay ? typed : form;
  const bool retyped = typedDay && typedDay != ownDay;
  // For the form's own race a date changed in the form wins over one typed in its row.
  if (formRace) return formDay != loadedDay || !retyped ? form : typed;
  if (retyped) return typed;
  if (!ownDay) return form;
  if (!formDay || !loadedDay || *formDay == *loadedDay) return own;
  CSqlDate moved;
  // A form date moved from the 10th to the 12th takes a race of the 11th to the 13th.
  moved.SetDayNumber(*ownDay + *formDay - *loadedDay);
  CString out;
  return moved.Format(out);
}

namespace {

int RaceOneRow(const CSqlTable& cached) {
  const int code = cached.FindColumn("Code_epreuve");
  for (int r = 0; code >= 0 && r < cached.GetNbRows(); ++r)
    if (!cached.IsNullAt(code, r) && cached.GetLongAt(code, r) == 1) return r;
  return -1;
}

}  // namespace

CString FollowRaceOne(const CString& event, const CSqlTable& cached, const char* column, const CString& value) {
  const CString loaded = TextAt(cached, column, RaceOneRow(cached));
  if (RaceOneRow(cached) < 0 || loaded == value || value.IsEmpty()) return CString();
  return "Update Epreuve Set " + CString(column) + " = " + FormatInt("%-d", std::atoi(value)) +
         " Where Code_evenement = " + event + " And Code_epreuve > 1 And " + CString(column) +
         (loaded.IsEmpty() ? CString(" Is Null") : FormatInt(" = %-d", std::atoi(loaded)));
}

void FollowRaceOneCached(CSqlTable& cached, const char* column, const CString& value) {
  const int one = RaceOneRow(cached);
  if (one < 0 || cached.FindColumn(column) < 0) return;
  // Copied before the loop, which overwrites race 1's own cell while later rows still have to be
  // compared with the old value.
  const CString loaded = TextAt(cached, column, one);
  for (int r = 0; r < cached.GetNbRows(); ++r)
    if (r == one || TextAt(cached, column, r) == loaded) cached.SetString(column, r, value);
}

CHeaderSave::CHeaderSave(CSqlEngine* engine) : m_engine(engine) {
  // The engine's own box is held back: the refusal is said once, here.
  m_showErrors = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->ClearErrorText();
  m_transaction = engine->Begin();
}

// A save left without Finish (an early return) writes nothing.
CHeaderSave::~CHeaderSave() {
  if (m_finished) return;
  if (m_transaction) m_engine->Rollback();
  m_engine->SetShowErrors(m_showErrors);
}

bool CHeaderSave::Step(bool ok, const CString& what) {
  // The write passed as `ok` has already run when this is reached, so a caller must test Ok()
  // before making a further write. Consecutive writes under one name, such as one per race table,
  // are listed once.
  if (!m_refused.IsEmpty()) return false;
  if (!ok) m_refused = what;
  else if (m_written.empty() || m_written.back() != what) m_written.push_back(what);
  return ok;
}

bool CHeaderSave::Finish(const char* title) {
  // Set first, so that the destructor does not roll back or restore the error display a second
  // time.
  m_finished = true;
  if (Ok() && m_transaction && !m_engine->Commit()) m_refused = "la validation";
  // Read after the commit, to include its error, and before the rollback, which is a further call
  // on the engine.
  const CString why = m_engine->GetErrorText();
  m_engine->SetShowErrors(m_showErrors);
  if (Ok()) return true;
  const CString detail = why.IsEmpty() ? CString() : "\n" + why;
  if (m_transaction) {
    m_engine->Rollback();
    ShowMessageBox("Enregistrement impossible : "_w + m_refused +
                       " a été refusé(e) par la base de données, rien n'a été écrit !"_w + detail,
                   title, MB_OK | MB_ICONEXCLAMATION);
  } else {
    CString done;
    for (size_t i = 0; i < m_written.size(); ++i) done += (i ? ", " : "") + m_written[i];
    ShowMessageBox("Enregistrement interrompu : "_w + m_refused + " a été refusé(e) par la base de données ; déjà écrit : "_w +
                       (done.IsEmpty() ? CString("rien") : done) + detail,
                   title, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}
