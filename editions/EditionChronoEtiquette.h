// Label sheets: the edition's main band printed once per competitor in the
// next place of a grid of label rows and columns, a new page when it is full.
#pragma once

#include "editions/EditionChrono.h"

class CEditionChronoEtiquette : public CEditionChrono {
 public:
  CEditionChronoEtiquette(const char* section, CBase* base, const char* fileName, int menuType,
                          CSqlTableChrono* table);

  void Header() override {}
  void PageTrailer() override {}
  void LastRow() override {}
  // Refuses, in French, a grid of less than one row or column.
  bool Prepare(CLytReportEnv* env) override;
  void BeforeRun() override;
  void EveryRow() override;
  virtual void AfterLabel() {}
};
