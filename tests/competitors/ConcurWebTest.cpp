// The competitor list's web commands against the loopback stand-ins over
// TLS: the on-line licence check (the request's bytes, the reply's pairs of
// rows and every way the exchange can fail), the club-site update with its
// homonyms and the palmarès pages, and the participants' synchronisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "competitors/entry/ClubKleHomonyme.h"
#include "competitors/entry/VerifOnlineLicenceVsn.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/exchange/Standins.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

// Binary mode keeps the CR LF of an upload for exact comparison. A file that cannot be opened
// gives an empty string, which then shows up in the caller's comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The progress window left on the desktop: its lines, then closed.
std::vector<std::string> ProgressLines(bool* open = nullptr) {
  std::vector<std::string> lines;
  CGridCtrlMessage* progress = nullptr;
  // FromHandlePermanent gives null for a window without an attached object, and the cast passes
  // null on. If several progress windows are open, the last one in the list is read.
  for (HWND top : GetTopLevelWindows())
    if (auto* w = dynamic_cast<CGridCtrlMessage*>(CWnd::FromHandlePermanent(top))) progress = w;
  // Set before the early return, so the caller also gets false when there is no window.
  if (open) *open = progress && progress->IsWindowVisible();
  if (!progress) return lines;
  for (int r = 0; r < progress->m_grid.GetRowCount(); ++r)
    lines.push_back(cp1252::ToUtf8(progress->m_grid.GetItemText(r, 0).str()));
  // Closing the window here keeps a later call from reading the lines of an earlier run.
  DialogDriver(progress->m_hWnd).Press(VK_ESCAPE);
  return lines;
}

class Web : public ConcurTest {
 protected:
  void SetUp() override {
    ConcurTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    NIVALO_REQUIRE_STANDINS();
    WriteProfileString("WEB", "HOST_LICENCE", Env("NIVALO_WEB_TLS_HOST").c_str());
    WriteProfileString("WEB", "HOST_TECHNIQUE", Env("NIVALO_WEB_TLS_HOST").c_str());
    WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
    WriteProfileString("HTTP", "CA_FILE", Env("NIVALO_WEB_CA_FILE").c_str());
    WriteProfileString("WEB", "LICENCE_SIGNATURE_FILE", Env("NIVALO_LICENCE_SIGNATURE_FILE").c_str());
    m_www = Env("NIVALO_WEB_FOLDER") + "/www/";
    m_uploads = Env("NIVALO_WEB_FOLDER") + "/uploads/";
  }
  // A name of this test on this engine, so that parallel runs keep apart.
  std::string Name(const char* base) { return std::string(base) + (IsSqlite() ? "S" : "M"); }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a command asks for it. An earlier answer of the same name is overwritten.
  void Answer(const std::string& file, const std::string& body) { std::ofstream(m_www + file, std::ios::binary) << body; }
  // The club site's answer to a search of these criteria (joined by ","):
  // the stand-in names its case by them, each other character an "_".
  void ClubSiteAnswer(const std::string& criteria, const std::string& body) {
    // "DOE|LEA|F|2011" becomes "DOE_LEA_F_2011": the separators "|" and "," turn into one "_"
    // each.
    std::string cased;
    for (char ch : criteria) cased += std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' ? ch : '_';
    Answer("pistara-" + cased.substr(0, 80) + ".json", body);
  }
  // Row 2 is the first competitor and column 1 the first one taken, as in the ranges set by hand
  // elsewhere.
  static void SelectAll(CConcur& c) {
    c.m_grid.SetSelectedRange(2, 1, c.m_grid.GetRowCount() - 1, c.m_grid.GetColumnCount() - 1);
  }
  std::string m_www, m_uploads;
};

