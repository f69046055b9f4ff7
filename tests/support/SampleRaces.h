// The sample competition's two races worked out by hand from its run times
// (host/SampleCompetition.cpp): each competitor's total is the sum of both
// runs, ranked among the competitors of his own race, with the points of
// his race against its own winner, round2((T - B) x 730 / B), F = 730 for
// the slalom. A status in a run ranks and scores nothing.
#pragma once

#include <string>
#include <vector>

namespace sample_races {

struct Result {
  int bib;
  int clt;          // -1: not ranked
  const char* pts;  // "" for none
};

// The ladies' slalom: best total 1:34.50 (94504 ms), bib 19.
inline const std::vector<Result>& Ladies() {
  static const std::vector<Result> r = {
      {19, 1, "0.00"},   {18, 2, "1.49"},   {16, 3, "9.12"},   {7, 4, "18.31"},   {4, 5, "25.87"},
      {1, 6, "27.21"},   {8, 7, "27.28"},   {14, 8, "40.07"},  {9, 9, "44.19"},   {10, 10, "50.63"},
      {15, 11, "51.99"}, {11, 12, "57.57"}, {5, 13, "65.23"},  {2, 14, "66.23"},  {20, 15, "71.58"},
      {13, 16, "76.03"}, {17, 17, "96.78"}, {3, -1, ""},       {6, -1, ""},       {12, -1, ""}};
  return r;
}

// The men's slalom: best total 1:32.38 (92382 ms), bib 27.
inline const std::vector<Result>& Men() {
  static const std::vector<Result> r = {
      {27, 1, "0.00"},   {37, 2, "14.91"},  {23, 3, "23.94"},  {25, 4, "32.43"},  {28, 5, "33.09"},
      {35, 6, "41.41"},  {31, 7, "41.72"},  {40, 8, "45.93"},  {26, 9, "59.27"},  {29, 10, "60.44"},
      {39, 11, "64.47"}, {33, 12, "67.02"}, {36, 13, "70.71"}, {21, 14, "72.37"}, {32, 15, "94.34"},
      {30, 16, "98.45"}, {22, -1, ""},      {24, -1, ""},      {34, -1, ""},      {38, -1, ""}};
  return r;
}

// Each race's penalty by its five-best rule, with the sample's level (REG:
// circuit adder 4, minimum 10, maximum 200, flat value 165; no correction).
// Ladies: A, the five lowest list points of the first ten (bibs 16, 19, 1,
// 14, 10: 55.25 + 126.16 + 127.54 + 159.71 + 165 for 172.88) = 633.66; B,
// the five best starters (bibs 6, 17, 13, 16, 19) = 299.17; C, the race
// points of A's five = 9.12 + 0 + 27.21 + 40.07 + 50.63 = 127.03;
// (633.66 + 299.17 - 127.03) / 10 = 80.58, applied 84.58.
// Men: A (bibs 26, 35, 25, 27, 23) = 395.06; B (bibs 38, 26, 33, 35, 25) =
// 275.17; C = 59.27 + 41.41 + 32.43 + 0 + 23.94 = 157.05; 51.32, applied
// 55.32.
struct Penalty {
  const char* calculated;
  const char* applied;
};
constexpr Penalty kLadiesPenalty = {"80.58", "84.58"};
constexpr Penalty kMenPenalty = {"51.32", "55.32"};

// A third race added to the sample: a mixed U12 giant slalom of two runs
// (the grid's new category U12, born 2016-2017), twelve children with bibs
// 41 to 52, girls 41-46 and boys 47-52, each of whom also fits the "*"
// race of his sex. Run 1 in hundredths (a negative value is a status) and
// run 2 one second slower, so that the totals rank as run 1 does.
struct Child {
  int bib;
  const char* sexe;
  int year;
  int run1;  // ms; -500 abandoned
};
inline const std::vector<Child>& U12Children() {
  static const std::vector<Child> c = {
      {41, "F", 2016, 60000}, {42, "F", 2017, 58000}, {43, "F", 2016, 62000}, {44, "F", 2017, 59000},
      {45, "F", 2016, -500},  {46, "F", 2017, 61000}, {47, "M", 2016, 57000}, {48, "M", 2017, 63000},
      {49, "M", 2016, 56500}, {50, "M", 2017, 64000}, {51, "M", 2016, 58500}, {52, "M", 2017, 60500}};
  return c;
}
// The U12 race ranked on its own totals: bib 49 (1:55.50) first ... bib 50
// eleventh; bib 45, abandoned in run 1, unranked.
inline const std::vector<Result>& U12() {
  static const std::vector<Result> r = {{49, 1, ""}, {47, 2, ""}, {42, 3, ""},  {51, 4, ""},
                                        {44, 5, ""}, {41, 6, ""}, {52, 7, ""},  {46, 8, ""},
                                        {43, 9, ""}, {48, 10, ""}, {50, 11, ""}, {45, -1, ""}};
  return r;
}
inline std::vector<std::string> U12RaceStatements() {
  std::vector<std::string> s = {
      "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
      "An_min, An_max, Sexe) Values ('ALP', 'VSN', '2027', 'JEUNES', 'U12', 'Moins de 12 ans', 5, 'C', 2016, 2017, "
      "'T')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_niveau, Code_regroupement, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, "
      "Distance) Values (1, 3, 'ALP', 'VSN', '2027', 'GS', 'REG', 'JEUNES', 'JEUNES', 'U12', 'T', 2, '2027/01/17', '')",
      "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_piste) Values (1, 3, 'Luc Alphand')"};
  for (int run = 1; run <= 2; ++run)
    s.push_back("Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche) Values (1, 3, " +
                std::to_string(run) + ")");
  for (const Child& c : U12Children()) {
    const std::string code = "'U12-" + std::to_string(c.bib) + "'";
    s.push_back("Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Nation) "
                "Values (1, " + code + ", " + std::to_string(c.bib) + ", 'ENFANT" + std::to_string(c.bib) +
                "', 'Petit', '" + c.sexe + "', " + std::to_string(c.year) + ", 'U12', 'FRA')");
    s.push_back("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, " +
                code + ", 1, " + std::to_string(c.run1) + ")");
    if (c.run1 > 0)
      s.push_back("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, " +
                  code + ", 2, " + std::to_string(c.run1 + 1000) + ")");
  }
  return s;
}

}  // namespace sample_races
