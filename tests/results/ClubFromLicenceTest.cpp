// Club from licence: licensed competitors show the club of the competitor
// file, read in one query for the whole table.
#include <string>

#include "tests/results/ResultsFixture.h"

namespace {

class ClubFromLicence : public ResultsTest {};

TEST_P(ClubFromLicence, LicensedCompetitorsTakeTheClubOfTheirFile) {
  Race("ALP", "SL", 1);
  Run({"Insert Into Coureur (Code_coureur, Nom, Club) Values ('VSN100', 'A', 'Club d''Aval'), "
       "('VSN12A', 'B', 'Autre'), ('EXT100', 'C', 'Fichier'), ('FISVSN100', 'D', 'Fichier'), "
       "('VSN300', 'E', null)"});
  const char* entries[] = {"VSN100", "VSN12a", "EXT100", "FISVSN100", "VSN999", "VSN300"};
  for (int i = 0; i < 6; ++i) {
    Entry(entries[i], i + 1);
    Run({std::string("Update Resultat Set Club = 'Inscrit' Where Code_coureur = '") + entries[i] + "'"});
  }
  auto t = Load(false);
  t->SetClubFromLicence();
  const struct {
    const char* code;
    const char* club;
  } cases[] = {
      {"VSN100", "Club d'Aval"},
      {"VSN12a", "Inscrit"},     // the file holds another code (by case only)
      {"EXT100", "Inscrit"},     // not a licence code
      {"FISVSN100", "Inscrit"},  // "VSN" further inside
      {"VSN999", "Inscrit"},     // missing from the file
      {"VSN300", ""},            // the file's club is empty
  };
  for (const auto& c : cases) EXPECT_EQ(Text(*t, "Club", c.code), c.club) << c.code;
  if (IsSqlite()) {
    int reads = 0;
    for (const std::string& sql : Sent()) reads += sql.find("From Coureur") != std::string::npos;
    EXPECT_EQ(reads, 1);
  }
}

NIVALO_BOTH_ENGINES(ClubFromLicence);

}  // namespace