TEST_P(Web, TheLicenceRequestSendsEachLineInTheOrganisationsCodes) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("EXT1", "Aé"_w, "x", 2011);
  Person("EXT2", "B", "y", 2012);
  Person("XVSN3", "C", "z", 2010);
  Person("VSN4", "D", "w", 2009);
  // EXT1 and EXT2 share one federation code. XVSN3 has a counterpart without VSN, so its own code
  // is sent. VSN4 has one too, but its code already begins with VSN and VSN999 must not appear.
  Run({"Insert Into Correspondance (Code1, Code2) Values ('EXT1', 'VSN100')",
       "Insert Into Correspondance (Code1, Code2) Values ('EXT2', 'VSN100')",
       "Insert Into Correspondance (Code1, Code2) Values ('XVSN3', 'FIS9')",
       "Insert Into Correspondance (Code1, Code2) Values ('VSN4', 'VSN999')"});
  base().LoadEvenement(1);
  CSqlTable entries(*base().GetTable("Resultat"), false);
  std::unique_ptr<CSqlTable> loaded(engine().SelectTable("Select * From Resultat Order By Nom"));
  ASSERT_TRUE(loaded);
  // The request takes row indexes into the table, here all four in the order of the surnames.
  CDWordArray rows;
  for (int r = 0; r < loaded->GetNbRows(); ++r) rows.Add(static_cast<unsigned>(r));
  // BuildLicenceRequest fills this table with the codes it replaced, and BuildLicenceCheckTable
  // uses it to lead the reply back to the competitors. The request therefore has to be built
  // first.
  std::unique_ptr<CSqlTable> mapping = NewLicenceMapping();
  const std::string bytes = BuildLicenceRequest(&base(), *loaded, rows, *mapping);
  EXPECT_EQ(bytes, "VSN100|F|A\xE9|x|2011\r\nVSN100|F|B|y|2012\r\nXVSN3|F|C|z|2010\r\nVSN4|F|D|w|2009\r\n")
      << "Windows-1252, CR LF; a code with VSN inside is looked up, one that begins with it never";
  // Only EXT1 and EXT2 were sent under another code; the other two need no row.
  ASSERT_EQ(mapping->GetNbRows(), 2);

  // The reply: the shared code matches the two competitors in turn.
  const char* reply = R"({"FichierValidite": true, "fichierDonnees": [
    {"fichierCode": "VSN100", "validite": 1, "erreurCode": 0, "erreurChamp": 0, "licenceType": "DIR",
     "licenceNumero": "VSN100", "vsnIdentites": [{"vsnNom": "AÉ", "vsnPrenom": "X", "vsnSexe": "F", "vsnDna": "2011-02-03"}]},
    {"fichierCode": "VSN100", "validite": 0, "erreurCode": 320, "erreurChamp": 62, "licenceNumero": "VSN100",
     "vsnIdentites": [{"vsnNom": "BE", "vsnPrenom": "Y", "vsnSexe": "M", "vsnDna": "2012"}]},
    {"validite": 1},
    {"fichierCode": "XVSN3", "validite": 1, "erreurCode": 300, "vsnIdentites": []},
    {"fichierCode": "VSN4", "validite": 1, "erreurCode": 999, "licenceType": "DIR",
     "vsnIdentites": [{"vsnNom": "D", "vsnPrenom": "w", "vsnSexe": "F", "vsnDna": "2009"}]}]})";
  // The reply writes its first key with a capital F and its flag as true, and both are accepted.
  // The flag as the text "1" is refused further down.
  std::unique_ptr<CSqlTable> pairs = BuildLicenceCheckTable(*mapping, *loaded, "GS", reply);
  ASSERT_TRUE(pairs);
  auto line = [&](int r) {
    std::string out;
    for (const char* c : {"json_id", "json_origine", "Code_coureur", "Nom", "Sexe", "An", "json_validite",
                          "json_erreurCode", "json_licenceType", "json_Commentaire"})
      out += cp1252::ToUtf8(pairs->GetString(c, r).str()) + ",";
    return out;
  };
  // A pair is the stored competitor followed by what the service holds. In "GS" the type DIR
  // brings validity 1 down to 0, and error 300 gives -1 although the reply says 1. The service's
  // row takes its code from licenceNumero, so it is blank for VSN4, and "2011-02-03" is cut to its
  // year. The error field 62 is 2 + 4 + 8 + 16 + 32, and five fields are named.
  const std::vector<std::string> wanted = {
      "1,NIVALO,EXT1,Aé,F,2011,0,0,DIR,Licence Dirigeant ...,",
      "1,VSN-WEB,VSN100,AÉ,F,2011,0,,,,",
      "2,NIVALO,EXT2,B,F,2012,0,320,,Licence individuelle valide avec identité différente,",
      "2,VSN-WEB,VSN100,BE,M,2012,0,,,Erreur Champ -> Code Coureur -> Nom -> Prénom -> Année de Naissance -> Sexe ,",
      "3,NIVALO,XVSN3,C,F,2010,-1,300,,Licence inexistante,",
      "3,VSN-WEB,,,,,-1,,,,",
      "4,NIVALO,VSN4,D,F,2009,0,999,DIR,Licence Dirigeant ...,",
      "4,VSN-WEB,,D,F,2009,0,,,,"};
  // Five entries came back, but the one without a code makes no pair: 4 pairs of 2 rows.
  ASSERT_EQ(pairs->GetNbRows(), 8);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(line(r), wanted[r]) << r;
  // In the discipline "FP" a manager's licence stays valid.
  std::unique_ptr<CSqlTable> again = NewLicenceMapping();
  pairs = BuildLicenceCheckTable(*again, *loaded, "FP", reply);
  ASSERT_TRUE(pairs);
  // Row 6 opens the fourth pair, VSN4, whose validity was 0 under "GS" with the same reply.
  EXPECT_EQ(pairs->GetString("json_validite", 6), "1");
  // In turn: nothing, no JSON, a flag of 0, a flag sent as text, and a reply without its list.
  // Each must give a null table, which callers have to check before use.
  for (const char* ignored : {"", "<html>erreur</html>", R"({"fichierValidite": 0, "fichierDonnees": []})",
                              R"({"fichierValidite": "1", "fichierDonnees": []})", R"({"fichierValidite": 1})"})
    EXPECT_FALSE(BuildLicenceCheckTable(*again, *loaded, "GS", ignored)) << ignored;
}

