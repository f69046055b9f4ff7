// The competitor text file: its export with the addresses and the runs, and
// its import back, line by line, with the codes, sexes and years it accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/window/CommonDialogs.h"
#include "transfer/TransferFile.h"
#include "tests/competitors/OutilsFixture.h"

namespace {

// Binary mode keeps each "\r\n" as it stands in the file, which Lines needs to find the ends. A
// file that can't be opened gives an empty string, hence no lines, and the test's check of their
// number then fails.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only a line closed by "\r\n" is returned: "a\r\nb" gives "a" alone. The count of lines therefore
// also checks that the last line is ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  return out;
}

// Separators are counted, not texts between them, so the result is the number of fields only when
// the line ends with '|': "a|b|" gives 2 but "a|b" gives 1. The export test checks that last
// character for this reason.
int Fields(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), '|')); }

// The tests share one course: set up rows with Person and Run, put a file in the test folder with
// Write, announce the answer to the file dialog with Choose, press the key inside RunTools, then
// compare the status line, the boxes and the tables.
class Files : public OutilsTest {
 protected:
  // The tool's file dialog answered with the file of the test folder.
  void Choose(TestUser& user, const char* title, const std::string& name) {
    // The path is captured by value because the handler runs when the dialog opens, after Choose
    // has returned. Choose must therefore come before the key or click that opens that dialog.
    const CString path = Paths::FromNative(m_dir.file(name));
    user.ExpectDialog(title, [path](HWND w) {
      DialogDriver f(w);
      f.TypeInto(IDC_FILE_NAME, path);
      f.Click(IDOK);
    });
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before an import opens it. Binary mode writes the "\r\n" of the texts
    // unchanged.
    std::ofstream(m_dir.file(name), std::ios::binary) << text;
  }
};

TEST_P(Files, AnExportOfTwoRunsReadsBackAsTheSameRows) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The '|' in the club is also the separator of the file. The export writes a blank in its place,
  // which is the one character its status line reports; left alone, it would shift the later
  // fields by one.
  Person("VSN1", "BERNARD", "Lou", 2011, "01", "SC|AUTRANS", "3");
  Person("EXT2", "COLIN", "Eva", 2012, "01", "US LANS", "4");
  Run({"Update Resultat Set Distance = '5 km', Point = 12.5 Where Code_coureur = 'VSN1'",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Ville, Tel) "
       "Values (1, 'EXT2', '2 place', 'Lans', '0476')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 61230)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 2, 62000)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'EXT2', 1, 65000)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'EXT2', 2, 60000)"});
  // A snapshot of the three tables the file carries: the competitors, their addresses and their
  // runs. Each part is sorted by its keys, so that two snapshots compare equal whatever the order
  // in which the rows were written.
  auto rows = [&] {
    return Rows("Select Code_coureur, Sexe, Nom, Prenom, An, Dossard, Club, Distance, Point From Resultat Order By 1") +
           " / " + Rows("Select Code_coureur, Adresse1, Ville, Tel From Resultat_Adresse Order By 1") + " / " +
           Rows("Select Code_coureur, Code_manche, Tps_chrono + 0 From Resultat_Manche Order By 1, 2");
  };
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Exportation des Concurrents", "inscription.txt");
        d.Press(VK_F12);
        EXPECT_EQ(Info(d), "Exportation Terminée ... (1 caractère(s) remplacé(s) par un blanc)");
      },
      user);
  const std::vector<std::string> lines = Lines(Read(m_dir.file("inscription.txt")));
  // The heading and one line for each of the two competitors. It is an assertion because the
  // checks below index the lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 30), "# Code Coureur|Sexe|Nom|Prenom");
  EXPECT_NE(lines[0].find(W("Tps Chrono M2|Pénalite M2|Tps M2|Clt M2|Tps Total|Clt Total|Point Course|")),
            std::string::npos);
  for (const std::string& l : lines) {
    // The 33 fields are the 22 before the runs (0 to 21), four for each of the two runs (time,
    // penalty, total, rank) and the three of the whole race: 22 + 8 + 3. Another number of runs
    // would change this count.
    EXPECT_EQ(Fields(l), 33) << l;
    EXPECT_EQ(l.back(), '|');
  }
  EXPECT_EQ(lines[1].substr(0, 25), "VSN1|F|BERNARD|Lou|2011||");
  EXPECT_NE(lines[1].find("|SC AUTRANS|"), std::string::npos);

  const std::string before = rows();
  // The file holds the club with a blank, so the stored club is brought to that text first; the
  // snapshot taken next is what a faithful import must give back.
  Run({"Update Resultat Set Club = 'SC AUTRANS' Where Code_coureur = 'VSN1'"});
  const std::string exported = rows();
  // With the three tables emptied, whatever the last snapshot finds can only have come from the
  // file.
  Run({"Delete From Resultat", "Delete From Resultat_Adresse", "Delete From Resultat_Manche"});
  TestUser import;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        Choose(import, "Importation Concurrents", "inscription.txt");
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ...");
        EXPECT_EQ(o.Resultat()->GetNbRows(), 2);
      },
      import);
  EXPECT_EQ(rows(), exported);
  // This shows that the separator really was in the first snapshot, so that the replacement was
  // put to the test.
  EXPECT_NE(before, exported);
}

