// The pupil search on the club server, against the stand-in exchange server
// of the test command (scripts/standins.py), over HTTP and HTTPS.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/window/Window.h"
#include "sources/ClubSiteSearch.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"
#include "tests/exchange/Standins.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

class ClubSearch : public PersonSourcesTest {
 protected:
  void SetUp() override {
    NIVALO_REQUIRE_STANDINS();
    PersonSourcesTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetWindowLayer();
    // The profile lies in this test's own folder and has to be named before the first
    // WriteProfileString, which writes to it.
    SetProfileName(Paths::FromNative(m_profileDir.file("nivalo_dll.ini")));
    WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
  }
  // A failed search leaves its window open, so the window layer is reset here as well as in SetUp.
  void TearDown() override {
    ResetWindowLayer();
    SetProfileName("");
    PersonSourcesTest::TearDown();
  }

  // The stand-in's answer to the case.
  static void Answer(const std::string& name, const std::string& json) {
    // The temporary stream closes at the end of this statement, so the reply is complete on disk
    // before the search asks for it.
    std::ofstream(Env("NIVALO_WEB_FOLDER") + "/www/pistara-" + name + ".json") << json;
  }
  // The fields the stand-in received for the case, as its JSON text.
  static std::string Received(const std::string& name) {
    // A case that was never posted has no file: the text comes back empty and the comparison fails
    // in the test.
    std::ifstream in(Env("NIVALO_WEB_FOLDER") + "/uploads/pistara-" + name + "/fields.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::unique_ptr<CSqlTable> Criteria(std::initializer_list<const char*> columns) {
    auto t = std::make_unique<CSqlTable>("Criteres");
    for (const char* c : columns) t->AddColumn(new CSqlField(new CSqlString, c));
    return t;
  }
  // Values go in by position, so their order is that of the columns, and there may not be more of
  // them than columns. Clearing the shared record first leaves the columns without a value null
  // instead of keeping the previous row's.
  static void Row(CSqlTable& t, std::initializer_list<const char*> values) {
    int i = 0;
    t.GetRecord().SetNullAll(true);
    for (const char* v : values) t.GetRecord().GetField(i++)->Set(v);
    t.AddRow(&t.GetRecord());
  }
  // The log starts afresh for each search, so Lines, leftOpen and window tell of the last one
  // only. The caller owns the table; a null result means the search failed.
  std::unique_ptr<CVirtualPistara> Search(const CSqlTable& criteria) {
    m_log = ClubSiteSearchLog();
    return std::unique_ptr<CVirtualPistara>(SearchClubSitePupils(nullptr, basePtr(), criteria, &m_log));
  }
  std::string Lines() const {
    std::string out;
    for (const CString& l : m_log.lines) out += (out.empty() ? "" : "\n") + std::string(l.str());
    return out;
  }

  ClubSiteSearchLog m_log;
  TempDir m_profileDir;
};

// A single column of keys or codes is joined with commas into one field, while key and value rows
// give one field each. No reply is prepared for these cases, and the search still returns a table,
// with no rows.
TEST_P(ClubSearch, KeysAreOneField) {
  auto criteria = Criteria({"key_open"});
  for (const char* k : {"A", "B", "C"}) Row(*criteria, {k});
  auto found = Search(*criteria);
  ASSERT_NE(found, nullptr) << Lines();
  EXPECT_EQ(found->GetNbRows(), 0);
  EXPECT_FALSE(m_log.leftOpen);
  EXPECT_FALSE(IsWindow(m_log.window)) << "a search that worked closes its window";
  EXPECT_EQ(Received("A_B_C"), R"([["key_open", null, "A,B,C"]])");

  // Keys beside codes: only the keys go.
  auto both = Criteria({"code", "key_open"});
  Row(*both, {"VSN1", "K9"});
  ASSERT_NE(Search(*both), nullptr);
  EXPECT_EQ(Received("K9"), R"([["key_open", null, "K9"]])");
  auto codes = Criteria({"code"});
  Row(*codes, {"VSN7"});
  Row(*codes, {"KLE8"});
  ASSERT_NE(Search(*codes), nullptr);
  EXPECT_EQ(Received("VSN7_KLE8"), R"([["code", null, "VSN7,KLE8"]])");
  auto pairs = Criteria({"key", "value"});
  Row(*pairs, {"code", "KLE12"});
  Row(*pairs, {"nom", "PAIRES"});
  ASSERT_NE(Search(*pairs), nullptr);
  EXPECT_EQ(Received("PAIRES"), R"([["code", null, "KLE12"], ["nom", null, "PAIRES"]])");
}

TEST_P(ClubSearch, PupilsOfTheReply) {
  ASSERT_NO_FATAL_FAILURE(AttachMembership());
  // L12345 is the short form that the search should rewrite. L1 is there for the third pupil of
  // the reply: its code would reach this row too if its quotes were read as SQL.
  RunMember({"Insert Into Eleve (Code_Eleve, Nom_Eleve) Values (1, 'A')",
             "Insert Into Adherent (Code_Eleve, Numero_Adherent) Values (1, 'L12345')",
             "Insert Into Adherent (Code_Eleve, Numero_Adherent) Values (2, 'L1')"});
  // The four pupils are a complete one, one with missing fields and with numbers where strings are
  // expected, one with quotes in its code, and one with an unknown prefix.
  Answer("ELEVES", R"({"erreur": 0, "pistara": [
      {"Code_coureur": "VSN12345", "Key_Open": "DUPONT|LEA|F|2005", "Nom": "DUPONT", "Prenom": "Léa",
       "Sexe": "F", "An": "2005", "Pts": "12.5", "Email": "lea@example.org", "Adresse": "1 rue", "Code_postal": "05000",
       "Ville": "Gap", "Pays": "FRA", "Tel": "0102", "Fax": "0304"},
      {"Code_coureur": "KLE42", "Nom": "MARTIN", "An": 2006, "Pts": 8},
      {"Code_coureur": "VSN1' OR '1'='1", "Nom": "HOSTILE"},
      {"Code_coureur": "XYZ9", "Nom": "AUTRE"}]})");
  auto criteria = Criteria({"key", "value"});
  Row(*criteria, {"nom", "ELEVES"});
  auto found = Search(*criteria);
  ASSERT_NE(found, nullptr) << Lines();
  ASSERT_EQ(found->GetNbRows(), 4);
  EXPECT_EQ(Cells(*found, "Code_coureur"), "VSN12345|KLE42|VSN1' OR '1'='1|XYZ9");
  // VSN becomes L with the digits padded to nine, so VSN12345 gives L000012345. KLE is dropped. A
  // code that is not all digits after VSN is not padded, and an unknown prefix stays.
  EXPECT_EQ(Cells(*found, "Code"), "L000012345|42|L1' OR '1'='1|XYZ9");
  EXPECT_EQ(Cells(*found, "Prenom"), W("Léa|-|-|-"));
  EXPECT_EQ(Cells(*found, "An"), "2005|-|-|-");  // a number is not a string
  // Only the year is known, so the birth date is the first of January.
  EXPECT_EQ(Cells(*found, "Naissance"), "01/01/2005|-|-|-");
  EXPECT_EQ(Cells(*found, "Point"), "12.50|-|-|-");
  // The first cell itself contains bars: "DUPONT|LEA|F|2005" is one value, followed by three
  // nulls.
  EXPECT_EQ(Cells(*found, "Key_Open"), "DUPONT|LEA|F|2005|-|-|-");
  EXPECT_EQ(Cells(*found, "Adresse1"), "1 rue|-|-|-");
  // The membership code took its normal form there; the hostile one renamed nobody.
  EXPECT_EQ(MemberColumn("Select Numero_Adherent From Adherent Order By Code_Eleve"), "L000012345|L1");
  CObArray columns;
  found->GetGridColumns(columns);
  ASSERT_GE(columns.GetSize(), 1);
  EXPECT_EQ(static_cast<CSqlField*>(columns[0])->GetLabel().str(), "C.Coureur");

  // Without the membership database the code stays as the server wrote it.
  base().DetachMembership();
  // The VSN prefix still turns into L here; only the padding to nine digits is gone.
  found = Search(*criteria);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetStringAt(found->FindColumn("Code"), 0).str(), "L12345");
}

