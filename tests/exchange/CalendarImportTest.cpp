// The calendar archive: its events stored under -1, -2, ... in place of the
// old calendar (an event of another season passed over with its code), the
// user's events untouched, and an archive that is broken, names its entries
// with folders or fails to be written leaving the old calendar whole.
#include <minizip/zip.h>

#include <utility>

#include "tests/exchange/TransferFixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class CalendarImport : public TransferDbTest {
 protected:
  void SetUp() override {
    TransferDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // One event of the user's, and the old calendar with a contact.
    Run({"Insert Into Evenement (Code, Nom, Code_saison) Values (5, 'Ma course', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve) Values (5, 1)",
         "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (5, 1, 'Mon contact')",
         "Insert Into Evenement (Code, Nom, Code_saison) Values (-1, 'Ancien', '2027'), (-9, 'Ancien 9', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve) Values (-1, 1), (-9, 1)",
         "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (-9, 1, 'Ancien contact')"});
  }

  // The fixture's events in archive order: 2027, 2026, 2027.
  Entries Calendar() {
    Entries entries;
    for (const char* name : {"noel.sav", "ancienne.sav", "fond.sav"}) entries.emplace_back(name, Text(name));
    return entries;
  }
  std::string Text(const char* name) {
    std::string text;
    EXPECT_TRUE(Files::ReadAll(FixturePath(std::string("calendar/") + name).c_str(), text)) << name;
    return text;
  }

  // The entries stored as they are, so that a test can find their bytes.
  std::string Zip(const Entries& entries, const char* name = "calendrier.zip") {
    const std::string path = m_dir.file(name);
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const auto& e : entries) {
      zip_fileinfo info{};
      EXPECT_EQ(zipOpenNewFileInZip(zip, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
      zipWriteInFileInZip(zip, e.second.data(), static_cast<unsigned>(e.second.size()));
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
  }

  // The calendar's races by event, and every contact, the user's first.
  std::string Races() { return Column("Select Code_evenement From Epreuve Where Code_evenement < 0 Order By 1 Desc"); }
  std::string Contacts() { return Column("Select Nom From Evenement_Contact Order By Code_evenement Desc, Ordre"); }

  // The archive imported by a job of its own.
  bool ImportAlone(const std::string& path, std::vector<std::string>& errors) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportCalendrier(path.c_str());
    for (const JobLine& l : job.GetProgress()->GetLines())
      if (l.IsError()) errors.push_back(l.text.str());
    return ok;
  }

  bool ImportTransfer(const std::string& text, std::vector<std::string>* errors = nullptr,
                      std::vector<std::string>* lines = nullptr) {
    return Import(File(text), errors, lines);
  }
};

const char* const kRecord = "[90]\n1;calendrier.zip;2027\n[90]\n";

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

}  // namespace

TEST_P(CalendarImport, AnArchiveReplacesTheCalendarUnderNegativeCodes) {
  Zip(Calendar());
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> errors, lines;
    ASSERT_TRUE(ImportTransfer(kRecord, &errors, &lines)) << Joined(lines);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    // The 2026 event is passed over and uses up -2; the old calendar is gone
    // with its contact, and a second import leaves one copy.
    EXPECT_EQ(Column("Select Code From Evenement Where Code < 0 Order By Code Desc"), "-1|-3") << round;
    EXPECT_EQ(Column("Select Nom From Evenement Where Code < 0 Order By Code Desc"),
              W("Coupe de Noël|Trophée des Glières"));
    EXPECT_EQ(Races(), "-1|-3|-3");
    EXPECT_EQ(Contacts(), W("Mon contact|Blanc|Roux|Favre"));
    // The user's event stays as it was.
    EXPECT_EQ(Column("Select Nom From Evenement Where Code > 0"), "Ma course");
    EXPECT_EQ(Count("Epreuve"), 4);
    // The stage line counts the archive's entries, the last one included.
    const auto success = std::find(lines.begin(), lines.end(), W("Importation Effectuée ..."));
    ASSERT_NE(success, lines.end()) << Joined(lines);
    EXPECT_EQ(*(success - 2), W("Evénement Importés = 3"));
  }
}

TEST_P(CalendarImport, ACalendarInsideATransferFileKeepsTheFilesEvent) {
  Zip(Calendar());
  const int before = [&] {
    EXPECT_TRUE(ImportTransfer(AcceptedFixture()));
    return Count("Resultat");
  }();
  ASSERT_GT(before, 0);
  Run({"Delete From Resultat", "Delete From Resultat_Manche"});
  // The calendar read after the results sections leaves the results the file collected.
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportTransfer(AcceptedFixture() + kRecord, &errors)) << Joined(errors);
  EXPECT_EQ(Count("Resultat"), before);
  EXPECT_EQ(Column("Select Code From Evenement Where Code < 0 Order By Code Desc"), "-1|-3");
}