// This file uses ';' where the others use '|', so it also covers the other separator. The refused
// lines lie between accepted ones, which shows that a refusal doesn't stop the import.
TEST_P(Files, ImportedLinesTakeTheirCodesSexesAndYearsOrAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN9", "ANCIEN", "Paul", 2001, "07", "CS VILLARD");
  // This row makes 12345 a known licensee, so the bare number becomes VSN12345. No such row exists
  // for 54321, which becomes TIC54321.
  Run({"Insert Into Coureur (Code_coureur) Values ('VSN12345')"});
  Write("lignes.txt",
        "# inscription\r\n"
        "# deux commentaires\r\n"
        "\r\n"
        "E1;X;MAUVAIS;Sexe;2010\r\n"            // line 4: refused
        "F77;M;DUPONT;Jean;05\r\n"              // F + digits: VSN, a two-digit year
        ";M;SANS;Sexe\r\n"                      // four fields
        "12345;2;MARTIN;Anne;2009\r\n"          // a licensee of the entity
        "54321;3;PETIT;Lise;;\r\n"              // digits, no licensee: TIC; the empty year stays empty
        "123456789;1;GRAND;Noe;2010\r\n"        // more than ten characters: LCN
        ";F;NOUVEAU;Zoe;2012\r\n"               // no code: EXT
        ";F;;;2010\r\n"                         // no name
        "VSN9;M;ANCIEN;Paul;2001\r\n"           // entered already: keeps what the line lacks
        ";M;AUTRE;Leo;2011\r\n");               // no code either: another EXT
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "lignes.txt");
        user.Expect(IDOK, "Ligne 4 du fichier ").Expect(IDOK, "Ligne 6 du fichier ").Expect(IDOK, "Ligne 11 du fichier ");
        d.Click(IDC_OUTILS_IMPORT);
      },
      user);
  // The three texts below are reached by index, so a wrong number of boxes must end the test here.
  ASSERT_EQ(user.Shown().size(), 3u);
  EXPECT_NE(cp1252::ToUtf8(user.Shown()[0].text.str()).find("lignes.txt : Sexe non valide !"), std::string::npos);
  EXPECT_NE(cp1252::ToUtf8(user.Shown()[1].text.str()).find("lignes.txt n'est pas valide !"), std::string::npos);
  EXPECT_NE(cp1252::ToUtf8(user.Shown()[2].text.str()).find(": Nom - Prénom vide !"), std::string::npos);
  // Sorted by name, the rows show the conversions: sex 1 becomes M, 2 and 3 become F, and the year
  // 05 becomes 2005. VSN9 keeps its committee 07 and its club because its line stops at the year.
  EXPECT_EQ(Rows("Select Code_coureur, Sexe, An, Comite, Club From Resultat Where Code_coureur Not Like 'EXT%' "
                 "Order By Nom"),
            "VSN9,M,2001,07,CS VILLARD|VSN77,M,2005,,|LCN123456789,M,2010,,|VSN12345,F,2009,,|TIC54321,F,,,");
  // The numbers of the drawn codes aren't fixed by the test, so only their prefix is compared, and
  // the two codes with each other.
  const std::string ext = Column("Select Code_coureur From Resultat Where Nom = 'NOUVEAU'");
  const std::string other = Column("Select Code_coureur From Resultat Where Nom = 'AUTRE'");
  EXPECT_EQ(ext.substr(0, 3), "EXT");
  EXPECT_EQ(other.substr(0, 3), "EXT");
  EXPECT_NE(ext, other);
}

