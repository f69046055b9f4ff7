/*
 * Builds the reference tables and the sample competition as a run of insert statements. Both
 * public functions go through WriteWithSchema, which has the schema created, opens a transaction
 * if none is open, hands a Writer to a callback and ends its transaction by the writer's state.
 * Rows are put together from literals made by Q and N, and the Writer sends nothing more once a
 * statement has failed. The reference rows go in first, and the event, races and competitors then
 * reuse their codes. Birth dates, clubs, points and times come from a seeded generator, so the
 * order of the draws is part of the data.
 */
#include "host/SampleCompetition.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/ReferenceSchema.h"
#include "platform/cp1252.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"

namespace sample {
namespace {

// A fixed generator, so that every run builds the same competition.
struct Lcg {
  // Unsigned on purpose of the arithmetic: the multiplication wraps modulo 2^32, where a signed
  // type would overflow with undefined behaviour.
  uint32_t state;
  // Gives a number from 0 to n - 1; n must be above zero. The mask keeps bits 16 to 30 of the new
  // state, so the value before the remainder lies between 0 and 32767 and is never negative.
  int Next(int n) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF) % n;
  }
};

// One competitor to be. The position in kPeople decides the bib, and through it the licence code
// and the draws received, so a name inserted in the middle changes the data of all who follow. The
// twenty women come first and get bibs 1 to 20, the men 21 to 40.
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

struct Club {
  // The club's number, stored as such in Club and as text in a competitor's Code_club. Its leading
  // two digits also choose the postal code in WriteReference: 7301 / 100 is 73.
  int matric;
  const char* comite;
  const char* code;
  const char* nom;
  const char* complet;
};

// The draw of a competitor's club uses the literal 5, so the length of this table and that number
// have to change together.
const Club kClubs[] = {
    {7301, "SA", "73012", "SC Les Arcs", "Ski Club des Arcs"},
    {7302, "SA", "73025", "CS Val Thorens", "Club des Sports de Val Thorens"},
    {7401, "MB", "74011", "SC Megève", "Ski Club de Megève"},
    {3801, "DA", "38004", "SC Chamrousse", "Ski Club de Chamrousse"},
    {7403, "MB", "74030", "CS La Clusaz", "Club des Sports de La Clusaz"},
};

// The grid of the season 2027, by birth year, for both sexes.
struct Category {
  const char* code;
  const char* libelle;
  // Both birth years are inclusive, and the ranges of the table neither overlap nor leave a gap
  // from 2007 to 2015.
  int ordre, anMin, anMax;
};
const Category kCategories[] = {
    {"U14", "Moins de 14 ans", 1, 2014, 2015},
    {"U16", "Moins de 16 ans", 2, 2012, 2013},
    {"U18", "Moins de 18 ans", 3, 2010, 2011},
    {"U21", "Moins de 21 ans", 4, 2007, 2009},
};

// Takes the first range that holds the year: 2010 fails U14 and U16 and stops at U18. The same
// table fills Categorie, so a result's category always has its row in the grid.
const char* CategoryOf(int year) {
  for (const Category& c : kCategories)
    if (year >= c.anMin && year <= c.anMax) return c.code;
  // Reached for a year outside 2007 to 2015. The sample draws 2008 to 2014 and does not get here.
  return "???";
}

// Literals of the statements.
CString Q(const char* utf8) { return "'" + SqlEscapeQuotes(cp1252::FromUtf8(utf8).c_str()) + "'"; }
// A number goes into the statement without quotes. The long long parameter lets times of day in
// milliseconds and plain codes share one helper.
CString N(long long n) {
  CString s;
  s.Format("%lld", n);
  return s;
}
const CString kNull = "null";

