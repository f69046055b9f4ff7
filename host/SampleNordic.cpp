/*
 * Adds eight Nordic events with their disciplines, levels, grids, entries and results. All
 * statements are first collected as UTF-8 text in one vector, from the tables at the top, and then
 * converted and executed in that order by the loop at the end. The events are told apart by their
 * position in kNordicEvents, which kEvents, kStyles and kDeparts follow and which the code also
 * uses as a literal index. The season, the activities and the list number 27 are those of the
 * reference data, which has to be there before.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "host/SampleCompetition.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

namespace sample {
namespace {

// One Nordic event of one race: its record, its race, its Nordic details.
struct NordicEvent {
  int code;
  const char* nom;
  const char* activite;
  const char* entite;
  const char* comite;
  // Has to be one of the codes written by the discipline calls for the same activity and entity.
  const char* discipline;
  const char* niveau;
  // The number of runs, or of jumps for a jumping event; for the latter it is also written as
  // Equipe.
  int manches;
  // Kept as text, since it may be empty, as for the jumps, or have a decimal, as in 7.5.
  const char* distance;
  const char* fichier;
};
// The order is that of kNordicEvents, and the loop over it counts along to pick the style and the
// start type.
const NordicEvent kEvents[] = {
    {kNordicEvents[0], "Nordique des Saisies", "FOND", "VSN", "MB", "CL", "REG", 1, "10", "FMBT0271"},
    {kNordicEvents[1], "Mass start des Saisies", "FOND", "VSN", "MB", "MS", "REG", 1, "15", "FMBT0272"},
    {kNordicEvents[2], "Poursuite des Saisies", "FOND", "VSN", "MB", "PU", "REG", 2, "10", "FMBT0273"},
    {kNordicEvents[3], "Biathlon des Saisies", "BIATH", "VSN", "MB", "IN", "REG", 1, "7.5", "BMBT0274"},
    {kNordicEvents[4], "Relais des Saisies", "FOND", "VSN", "MB", "RL", "REG", 1, "15", "FMBT0275"},
    {kNordicEvents[5], "Saut des Saisies", "SAUT", "VSN", "MB", "S", "REG", 2, "", "SMBT0276"},
    {kNordicEvents[6], "Saut international de Courchevel", "SAUT", "FIS", "FIS", "S", "INT", 2, "", "NS27G"},
    {kNordicEvents[7], "Combiné nordique des Saisies", "CN", "VSN", "MB", "SCN", "REG", 2, "", "NMBT0278"},
};
// The grid, grouping and level each activity's races name, as the race
// parameters and the headers offer and check them.
struct Reference {
  const char* activite;
  const char* entite;
  const char* niveau;
  const char* niveauLibelle;
};
// One entry for each combination of activity, entity and level found in kEvents. FOND stands here
// once although four events use it, because each entry inserts its own level, grouping and grid
// rows.
const Reference kReferences[] = {
    {"FOND", "VSN", "REG", "Régional"}, {"BIATH", "VSN", "REG", "Régional"}, {"SAUT", "VSN", "REG", "Régional"},
    {"CN", "VSN", "REG", "Régional"},   {"SAUT", "FIS", "INT", "International"},
};
const char kGrille[] = "SENIORS";
const char kRegroupement[] = "SENIORS";

// One entry of a cross-country or biathlon race. The time has three meanings: above zero it is
// milliseconds, below zero a status such as -500, and at zero the skier is entered without a row
// for the run.
struct Skier {
  const char* code;
  int bib;
  const char* nom;
  const char* prenom;
  char sexe;
  const char* categ;
  const char* equipe;
  int time;  // run 1 time or status; 0: no run row
};
// The cross-country race of interval start (also the mixed teams).
const Skier kInterval[] = {
    {"NOR0101", 1, "BLANC", "Marc", 'M', "SH", "Beaufortain", 600000},
    {"NOR0102", 2, "CHEVALLIER", "Luc", 'M', "VH1", "Beaufortain", 570000},
    {"NOR0103", 3, "DUNAND", "Paul", 'M', "VH4", "Beaufortain", 660000},
    {"NOR0104", 4, "EXCOFFIER", "Anne", 'F', "D2", "Beaufortain", 720000},
    {"NOR0105", 5, "FAVRE", "Jean", 'M', "SH", "Arly", 620000},
    {"NOR0106", 6, "GRANGE", "Pierre", 'M', "VH3", "Arly", 640000},
    {"NOR0107", 7, "HUDRY", "Marie", 'F', "SD", "Arly", 700000},
    {"NOR0108", 8, "JACQUEMOUD", "Yves", 'M', "VH2", "Tarentaise", 610000},
    {"NOR0109", 9, "LAURENT", "Éric", 'M', "VH5", "Tarentaise", -500},
    {"NOR0110", 10, "MARTIN", "Julie", 'F', "D1", "Tarentaise", 690000},
    {"NOR0111", 11, "NOVEL", "Alain", 'M', "U20", "Tarentaise", -800},
    {"NOR0112", 12, "PERRIN", "Guy", 'M', "VH6", "Arly", -600},
    {"NOR0113", 13, "REY", "Sophie", 'F', "D3", "Arly", 0},
};
// The mass start: bibs not in the order of the codes.
const Skier kMass[] = {
    {"NOR0201", 4, "ARNAUD", "Hugo", 'M', "SH", "", 2400000},  {"NOR0202", 1, "BOCH", "Léo", 'M', "SH", "", 2350000},
    {"NOR0203", 6, "COLLOMB", "Tim", 'M', "SH", "", -500},     {"NOR0204", 2, "DUC", "Noé", 'M', "SH", "", 2420000},
    {"NOR0205", 3, "ÉMONET", "Max", 'M', "SH", "", 2380000},   {"NOR0206", 5, "FOLLIET", "Ugo", 'M', "SH", "", 0},
};
// The fastest first run here is 1500000, the value the start of the second run is reckoned from in
// the skiers lambda. A faster time added here would start before the leader's hour.
const Skier kPursuit[] = {
    {"NOR0301", 1, "GAL", "Remi", 'M', "SH", "", 1500000},     {"NOR0302", 2, "HOURS", "Bruno", 'M', "SH", "", 1530000},
    {"NOR0303", 3, "ICART", "Denis", 'M', "SH", "", 1510000},  {"NOR0304", 4, "JAY", "Olivier", 'M', "SH", "", -600},
};
const Skier kBiathlon[] = {
    {"NOR0401", 1, "KLEIN", "Anaïs", 'F', "SD", "", 1400000}, {"NOR0402", 2, "LACROIX", "Emma", 'F', "SD", "", 1380000},
    {"NOR0403", 3, "MOREL", "Inès", 'F', "SD", "", 1450000},  {"NOR0404", 4, "NICOLET", "Chloé", 'F', "SD", "", -500},
};
// The jumpers of the three jumping events: points of the two jumps.
struct Jumper {
  const char* code;
  int bib;
  const char* nom;
  const char* prenom;
  const char* club;
  // Total points of each jump, from which the part for distance is worked out later.
  double note1, note2;  // < 0: no jump
  // Stored as they are: 880 means 88.0 m. The length is not used where the points are negative.
  int longueur1, longueur2;  // tenths of a metre
};
// The same five jumpers enter all three events. They cover two jumps, one jump only and none at
// all.
const Jumper kJumpers[] = {
    {"NOR0501", 1, "AUBERT", "Kévin", "SC Courchevel", 120.5, 129.5, 880, 910},
    {"NOR0502", 2, "BERTHET", "Samuel", "SC Les Saisies", 118.0, 120.0, 870, 875},
    {"NOR0503", 3, "CUENOT", "Maxime", "SC Courchevel", 131.0, 119.0, 920, 885},
    {"NOR0504", 4, "DESCOMBES", "Alexis", "CS Chamonix", 110.0, -1, 840, 0},
    {"NOR0505", 5, "ÉTIENNE", "Axel", "SC Les Saisies", -1, -1, 0, 0},
};
// The relay: three teams of three legs.
struct Leg {
  const char* nom;
  const char* prenom;
  int time;
};
// A relay team is entered as if it were one competitor, with its own code and bib; its skiers
// appear only as legs.
struct Team {
  const char* code;
  int bib;
  const char* nom;
  Leg legs[3];
};
// The last leg of the third team is a status, so that the whole team ends with a status and not a
// time.
const Team kTeams[] = {
    {"EQU0601", 1, "Savoie 1", {{"BLANC", "Marc", 600000}, {"CHEVALLIER", "Luc", 620000}, {"DUNAND", "Paul", 610000}}},
    {"EQU0602", 2, "Mont-Blanc 1", {{"FAVRE", "Jean", 590000}, {"GRANGE", "Pierre", 640000}, {"HUDRY", "Marie", 630000}}},
    {"EQU0603", 3, "Dauphiné 1", {{"JACQUEMOUD", "Yves", 600000}, {"LAURENT", "Éric", 620000}, {"MARTIN", "Julie", -500}}},
};

// Only puts the quotes around: a text given to it must hold no single apostrophe. The conversion
// to Windows-1252 is left to the final loop.
std::string Q(const std::string& s) { return "'" + s + "'"; }
std::string N(long v) { return std::to_string(v); }

}  // namespace

// Opens no transaction of its own, so the rows belong to the caller's if one is open. Nothing
// reaches the engine until all the statements have been built.
bool AddNordicEvents(CSqlEngine& engine, CString* error) {
  std::vector<std::string> sql;
  const std::string saison = "'2027'";
  // Appends one discipline of the season. A factor of 0 and a null sex are both written as SQL
  // null, and the code serves for Code_international too.
  auto discipline = [&](const char* activite, const char* entite, const char* code, const char* libelle,
                        const char* sexe, int facteur) {
    sql.push_back(std::string("Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, "
                              "Code_international, Format_temps, Facteur_f, Sexe) Values (") +
                  Q(activite) + ", " + Q(entite) + ", " + saison + ", " + Q(code) + ", " + Q(libelle) + ", 1, " +
                  Q(code) + ", '', " + (facteur ? N(facteur) : std::string("null")) + ", " +
                  (sexe ? Q(sexe) : std::string("null")) + ")");
  };
  discipline("FOND", "VSN", "CL", "10 km Classique", nullptr, 800);
  discipline("FOND", "VSN", "MS", "15 km Libre Mass Start", nullptr, 1000);
  discipline("FOND", "VSN", "PU", "Poursuite", nullptr, 900);
  discipline("BIATH", "VSN", "IN", "Individuel", nullptr, 0);
  discipline("FOND", "VSN", "RL", "Relais 3 x 5 km", "R", 0);
  // S is written twice, here for VSN and next for FIS, as the two jumping events belong to
  // different entities.
  discipline("SAUT", "VSN", "S", "Saut HS 90", nullptr, 0);
  discipline("SAUT", "FIS", "S", "Saut HS 90", nullptr, 0);
  discipline("CN", "VSN", "SCN", "Saut du combiné", nullptr, 0);

  for (const Reference& r : kReferences) {
    // Ends with a comma and a space, so the next value can follow directly.
    const std::string key = Q(r.activite) + ", " + Q(r.entite) + ", " + saison + ", ";
    // The choice at the end fills two columns at once, Niveau and Code_calendrier: 3 and FIS for
    // the international level, 2 and VSN for the others.
    sql.push_back("Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Sexe, Niveau, "
                  "Code_calendrier, Officiel) Values (" + key + Q(r.niveau) + ", " + Q(r.niveauLibelle) + ", 1, 'T', " +
                  (std::string(r.entite) == "FIS" ? "3, 'FIS'" : "2, 'VSN'") + ", 'O')");
    sql.push_back("Insert Into Regroupement (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Officiel) "
                  "Values (" + key + Q(kRegroupement) + ", 'Seniors et Masters', 1, 'O')");
    sql.push_back("Insert Into Grille_Categorie (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, "
                  "Officiel) Values (" + key + Q(kGrille) + ", 'Catégories seniors', 1, 'O')");
  }
  // The points per metre of the jumping hills' K point (90).
  sql.push_back("Insert Into PointMetre (Lg_mini, Lg_maxi, Valeur) Values (85, 99, 2.0)");
  // The international jumping event's committee.
  sql.push_back("Insert Into Comite (Code, Numero, Libelle) Values ('FIS', 99, 'Fédération Internationale de Ski')");

  // Both arrays run parallel to kEvents and need an entry for each event, empty where none
  // applies. Index 2, the pursuit, takes X and P.
  const char* const kStyles[] = {"C", "L", "X", "", "L", "", "", ""};
  const char* const kDeparts[] = {"I", "L", "P", "I", "L", "", "", ""};
  int i = 0;
  for (const NordicEvent& e : kEvents) {
    const std::string code = N(e.code);
    // Chooses an empty nation for the international event and FRA for the others.
    const bool fis = std::string(e.entite) == "FIS";
    sql.push_back(std::string("Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, "
                              "Code_origine, Code_calendrier, Code_comite, Code_nation, Code_liste, Date_debut, "
                              "Date_fin, Organisateur, Commentaire) Values (") +
                  code + ", " + Q(e.nom) + ", 'Les Saisies', " + Q(e.activite) + ", " + Q(e.entite) + ", " +
                  saison + ", " + Q(e.entite) + ", " + Q(e.entite) + ", " + Q(e.comite) + ", " +
                  (fis ? "''" : "'FRA'") + ", 27, '2027/01/16', '2027/01/16', 'SC Les Saisies', " +
                  "'Remise des prix au stade de neige')");
    // The start is 37800000 ms, half past ten, which the skiers' own start times take as their
    // base. The biathlon choice yields two values in either case, so that the value list keeps the
    // length of the column list.
    sql.push_back(std::string("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, "
                              "Code_saison, Code_discipline, Code_niveau, Code_grille_categorie, Code_categorie, Sexe, "
                              "Nombre_de_manche, Date_epreuve, Heure_depart, Distance, Fichier_transfert, Point_haut, "
                              "Point_bas, Montee_tot, Montee_maxi, Penalite_appliquee, Tir, Penalite_tir, Code_regroupement) Values (") +
                  code + ", 1, " + Q(e.activite) + ", " + Q(e.entite) + ", " + saison + ", " + Q(e.discipline) +
                  ", " + Q(e.niveau) + ", " + Q(kGrille) + ", '*', 'T', " + N(e.manches) +
                  ", '2027/01/16', 37800000, " + Q(e.distance) + ", " + Q(e.fichier) +
                  ", 1650, 1580, 320, 45, 42.5, " +
                  (std::string(e.activite) == "BIATH" ? "'CCDD', '60'" : "null, null") + ", " + Q(kRegroupement) + ")");
    // The relay's legs; a jumping event's number of jumps, which its header
    // writes as the races' number of runs.
    const std::string equipe =
        e.code == kNordicEvents[4] ? "3" : std::string(e.activite) == "SAUT" ? N(e.manches) : "0";
    // Equipe goes in as a bare number: 3 for the relay, 2 for both SAUT events and 0 for the rest,
    // the Nordic combined included. Point_suppl is set for that last event alone.
    sql.push_back(std::string("Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Style, Depart, Lieu, Piste, "
                              "Homologation, Equipe, Nom_dt, Code_dt, Code_Nation_dt, Nom_assistant, "
                              "Code_nation_assistant, Nom_directeur_epreuve, Code_nation_directeur_epreuve, "
                              "Nom_chef_piste, Code_nation_chef_piste, JugeA, Code_nation_jugeA, JugeB, "
                              "Code_nation_jugeB, JugeC, Code_nation_jugeC, JugeD, Code_nation_jugeD, JugeE, "
                              "Code_nation_jugeE, Nom_equipe1, Code_nation_equipe1, Nom_equipe2, Code_nation_equipe2, "
                              "Nom_medecin, Code_nation_medecin, Point_p, Point_k, Point_jury, Point_metre, "
                              "Temperature_air, Meteo, Temperature_neige, Point_suppl) Values (") +
                  code + ", 1, " + Q(kStyles[i]) + ", " + Q(kDeparts[i]) +
                  ", 'Les Saisies', 'Les Bouquetins', '12/345', " + equipe +
                  ", 'MOLLIER Denis', 'DT074', 'FRA', 'PERRET Claire', 'FRA', 'VIBERT Alain', 'FRA', "
                  "'ROSSAT Henri', 'FRA', 'JUGE Albert', 'FRA', 'JUGE Bernard', 'SUI', 'JUGE Claude', 'ITA', "
                  "'JUGE Daniel', 'AUT', 'JUGE Émile', 'GER', 'TRACE Pascal', 'FRA', 'MESURE Paul', 'SUI', "
                  "'SOIN Hélène', 'FRA', 80, 90, 97, 2.0, '-4', 'Ensoleillé', '-7', " +
                  (e.code == kNordicEvents[7] ? "15" : "null") + ")");
    sql.push_back("Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Reserve, Commentaire) Values (" + code +
                  ", 1, 'PRINT', ' Piste refaite la veille ')");
    // Moves the style and start type on with the event; a continue placed earlier in the loop
    // would leave them behind.
    ++i;
  }

  // One buffer for all the formatted statements; push_back copies it into a string before the next
  // use. A statement has to fit in 767 characters, since snprintf cuts off what goes beyond.
  char line[768];
  // Writes the entries of one race and, as far as there are any, their runs. A run2Start of 0
  // means a race of one run. No Coureur row is written: the names exist in Resultat only.
  auto skiers = [&](int event, const Skier* list, int count, int run2Start) {
    for (int k = 0; k < count; ++k) {
      const Skier& s = list[k];
      // The points follow the position in the list and not the bib: 10, 17, 24 and so on.
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Nation, "
                    "Comite, Club, Equipe, Point) Values (%d, '%s', %d, '%s', '%s', '%c', 1995, '%s', 'FRA', 'MB', "
                    "'SC Les Saisies', '%s', %d)",
                    event, s.code, s.bib, s.nom, s.prenom, s.sexe, s.categ, s.equipe, 10 + 7 * k);
      sql.push_back(line);
      // Checked after the entry is stored, so a skier at 0 still appears among the results,
      // without a run.
      if (s.time == 0) continue;
      // Starts are 30 seconds apart by bib: bib 3 gets 37800000 + 60000, or 10:31. A status is
      // written like a time, with its start. Shooting penalties go to the biathlon alone.
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Heure_depart, "
                    "Penalite) Values (%d, '%s', 1, %d, %d, %s)",
                    event, s.code, s.time, 37800000 + 30000 * (s.bib - 1), event == kNordicEvents[3] ? "'1 0 1 2'" : "null");
      sql.push_back(line);
      // A negative first run is a status, and who has one gets no second run.
      if (run2Start > 0 && s.time > 0) {
        // The gap of the first run becomes the gap at the start: 1530000 is 30000 behind 1500000,
        // so with a base of 41400000, half past eleven, that skier leaves at 41430000. The second
        // time is the first plus one minute.
        std::snprintf(line, sizeof line,
                      "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, "
                      "Heure_depart) Values (%d, '%s', 2, %d, %d)",
                      event, s.code, s.time + 60000, run2Start + (s.time - 1500000));
        sql.push_back(line);
      }
    }
  };
  // The count is worked out from the array itself; this holds because the tables are true arrays
  // here and not yet pointers.
  skiers(kNordicEvents[0], kInterval, sizeof kInterval / sizeof *kInterval, 0);
  skiers(kNordicEvents[1], kMass, sizeof kMass / sizeof *kMass, 0);
  skiers(kNordicEvents[2], kPursuit, sizeof kPursuit / sizeof *kPursuit, 41400000);
  skiers(kNordicEvents[3], kBiathlon, sizeof kBiathlon / sizeof *kBiathlon, 0);

  for (const Team& t : kTeams) {
    const int relay = kNordicEvents[4];
    int total = 0;
    // Adds up the legs until one has no time; its status then becomes the total and later legs
    // leave it alone. Savoie 1 comes to 600000 + 620000 + 610000 = 1830000, while Dauphiné 1
    // stands at 1220000 after two legs and ends at -500.
    for (const Leg& l : t.legs) total = total < 0 || l.time <= 0 ? (total < 0 ? total : l.time) : total + l.time;
    std::snprintf(line, sizeof line,
                  "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe, Categ, Nation, Comite, Club, "
                  "Equipe) Values (%d, '%s', %d, '%s', 'T', 'SH', 'FRA', 'MB', 'SC Les Saisies', '%s')",
                  relay, t.code, t.bib, t.nom, t.nom);
    sql.push_back(line);
    std::snprintf(line, sizeof line,
                  "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (%d, "
                  "'%s', 1, %d)",
                  relay, t.code, total);
    sql.push_back(line);
    for (int l = 0; l < 3; ++l) {
      // The legs are lettered A to C under the team's code. The number 74000 + 10 * bib + l stays
      // distinct across teams: the third leg of team 2 gets 74022.
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom, Prenom, Tps_chrono, Tps, "
                    "Matric, Club, Sexe, Categ, Point) Values (%d, '%s', '%c', '%s %s', '%s', %d, %d, %d, "
                    "'SC Les Saisies', 'M', 'SH', %d)",
                    relay, t.code, 'A' + l, t.legs[l].nom, t.legs[l].prenom, t.legs[l].prenom, t.legs[l].time,
                    t.legs[l].time, 74000 + 10 * t.bib + l, 20 + l);
      sql.push_back(line);
    }
  }

  // Positions 5 to 7 of kNordicEvents are the two jumping events and the jump of the Nordic
  // combined.
  for (int e = 5; e <= 7; ++e) {
    const int event = kNordicEvents[e];
    for (const Jumper& j : kJumpers) {
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Nation, "
                    "Comite, Club) Values (%d, '%s', %d, '%s', '%s', 'M', 2000, 'SH', 'FRA', 'MB', '%s')",
                    event, j.code, j.bib, j.nom, j.prenom, j.club);
      sql.push_back(line);
      for (int n = 1; n <= 2; ++n) {
        const double note = n == 1 ? j.note1 : j.note2;
        // No row at all stands for a missing jump, while the jumper's entry has already been
        // stored.
        if (note < 0) continue;
        const int longueur = n == 1 ? j.longueur1 : j.longueur2;
        // The five style marks are fixed. Without the highest and one lowest, 18.0, 18.0 and 17.5
        // make the 53.5 of NoteStyle, and the rest of the total is the distance part: 120.5 leaves
        // 67.0. A change of a mark has to be followed in both places where 53.5 stands.
        std::snprintf(line, sizeof line,
                      "Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Plateforme, Vitesse, "
                      "Longueur, NoteA, NoteB, NoteC, NoteD, NoteE, NoteLongueur, NoteStyle, Note) Values (%d, '%s', "
                      "%d, %d, 88.5, %d, 18.0, 17.5, 18.0, 18.5, 17.5, %.1f, 53.5, %.1f)",
                      event, j.code, n, 10 + n, longueur, note - 53.5, note);
        sql.push_back(line);
      }
    }
  }

  // Runs in the order of collection, with disciplines and levels ahead of the events and the
  // events ahead of their results.
  for (const std::string& s : sql)
    if (!engine.Execute(cp1252::FromUtf8(s).c_str(), nullptr)) {
      // The failed statement is added to the engine's message, as the text alone would not tell
      // which of the many inserts it was.
      if (error) *error = engine.GetErrorText() + " : " + cp1252::FromUtf8(s).c_str();
      return false;
    }
  return true;
}

}  // namespace sample
