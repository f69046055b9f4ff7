// A competition database with the reference schema and one small race,
// written by each test, on a SQLite database and (for the suites that ask
// for it) on a fresh database of the tests' MariaDB server.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/LocalDatabase.h"

// Milliseconds of a time written "m:ss.cc" or "ss.cc".
inline int Ms(const char* text) {
  int minutes = 0, seconds = 0, hundredths = 0;
  if (std::sscanf(text, "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) {
    minutes = 0;
    std::sscanf(text, "%d.%d", &seconds, &hundredths);
  }
  return (minutes * 60 + seconds) * 1000 + hundredths * 10;
}

class ResultsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    m_db.Open(GetParam(), "results.db");
    if (IsSkipped() || HasFatalFailure()) return;
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    ASSERT_TRUE(schema::CreateReferenceSchema(*engine)) << engine->GetErrorText().str();
    m_base = std::make_unique<CBase>();
    // The base's season set, as a profile sets it: the grids these tests
    // write are of the base's season, not of the event's.
    m_base->SetCodeSaisonBase(m_base->GetCodeSaisonBase());
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
  }

  void TearDown() override {
    m_base.reset();
    m_db.Close();
  }

  CBase& base() { return *m_base; }
  CSqlEngine& engine() { return *theSqlDriver.GetCurrentEngine(); }

  // The tests' database moved to the engine (a private server's, for the
  // tests that kill it), which the registry takes: the schema made there
  // and the base read from it.
  void MoveTo(CSqlEngine* engine) {
    m_base.reset();
    theSqlDriver.SetLocalEngine(engine);
    theSqlDriver.SetCurrentEngine(engine);
    ASSERT_TRUE(schema::CreateReferenceSchema(*engine)) << engine->GetErrorText().str();
    m_base = std::make_unique<CBase>();
    m_base->SetCodeSaisonBase(m_base->GetCodeSaisonBase());
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
  }

  void Run(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) ASSERT_TRUE(engine().Execute(s.c_str())) << s;
  }

  // Event 1 with its race 1 of the activity and discipline, the discipline
  // (factor, time format, sex: "R" or "P" for team races) and the grid "G".
  void Race(const std::string& activite, const std::string& discipline, int runs, int facteur = 0,
            const std::string& sexeDiscipline = "", const std::string& format = "") {
    const std::string keys = "'" + activite + "', 'VSN', '2027'";
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Essai', " +
             keys + ")",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values "
         "(1, 1, " + keys + ", '" + discipline + "', 'G', '*', 'T', " + std::to_string(runs) + ", '')",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Format_temps, "
         "Facteur_f, Sexe) Values (" + keys + ", '" + discipline + "', 'D', '" + format + "', " +
             (facteur > 0 ? std::to_string(facteur) : std::string("null")) + ", " +
             (sexeDiscipline.empty() ? std::string("null") : "'" + sexeDiscipline + "'") + ")"});
    m_activite = activite;
  }

  void Category(const std::string& code, const std::string& type, const std::string& sexe,
                int anMin, int anMax, int ordre) {
    Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, "
         "Ordre, Type, An_min, An_max, Sexe) Values ('" + m_activite + "', 'VSN', '2027', 'G', '" + code +
         "', '" + code + "', " + std::to_string(ordre) + ", '" + type + "', " + std::to_string(anMin) +
         ", " + std::to_string(anMax) + ", '" + sexe + "')"});
  }

  // An entry of event 1; a bib of 0 is none.
  void Entry(const std::string& code, int bib, const std::string& sexe = "F", int an = 2010,
             const std::string& categ = "U16", const std::string& nom = "",
             const std::string& rang = "null") {
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, "
         "Rang) Values (1, '" + code + "', " + (bib > 0 ? std::to_string(bib) : std::string("null")) +
         ", '" + (nom.empty() ? code : nom) + "', 'P', '" + sexe + "', " + std::to_string(an) + ", '" +
         categ + "', " + rang + ")"});
  }

  // A run row: its raw time (0 for none) and, when given, its start rank.
  void RunTime(const std::string& code, int run, int ms, const std::string& rang = "null") {
    Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Rang) "
         "Values (1, '" + code + "', " + std::to_string(run) + ", " +
         (ms != 0 ? std::to_string(ms) : std::string("null")) + ", " + rang + ")"});
  }

  // The results table of event 1 as the callers build it.
  std::unique_ptr<CSqlTableChrono> Load(bool classify = true, int manche = 1) {
    EXPECT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
    base().SetManche(manche);
    m_db.Sent().clear();
    return std::make_unique<CSqlTableChrono>(&base(), classify);
  }


 public:
  static int RowOf(const CSqlTable& table, const char* code) {
    return table.FindRow(table.FindColumn("Code_coureur"), code);
  }
  static std::string Text(const CSqlTable& table, const char* column, const char* code) {
    return cp1252::ToUtf8(table.GetString(column, RowOf(table, code)).str());
  }
  static int Long(const CSqlTable& table, const char* column, const char* code) {
    return table.GetLong(column, RowOf(table, code));
  }

 protected:
  // The statements sent since the last load (SQLite only).
  const std::vector<std::string>& Sent() { return m_db.Sent(); }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  LocalDatabase& Database() { return m_db; }

 private:
  LocalDatabase m_db;
  std::unique_ptr<CBase> m_base;
  std::string m_activite = "ALP";
};

// An in-memory results table without a database, for the operations that
// do not reach one: columns given as "name:type" (t time, r rank, i long,
// d double, c text).
inline CSqlTableChrono MemoryTable(const std::vector<std::string>& columns) {
  CSqlTable plain;
  for (const std::string& c : columns) {
    const std::string name = c.substr(0, c.find(':'));
    const char type = c.back();
    CSqlData* value = type == 't'   ? static_cast<CSqlData*>(new CSqlChrono)
                      : type == 'r' ? static_cast<CSqlData*>(new CSqlClt)
                      : type == 'i' ? static_cast<CSqlData*>(new CSqlLong)
                      : type == 'd' ? static_cast<CSqlData*>(new CSqlDouble)
                                    : static_cast<CSqlData*>(new CSqlChar(20));
    plain.AddColumn(new CSqlField(value, name.c_str()));
  }
  return CSqlTableChrono(plain);
}