// The first line updates a known competitor and would succeed alone. The refusal comes on a later
// one, so the test shows that changes already made are undone too.
TEST_P(Files, AnImportTheDatabaseRefusesWritesNothingAndNamesTheLine) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "ANCIEN", "Paul");
  Write("refus.txt", "VSN1|M|ANCIEN|Paul|2001|\r\n# refusé\r\nVSN2|F|MARTIN|Anne|2009|\r\nVSN3|F|PETIT|Lise|2010|\r\n");
  // Refuse makes its own assertion, which on failure only leaves Refuse; the wrapper ends the test
  // as well, since without the trigger the import would simply succeed.
  ASSERT_NO_FATAL_FAILURE(Refuse("Insert", "Resultat", "VSN2"));
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "refus.txt");
        user.Expect(IDOK, "Importation interrompue à la ligne 3 du fichier "_w);
        d.Press(VK_F11);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the status line and leaves the path after it free.
        EXPECT_EQ(Info(d).rfind("Importation interrompue à la ligne 3 du fichier ", 0), 0u) << Info(d);
      },
      user);
  // Sex F and year 2011 are those Person gave. The file says M and 2001, so this row would differ
  // if the update had stayed, and a VSN3 would appear if the import had gone on.
  EXPECT_EQ(Rows("Select Code_coureur, Sexe, An From Resultat Order By 1"), "VSN1,F,2011");
}

// A write that fails for its volume and not for a line (a full disk: each
// new row past the first refused, none alone) names no line: before, the
// line where the attempt statement by statement failed was named.
TEST_P(Files, AnImportRefusedForItsVolumeNamesNoLine) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Write("plein.txt", "VSN2|F|MARTIN|Anne|2009|\r\nVSN3|F|PETIT|Lise|2010|\r\nVSN4|M|GRAND|Luc|2008|\r\n");
  // Ecrits counts the rows inserted so far, for the trigger to consult. It belongs to the same
  // transaction as the import, so undoing the import also empties it.
  Run({"Create Table Ecrits (n int)"});
  // The first new row finds Ecrits empty, passes and adds 1; the second finds 1 and is refused.
  // Any of the three lines tried alone after a rollback would pass again, so no single line can be
  // blamed.
  Run({GetParam() == Engine::Sqlite
           ? "Create Trigger plein Before Insert On Resultat Begin "
             "Select Raise(Abort, 'disque plein') Where (Select Count(*) From Ecrits) >= 1; "
             "Insert Into Ecrits Values (1); End"
           : "Create Trigger plein Before Insert On Resultat For Each Row Begin "
             "If (Select Count(*) From Ecrits) >= 1 Then Signal Sqlstate '45000' Set Message_text = 'disque plein'; "
             "End If; Insert Into Ecrits Values (1); End"});
  engine().SetShowErrors(false);
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "plein.txt");
        user.Expect(IDOK, "Importation interrompue : rien n'a été écrit !"_w);
        d.Press(VK_F11);
      },
      user);
  // The box must still give the database's own reason, even though it names no line.
  EXPECT_NE(Boxes(user).find("disque plein"), std::string::npos) << Boxes(user);
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
  // The row the trigger wrote for the first competitor is gone too, so the whole transaction was
  // undone.
  EXPECT_EQ(Rows("Select Count(*) From Ecrits"), "0");
}

