// One save of a set-up dialog (race parameters, race headers, homologation
// pages): its writes in one transaction of the current engine, each named in
// French, so that a refusal rolls everything back and says which write the
// database refused. On an engine without transactions the writes stop at the
// first refusal and the message says what already went through.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"

class CSqlEngine;
class CSqlRecord;
class CSqlTable;

// The column of the race rows that keeps the number of the race a row was
// read from (null for a row added since), so that the rows of that race
// follow it when the races are numbered again.
inline constexpr const char* kRaceRowOrigin = "Code_epreuve";

// True when every cell of the race row but its origin is null.
bool IsRaceRowEmpty(const CSqlTable& races, int row);

// The event's races written from the race rows: the filled rows become the
// races 1, 2, ... in their order. The rows of the races no row holds any
// more go from every race table; those of a race whose number changes take
// the new one; then each race is its cached row (`cached`, the event's
// races as loaded), or a copy of `newRace` for a row added, with its new
// number, completed by `fill` (work table, its row, race row, added) and
// saved. Each write is reported to `step`, which stops the writes by
// answering false. `numbers` gets each race row's new number (0 for an
// empty row), which KeepRaceNumbers puts in the rows once it is committed.
void WriteRaces(CSqlEngine* engine, const CString& event, CSqlTable& races, CSqlTable& cached,
                const CSqlRecord& newRace, const std::function<void(CSqlTable&, int, int, bool)>& fill,
                const std::function<bool(bool, const CString&)>& step, std::vector<int>& numbers);
void KeepRaceNumbers(CSqlTable& races, const std::vector<int>& numbers);

// The form of a set-up dialog shows one race (`form`, its record: race 1 as
// loaded, or a new race); each other race has its own values. A value the
// form edits is that race's and a new race's; another race keeps its own,
// and follows the form only where it held what the form's race was loaded
// with and the form changed it. The form's date moves every race by as
// many days as it moved the form's race.
class CFormRace {
 public:
  // `cached`: the event's races as loaded.
  CFormRace(const CSqlRecord& form, const CSqlTable& cached);
  // True when the race row was read from the form's race.
  bool Is(const CSqlTable& races, int row) const;
  // The value of `column` for the race being written (`work`, row `w`, its
  // own values as loaded, or the form's for a new race).
  CString Value(const char* column, const CSqlTable& work, int w, bool formRace, bool added) const;
  // Its date: `typed` is the race row's date, which the person may have
  // changed from the race's own.
  CString Date(const CSqlTable& work, int w, bool formRace, bool added, const CString& typed) const;

 private:
  const CSqlRecord& m_form;
  const CSqlTable& m_cached;
  int m_loaded = -1;  // the form's race among the cached rows
};

// For a header that edits race 1's `column` (a number): the statement that
// gives `value` to the event's other races that held race 1's value as
// loaded (`cached`), empty when race 1 keeps its value; each other race
// keeps its own.
CString FollowRaceOne(const CString& event, const CSqlTable& cached, const char* column, const CString& value);
// The cached races of that statement given the value as written.
void FollowRaceOneCached(CSqlTable& cached, const char* column, const CString& value);

class CHeaderSave {
 public:
  explicit CHeaderSave(CSqlEngine* engine);
  ~CHeaderSave();
  CHeaderSave(const CHeaderSave&) = delete;
  CHeaderSave& operator=(const CHeaderSave&) = delete;

  // Records the outcome of one write; false once any write was refused, and
  // then the later ones are not recorded.
  bool Step(bool ok, const CString& what);
  bool Ok() const { return m_refused.IsEmpty(); }
  // Commits, or rolls back and shows the refusal under that title; true
  // when everything was written.
  bool Finish(const char* title);

 private:
  CSqlEngine* m_engine;
  bool m_showErrors;
  bool m_transaction;
  bool m_finished = false;
  std::vector<CString> m_written;
  CString m_refused;
};
