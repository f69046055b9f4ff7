// The licensed-persons source over the licence table Coureur: the persons
// of one family (the prefix of Code_coureur) that match the criteria and the
// licence-validity filter, narrowed once into a temporary table, with the
// points, rank and penalty flag of every attached ranking list joined in
// one sorted pass per list.
#pragma once

#include "sources/VirtualTableCoureur.h"

class CVirtualCoureur : public CVirtualTableCoureur {
 public:
  // The list type is the family prefix ("VSN", "FIS", ... empty for any).
  CVirtualCoureur(CBase* base, const char* typeListe, const char* activite, const char* codeListe,
                  bool validity);
  ~CVirtualCoureur() override;

  // Appends an attached list; its row in the lists table.
  int AddList(const char* typeClassement, const char* codeListe, const char* label, bool join);
  CSqlTable& GetLists() { return m_lists; }
  // The suffix of list i: Code_liste + "_" + Code_type_classement.
  CString GetListSuffix(int i) const;
  // The label of the list of a "Pts_", "Clt_" or "Pen_" column; "" for none.
  CString GetListLabel(const char* column) const;

  int Load() override;
  bool NeedsSupportList() const override { return m_typeListe != "LIC"; }
  void CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) override;
  void GetGridColumns(CObArray& columns) override;
  // Keeps the rows that some list's points put between the two bounds
  // (texts, either may be empty); nothing when both are empty.
  virtual void FilterByPoints(const char* minimum, const char* maximum);
  // Removes the federation and FIS persons whose licence lapsed before
  // 1 October of the year before the base season.
  virtual void CheckValidity();
  // Persons of other families take the licence date of their federation
  // correspondent.
  void LoadFederationValidity();

  const CString& GetTypeListe() const { return m_typeListe; }
  bool GetValidity() const { return m_validity; }

 private:
  void AttachList(int list, CSqlTable& work);

  CString m_typeListe;
  CString m_activite;
  CString m_codeListe;
  bool m_validity;
  CSqlTable m_lists;
};

// 1 October of the base season's year plus the offset, as a day number.
int SeasonLimitDay(CBase* base, int yearOffset);
