// The ski-school competition document: its value codes, the writer's file
// checked against our schema and read back as a new event, and the reader
// against documents of our own.

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/SkiSchool.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "platform/Profile.h"
#include "sql/SqlChrono.h"
#include "transfer/TransferFile.h"
#include "tests/exchange/FisFixture.h"
#include "tests/exchange/Standins.h"

namespace {

using V = std::vector<std::string>;

// Database text and job lines are held in Windows-1252, while this source is UTF-8, so accented
// SQL values and expected rows go through here. Text read from the XML with Child is compared with
// the plain UTF-8 literals instead.
std::string W8(const char* utf8) { return cp1252::FromUtf8(utf8); }

TEST(KleCodes, StatusTextsCircuitClassesAndGroupings) {
  // A positive value is a time and gives OK, even 1. Negative values are classed by range: -500 to
  // -509 is ABD, and -510 already falls back to the dash. A value in no known range, such as -650
  // or -900, gives the dash as well, so the boundaries matter when a status is added.
  const std::pair<int32_t, const char*> etats[] = {
      {61230, "OK"}, {1, "OK"},      {0, "-"},      {-500, "ABD"}, {-503, "ABD"}, {-509, "ABD"}, {-510, "-"},
      {-600, "ABS"}, {-650, "-"},    {-800, "DSQ"}, {-805, "DSQ"}, {-900, "-"},   {-1000, "-"}};
  for (const auto& [value, text] : etats) EXPECT_EQ(FormatEtatChrono(value), CString(text)) << value;
  // The match is exact and case-sensitive: "f" is not "F". Any other code tried here, the empty
  // one included, lands in HORS-PISTARA rather than being passed through.
  const std::pair<const char*, const char*> classes[] = {
      {"F", "F"}, {"C", "C"}, {"FUS", "FUS"}, {"f", "HORS-PISTARA"}, {"", "HORS-PISTARA"}, {"G", "HORS-PISTARA"}};
  for (const auto& [code, text] : classes) EXPECT_EQ(GetCircuitPistara(code), CString(text)) << code;
  // TBP shares the MEMO grouping, so the grouping alone cannot give the circuit back. Unknown,
  // lower-case and empty circuits fall to PISTARA.
  const std::pair<const char*, const char*> groups[] = {
      {"MEMO", "MEMO"},   {"TBP", "MEMO"},       {"STAGIAIRE", "STAGIAIRE"}, {"NCROS", "NCROS"},
      {"CLUBKLE", "CLUBKLE"}, {"-", "PISTARA"}, {"memo", "PISTARA"},         {"", "PISTARA"}};
  for (const auto& [circuit, code] : groups) EXPECT_EQ(GetRegroupementKle(circuit), CString(code)) << circuit;
  CString type, rest;
  // The split is by position, after three characters: KLE00123 gives KLE and 00123, leading zeros
  // kept. A code shorter than that becomes the type whole and leaves the rest empty.
  SplitCodeCoureur("KLE00123", type, rest);
  EXPECT_EQ(type + "|" + rest, CString("KLE|00123"));
  SplitCodeCoureur("AB", type, rest);
  EXPECT_EQ(type + "|" + rest, CString("AB|"));
}

TEST(KleCodes, TimeElementsReadAsTheWriterWritesThem) {
  // Values are milliseconds: 1h02:03.45 is 3600 + 120 + 3.45 seconds, so 3723450. The etat
  // attribute decides first. ABS with a time inside still gives -600, and a time without etat
  // gives 0. OK with unreadable or no content gives 0 too, and "abd" in lower case is no status.
  const struct {
    const char* element;
    int32_t value;
  } cases[] = {
      {"<t etat=\"OK\">1:02.34</t>", 62340},  {"<t etat=\"OK\">59.10</t>", 59100},
      {"<t etat=\"OK\">1h02:03.45</t>", 3723450}, {"<t etat=\"OK\">illisible</t>", 0},
      {"<t etat=\"OK\">Dsq</t>", 0},          {"<t etat=\"OK\"/>", 0},
      {"<t etat=\"ABD\"/>", -500},            {"<t etat=\"ABS\">1:00.00</t>", -600},
      {"<t etat=\"DSQ\"/>", -800},            {"<t etat=\"abd\"/>", 0},
      {"<t etat=\"-\"/>", 0},                 {"<t>1:02.34</t>", 0},
  };
  for (const auto& c : cases) {
    XmlDocument document;
    document.LoadText(std::string("<?xml version=\"1.0\"?>") + c.element);
    // This has to stop the test, because a null element also reads as 0 and a document that failed
    // to load would pass each case expecting 0.
    ASSERT_NE(document.GetRootElement(), nullptr) << c.element;
    EXPECT_EQ(CEchange::GetXmlChrono(document.GetRootElement()), c.value) << c.element;
  }
  EXPECT_EQ(CEchange::GetXmlChrono(nullptr), 0);
  // What the writer makes of a time reads back as that time, to the hundredth.
  for (int32_t ms : {10, 990, 59990, 60000, 62340, 3599990, 3723450}) {
    XmlDocument document;
    document.LoadText("<?xml version=\"1.0\"?><t etat=\"OK\">" + FormatChronoTime(ms, kKleTimeFormat).str() + "</t>");
    EXPECT_EQ(CEchange::GetXmlChrono(document.GetRootElement()), ms) << ms;
  }
}

class KleDocument : public FisTest {
 protected:
  // Event 1 of school K01 with two runs, three forerunners, four
  // competitors with their addresses, pupils and run times.
  void Competition() {
    // The event and race must exist first, since the statements that follow are updates. Those
    // updates have no Where clause and touch every row, so this setup belongs before any import
    // adds a second event. The doubled quote in the name is SQL escaping and is stored as one; the
    // angle brackets, ampersand and quotes in the comment make the writer escape its XML.
    Race("KLE", "F", 2);
    Run({"Update Evenement Set Code_club = 'K01', Nom = '" + W8("Étoile d''Or") +
             "', Organisateur = 'ESF du Lac', Commentaire = '" + W8("Neige <fraîche> & \"vent\"") +
             "', Code_activite = 'KLE'",
         "Update Epreuve Set Info = '', Date_epreuve = '2021-03-07', Tir = '09:30', Distance = 'EURO', "
         "Montee_maxi = 350",
         "Insert Into Kle (Code, Nom) Values ('K01', '" + W8("École du Lac") + "')",
         "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Matric, "
         "Nom, Prenom, Tps, Handicap, Base) Values "
         "(1, 1, 1, 1, '123', 'OUVREUR', 'Un', 40000, 1.5, 38500), (1, 1, 1, 2, '124', 'OUVREUR', 'Deux', -500, 0, null), "
         "(1, 1, 2, 1, '125', 'OUVREUR', 'Trois', 41230, 2.25, 40000)",
         "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ('F', 'OR', 'Or', 10), "
         "('F', 'AR', 'Argent', 30)"});
    // The four codes cover the ways an address is found: KLE00123 has its own row and a pupil,
    // VSN4567 reaches its pupil through a rewritten code, and KLE00200 and FIS99 have neither.
    // Bibs 1 to 4 fix the order in which the tests expect them.
    Entry("KLE00123", 1, "F", 2012, "U10", W8("MÉLANIE"));
    Entry("VSN4567", 2, "M", 2011, "U12", "BRUN");
    Entry("KLE00200", 3, "M", 2013, "U10", "ABANDON");
    Entry("FIS99", 4, "F", 2010, "U12", "SANSADRESSE");
    // The rows are made to disagree on purpose. The first competitor's e-mail has no dot after the
    // @ and must be rejected, while the rest of that address must win over the pupil's. The second
    // has only an e-mail of its own, with a leading blank, so the other fields must come from the
    // pupil. Blanks around values check the trimming.
    Run({"Update Resultat Set Groupe = 'G1', Equipe = 'Les Marmottes', Critere = 'C1' Where Code_coureur = 'KLE00123'",
         W8("Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Adresse2, Adresse3, Code_postal, "
            "Ville, Tel, Email, Pays, Fax) Values "
            "(1, 'KLE00123', ' 3 rue du Lac ', '', 'Bât. B', '74000', 'Annecy', '0450000000', 'melanie@exemple', "
            "'France', '0450000001'), "
            "(1, 'VSN4567', '', null, null, '', '', '', ' brun@exemple.fr ', '', '')"),
         "Insert Into Pistara (Code, Nom, Email, Adresse1, Code_postal, Ville, Pays) Values "
         "('00123', 'ELEVE', 'eleve@pistara.fr', 'Ailleurs', '99999', 'Autre', 'Suisse'), "
         "('L000004567', 'BRUN', 'autre@pistara.fr', ' Chalet ', '73000', '" + W8("Chambéry") + "', 'France')"});
    RunTime("KLE00123", 1, Ms("42.00"));
    RunTime("KLE00123", 2, Ms("1:02.34"));
    RunTime("VSN4567", 1, Ms("45.50"));
    RunTime("VSN4567", 2, Ms("44.10"));
    RunTime("KLE00200", 1, Ms("50.00"));
    // -503 is a particular abandon code that the document can only express as ABD, so it comes
    // back as -500. The -650 below belongs to no status class and comes back as 0.
    RunTime("KLE00200", 2, -503);
    RunTime("FIS99", 1, -650);
  }

