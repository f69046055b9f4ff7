// The event save file: the writer's lines, the reader against its fixture,
// files it refuses without writing anything, and the round trip of an
// event saved, purged and read back.
#include <algorithm>

#include "exchange/Purge.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "tests/exchange/TransferFixture.h"
#include "transfer/TransferFile.h"

namespace {

class SaveFile : public TransferDbTest {
 protected:
  // Every row of the event in the purged tables, as sorted texts with the
  // event's code left out, so that two codes of one event compare equal.
  std::vector<std::string> Snapshot(const std::string& code) {
    std::vector<std::string> rows;
    int count = 0;
    const char* const* tables = PurgeTables(count);
    for (int i = 0; i < count; ++i) {
      const std::string table = tables[i];
      if (!base().GetTable(table.c_str())) continue;
      const bool event = table == "Evenement";
      // Read through the base's own classes: a race time of 0 is the null
      // time, which one engine stores as 0 and the other as null.
      CSqlTable* t = base().GetTable(table.c_str());
      engine().SelectInto(t, ("Select * From " + table + " Where " + (event ? "Code" : "Code_evenement") + " = " + code).c_str());
      for (int r = 0; t && r < t->GetNbRows(); ++r) {
        std::string text = table + ":";
        for (int c = 0; c < t->GetNbColumns(); ++c) {
          const CString name = t->GetColumnNameAt(c);
          if (name == "Code_evenement" || (event && (name == "Code" || name == "Key_hdd"))) continue;
          text += t->GetStringAt(c, r).str() + "|";
        }
        rows.push_back(text);
      }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Loads the event into the base and writes its save file; false when the writer refused.
  bool Save(int code, const std::string& path) {
    EXPECT_TRUE(base().LoadEvenement(code));
    CImportation job(nullptr, &base());
    job.OpenProgress("Sauvegarde");
    if (!job.GetDataFile().Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return false;
    const bool ok = job.WriteSav();
    job.GetDataFile().Close();
    return ok;
  }

  // The save text of the event, written in memory, and the writer's line count.
  std::string SaveText(int code, int* lines = nullptr) {
    EXPECT_TRUE(base().LoadEvenement(code));
    CImportation job(nullptr, &base());
    job.SetDirectToFile(false);
    EXPECT_TRUE(job.WriteSav());
    if (lines) *lines = job.GetLineCounter();
    return job.GetMemoryText().str();
  }

  int ImportedCode() { return std::atoi(Column("Select Max(Code) From Evenement").c_str()); }

  // A row line of the table: the given columns' values in the schema's order.
  std::string SavRow(const char* table, const std::vector<std::pair<std::string, std::string>>& values) {
    const CSqlTable* t = base().GetTable(table);
    std::string line;
    for (int c = 0; c < t->GetNbColumns(); ++c) {
      for (const auto& v : values)
        if (t->GetColumnNameAt(c) == v.first.c_str()) line += v.second;
      line += "|";
    }
    return line + "\r\n";
  }

  // The save reader alone, with its lines.
  bool ReadSave(const std::string& path, std::vector<std::string>& errors, std::vector<std::string>& lines) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportSav(path.c_str());
    for (const JobLine& l : job.GetProgress()->GetLines()) {
      if (l.IsError()) errors.push_back(l.text.str());
      lines.push_back(l.text.str());
    }
    return ok;
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

}  // namespace

TEST_P(SaveFile, TheWriterWritesBlocksOfRowsWithEscapesAndNoEmptyBlock) {
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (5, 'a|b\nc', 'ALP', "
       "'VSN', '2027')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Sexe) Values (5, 1, 'ALP', 'F'), "
       "(5, 2, 'ALP', 'M')",
       "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_dt) Values (5, 1, 'X'), (5, 2, 'Y')",
       "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero) Values (5, 'VSN1', '1')"});
  int counted = 0;
  const std::vector<std::string> lines = Lines(SaveText(5, &counted));
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], kSavMarker);
  EXPECT_EQ(lines[1], "\\{Evenement}\\1");
  // The bar and the line feed of a value are escaped; a null writes nothing before its bar.
  EXPECT_EQ(lines[2].substr(0, 8), std::string("5|a\x08") + "b\x14" "c|");
  EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '|'), base().GetTable("Evenement")->GetNbColumns());
  EXPECT_EQ(lines[3], "\\{Epreuve}\\2");
  EXPECT_EQ(lines[4].substr(0, 17), "5|1|ALP||||||||F|");
  // Every race's alpine row.
  EXPECT_EQ(lines[6], "\\{Epreuve_Alpine}\\2");
  std::vector<std::string> alpine = {lines[7].substr(0, 13), lines[8].substr(0, 13)};
  std::sort(alpine.begin(), alpine.end());
  EXPECT_EQ(alpine, (std::vector<std::string>{"5|1||||||||X|", "5|2||||||||Y|"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\\{Resultat_Equipe}\\1"), 1);
  // Tables without rows leave no header.
  for (const char* empty : {"\\{Resultat}\\", "\\{Resultat_Manche}\\", "\\{Epreuve_Nordique}\\"})
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(empty, 0) == 0; }),
              lines.end())
        << empty;
  EXPECT_EQ(counted, static_cast<int>(lines.size()));
  // The writing installation's key replaces the event's.
  EXPECT_NE(lines[2].find("21.1f/"), std::string::npos);

  // A destination that takes nothing is a failure, said as such.
  CImportation job(nullptr, &base());
  job.OpenProgress("Sauvegarde");
  ASSERT_TRUE(job.GetDataFile().Open("/dev/full", CFile::modeWrite | CFile::typeText));
  EXPECT_FALSE(job.WriteSav());
  ASSERT_FALSE(job.GetProgress()->GetLines().empty());
  EXPECT_TRUE(job.GetProgress()->GetLines().back().IsError());
}

