// The database object's current event, its races and run, put back when a
// computation that reads other events through it ends.
#pragma once

#include "frame/Base.h"

class CurrentEventKeeper {
 public:
  explicit CurrentEventKeeper(CBase* base) : m_base(base), m_code(base ? base->GetCodeEvenement() : -1) {
    if (m_base) m_manche = m_base->GetManche();
  }
  CurrentEventKeeper(const CurrentEventKeeper&) = delete;
  CurrentEventKeeper& operator=(const CurrentEventKeeper&) = delete;
  ~CurrentEventKeeper() {
    if (!m_base || m_code < 0) return;
    m_base->LoadEvenement(m_code);
    m_base->LoadEpreuves(m_code);
    m_base->GetNombreManches();
    m_base->SetManche(m_manche);
  }

 private:
  CBase* m_base;
  int m_code;
  int m_manche = 1;
};
