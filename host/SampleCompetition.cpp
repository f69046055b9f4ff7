#include "host/SampleCompetition.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CString.h"

namespace host {
namespace {

// A fixed generator, so that every run builds the same competition.
struct Lcg {
  uint32_t state;
  int Next(int n) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF) % n;
  }
};

const char* kSchema = R"sql(
DROP TABLE IF EXISTS Resultat_Manche;
DROP TABLE IF EXISTS Resultat;
DROP TABLE IF EXISTS Epreuve;
DROP TABLE IF EXISTS Evenement;
CREATE TABLE Evenement (Code INTEGER PRIMARY KEY, Nom TEXT, Station TEXT, Code_activite TEXT,
  Code_saison TEXT, Date_debut DATE, Date_fin DATE);
CREATE TABLE Epreuve (Code_evenement INTEGER, Code_epreuve INTEGER, Code_discipline TEXT,
  Nombre_de_manche INTEGER, Date_epreuve DATE, Heure_depart INTEGER,
  PRIMARY KEY (Code_evenement, Code_epreuve));
CREATE TABLE Resultat (Code_evenement INTEGER, Code_coureur TEXT, Nom TEXT, Prenom TEXT,
  Sexe TEXT, An INTEGER, Categ TEXT, Club TEXT, Dossard INTEGER,
  PRIMARY KEY (Code_evenement, Code_coureur));
CREATE TABLE Resultat_Manche (Code_evenement INTEGER, Code_coureur TEXT, Code_manche INTEGER,
  Tps_chrono INTEGER, PRIMARY KEY (Code_evenement, Code_coureur, Code_manche));
)sql";

struct Person {
  const char* nom;
  const char* prenom;
  char sexe;
};

// Names are written in UTF-8 here and stored as the system's Windows-1252.
const Person kPeople[] = {
    {"MARTIN", "Léa", 'F'},      {"BERNARD", "Chloé", 'F'},   {"DUBOIS", "Manon", 'F'},
    {"THOMAS", "Emma", 'F'},     {"ROBERT", "Inès", 'F'},     {"RICHARD", "Jade", 'F'},
    {"PETIT", "Zoé", 'F'},       {"DURAND", "Louise", 'F'},   {"LEROY", "Camille", 'F'},
    {"MOREAU", "Anaïs", 'F'},    {"SIMON", "Élodie", 'F'},    {"LAURENT", "Maëlle", 'F'},
    {"LEFÈVRE", "Clara", 'F'},   {"MICHEL", "Lucie", 'F'},    {"GARCIA", "Noémie", 'F'},
    {"DAVID", "Océane", 'F'},    {"BERTRAND", "Juliette", 'F'}, {"ROUX", "Margaux", 'F'},
    {"VINCENT", "Agathe", 'F'},  {"FOURNIER", "Célia", 'F'},
    {"MOREL", "Hugo", 'M'},      {"GIRARD", "Théo", 'M'},     {"ANDRÉ", "Lucas", 'M'},
    {"MERCIER", "Nathan", 'M'},  {"DUPONT", "Mathis", 'M'},   {"LAMBERT", "Enzo", 'M'},
    {"BONNET", "Noé", 'M'},      {"FRANÇOIS", "Louis", 'M'},  {"MARTINEZ", "Raphaël", 'M'},
    {"LEGRAND", "Gabriel", 'M'}, {"GARNIER", "Jules", 'M'},   {"FAURE", "Arthur", 'M'},
    {"ROUSSEAU", "Maël", 'M'},   {"BLANC", "Timéo", 'M'},     {"GUÉRIN", "Paul", 'M'},
    {"MULLER", "Sacha", 'M'},    {"HENRY", "Évan", 'M'},      {"ROUSSEL", "Adrien", 'M'},
    {"NICOLAS", "Baptiste", 'M'}, {"PERRIN", "Jérémy", 'M'},
};

const char* const kClubs[] = {"SC Les Arcs", "CS Val Thorens", "SC Megève", "Ski Club Chamrousse",
                              "CS La Clusaz"};

// Categories by birth year, for the season 2027.
const char* Category(int year) {
  if (year >= 2014) return "U14";
  if (year >= 2012) return "U16";
  if (year >= 2010) return "U18";
  return "U21";
}

std::string W(const char* utf8) { return cp1252::FromUtf8(utf8); }

}  // namespace

std::string CreateSampleCompetition(sqlite3* db) {
  char* err = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : "schema";
    sqlite3_free(err);
    return why;
  }
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  struct Arg {
    Arg(const std::string& t) : isText(true), text(t) {}
    Arg(const char* t) : isText(true), text(t) {}
    Arg(long long n) : isText(false), number(n) {}
    Arg(int n) : isText(false), number(n) {}
    bool isText;
    std::string text;
    long long number = 0;
  };
  auto exec = [&](const char* sql, const std::vector<Arg>& args) -> bool {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int i = 1;
    for (const Arg& a : args) {
      if (a.isText) sqlite3_bind_text(st, i++, a.text.c_str(), -1, SQLITE_TRANSIENT);
      else sqlite3_bind_int64(st, i++, a.number);
    }
    bool done = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return done;
  };
  bool ok = exec("INSERT INTO Evenement (Code, Nom, Station, Code_activite, Code_saison, Date_debut, Date_fin) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {1, W("Coupe des Écrins"), W("Serre Chevalier"), "ALP", "2027", "2027/01/16", "2027/01/17"});
  ok = ok && exec("INSERT INTO Epreuve VALUES (1, 1, 'SL', 2, '2027/01/16', ?)", {9 * 3600000LL});
  ok = ok && exec("INSERT INTO Epreuve VALUES (1, 2, 'GS', 2, '2027/01/17', ?)", {9 * 3600000LL + 1800000});

  Lcg rnd{2027};
  int bib = 1;
  for (const Person& p : kPeople) {
    int year = 2008 + rnd.Next(7);
    char code[16];
    std::snprintf(code, sizeof code, "27%04d", 1000 + bib * 7);
    ok = ok && exec("INSERT INTO Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Club, Dossard) "
                    "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {code, W(p.nom), W(p.prenom), std::string(1, p.sexe), year, Category(year),
                     W(kClubs[rnd.Next(5)]), bib});
    for (int run = 1; run <= 2; ++run) {
      // Around 48 s for a slalom run; a few statuses as on a real day.
      // Who has no time in the first run does not start the second.
      long long time = 45000 + rnd.Next(9000) + (p.sexe == 'F' ? 1500 : 0);
      int luck = rnd.Next(40);
      if (luck == 0) time = -500;                   // abandoned
      else if (luck == 1) time = -800;              // disqualified
      else if (luck == 2 && run == 1) time = -600;  // absent
      ok = ok && exec("INSERT INTO Resultat_Manche VALUES (1, ?, ?, ?)", {code, run, time});
      if (time < 0) break;
    }
    ++bib;
  }
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok ? std::string() : std::string(sqlite3_errmsg(db));
}

}  // namespace host