// A wholly null row among the cached rows is neither written nor counted:
// the block's header never announces more rows than follow it.
TEST_P(SaveFile, ABlockHeaderCountsOnlyTheRowsWritten) {
  CSqlTable table("Resultat_Equipe");
  table.AddColumn(new CSqlField(new CSqlString, "Code_coureur"));
  table.AddColumn(new CSqlField(new CSqlString, "Numero"));
  for (const char* code : std::vector<const char*>{"VSN1", nullptr, "VSN2", nullptr}) {
    CSqlRecord& record = table.GetRecord();
    if (code) {
      record.GetValueAt(0)->FromString(code);
      record.GetValueAt(1)->FromString("1");
    } else {
      record.SetNullAll(true);
    }
    table.AddRow(nullptr, table.GetNbRows());
  }
  CImportation job(nullptr, &base());
  job.SetDirectToFile(false);
  job.WriteSavTable(&table, "Resultat_Equipe");
  EXPECT_EQ(Lines(job.GetMemoryText().str()),
            (std::vector<std::string>{"\\{Resultat_Equipe}\\2", "VSN1|1|", "VSN2|1|"}));
}

TEST_P(SaveFile, TheFixtureIsReadIntoANewEventWithItsRows) {
  Run({"Insert Into Evenement (Code, Nom) Values (1, 'Autre')"});
  std::vector<std::string> errors, lines;
  ASSERT_TRUE(Import(FixturePath("event.sav"), &errors, &lines)) << (errors.empty() ? "" : errors[0]);
  const int code = ImportedCode();
  EXPECT_GT(code, 1);
  const std::string where = " Where Code_evenement = " + std::to_string(code);
  EXPECT_EQ(Row("Select Nom, Station, Code_activite From Evenement Where Code = " + std::to_string(code)),
            (std::vector<std::string>{W("Coupe sauvegardée"), W("Val d'Isère"), "ALP"}));
  EXPECT_EQ(Row("Select Code_discipline, Sexe, Nombre_de_manche, Code_gestion From Epreuve" + where),
            (std::vector<std::string>{"SL", "F", "2", "11"}));
  EXPECT_EQ(Column("Select Prenom From Resultat" + where + " Order By Code_coureur"), W("Zoé|Anne\nMarie"));
  // A short row leaves its last columns null, not the previous row's values;
  // the line after the announced rows is passed over.
  EXPECT_EQ(Column("Select Tps_chrono + 0 As v From Resultat_Manche" + where + " Order By Code_coureur"),
            "45100|46200");
  EXPECT_EQ(Column("Select Count(*) From Resultat_Manche" + where + " And Coalesce(Tps, 0) = 0"), "1");
  EXPECT_EQ(Column("Select Commentaire From Epreuve_Transfert" + where), W("Première|ligne\r\nfin"));
  // The reference codes of the event are made when missing.
  EXPECT_EQ(Column("Select Code From Saison"), "2027");
  EXPECT_NE(std::find(lines.begin(), lines.end(), W("*** Attention Table Inconnue ignorée ***")), lines.end());
  EXPECT_EQ(lines.back(), W("Traitement Importation Achevée ..."));
}