TEST_P(Web, TheLicencePairsShareTheirMergedCellsAndShowTheirValidityInColour) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a", 2011);
  Person("VSN2", "B", "b", 2011);
  Person("VSN3", "C", "c", 2011);
  std::unique_ptr<CSqlTable> entries(engine().SelectTable("Select * From Resultat Order By Nom"));
  ASSERT_TRUE(entries);
  std::unique_ptr<CSqlTable> mapping = NewLicenceMapping();
  // The three entries give the three states: valid, not valid by error 310, and unknown by error
  // 300, which outweighs its validity of 1. The codes are the competitors' own, so the mapping can
  // stay empty.
  std::unique_ptr<CSqlTable> pairs = BuildLicenceCheckTable(*mapping, *entries, "GS", R"({"fichierValidite": 1,
    "fichierDonnees": [
     {"fichierCode": "VSN1", "validite": 1, "erreurCode": 0, "licenceType": "CMP", "licenceNumero": "VSN1",
      "vsnIdentites": [{"vsnNom": "A", "vsnPrenom": "a", "vsnSexe": "F", "vsnDna": "2011"}]},
     {"fichierCode": "VSN2", "validite": 0, "erreurCode": 310, "licenceNumero": "VSN2",
      "vsnIdentites": [{"vsnNom": "B", "vsnPrenom": "b", "vsnSexe": "F", "vsnDna": "2011"}]},
     {"fichierCode": "VSN3", "validite": 1, "erreurCode": 300, "vsnIdentites": []}]})");
  ASSERT_TRUE(pairs);
  // The plain cells change between yellow and white from one pair to the next, while the validity
  // cell shows its state: green, red or grey.
  const COLORREF white = RGB(255, 255, 255), yellow = RGB(255, 255, 0), green = RGB(0, 192, 0), red = RGB(192, 0, 0),
                 grey = RGB(192, 192, 192);
  // Per grid row: the background of a plain cell and of the validity cell.
  const std::vector<std::pair<COLORREF, COLORREF>> wanted = {{yellow, green}, {yellow, green}, {white, red},
                                                             {white, red},    {yellow, grey},  {yellow, grey}};
  TestUser user;
  user.ExpectDialog(W("Vérification des Licences VSN en ligne"), [&](HWND w) {
    auto& check = DialogOf<CVerifOnlineLicenceVsn>(w);
    // The columns are found by name, so their order in the grid does not matter. A name not found
    // leaves -1, and the assertions stop before it is used as an index.
    int validite = -1, type = -1, nom = -1;
    for (int c = 0; c < check.m_grid.GetColumnCount(); ++c) {
      const CString name = check.m_grid.GetColumnName(c);
      if (name == "json_validite") validite = c;
      if (name == "json_licenceType") type = c;
      if (name == "Nom") nom = c;
    }
    ASSERT_GE(validite, 0);
    ASSERT_GE(type, 0);
    ASSERT_GE(nom, 0);
    // One header row and three pairs of two.
    ASSERT_EQ(check.m_grid.GetRowCount(), 7);
    for (int row = 1; row <= 6; ++row) {
      SCOPED_TRACE(row);
      // The grid asks its owner for a cell's look with this notification. Sending it by hand reads
      // the colours from the dialog's handler without painting anything.
      GV_DISPINFO info;
      info.hdr.hwndFrom = check.m_grid.m_hWnd;
      info.hdr.idFrom = IDC_VERIF_LICENCE_GRID;
      info.hdr.code = GVN_GETDISPINFO;
      info.item.row = row;
      info.item.col = nom;
      ::SendMessage(w, WM_NOTIFY, IDC_VERIF_LICENCE_GRID, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(info.item.crBkClr, wanted[row - 1].first) << "the pairs alternate";
      // The structure is reused with another column, so the colours read next are those of the
      // validity cell, the white text included.
      info.item.col = validite;
      ::SendMessage(w, WM_NOTIFY, IDC_VERIF_LICENCE_GRID, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(info.item.crBkClr, wanted[row - 1].second) << "valid, not valid, unknown";
      EXPECT_EQ(info.item.crFgClr, white);
      // The pair's shared cells are one block from its first row; the names are not.
      for (int col : {validite, type}) {
        const CGridCellBase* cell = check.m_grid.GetCell(row, col);
        ASSERT_TRUE(cell);
        // Odd rows 1, 3 and 5 open a pair and hold the merged range down to the next row; even
        // rows only point back to the row above.
        if (row % 2) {
          EXPECT_EQ(cell->GetMergeRange(), CCellRange(row, col, row + 1, col));
        } else {
          EXPECT_TRUE(cell->IsMerged());
          EXPECT_EQ(cell->GetMergeOrigin(), CCellID(row - 1, col));
        }
      }
      // The names must stay two cells, since the pair exists to compare the two identities.
      const CGridCellBase* name = check.m_grid.GetCell(row, nom);
      EXPECT_FALSE(name->IsMerged());
      EXPECT_FALSE(name->GetMergeRange().IsValid());
    }
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // The dialog works on the table through a plain pointer, so pairs has to outlive it.
  CVerifOnlineLicenceVsn check(nullptr, pairs.get());
  check.DoModal();
}

TEST_P(Web, TheLicenceCheckShowsThePairsOrSaysWhyNot) {
  ASSERT_NO_FATAL_FAILURE(Event());
  const std::string ok = Name("LCNOK"), html = Name("LCNHTML"), empty = Name("LCNVIDE"), refused = Name("LCNREFUS");
  Person("VSN1", ok, "Ann", 2011);
  // The added "Z" sorts this competitor after the first, which keeps the first surname as the name
  // of the case.
  Person("VSN2", ok + "Z", "Bob", 2012);
  Answer("lcn-" + ok + ".json",
         R"({"fichierValidite": 1, "fichierDonnees": [{"fichierCode": "VSN1", "validite": 1, "erreurCode": 0,
             "licenceNumero": "VSN1", "vsnIdentites": [{"vsnNom": ")" + ok + R"(", "vsnPrenom": "Ann", "vsnSexe": "F",
             "vsnDna": "2011"}]}, {"fichierCode": "VSN2", "validite": 0, "erreurCode": 310, "licenceNumero": "VSN2",
             "vsnIdentites": [{"vsnNom": "X", "vsnPrenom": "Y", "vsnSexe": "F", "vsnDna": "2012"}]}]})");
  // Without a licence host of its own the federation's serves, over TLS whatever its scheme.
  WriteProfileString("WEB", "HOST_LICENCE", nullptr);
  WriteProfileString("WEB", "HOST_FEDERATION", ("http://" + Env("NIVALO_WEB_TLS_HOST")).c_str());
  TestUser user;
  // Stays -1 if the result dialog did not open.
  int rows = -1;
  std::vector<int> heights;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        SelectAll(c);
        user.Expect(IDYES, W("vérification des Identités pour les 2 concurrents"));
        user.ExpectDialog(W("Vérification des Licences VSN en ligne"), [&](HWND w) {
          auto& check = DialogOf<CVerifOnlineLicenceVsn>(w);
          // Counted before the button is pressed: two competitors, two rows each.
          rows = check.m_table->GetNbRows();
          SavePicture(w, "verif_licence.png");
          DialogDriver d(w);
          d.Click(IDC_VERIF_LICENCE_PROBLEMES);
          // Hidden rows stay in the grid with a height of 0, so each row is noted as 1 when shown
          // and 0 when hidden.
          for (int r = 1; r < check.m_grid.GetRowCount(); ++r) heights.push_back(check.m_grid.GetRowHeight(r) > 0);
          EXPECT_EQ(check.m_table->GetString("json_alternate", 2), "2") << "the pairs left are renumbered";
          d.Press(VK_ESCAPE);
        });
        c.VerifyLicencesOnline();
        // Starts as true so that the false below can only come from ProgressLines.
        bool open = true;
        ProgressLines(&open);
        EXPECT_FALSE(open) << "a check that came back closes its window";
      },
      user);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(heights, (std::vector<int>{0, 0, 1, 1})) << "the valid pair hidden";
  const std::string fields = ReadFile(m_uploads + "lcn-" + ok + "/fields.json");
  // The fields are compared in their order, with the hash sent empty. The expected text stops
  // where the signature's value begins.
  EXPECT_NE(fields.find(R"([["version", null, "1.0"], ["ident", null, "VORNInfo"], ["hash", null, ""], ["signature", null, ")"),
            std::string::npos)
      << fields;
  EXPECT_NE(fields.find(R"(["fileInput", "VerifConcur.txt", null])"), std::string::npos) << "no local path sent";
  // The uploaded file has one line per competitor, in the grid's order, each ended by CR LF.
  EXPECT_EQ(ReadFile(m_uploads + "lcn-" + ok + "/fileInput"), "VSN1|F|" + ok + "|Ann|2011\r\nVSN2|F|" + ok + "Z|Bob|2012\r\n");

  // Every failure leaves its reason in the open window, and no result.
  Answer("lcn-" + html + ".json", "<html>Maintenance</html>");
  Answer("lcn-" + empty + ".json", "");
  // The surname selects the answer, before() changes the settings, and reason is the line wanted
  // in the progress window. Settings last from one case to the next, so the order of the cases
  // matters and each one puts back what it needs.
  struct Case {
    std::string name;
    std::function<void()> before;
    std::string reason;
  } cases[] = {
      {html, [] {}, "Réponse du service des licences vide ou illisible !"},
      {empty, [] {}, "Réponse du service des licences vide ou illisible !"},
      {refused,
       [&] {
         // Mode 0600 gets this file past the permission check, so the request is made with a wrong
         // signature. The next case uses 0644 and stops at the check itself.
         const std::string other = m_dir.file("autre-signature");
         std::ofstream(other) << std::string(40, 'a');
         ::chmod(other.c_str(), 0600);
         WriteProfileString("WEB", "LICENCE_SIGNATURE_FILE", other.c_str());
       },
       "Réponse du service des licences vide ou illisible !"},
      {refused,
       [&] {
         const std::string open = m_dir.file("signature-ouverte");
         std::ofstream(open) << std::string(40, 'a');
         ::chmod(open.c_str(), 0644);
         WriteProfileString("WEB", "LICENCE_SIGNATURE_FILE", open.c_str());
       },
       "Le fichier de la signature est lisible par d'autres que son propriétaire !"},
      {refused,
       [&] {
         // The right signature is put back first, so that the refused connection is what fails
         // here and not the file of the case before.
         WriteProfileString("WEB", "LICENCE_SIGNATURE_FILE", Env("NIVALO_LICENCE_SIGNATURE_FILE").c_str());
         WriteProfileString("WEB", "HOST_LICENCE", "127.0.0.1:1");
       },
       "Connexion Internet Impossible !"},
      // The stand-in's certificate is not from a public authority.
      {ok,
       [&] {
         // The host is restored and this surname has a good answer on file, so the missing
         // certificate authority is the one thing left to fail.
         WriteProfileString("WEB", "HOST_LICENCE", Env("NIVALO_WEB_TLS_HOST").c_str());
         WriteProfileString("HTTP", "CA_FILE", nullptr);
       },
       "Connexion Internet Impossible !"},
  };
  std::string signature;
  // The end of the file is trimmed below, because a line break kept in the signature would make
  // the search for it in the progress lines match nothing.
  ASSERT_TRUE(Files::ReadAll(Env("NIVALO_LICENCE_SIGNATURE_FILE").c_str(), signature));
  while (!signature.empty() && std::isspace(static_cast<unsigned char>(signature.back()))) signature.pop_back();
  // Also guards the search at the end: an empty signature would be found in every line.
  ASSERT_EQ(signature.size(), 40u);
  for (const Case& k : cases) {
    Run({"Delete From Resultat"});
    Person("VSN1", k.name, "Ann", 2011);
    k.before();
    TestUser u;
    std::vector<std::string> lines;
    bool open = false;
    RunDialog(
        [&](CConcur& c, DialogDriver&) {
          SelectAll(c);
          u.Expect(IDYES, W("vérification des Identités"));
          c.VerifyLicencesOnline();
          // Read while the entry is still open, right after the command; this also closes the
          // window before the next case.
          lines = ProgressLines(&open);
        },
        u);
    EXPECT_TRUE(open) << k.reason;
    // At least the reason and the closing line.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), k.reason), lines.end()) << k.reason;
    EXPECT_EQ(lines.back(), "Traitement Annulé ...");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Traitement éffectué avec succes ..."), lines.end());
    // The signature must not leak into what the user sees, whichever way the check failed.
    for (const std::string& line : lines) EXPECT_EQ(line.find(signature), std::string::npos) << line;
  }
}