// A file of several thousand lines is read and written a part at a time,
// in one transaction: a line given again parts later still updates the row
// of the first, and a refusal in a late part leaves the early ones
// unwritten.
TEST_P(Files, AFileOfThousandsOfLinesIsWrittenAsOneOrNotAtAll) {
  // The set-up puts each special case at both ends of the file: a line without a code at 2 and
  // 5004, and a competitor given at 3 and again at 5003. Any state kept between parts has to
  // survive from the first to the last.
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "ANCIEN", "Paul");
  // The fields by index: 8 the town, 22 the first run's time.
  auto line = [](const std::string& code, const std::string& nom, const std::string& prenom, const std::string& ville,
                 const std::string& time) {
    // Ten fields are enough to reach the town at index 8. With a time the line needs 24, so that
    // index 22 exists and is followed by an empty field.
    std::vector<std::string> f(time.empty() ? 10 : 24);
    f[0] = code, f[1] = "F", f[2] = nom, f[3] = prenom, f[4] = "2010", f[8] = ville;
    if (!time.empty()) f[22] = time;
    std::string out;
    for (const std::string& v : f) out += v + "|";
    return out + "\r\n";
  };
  std::string text = line("VSN1", "ANCIEN", "Pol", "", "") + line("", "SANSCODE", "Un", "", "");  // lines 1, 2
  for (int i = 0; i < 5000; ++i)  // lines 3 to 5002
    text += line("VSN" + std::to_string(100000 + i), "NOM" + std::to_string(i), "Ana", i == 0 ? "Lans" : "",
                 i == 0 ? "1:01.10" : "");
  text += line("VSN100000", "NOM0", "Lea", "Autrans", "1:02.20") + line("", "SANSCODE", "Deux", "", "");  // 5003, 5004
  Write("milliers.txt", text);
  // The user comes from the caller, which looks at the boxes after the import has ended. Without a
  // box given, none is announced.
  auto import = [&](const char* file, TestUser& user, const char* box = nullptr) {
    RunTools(
        [&](COutilsConcur&, DialogDriver& d) {
          Choose(user, "Importation Concurrents", file);
          if (box) user.Expect(IDOK, box);
          d.Press(VK_F11);
        },
        user);
  };
  TestUser user;
  import("milliers.txt", user);
  EXPECT_EQ(user.Shown().size(), 0u) << Boxes(user);
  EXPECT_EQ(Rows("Select Count(*), Count(Distinct Code_coureur) From Resultat"), "5003,5003");
  EXPECT_EQ(Rows("Select Code_coureur, Prenom From Resultat Where Code_coureur In ('VSN1', 'VSN100000', 'VSN104999') "
                 "Order By 1"),
            "VSN1,Pol|VSN100000,Lea|VSN104999,Ana");
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Nom = 'SANSCODE' And Code_coureur Like 'EXT%'"), "2");
  // Only VSN100000 has a town and a time. Its second line replaces both: Autrans for Lans, and
  // 1:02.20, which is 60000 + 2000 + 200 = 62200 thousandths, for 1:01.10.
  EXPECT_EQ(Rows("Select Code_coureur, Ville From Resultat_Adresse"), "VSN100000,Autrans");
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche, Tps_chrono + 0 From Resultat_Manche"), "VSN100000,1,62200");

  // The same lines under new codes, the one of line 4,500 refused.
  std::string again;
  for (int i = 0; i < 5000; ++i) again += line("VSN" + std::to_string(200000 + i), "AUTRE", "Ana", "Lans", "1:01.10");
  Write("refus.txt", again);
  ASSERT_NO_FATAL_FAILURE(Refuse("Insert", "Resultat", "VSN204499"));
  // A new user starts with no boxes, so the count below covers this import alone.
  TestUser refused;
  import("refus.txt", refused, "Importation interrompue à la ligne 4500 du fichier "_w);
  EXPECT_EQ(refused.Shown().size(), 1u) << Boxes(refused);
  // The three counts are those left by the first import, so nothing of the 4499 lines before the
  // refused one has stayed.
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "5003");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Adresse"), "1");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Manche"), "1");
}

// Lines without a code take codes the database draws; when it draws none,
// nothing is written, where those lines went in under one empty code.
TEST_P(Files, LinesWithoutACodeWriteNothingWhenNoCodeIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Write("sans.txt", "VSN5|F|UN|Ana|2010|\r\n|F|DEUX|Zoe|2012|\r\n|M|TROIS|Leo|2011|\r\n");
  // New codes are drawn through the table Compteur, so a trigger that refuses its inserts leaves
  // the lines without a code with none to take.
  ASSERT_TRUE(engine().Execute(GetParam() == Engine::Sqlite
                                   ? "Create Trigger refus Before Insert On Compteur Begin Select Raise(Abort, 'refus'); End"
                                   : "Create Trigger refus Before Insert On Compteur For Each Row "
                                     "Signal Sqlstate '45000' Set Message_text = 'refus'"));
  engine().SetShowErrors(false);
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "sans.txt");
        user.Expect(IDOK, "Importation interrompue : rien n'a été écrit ! "_w);
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation interrompue : rien n'a été écrit ! ");
      },
      user);
  // VSN5 has its own code and needs none drawn, yet it isn't written either: the import is refused
  // as a whole.
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
}

TEST_P(Files, RowsEnteredAlreadyTakeTheLinesValuesAndTheLastOfALineGivenTwice) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "ANCIEN", "Paul");
  Person("VSN2", "AUTRE", "Jean");
  // Each call writes its own file and has its own user, so the second import starts from the rows
  // of the first and from no expectation left over.
  auto import = [&](const char* file, const char* text) {
    Write(file, text);
    TestUser user;
    RunTools(
        [&](COutilsConcur&, DialogDriver& d) {
          Choose(user, "Importation Concurrents", file);
          d.Press(VK_F11);
          EXPECT_EQ(Info(d), "Importation Terminée ...");
        },
        user);
  };
  import("une.txt", "VSN1|M|D'ARC|Paul|2001|\r\nVSN2|F|AUTRE|Jeanne|2003|\r\n");
  // The apostrophe of D'ARC must reach the column as it is; pasted unescaped into a statement, it
  // would end the quoted text.
  EXPECT_EQ(Rows("Select Code_coureur, Sexe, Nom, Prenom, An From Resultat Order By 1"),
            "VSN1,M,D'ARC,Paul,2001|VSN2,F,AUTRE,Jeanne,2003");
  import("deux.txt", "VSN1|F|ANCIEN|Paula|2002|\r\nVSN2|M|AUTRE|Jean|2004|\r\nVSN1|M|ANCIEN|Pol|2005|\r\n");
  EXPECT_EQ(Rows("Select Code_coureur, Sexe, Nom, Prenom, An From Resultat Order By 1"),
            "VSN1,M,ANCIEN,Pol,2005|VSN2,M,AUTRE,Jean,2004");
}