TEST_P(ClubSearch, FailuresLeaveTheWindowOpen) {
  // Three ways to fail with a reply in hand: an error count with its messages, a body that is not
  // JSON, and JSON without the "erreur" field. Each has its own first line in the log.
  Answer("ERREURS", R"({"erreur": 2, "msg_erreur": ["Clé inconnue", "Base fermée"]})");
  Answer("PASJSON", "<html><body>Erreur</body></html>");
  Answer("SANSERREUR", R"({"pistara": []})");
  const struct {
    const char* name;
    const char* lines;
  } cases[] = {
      {"ERREURS", "*** Nombre d'erreurs = 2 ***\nClé inconnue\nBase fermée\nTraitement Annulé ..."},
      {"PASJSON", "Recherche Club KLE Impossible !\nTraitement Annulé ..."},
      {"SANSERREUR", "Echange Connexion Internet Impossible !\nTraitement Annulé ..."},
  };
  for (const auto& c : cases) {
    auto criteria = Criteria({"key", "value"});
    Row(*criteria, {"nom", c.name});
    EXPECT_EQ(Search(*criteria), nullptr) << c.name;
    EXPECT_EQ(Lines(), W(c.lines)) << c.name;
    EXPECT_TRUE(m_log.leftOpen);
    EXPECT_TRUE(IsWindow(m_log.window) && ::IsWindowVisible(m_log.window));
  }
  // One column named "nom" is neither keys, codes nor key and value pairs, so the criteria
  // themselves are refused.
  auto shapeless = Criteria({"nom"});
  Row(*shapeless, {"X"});
  EXPECT_EQ(Search(*shapeless), nullptr);
  EXPECT_EQ(Lines(), W("Paramètres Internet Incorrects !\nTraitement Annulé ..."));
  // Nobody listens there.
  WriteProfileString("WEB", "HOST_ECHANGE", "127.0.0.1:1");
  auto criteria = Criteria({"key", "value"});
  Row(*criteria, {"nom", "REFUS"});
  EXPECT_EQ(Search(*criteria), nullptr);
  EXPECT_EQ(Lines(), W("Connexion Internet Impossible !\nTraitement Annulé ..."));
  WriteProfileString("WEB", "HOST_ECHANGE", "");
  EXPECT_EQ(Search(*criteria), nullptr);
  EXPECT_EQ(Lines(), W("Connexion Internet Impossible !\nTraitement Annulé ..."));
}

TEST_P(ClubSearch, OverTlsWithTheCertificateChecked) {
  Answer("TLS", R"({"erreur": 0, "pistara": [{"Code_coureur": "KLE7", "Nom": "SUR"}]})");
  auto criteria = Criteria({"key", "value"});
  Row(*criteria, {"nom", "TLS"});
  WriteProfileString("WEB", "HOST_ECHANGE", ("https://" + Env("NIVALO_WEB_TLS_HOST")).c_str());
  // The stand-in's certificate is no authority's: refused.
  EXPECT_EQ(Search(*criteria), nullptr);
  EXPECT_EQ(Lines(), W("Connexion Internet Impossible !\nTraitement Annulé ..."));
  // The same criteria now succeed with only this setting changed, which shows that the refusal
  // came from the certificate and that the setting is read again for each search.
  WriteProfileString("HTTP", "CA_FILE", Env("NIVALO_WEB_CA_FILE").c_str());
  auto found = Search(*criteria);
  ASSERT_NE(found, nullptr) << Lines();
  EXPECT_EQ(Cells(*found, "Code"), "7");
}

}  // namespace

NIVALO_SQLITE_ONLY(ClubSearch);