  // Writes event 1's document to the test's file; the job's lines in m_lines.
  bool Write() {
    // Both loads are repeated at each call, so a change made by SQL between two writes reaches the
    // document, and an import that moved the base to another event does not matter.
    base().LoadEvenement(1);
    base().LoadEpreuves(1);
    CImportation job(nullptr, &base());
    // WriteKleCompetition is called directly here, so the progress that collects the lines is
    // opened by hand. ImportXml and SendClubKle are called below without this step.
    job.OpenProgress("test");
    job.SetFileName(m_path.c_str());
    const bool ok = job.WriteKleCompetition();
    // The lines are copied into the fixture because the job, and its progress with it, ends with
    // this function. Each write, import or send replaces the lines of the one before.
    m_lines = job.GetProgress()->GetLines();
    return ok;
  }

  // Imports the file; the new event's code, 0 when the import failed.
  int Import(const std::string& path) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportXml(path.c_str());
    m_lines = job.GetProgress()->GetLines();
    // The import leaves the base on the event it created, so its code can be read from there.
    // Failure is mapped to 0, which lets a test check with one number both that the import
    // succeeded and which event it made.
    return ok ? base().GetCodeEvenement() : 0;
  }
  int Import(const char* name, const std::string& text) {
    const std::string path = m_dir.file(name);
    // EXPECT is used because a gtest ASSERT cannot return from a function that yields a value. The
    // XML declaration is added here, so the callers pass the root element alone.
    EXPECT_TRUE(Files::WriteAll(path.c_str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text));
    return Import(path);
  }
  bool Logged(const char* utf8) const {
    // A part of a line is enough for a match, whichever line it is in. The searched text is
    // converted first because the lines are in Windows-1252; an unconverted accent would not be
    // found.
    for (const JobLine& line : m_lines)
      if (line.text.Find(CString(cp1252::FromUtf8(utf8))) >= 0) return true;
    return false;
  }
  V Query(const std::string& sql) { return Rows(engine(), sql); }
  // The count comes back as text, as each row of Query does, with the columns of a row joined by a
  // bar. Comparisons are therefore with "0" or "3", not with numbers.
  std::string Count(const char* table) { return Query(std::string("Select Count(*) From ") + table)[0]; }
};

// The header of a document with the given circuit and date children.
std::string Entete(const std::string& circuit, const std::string& date, const std::string& kle = "K01") {
  // Two runs and discipline C are fixed for all callers. An empty date still produces the
  // date_course element, so it passes the check for a missing one and leaves the race without a
  // date.
  return "<competition_entete circuit=\"" + circuit + "\" total_manche=\"2\"><discipline>C</discipline>"
         "<code_kle>" + kle + "</code_kle><date_course>" + date + "</date_course></competition_entete>";
}