// Sends inserts and remembers whether one has failed, so that long lists of rows can be written
// without a test after each. It holds the engine by reference and leaves transactions to
// WriteWithSchema.
class Writer {
 public:
  explicit Writer(CSqlEngine& engine) : m_engine(engine) {}
  // One row: the table's column list and the values in the same order.
  void Insert(const char* table, const char* columns, const std::vector<CString>& values) {
    // After a failure the remaining inserts do nothing. No later statement of the writer can then
    // replace the engine's error text for the one that failed.
    if (!m_ok) return;
    CString sql = CString("Insert Into ") + table + " (" + columns + ") Values (";
    // The values are pasted in as finished SQL, so the caller passes text through Q or puts the
    // quotes on itself. The separator is left out before the first value only.
    for (size_t i = 0; i < values.size(); ++i) sql += (i ? ", " : "") + values[i];
    sql += ")";
    m_ok = m_engine.Execute(sql, nullptr);
  }
  bool ok() const { return m_ok; }

 private:
  CSqlEngine& m_engine;
  bool m_ok = true;
};

void WriteReference(Writer& w) {
  // The loops below spell out Code for each element because the type of a braced list cannot be
  // deduced from bare nested braces.
  struct Code {
    const char* code;
    const char* libelle;
  };
  const char* const kActivites[][3] = {
      {"ALP", "Ski Alpin", "A"},      {"FOND", "Ski de Fond", "F"}, {"BIATH", "Biathlon", "B"},
      {"SAUT", "Saut", "S"},          {"CN", "Combiné Nordique", "N"}, {"FS", "Freestyle", "R"},
      {"SB", "Snowboard", "U"},       {"TM", "Télémark", "M"},    {"ROL", "Ski Roues", "O"},
      {"KLE", "Écoles de Ski", "K"},  {"INS", "Moniteurs", "I"},  {"CHA-CMB", "Challenges", "C"},
      {"SS", "Ski de Vitesse", "V"},  {"RAQ", "Raquettes", "Q"},
  };
  int ordre = 1;
  for (const auto& a : kActivites)
    w.Insert("Activite", "Code, Libelle, Lettre_identification, Ordre", {Q(a[0]), Q(a[1]), Q(a[2]), N(ordre++)});
  for (const Code& e : {Code{"VSN", "Fédération"}, Code{"FIS", "Fédération Internationale"},
                        Code{"KLE", "Écoles de Ski"}})
    w.Insert("Entite", "Code, Libelle", {Q(e.code), Q(e.libelle)});
  w.Insert("Saison", "Code, Libelle, Affichage", {Q("2026"), Q("Saison 2025-2026"), Q("A")});
  w.Insert("Saison", "Code, Libelle", {Q("2027"), Q("Saison 2026-2027")});
  w.Insert("Saison", "Code, Libelle, Affichage", {Q("2019"), Q("Saison 2018-2019"), Q("N")});
  for (const Code& o : {Code{"VSN", "Fédération"}, Code{"FIS", "FIS"}, Code{"LOCAL", "Locale"}})
    w.Insert("Origine", "Code, Libelle", {Q(o.code), Q(o.libelle)});
  for (const Code& t : {Code{"LOCAL", "Calendrier local"}, Code{"VSN", "Calendrier fédéral"},
                        Code{"FIS", "Calendrier FIS"}})
    w.Insert("Type_Calendrier", "Code, Libelle", {Q(t.code), Q(t.libelle)});
  for (const Code& s : {Code{"M", "Hommes"}, Code{"F", "Dames"}, Code{"T", "Tous"}})
    w.Insert("Sexe", "Code, Libelle", {Q(s.code), Q(s.libelle)});
  for (const Code& n : {Code{"FRA", "France"}, Code{"ITA", "Italie"}, Code{"SUI", "Suisse"}})
    w.Insert("Nation", "Code, Libelle", {Q(n.code), Q(n.libelle)});
  // The number in the middle goes in without Q, as a numeric literal. The clubs' Numero_comite
  // below has to agree with it.
  const char* const kComites[][3] = {{"AP", "1", "Alpes Provence"}, {"DA", "2", "Dauphiné"},
                                     {"MB", "3", "Mont-Blanc"},    {"SA", "4", "Savoie"}};
  for (const auto& c : kComites)
    w.Insert("Comite", "Code, Numero, Libelle", {Q(c[0]), c[1], Q(c[2])});
  for (const Club& c : kClubs) {
    // Finds the committee's number from its first letter: DA gives 2, MB gives 3 and the rest,
    // here SA, gives 4. A club of AP would also get 4, so a new committee among the clubs needs
    // its own case.
    int numero = c.comite[0] == 'D' ? 2 : c.comite[0] == 'M' ? 3 : 4;
    w.Insert("Club", "Matric, Code_comite, Numero_comite, Code_club, Nom_reduit, Nom_complet, Code_postal",
             {N(c.matric), Q(c.comite), N(numero), Q(c.code), Q(c.nom), Q(c.complet),
              Q(c.matric / 100 == 38 ? "38410" : c.matric / 100 == 73 ? "73700" : "74120")});
  }
  w.Insert("Kle", "Code, Nom, Code_comite", {Q("KLE051"), Q("École de Ski de Serre Chevalier"), Q("AP")});
  // The prefixes of a competitor's code, the entry's choice of where a
  // person comes from.
  for (const Code& c : {Code{"VSN", "Licencié fédéral"}, Code{"FIS", "Licence FIS"}, Code{"EXT", "Extérieur"},
                        Code{"KLE", "Élève d'école de ski"}, Code{"MON", "Moniteur"}, Code{"TIC", "Ticket course"}})
    w.Insert("Categorie_Coureur", "Code, Libelle", {Q(c.code), Q(c.libelle)});

  // These three values open the key columns of the rows below. The sample's races name the same
  // activity, entity and season, and find their level, grouping, grid and discipline by them.
  const CString alp = Q("ALP"), vsn = Q("VSN"), saison = Q("2027");
  w.Insert("Niveau", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Sexe, Niveau, Code_calendrier, Officiel",
           {alp, vsn, saison, Q("REG"), Q("Régional"), "1", Q("T"), "2", Q("VSN"), Q("O")});
  w.Insert("Niveau", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Sexe, Niveau, Code_calendrier, Officiel",
           {alp, vsn, saison, Q("DEP"), Q("Départemental"), "2", Q("T"), "1", Q("LOCAL"), Q("O")});
  w.Insert("Regroupement", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Officiel",
           {alp, vsn, saison, Q("JEUNES"), Q("Jeunes U14 à U21"), "1", Q("O")});
  w.Insert("Grille_Categorie", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Officiel",
           {alp, vsn, saison, Q("JEUNES"), Q("Catégories jeunes"), "1", Q("O")});
  for (const Category& c : kCategories)
    w.Insert("Categorie", "Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, An_min, An_max, Sexe",
             {alp, vsn, saison, Q("JEUNES"), Q(c.code), Q(c.libelle), N(c.ordre), Q("C"), N(c.anMin),
              N(c.anMax), Q("T")});
  w.Insert("Discipline", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Code_international, Format_temps, Facteur_f",
           {alp, vsn, saison, Q("SL"), Q("Slalom"), "1", Q("SL"), Q(""), "730"});
  w.Insert("Discipline", "Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Code_international, Format_temps, Facteur_f",
           {alp, vsn, saison, Q("GS"), Q("Géant"), "2", Q("GS"), Q("[P10]%-1m%2s.%2f"), "1010"});
  // The type FAU and the list number return in each Classement_Coureur row of the sample, which
  // ties a competitor's points to this list.
  w.Insert("Liste", "Code_liste, Type_classement, Libelle, Date_debut, Date_fin",
           {N(kSampleList), Q("FAU"), Q("Liste VSN n°27"), Q("2026/11/01"), Q("2027/04/30")});
  // The licensee list offers a list by its points types and their activity.
  w.Insert("Type_Classement", "Code, Libelle, Code_activite, Ordre", {Q("FAU"), Q("Points Alpin VSN"), alp, "1"});
}

