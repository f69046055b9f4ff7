// A relay event for the tests of the relay and team entry: event 1 with its
// race 1 (discipline, legs and grouping as the test asks), three
// individual competitors and the categories of the grid.
#pragma once

#include <string>
#include <vector>

#include "competitors/relay/ConcurRelais.h"
#include "competitors/relay/RelayMakers.h"
#include "frame/Base.h"
#include "tests/sources/SourcesFixture.h"

class RelayTest : public SourcesTest {
 protected:
  void TearDown() override {
    GetRelayMakers() = RelayMakers();
    SourcesTest::TearDown();
  }
  // `equipe` and `zone` are SQL values of race 1's Epreuve_Nordique row ("" for no row).
  void Event(const std::string& discipline = "REL", const std::string& equipe = "",
             const std::string& zone = "null") {
    const std::string keys = "'FOND', 'VSN', '2027'";
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Relais', " + keys +
             ")",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Distance) Values (1, 1, " + keys + ", '" +
             discipline + "', 'G', 'U16', 'F', '5 km')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Distance) Values (1, 2, " + keys + ", '" +
             discipline + "', 'G', 'U18', 'M', '7 km')",
         "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
         "An_min, An_max, Sexe) Values (" + keys + ", 'G', 'S', 'Seniors', 1, 'C', 1900, 2000, 'T')",
         "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
         "An_min, An_max, Sexe) Values (" + keys + ", 'G', 'U16', 'Moins de 16', 2, 'C', 2010, 2011, 'T')",
         "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
         "An_min, An_max, Sexe) Values (" + keys + ", 'G', 'U18', 'Moins de 18', 3, 'C', 2008, 2009, 'T')",
         Person("VSN123456", "DUPONT", "Jean", "FRA", "MB", "SC Autrans", "12.5"),
         Person("VSN222", "MARTIN", "Paul", "ITA", "AP", "SC Megeve", "null"),
         Person("FIS333", "BERNARD", "Luc", "SUI", "SA", "SC Arolla", "7")});
    if (!equipe.empty())
      Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Equipe, Zone_Groupe) Values (1, 1, " + equipe +
           ", " + zone + ")"});
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  static std::string Person(const char* code, const char* nom, const char* prenom, const char* nation,
                            const char* comite, const char* club, const char* point) {
    return std::string("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Nation, "
                       "Comite, Club, Point) Values (1, '") +
           code + "', '" + nom + "', '" + prenom + "', 'M', 2010, 'U16', '" + nation + "', '" + comite + "', '" +
           club + "', " + point + ")";
  }
  // A team written straight to the database: its legs as (letter, name, club).
  void Team(const std::string& code, const std::string& nom,
            const std::vector<std::vector<std::string>>& legs = {}) {
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Club) Values (1, '" + code + "', '" + nom +
         "', 'ancien')"});
    for (const auto& leg : legs)
      Run({"Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom, Club) Values (1, '" + code +
           "', '" + leg[0] + "', '" + leg[1] + "', '" + leg[2] + "')"});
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
  void RunDialog(const std::function<void(CConcurRelais&, DialogDriver&)>& act, TestUser& user,
                 const std::vector<std::pair<int, std::string>>& boxes = {}) {
    user.ExpectDialog("Inscription des Equipes / Relais", [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CConcurRelais>(w), d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    CConcurRelais dialog(nullptr, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }

  // A click in the middle of a cell of a light grid (column, row from 0).
  static void ClickCell(CGridTable& grid, int column, int row) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(column, row, &cell));
    DialogDriver(grid.m_hWnd).ClickAt(cell.CenterPoint());
  }
  // The row of the grid's table whose column holds the text.
  static int RowOf(CGridTable& grid, const char* column, const char* text) {
    return grid.GetTable()->FindRow(grid.GetTable()->FindColumn(column), text);
  }
  static void SelectRow(CGridTable& grid, const char* column, const char* text) {
    const int row = RowOf(grid, column, text);
    ASSERT_GE(row, 0) << text;
    ClickCell(grid, 0, row);
  }
};