TEST_P(KleDocument, TheWrittenFileIsValidAndSaysWhatTheRaceHolds) {
  Competition();
  ASSERT_TRUE(Write());
  EXPECT_EQ(SchemaErrors(m_path, NIVALO_KLE_SCHEMA), "");
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), bytes));
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << bytes.substr(0, 60);

  XmlDocument document(m_path.c_str());
  XmlElement* root = document.GetRootElement();
  ASSERT_NE(root, nullptr) << document.GetError();
  XmlElement* entete = root->FindElementZ("competition_entete");
  ASSERT_NE(entete, nullptr);
  // The race's Info was set to the empty text, which the writer turns into HORS_CIRCUIT; the
  // import makes a dash of it. The drop in height comes from Montee_maxi.
  EXPECT_EQ(entete->GetVariable("circuit"), CString("HORS_CIRCUIT"));
  EXPECT_EQ(entete->GetVariable("total_manche"), CString("2"));
  EXPECT_EQ(entete->GetVariable("denivele"), CString("350"));
  EXPECT_EQ(entete->FindElementZ("discipline")->GetVariable("pistara"), CString("F"));
  EXPECT_EQ(Child(entete, "nom_course"), "Étoile d'Or");
  EXPECT_EQ(Child(entete, "logiciel"), "VSN-Ski21.1f");
  // Month and day are written as plain numbers, 3 and 7, while hour and minute keep the two digits
  // of the stored start time 09:30.
  XmlElement* date = entete->FindElementZ("date_course");
  EXPECT_EQ(Child(date, "annee") + "|" + Child(date, "mois") + "|" + Child(date, "jour") + "|" + Child(date, "heure") +
                "|" + Child(date, "minute"),
            "2021|3|7|09|30");

  // Forerunners by run; the EURO race writes four decimals; a status has no content.
  std::vector<XmlElement*> ouvreurs, concurrents;
  // The file order is tested along the way: when a forerunner turns up, no competitor may have
  // been collected yet. With the header required at index 0, this pins the three groups in
  // sequence.
  for (int i = 0; i < root->GetElementCount(); ++i) {
    XmlElement* e = root->GetElement(i);
    const CString name = e->GetElementName();
    if (name == "competition_ouverture") ouvreurs.push_back(e);
    if (name == "competition_concurrent") concurrents.push_back(e);
    // The header first, then the forerunners, then the competitors.
    if (i == 0) {
      EXPECT_EQ(name, CString("competition_entete"));
    }
    if (name == "competition_ouverture") {
      EXPECT_TRUE(concurrents.empty());
    }
  }
  ASSERT_EQ(ouvreurs.size(), 3u);
  // The run numbers are joined into one text: two forerunners of run 1, then the one of run 2.
  EXPECT_EQ(ouvreurs[0]->GetVariable("manche") + ouvreurs[1]->GetVariable("manche") + ouvreurs[2]->GetVariable("manche"),
            CString("112"));
  EXPECT_EQ(Child(ouvreurs[0], "handicap"), "1.5000");
  EXPECT_EQ(Child(ouvreurs[0], "temps_realise"), "40.00");
  // The base time the results were computed against.
  EXPECT_EQ(Child(ouvreurs[0], "temps_base"),
            FormatChronoTime(std::stoi(Query("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code_manche = 1 "
                                             "And Code = 1")[0]),
                             kKleTimeFormat)
                .str());
  // The second forerunner has -500 as time and a null base. The status goes into the etat
  // attribute with no content at all, and the null becomes a dash rather than a zero time.
  EXPECT_EQ(ouvreurs[1]->FindElementZ("temps_realise")->GetVariable("etat"), CString("ABD"));
  EXPECT_EQ(ouvreurs[1]->FindElementZ("temps_realise")->GetContentCount(), 0);
  EXPECT_EQ(ouvreurs[1]->FindElementZ("temps_base")->GetVariable("etat"), CString("-"));

  // Competitors by bib, their code split, the address gathered.
  ASSERT_EQ(concurrents.size(), 4u);
  XmlElement* melanie = concurrents[0];
  // The prefix of KLE00123 goes into the type attribute and the remainder into the content. The
  // import needs both to rebuild the code, and skips a competitor whose type is missing.
  EXPECT_EQ(melanie->FindElementZ("code_coureur")->GetVariable("type"), CString("KLE"));
  EXPECT_EQ(Child(melanie, "code_coureur"), "00123");
  EXPECT_EQ(Child(melanie, "nom"), "MÉLANIE");
  EXPECT_EQ(melanie->FindElementZ("sexe")->GetVariable("sexe"), CString("F"));
  EXPECT_EQ(Child(melanie->FindElementZ("naissance"), "annee"), "2012");
  EXPECT_EQ(Child(melanie, "equipe"), "Les Marmottes");
  // Its own address has no valid e-mail: the pupil's is taken; the rest is its own.
  EXPECT_EQ(Child(melanie, "email"), "eleve@pistara.fr");
  // The three address lines are trimmed and joined with a comma, and the empty second one leaves
  // no gap. The pupil's "Ailleurs" must not appear, since only the e-mail is borrowed.
  EXPECT_EQ(Child(melanie, "adresse"), "3 rue du Lac, Bât. B");
  EXPECT_EQ(Child(melanie, "ville") + "|" + Child(melanie, "pays") + "|" + Child(melanie, "tel") + "|" +
                Child(melanie, "fax"),
            "Annecy|France|0450000000|0450000001");
  // A federation code finds its pupil as "L" and nine digits; telephone and fax never come from it.
  XmlElement* brun = concurrents[1];
  // VSN4567 is looked up as L000004567, its digits padded with zeros to nine. The competitor's own
  // e-mail, once trimmed, is valid and wins over the pupil's.
  EXPECT_EQ(Child(brun, "email"), "brun@exemple.fr");
  EXPECT_EQ(Child(brun, "adresse") + "|" + Child(brun, "code_postal") + "|" + Child(brun, "ville"),
            "Chalet|73000|Chambéry");
  EXPECT_EQ(brun->FindElementZ("tel"), nullptr);
  // No address and no pupil: no address element at all.
  for (const char* name : {"email", "adresse", "code_postal", "ville", "pays", "tel", "fax"})
    EXPECT_EQ(concurrents[3]->FindElementZ(name), nullptr) << name;
  // Runs: the time, or the status alone.
  XmlElement* abandon = concurrents[2];
  // FindElementZ gives one element, so the runs are gathered by walking the children, which also
  // shows how many there are and in which order.
  std::vector<XmlElement*> manches;
  for (int i = 0; i < abandon->GetElementCount(); ++i)
    if (abandon->GetElement(i)->GetElementName() == "manche_concurrent") manches.push_back(abandon->GetElement(i));
  ASSERT_EQ(manches.size(), 2u);
  EXPECT_EQ(Child(manches[0], "temps"), "50.00");
  EXPECT_EQ(manches[1]->GetVariable("manche"), CString("2"));
  EXPECT_EQ(manches[1]->FindElementZ("temps")->GetVariable("etat"), CString("ABD"));
  EXPECT_EQ(manches[1]->FindElementZ("temps")->GetContentCount(), 0);
  EXPECT_EQ(concurrents[3]->FindElementZ("manche_concurrent")->FindElementZ("temps")->GetVariable("etat"),
            CString("-"));

  // The same event written again gives the same file.
  ASSERT_TRUE(Write());
  std::string again;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), again));
  EXPECT_EQ(again, bytes);

  // A race without runs: no forerunner and no run of any competitor.
  Run({"Update Epreuve Set Nombre_de_manche = 0"});
  ASSERT_TRUE(Write());
  EXPECT_EQ(SchemaErrors(m_path, NIVALO_KLE_SCHEMA), "");
  XmlDocument none(m_path.c_str());
  ASSERT_NE(none.GetRootElement(), nullptr);
  EXPECT_EQ(none.GetRootElement()->FindElementZ("competition_ouverture"), nullptr);
  EXPECT_EQ(none.GetRootElement()->FindElementZ("competition_concurrent")->FindElementZ("manche_concurrent"), nullptr);
}