TEST_P(Web, TheClubSiteUpdateMatchesKeysChoosesHomonymsAndRenamesSafely) {
  // The lower of the two values is kept, and an empty one counts as missing, not as zero: ""
  // against "30.00" gives "30.00".
  EXPECT_EQ(LowerPoints("45.20", "30.00"), "30.00");
  EXPECT_EQ(LowerPoints("20.00", "30.00"), "20.00");
  EXPECT_EQ(LowerPoints("", "30.00"), "30.00");
  EXPECT_EQ(LowerPoints("45.20", ""), "45.20");
  // The separators of the key are percent-encoded in the address.
  EXPECT_EQ(ClubPalmaresAddress("127.0.0.1:80", "DUPONT|JEAN|M|2011"),
            "http://127.0.0.1:80/resultat/palmares.php?key_open=DUPONT%7CJEAN%7CM%7C2011");

  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  // Name adds the engine's letter after the blank: "VAL SLEE" on SQLite, "VAL MLEE" on the other
  // engine.
  const std::string nom = Name("VAL ") + "LEE";  // a blank in the surname
  Person("KLE10", nom, "Zoé-Ann"_w, 2011);
  Person("KLE11", Name("PAIR"), "Eva", 2012);
  Person("KLE12", Name("PAIR"), "Eva", 2012);
  Person("KLE13", Name("PRIS"), "Ida", 2010);
  Person("KLE99", "AUTRE", "Max", 2010);
  // The points are higher than the 30.00 the site gives, and the run row is there to show whether
  // a change of code reaches the other tables.
  Run({"Update Resultat Set Point = 45.20 Where Code_coureur = 'KLE10'",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (1, 'KLE10', 1)"});
  // The key is taken from a table row, so one is built with the same columns and a single line at
  // index 0.
  CSqlTable t(*base().GetTable("Resultat"), false);
  t.GetRecord().SetString("Nom", nom.c_str());
  t.GetRecord().SetString("Prenom", "Zoé-Ann"_w);
  t.GetRecord().SetString("Sexe", "F");
  t.GetRecord().SetString("An", "2011");
  t.AddRow();
  const CString key = ClubSiteKey(t, 0);
  EXPECT_EQ(key, (Name("VAL") + "LEE|ZOEANN|F|2011").c_str()) << "accent, hyphen and blank fold away";
  const std::string pair = Name("PAIR") + "|EVA|F|2012", taken = Name("PRIS") + "|IDA|F|2010";
  // The criteria go as one field: the stand-in's case is their joined text.
  std::string all = "AUTRE|MAX|F|2010," + pair + "," + pair + "," + taken + "," + std::string(key.str());
  // One answer for KLE10 under a new code, two for the shared key, and one for KLE13 whose code
  // KLE99 already belongs to AUTRE. AUTRE himself gets no answer and must stay as he is.
  ClubSiteAnswer(all,
         R"({"erreur": 0, "pistara": [
      {"Key_Open": ")" + std::string(key.str()) + R"(", "Code_coureur": "KLE20", "Nom": "VAL LEE", "Prenom": "Zoe", "Sexe": "F", "An": "2011", "Pts": "30.00"},
      {"Key_Open": ")" + pair + R"(", "Code_coureur": "KLE11", "Nom": ")" + Name("PAIR") + R"(", "Prenom": "Eva", "Sexe": "F", "An": "2012", "Pts": "12.00"},
      {"Key_Open": ")" + pair + R"(", "Code_coureur": "KLE31", "Nom": ")" + Name("PAIR") + R"(", "Prenom": "Eve", "Sexe": "F", "An": "2012", "Pts": ""},
      {"Key_Open": ")" + taken + R"(", "Code_coureur": "KLE99", "Nom": ")" + Name("PRIS") + R"(", "Prenom": "Ida", "Sexe": "F", "An": "2010"}]})");
  TestUser user;
  int candidates = -1;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        SelectAll(c);
        user.Expect(IDYES, W("pour les 5 concurrents sélectionnés"));
        user.ExpectDialog("Choix des Homonymes", [&](HWND w) {
          auto& choice = DialogOf<CClubKleHomonyme>(w);
          candidates = choice.m_table->GetNbRows();
          // Nothing can be confirmed until a candidate is chosen.
          EXPECT_FALSE(choice.m_btnValider.IsWindowEnabled()) << "no row yet";
          SavePicture(w, "club_kle_homonyme.png");
          // Grid row 1 is the first candidate, KLE11 with 12.00 points. The button's state is
          // refreshed by the direct call before F2 confirms.
          choice.m_grid.SetFocusCell(1, 0);
          choice.UpdateValidate();
          DialogDriver(w).Press(VK_F2);
        });
        // The box names the competitor kept under his code because the one given is taken.
        user.Expect(IDOK, "KLE13");
        c.ClubSiteUpdateSelected();
      },
      user);
  EXPECT_EQ(candidates, 2);
  // KLE10 becomes KLE20 and 45.20 drops to 30.00. KLE11 takes the points of the candidate chosen,
  // while KLE12 keeps his row, as no second choice is offered for the same key.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom, Point From Resultat Order By Code_coureur"),
            "KLE11," + Name("PAIR") + ",Eva,12.00|KLE12," + Name("PAIR") + ",Eva,|KLE13," + Name("PRIS") +
                ",Ida,|KLE20,VAL LEE,Zoe,30.00|KLE99,AUTRE,Max,")
      << "the second of one key finds nothing; another competitor's code is refused";
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Manche"), "KLE20") << "the runs follow the new code";
}