// The schema, then the writes in one transaction of the helper's own when
// none is open; the engine's error text when a statement failed.
bool WriteWithSchema(CSqlEngine& engine, CString* error, const std::function<void(Writer&)>& write) {
  // Done before the transaction is begun, so a failure here returns with nothing to roll back by
  // this function.
  if (!schema::CreateReferenceSchema(engine)) {
    if (error) *error = engine.GetErrorText();
    return false;
  }
  // With a transaction already open, neither commit nor rollback is done here: the caller sees the
  // false result and decides about the whole.
  const bool own = engine.GetTransactionCount() == 0;
  if (own) engine.Begin();
  Writer w(engine);
  write(w);
  if (own) {
    if (w.ok())
      engine.Commit();
    else
      engine.Rollback();
  }
  if (!w.ok() && error) *error = engine.GetErrorText();
  return w.ok();
}

}  // namespace

bool CreateReferenceData(CSqlEngine& engine, CString* error) {
  return WriteWithSchema(engine, error, [](Writer& w) { WriteReference(w); });
}

bool CreateSampleCompetition(CSqlEngine& engine, CString* error) {
  return WriteWithSchema(engine, error, [](Writer& w) {
    WriteReference(w);

    w.Insert("Evenement",
             "Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_origine, Code_calendrier, "
             "Code_liste, Code_comite, Date_debut, Date_fin",
             {N(kSampleEvent), Q(kSampleEventName), Q("Serre Chevalier"), Q("ALP"), Q("VSN"), Q("2027"),
              Q("VSN"), Q("VSN"), N(kSampleList), Q("AP"), Q("2027/01/16"), Q("2027/01/17")});
    // Women race on Saturday, men on Sunday; both slaloms of two runs.
    const char* const kRaces[][3] = {{"1", "F", "2027/01/16"}, {"2", "M", "2027/01/17"}};
    for (const auto& r : kRaces) {
      // The race number r[0] is a numeric literal, while the sex and date need Q. The start is in
      // milliseconds from midnight: 9 * 3600000 is 32400000, nine o'clock.
      w.Insert("Epreuve",
               "Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
               "Code_niveau, Code_regroupement, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, "
               "Date_epreuve, Heure_depart, Distance",
               {N(kSampleEvent), r[0], Q("ALP"), Q("VSN"), Q("2027"), Q("SL"), Q("REG"), Q("JEUNES"),
                Q("JEUNES"), Q("*"), Q(r[1]), "2", Q(r[2]), N(9 * 3600000LL), Q("")});
      w.Insert("Epreuve_Alpine", "Code_evenement, Code_epreuve, Nom_piste, Homologation, Altitude_depart, Altitude_arrivee",
               {N(kSampleEvent), r[0], Q("Aya"), Q("05-123-SL"), "2140", "1960"});
      // The run number doubles as the count of intermediate times, one in run 1 and two in run 2.
      // The gates come to 50 and 48, the starts to nine o'clock and noon.
      for (int run = 1; run <= 2; ++run)
        w.Insert("Epreuve_Alpine_Manche", "Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter, Heure_depart, Nombre_portes",
                 {N(kSampleEvent), r[0], N(run), N(run), N((run == 1 ? 9 : 12) * 3600000LL), N(52 - run * 2)});
    }

    // The one generator serves all competitors in turn. A draw added, removed or moved shifts
    // every value drawn after it.
    Lcg rnd{2027};
    int bib = 1;
    for (const Person& p : kPeople) {
      int year = 2008 + rnd.Next(7);
      const Club& club = kClubs[rnd.Next(5)];
      CString code;
      // Bib 1 gives VSN271007 and bib 21 gives VSN271147. The FIS correspondences at the end
      // contain these two codes as text, so the formula cannot change alone.
      code.Format("VSN%d", 271000 + bib * 7);
      CString sexe(p.sexe);
      CString naissance;
      // The draws one by one: the order in which a call's arguments are
      // evaluated is the compiler's, and the two builds' samples differed.
      const int day = 1 + rnd.Next(28);
      const int month = 1 + rnd.Next(12);
      // Days stop at 28, so each date drawn exists in any month, February included. Year 2010,
      // month 3 and day 7 give 2010/03/07.
      naissance.Format("%d/%02d/%02d", year, month, day);
      // A licensee's Code_club is his club's number (its Matric), as the
      // entry reads it to find his club.
      w.Insert("Coureur",
               "Code_coureur, Nom, Prenom, Sexe, Naissance, Code_nation, Code_comite, Code_club, Club",
               {"'" + code + "'", Q(p.nom), Q(p.prenom), "'" + sexe + "'", "'" + naissance + "'", Q("FRA"),
                Q(club.comite), "'" + N(club.matric) + "'", Q(club.nom)});
      // The result carries its own copy of the name, birth date and club. Club is the short name
      // here, whereas the Coureur row also holds the club's number.
      w.Insert("Resultat",
               "Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Date_naissance, Categ, "
               "Nation, Comite, Club",
               {N(kSampleEvent), "'" + code + "'", N(bib), Q(p.nom), Q(p.prenom), "'" + sexe + "'", N(year),
                "'" + naissance + "'", Q(CategoryOf(year)), Q("FRA"), Q(club.comite), Q(club.nom)});
      // Three in four competitors are on the points list.
      if (rnd.Next(4) != 0) {
        CString pts;
        // Drawn ahead of the call for the reason given for the day and month. With 7 here and 35
        // for the whole part the points are 55.07; the range is 20.00 to 199.99.
        const int hundredths = rnd.Next(100);
        pts.Format("%d.%02d", 20 + rnd.Next(180), hundredths);
        w.Insert("Classement_Coureur", "Code_coureur, Type_Classement, Code_liste, Pts",
                 {"'" + code + "'", Q("FAU"), N(kSampleList), pts});
      }
      for (int run = 1; run <= 2; ++run) {
        // Around 48 s for a slalom run; a few statuses as on a real day.
        // Who has no time in the first run does not start the second.
        long long time = 45000 + rnd.Next(9000) + (p.sexe == 'F' ? 1500 : 0);
        // Drawn after the time and even when the time will stand, so each run entered uses two
        // draws. Values 0, 1 and 2 out of 40 stand for a status, the last in run 1 only.
        int luck = rnd.Next(40);
        if (luck == 0) time = -500;                   // abandoned
        else if (luck == 1) time = -800;              // disqualified
        else if (luck == 2 && run == 1) time = -600;  // absent
        // The status is stored in the time's own column as a negative number, and its row is
        // written before the loop is left.
        w.Insert("Resultat_Manche", "Code_evenement, Code_coureur, Code_manche, Tps_chrono",
                 {N(kSampleEvent), "'" + code + "'", N(run), N(time)});
        if (time < 0) break;
      }
      ++bib;
    }
    // Two FIS licences of French competitors, known to the federation.
    const char* const kFis[][4] = {{"FIS6190001", "VSN271007", "MARTIN", "F"},
                                   {"FIS6190002", "VSN271147", "MOREL", "M"}};
    // The first code is the FIS one, the second the licence written above for bib 1 or bib 21. The
    // FIS record has no first name and an empty club.
    for (const auto& f : kFis) {
      w.Insert("Coureur", "Code_coureur, Nom, Sexe, Code_nation, Club", {Q(f[0]), Q(f[2]), Q(f[3]), Q("FRA"), Q("")});
      w.Insert("Correspondance", "Code1, Code2", {Q(f[0]), Q(f[1])});
    }
  });
}

}  // namespace sample