TEST_P(SaveFile, AFileItCannotReadWholeWritesNothing) {
  Run({"Insert Into Evenement (Code, Nom) Values (1, 'Autre')"});
  const std::string fixture = Fixture("event.sav");
  const std::string marker = std::string(kSavMarker) + "\r\n";
  // The fixture with its first text replaced.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = fixture;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {fixture.substr(fixture.find("\\{Evenement")), "Le fichier n'est pas un fichier de sauvegarde"},
      {marker + "\\{Resultat}\\1\r\n1|A|\r\n", "Le fichier de sauvegarde ne contient aucune course"},
      // Cut in the middle of a block: fewer rows than announced.
      {fixture.substr(0, fixture.find("99|VSN2|2|")), "Bloc Resultat incomplet Ligne = 11"},
      // Cut inside a row line: before, a competitor "VSN" without a bib
      // was stored and every block after the cut lost, said a success.
      {fixture.substr(0, fixture.find("99|VSN2|2|") + 6), "Bloc Resultat : Ligne coupée (sans | final) : 99|VSN Ligne = 12"},
      // A block of -1 rows: before, its rows were passed over, said a success.
      {with("\\{Resultat}\\2", "\\{Resultat}\\-1"), "Bloc Resultat : Nombre de lignes incorrect : -1 Ligne = 10"},
      {with("\\{Resultat}\\2", "\\{Resultat}\\2x"), "Bloc Resultat : Nombre de lignes incorrect : 2x Ligne = 10"},
      // Numbers that do not fit their column: before, 99999999999 was stored
      // as 1215752191.
      {with("99|VSN2|2|", "99|VSN2|99999999999|"),
       "Bloc Resultat : Valeur refusée pour Dossard : \"99999999999\" n'est pas un nombre de la colonne"},
      {with("|F|2011|", "|F|20x1|"), "Bloc Resultat : Valeur refusée pour An : \"20x1\""},
      // A text longer than its column: before, cut to it and said a success.
      {with("|F|2011|", "|FF|2011|"),
       "Bloc Resultat : La Valeur FF est trop longue pour la colonne Sexe (1 caractères au plus), ligne 12 !"},
      // The next block's header where a row was due.
      {marker + "\\{Evenement}\\1\r\n|E|\r\n\\{Resultat}\\3\r\n1|A|\r\n\\{Epreuve}\\1\r\n1|1|\r\n",
       "Bloc Resultat incomplet Ligne = 6"},
      // A row the database refuses (a key twice) takes the event back with it.
      {marker + "\\{Evenement}\\1\r\n|E|\r\n\\{Resultat}\\2\r\n1|A|\r\n1|A|\r\n",
       "L'écriture dans la base a échoué : Resultat"},
  };
  const std::string before = DumpBase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> errors, lines;
    EXPECT_FALSE(ReadSave(File(c.text, "copie.sav"), errors, lines));
    EXPECT_EQ(DumpBase(), before);
    EXPECT_GE(errors.size(), 2u);
    if (errors.size() < 2) continue;
    EXPECT_EQ(errors[errors.size() - 2].rfind(W(c.message), 0), 0u) << errors[errors.size() - 2];
    EXPECT_EQ(errors.back(), W("Importation annulée : la base est restée comme avant l'importation."));
  }
}

