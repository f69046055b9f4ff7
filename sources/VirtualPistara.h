// The ski-school pupils source: the circuit table Pistara of the competition
// database, or, when the membership database is attached to CBase, its
// members (Adherent, Eleve) and its own circuit members (Pistara_); and the
// pupil helpers: one pupil by code, membership codes in their normal form,
// the best-points rule, and points and new members written back.
//
// The membership database keeps points as whole hundredths, 999999 for none.
#pragma once

#include "sources/VirtualTableCoureur.h"

class CVirtualPistara : public CVirtualTableCoureur {
 public:
  // The cached Pistara table's columns and a long Code_Eleve.
  explicit CVirtualPistara(CBase* base);
  ~CVirtualPistara() override;

  int Load() override;
  bool NeedsSupportList() const override { return false; }
  void CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) override;
  void GetGridColumns(CObArray& columns) override;
};

// The pupil of that code into the record; true when found.
bool LoadPupilByCode(CBase* base, CSqlRecord& record, const char* code);
// A membership code "L" + digits not yet in its normal form "L" + nine
// digits: true; with the membership database attached the two membership
// tables are renamed and the code replaced by its normal form. Any other
// code (letters after the "L" included), or one whose normal form another
// member holds already, gives false and touches nothing.
bool NormalizeMemberCode(CBase* base, CString& code);
// Test points of 9999 or more become null; Point := the smallest left.
void ComputePupilBestPoint(CSqlRecord& record);
// The table's current record saved, and its points written to the membership database.
void SavePupilPoints(CBase* base, CSqlTable& pupils);
// The table's current record saved as a new pupil and, with the membership
// database, as a new member; true on success.
bool SavePupilAsMember(CBase* base, CSqlTable& pupils);
// The points text as whole hundredths (its decimal text truncated) into the
// column when it is null or holds more; true when written.
bool StorePointHundredths(const char* text, CSqlRecord& record, const char* column);
// The whole hundredths of a decimal text, truncated ("12.345" gives 1234);
// false for a text that is no decimal number.
bool HundredthsOfText(const char* text, long long& hundredths);