// The club-site button asks for every competitor, selected or not: No
// changes nothing, Yes updates each from the site.
TEST_P(Web, TheClubSiteButtonUpdatesEveryCompetitorOnceConfirmed) {
  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE60", Name("TOUSA"), "Lea", 2011);
  Person("KLE70", Name("TOUSB"), "Max", 2012);
  // TOUSA sorts before TOUSB, so the criteria are joined in that order to name the answer.
  const std::string a = Name("TOUSA") + "|LEA|F|2011", b = Name("TOUSB") + "|MAX|F|2012";
  ClubSiteAnswer(a + "," + b,
         R"({"erreur": 0, "pistara": [
      {"Key_Open": ")" + a + R"(", "Code_coureur": "KLE61", "Nom": ")" + Name("TOUSA") + R"(", "Prenom": "Lea", "Sexe": "F", "An": "2011"},
      {"Key_Open": ")" + b + R"(", "Code_coureur": "KLE71", "Nom": ")" + Name("TOUSB") + R"(", "Prenom": "Max", "Sexe": "F", "An": "2012"}]})");
  const std::string before = "KLE60|KLE70", after = "KLE61|KLE71";
  // No comes first, so the Yes run starts from rows that are still as entered.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          // With nothing selected the question must still count both competitors.
          c.m_grid.ResetSelectedRange();
          user.Expect(answer, W(" pour les 2 concurrents ? "));
          d.Click(IDC_CONCUR_MAJ_CLUB);
          // The search's window gone, Esc closes the entry.
          d.Press(VK_ESCAPE);
          // Escape reaches the entry only if no other window of the search is left open.
          EXPECT_FALSE(d.IsOpen());
        },
        user);
    EXPECT_EQ(Column("Select Code_coureur From Resultat Order By Code_coureur"), answer == IDYES ? after : before);
  }
}