// A value that its column would keep as another refuses its line, named
// with its field, on every engine; the other lines go in.
TEST_P(Files, AMistypedNumberOrATooLongTextRefusesItsLine) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // A line of the code, the name and the year, then fields by index.
  auto line = [](const std::string& code, const std::string& nom, const std::string& an,
                 const std::vector<std::pair<int, std::string>>& more = {}) {
    // Five fields always come first. A field beyond them widens the line and leaves the gap empty:
    // index 12 gives 13 fields, of which 5 to 11 are blank.
    std::vector<std::string> f = {code, "F", nom, "Ana", an};
    for (const auto& [i, v] : more) {
      if (static_cast<int>(f.size()) <= i) f.resize(i + 1);
      f[i] = v;
    }
    std::string out;
    for (const std::string& v : f) out += v + "|";
    return out + "\r\n";
  };
  // Both codes pass the limit of 20 characters and differ only in their last one. Cut to 20 they
  // would be the same code, and two competitors would share one row.
  const std::string code28 = "VSN1234567890123456789012345", code29 = code28 + "6";
  // Each bad value could be taken for another: "20O9" read up to its letter is 20, 99999999999
  // passes the 2147483647 of a signed 32-bit number, and 1e400 is beyond a double. The name has 51
  // characters for a limit of 50, and the category 12 for 10.
  Write("erreurs.txt", line("VSN1", "BON", "2009") +                      // 1
                           line("VSN2", "ANNEE", "20O9") +                  // 2: a letter O in the year
                           line("VSN3", "DOSSARD", "2009", {{12, "1O"}}) +  // 3
                           line("VSN4", "GRANDE", "99999999999999") +       // 4: beyond 32 bits
                           line("VSN5", "BIB", "2009", {{12, "99999999999"}}) +
                           line("VSN6", "INFINI", "2009", {{18, "1e400"}}) +
                           line("VSN7", "NAN", "2009", {{18, "nan"}}) +
                           line(code28, "LONG", "2009") + line(code29, "LONG", "2009") +  // 8, 9
                           line("VSN10", std::string(51, 'N'), "2009") +
                           line("VSN11", "VIRGULE", "2010", {{12, "7"}, {18, "12,5"}}) +
                           line("VSN12", "CATEGORIE", "2010", {{20, "U16-TROPLONG"}}));
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "erreurs.txt");
        // Ten boxes are coming, so any box is answered here; their exact texts and order are
        // compared after the dialog has closed.
        user.AllowAny();
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ... (10 ligne(s) refusée(s))");
      },
      user);
  // The messages quote the path in the form the file dialog received, so it is converted the same
  // way before the comparison.
  const std::string file = " du fichier " + cp1252::ToUtf8(Paths::FromNative(m_dir.file("erreurs.txt")).str()) + " : ";
  EXPECT_EQ(Boxes(user), "Ligne 2" + file + "An non valide !|Ligne 3" + file + "Dossard non valide !|Ligne 4" + file +
                             "An non valide !|Ligne 5" + file + "Dossard non valide !|Ligne 6" + file +
                             "Point non valide !|Ligne 7" + file + "Point non valide !|Ligne 8" + file +
                             "Code Coureur trop long (20 caractères au plus) !|Ligne 9" + file +
                             "Code Coureur trop long (20 caractères au plus) !|Ligne 10" + file +
                             "Nom trop long (50 caractères au plus) !|Ligne 12" + file +
                             "Categorie trop long (10 caractères au plus) !");
  // Of the twelve lines only 1 and 11 go in. The decimal comma of "12,5" is accepted and gives
  // 12.50.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, An, Dossard, Point From Resultat Order By 1"),
            "VSN1,BON,2009,,|VSN11,VIRGULE,2010,7,12.50");
}