TEST_P(KleDocument, AWrittenCompetitionComesBackAsANewEvent) {
  Competition();
  ASSERT_TRUE(Write());
  const int code = Import(m_path);
  // Event 1 already holds the original, so a greater code proves that the import added an event
  // instead of overwriting its source.
  ASSERT_GT(code, 1);
  EXPECT_TRUE(m_lines.back().IsSuccess()) << m_lines.back().text;
  const std::string where = " Where Code_evenement = " + std::to_string(code);

  // The origin, calendar and management values are fixed by the import and do not come from the
  // document. The club's name is looked up in Kle from K01, and the escaped characters of the
  // comment must come back unchanged.
  EXPECT_EQ(Query("Select Code_activite, Code_entite, Code_origine, Code_calendrier, Code_gestion, Id_internet, "
                  "Code_club, Club, Nom, Organisateur, Commentaire From Evenement Where Code = " +
                  std::to_string(code)),
            V{W8("KLE|KLE|KLE|LOCAL|-1|-1|K01|École du Lac|Étoile d'Or|ESF du Lac|Neige <fraîche> & \"vent\"")});
  // Not each column returns to its former value: Distance held EURO and now holds the document's
  // software text, and Info is a dash where it was empty.
  EXPECT_EQ(Query("Select Code_epreuve, Code_discipline, Code_niveau, Code_regroupement, Code_grille_categorie, "
                  "Code_categorie, Sexe, Nombre_de_manche, Info, Tir, Distance, Code_gestion From Epreuve" + where),
            V{"1|F|KLE|PISTARA|PISTARA|*|T|2|-|09:30|VSN-Ski21.1f|11"});
  CSqlTable* epreuve = base().GetTable("Epreuve");
  EXPECT_EQ(epreuve->GetValueAt(epreuve->FindColumn("Date_epreuve"), 0)->Text("%4Y/%2M/%2D"), CString("2021/03/07"));

  // Forerunners numbered across the runs, with the base times the results were computed against.
  const std::string ouvreurs = "Select Code_manche, Matric, Nom, Prenom, Coalesce(Tps + 0, 0), Coalesce(Base, 0) "
                               "From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = ";
  // The numbers cannot be compared directly: the source counts 1, 2 in run 1 and starts again at 1
  // in run 2, while the import counts 1, 2, 3 through all runs. Ordering each side its own way
  // pairs the same forerunners, and the column Code is left out of the comparison.
  EXPECT_EQ(Query(ouvreurs + std::to_string(code) + " Order By Code"),
            Query(ouvreurs + "1 Order By Code_manche, Code"));
  EXPECT_EQ(Query("Select Code From Epreuve_Alpine_Manche_Ouvreur" + where + " Order By Code"), (V{"1", "2", "3"}));
  EXPECT_EQ(Query("Select Handicap From Epreuve_Alpine_Manche_Ouvreur" + where + " And Code = 1"), V{"1.50"});
  EXPECT_EQ(Query("Select Code_coureur, Dossard, Nom, Sexe, An, Groupe, Equipe, Critere From Resultat" + where +
                  " Order By Dossard"),
            (V{W8("KLE00123|1|MÉLANIE|F|2012|G1|Les Marmottes|C1"), "VSN4567|2|BRUN|M|2011|||",
               "KLE00200|3|ABANDON|M|2013|||", "FIS99|4|SANSADRESSE|F|2010|||"}));
  // Every imported competitor gets an address row, even those whose document had no address
  // element. The addresses are the merged ones, so what was borrowed from the pupil is now stored
  // as the competitor's own.
  EXPECT_EQ(Query("Select Code_coureur, Email, Adresse1, Code_postal, Ville, Pays, Tel, Fax From Resultat_Adresse" +
                  where + " Order By Code_coureur"),
            (V{"FIS99|||||||", W8("KLE00123|eleve@pistara.fr|3 rue du Lac, Bât. B|74000|Annecy|France|0450000000|0450000001"),
               "KLE00200|||||||", W8("VSN4567|brun@exemple.fr|Chalet|73000|Chambéry|France||")}));
  // Run times to the hundredth, statuses to their class; the run values as the race gave them.
  EXPECT_EQ(Query("Select Code_coureur, Code_manche, Coalesce(Tps_chrono + 0, 0) From Resultat_Manche" + where +
                  " Order By Code_coureur, Code_manche"),
            (V{"FIS99|1|0", "FIS99|2|0", "KLE00123|1|42000", "KLE00123|2|62340", "KLE00200|1|50000",
               "KLE00200|2|-500", "VSN4567|1|45500", "VSN4567|2|44100"}));
  // The import moved the base to the new event, so event 1 is loaded again before its results are
  // computed. The points and the medal stored with the imported run must equal the values computed
  // for the original.
  base().LoadEvenement(1);
  base().LoadEpreuves(1);
  CSqlTableChrono first(&base(), true);
  const int row = RowOf(first, "KLE00123");
  EXPECT_EQ(Query("Select Pts, Medaille, PtsClt From Resultat_Manche" + where +
                  " And Code_coureur = 'KLE00123' And Code_manche = 1"),
            V{first.GetString("Pts1", row).str() + "|" + first.GetString("Medaille1", row).str() + "|" +
              first.GetString("PtsClt1", row).str()});

  // Read again, it is one more event.
  EXPECT_GT(Import(m_path), code);
  EXPECT_EQ(Count("Evenement"), "3");
}

TEST_P(KleDocument, HeaderTextsBecomeTheRacesCodes) {
  // The expected club name is spelled in Windows-1252 and cut after the first byte, because the
  // "c" that follows is a hexadecimal digit and would be taken into the escape. The cases cover
  // hour and minute padding (9 and 5 give 09:05), a date without a time, an empty date with an
  // unknown club, and TBP, which keeps its own Info but is grouped under MEMO.
  struct Case {
    const char* circuit;
    const char* date;
    const char* kle;
    const char* expected;  // Info, Code_regroupement, Tir, date, Club
  } cases[] = {
      {"HORS_CIRCUIT", "<annee>2021</annee><mois>3</mois><jour>7</jour><heure>9</heure><minute>5</minute>", "K01",
       "-|PISTARA|09:05|2021/03/07|\xC9" "cole du Lac"},
      {"TBP", "<annee>2022</annee><mois>12</mois><jour>31</jour>", "K01", "TBP|MEMO||2022/12/31|\xC9" "cole du Lac"},
      {"STAGIAIRE", "", "INCONNU", "STAGIAIRE|STAGIAIRE|||"},
  };
  Run({"Insert Into Kle (Code, Nom) Values ('K01', '" + W8("École du Lac") + "')"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.circuit);
    const int code = Import("entete.xml", std::string("<kle_competition>") + Entete(c.circuit, c.date, c.kle) +
                                              "</kle_competition>");
    ASSERT_GT(code, 0);
    const std::string where = " Where Code_evenement = " + std::to_string(code);
    CSqlTable* epreuve = base().GetTable("Epreuve");
    // Row 0 is the race just imported, as the import leaves its own event loaded. The null check
    // comes first because the last case has no date.
    const CSqlData* date = epreuve->GetValueAt(epreuve->FindColumn("Date_epreuve"), 0);
    EXPECT_EQ(Query("Select Info, Code_regroupement, Tir From Epreuve" + where)[0] + "|" +
                  (date->IsNull() ? "" : date->Text("%4Y/%2M/%2D").str()) + "|" +
                  Query("Select Club From Evenement Where Code = " + std::to_string(code))[0],
              c.expected);
  }
  // The discipline of the race is made once when missing.
  EXPECT_EQ(Query("Select Code_activite, Code_entite, Code_saison, Code, Code_international, Libelle, Officiel, "
                  "Ordre, Sexe, Format_temps From Discipline Where Code_activite = 'KLE'"),
            V{"KLE|KLE|2021|C|C|C|N|999|T|-"});
}