// The shown pupil renamed by the club site: the form is cleared, no row
// current; his new row, clicked, shows what the site gave and takes the
// first name corrected.
TEST_P(Web, TheClubSiteButtonClearsTheFormOfAShownPupilItRenames) {
  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE60", Name("FORMA"), "Lea", 2011);
  const std::string a = Name("FORMA") + "|LEA|F|2011";
  ClubSiteAnswer(a, R"({"erreur": 0, "pistara": [
      {"Key_Open": ")" + a + R"(", "Code_coureur": "KLE61", "Nom": ")" + Name("FORMA") +
                        R"(", "Prenom": "Lea", "Sexe": "F", "An": "2012"}]})");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "KLE60");
        // The form shows the number without its prefix.
        ASSERT_EQ(d.Text(IDC_CONCUR_NUMERO), "60");
        user.Expect(IDYES, W(" pour les 1 concurrents ? "));
        d.Click(IDC_CONCUR_MAJ_CLUB);
        // KLE60 no longer exists after the update, so a form still tied to it would write to a
        // missing row. The button below therefore reads "Ajouter" again.
        EXPECT_EQ(c.CurrentRow(), -1);
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
        SelectCode(c, "KLE61");
        EXPECT_EQ(d.Text(IDC_CONCUR_NUMERO), "61");
        // 2011 was stored; 2012 comes from the site.
        EXPECT_EQ(d.Text(IDC_CONCUR_AN), "2012");
        d.TypeInto(IDC_CONCUR_PRENOM, "Leana");
        d.Press(VK_F5);
      },
      user);
  // Correcting the first name writes the whole row back, so the year is checked as well: a form
  // still holding 2011 would undo the update.
  EXPECT_EQ(Rows("Select Code_coureur, Prenom, An From Resultat"), "KLE61,Leana,2012");
}

