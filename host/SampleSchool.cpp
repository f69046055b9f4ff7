/*
 * Fills a database with sample competitions by collecting SQL Insert statements in one list and
 * running them at the end. The constant tables hold the people, events and results, and the loops
 * turn each row into an entry plus one statement for each run that has a value. The list order is
 * the execution order, so an event comes before its race, and a competitor before the runs that
 * carry the same code. Position carries meaning in several tables: it gives the bib numbers and
 * pairs a runner's times with the circuit events. The first statement that fails ends the work.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "host/SampleCompetition.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

namespace sample {
namespace {

// A negative run value still gets its row and is stored as it stands; 0 alone suppresses the row.
// HUGUES, with -900 and 0, therefore has a row for run 1 and none for run 2.
struct Pupil {
  const char* code;
  const char* nom;
  const char* prenom;
  char sexe;
  int an;
  const char* categ;
  const char* centre;
  int run1, run2;  // 0: no row for the run
};

// Times chosen so that the qualification draws meet a tie on each run.
const Pupil kPupils[] = {
    {"KLE0101", "ARNAUD", "Lina", 'F', 2016, "U12", "C01", 50100, 51000},
    {"KLE0102", "BARRE", "Tom", 'M', 2016, "U12", "C02", 50100, 50500},
    {"KLE0103", "CHABERT", "Eva", 'F', 2017, "U10", "C01", 50300, 52000},
    {"KLE0104", "DUMAS", "Léo", 'M', 2016, "U12", "C03", 51000, 49800},
    {"KLE0105", "EYMARD", "Rose", 'F', 2017, "U10", "C02", 52000, 53000},
    {"KLE0106", "FABRE", "Noah", 'M', 2016, "U12", "C01", 53500, 52500},
    {"KLE0107", "GAUTIER", "Alba", 'F', 2016, "U12", "C03", 54000, -500},
    {"KLE0108", "HUGUES", "Malo", 'M', 2017, "U10", "C02", -900, 0},
    {"KLE0109", "ISNARD", "Léna", 'F', 2017, "U10", "C01", -600, -600},
    {"KLE0110", "JOUBERT", "Axel", 'M', 2016, "U12", "C03", 55000, 54000},
    {"KLE0111", "LAGIER", "Mia", 'F', 2016, "U12", "C02", -800, 0},
    {"KLE0112", "MICHEL", "Sam", 'M', 2017, "U10", "C01", 56000, 55500},
};

// A code other than C01 and C02 falls through to the third name, so a fourth centre needs its own
// test here. The result points to a string literal and stays valid after the temporary argument is
// gone.
const char* CentreName(const std::string& centre) {
  if (centre == "C01") return "ESF Serre Chevalier";
  if (centre == "C02") return "ESI Briançon";
  return "ESF Montgenèvre";
}

// The circuit "GPMB": three giant slaloms of the season 2027 (events 3, 4
// and 5) and one of 2026 (event 7) that the 2027 standing leaves out. The
// men are all U16, the women U18; 0 is not entered.
struct CircuitRunner {
  const char* code;
  const char* nom;
  const char* prenom;
  char sexe;
  const char* club;
  const char* comite;
  // The index is the position in kCircuitDays, not the event code: times[3] belongs to event 7.
  // Negative values are written like times, and 0 leaves out both the entry and the run.
  int times[4];  // events 3, 4, 5, 7
};
// Only ALLARD has a value in the fourth column, so the 2026 event holds a single entry. A new
// runner shifts the bibs of those listed after him in the events he enters.
const CircuitRunner kCircuit[] = {
    {"GPM0101", "ALLARD", "Jules", 'M', "SC Megève", "MB", {60000, 61000, 59000, 58000}},
    {"GPM0102", "BESSON", "Paul", 'M', "CS La Clusaz", "MB", {60500, 60000, 60100, 0}},
    {"GPM0103", "CARREL", "Tom", 'M', "SC Les Arcs", "SA", {61000, 62000, 0, 0}},
    {"GPM0104", "DELON", "Marc", 'M', "SC Megève", "MB", {62000, 61500, 0, 0}},
    {"GPM0105", "ESTIENNE", "Luc", 'M', "CS La Clusaz", "MB", {63000, -500, 62000, 0}},
    {"GPM0106", "FAVRE", "Noé", 'M', "SC Chamrousse", "DA", {-600, 63000, 63000, 0}},
    {"GPM0107", "GAY", "Rémi", 'M', "SC Chamrousse", "DA", {65000, 0, 0, 0}},
    {"GPF0101", "GIROD", "Anna", 'F', "SC Megève", "MB", {62000, 61000, 60000, 0}},
    {"GPF0102", "HUGON", "Lisa", 'F', "CS La Clusaz", "MB", {61000, 62000, 61500, 0}},
    {"GPF0103", "JACQUIER", "Lou", 'F', "SC Megève", "MB", {63000, 63500, 0, 0}},
    {"GPF0104", "LATHUILE", "Zoé", 'F', "SC Les Arcs", "SA", {64000, 0, 62500, 0}},
};
struct CircuitEvent {
  int code;
  const char* nom;
  const char* saison;
  const char* date;
  const char* fichier;
  const char* club;
};
// The order must match CircuitRunner::times, since one index reads both. A new event needs a row
// here, a value for each runner and a higher bound in the loop that walks them.
const CircuitEvent kCircuitDays[] = {
    {3, "Grand Prix du Mont-Blanc, Megève", "2027", "2027/01/23", "GP27A", "SC Megève"},
    {4, "Grand Prix du Mont-Blanc, La Clusaz", "2027", "2027/02/06", "GP27B", "CS La Clusaz"},
    {5, "Grand Prix du Mont-Blanc, Les Arcs", "2027", "2027/03/06", "GP27C", "SC Les Arcs"},
    {7, "Grand Prix du Mont-Blanc 2026", "2026", "2026/03/07", "GP26C", "SC Megève"},
};

// The skiercross of 16 (event 6): heats of four over three rounds. Seeds
// are the bibs; round 1 heats hold seeds {1, 8, 9, 16}, {4, 5, 12, 13},
// {3, 6, 11, 14}, {2, 7, 10, 15}. A place is a heat time of that many
// seconds; 0 is not in the round.
struct Rider {
  const char* nom;
  const char* prenom;
  int places[3];
};
// The places must stay consistent from round to round, because nothing here computes who advances.
// The first two of each round 1 heat go on: seeds 1 and 8 from the first, 4 and 5 from the second.
// In round 3 the riders placed first or second in round 2 (1, 2, 5, 11) share one set of places 1
// to 4, and those placed third or fourth (3, 4, 8, 10) share the other.
const Rider kRiders[] = {
    {"ARVIN", "Théo", {1, 2, 1}},  {"BAUD", "Eliot", {1, 1, 4}},   {"COLLET", "Ugo", {1, 3, 1}},
    {"DURET", "Axel", {2, 4, 3}},  {"EYSSERIC", "Néo", {1, 1, 3}}, {"FRAISSE", "Yann", {3, 0, 0}},
    {"GIMEL", "Loïc", {4, 0, 0}},  {"HOURS", "Enzo", {2, 3, 2}},   {"ICARD", "Rémy", {3, 0, 0}},
    {"JOUVE", "Bastien", {2, 4, 4}}, {"LAGET", "Simon", {2, 2, 2}}, {"MATTEI", "Kilian", {3, 0, 0}},
    {"NAVARRO", "Jonas", {4, 0, 0}}, {"OLLIVIER", "Malo", {4, 0, 0}}, {"PONS", "Victor", {3, 0, 0}},
    {"QUEYRAS", "Félix", {4, 0, 0}},
};

}  // namespace

// Needs an open engine whose tables exist. On failure it returns false and, when `error` is not
// null, hands over the engine's message; the statements that ran before the failing one are not
// undone here. The event codes 2 to 7 are fixed, and the result rows refer to them by number.
bool AddSchoolAndCircuitEvents(CSqlEngine& engine, CString* error) {
  // Texts in UTF-8 here, stored as the system's Windows-1252.
  std::vector<std::string> sql = {
      // The ski-school event: one giant slalom of two runs, its
      // forerunners (instructors with a handicap in percent) and the
      // medal scale of the discipline.
      "Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_origine, "
      "Code_calendrier, Code_comite, Date_debut, Date_fin, Organisateur, Commentaire) Values (2, "
      "'Flocons et Étoiles', 'Serre Chevalier', 'KLE', 'KLE', '2027', 'LOCAL', 'LOCAL', 'AP', '2027/02/10', "
      "'2027/02/10', 'École de Ski de Serre Chevalier', 'Remise des médailles à 17 h au front de neige')",
      "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Code_international, "
      "Format_temps) Values ('KLE', 'KLE', '2027', 'GSK', 'Géant École de Ski', 1, 'GS', '')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, Heure_depart, Distance) Values (2, 1, 'KLE', 'KLE', "
      "'2027', 'GSK', '*', 'T', 2, '2027/02/10', 36000000, '')",
      "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_piste) Values (2, 1, 'Clos Gaillard')",
      "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter) "
      "Values (2, 1, 1, 0)",
      "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter) "
      "Values (2, 1, 2, 0)",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Prenom, "
      "Tps, Handicap, Matric) Values (2, 1, 1, 1, 'VIDAL', 'Marc', 50000, 5, '12345')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Prenom, "
      "Tps, Handicap) Values (2, 1, 1, 2, 'ROUX', 'Julie', 52000, 8)",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Prenom, "
      "Tps, Handicap, Matric) Values (2, 1, 1, 3, 'BLANC', 'Éric', 0, 3, '77001')",
      "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Prenom, "
      "Tps, Handicap, Matric) Values (2, 1, 2, 1, 'VIDAL', 'Marc', 49000, 5, '12345')",
      "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ('GSK', 'OR', 'Or', 12)",
      "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ('GSK', 'ARG', 'Argent', 20)",
      "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ('GSK', 'BRZ', 'Bronze', 30)",
      "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ('GSK', 'CHO', 'Chocolat', 45)",
  };
  // Bibs follow the order of kPupils, so ARNAUD starts with 1 and MICHEL with 12.
  int bib = 1;
  for (const Pupil& p : kPupils) {
    // One buffer serves both kinds of statement, because push_back copies the text into a string
    // before the next snprintf overwrites it. The table texts go between single quotes as they
    // are, so they must hold no apostrophe.
    char line[512];
    // The centre appears three times: its name as club and as team, its code in between. The
    // argument order must follow the column list, as the format cannot tell one text from another.
    std::snprintf(line, sizeof line,
                  "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, "
                  "Nation, Club, Centre, Equipe) Values (2, '%s', %d, '%s', '%s', '%c', %d, '%s', 'FRA', '%s', "
                  "'%s', '%s')",
                  p.code, bib++, p.nom, p.prenom, p.sexe, p.an, p.categ, CentreName(p.centre), p.centre,
                  CentreName(p.centre));
    sql.push_back(line);
    for (int run = 1; run <= 2; ++run) {
      const int t = run == 1 ? p.run1 : p.run2;
      // The test is for 0 and not for less than 1, so that negative values reach the table. The
      // twelve pupils give 22 run rows, as two of them have no second run.
      if (t == 0) continue;
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                    "Values (2, '%s', %d, %d)",
                    p.code, run, t);
      sql.push_back(line);
    }
  }
  // The circuit's points per place, of the season 2027.
  sql.push_back("Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
                "Values ('CHA-CMB', 'VSN', '2027', 'GPMB', 'Grand Prix du Mont-Blanc', 1)");
  // The bound of 5 below is the length of this array, and place 1 reads index 0. Place 1 thus
  // earns 100 and place 5 earns 45, while place 6 has no row at all.
  const int kPoints[] = {100, 80, 60, 50, 45};
  for (int place = 1; place <= 5; ++place)
    sql.push_back("Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, Valeur) "
                  "Values ('CHA-CMB', 'VSN', '2027', 'GPMB', " + std::to_string(place) + ", " +
                  std::to_string(kPoints[place - 1]) + ")");
  // The index picks the event and, further down, the runner's time for it, so both tables advance
  // together.
  for (int e = 0; e < 4; ++e) {
    const CircuitEvent& ev = kCircuitDays[e];
    const std::string code = std::to_string(ev.code);
    sql.push_back("Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_origine, "
                  "Code_calendrier, Code_comite, Club, Date_debut, Date_fin) Values (" + code + ", '" + ev.nom +
                  "', 'Savoie Mont-Blanc', 'ALP', 'VSN', '" + ev.saison + "', 'VSN', 'VSN', 'MB', '" + ev.club +
                  "', '" + ev.date + "', '" + ev.date + "')");
    // The four races carry the same grouping code GPMB, so the season taken from the table is what
    // sets event 7 apart from the other three.
    sql.push_back("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
                  "Code_discipline, Code_niveau, Code_regroupement, Code_grille_categorie, Code_categorie, Sexe, "
                  "Nombre_de_manche, Date_epreuve, Heure_depart, Distance, Fichier_transfert, Code_gestion) Values (" +
                  code + ", 1, 'ALP', 'VSN', '" + ev.saison + "', 'GS', 'REG', 'GPMB', 'JEUNES', '*', 'T', 1, '" +
                  ev.date + "', 36000000, '', '" + ev.fichier + "', 12)");
    sql.push_back("Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter) "
                  "Values (" + code + ", 1, 1, 0)");
    // Numbering restarts for each event and counts entrants only, as the skip comes before the
    // increment. In event 5 CARREL and DELON have 0, so ESTIENNE gets bib 3 there although he is
    // fifth in the table.
    int bib = 1;
    for (const CircuitRunner& r : kCircuit) {
      if (r.times[e] == 0) continue;
      // The quotes are part of the text, which lets the entry and its run use the same code
      // unchanged.
      const std::string who = std::string("'") + r.code + "'";
      // The sex is a char and is appended as a letter, not as a number. It also decides birth year
      // and category: 'M' gives 2012 and U16, any other value 2010 and U18.
      sql.push_back("Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, "
                    "Nation, Comite, Club) Values (" + code + ", " + who + ", " + std::to_string(bib++) + ", '" +
                    r.nom + "', '" + r.prenom + "', '" + r.sexe + "', " + (r.sexe == 'M' ? "2012" : "2010") + ", '" +
                    (r.sexe == 'M' ? "U16" : "U18") + "', 'FRA', '" + r.comite + "', '" + r.club + "')");
      // These races have one run, so the run number is fixed at 1. ESTIENNE's -500 in event 4 is
      // written here like a time.
      sql.push_back("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (" +
                    code + ", " + who + ", 1, " + std::to_string(r.times[e]) + ")");
    }
  }
  // The skiercross.
  sql.push_back("Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_origine, "
                "Code_calendrier, Code_comite, Date_debut, Date_fin) Values (6, 'Skicross des Écrins', "
                "'Serre Chevalier', 'FS', 'VSN', '2027', 'VSN', 'VSN', 'AP', '2027/03/13', '2027/03/13')");
  sql.push_back("Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, "
                "Code_international, Format_temps) Values ('FS', 'VSN', '2027', 'SX', 'Skicross', 1, 'SX', "
                "'[P1000]%xs')");
  // The race is declared with three runs because each round of heats is stored as one run.
  sql.push_back("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
                "Code_discipline, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, Heure_depart, Distance) "
                "Values (6, 1, 'FS', 'VSN', '2027', 'SX', '*', 'M', 3, '2027/03/13', 36000000, '')");
  // The bound is the number of riders in kRiders, and i + 1 is at once seed, bib and the number in
  // the competitor code.
  for (int i = 0; i < 16; ++i) {
    const Rider& r = kRiders[i];
    char code[16];
    // The quotes are included, so the first rider's text is 'SX0001', eight characters and the
    // terminator in a buffer of 16.
    std::snprintf(code, sizeof code, "'SX%04d'", i + 1);
    // The explicit std::string starts the chain, since a literal and a char array cannot be added
    // to each other.
    sql.push_back(std::string("Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
                              "Categ, Nation, Club) Values (6, ") +
                  code + ", " + std::to_string(i + 1) + ", '" + r.nom + "', '" + r.prenom +
                  "', 'M', 2009, 'U21', 'FRA', 'SC Serre Chevalier')");
    // A place becomes a time in thousandths, which makes the order of times the order of places.
    // EYSSERIC with {1, 1, 3} gets 1000, 1000 and 3000; FRAISSE with {3, 0, 0} gets one row of
    // 3000 and none for the later rounds.
    for (int round = 1; round <= 3; ++round)
      if (r.places[round - 1] > 0)
        sql.push_back(std::string("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, "
                                  "Tps_chrono) Values (6, ") +
                      code + ", " + std::to_string(round) + ", " + std::to_string(1000 * r.places[round - 1]) + ")");
  }
  // The conversion happens here, at the single point all statements pass, so the texts above can
  // stay in UTF-8.
  for (const std::string& s : sql)
    if (!engine.Execute(cp1252::FromUtf8(s).c_str(), nullptr)) {
      // The message is read before any other statement runs on the engine.
      if (error) *error = engine.GetErrorText();
      return false;
    }
  return true;
}

}  // namespace sample
