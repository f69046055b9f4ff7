// The identity check and update of the selected competitors against their
// person bases, the federation code found for competitors entered under
// another one, and the copies of competitors into another local event.
#include <gtest/gtest.h>

#include "sources/FindCourseDlg.h"
#include "tests/competitors/ConcurFixture.h"

namespace {

class Identity : public ConcurTest {
 protected:
  // The first table row sits in grid row 2, so the range starts there and runs to the last row and
  // column. The identity tools work on this selection.
  static void SelectAll(CConcur& c) {
    c.m_grid.SetSelectedRange(2, 1, c.m_grid.GetRowCount() - 1, c.m_grid.GetColumnCount() - 1);
  }
  // The values are pasted between quotes into the SQL, so the caller doubles an apostrophe itself,
  // as in "O''NEIL". Only the year of naissance can be compared with a competitor's An.
  void Licensee(const std::string& code, const std::string& nom, const std::string& prenom, const std::string& sexe,
                const std::string& naissance) {
    Run({"Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance) Values ('" + code + "', '" + nom + "', '" +
         prenom + "', '" + sexe + "', '" + naissance + "')"});
  }
};

TEST_P(Identity, TheCheckMarksAndTheUpdateCopiesOnlyWhatIsFound) {
  ASSERT_NO_FATAL_FAILURE(Event());
  struct Row {
    const char* code;
    const char* prenom;  // of the competitor; all are F, 2011, surname DURAND
    // The starting marks show that a check also clears or replaces: the X of VSN1 goes, that of
    // KLEP2 becomes "?", and only the D of VSN3 survives.
    const char* mark;    // before
    const char* checked;
    // Rows joins the columns with commas, so an empty mark leaves the comma at the end, as in
    // "Eva,2011,".
    const char* updated;  // Prenom, An, Modif_manuel after the update
  } rows[] = {
      {"VSN1", "Eva", "X", "", "Eva,2011,"},                // all agree
      {"VSN2", "Luc ", "", "I", "Luc,2011,I"},              // a trailing blank differs for a licensee
      {"VSN3", "Ana", "D", "D", "Anna,2010,D"},             // "D" kept, the identity still copied
      {"VSN4", "Zoe", "", "?", "Zoe,2011,?"},               // unknown: kept as it is
      {"VSN5", "Lou", "", "I", "Lou,2011,I"},               // names and sex differ: "I"
      {"MON7", "Ida ", "", "A", "Ida,2010,A"},              // instructor: trailing blank ignored, year differs
      {"MON8", "Max", "", "?", "Max,2011,?"},               // instructor not found: nothing copied
      {"KLEP1", "Ida", "", "S", "Ida,2011,S"},              // pupil: the sex differs
      {"KLEP2", "Zoe", "X", "?", "Zoe,2011,?"},             // pupil not found
  };
  for (const Row& r : rows) {
    Person(r.code, "DURAND", r.prenom);
    Run({std::string("Update Resultat Set Modif_manuel = '") + r.mark + "' Where Code_coureur = '" + r.code + "'"});
  }
  // VSN4 gets no licensee and so stands for the unknown code. VSN3 differs in first name and year,
  // VSN5 in surname and sex.
  Licensee("VSN1", "DURAND", "Eva", "F", "2011-03-04");
  Licensee("VSN2", "DURAND", "Luc", "F", "2011-03-04");
  Licensee("VSN3", "DURAND", "Anna", "F", "2010-03-04");
  Licensee("VSN5", "DURAN", "Lou", "M", "2011-03-04");
  // Matric 7 answers to the code MON7 and pupil P1 to KLEP1. MON8 and KLEP2 have no row here,
  // hence their "?".
  Run({"Insert Into Moniteur (Matric, Nom, Prenom, Sexe, Naissance, Ecole, Diplome, Kle) Values "
       "(7, 'DURAND', 'Ida', 'F', '2010-06-01', 'ESF Autrans', 'MF', '038')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('P1', 'DURAND', 'Ida', 'M', '2011-02-01')"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // The answer is queued before the call because the box opens inside it. With nothing
        // selected the call ends on this box, without asking for a confirmation.
        user.Expect(IDOK, W("Aucune ligne d'inscription sélectionnée !"));
        c.CheckIdentities(0);
        SelectAll(c);
        user.Expect(IDYES, W("vérification des Identités pour les 9 concurrents"));
        c.CheckIdentities(0);
        // Read from the database while the dialog is still open: the check stores its marks itself
        // and does not wait for the dialog to close.
        for (const Row& r : rows)
          EXPECT_EQ(Column(std::string("Select Modif_manuel From Resultat Where Code_coureur = '") + r.code + "'"),
                    r.checked)
              << r.code;
        EXPECT_EQ(Column("Select Prenom From Resultat Where Code_coureur = 'VSN3'"), "Ana") << "a check copies nothing";
        user.Expect(IDYES, W("mise à jour des Identités pour les 9 concurrents"));
        // The argument 1 copies the identity, where 0 only marks. The mark stays after the copy:
        // "Luc " becomes "Luc", yet VSN2 keeps its I.
        c.CheckIdentities(1);
      },
      user);
  for (const Row& r : rows)
    EXPECT_EQ(Rows(std::string("Select Prenom, An, Modif_manuel From Resultat Where Code_coureur = '") + r.code + "'"),
              r.updated)
        << r.code;
  // An instructor also brings his school into Equipe, his diploma into Groupe and his Kle into
  // Centre.
  EXPECT_EQ(Rows("Select Equipe, Groupe, Centre, Sexe From Resultat Where Code_coureur = 'MON7'"), "ESF Autrans,MF,038,F");
  EXPECT_EQ(Rows("Select Nom, Sexe From Resultat Where Code_coureur = 'VSN5'"), "DURAN,M");
}

TEST_P(Identity, AFederationCodeIsFoundByTheIdentityAndRenamesEverywhere) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The doubled apostrophe is stored as a single one, so the search has to cope with a quote
  // inside the name it compares.
  Person("EXT1", "O''NEIL", "Ann", 2011);
  Person("EXT2", "MARTIN", "Lea", 2010);
  Person("EXT3", "PETIT", "Ines", 2011);
  // This row already holds the code that the search finds for EXT3. Renaming EXT3 would enter VSN5
  // twice in the event, so a box names the pair and EXT3 keeps its code.
  Person("VSN5", "PETIT", "Ines", 2011);
  Person("VSN6", "BLANC", "Rose", 2011);
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (1, 'EXT1', 1)"});
  Licensee("VSN9", "O''NEIL", "Ann", "F", "2011-05-02");
  Licensee("VSN8", "MARTIN", "Lea", "F", "2011-01-01");
  Licensee("VSN5", "PETIT", "Ines", "F", "2011-02-02");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // One row: no question.
        SelectCode(c, "EXT1");
        c.FindVsnLicensees();
        c.m_grid.SetSelectedRange(2, 1, c.m_grid.GetRowCount() - 1, c.m_grid.GetColumnCount() - 1);
        user.Expect(IDYES, W("Confirmation de la recherche des licenciés VSN ?"));
        user.Expect(IDOK, "EXT3 PETIT Ines -> VSN5");
        c.FindVsnLicensees();
      },
      user);
  EXPECT_EQ(Column("Select Code_coureur From Resultat Order By Code_coureur"), "EXT2|EXT3|VSN5|VSN6|VSN9")
      << "a year one off is not the licensee; one already entered is not merged";
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Manche"), "VSN9") << "the runs follow";
}

