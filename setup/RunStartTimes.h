// The start time of a run as the set-up dialogs show it.
#pragma once

#include "frame/Base.h"
#include "platform/CString.h"
#include "sql/SqlRecord.h"

// While it lives, a run's start time in the cached run record is an hour
// of the day ("09h00:00"), not a race time, shown and read back so; the
// field's own format comes back after, for what reads the record elsewhere.
class RunStartsAsTimesOfDay {
 public:
  explicit RunStartsAsTimesOfDay(CBase* base) : m_base(base) {
    CSqlField* field = Field();
    if (!field) return;
    m_format = field->GetFormat();
    m_set = true;
    RecordOf(m_base, "Epreuve_Alpine_Manche")->SetHeureDepartFormat();
  }
  ~RunStartsAsTimesOfDay() {
    if (!m_set) return;
    if (CSqlField* field = Field()) field->SetFormat(m_format);
  }
  RunStartsAsTimesOfDay(const RunStartsAsTimesOfDay&) = delete;
  RunStartsAsTimesOfDay& operator=(const RunStartsAsTimesOfDay&) = delete;

 private:
  CSqlField* Field() const {
    CSqlRecord* manche = m_base ? RecordOf(m_base, "Epreuve_Alpine_Manche") : nullptr;
    const int column = manche ? manche->Find("Heure_depart") : -1;
    return column >= 0 ? manche->GetField(column) : nullptr;
  }
  CBase* m_base;
  CString m_format;
  bool m_set = false;
};