TEST_P(CalendarImport, ABrokenArchiveOrAFailedWriteLeavesTheOldCalendar) {
  Entries cut = Calendar();
  cut[2].second = cut[2].second.substr(0, cut[2].second.find("\\{Evenement_Contact}"));
  cut[2].second += "\\{Evenement_Contact}\\2\r\n33|1|Roux|Paul||\r\n";
  Entries doubled = Calendar();
  doubled[2].second.replace(doubled[2].second.find("33|2|FOND"), 4, "33|1|");
  struct Case {
    const char* what;
    Entries entries;
    std::string why;  // in the error line
  } cases[] = {
      {"a way out of the folder", {{"noel.sav", Text("noel.sav")}, {"../x.sav", Text("fond.sav")}}, "../x.sav"},
      {"an absolute path", {{"/tmp/x.sav", Text("fond.sav")}}, "/tmp/x.sav"},
      {"a folder", {{"cal/x.sav", Text("fond.sav")}}, "cal/x.sav"},
      {"a block cut short", cut, W("l'événement fond.sav ne peut pas être importé")},
      {"no save file", {{"noel.sav", Text("noel.sav")}, {"lisez-moi.txt", "Calendrier 2027\r\n"}}, "lisez-moi.txt"},
      {"two races under one key", doubled, W("l'événement fond.sav ne peut pas être importé")},
  };
  // Read by a transfer file (in its transaction) and on its own.
  for (const Case& c : cases)
    for (bool alone : {false, true}) {
      const std::string archive = Zip(c.entries);
      std::vector<std::string> errors;
      EXPECT_FALSE(alone ? ImportAlone(archive, errors) : ImportTransfer(kRecord, &errors)) << c.what;
      const auto said = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.rfind(W("Importation du Calendrier"), 0) == 0 && e.find(c.why) != std::string::npos;
      });
      EXPECT_NE(said, errors.end()) << c.what << "\n" << Joined(errors);
      // Said once, last, whoever read the archive.
      const std::string refused = W("Importation annulée : la base est restée comme avant l'importation.");
      EXPECT_EQ(std::count(errors.begin(), errors.end(), refused), 1) << c.what << "\n" << Joined(errors);
      EXPECT_EQ(errors.back(), refused) << c.what;
      EXPECT_EQ(Column("Select Code From Evenement Order By Code"), "-9|-1|5") << c.what;
      EXPECT_EQ(Races(), "-1|-9") << c.what;
      EXPECT_EQ(Contacts(), "Mon contact|Ancien contact") << c.what;
    }

  // A changed byte of a stored entry fails its checksum; a file that is no archive is refused.
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(Zip(Calendar()).c_str(), bytes));
  bytes[bytes.find(W("Glières"))] = 'g';
  for (const std::string& archive : {bytes, std::string("PK pas une archive")}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ImportAlone(File(archive, "calendrier.zip"), errors));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(Column("Select Code From Evenement Order By Code"), "-9|-1|5");
  }
  std::vector<std::string> errors;
  EXPECT_FALSE(ImportAlone(m_dir.file("absent.zip"), errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], W("Importation du Calendrier ") + m_dir.file("absent.zip") + W(" : le fichier est introuvable !"));
  EXPECT_EQ(Column("Select Code From Evenement Order By Code"), "-9|-1|5");
}

TEST_P(CalendarImport, RecordsAndDocumentsNameTheCalendarOfTheBasesSeason) {
  Zip(Calendar());
  // Another season, or no season, passes over; a name with a folder is refused.
  for (const char* record : {"[90]\n1;calendrier.zip;2026\n[90]\n", "[90]\n1;calendrier.zip\n[90]\n"}) {
    EXPECT_TRUE(ImportTransfer(record)) << record;
    EXPECT_EQ(Races(), "-1|-9") << record;
  }
  std::vector<std::string> errors;
  EXPECT_FALSE(ImportTransfer("[90]\n1;../calendrier.zip;2027\n[90]\n", &errors));
  EXPECT_EQ(Races(), "-1|-9");
  // After the calendar the error lines name the transfer file again.
  errors.clear();
  EXPECT_FALSE(ImportTransfer(std::string(kRecord) + "[82]\n1\n[82]\n", &errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Fichier " + m_dir.file("transfert.txt")), std::string::npos) << errors[0];
  EXPECT_EQ(Races(), "-1|-9");

  // The list document's calendar of the base's season.
  const std::string document = "<?xml version=\"1.0\"?>\n<VSN_LISTE>\n"
                               "<VSN_CALENDRIER SAISON=\"2026\">calendrier.zip</VSN_CALENDRIER>\n";
  EXPECT_TRUE(Import(File(document + "</VSN_LISTE>\n", "liste.xml")));
  EXPECT_EQ(Races(), "-1|-9");
  EXPECT_TRUE(Import(File(document + "<VSN_CALENDRIER SAISON=\"2027\">calendrier.zip</VSN_CALENDRIER>\n</VSN_LISTE>\n",
                          "liste.xml")));
  EXPECT_EQ(Races(), "-1|-3|-3");
}

NIVALO_BOTH_ENGINES(CalendarImport);