TEST_P(SaveFile, AnEventSavedPurgedAndReadBackHasTheSameRows) {
  ASSERT_TRUE(Import(File(AcceptedFixture())));
  const int code = ImportedCode();
  const std::string event = std::to_string(code);
  // A second race, a copy of the first, with its own jury, homologation and altitudes.
  std::string columns, copy;
  const CSqlTable* epreuve = base().GetTable("Epreuve");
  for (int c = 0; c < epreuve->GetNbColumns(); ++c) {
    const std::string name = epreuve->GetColumnNameAt(c).str();
    columns += (c ? ", " : "") + name;
    copy += (c ? ", " : "") + (name == "Code_epreuve" ? std::string("2") : name);
  }
  Run({"Insert Into Epreuve (" + columns + ") Select " + copy + " From Epreuve Where Code_evenement = " + event,
       "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Homologation, Altitude_depart, Altitude_arrivee, "
       "Nom_dt, Code_dt) Values (" + event + ", 2, 'VSN-73-002', 2350, 1850, 'Jury Second', 'DT999')"});
  ASSERT_EQ(Column("Select Count(*) From Epreuve_Alpine Where Code_evenement = " + event), "2");
  // Rows that neither the transfer file nor the old purge knew of; texts
  // that hold a block header's opening (a path, a club's note).
  Run({"Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (" + std::to_string(code) + ", 1, 'Contact')",
       "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (" + event +
           ", 2, 'Voir C:\\{Resultat}\\3')",
       "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (" +
           std::to_string(code) + ", 1, 1, 'X', 'C:\\chemin\\')",
       "Insert Into Evenement (Code, Nom) Values (-3, 'Calendrier')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve) Values (-3, 1)"});
  const std::vector<std::string> before = Snapshot(std::to_string(code));
  ASSERT_GT(before.size(), 20u);
  EXPECT_NE(std::find(before.begin(), before.end(), "Evenement_Parametre:1|1|X|C:\\chemin\\||"), before.end());
  EXPECT_EQ(std::count_if(before.begin(), before.end(),
                          [](const std::string& row) { return row.rfind("Epreuve_Alpine:", 0) == 0; }),
            2);

  const std::string path = m_dir.file("course.sav");
  ASSERT_TRUE(Save(code, path));
  {
    CImportation job(nullptr, &base());
    EXPECT_TRUE(PurgeEvenement(code, &job));
  }
  EXPECT_TRUE(Snapshot(std::to_string(code)).empty());
  // Only that event went.
  EXPECT_EQ(Count("Epreuve"), 1);

  std::vector<std::string> errors;
  ASSERT_TRUE(Import(path, &errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Snapshot(std::to_string(ImportedCode())), before);

  // The calendar's purge takes negative codes only.
  CImportation job(nullptr, &base());
  EXPECT_TRUE(PurgeNegativeEvents(&job));
  EXPECT_EQ(Count("Epreuve"), 2) << "the two races read back stay";
  EXPECT_EQ(Column("Select Count(*) From Evenement Where Code < 0"), "0");
}

TEST_P(SaveFile, ASkiSchoolEventReplacesItsEarlierCopyWhenTheUserSaysSo) {
  const std::string copy = std::string(kSavMarker) + "\r\n\\{Evenement}\\1\r\n" +
                           SavRow("Evenement", {{"Code", "7"}, {"Nom", "Ecole"}, {"Code_activite", "KLE"},
                                                {"Code_local", "42"}, {"Code_gestion", "123"}}) +
                           "\\{Epreuve}\\1\r\n7|1|KLE|\r\n\\{Resultat}\\1\r\n7|KLE1|\r\n";
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_local, Code_gestion) Values (12, 'Ancienne', 'KLE', 42, 123)",
       "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (12, 1, 'Ancien contact')"});
  for (int answer : {IDYES, IDNO}) {
    ScriptedUser user;
    user.Expect(answer, W("Voulez vous importer les données dans la course d'origine n° 12"));
    UserInterface* previous = SetCurrentUser(&user);
    EXPECT_TRUE(Import(File(copy, "ecole.sav")));
    SetCurrentUser(previous);
    EXPECT_EQ(user.Pending(), 0);
  }
  // Yes replaced number 12 whole, its contact included; no gave a new event.
  EXPECT_EQ(Column("Select Code From Evenement Where Code_activite = 'KLE' Order By Code"), "12|13");
  EXPECT_EQ(Column("Select Nom From Evenement Where Code = 12"), "Ecole");
  EXPECT_EQ(Count("Evenement_Contact"), 0);
  EXPECT_EQ(Column("Select Count(*) From Resultat Where Code_evenement = 12"), "1");
}

TEST_P(SaveFile, TheTransferPasswordComesFromTheInstallationsSecret) {
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  Run({"Insert Into Evenement (Code, Nom) Values (3, 'E')",
       "Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Mot_de_passe) Values (3, 1, 'stocke')"});
  auto password = [&]() {
    const std::vector<std::string> lines = Lines(SaveText(3));
    const auto at = std::find(lines.begin(), lines.end(), "\\{Epreuve_Transfert}\\1");
    EXPECT_NE(at, lines.end());
    return at == lines.end() ? std::string() : at[1];
  };
  // The race's columns in the schema's order, the homologation's last.
  EXPECT_EQ(password(), "3|1||||stocke|||||||");
  WriteProfileString("Identification", "Origine", "REH-VSN");
  const std::string first = password();
  const CString secret = GetProfileString("Identification", "Secret_transfert", "");
  EXPECT_GE(secret.GetLength(), 32);
  EXPECT_EQ(first.find(secret.str()), std::string::npos);
  EXPECT_EQ(first.size(), std::string("3|1||||").size() + 32 + 7);
  EXPECT_EQ(password(), first);
  // Another installation's secret gives another password.
  WriteProfileString("Identification", "Secret_transfert", nullptr);
  EXPECT_NE(password(), first);
  SetProfileName("");
}

NIVALO_BOTH_ENGINES(SaveFile);