// The identity matches as the engine compares texts (MariaDB's collation
// ignores case, SQLite's does not), and never on a missing birth year.
TEST_P(Identity, TheLicenseeIsMatchedAsTheEngineComparesAndNeverWithoutAYear) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Names and sex agree and both years are null. A comparison that took two missing years as equal
  // would rename EXT1 to VSN10.
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An) Values (1, 'EXT1', 'SANSAN', 'Lou', 'F', null)",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance) Values ('VSN10', 'SANSAN', 'Lou', 'F', null)"});
  // Only the letter case differs from licensee VSN20, so the outcome for EXT2 depends on the
  // engine's comparison alone.
  Person("EXT2", "durand", "zoe", 2011);
  Licensee("VSN20", "DURAND", "Zoe", "F", "2011-03-04");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.m_grid.SetSelectedRange(2, 1, c.m_grid.GetRowCount() - 1, c.m_grid.GetColumnCount() - 1);
        user.Expect(IDYES, W("Confirmation de la recherche des licenciés VSN ?"));
        c.FindVsnLicensees();
      },
      user);
  EXPECT_EQ(Column("Select Code_coureur From Resultat Order By Code_coureur"),
            GetParam() == Engine::Sqlite ? "EXT1|EXT2" : "EXT1|VSN20");
}

TEST_P(Identity, ACopyIntoAnotherLocalEventNeedsThatEventAndLeavesTheShownRows) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // VSN2 is already in event 2 under another name and criterion, which shows that the copy
  // overwrites an existing row instead of failing on it or skipping it.
  Run({"Insert Into Evenement (Code, Nom) Values (2, 'Autre')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Nom, Critere) Values (2, 'VSN2', 'ANCIEN', 'Z')"});
  Person("VSN1", "A", "a");
  Person("VSN2", "B", "b");
  Person("VSN3", "C", "c");
  Run({"Update Resultat Set Critere = 'x{t-3}' Where Code_coureur = 'VSN1' And Code_evenement = 1",
       "Update Resultat Set Critere = 'ROUGE' Where Code_coureur = 'VSN2' And Code_evenement = 1"});
  // The number typed, then the boxes shown.
  auto transfer = [&](CConcur& c, TestUser& user, const char* number,
                      const std::vector<std::pair<int, std::string>>& boxes) {
    // The handler runs while the number dialog is open, inside TransferToLocalRace, so it has to
    // be queued before that call.
    user.ExpectDialog(W("Recherche Numéro Course ..."), [number](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_FIND_COURSE_TEXTE, number);
      d.Press(VK_F2);
    });
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    c.TransferToLocalRace();
  };
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.m_grid.SetSelectedRange(2, 1, 3, c.m_grid.GetColumnCount() - 1);
        transfer(c, user, "deux", {{IDOK, "Numéro de course \"DEUX\" non valide !"}});
        // The number itself is valid, so the confirmation comes first and the missing event is
        // reported after it. "deux" was refused before any confirmation.
        transfer(c, user, "9", {{IDYES, "Transfert des 2 concurrents"}, {IDOK, "La course 9 n'existe pas"}});
        transfer(c, user, "2", {{IDYES, "Transfert des 2 concurrents"}});
        EXPECT_EQ(c.Resultat()->GetString("Critere", 0), "x{t-3}") << "the shown rows stay";
        EXPECT_EQ(c.Resultat()->GetString("Code_evenement", 0), "1");
      },
      user);
  // The braces criterion of VSN1 arrives empty in event 2 while the plain ROUGE goes along. VSN3,
  // outside the selected grid rows 2 and 3, is not copied.
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur, Nom, Critere From Resultat Order By 1, 2"),
            "1,VSN1,A,x{t-3}|1,VSN2,B,ROUGE|1,VSN3,C,|2,VSN1,A,|2,VSN2,B,ROUGE");
}

NIVALO_BOTH_ENGINES(Identity);

}  // namespace
