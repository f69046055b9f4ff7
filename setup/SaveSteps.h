// The writes of one save of a set-up dialog, in one transaction of the
// current engine: each step names what it writes; the first refusal stops
// the others, rolls everything back and says, in French, what was refused.
// Without a transaction (the cloud) the writes stop at the first refusal
// and the message says what was already written.
#pragma once

#include <vector>

#include "platform/CString.h"

class CSqlEngine;

class CSaveSteps {
 public:
  // The engine's own error box is held back until Finish.
  explicit CSaveSteps(CSqlEngine* engine);
  ~CSaveSteps();
  CSaveSteps(const CSaveSteps&) = delete;
  CSaveSteps& operator=(const CSaveSteps&) = delete;

  // False once a step was refused (this one or an earlier one); a refused
  // step is not counted as written.
  bool Step(bool ok, const CString& what);
  bool Ok() const { return m_refused.IsEmpty(); }
  // Commits or rolls back; on a refusal shows the message under the title.
  bool Finish(const char* title);

 private:
  CSqlEngine* m_engine;
  bool m_showErrors;
  bool m_transaction;
  bool m_finished = false;
  std::vector<CString> m_written;
  CString m_refused;
};