TEST_P(KleDocument, AMissingHeaderItemWritesNothing) {
  const std::string date = "<date_course><annee>2021</annee></date_course>";
  struct Case {
    const char* entete;
    const char* line;
  } cases[] = {
      {"", "Balise <competition_entete> non présente ! Erreur Importation XML ..."},
      {"<competition_entete total_manche=\"1\"/>",
       "Balise <competition_entete> Variable 'circuit' non présente ! Erreur Importation XML ..."},
      {"<competition_entete circuit=\"MEMO\"/>",
       "Balise <competition_entete> Variable 'total_manche' non présente !"},
      {"<competition_entete circuit=\"MEMO\" total_manche=\"1\"><code_kle>K</code_kle></competition_entete>",
       "Balise <discipline> non présente !"},
      {"<competition_entete circuit=\"MEMO\" total_manche=\"1\"><discipline>F</discipline></competition_entete>",
       "Balise <code_kle> non présente !"},
      {"<competition_entete circuit=\"MEMO\" total_manche=\"1\"><discipline>F</discipline><code_kle>K</code_kle>"
       "</competition_entete>",
       "Balise <date_course> non présente !"},
  };
  // The body holds a competitor that could be imported, so the empty tables show that a bad header
  // stops the reading before any participant. Discipline is in the list because a good header
  // would have created it. The counts also cover the earlier cases, as nothing is cleaned up
  // between them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Import("bad.xml", std::string("<kle_competition>") + c.entete +
                                    "<competition_concurrent><code_coureur type=\"KLE\">1</code_coureur>"
                                    "</competition_concurrent></kle_competition>"),
              0);
    EXPECT_TRUE(Logged(c.line));
    for (const char* table : {"Evenement", "Epreuve", "Discipline", "Resultat", "Resultat_Adresse"})
      EXPECT_EQ(Count(table), "0") << table;
  }
}

TEST_P(KleDocument, ParticipantsWithoutTheirKeysAreSkippedWithALine) {
  // Each fragment breaks one rule: a forerunner without a run, a competitor without a code, one
  // without a type, a run without a number, a repeated run, a repeated competitor and an element
  // name in the wrong case. Run 3 exceeds the announced two runs and is still taken. None of this
  // may make the import fail.
  const std::string document =
      "<kle_competition>" + Entete("MEMO", "<annee>2021</annee>") +
      "<competition_ouverture manche=\"2\"><nom_ouvreur>A</nom_ouvreur><handicap>1.25</handicap>"
      "<temps_realise etat=\"OK\">40.00</temps_realise></competition_ouverture>"
      // Fields it lacks keep those of the forerunner before.
      "<competition_ouverture><cs_ouvreur>9</cs_ouvreur></competition_ouverture>"
      "<competition_concurrent><dossard>1</dossard></competition_concurrent>"
      "<competition_concurrent><code_coureur>5</code_coureur></competition_concurrent>"
      "<competition_concurrent><code_coureur type=\"KLE\">7</code_coureur><dossard>7</dossard>"
      "<manche_concurrent manche=\"1\"><temps etat=\"OK\">41.50</temps><pourcentage>3.75</pourcentage>"
      "<medaille>OR</medaille><point>96.25</point></manche_concurrent>"
      "<manche_concurrent><temps etat=\"OK\">42.00</temps></manche_concurrent>"
      "<manche_concurrent manche=\"1\"><temps etat=\"OK\">43.00</temps></manche_concurrent>"
      "<manche_concurrent manche=\"3\"><temps etat=\"OK\">illisible</temps><point>12</point></manche_concurrent>"
      "</competition_concurrent>"
      "<competition_concurrent><code_coureur type=\"KLE\">7</code_coureur><dossard>8</dossard></competition_concurrent>"
      "<Competition_Concurrent><code_coureur type=\"KLE\">8</code_coureur></Competition_Concurrent>"
      "</kle_competition>";
  const int code = Import("participants.xml", document);
  ASSERT_GT(code, 0);
  const std::string where = " Where Code_evenement = " + std::to_string(code);
  // The forerunner without a run number goes to run 1 and inherits the name A and the handicap
  // 1.25 from the one before. The time is not inherited: it reads 0, not 40000.
  EXPECT_EQ(Query("Select Code_manche, Code, Matric, Nom, Handicap, Coalesce(Tps + 0, 0) From Epreuve_Alpine_Manche_Ouvreur" + where +
                  " Order By Code"),
            (V{"2|1||A|1.25|40000", "1|2|9|A|1.25|0"}));
  // Of the two KLE7 entries the first wins, so the bib stays 7 and not 8. KLE8 is absent because
  // element names are matched with their case.
  EXPECT_EQ(Query("Select Code_coureur, Dossard From Resultat" + where), V{"KLE7|7"});
  EXPECT_EQ(Query("Select Code_coureur From Resultat_Adresse" + where), V{"KLE7"});
  // pourcentage fills Pts and point fills PtsClt. For run 1 the first element is kept, 41.50 and
  // not 43.00. An unreadable time gives 0 without losing the rest of run 3.
  EXPECT_EQ(Query("Select Code_manche, Coalesce(Tps_chrono + 0, 0), Pts, Medaille, PtsClt From Resultat_Manche" + where +
                  " Order By Code_manche"),
            (V{"1|41500|3.75|OR|96.25", "3|0|||12.00"}));
  EXPECT_TRUE(Logged("Balise <code_coureur> non présente ! Erreur Importation XML ..."));
  EXPECT_TRUE(Logged("Balise <competition_concurrent> Variable 'type' non présente ! Erreur Importation XML ..."));
  EXPECT_TRUE(Logged("Balise <manche_concurrent> Variable 'manche' non présente ! Erreur Importation XML ..."));
  EXPECT_TRUE(Logged("Variable 'manche' incorrecte ou en double pour KLE7"));
  EXPECT_TRUE(Logged("Concurrent KLE7 en double"));
}

