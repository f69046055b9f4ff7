// A competition database with the references that the exchange fixtures
// name (the 2027 alpine and Nordic levels and disciplines, a track), and
// the helpers that import a file through the job and read rows back as
// texts.
#pragma once

#include <string>
#include <vector>

#include "platform/Files.h"
#include "tests/exchange/ExchangeFixture.h"

class TransferDbTest : public ExchangeDbTest {
 protected:
  void SetUp() override {
    ExchangeDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetCodeSaisonBase("2027");
    Run({"Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
         "('ALP', 'VSN', '2027', 'CHPT', 'Championnat', 2), ('ALP', 'VSN', '2027', 'REG', 'Regional', 1), "
         "('FOND', 'VSN', '2027', 'REG', 'Regional', 1)",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, "
         "Code_international) Values ('ALP', 'VSN', '2027', 'SL', 'Slalom', 1, 'SL'), "
         "('FOND', 'VSN', '2027', 'CL', 'Classique', 1, 'CL')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom, Code_saison, Homologation_vsn) "
         "Values ('ALP', 7, 'Valloire', 'Sétaz', '2027', 'VSN-73-001')"});
  }

  // Imports the file; its error lines, each as the job wrote it.
  bool Import(const std::string& path, std::vector<std::string>* errors = nullptr,
              std::vector<std::string>* lines = nullptr) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportFile(path.c_str());
    if (job.GetProgress())
      for (const JobLine& l : job.GetProgress()->GetLines()) {
        if (errors && l.IsError()) errors->push_back(l.text.str());
        if (lines) lines->push_back(l.text.str());
      }
    return ok;
  }

  // Row counts of every table an import writes.
  std::vector<int> Counts() {
    std::vector<int> n;
    for (const char* t : {"Evenement", "Epreuve", "Epreuve_Alpine", "Epreuve_Nordique", "Epreuve_Alpine_Manche",
                          "Epreuve_Alpine_Manche_Ouvreur", "Epreuve_Transfert", "Evenement_Transfert",
                          "Intervenant", "Epreuve_Intervenant_Fonction", "Resultat", "Resultat_Manche",
                          "Resultat_Adresse"})
      n.push_back(Count(t));
    return n;
  }

  std::string Fixture(const char* name = "transfer-alpine.txt") {
    std::string text;
    EXPECT_TRUE(Files::ReadAll(FixturePath(name).c_str(), text));
    return text;
  }
  // The transfer fixture without its refused licence number: it imports whole.
  std::string AcceptedFixture() {
    std::string text = Fixture();
    const size_t refused = text.find("1;M;;3;9;K9;999999");
    text.erase(refused, text.find('\n', refused) + 1 - refused);
    return text;
  }
};

