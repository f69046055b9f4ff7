// The search of a race's officials in the federation's licensees: F3 in a
// licence-number field looks the number up, F3 in a name field opens the
// licensee picker on the names that begin with the text typed. Each dialog
// that names officials keeps one, with its options and its three lists of
// fields (one slot per official).
#pragma once

#include <vector>

#include "platform/CString.h"

class CBase;
class CWnd;

enum class OfficialNation {
  Committee,             // the licensee's committee
  ByEntity,              // FIS events: "FRA", "AND" for committee 18, "MON" for 21
  ByEntityNoExceptions,  // FIS events: "FRA" for everyone
};

struct OfficialSearchOptions {
  bool supportListRequired = false;
  OfficialNation nation = OfficialNation::Committee;
  bool validityMarker = false;
};

class COfficialSearch {
 public:
  COfficialSearch(CWnd* owner, CBase* base, OfficialSearchOptions options);

  // One official: its licence-number, name and (optional) nation fields.
  void AddSlot(CWnd* code, CWnd* name, CWnd* nation);
  void Clear();
  int GetSlotCount() const { return static_cast<int>(m_codes.size()); }

  // F3: by the field that has the focus.
  void OnSearchOfficial();
  void SearchOfficialByCode(int slot);
  void SearchOfficialByName(int slot);

  // What the nation field receives for a licensee of that committee.
  CString NationOf(const CString& comite) const;
  // The name shown: name and first name, with " (D)" when the marker is on
  // and the licence lapsed before 1 October of the year before the season.
  CString NameOf(const CString& nom, const CString& prenom, int validityDay) const;
  // The day before which a licence is marked lapsed.
  int MarkerLimitDay() const;

  std::vector<CWnd*> m_codes;
  std::vector<CWnd*> m_names;
  std::vector<CWnd*> m_nations;

 private:
  CWnd* m_owner;
  CBase* m_base;
  OfficialSearchOptions m_options;
};