// The licence check run from the context menu over the selection leaves an
// entry being typed as it is.
TEST_P(Web, TheLicenceCheckLeavesTheEntryBeingTyped) {
  ASSERT_NO_FATAL_FAILURE(Event());
  const std::string name = Name("LCNSAISIE");
  Person("VSN1", name, "Ann", 2011);
  Answer("lcn-" + name + ".json",
         R"({"fichierValidite": 1, "fichierDonnees": [{"fichierCode": "VSN1", "validite": 1, "erreurCode": 0,
             "licenceNumero": "VSN1", "vsnIdentites": [{"vsnNom": ")" + name + R"(", "vsnPrenom": "Ann", "vsnSexe": "F",
             "vsnDna": "2011"}]}]})");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // These three fields are an entry not yet saved; number 3 is stored as VSN3 at the end.
        d.TypeInto(IDC_CONCUR_NUMERO, "3");
        d.TypeInto(IDC_CONCUR_NOM, "NOUVEAU");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        // Selecting rows in the grid must not load them into the form over the typed text.
        SelectAll(c);
        // The number is the command chosen from the menu; the question it leads to is queued
        // behind it, in the order they appear.
        user.ExpectMenu(5047).Expect(IDYES, W("vérification des Identités pour les 1 concurrents").c_str());
        user.ExpectDialog(W("Vérification des Licences VSN en ligne"), [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
        d.RightClick(IDC_CONCUR_GRID);
        ProgressLines();
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "NOUVEAU");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
        // The button still read "Ajouter", so F5 adds a second competitor and leaves VSN1 alone.
        d.Press(VK_F5);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Sexe From Resultat Order By 1"), "VSN1," + name + ",F|VSN3,NOUVEAU,M");
}

// The context menu's update of the selection from the club site: the shown
// pupil, kept under his code, shows the year the site gave and keeps it when
// his first name is corrected.
TEST_P(Web, TheClubSiteUpdateOfTheSelectionShowsTheShownPupilAsTheSiteGaveHim) {
  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE60", Name("FORMB"), "Lea", 2011);
  const std::string a = Name("FORMB") + "|LEA|F|2011";
  // The site answers with the same code and a different year, so the row is updated without being
  // renamed.
  ClubSiteAnswer(a, R"({"erreur": 0, "pistara": [
      {"Key_Open": ")" + a + R"(", "Code_coureur": "KLE60", "Nom": ")" + Name("FORMB") +
                        R"(", "Prenom": "Lea", "Sexe": "F", "An": "2012"}]})");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "KLE60");
        ASSERT_EQ(d.Text(IDC_CONCUR_AN), "2011");
        user.ExpectMenu(5044).Expect(IDYES, W(" pour les 1 concurrents sélectionnés ? ").c_str());
        d.RightClick(IDC_CONCUR_GRID);
        // Unlike after a renaming, the row stays current, and the form is filled again from what
        // the site gave.
        EXPECT_EQ(c.CurrentRow(), 0);
        EXPECT_EQ(d.Text(IDC_CONCUR_AN), "2012");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        d.TypeInto(IDC_CONCUR_PRENOM, "Leana");
        d.Press(VK_F5);
      },
      user);
  // The corrected first name and the site's year are both kept.
  EXPECT_EQ(Rows("Select Code_coureur, Prenom, An From Resultat"), "KLE60,Leana,2012");
}

// An answer that lacks a value (no first name, a birth year sent as a number
// and so not read) keeps the stored one.
TEST_P(Web, AnIncompleteClubSiteAnswerKeepsWhatItDoesNotGive) {
  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE40", Name("SEUL"), "Lina", 2011);
  Person("KLE50", Name("ANNEE"), "Noa", 2012);
  // Each key is built from the stored values, as the site has to return it for the match.
  const std::string seul = Name("SEUL") + "|LINA|F|2011", annee = Name("ANNEE") + "|NOA|F|2012";
  ClubSiteAnswer(annee + "," + seul,  // the criteria in the grid's order, by name
         R"({"erreur": 0, "pistara": [
      {"Key_Open": ")" + seul + R"(", "Code_coureur": "KLE41", "Nom": ")" + Name("SEUL") + R"(", "Sexe": "F", "An": 2011},
      {"Key_Open": ")" + annee + R"(", "Code_coureur": "KLE51", "Nom": ")" + Name("ANNEE") + R"(", "Prenom": "Noa", "Sexe": "F", "An": 2013}]})");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectAll(c);
        user.Expect(IDYES, W("pour les 2 concurrents sélectionnés"));
        c.ClubSiteUpdateSelected();
        d.Click(IDCANCEL);
      },
      user);
  // Both codes change, so the answers were used. Lina's first name was not given and stays, and
  // the year 2013 sent as a number is passed over in favour of 2012.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom, An From Resultat Order By Code_coureur"),
            "KLE41," + Name("SEUL") + ",Lina,2011|KLE51," + Name("ANNEE") + ",Noa,2012");
}

TEST_P(Web, PalmaresPagesOpenOnePerCompetitor) {
  EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE1", "DURAND", "Léa"_w, 2011);
  Person("KLE2", "MARTIN", "Eva", 2012);
  // The script stands in for the desktop's opener and adds each address it receives to a file, so
  // no browser is started.
  const std::string out = m_dir.file("opened.txt"), opener = m_dir.file("opener.sh");
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << out << "'\n";
  // The script has to be executable before it can be run as the opener.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Shell::SetOpener({opener});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // A single competitor opens without a question; the range of two below is confirmed first.
        SelectCode(c, "KLE1");
        c.OpenClubPalmares();
        c.m_grid.SetSelectedRange(2, 1, 3, c.m_grid.GetColumnCount() - 1);
        user.Expect(IDYES, W("Palmarès CLUB pour les 2 concurrents"));
        c.OpenClubPalmares();
      },
      user);
  // The openers are separate processes, so the file is complete only once they have ended.
  Shell::WaitForOpeners();
  // The opener is global to the program and is reset so that later tests do not call this script.
  Shell::SetOpener({});
  const std::string host = "http://" + Env("NIVALO_WEB_HOST") + "/resultat/palmares.php?key_open=";
  std::vector<std::string> opened;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) opened.push_back(line);
  std::sort(opened.begin(), opened.end());  // the openers run side by side
  // DURAND appears twice, once alone and once as part of the range. The accent of the first name
  // is folded away in the key.
  EXPECT_EQ(opened, (std::vector<std::string>{host + "DURAND%7CLEA%7CF%7C2011", host + "DURAND%7CLEA%7CF%7C2011",
                                               host + "MARTIN%7CEVA%7CF%7C2012"}));
}

