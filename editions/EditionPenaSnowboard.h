// The snowboard penalty edition ("SB_RESULTAT_PENA"): the counted riders as
// an ordinary results list, then the average and the calculated and
// applied scales (or why there are none), written into the race record.
#pragma once

#include "editions/EditionChrono.h"

class CEditionPenaSnowboard : public CEditionChrono {
 public:
  CEditionPenaSnowboard(CBase* base, const char* fileName, const char* section, CSqlTableChrono* table);

  void LastRow() override;

  bool IsComputed() const { return m_computed; }
  double GetCalculated() const { return m_calculated; }
  double GetApplied() const { return m_applied; }
  const CString& GetWriteError() const { return m_writeError; }

 private:
  bool m_computed = false;
  int m_starters = 0, m_finishers = 0;
  double m_average = 0, m_calculated = 0, m_applied = 0;
  CString m_writeError;
};
