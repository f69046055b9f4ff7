// A qualification event for the passage to the final: event 1, its races
// by category and sex on the grid "G", entries with one run time each.
#pragma once

#include <string>
#include <vector>

#include "start/PassageQualificationFinaleDlg.h"
#include "tests/sources/SourcesFixture.h"

class QualificationFinalTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetCodeSaisonBase("2027");
  }
  struct RaceOf {
    const char* categ;
    const char* sexe;
  };
  // Event 1 of the races (race 1 first), the categories U16 (2009-2010) and
  // U18 (2007-2008) for both sexes, and type-C categories of each sex.
  void Qualification(const std::vector<RaceOf>& races, const char* discipline = "SBX-QLF") {
    Race("SB", discipline, 1);
    Run({"Update Epreuve Set Code_categorie = '" + std::string(races[0].categ) + "', Sexe = '" + races[0].sexe + "'"});
    for (size_t i = 1; i < races.size(); ++i)
      Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values (1, " +
           std::to_string(i + 1) + ", 'SB', 'VSN', '2027', '" + discipline + "', 'G', '" + races[i].categ + "', '" +
           races[i].sexe + "', 1, '')"});
    Category("U16", "A", "T", 2009, 2010, 1);
    Category("U18", "A", "T", 2007, 2008, 2);
    Category("U16F", "C", "F", 2009, 2010, 3);
    Category("U16M", "C", "M", 2009, 2010, 4);
  }
  // Entries "<prefix>1".. of the sex and year, bibs from the first, run-1
  // times 1:00.00 + i seconds (the first is the fastest).
  void Entries(const std::string& prefix, int count, const char* sexe, int an, int firstBib) {
    for (int i = 1; i <= count; ++i) {
      const std::string code = prefix + std::to_string(i);
      Entry(code, firstBib + i - 1, sexe, an);
      RunTime(code, 1, Ms("1:00.00") + i * 1000);
    }
  }
};
