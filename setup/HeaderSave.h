// One save of a set-up dialog (race parameters, race headers, homologation
// pages): its writes in one transaction of the current engine, each named in
// French, so that a refusal rolls everything back and says which write the
// database refused. On an engine without transactions the writes stop at the
// first refusal and the message says what already went through.
#pragma once

#include <vector>

#include "platform/CString.h"

class CSqlEngine;

// The tables whose rows belong to one race of an event: they go with it.
extern const char* const kRaceTables[6];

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