TEST_P(KleDocument, ARowTheDatabaseRefusesUndoesTheWholeEvent) {
  // The two engines need opposite conditions: the trigger fires on run 9, while the constraint
  // states what is allowed. SQLite cannot add a check to an existing table, hence the trigger.
  if (IsSqlite())
    Run({"Create Trigger refuse Before Insert On Resultat_Manche When new.Code_manche = 9 "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Alter Table Resultat_Manche Add Constraint refuse Check (Code_manche <> 9)"});
  // The document itself is well formed, and only the database objects to run 9. The refusal hits a
  // run, which belongs to an event, a race and a competitor, so the empty tables show that those
  // were undone with it.
  const int code = Import("refused.xml", "<kle_competition>" + Entete("MEMO", "") +
                                             "<competition_concurrent><code_coureur type=\"KLE\">1</code_coureur>"
                                             "<manche_concurrent manche=\"9\"/></competition_concurrent>"
                                             "</kle_competition>");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Logged("Importation annulée : la base est restée comme avant l'importation."));
  for (const char* table : {"Evenement", "Epreuve", "Discipline", "Resultat", "Resultat_Adresse", "Resultat_Manche"})
    EXPECT_EQ(Count(table), "0") << table;
}

// A text longer than its column, a number that is none or does not fit:
// before, cut, read as far as it went or wrapped, and said a success.
TEST_P(KleDocument, ATextItsColumnRefusesRefusesTheWholeDocument) {
  // One character more than the 50 the column Nom holds, the smallest length that must be refused.
  // The other values are a bib beyond 32 bits, a number with a letter behind it, and 1e400, which
  // exceeds the range of a double.
  const std::string name(51, 'N');
  struct Case {
    std::string participant;
    std::string reason;
  } cases[] = {
      {"<nom>" + name + "</nom>",
       "La Valeur " + name + " est trop longue pour la colonne Nom (50 caractères au plus), ligne Code_coureur = KLE1 !"},
      {"<dossard>99999999999</dossard>", "Valeur refusée pour Dossard : \"99999999999\""},
      {"<dossard>7x</dossard>", "Valeur refusée pour Dossard : \"7x\""},
      {"<manche_concurrent manche=\"1\"><pourcentage>1e400</pourcentage></manche_concurrent>",
       "Valeur refusée pour Pts : \"1e400\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(Import("refused.xml", "<kle_competition>" + Entete("MEMO", "") +
                                        "<competition_concurrent><code_coureur type=\"KLE\">1</code_coureur>" +
                                        c.participant + "</competition_concurrent></kle_competition>"),
              0);
    EXPECT_TRUE(Logged(c.reason.c_str()));
    ASSERT_FALSE(m_lines.empty());
    // The reason is logged earlier and the cancellation must close the list, so that the last line
    // tells the outcome.
    EXPECT_EQ(m_lines.back().text, CString(cp1252::FromUtf8("Importation annulée : la base est restée comme avant l'importation.")));
    for (const char* table : {"Evenement", "Epreuve", "Discipline", "Resultat", "Resultat_Adresse", "Resultat_Manche"})
      EXPECT_EQ(Count(table), "0") << table;
  }
  // A header text too long writes nothing either.
  EXPECT_EQ(Import("refused.xml", "<kle_competition>" + Entete(std::string(200, 'C'), "") + "</kle_competition>"), 0);
  EXPECT_TRUE(Logged("est trop longue pour la colonne Info"));
  EXPECT_EQ(Count("Evenement"), "0");
}

// A document that cannot be written whole leaves the one written before
// as it was, and nothing beside it.
TEST_P(KleDocument, AFullDiskKeepsTheDocumentWrittenBefore) {
  SmallDisk disk(256 * 1024);
  if (!disk.ready()) GTEST_SKIP() << "no tmpfs can be mounted here";
  Competition();
  // The path is moved to the small disk before the first write, so both the good document and the
  // failed one aim at the same file.
  m_path = disk.file("kle.xml");
  ASSERT_TRUE(Write());
  std::string before;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), before));
  ASSERT_FALSE(before.empty());
  struct statvfs fs {};
  ASSERT_EQ(statvfs(disk.path().c_str(), &fs), 0);
  // The filler takes exactly the space still available, which leaves the second write no room for
  // its data. It must itself succeed, or the disk would not be full.
  const size_t room = static_cast<size_t>(fs.f_bavail) * fs.f_bsize;
  ASSERT_TRUE(Files::WriteAll(disk.file("plein").c_str(), std::string(room, 'x')));
  // The names change so that a second document would differ from the first. Without this, equal
  // bytes afterwards would not show whether the old file had been kept or written again.
  Run({"Update Resultat Set Nom = 'NOUVEAU'"});
  EXPECT_FALSE(Write());
  std::string after;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), after));
  // A plain truth check keeps a failure from printing both documents; the two sizes are reported
  // instead.
  EXPECT_TRUE(after == before) << after.size() << " bytes, " << before.size() << " before";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(disk.path())) names.push_back(entry.path().filename());
  // The directory iterator gives its entries in no defined order. The exact list also excludes any
  // leftover temporary file beside the document.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (V{"kle.xml", "plein"}));
}

NIVALO_BOTH_ENGINES(KleDocument);

