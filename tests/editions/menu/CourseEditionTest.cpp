// The edition chooser: its tree from the chooser lists and EDITION.PER (a
// gap in the sections, values without a label, deleted editions), the list
// file of each type, the preselection, the buttons of groups, personal and
// calendar editions, and the personal editions created and deleted.
#include "documents/ReportCourse.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionFichier.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "tests/editions/menu/DispatchFixture.h"

namespace {

// The chooser whose print records the codes it is given.
class RecordingChooser : public CCourseEdition {
 public:
  using CCourseEdition::CCourseEdition;
  // Stands in for the real printing: each call adds one entry to all three vectors, so index i of
  // printed, asked and files describes the same print.
  void PrintEdition(const CString& code) override {
    printed.push_back(code.str());
    asked.push_back(m_request.askSettings);
    files.push_back(m_request.asciiFile.str() + "|" + m_request.asciiSeparator.str() + "|" +
                    std::to_string(m_request.asciiOff));
    // Cleared after each print, so a request for the configuration counts for one print only; F4
    // followed by Enter is then recorded as 1, 0.
    m_request.askSettings = 0;
  }
  std::vector<std::string> printed;
  std::vector<int> asked;
  std::vector<std::string> files;  // the request's file, separator and file option
};

// The tree as "Group[label,label]" per root item.
std::string TreeOf(const CTreeCtrl& tree) {
  // A tree without groups gives "", which is what a type with no edition list is expected to show.
  // Labels are turned from Windows-1252 into UTF-8 to compare with the literals of these tests.
  std::string out;
  for (HTREEITEM g = tree.GetRootItem(); g; g = tree.GetNextSiblingItem(g)) {
    out += (out.empty() ? "" : " ") + cp1252::ToUtf8(tree.GetItemText(g).str()) + "[";
    bool first = true;
    for (HTREEITEM e = tree.GetChildItem(g); e; e = tree.GetNextSiblingItem(e)) {
      out += (first ? "" : ",") + cp1252::ToUtf8(tree.GetItemText(e).str());
      first = false;
    }
    out += "]";
  }
  return out;
}

// Looks at a group before its editions and returns the first item whose whole label matches, or
// nullptr. Two items with the same label can't be told apart, so the lists of the fixture keep
// their labels distinct within a tree.
HTREEITEM FindItem(const CTreeCtrl& tree, const std::string& label) {
  for (HTREEITEM g = tree.GetRootItem(); g; g = tree.GetNextSiblingItem(g)) {
    if (cp1252::ToUtf8(tree.GetItemText(g).str()) == label) return g;
    for (HTREEITEM e = tree.GetChildItem(g); e; e = tree.GetNextSiblingItem(e))
      if (cp1252::ToUtf8(tree.GetItemText(e).str()) == label) return e;
  }
  return nullptr;
}

class CourseEditionTest : public DispatchTest {
 protected:
  // The base SetUp comes first because it creates the program folder that ProgramFile writes into;
  // OpenSample then fills m_base, which the choosers are given.
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    // Section2 is missing, so Section3 must not appear in a tree. Within [PREMIER] the rule
    // differs: the deleted Edition2 and Edition4, which has no "|", are left out, yet Edition3 and
    // Edition5 after them are still listed.
    ProgramFile("EDITION.INI",
                "[ALP]\nSection1=PREMIER|Premiers\nSection3=TROISIEME|Jamais lu\n"
                "[INS]\nSection1=INSCR|Inscriptions\n"
                "[PREMIER]\nEdition1=ALP_DEPART|Liste de départ\nEdition2=ALP_MANCHE|@SUPPRESSION@\n"
                "Edition3=ALP_RESULTAT_COURSE|Résultats\nEdition4=sans label\nEdition5=ALP_RESULTAT_MANCHE|Manche\n"
                "[INSCR]\nEdition1=INS_LISTE|Inscrits\n");
    ProgramFile("EDITIONN.INI", "[FOND]\nSection1=NORDIQUE|Nordique\n[NORDIQUE]\nEdition1=NOR_DEPART|Départ\n");
    // The section is named PREMIER like the one of EDITION.PER, so if the personal file were read
    // for the calendar, "Ma liste" would show up in its tree.
    ProgramFile("EditionCalendrier.INI", "[CALEND]\nSection1=PREMIER|Calendrier\n[PREMIER]\nEdition1=CALEND_LISTE|Liste\n");
    // Personal editions join the group whose section has the same name, after the standard ones.
    // The deleted Edition2 still occupies its number.
    ProgramFile("EDITION.PER", "[PREMIER]\nEdition1=PREMIER_PERSONEL_1|Ma liste\nEdition2=PREMIER_PERSONEL_2|@SUPPRESSION@\n");
  }
  // Runs the chooser of a type; `act` drives it.
  void Open(RecordingChooser& chooser, std::function<void(RecordingChooser&, DialogDriver&)> act) {
    // The script is registered before DoModal, which returns only once the dialog has closed.
    // Escape ends a chooser that `act` left open; the check avoids sending a key to one already
    // closed.
    user.ExpectDialog("Edition Course", [&](HWND w) {
      DialogDriver d(w);
      act(chooser, d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    chooser.DoModal();
  }
  TestUser user;
};

TEST_F(CourseEditionTest, TheTreeStopsAtTheFirstMissingSectionAndSkipsDeletedEditions) {
  // The type and the activity vary separately: INS with the activity FOND shows that the type
  // decides there, since the activity would lead to the Nordique list.
  struct Case {
    const char* type;
    const char* activite;
    const char* tree;
  } cases[] = {
      {"ALP", "ALP", "Premiers[Liste de départ,Résultats,Manche,Ma liste]"},
      {"FS", "FS", "Premiers[Liste de départ,Résultats,Manche,Ma liste]"},  // read as ALP
      {"FOND", "FOND", "Nordique[Départ]"},
      {"INS", "FOND", "Inscriptions[Inscrits]"},  // the registrations read EDITION.INI in any activity
      {"CALEND", "ALP", "Calendrier[Liste]"},     // EDITION.PER is not read
      {"SB", "SB", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Changes the event in the database and reloads it into the same m_base, so each case replaces
    // the activity left by the one before.
    ASSERT_NO_FATAL_FAILURE(MakeActivity(c.activite));
    RecordingChooser chooser(nullptr, m_base.get(), c.type);
    Open(chooser, [&](RecordingChooser& ch, DialogDriver& d) {
      EXPECT_EQ(TreeOf(ch.m_tree), c.tree);
      // With no edition list there is nothing to act on, so even Create is disabled, though it is
      // allowed on a group.
      if (!*c.tree) {
        for (int id : {IDC_COURSE_EDITION_PRINT, IDC_COURSE_EDITION_MODIFY, IDC_COURSE_EDITION_CREATE,
                       IDC_COURSE_EDITION_DELETE, IDC_COURSE_EDITION_FILE})
          EXPECT_FALSE(d.IsEnabled(id)) << id;
      }
    });
  }
}

TEST_F(CourseEditionTest, APreselectedCodeSelectsTheFirstEditionBeginningWithIt) {
  // FS_RESULTAT matches as ALP_RESULTAT. Both ALP_RESULTAT_COURSE and ALP_RESULTAT_MANCHE begin
  // with that, and the first in list order wins; the full code ALP_RESULTAT_MANCHE reaches the
  // second.
  struct Case {
    const char* preselect;
    const char* selected;  // empty: nothing selected
    const char* printed;
  } cases[] = {{"FS_RESULTAT", "Résultats", "ALP_RESULTAT_COURSE"},
               {"ALP_RESULTAT_MANCHE", "Manche", "ALP_RESULTAT_MANCHE"},
               {"ALP_DEP", "Liste de départ", "ALP_DEPART"},
               {"NOR_", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preselect);
    RecordingChooser chooser(nullptr, m_base.get(), "ALP");
    // Set before the dialog runs, because the selection is already checked when the script starts.
    chooser.m_preselect = c.preselect;
    Open(chooser, [&](RecordingChooser& ch, DialogDriver& d) {
      HTREEITEM item = ch.m_tree.GetSelectedItem();
      EXPECT_EQ(item ? cp1252::ToUtf8(ch.m_tree.GetItemText(item).str()) : "", c.selected);
      // Without a selection F2 is not pressed; Open closes the chooser with Escape and the printed
      // list stays empty.
      if (!*c.selected) return;
      Picture(d.Window(), "course_edition.png");
      d.Press(VK_F2);
    });
    EXPECT_EQ(chooser.printed, *c.printed ? std::vector<std::string>{c.printed} : std::vector<std::string>{});
  }
}

TEST_F(CourseEditionTest, TheButtonsFollowTheSelection) {
  RecordingChooser chooser(nullptr, m_base.get(), "ALP");
  Open(chooser, [&](RecordingChooser& ch, DialogDriver& d) {
    // Modify and File follow the print column. Create is also allowed on a group, while Delete
    // needs an entry that comes from EDITION.PER.
    struct Case {
      const char* item;
      bool print, create, remove;
    } cases[] = {
        {"Premiers", false, true, false},
        {"Résultats", true, true, false},
        {"Ma liste", true, true, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item);
      ch.m_tree.SelectItem(FindItem(ch.m_tree, c.item));
      EXPECT_EQ(d.IsEnabled(IDC_COURSE_EDITION_PRINT), c.print);
      EXPECT_EQ(d.IsEnabled(IDC_COURSE_EDITION_MODIFY), c.print);
      EXPECT_EQ(d.IsEnabled(IDC_COURSE_EDITION_FILE), c.print);
      EXPECT_EQ(d.IsEnabled(IDC_COURSE_EDITION_CREATE), c.create);
      EXPECT_EQ(d.IsEnabled(IDC_COURSE_EDITION_DELETE), c.remove);
    }
    // A group: F2 and Enter print nothing; F4 asks the configuration of an edition.
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Premiers"));
    d.Press(VK_F2);
    d.Press(VK_RETURN);
    EXPECT_TRUE(ch.printed.empty());
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Résultats"));
    // F4 takes the same path as printing but with askSettings at 1, so the two keys give the same
    // code twice and differ only in `asked`.
    d.Press(VK_F4);
    d.Press(VK_RETURN);
  });
  EXPECT_EQ(chooser.printed, (std::vector<std::string>{"ALP_RESULTAT_COURSE", "ALP_RESULTAT_COURSE"}));
  EXPECT_EQ(chooser.asked, (std::vector<int>{1, 0}));

  RecordingChooser calendar(nullptr, m_base.get(), "CALEND");
  Open(calendar, [&](RecordingChooser& ch, DialogDriver& d) {
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Liste"));
    EXPECT_TRUE(d.IsEnabled(IDC_COURSE_EDITION_PRINT));
    for (int id : {IDC_COURSE_EDITION_MODIFY, IDC_COURSE_EDITION_CREATE, IDC_COURSE_EDITION_DELETE,
                   IDC_COURSE_EDITION_FILE})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    // F5 is the key of Create, which is disabled here. A creation would also print the new
    // edition, so an empty printed list shows that the key did nothing.
    d.Press(VK_F5);
  });
  EXPECT_TRUE(calendar.printed.empty());
}

TEST_F(CourseEditionTest, APersonalEditionTakesTheFirstMissingNumberAndIsDeletedByItsCode) {
  const CString personal = GetAppFolder() + "EDITION.PER";
  RecordingChooser chooser(nullptr, m_base.get(), "ALP");
  // Registered directly rather than through Open, so that the two answers to the confirmation can
  // be queued after the chooser and before DoModal.
  user.ExpectDialog("Edition Course", [&](HWND w) {
    DialogDriver d(w);
    RecordingChooser& ch = chooser;
    // Edition2 of EDITION.PER is a deleted one: the new edition is number 3.
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Résultats"));
    // Creating adds the edition at the end of the selected item's group, selects it and prints it
    // at once.
    d.Press(VK_F5);
    EXPECT_EQ(TreeOf(ch.m_tree), "Premiers[Liste de départ,Résultats,Manche,Ma liste,Edition Perso n°3]");
    EXPECT_EQ(cp1252::ToUtf8(ch.m_tree.GetItemText(ch.m_tree.GetSelectedItem()).str()), "Edition Perso n°3");
    EXPECT_TRUE(d.IsEnabled(IDC_COURSE_EDITION_DELETE));
    // Deleting "Ma liste": No keeps it, Yes marks it deleted.
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Ma liste"));
    // The first F6 is answered No and the second Yes. The item isn't selected again in between, so
    // a refusal must also leave the selection where it was.
    d.Press(VK_F6);
    d.Press(VK_F6);
    EXPECT_EQ(TreeOf(ch.m_tree), "Premiers[Liste de départ,Résultats,Manche,Edition Perso n°3]");
    d.Press(VK_ESCAPE);
  });
  user.Expect(IDNO, "Confirmation de la suppression de cette édition personnelle ?"_w);
  user.Expect(IDYES, "Confirmation de la suppression"_w);
  chooser.DoModal();
  // A standard edition is never deleted (no box is expected for it).
  EXPECT_EQ(chooser.printed, (std::vector<std::string>{"PREMIER_PERSONEL_3"}));
  EXPECT_EQ(chooser.asked, (std::vector<int>{1})) << "a new edition opens its configuration";
  auto ini = IniDocument::Open(personal);
  // Deletion keeps the key and the code and replaces only the label with the mark. The number
  // therefore stays taken, which is why the new edition became 3 and not 2.
  EXPECT_EQ(cp1252::ToUtf8(ini->GetString("PREMIER", "Edition1", "").str()), "PREMIER_PERSONEL_1|@SUPPRESSION@");
  EXPECT_EQ(cp1252::ToUtf8(ini->GetString("PREMIER", "Edition2", "").str()), "PREMIER_PERSONEL_2|@SUPPRESSION@");
  EXPECT_EQ(cp1252::ToUtf8(ini->GetString("PREMIER", "Edition3", "").str()), "PREMIER_PERSONEL_3|Edition Perso n°3");

  // Reopened: the deleted editions are gone, the new one is there.
  RecordingChooser again(nullptr, m_base.get(), "ALP");
  // A new chooser reads the files again, so this checks what was saved and not just the tree of
  // the first window.
  Open(again, [&](RecordingChooser& ch, DialogDriver&) {
    EXPECT_EQ(TreeOf(ch.m_tree), "Premiers[Liste de départ,Résultats,Manche,Edition Perso n°3]");
  });
}

// File (F7) asks the file of the printed rows; Valider prints with it, the
// other button prints nothing.
TEST_F(CourseEditionTest, FileAsksTheOutputFileThenPrintsWithIt) {
  RecordingChooser chooser(nullptr, m_base.get(), "ALP");
  Open(chooser, [&](RecordingChooser& ch, DialogDriver& d) {
    ch.m_tree.SelectItem(FindItem(ch.m_tree, "Résultats"));
    // The inner dialog is expected before F7 is pressed, because it runs while that key is being
    // handled.
    user.ExpectDialog("Edition Fichier", [](HWND w) {
      DialogDriver f(w);
      f.TypeInto(IDC_FICHIER_NOM, "resultats.csv");
      f.Click(IDC_FICHIER_POINT_VIRGULE);
      f.Press(VK_F2);
    });
    d.Press(VK_F7);
    // The second F7 is cancelled, so the vectors checked below must hold the single entry of the
    // first one.
    user.ExpectDialog("Edition Fichier", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    d.Press(VK_F7);
  });
  EXPECT_EQ(chooser.printed, (std::vector<std::string>{"ALP_RESULTAT_COURSE"}));
  EXPECT_EQ(chooser.files, (std::vector<std::string>{"resultats.csv|;|0"}));
}

// A document that asks its configuration (message 1224) gets the column
// dialog; Valider marks it configured. The plain chooser keeps the layout
// of a personal edition only; the dispatching one keeps every edition's.
TEST_F(CourseEditionTest, ADocumentsConfigurationRequestOpensTheColumnDialog) {
  // Only the last expected value depends on the chooser: with family 1 and F2 the document is
  // configured in both, but the layout file is written by the dispatching one alone. Escape
  // neither configures nor saves.
  struct Case {
    bool dispatching;
    int family;
    int key;
    bool configured, saved;
  } cases[] = {
      {false, 1, VK_ESCAPE, false, false}, {false, 1, VK_F2, true, false}, {false, 0, VK_F2, true, true},
      {true, 1, VK_ESCAPE, false, false},  {true, 1, VK_F2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dispatching) + " " + std::to_string(c.family) + " " + std::to_string(c.key));
    std::unique_ptr<CCourseEdition> chooser = c.dispatching
                                                  ? std::make_unique<CChronoEdition>(nullptr, m_base.get(), "ALP")
                                                  : std::make_unique<CCourseEdition>(nullptr, m_base.get(), "ALP");
    // Created without a modal loop, so the test itself can send the message; the window must then
    // be destroyed by hand at the end of the case.
    ASSERT_TRUE(chooser->Create(IDD_COURSE_EDITION, nullptr));
    chooser->m_request.settingsFamily = c.family;
    CReportCourse document("ALP_DEPART", "Départ"_w, nullptr, nullptr, false, nullptr, false);
    document.m_columns.Add(new CEditionCourse("Dossard", 3, "Dos"));
    document.m_settingsFamily = c.family;
    const CString file = CReportCourse::LayoutFileName("ALP_DEPART", c.family);
    // A layout file left by an earlier run or case would pass for one saved by this case.
    Files::RemoveFile(file);
    const int key = c.key;
    user.ExpectDialog("Configuration Edition", [key](HWND w) { DialogDriver(w).Press(key); });
    // SendMessage returns after the message has been handled, so passing the address of a local
    // document is enough. The column dialog has opened and closed by then.
    chooser->SendMessage(kReportSettingsRequest, reinterpret_cast<WPARAM>(&document), 0);
    // Nothing left pending proves that the dialog really appeared; in the Escape cases the two
    // checks below would also hold if it had not.
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_EQ(document.m_settingsChanged, c.configured ? 1 : 0);
    EXPECT_EQ(Files::FileExists(file), c.saved) << file.str();
    Files::RemoveFile(file);
    chooser->DestroyWindow();
  }
}

}  // namespace
