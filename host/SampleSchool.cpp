#include <cstdio>
#include <string>
#include <vector>

#include "host/SampleCompetition.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

namespace sample {
namespace {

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

const char* CentreName(const std::string& centre) {
  if (centre == "C01") return "ESF Serre Chevalier";
  if (centre == "C02") return "ESI Briançon";
  return "ESF Montgenèvre";
}

}  // namespace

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
  int bib = 1;
  for (const Pupil& p : kPupils) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, "
                  "Nation, Club, Centre, Equipe) Values (2, '%s', %d, '%s', '%s', '%c', %d, '%s', 'FRA', '%s', "
                  "'%s', '%s')",
                  p.code, bib++, p.nom, p.prenom, p.sexe, p.an, p.categ, CentreName(p.centre), p.centre,
                  CentreName(p.centre));
    sql.push_back(line);
    for (int run = 1; run <= 2; ++run) {
      const int t = run == 1 ? p.run1 : p.run2;
      if (t == 0) continue;
      std::snprintf(line, sizeof line,
                    "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                    "Values (2, '%s', %d, %d)",
                    p.code, run, t);
      sql.push_back(line);
    }
  }
  for (const std::string& s : sql)
    if (!engine.Execute(cp1252::FromUtf8(s).c_str(), nullptr)) {
      if (error) *error = engine.GetErrorText();
      return false;
    }
  return true;
}

}  // namespace sample