// A code is a prefix and a whole number (or a number, or nothing), a bib a
// whole number from 1, points a decimal as a list writes them, a year a
// number: anything else refuses its line, which replaces no competitor.
TEST_P(Files, ACodeABibPointsOrAYearThatIsNoWholeNumberRefusesItsLine) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // These two are the rows that careless reading would hit: F12O and F12.5 cut at the first odd
  // character give VSN12, and 12A gives 12, which without a licensee is TIC12.
  Person("VSN12", "ANCIEN", "Paul");
  Person("TIC12", "TICKET", "Tom");
  auto line = [](const std::string& code, const std::string& nom, const std::string& an,
                 const std::vector<std::pair<int, std::string>>& more = {}) {
    std::vector<std::string> f = {code, "F", nom, "Ana", an};
    for (const auto& [i, v] : more) {
      if (static_cast<int>(f.size()) <= i) f.resize(i + 1);
      f[i] = v;
    }
    std::string out;
    for (const std::string& v : f) out += v + "|";
    return out + "\r\n";
  };
  // A bib of 0 or -3 is a whole number but below 1. The points 1e3 are a number too, yet not
  // written as a decimal, and the year -5 has a sign; all four are refused.
  Write("codes.txt", line("F12O", "LETTRE", "2011") +                   // 1
                         line("F12.5", "POINT", "2011") +               // 2
                         line("12A", "APRES", "2011") +                 // 3
                         line("VSN", "PREFIXE", "2011") +               // 4: a prefix alone
                         line("VSN20", "NEGATIF", "2011", {{12, "-3"}}) +
                         line("VSN21", "ZERO", "2011", {{12, "0"}}) +    // 6
                         line("VSN22", "EXPOSANT", "2011", {{18, "1e3"}}) +
                         line("VSN23", "SIGNE", "-5") +                 // 8
                         line("F13", "BON", "2011", {{12, "7"}, {18, "12,5"}}) +
                         line("KLEL000012345", "ELEVE", "2011"));       // 10
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "codes.txt");
        user.AllowAny();
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ... (8 ligne(s) refusée(s))");
      },
      user);
  const std::string file = " du fichier " + cp1252::ToUtf8(Paths::FromNative(m_dir.file("codes.txt")).str()) + " : ";
  EXPECT_EQ(Boxes(user), "Ligne 1" + file + "Code Coureur non valide !|Ligne 2" + file +
                             "Code Coureur non valide !|Ligne 3" + file + "Code Coureur non valide !|Ligne 4" + file +
                             "Code Coureur non valide !|Ligne 5" + file + "Dossard non valide !|Ligne 6" + file +
                             "Dossard non valide !|Ligne 7" + file + "Point non valide !|Ligne 8" + file +
                             "An non valide !");
  // Both earlier competitors keep their names. F13 becomes VSN13, while KLEL000012345 keeps its
  // four-letter prefix and its leading zeros.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Dossard, Point From Resultat Order By 1"),
            "KLEL000012345,ELEVE,,|TIC12,TICKET,,|VSN12,ANCIEN,,|VSN13,BON,7,12.50");
}

// A ski-school line follows its pupil: born on 1 January of the line's year,
// and a value the line lacks leaves the known pupil's stored one.
TEST_P(Files, APupilsLineGivesItsBirthYearAndLeavesWhatItLacks) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The pupil is stored under 12345, without the KLE of the file. The birth date of 20 February
  // 2001 differs from the line's 2013 in year, month and day, so the test sees the whole date
  // replaced.
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance, Point) "
       "Values ('12345', 'ELEVE', 'Jean', 'M', '2001-02-20', 7.5)"});
  // The first line stops at the year and so says nothing of the points. The second reaches index
  // 18 through empty fields to give 8.25 to a pupil not yet stored.
  Write("eleves.txt", "KLE12345|M|ELEVE|Jean|2013|\r\nKLE777|F|NOUVELLE|Ana|2012||||||||||||||8.25|\r\n");
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "eleves.txt");
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ...");
      },
      user);
  // The table is read directly and not through Rows, so that the date can be given one fixed form
  // and the points compared as numbers. The pointer owns the table.
  std::unique_ptr<CSqlTable> pupils(engine().SelectTable("Select Code, Nom, Naissance, Point From Pistara Order By Code"));
  ASSERT_TRUE(pupils);
  ASSERT_EQ(pupils->GetNbRows(), 2);
  auto born = [&](int r) {
    CString text;
    pupils->GetValue("Naissance", r)->Format(text, "%4Y-%2M-%2D");
    return text.str();
  };
  EXPECT_EQ(pupils->GetString("Code", 0), "12345");
  EXPECT_EQ(born(0), "2013-01-01");
  // The 7.5 comes from the stored pupil: a missing field must not be written as 0.
  EXPECT_DOUBLE_EQ(pupils->GetDouble("Point", 0), 7.5) << "a line without points";
  EXPECT_EQ(pupils->GetString("Code", 1), "777");
  EXPECT_EQ(born(1), "2012-01-01");
  EXPECT_DOUBLE_EQ(pupils->GetDouble("Point", 1), 8.25);
}