// The send to the exchange server's stand-in, which keeps what it receives
// under the sender's signature and answers the test's verdict when one is
// put in its folder.
class KleSend : public KleDocument {
 protected:
  void SetUp() override {
    KleDocument::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // tested before going on without a ready database.
    if (IsSkipped() || HasFatalFailure()) return;
    NIVALO_REQUIRE_STANDINS();
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
    WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
    // One signature per case: ctest runs the cases side by side, and the
    // stand-in keeps each sender's upload and verdict under its signature.
    m_signature = std::string("envoi-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test contains a slash. The signature serves as a folder name and
    // as part of a file name, where a slash would open another directory level.
    std::replace(m_signature.begin(), m_signature.end(), '/', '-');
    Sender("74");
  }
  void TearDown() override {
    // The profile name is global to the process and points into this test's folder, so it is reset
    // before the base class tears down.
    SetProfileName("");
    KleDocument::TearDown();
  }
  void Sender(const std::string& comite) {
    Run({"Delete From Expediteur", "Insert Into Expediteur (Nation, Nom, Comite, Responsable) Values ('KLE', "
                                   "'Ecole', '" + comite + "', '" + m_signature + "')"});
  }
  std::string Uploads() const { return Env("NIVALO_WEB_FOLDER") + "/uploads/" + m_signature; }
  // The verdict the server gives next; empty for its own.
  void Answer(const std::string& text) {
    const std::string path = Env("NIVALO_WEB_FOLDER") + "/www/answer-" + m_signature + ".txt";
    // Removing the file gives the verdict back to the server. A verdict stays in force for each
    // later send until it is replaced or removed.
    if (text.empty()) std::filesystem::remove(path);
    else ASSERT_TRUE(Files::WriteAll(path.c_str(), text));
  }
  bool Send(const std::string& path) {
    // Earlier uploads are deleted so that Received describes this send alone, and an upload that
    // did not happen shows as "nothing arrived".
    std::filesystem::remove_all(Uploads());
    base().LoadEvenement(1);
    base().LoadEpreuves(1);
    CImportation job(nullptr, &base());
    job.SetFileName(path.c_str());
    const bool ok = job.SendClubKle();
    m_lines = job.GetProgress()->GetLines();
    // The signature identifies the sender to the server and must not show up in any line of the
    // job. This is checked for each send of each test; Find gives -1 when the text is absent.
    for (const JobLine& line : m_lines) EXPECT_EQ(line.text.Find(CString(m_signature)), -1) << line.text;
    return ok;
  }
  // The fields that arrived: name, file name ("-" for a text) and text (the bytes of a file).
  V Received() {
    std::string json;
    if (!Files::ReadAll((Uploads() + "/fields.json").c_str(), json)) return {"nothing arrived"};
    V out;
    // Each field is an array of name, file name and text. When the file name is a string, even an
    // empty one, the content is read from a file named after the field; otherwise the third item
    // is the text. The strings belong to the parsed tree and are copied before it is deleted, and
    // a document that does not parse yields an empty list.
    cJSON* fields = cJSON_Parse(json.c_str());
    for (const cJSON* f = fields ? fields->child : nullptr; f; f = f->next) {
      const cJSON* fileName = cJSON_GetArrayItem(f, 1);
      std::string text;
      if (cJSON_IsString(fileName)) Files::ReadAll((Uploads() + "/" + cJSON_GetArrayItem(f, 0)->valuestring).c_str(), text);
      else text = cJSON_GetArrayItem(f, 2)->valuestring;
      out.push_back(std::string(cJSON_GetArrayItem(f, 0)->valuestring) + "|" +
                    (cJSON_IsString(fileName) ? fileName->valuestring : "-") + "|" + text);
    }
    cJSON_Delete(fields);
    return out;
  }
  V Texts() const {
    V out;
    // The conversion goes back to UTF-8, so whole lines can be compared with plain literals,
    // unlike in Logged, where the searched text is converted.
    for (const JobLine& line : m_lines) out.push_back(cp1252::ToUtf8(line.text.str()));
    return out;
  }
  std::string m_signature;
};

TEST_P(KleSend, TheCompetitionAndItsCopyArriveWithTheSendersIdentification) {
  Competition();
  const std::string path = m_dir.file("KleK01_1.xml");
  ASSERT_TRUE(Send(path));
  // No temporary number: the server is not asked for any, nor pinged.
  EXPECT_EQ(base().GetExchangeServerState(), 0);
  std::string xml, sav;
  ASSERT_TRUE(Files::ReadAll(path.c_str(), xml));
  // The save file is put beside the document under the same base name. Both are compared below,
  // byte for byte, with what the server received.
  ASSERT_TRUE(Files::ReadAll(m_dir.file("KleK01_1.sav").c_str(), sav));
  EXPECT_EQ(sav.rfind(kSavMarker, 0), 0u);
  // The order of the parts is checked as well as their content. The software name and its version
  // travel as two fields here, while the document holds them joined as one text.
  EXPECT_EQ(Received(), (V{"type|-|xml", "kle|-|74", "signature|-|" + m_signature, "codex|-|", "logiciel|-|VSN-Ski",
                           "version|-|21.1f", "xmlfile|KleK01_1.xml|" + xml, "savfile|KleK01_1.sav|" + sav}));
  const V lines = Texts();
  EXPECT_EQ(lines.front(), "Export Entête ...");
  EXPECT_EQ(V(lines.end() - 4, lines.end()),
            (V{"Exportation Sauvegarde Course ...", "Début du Transfert ...", "Aucune Erreur ...",
               "Exportation XML OK ..."}));
  EXPECT_TRUE(m_lines.back().IsSuccess());

  // A copy that is not ".xml" in lower case gets no save file: the part goes empty.
  const std::string upper = m_dir.file("COURSE.XML");
  ASSERT_TRUE(Send(upper));
  EXPECT_FALSE(Files::Exists(m_dir.file("COURSE.sav").c_str()));
  EXPECT_EQ(Received().back(), "savfile||");
}

TEST_P(KleSend, NothingIsSentWithoutItsDocument) {
  Competition();
  // The server refuses an empty competition file; the job never sends one.
  EXPECT_FALSE(Send(m_dir.file("absent/KleK01_1.xml")));
  EXPECT_EQ(Received(), V{"nothing arrived"});
  EXPECT_TRUE(Logged("n'a pas pu être écrit"));
  EXPECT_TRUE(m_lines.back().IsError());
}

TEST_P(KleSend, TemporaryNumbersBecomeTheServersInEveryTable) {
  Competition();
  // Results and run times are linked by the competitor's code, so both tables are changed
  // together. The second temporary code contains an apostrophe, which would break any statement
  // that put it in without doubling it.
  Run({"Update Resultat Set Code_coureur = 'KLE***1' Where Code_coureur = 'KLE00200'",
       "Update Resultat_Manche Set Code_coureur = 'KLE***1' Where Code_coureur = 'KLE00200'",
       "Update Resultat Set Code_coureur = 'KLE***''2' Where Code_coureur = 'FIS99'",
       "Update Resultat_Manche Set Code_coureur = 'KLE***''2' Where Code_coureur = 'FIS99'",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville) Values (1, 'KLE***''2', 'Pralognan')"});
  Sender("75");  // the stand-in's numbers follow one another for this committee
  ASSERT_TRUE(Send(m_dir.file("KleK01_1.xml")));
  EXPECT_EQ(base().GetExchangeServerState(), 'O');
  // Ordered by bib, the list is KLE00123, then the former KLE00200, then the former FIS99. The
  // first had a real number and must be left alone.
  const V codes = Query("Select Code_coureur From Resultat Where Code_coureur Like 'KLE%' Order By Dossard");
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], "KLE00123");
  for (const std::string& code : {codes[1], codes[2]}) {
    EXPECT_EQ(code.substr(0, 3), "KLE");
    EXPECT_EQ(code.find_first_not_of("0123456789", 3), std::string::npos) << code;
  }
  EXPECT_NE(codes[1], codes[2]);
  // Two runs of the former KLE00200 and one of the former FIS99 make three, so no run was left
  // behind under an old code.
  EXPECT_EQ(Query("Select Count(*) From Resultat_Manche Where Code_coureur In ('" + codes[1] + "', '" + codes[2] + "')"),
            V{"3"});
  EXPECT_EQ(Query("Select Ville From Resultat_Adresse Where Code_coureur = '" + codes[2] + "'"), V{"Pralognan"});
  EXPECT_EQ(Query("Select Count(*) From Resultat Where Code_coureur Like 'KLE***%'"), V{"0"});
  EXPECT_TRUE(Logged("Fixation des Numéros PISTARA temporaires : 2/2"));
  // The document sent carries the new numbers.
  std::string xml;
  Files::ReadAll((Uploads() + "/xmlfile").c_str(), xml);
  // Looking for the digits between the end of a tag and the closing code_coureur finds the number
  // as the document writes it, without its KLE prefix. It shows that the numbering came before the
  // writing.
  EXPECT_NE(xml.find(">" + codes[1].substr(3) + "</code_coureur>"), std::string::npos);
}

