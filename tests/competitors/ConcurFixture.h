// An event for the tests of the competitor entry: event 1 of the activity
// and entity asked, its races, the categories of its grid and a few
// competitors with their result rows; the dialog run by the scripted user.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurMakers.h"
#include "frame/Base.h"
#include "platform/Clock.h"
#include "platform/MachineId.h"
#include "tests/sources/SourcesFixture.h"

class ConcurTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    MachineId::Set("0000002a000000000000000000000000");
  }
  void TearDown() override {
    GetConcurMakers() = ConcurMakers();
    MachineId::Set("");
    SourcesTest::TearDown();
  }
  struct EventSpec {
    std::string activite = "ALP", entite = "VSN", grille = "G", regroupement = "", sexes = "F";
    std::string etat = "null";
  };
  void Event() { Event(EventSpec()); }
  void Event(const EventSpec& e) {
    const std::string keys = "'" + e.activite + "', '" + e.entite + "', '2027'";
    Run({"Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_comite, Club, "
         "Etat_inscription) Values (1, 'Essai', 'Autrans', " + keys + ", '01', 'SC Autrans', " + e.etat + ")"});
    for (size_t i = 0; i < e.sexes.size(); ++i)
      Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_discipline, Code_grille_categorie, Code_categorie, Code_regroupement, Sexe, Nombre_de_manche, "
           "Distance, Date_epreuve) Values (1, " + std::to_string(i + 1) + ", " + keys + ", 'GS', '" + e.grille +
           "', 'U16', '" + e.regroupement + "', '" + e.sexes.substr(i, 1) + "', 2, '5 km', '2027-01-15')"});
    Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
         "An_min, An_max, Sexe) Values (" + keys + ", '" + e.grille + "', 'U16', 'Moins de 16', 1, 'C', 2011, 2012, 'T')",
         "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
         "An_min, An_max, Sexe) Values (" + keys + ", '" + e.grille + "', 'S', 'Seniors', 2, 'C', 1900, 2008, 'T')"});
    base().SetCodeSaisonBase("2027");
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  void Person(const std::string& code, const std::string& nom, const std::string& prenom, int an = 2011,
              const std::string& comite = "01", const std::string& club = "SC Autrans", const std::string& dossard = "null") {
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Comite, Club) "
         "Values (1, '" + code + "', " + dossard + ", '" + nom + "', '" + prenom + "', 'F', " + std::to_string(an) +
         ", 'U16', '" + comite + "', '" + club + "')"});
  }
  // The rows of a query, each as its columns joined by ",", rows by "|".
  std::string Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      out += r ? "|" : "";
      for (int c = 0; c < t->GetNbColumns(); ++c) out += (c ? "," : "") + t->GetStringAt(c, r).str();
    }
    return out;
  }
  // Runs the dialog; `act` drives it and leaves it open, then Esc closes it.
  // The boxes it shows, in order: (answer, part of the text).
  void RunDialog(const std::function<void(CConcur&, DialogDriver&)>& act, TestUser& user,
                 const std::vector<std::pair<int, std::string>>& boxes = {}) {
    user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CConcur>(w), d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    CConcur dialog(nullptr, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // The competitor of the code made the grid's current row.
  static void SelectCode(CConcur& c, const char* code) {
    CSqlTable* t = c.Resultat();
    const int row = t->FindRow(t->FindColumn("Code_coureur"), code);
    ASSERT_GE(row, 0) << code;
    c.m_grid.SetFocusCell(row + c.m_grid.GetFixedRowCount(), 1);
    c.m_grid.SetSelectedRange(row + 2, 1, row + 2, c.m_grid.GetColumnCount() - 1);
    c.ShowSelectedRow();
  }
  Clock::VirtualTimeScope m_time{2026, 12, 28};
};