// A save file chosen for the import: its competitors and teams come into the
// event; the teams take numbers after the event's highest "EQU", their legs
// with them, so that no team of the event is overwritten.
TEST_P(Files, ASaveFileBringsItsTeamsAfterTheEventsHighestWithTheirLegs) {
  // The event already has EQU2 and EQU5. The file's EQU1 and EQU3 clash with neither, yet they are
  // renumbered, which shows that the rule is to go past the highest and not to fill the gaps.
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("EQU2", "EQUIPE", "Deux");
  Person("EQU5", "EQUIPE", "Cinq");
  Run({"Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom) Values (1, 'EQU5', 'A', 'GARDE')"});
  // A row of the table as the save file writes it: every column in order.
  auto row = [&](const char* table, const std::vector<std::pair<std::string, std::string>>& values) {
    const CSqlTable* t = base().GetTable(table);
    std::string line;
    for (int c = 0; t && c < t->GetNbColumns(); ++c) {
      for (const auto& [column, value] : values)
        if (t->GetColumnNameAt(c) == column.c_str()) line += value;
      line += "|";
    }
    return line + "\r\n";
  };
  // The marker comes first, then for each table its name and its number of rows, which must agree
  // with the rows that follow: 1, 3 and 3 here.
  Write("course.sav",
        std::string(kSavMarker) + "\r\n\\{Evenement}\\1\r\n" + row("Evenement", {{"Code", "99"}, {"Nom", "Autre"}}) +
            "\\{Resultat}\\3\r\n" +
            row("Resultat", {{"Code_evenement", "99"}, {"Code_coureur", "EQU1"}, {"Nom", "RELAIS"}, {"Sexe", "F"}}) +
            row("Resultat", {{"Code_evenement", "99"}, {"Code_coureur", "VSN7"}, {"Nom", "SEULE"}, {"Sexe", "F"}}) +
            row("Resultat", {{"Code_evenement", "99"}, {"Code_coureur", "EQU3"}, {"Nom", "RELAIS"}, {"Sexe", "M"}}) +
            "\\{Resultat_Equipe}\\3\r\n" +
            row("Resultat_Equipe", {{"Code_evenement", "99"}, {"Code_coureur", "EQU1"}, {"Numero", "A"}, {"Nom", "UN"}}) +
            row("Resultat_Equipe", {{"Code_evenement", "99"}, {"Code_coureur", "EQU1"}, {"Numero", "B"}, {"Nom", "DEUX"}}) +
            row("Resultat_Equipe", {{"Code_evenement", "99"}, {"Code_coureur", "EQU3"}, {"Numero", "A"}, {"Nom", "TROIS"}}));
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "course.sav");
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ...");
        // Two competitors of the event and three from the file.
        EXPECT_EQ(o.Resultat()->GetNbRows(), 5) << "the list reloaded";
      },
      user);
  EXPECT_EQ(user.Shown().size(), 0u) << Boxes(user);
  // The teams are numbered in the order of the file: after EQU5, EQU1 becomes EQU6 and EQU3
  // becomes EQU7. VSN7 isn't a team and keeps its code.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom, Sexe From Resultat Where Code_evenement = 1 Order By 1"),
            "EQU2,EQUIPE,Deux,F|EQU5,EQUIPE,Cinq,F|EQU6,RELAIS,,F|EQU7,RELAIS,,M|VSN7,SEULE,,F");
  // The legs must follow the new number of their team: A and B of EQU1 are found under EQU6. The
  // leg of EQU5 is still GARDE.
  EXPECT_EQ(Rows("Select Code_coureur, Numero, Nom From Resultat_Equipe Order By 1, 2"),
            "EQU5,A,GARDE|EQU6,A,UN|EQU6,B,DEUX|EQU7,A,TROIS");
  // The file's rows carry event 99; all of them must have been moved to event 1.
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Code_evenement <> 1"), "0");
}

