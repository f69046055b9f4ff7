// The team ranking of one race: consecutive rows sharing a key (the club
// ...) form teams of at most N members, each member in a slot holding its
// value of one column, best first; the team's value combines its members'
// (a sum, an average ...); teams are sorted and ranked, printed as a block
// each (heading, members, team value), then copied into the ASCII edition.
#pragma once

#include <memory>
#include <vector>

#include "documents/ReportSki.h"

class CSqlTable;

class CReportEquipe : public CReportSki {
 public:
  CReportEquipe(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results, CBase* base,
                bool show, ReportRunOptions* options);
  ~CReportEquipe() override;

  // (Re)builds the team table from the results table and ranks it; false
  // when the value column is missing (the message is shown).
  bool BuildTeams();
  static CString MakeKey(const CSqlTable& table, const std::vector<int>& columns, int row);

  void PrintHeader() override;
  void PrintTrailer() override;
  void PrintRow(int row) override;
  void Run() override;
  void PrintValueLine(int row, bool team);

  CSqlTable* GetTeams() const { return m_teams.get(); }
  // The message of a value column that the results lack.
  static CString MissingValueColumnMessage(const CString& column);

  // ---- the team settings
  CString m_groupColumns;
  CString m_displayColumns;
  bool m_unique = false;
  CString m_valueColumn;
  bool m_descending = true;
  int m_slots = 3;
  char m_operator = '+';
  bool m_printIncomplete = false;
  bool m_average = false;

 private:
  void ReadGroupSettings(const CString& section);
  void ComputeTotals();
  void RankTeams();
  CString AsciiLine(int row, bool team, const CString& separator) const;
  CString MemberText(int column, int row) const;
  CString TeamText(int column, int row) const;
  // The best member's display columns joined by " - ".
  CString DisplayText(int teamRow) const;
  int TeamColumn(const char* name) const;

  std::unique_ptr<CSqlTable> m_teams;
};