TEST_P(KleSend, WithoutTheServersNumbersNothingIsWritten) {
  Competition();
  Run({"Update Resultat Set Code_coureur = 'KLE***1' Where Code_coureur = 'KLE00200'"});
  const std::string path = m_dir.file("KleK01_1.xml");
  struct Case {
    const char* what;
    const char* host;    // null: the stand-in
    const char* comite;  // "1": the server answers without a number
    V first;             // the lines before the numbering's own
  } cases[] = {
      {"no server", "127.0.0.1:1", "74", {"Connexion Internet Impossible !", "Traitement Annulé ..."}},
      {"no number", nullptr, "1", {"Fixation des Numéros PISTARA temporaires : 0/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteProfileString("WEB", "HOST_ECHANGE", c.host ? c.host : Env("NIVALO_WEB_HOST").c_str());
    Sender(c.comite);
    EXPECT_FALSE(Send(path));
    V expected = c.first;
    expected.push_back("Connexion avec le serveur " + std::string(c.host ? c.host : Env("NIVALO_WEB_HOST")) +
                       " impossible !!!");
    expected.push_back("Fixation des numéros PISTARA temporaires impossible !!!");
    // The whole list is compared, so no line about writing or sending may follow the failed
    // numbering. The temporary code must also still be in place, which lets the send be tried
    // again later.
    EXPECT_EQ(Texts(), expected);
    EXPECT_FALSE(Files::Exists(path.c_str()));
    EXPECT_EQ(Received(), V{"nothing arrived"});
    EXPECT_EQ(Query("Select Count(*) From Resultat Where Code_coureur = 'KLE***1'"), V{"1"});
  }
}

TEST_P(KleSend, TheServersVerdictDecides) {
  Competition();
  const std::string path = m_dir.file("KleK01_1.xml");
  // The cases separate the three kinds of reply. Zero errors is a success even with warnings, a
  // positive count is a refusal with its messages, and anything without a usable count is treated
  // as a failed exchange. Text that is no JSON gives stage (1), JSON without a numeric count gives
  // stage (2), and the raw reply is logged after either. The key is accepted in upper case too.
  struct Case {
    const char* answer;
    bool ok;
    V last;  // the lines after "Début du Transfert ..."
  } cases[] = {
      {"{\"erreur\": 0, \"avertissement\": 2, \"msg_avertissement\": [\"Classement partiel\", \"Date \u00e0 v\u00e9rifier\"]}",
       true,
       {"Aucune Erreur ...", "*** Attention : Nombre d'avertissements = 2 ***", "Classement partiel",
        "Date à vérifier", "Exportation XML OK ..."}},
      {"{\"ERREUR\": 2, \"msg_erreur\": [\"Club inconnu\", \"Date absente\"]}", false,
       {"*** Nombre d'erreurs = 2 ***", "Club inconnu", "Date absente", "Exportation XML annulée !!!"}},
      {"<html><body>Erreur</body></html>", false,
       {"Echange Connexion Internet Impossible !", "Traitement Annulé (1) ... ", "<html><body>Erreur</body></html>"}},
      {"[1, 2]", false, {"Echange Connexion Internet Impossible !", "Traitement Annulé (2) ...", "[1, 2]"}},
      // A count that is no number is no verdict: never a success.
      {"{\"erreur\": \"aucune\"}", false,
       {"Echange Connexion Internet Impossible !", "Traitement Annulé (2) ...", "{\"erreur\": \"aucune\"}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Answer(c.answer);
    EXPECT_EQ(Send(path), c.ok);
    const V lines = Texts();
    // Only the tail is compared, as the lines before it concern the export and are the same for
    // each verdict.
    EXPECT_EQ(V(lines.end() - c.last.size(), lines.end()), c.last);
    for (const JobLine& line : m_lines)
      if (line.text.Find("avertissement") >= 0 || line.text == "Classement partiel") {
        EXPECT_EQ(line.textColour, 0x80FFu);
        EXPECT_EQ(line.background, 0xFFFFFFu);
      }
  }
  Answer("");
  // Not reachable at all.
  WriteProfileString("WEB", "HOST_ECHANGE", "127.0.0.1:1");
  EXPECT_FALSE(Send(path));
  // Positions are counted from the end because the export lines come first. Stage (0) means that
  // no reply came at all, unlike the stages (1) and (2) above.
  EXPECT_EQ(Texts()[Texts().size() - 3], "Connexion Internet Impossible !");
  EXPECT_EQ(Texts()[Texts().size() - 2], "Traitement Annulé (0) ...");
}

TEST_P(KleSend, OverTlsTheServersCertificateIsChecked) {
  ASSERT_FALSE(Env("NIVALO_WEB_TLS_HOST").empty());
  Competition();
  // A temporary number makes the send contact the server twice, first for the numbering and then
  // for the upload, so both exchanges have to pass the certificate check.
  Run({"Update Resultat Set Code_coureur = 'KLE***1' Where Code_coureur = 'KLE00200'"});
  Sender("75");
  WriteProfileString("WEB", "HOST_ECHANGE", ("https://" + Env("NIVALO_WEB_TLS_HOST")).c_str());
  const std::string path = m_dir.file("KleK01_1.xml");
  // The stand-in's certificate is from no authority the system knows: nothing goes.
  EXPECT_FALSE(Send(path));
  // The failure is the first line, so the job stopped at the numbering, before any export.
  EXPECT_EQ(Texts().front(), "Connexion Internet Impossible !");
  EXPECT_EQ(Received(), V{"nothing arrived"});
  // With the installation's own authority the whole send goes over TLS.
  WriteProfileString("HTTP", "CA_FILE", Env("NIVALO_WEB_CA_FILE").c_str());
  EXPECT_TRUE(Send(path));
  // The temporary code is gone only if the numbering itself went through over TLS; the field read
  // on the next line proves the same for the upload.
  EXPECT_EQ(Query("Select Count(*) From Resultat Where Code_coureur Like 'KLE***%'"), V{"0"});
  EXPECT_EQ(Received()[1], "kle|-|75");
  EXPECT_EQ(Texts().back(), "Exportation XML OK ...");
}

// The inherited tests are not repeated for this class: gtest ties each test to the suite it names,
// so this suite needs an instantiation of its own.
NIVALO_BOTH_ENGINES(KleSend);

}  // namespace
