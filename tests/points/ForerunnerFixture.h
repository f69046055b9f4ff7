// A competition database for the forerunners' computations: events of a
// season with their level, instructors, the forerunner register and season
// lists, on SQLite and on MariaDB.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/results/ResultsFixture.h"

// Gives the forerunner tests short helpers that write rows straight into the test database and
// others that turn results into one comparable string. A test first stores its events, runners,
// instructors and list entries, then takes a table from Edition, runs a computation on it and
// compares Column for the table or Rows and List for what was written. Arguments are pasted into
// the SQL as they are, so a quote inside a text must come doubled: "O''K" stores O'K.
class ForerunnerTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be checked
    // here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Matches the default season of Event; the list computed from this season is the one numbered
    // 2028, the default of List.
    base().SetCodeSaisonBase("2027");
  }

  // Event `code` with its first race of the level (and regrouping).
  void Event(int code, const std::string& level, int runs = 1, const std::string& discipline = "GS",
             const std::string& nom = "Course", const std::string& season = "2027",
             const std::string& regroupement = "", const std::string& activite = "ALP") {
    const std::string keys = "'" + activite + "', 'VSN', '" + season + "'";
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (" +
             std::to_string(code) + ", '" + nom + "', " + keys + ")",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_niveau, Code_regroupement, Code_grille_categorie, Code_categorie, Sexe, "
         "Nombre_de_manche, Distance) Values (" + std::to_string(code) + ", 1, " + keys + ", '" + discipline +
             "', '" + level + "', '" + regroupement + "', 'G', '*', 'T', " + std::to_string(runs) + ", '')"});
    // Several events may share a discipline; insert returns true for the first one only, so the
    // Discipline row is written once per activity, discipline and season.
    if (m_disciplines.insert(activite + discipline + season).second)
      Run({"Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Format_temps) "
           "Values (" + keys + ", '" + discipline + "', 'D', '')"});
  }

  // An entry of the event with its run times (0: no time; statuses as they are).
  void Runner(int event, const std::string& code, int bib, const std::vector<int>& times,
              const std::string& niveau = "", const std::string& ordre = "null", const std::string& sexe = "M",
              int an = 1990, const std::string& categ = "") {
    const std::string e = std::to_string(event);
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Niveau, "
         "Ordre_niveau) Values (" + e + ", '" + code + "', " + std::to_string(bib) + ", '" + code + "', 'P', '" +
         sexe + "', " + std::to_string(an) + ", '" + categ + "', '" + niveau + "', " + ordre + ")"});
    // The position gives the run number: {0, 50000} stores a null time for run 1 and 50000 for run
    // 2. Negative values such as -600 go in unchanged.
    for (size_t r = 0; r < times.size(); ++r)
      Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (" + e +
           ", '" + code + "', " + std::to_string(r + 1) + ", " +
           (times[r] != 0 ? std::to_string(times[r]) : std::string("null")) + ")"});
  }

  // The word "null" as diplome becomes an SQL null, any other text is quoted here. nordique is raw
  // SQL, so a text must bring its own quotes, as in "'MN'".
  void Instructor(int matric, const std::string& diplome = "MF", const std::string& kle = "1",
                  const std::string& nom = "", const std::string& nordique = "null") {
    Run({"Insert Into Moniteur (Matric, Nom, Prenom, Sexe, Naissance, Diplome, Diplome_nordique, Ecole, Kle) "
         "Values (" + std::to_string(matric) + ", '" + (nom.empty() ? "NOM" + std::to_string(matric) : nom) +
         "', 'Moni', 'M', '1985-03-04', " + (diplome == "null" ? diplome : "'" + diplome + "'") + ", " + nordique +
         ", 'Ecole " + kle + "', '" + kle + "')"});
  }

  // pts and pen are raw SQL too: a carried entry passes "'*'" with its quotes.
  void ListEntry(const std::string& code, const std::string& type, int liste, const std::string& pts,
             const std::string& pen = "null") {
    Run({"Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Pen) Values ('" + code +
         "', '" + type + "', " + std::to_string(liste) + ", " + pts + ", " + pen + ")"});
  }

  // The rows of a query, each row's cells joined by "|", rows by "\n".
  std::string Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    // "?" keeps a query that gave no table apart from one that found no rows, which returns an
    // empty string.
    if (!t) return "?";
    std::string out;
    for (int r = 0; r < t->GetNbRows(); ++r) {
      if (r) out += "\n";
      for (int c = 0; c < t->GetNbColumns(); ++c) {
        if (c) out += "|";
        out += cp1252::ToUtf8(t->GetStringAt(c, r).str());
      }
    }
    return out;
  }

  // The list (code and handicap, "*" for a carried entry) ordered by code.
  std::string List(const std::string& type, int liste = 2028) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        ("Select Code_coureur, Pts, Pen From Classement_Coureur Where Type_classement = '" + type +
         "' And Code_liste = " + std::to_string(liste) + " Order By Code_coureur")
            .c_str()));
    if (!t) return "?";
    std::string out;
    for (int r = 0; r < t->GetNbRows(); ++r) {
      char pts[32];
      // %g drops trailing zeros, so 6.00 reads "6" while 6.5 stays "6.5"; with a mark in Pen the
      // entry becomes "MON1=6*".
      std::snprintf(pts, sizeof pts, "%g", t->GetDoubleAt(1, r));
      out += (r ? " " : "") + std::string(t->GetStringAt(0, r).str()) + "=" + pts + t->GetStringAt(2, r).str();
    }
    return out;
  }

  // A results table of the current event as an edition builds it.
  std::unique_ptr<CSqlTableChrono> Edition(int code) {
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. The
    // event and its races are loaded before the table is built on the base.
    EXPECT_TRUE(base().LoadEvenement(code));
    base().LoadEpreuves(code);
    return std::make_unique<CSqlTableChrono>(&base(), true);
  }

  // Each row of the table: the named columns' texts joined by "|".
  static std::string Column(const CSqlTable& table, const std::vector<std::string>& columns) {
    std::string out;
    // Rows come in the table's current order, so a test whose order matters sorts the table or
    // relies on the computation's ranking.
    for (int r = 0; r < table.GetNbRows(); ++r) {
      if (r) out += "\n";
      for (size_t c = 0; c < columns.size(); ++c) {
        if (c) out += "|";
        out += cp1252::ToUtf8(table.GetString(columns[c].c_str(), r).str());
      }
    }
    return out;
  }

 private:
  // Activity, discipline and season joined, for the Discipline rows already inserted. The test
  // framework builds a new fixture for each test, so the set starts empty.
  std::set<std::string> m_disciplines;
};
