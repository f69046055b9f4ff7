// The Nordic race document (cross-country, biathlon, roller ski, jumping):
// the header with the race of the chosen category, the three-column block
// of the jury, the course and the race figures on the first page, the page
// footer with the race's place and list, and on the official documents the
// technical delegate's block. The database object's current race,
// discipline and Nordic records it changes are put back when it ends.
#pragma once

#include <memory>

#include "documents/ReportSki.h"

class CSqlRecord;

// The figures of the jury block, from one pass over the "Tps" column: a
// null cell counts in none; 1 or more is ranked, -599 to -500 retired,
// -800 or less disqualified, and those three have started.
struct NordicFigures {
  long registered = 0, starters = 0, retired = 0, disqualified = 0, ranked = 0;
  static NordicFigures Of(const CSqlTable& results);
};

// The current race, discipline, Nordic and transfer records of the database
// object, and its run, as they were before the document; put back when it
// ends. A base of the document, so that it is taken before anything loads.
class NordicRecordsKeeper {
 protected:
  explicit NordicRecordsKeeper(CBase* base);
  ~NordicRecordsKeeper();
  NordicRecordsKeeper(const NordicRecordsKeeper&) = delete;
  NordicRecordsKeeper& operator=(const NordicRecordsKeeper&) = delete;

 private:
  struct Saved;
  CBase* m_keptBase;
  std::unique_ptr<Saved> m_kept;
};

class CReportNordique : private NordicRecordsKeeper, public CReportSki {
 public:
  CReportNordique(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                  CWnd* parent, ReportRunOptions* options, bool computeTotal = true);
  ~CReportNordique() override;

  void PrintHeader() override;
  void PrintTrailer() override;
  void PrintLastRow() override;
  virtual void PrintJury();

  // "DEPART" anywhere in the name.
  bool IsStartList() const { return m_name.Find("DEPART") >= 0; }
  // The footer's place: "Lieu (FRA-MB) / Organiser".
  static CString FooterPlace(const CString& lieu, const CString& nation, const CString& comite,
                             const CString& organisateur);

 protected:
  void Text(int x1, int y, int x2, const CString& text);
  int EventCode() const;
  // An official's line: label, name and nation in brackets.
  void Official(int y, int L, int M, int A, const CString& label, const char* nom, const char* nation);

  // Whether the header found the race of the table's category.
  bool m_raceFound = false;
  // The race current when the document was made.
  int m_race = 1;
};