TEST_P(Web, TheSynchronisationStopsAtTheFirstRefusal) {
  EventSpec e;
  e.regroupement = "ORVALIS";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  const std::string a = Name("SYA"), b = Name("SYB"), c3 = Name("SYC");
  Person(a, "A", "a");
  Person(b, "B", "b");
  Person(c3, "C", "c");
  // The third competitor already has an address, which the site's answer must leave in place.
  Run({"Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Email) Values (1, '" + c3 + "', 'garde@club.fr')"});
  // The blanks around the address must be trimmed before it is stored.
  Answer("synchro-" + a + ".json", R"({"erreur": 0, "etat": "INSCRIT", "matric_vsn": "123456", "email": "  a@b.fr "})");
  // The erreur is the text "0", not the number, and must count as a refusal; the address that
  // comes with it is not stored.
  Answer("synchro-" + b + ".json", R"({"erreur": "0", "msg": "Participant refusé", "email": "x@y.fr"})");
  // An upload left by an earlier run would make the check that nothing was sent fail.
  std::filesystem::remove_all(m_uploads + "synchro-" + c3);
  TestUser user;
  std::vector<std::string> lines;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        SelectAll(c);
        user.Expect(IDYES, W("synchronisation pour les 3 concurrents"));
        c.SyncParticipantsToClubSite();
        lines = ProgressLines();
        EXPECT_FALSE(std::filesystem::exists(m_uploads + "synchro-" + c3)) << "the third is not sent";
        // A valid address kept is never replaced.
        Answer("synchro-" + c3 + ".json", R"({"erreur": 0, "etat": "X", "email": "z@z.fr"})");
        // The same command again for the third alone, this time with an answer, to compare the
        // stored address with the one received.
        SelectCode(c, c3.c_str());
        user.Expect(IDYES, W("synchronisation pour les 1 concurrents"));
        c.SyncParticipantsToClubSite();
        ProgressLines();
      },
      user);
  // The second competitor's refusal message follows the first one's progress line, and the run
  // ends there without a line for the third.
  EXPECT_EQ(lines, (std::vector<std::string>{"Synchronisation Participant 1 / 3", "Participant refusé",
                                             "Traitement Annulé ..."}))
      << "an erreur that is no number is no success";
  // etat goes to Distance and matric_vsn to Ordre_niveau. The refused competitor keeps both empty,
  // and the first keeps his values although the run was stopped after him.
  EXPECT_EQ(Rows("Select Code_coureur, Distance, Ordre_niveau From Resultat Order By Code_coureur"),
            a + ",INSCRIT,123456|" + b + ",,|" + c3 + ",X,");
  // The first gets his address in a new row, the refused one has none, and the third keeps his
  // own.
  EXPECT_EQ(Rows("Select Code_coureur, Email From Resultat_Adresse Order By Code_coureur"),
            a + ",a@b.fr|" + c3 + ",garde@club.fr");
  const std::string fields = ReadFile(m_uploads + "synchro-" + a + "/fields.json");
  // A position of 0 means that the request begins with these two fields in this order.
  EXPECT_EQ(fields.find(R"([["Code_epreuve", null, "ORV"], ["Code_coureur", null, ")" + a + "\"]"), 0u) << fields;
}

TEST_P(Web, TheSynchronisationSendsTheRaceCodeOfTheGrouping) {
  const std::pair<const char*, const char*> cases[] = {
      {"ORV2027", "ORV"}, {"NCROS", "NSC"}, {"FORMATION", "FRM"}, {"FRM_NOR", "FRMN"}, {"FRM", "???"}};
  int n = 0;
  for (const auto& [regroupement, code] : cases) {
    // Event creates event 1 again for each grouping, so the rows of the round before are removed
    // first.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie", "Delete From Resultat"});
    EventSpec e;
    e.regroupement = regroupement;
    ASSERT_NO_FATAL_FAILURE(Event(e));
    // The counter gives each round its own code, and so its own answer and upload folder.
    const std::string who = Name("SYR") + std::to_string(++n);
    Person(who, "A", "a");
    Answer("synchro-" + who + ".json", R"({"erreur": 0, "etat": "INSCRIT"})");
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver&) {
          SelectAll(c);
          user.Expect(IDYES, W("synchronisation pour les 1 concurrents"));
          c.SyncParticipantsToClubSite();
          ProgressLines();
        },
        user);
    const std::string fields = ReadFile(m_uploads + "synchro-" + who + "/fields.json");
    EXPECT_EQ(fields.find(std::string(R"([["Code_epreuve", null, ")") + code + "\"]"), 0u) << regroupement << fields;
  }
}

// Both engines run every Web test, possibly at the same time over the same folders, which is why
// Name adds a letter per engine.
NIVALO_BOTH_ENGINES(Web);

}  // namespace
