// The instructors source over the Moniteur table: instructors are entered
// under "MON" followed by their licence number Matric.
#pragma once

#include "sources/VirtualTableCoureur.h"

class CVirtualMoniteur : public CVirtualTableCoureur {
 public:
  explicit CVirtualMoniteur(CBase* base);
  ~CVirtualMoniteur() override;

  int Load() override;
  bool NeedsSupportList() const override { return false; }
  void CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) override;
  void GetGridColumns(CObArray& columns) override;
};

// The instructor of that licence number into the record; a text that is no
// whole number finds nobody and sends no statement.
bool LoadMoniteurByMatric(CBase* base, const char* matric, CSqlRecord& record);
