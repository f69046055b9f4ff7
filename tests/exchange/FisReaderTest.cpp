/*
 * Tests the import of FIS XML results into the competition database. A file is read by
 * CImportation::ImportXml, and the rows it leaves are compared with what was exported, with the
 * rows expected of a fixture, or with a dump taken before a refused import. The import leaves the
 * new event as the base's current one, so the tests learn its number from GetCodeEvenement right
 * after the call. The refusal tests start from one existing event, which must come through
 * untouched.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>
#include <string>

#include "platform/Files.h"
#include "platform/cp1252.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/exchange/FisFixture.h"

namespace {

using FisReadBack = FisTest;

// Per competitor: bib, names, sex, year, nation, committee, club, rank,
// total and the run times, as the results table shows them.
std::map<std::string, std::string> Results(CBase& base, int code) {
  // The table below is given only the base, so the event and its races must be loaded before it is
  // built; otherwise it would show whichever event was current.
  base.LoadEvenement(code);
  base.LoadEpreuves(code);
  CSqlTableChrono table(&base, true);
  std::map<std::string, std::string> out;
  const char* const columns[] = {"Dossard", "Nom", "Prenom", "Sexe", "An", "Nation", "Comite", "Club",
                                 "Clt", "Tps", "Tps1", "Tps2", "Pts"};
  for (int r = 0; r < table.GetNbRows(); ++r) {
    std::string line;
    // Every cell is followed by a bar, empty ones too, so a value that slips into the neighbouring
    // column changes the line.
    for (const char* c : columns) line += std::string(table.GetString(c, r)) + "|";
    // The competitor's code is the key and not part of the line, so a lost or renamed competitor
    // shows as a missing key and a wrong value as a different line.
    out[table.GetString("Code_coureur", r).str()] = line;
  }
  return out;
}

// Times are cut to the hundredth before the export, 61234 becoming 61230, because the lost
// milliseconds would otherwise show as differences. Only positive values are cut: a status is
// stored as a negative number, and -651 would turn into -650, which is another status.
TEST_P(FisReadBack, TheSampleRaceComesBackAsANewEventWithTheSameResults) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  // The file carries the times as the race shows them, to the hundredth.
  Run({"Update Resultat_Manche Set Tps_chrono = Tps_chrono - (Tps_chrono % 10) Where Tps_chrono > 0"});
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  // The first file is the women's race: what the event shows once the men
  // are gone is what must come back.
  const std::string event = std::to_string(sample::kSampleEvent);
  // The run rows go first because their condition finds the men through Resultat; with the two
  // statements swapped, the sub-select would find nobody and the men's run rows would stay.
  Run({"Delete From Resultat_Manche Where Code_evenement = " + event +
           " And Code_coureur In (Select Code_coureur From Resultat Where Sexe = 'M')",
       "Delete From Resultat Where Code_evenement = " + event + " And Sexe = 'M'"});
  const auto before = Results(base(), sample::kSampleEvent);
  // The comparison further down loops over this map, so an empty one would pass without checking
  // anything.
  ASSERT_GT(before.size(), 10u);

  // The number is kept outside the block because the job ends with it, and all the later checks
  // read the database rather than the job.
  int code = 0;
  {
    CImportation job(nullptr, &base());
    ASSERT_TRUE(job.ImportXml(m_path.c_str()));
    ASSERT_FALSE(job.GetProgress()->GetLines().empty());
    EXPECT_TRUE(job.GetProgress()->GetLines().back().IsSuccess());
    code = base().GetCodeEvenement();
  }
  EXPECT_NE(code, sample::kSampleEvent);
  EXPECT_GT(code, 0);

  // Loaded again from the database, so that the getters below show what was stored and not what
  // the import may have left in memory.
  base().LoadEvenement(code);
  base().LoadEpreuves(code);
  EXPECT_EQ(base().GetEvenementText("Nom"), CString("Coupe des Écrins"_w));
  EXPECT_EQ(base().GetEvenementText("Station"), CString("Serre Chevalier"));
  EXPECT_EQ(base().GetEvenementText("Code_activite"), CString("ALP"));
  EXPECT_EQ(base().GetEvenementText("Code_saison"), CString("2027"));
  EXPECT_EQ(base().GetEvenementText("Code_liste"), CString("27"));
  // The file carries the FIS letter L for this race; the import has to turn it back into F.
  EXPECT_EQ(base().GetEpreuveText("Sexe"), CString("F"));
  EXPECT_EQ(base().GetEpreuveText("Code_discipline"), CString("SL"));
  EXPECT_EQ(base().GetEpreuveText("Code_niveau"), CString("REG"));
  EXPECT_EQ(base().GetEpreuveText("Code_grille_categorie"), CString("JEUNES"));
  EXPECT_EQ(base().GetEpreuveText("Nombre_de_manche"), CString("2"));
  CSqlTable* epreuve = base().GetTable("Epreuve");
  EXPECT_EQ(epreuve->GetValueAt(epreuve->FindColumn("Date_epreuve"), 0)->Text("%4Y/%2M/%2D"), CString("2027/01/16"));

  // The runs' start times, written "09:00" and "12:00".
  EXPECT_EQ(Rows(engine(), "Select Code_manche, Heure_depart + 0 From Epreuve_Alpine_Manche Where Code_evenement = " +
                               std::to_string(code) + " Order By Code_manche"),
            (std::vector<std::string>{"1|" + std::to_string(9 * 3600000), "2|" + std::to_string(12 * 3600000)}));

  const auto after = Results(base(), code);
  // Equal sizes together with every earlier code found again mean that the two maps have the same
  // keys, so the import added nobody either.
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [coureur, line] : before) {
    auto it = after.find(coureur);
    ASSERT_NE(it, after.end()) << coureur;
    EXPECT_EQ(it->second, line) << coureur;
  }

  // The same file read again is one more new event.
  CImportation again(nullptr, &base());
  ASSERT_TRUE(again.ImportXml(m_path.c_str()));
  // Results has just made the first imported event current again, so this would also fail if the
  // second import left the current event alone.
  EXPECT_NE(base().GetCodeEvenement(), code);
}

TEST_P(FisReadBack, OurFixtureGivesTheRowsItDescribes) {
  Race("ALP", "GS", 1);  // the reference rows; its event 1 stays as it is
  CImportation job(nullptr, &base());
  ASSERT_TRUE(job.ImportXml(FixturePath("fis-alpine.xml").c_str()));
  EXPECT_EQ(job.GetErrorCount(), 0);
  const int code = base().GetCodeEvenement();
  // Event 1 is the one Race created; the import must take a number after it rather than write into
  // it.
  ASSERT_GT(code, 1);
  const std::string where = " Where Code_evenement = " + std::to_string(code);
  using V = std::vector<std::string>;
  // The expected texts are Windows-1252, as the database holds them: \xE9 is a single byte here,
  // whatever the encoding of the file read.
  EXPECT_EQ(Rows(engine(), "Select Nom, Code_entite, Code_nation, Codex, Club, Code_gestion, Code_origine, "
                           "Code_calendrier From Evenement Where Code = " + std::to_string(code)),
            V{"Coupe de l'\xC9t\xE9 & du Lac|FIS|SUI|SUI1234|...|11|VSN|LOCAL"});
  EXPECT_EQ(Rows(engine(), "Select Code_epreuve, Sexe, Code_discipline, Code_niveau, Code_gestion, "
                           "Codex_obligatoire, Fichier_transfert, Code_grille_categorie, Code_categorie, "
                           "Code_regroupement, Nombre_de_manche From Epreuve" + where),
            V{"1|M|GS|FIS|12|O|SUI1234|FIS-ALP|*|-|3"});
  // The delegate of the header, the second referee of the officials, the
  // jury's chief of race; the lower-case function and jury are passed over.
  EXPECT_EQ(Rows(engine(), "Select Code_dt, Nom_dt, Code_Nation_dt, Nom_arbitre_assistant, Nom_arbitre, "
                           "Code_arbitre, Nom_directeur_epreuve From Epreuve_Alpine" + where),
            V{"A123|ROSSI |ITA|MEIER Urs|SECOND Arbitre|R2|DURAND Paul"});
  // Code_epreuve 0 ties an official to the event as a whole; the writer puts such rows into the
  // file of each race.
  EXPECT_EQ(Rows(engine(), "Select Ordre, Code_epreuve, Fonction From Evenement_Officiel" + where + " Order By Ordre"),
            (V{"1|0|VSN_ARBITRE", "2|0|VSN_ARBITRE", "3|0|VSN_CHEF_TIR"}));
  // Run 2 gets its row although neither gates nor a setter are known for it, hence the two empty
  // cells.
  EXPECT_EQ(Rows(engine(), "Select Code_manche, Nombre_de_portes, Nom_traceur From Epreuve_Alpine_Manche" + where +
                           " Order By Code_manche"),
            (V{"1|45|", "2||", "3|41|Jean TRACEUR"}));
  // Forerunners are numbered through the whole race and not afresh in each run: the one of run 3
  // follows the two of run 1 as number 3.
  EXPECT_EQ(Rows(engine(), "Select Code_manche, Code, Matric, Nom, Nation From Epreuve_Alpine_Manche_Ouvreur" + where +
                           " Order By Code"),
            (V{"1|1|O1|PREMIER Ouvreur|FRA", "1|2|O2|SECOND Ouvreur|", "3|3||TROISIEME Ouvreur|"}));
  // Ranked: the national times replace the FIS ones; not ranked: the
  // status in its run, the times of the runs before it.
  EXPECT_EQ(Rows(engine(), "Select Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ From Resultat" + where +
                           " Order By Dossard"),
            (V{"VSN12'3|7|D'ARC|L\xE9" "a|F|2005|???", "FIS510001|9|FALL||||???", "FIS510002|10|ABSENT||||???",
               "FIS510003|11|||||???"}));
  EXPECT_EQ(Rows(engine(), "Select Clt From Resultat" + where + " And Dossard = 7"), V{"1"});
  // FIS510001 went out in run 2: run 1 keeps its 62000 ms, run 2 holds -500 (DNF) with gate 23.
  // The two others have only their status in run 1, -600 (DNS) and -800 (DSQ).
  EXPECT_EQ(Rows(engine(), "Select Code_coureur, Code_manche, Tps_chrono + 0, Dsq From Resultat_Manche" + where +
                           " Order By Code_coureur, Code_manche"),
            (V{"FIS510001|1|62000|", "FIS510001|2|-500|23", "FIS510002|1|-600|", "FIS510003|1|-800|",
               "VSN12'3|1|61000|", "VSN12'3|2|59400|"}));
  const std::vector<JobLine>& lines = job.GetProgress()->GetLines();
  EXPECT_EQ(lines.back().text, CString("Importation XML terminée ..."_w));
}

TEST_P(FisReadBack, FailuresAreReportedAndWriteNothing) {
  Race("ALP", "GS", 1);
  TempDir dir;
  // The name serves both as the file's name and as the trace of a failing case; line is a part of
  // the message expected, not the whole of it.
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* line;
  } cases[] = {
      {"missing.xml", nullptr, "ne peut pas être ouvert"},
      {"other.xml", "<?xml version=\"1.0\"?><Autre/>", "Importation XML non prise en compte"},
      {"broken.xml", "<?xml version=\"1.0\"?><Fisresults><Raceheader>", "ERREUR LECTURE XML"},
      {"noheader.xml", "<?xml version=\"1.0\"?><Fisresults/>", "Balise <Raceheader> non présente"},
      {"nosex.xml", "<?xml version=\"1.0\"?><Fisresults><Raceheader Sector=\"AL\"/></Fisresults>",
       "Variable 'Sex' non présente"},
      {"noplace.xml",
       "<?xml version=\"1.0\"?><Fisresults><Raceheader Sector=\"AL\" Sex=\"M\"><Season>2027</Season>"
       "<Discipline>SL</Discipline><Category>X</Category><Racedate><Day>1</Day><Month>1</Month><Year>2027</Year>"
       "</Racedate><Eventname>E</Eventname></Raceheader></Fisresults>",
       "Balise <Place> non présente"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (c.text) { ASSERT_TRUE(Files::WriteAll(path.c_str(), c.text)); }
    // A new job for each case, so that the lines searched below can't come from the case before.
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportXml(path.c_str()));
    bool found = false;
    // The job's lines are in Windows-1252 while this source is UTF-8, so the expected text is
    // converted before it is looked for.
    for (const JobLine& line : job.GetProgress()->GetLines())
      if (line.text.Find(CString(cp1252::FromUtf8(c.line))) >= 0) found = true;
    EXPECT_TRUE(found);
    // The single event is the one Race created; a second would mean that the failed import had
    // begun to write.
    EXPECT_EQ(Rows(engine(), "Select Count(*) From Evenement"), std::vector<std::string>{"1"});
  }
}

// A file that cannot be imported whole is refused whole: the reason, then
// the refusal, false, and every table as it was (before the mend the
// event, its race and the transfer rows stayed, and a competitor given
// twice lost the whole list on MariaDB and was said a success).
TEST_P(FisReadBack, AFileThatCannotBeImportedWholeLeavesTheBaseAsItWas) {
  Race("ALP", "GS", 1);
  std::string fixture;
  ASSERT_TRUE(Files::ReadAll(FixturePath("fis-alpine.xml").c_str(), fixture));
  const std::string absent = "<AL_notranked><Bib>10</Bib><Competitor><Fiscode>510002</Fiscode>";
  ASSERT_NE(fixture.find(absent), std::string::npos);
  // Each case makes one change to the valid fixture, from becoming to. In the bib case, competitor
  // 510002 moves from bib 10 to bib 9, which 510001 already wears.
  struct Case {
    const char* name;
    std::string from, to;
    const char* reason;
  } cases[] = {
      {"same competitor twice", absent,
       "<AL_notranked><Bib>12</Bib><Competitor><Fiscode>510001</Fiscode>",
       "Le concurrent FIS510001 est deux fois dans le fichier !"},
      {"same bib twice", absent, "<AL_notranked><Bib>9</Bib><Competitor><Fiscode>510002</Fiscode>",
       "Le dossard 9 est donné à deux concurrents : FIS510001 et FIS510002 !"},
      {"bib too large", "<Bib>9</Bib>", "<Bib>99999999999</Bib>",
       "Valeur refusée pour Dossard : \"99999999999\" n'est pas un nombre de la colonne (ou ne tient pas dans "
       "son type), ligne Code_coureur = FIS510001 !"},
      // Texts longer than their column: before, cut to it and said a success.
      {"name too long", "<Lastname>FALL</Lastname>", "<Lastname>" + std::string(51, 'F') + "</Lastname>",
       "est trop longue pour la colonne Nom (50 caractères au plus), ligne Code_coureur = FIS510001 !"},
      {"code too long", "<Fiscode>510001</Fiscode>", "<Fiscode>510001510001510001</Fiscode>",
       "La Valeur FIS510001510001510001 est trop longue pour la colonne Code_coureur (20 caractères au plus) !"},
      // Run numbers read as far as they went: "2x" was run 2.
      {"run not a number", "<Run>2</Run>", "<Run>2x</Run>", "Valeur refusée pour Code_manche : \"2x\""},
      {"rank too large", "<Rank>1</Rank>", "<Rank>99999999999</Rank>", "Valeur refusée pour Clt"},
      {"year too large", "<Yearofbirth>2005</Yearofbirth>", "<Yearofbirth>99999999999</Yearofbirth>",
       "Valeur refusée pour An"},
      {"points with letters", "<Racepoints>12.5</Racepoints>", "<Racepoints>12,5x</Racepoints>",
       "Valeur refusée pour Pts : \"12,5x\""},
      {"points beyond a double", "<Racepoints>12.5</Racepoints>", "<Racepoints>1e400</Racepoints>",
       "Valeur refusée pour Pts : \"1e400\""},
      {"points not a number", "<Racepoints>12.5</Racepoints>", "<Racepoints>nan</Racepoints>",
       "Valeur refusée pour Pts : \"nan\""},
      {"gates not a number", "<Gates>45</Gates>", "<Gates>4x5</Gates>",
       "Valeur refusée pour Nombre_de_portes"},
      {"a day that is none", "<Day>7</Day>", "<Day>7x</Day>", "Date de course incorrecte"},
      {"jumping", "Sector=\"AL\"", "Sector=\"JP\"", "pas de lecture des résultats pour l'activité SAUT"},
      {"an unknown sector", "Sector=\"AL\"", "Sector=\"XX\"", "pas de lecture des résultats pour l'activité"},
      {"cross-country with alpine blocks", "Sector=\"AL\"", "Sector=\"CC\"", "Balise <CC_race> non présente"},
  };
  // One dump serves all the cases: as every refusal must restore it exactly, a case that leaves
  // something behind also fails those after it.
  const std::string before = DumpBase(base(), engine());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = fixture;
    const size_t at = text.find(c.from);
    // Without this check a pattern no longer in the fixture would give npos, and replace would
    // throw out_of_range instead of naming the case.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    const std::string path = m_dir.file("refused.xml");
    ASSERT_TRUE(Files::WriteAll(path.c_str(), text));
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportXml(path.c_str()));
    const std::vector<JobLine>& lines = job.GetProgress()->GetLines();
    bool said = false;
    for (const JobLine& line : lines)
      if (line.IsError() && line.text.Find(CString(cp1252::FromUtf8(c.reason))) >= 0) said = true;
    EXPECT_TRUE(said);
    ASSERT_FALSE(lines.empty());
    // The reason may stand anywhere among the error lines, but the refusal must be the last word.
    EXPECT_EQ(lines.back().text, CString("Importation annulée : la base est restée comme avant l'importation."_w));
    EXPECT_EQ(DumpBase(base(), engine()), before);
    // A transaction left open would take in the work of the next case, and the dump alone could
    // not show it.
    EXPECT_EQ(engine().GetTransactionCount(), 0);
  }
  // The fixture itself still goes in.
  CImportation job(nullptr, &base());
  // The unchanged fixture is accepted by the same base, so the refusals above come from the
  // changes and not from the fixture or from what the failed imports left. Its four competitors
  // are the one ranked and the three not ranked.
  EXPECT_TRUE(job.ImportXml(FixturePath("fis-alpine.xml").c_str()));
  EXPECT_EQ(Rows(engine(), "Select Count(*) From Resultat"), std::vector<std::string>{"4"});
}

// TEST_P only defines the tests; they need this instantiation to be given an engine and run.
NIVALO_BOTH_ENGINES(FisReadBack);

}  // namespace
