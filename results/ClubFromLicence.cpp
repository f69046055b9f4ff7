// Club from licence: licensed competitors show the club of the competitor
// file rather than the one recorded with their entry. Nothing is written.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

void CSqlTableChrono::SetClubFromLicence() {
  const int coureur = FindColumn("Code_coureur");
  const int club = FindColumn("Club");
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (coureur < 0 || club < 0 || !engine) return;

  // Every licensed competitor's file row, read a few hundred at a time.
  std::vector<CString> codes;
  std::unordered_map<std::string, int> asked;
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString code = GetStringAt(coureur, row);
    if (code.Left(3) == "VSN" && asked.emplace(code.str(), 0).second) codes.push_back(code);
  }
  struct Licence {
    bool null;
    CString club;
  };
  std::unordered_map<std::string, Licence> clubs;
  constexpr size_t kPerQuery = 500;
  for (size_t first = 0; first < codes.size(); first += kPerQuery) {
    CString in;
    for (size_t i = first; i < std::min(codes.size(), first + kPerQuery); ++i) {
      if (i > first) in += ",";
      in += "'" + SqlEscapeQuotes(codes[i]) + "'";
    }
    std::unique_ptr<CSqlTable> found(
        engine->SelectTable("Select Code_coureur, Club From Coureur Where Code_coureur In (" + in + ")"));
    if (!found) continue;
    for (int r = 0; r < found->GetNbRows(); ++r)
      clubs.emplace(found->GetStringAt(0, r).str(), Licence{found->IsNullAt(1, r), found->GetStringAt(1, r)});
  }

  for (int row = 0; row < GetNbRows(); ++row) {
    const CString code = GetStringAt(coureur, row);
    if (code.Left(3) != "VSN") continue;
    // The database may match codes without regard to case: only the very
    // same code counts.
    auto licence = clubs.find(code.str());
    if (licence == clubs.end()) continue;
    if (licence->second.null)
      SetNullAt(club, row);
    else
      SetStringAt(club, row, licence->second.club);
  }
}