// A save file the database refuses: the engine's box says why, and the
// import its refusal in the status line, where it showed a second box.
TEST_P(Files, ASaveFileTheDatabaseRefusesIsOneBox) {
  ASSERT_NO_FATAL_FAILURE(Event());
  const CSqlTable* t = base().GetTable("Resultat");
  std::string line;
  for (int c = 0; c < t->GetNbColumns(); ++c) {
    const CString column = t->GetColumnNameAt(c);
    // Only the event, the code and the name are filled; the other columns stay empty, but each
    // needs its separator to keep the later ones in place.
    line += column == "Code_evenement" ? "99" : column == "Code_coureur" ? "VSN7" : column == "Nom" ? "SEULE" : "";
    line += "|";
  }
  Write("refus.sav", std::string(kSavMarker) + "\r\n\\{Resultat}\\1\r\n" + line + "\r\n");
  ASSERT_NO_FATAL_FAILURE(Refuse("Insert", "Resultat", "VSN7"));
  // Refuse has just turned the engine's boxes off. They are turned on again after it, because this
  // test expects the engine's own box.
  engine().SetShowErrors(true);
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "refus.sav");
        user.Expect(IDOK, "refus");
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation interrompue : rien n'a été écrit ! ");
      },
      user);
  // One box in all: the engine's, with the reason. The import's own message is found in the status
  // line only.
  EXPECT_EQ(user.Shown().size(), 1u) << Boxes(user);
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
}

// On a server each statement is a round trip: 300 lines, new and known,
// with their addresses and runs, go in a few statements, not a few each.
TEST_P(Files, OnAServerTheLinesGoInAFewStatements) {
  if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "SQLite binds one prepared statement a table";
  ASSERT_NO_FATAL_FAILURE(Event());
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const std::string code = "VSN" + std::to_string(1000 + i);
    // Every third competitor is entered already, with an address and a run.
    if (i % 3 == 0) {
      Person(code, "ANCIEN", "Paul");
      Run({"Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville) Values (1, '" + code + "', 'Lans')",
           "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '" + code +
               "', 1, 5)"});
    }
    // The fields by index, the run's time and an empty penalty after the 22.
    std::vector<std::string> f(24);
    f[0] = code, f[1] = "M", f[2] = "NOM" + std::to_string(i), f[3] = "D'Ana", f[4] = "2010";
    // The hundredths run from 10 to 99 and so always have two digits. For i = 299, 299 % 90 is 29,
    // which gives 1:01.39, or 61390 thousandths.
    f[7] = "38880", f[8] = "Autrans", f[22] = "1:01." + std::to_string(10 + i % 90);
    for (const std::string& v : f) text += v + "|";
    text += "\r\n";
  }
  Write("lignes.txt", text);
  // The sum of the server's counters of insert, update and replace statements for this connection.
  // They count statements and not rows, so one insert of 200 rows adds 1.
  auto writes = [&] {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        "Select Sum(Variable_value) From information_schema.Session_status "
        "Where Variable_name In ('COM_INSERT', 'COM_UPDATE', 'COM_REPLACE')"));
    return t && t->GetNbRows() == 1 ? std::atol(t->GetStringAt(0, 0)) : -1L;
  };
  // Taken after the set-up, whose own inserts would otherwise be counted with the import's.
  const long before = writes();
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Choose(user, "Importation Concurrents", "lignes.txt");
        d.Press(VK_F11);
        EXPECT_EQ(Info(d), "Importation Terminée ...");
      },
      user);
  // An insert and an update for each of the three tables, and the few the
  // dialog writes on its own.
  EXPECT_LE(writes() - before, 10) << "300 lines";
  // 300 distinct names show that no row took the values of another when they were written
  // together; the equal lowest and highest years show that none kept an old one.
  EXPECT_EQ(Rows("Select Count(*), Count(Distinct Nom), Min(Prenom), Max(Sexe), Min(An), Max(An) From Resultat"),
            "300,300,D'Ana,M,2010,2010");
  EXPECT_EQ(Rows("Select Count(*), Min(Ville), Max(Ville), Min(Code_postal) From Resultat_Adresse"),
            "300,Autrans,Autrans,38880");
  // VSN1000 was known with a time of 5 and is updated; VSN1001 and VSN1299 are new. Each has the
  // time of its own line.
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche, Tps_chrono + 0 From Resultat_Manche "
                 "Where Code_coureur In ('VSN1000', 'VSN1001', 'VSN1299') Order By 1"),
            "VSN1000,1,61100|VSN1001,1,61110|VSN1299,1,61390");
  EXPECT_EQ(Rows("Select Nom From Resultat Where Code_coureur In ('VSN1000', 'VSN1299') Order By 1"), "NOM0|NOM299");
  // The empty penalty field must stay null in the new runs and the known ones, and not become a 0.
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Manche Where Penalite Is Not Null"), "0");
}

NIVALO_BOTH_ENGINES(Files);

}  // namespace
