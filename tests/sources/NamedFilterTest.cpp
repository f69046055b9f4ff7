// Named competitor filters in the application profile: ids, the keys of a
// saved filter, what loads back, deleting, and the title's dialog. The
// profile functions and the store read each other's writes.
#include <gtest/gtest.h>

#include "sources/Filtrage.h"
#include "sources/FiltrageTitle.h"
#include "sources/NamedFilterStore.h"
#include "tests/sources/SourcesFixture.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using NamedFilterIds = UiTest;

// The next id comes from the last entry of the list, not from the largest: "5|2|" gives 3,
// although 5 is in use. In "5|3|4|" the last entry leads to 5, which is taken, so the search falls
// back to the smallest free id, 1. A full list gives 0, which is never a valid id.
TEST_F(NamedFilterIds, ANewIdFollowsTheLastWithinTheMenuRange) {
  // Holds "1|2|...|999|" with a bar after the last id too, the form in which the list is stored.
  std::string all;
  for (int id = 1; id <= 999; ++id) all += std::to_string(id) + "|";
  struct Case {
    std::string list;
    int next;
  } cases[] = {
      {"", 1},          {"1|", 2},     {"1|2|5|", 6}, {"1|2|", 3},  {"5|2|", 3},
      // Past the menu's last id, or onto an id in use: the smallest free one.
      {"998|999|", 1}, {"1|3|999|", 2}, {"5|3|4|", 1}, {all, 0},
  };
  for (const Case& c : cases) {
    // Each case overwrites the list through the profile function, then a new store reads it, so no
    // state passes from one case to the next.
    WriteProfileString("FILTER", "lstId", c.list.c_str());
    // The message is cut to 20 characters because the full list runs to thousands.
    EXPECT_EQ(NamedFilterStore().NextId(), c.next) << c.list.substr(0, 20);
  }
}

// Gives each test three competitors in a table built in memory. It has no points, sex or bib
// column, so the conditions that name them are compared as text and not run on these rows.
class NamedFilter : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // tested here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    m_table = std::make_unique<CSqlTable>("Resultat");
    for (const char* c : {"Code_coureur", "Categ", "Nation", "Club"})
      m_table->AddColumn(new CSqlField(new CSqlVarChar(20), c));
    const char* rows[][4] = {{"VSN1", "U16", "FRA", "MB"}, {"VSN2", "U18", "ITA", "AP"}, {"FIS3", "U16", "FRA", "MB"}};
    for (const auto& row : rows) {
      // The record is the buffer that AddRow turns into a row. All four columns are set each time,
      // so nothing of the row before remains.
      for (int c = 0; c < 4; ++c) m_table->GetRecord().SetString(m_table->GetColumnNameAt(c), row[c]);
      m_table->AddRow();
    }
  }
  // The "?" default tells a missing key from one stored empty: an unused criterion reads as "", a
  // deleted filter as "?".
  std::string Profile(const char* section, const char* key) { return GetProfileString(section, key, "?").str(); }
  // The dialogs get it as a raw pointer, so it must outlive them.
  std::unique_ptr<CSqlTable> m_table;
};

// The steps given to the user are queued first and played in order once DoModal runs. A window
// opened by a key press takes the next step of the queue, so the order of the Expect calls is the
// order in which the windows appear.
TEST_P(NamedFilter, SavedUnderANewTitleItLoadsBackAtTheNextOpening) {
  TestUser user;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    auto& f = DialogOf<CFiltrage>(w);
    DialogDriver d(w);
    // The typed values can be followed into the saved keys: 1347 and 1361 come back as PtsMin and
    // PtsMax, 1351 and 1469 as DossardMin and DossardMax.
    d.Click(1029);
    d.TypeInto(1347, "10");
    d.TypeInto(1361, "50");
    d.Click(1042);
    d.TypeInto(1351, "1");
    d.TypeInto(1469, "30");
    d.Click(1063);
    // This marker is saved as it is rather than as a list. It is spelled out only in the
    // condition, where the categories of the table's rows give 'U16' and 'U18'.
    f.ComboOf("Categ")->SetCheckedText("@ALL@");
    d.Click(1067);
    f.ComboOf("Nation")->SetCheckedText("FRA,ITA");
    d.Click(1058);
    d.Click(1847);
    d.TypeInto(IDC_FILTRAGE_TITRE, "Jeunes");
    // "Filtre" is a menu button with its icon; its menu opens under it.
    EXPECT_TRUE(f.m_btnFiltre.IsDropDown());
    EXPECT_NE(f.m_btnFiltre.GetIcon(), nullptr);
    EXPECT_NE(f.m_btnValider.GetIcon(), nullptr);
    // The menu, the title prompt and its error message are all played before Press returns, which
    // is why the new caption can be checked on the next line.
    d.Press(VK_F5);
    EXPECT_EQ(GetWindowTextString(w), "Filtrage des Concurrents : Moins de 18");
  });
  user.ExpectMenu(5000);
  user.ExpectDialog("Nouveau Filtre des Concurrents", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_NE(DialogOf<CFiltrageTitle>(w).m_btnValider.GetIcon(), nullptr);
    // The empty title brings up the message expected further down and leaves the prompt open, so
    // the same script can go on and type a title.
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen()) << "an empty title";
    d.TypeInto(IDC_FILTRAGE_TITRE_TEXTE, "Moins de 18");
    SavePicture(w, "filtrage_titre.png");
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Titre Vide !");
  // The first step ends without closing the dialog, so this one finds the same window and leaves
  // it with Esc. Its caption now carries the filter's name; the expected text is only a part of
  // it.
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  {
    CFiltrage dialog(nullptr, m_table.get(), 1);
    // The dialog is cancelled, yet the filter is in the profile below: it is written when the menu
    // command runs, not when the dialog is validated.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_filterId, 1);
  }
  // Shown lists the message boxes and not the dialogs, so the empty title's message is entry 0.
  EXPECT_EQ(user.Shown()[0].caption, "Erreur");
  // What the profile functions read of it.
  EXPECT_EQ(Profile("FILTER", "lstId"), "1|");
  // This id names the filter in force, and the next opening loads that one. It goes to -1 when the
  // filter is unloaded or deleted.
  EXPECT_EQ(Profile("Filter", "Id"), "1");
  EXPECT_EQ(Profile("Filter_1", "Title"), "Moins de 18");
  // Criteria left off are stored too, as empty values. "headerTitle" is the title typed in the
  // filter dialog, while "Title" is the name given in the prompt. The nations are stored with a
  // blank after the comma, although they were set without one.
  const std::pair<const char*, const char*> keys[] = {
      {"Sexe", "F"},        {"Comite", ""},       {"PtsMin", "10"},   {"PtsMax", "50"},     {"Club", ""},
      {"Categ", "@ALL@"},   {"Groupe", ""},       {"AnMin", ""},      {"AnMax", ""},        {"Equipe", ""},
      {"Nation", "FRA, ITA"}, {"Critere", ""},    {"Centre", ""},     {"Niveau", ""},       {"DossardMin", "1"},
      {"DossardMax", "30"}, {"Distance", ""},     {"OrigineCoureur", ""}, {"Nom", ""},      {"CodeMoniteur", ""},
      {"Moniteur", ""},     {"headerTitle", "Jeunes"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Profile("Filter_1", key), value) << key;

  // The next opening loads it again: checks, values and the title.
  TestUser again;
  again.ExpectDialog("Filtrage des Concurrents : Moins de 18", [&](HWND w) {
    auto& f = DialogOf<CFiltrage>(w);
    DialogDriver d(w);
    EXPECT_TRUE(d.IsChecked(1029));
    EXPECT_EQ(d.Text(1347), "10");
    EXPECT_EQ(d.Text(1361), "50");
    EXPECT_EQ(d.Text(1351), "1");
    EXPECT_EQ(d.Text(1469), "30");
    EXPECT_TRUE(d.IsChecked(1847));
    EXPECT_EQ(f.ComboOf("Categ")->GetCheckedText(), "@ALL@");
    EXPECT_EQ(f.ComboOf("Nation")->GetCheckedText(), "FRA,ITA") << "both nations of the window text";
    // The club was stored empty, so its criterion comes back unticked.
    EXPECT_FALSE(d.IsChecked(1080));
    EXPECT_FALSE(d.IsEnabled(1582));
    EXPECT_EQ(d.Text(IDC_FILTRAGE_TITRE), "Jeunes");
    d.Press(VK_F2);
  });
  CFiltrage dialog(nullptr, m_table.get(), 1);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The whole text is compared, doubled blanks included, so a change in how the criteria are
  // joined shows up here.
  EXPECT_EQ(dialog.m_strCondition,
            " Point >= 10 AND Point <= 50 And  Sexe = 'F'  And Categ In ('U16', 'U18') And Nation In ('FRA', 'ITA') "
            "And  Dossard >= 1 AND Dossard <= 30");
  EXPECT_EQ(dialog.m_strTitre, "Jeunes");
}

// The filters are written straight to the profile, without the dialog, so this test fixes the key
// names the dialog has to read. No filter is in force at the start, hence the bare caption at the
// opening.
TEST_P(NamedFilter, TheMenuLoadsUnloadsAndDeletes) {
  WriteProfileString("FILTER", "lstId", "2|5|");
  WriteProfileString("Filter_2", "Title", "Clubs");
  WriteProfileString("Filter_2", "Club", "MB");
  WriteProfileString("Filter_5", "Title", "Points seuls");
  // A lower bound alone leaves the criterion off.
  WriteProfileString("Filter_5", "PtsMin", "10");
  WriteProfileString("Filter_5", "Categ", "U18");
  TestUser user;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    auto& f = DialogOf<CFiltrage>(w);
    DialogDriver d(w);
    // Each F5 takes the next menu choice queued below: load 5, unload, load 2, delete with No,
    // delete with Yes.
    d.Press(VK_F5);
    EXPECT_EQ(GetWindowTextString(w), "Filtrage des Concurrents : Points seuls");
    EXPECT_FALSE(d.IsChecked(1029));
    EXPECT_TRUE(d.IsChecked(1063));
    EXPECT_EQ(f.ComboOf("Categ")->GetCheckedText(), "U18");
    EXPECT_EQ(Profile("Filter", "Id"), "5");
    // Unloading clears the criteria and the name in the caption but leaves the filter's section in
    // place.
    d.Press(VK_F5);
    EXPECT_EQ(GetWindowTextString(w), "Filtrage des Concurrents");
    EXPECT_FALSE(d.IsChecked(1063));
    EXPECT_EQ(Profile("Filter", "Id"), "-1");
    d.Press(VK_F5);
    EXPECT_TRUE(d.IsChecked(1080));
    d.Press(VK_F5);  // deletion refused
    // Deleting the loaded filter also clears its criteria from the dialog that is still open.
    d.Press(VK_F5);
    EXPECT_FALSE(d.IsChecked(1080));
    d.Press(VK_ESCAPE);
  });
  // The choices that load a filter are 1000 plus its id: 1005 loads Filter_5 and 1002 loads
  // Filter_2. With ids up to 999 they end at 1999, just below the choice 2000 that unloads.
  user.ExpectMenu(1005).ExpectMenu(2000).ExpectMenu(1002).ExpectMenu(3000);
  user.Expect(IDNO, "Confirmation Suppression ?");
  user.ExpectMenu(3000);
  user.Expect(IDYES, "Confirmation Suppression ?");
  CFiltrage dialog(nullptr, m_table.get(), 0);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(user.Shown()[0].caption, "Information Filtre");
  // No is the default button, so a plain Enter does not delete.
  EXPECT_EQ(MessageBoxDefault(user.Shown()[0].type), IDNO);
  // Only the deleted id leaves the list; the ids that remain are not renumbered.
  EXPECT_EQ(Profile("FILTER", "lstId"), "5|");
  EXPECT_EQ(Profile("Filter", "Id"), "-1");
  EXPECT_EQ(Profile("Filter_2", "Title"), "?") << "its section went";
  EXPECT_EQ(Profile("Filter_5", "Title"), "Points seuls");
}

// A named filter keeps each checked value whole (a club with a comma in its
// name, the empty club, a blank at a value's end), right after the save and
// at the next opening; a list stored plain by an earlier version reads as
// before.
TEST_P(NamedFilter, EachCheckedValueIsKeptWhole) {
  m_table->RemoveAllRows();
  // "SKI CLUB" and "MEGEVE" are clubs as well, so a name wrongly cut at its comma would select two
  // real clubs instead of failing visibly.
  for (const char* club : {"SKI CLUB, MEGEVE", "SKI CLUB", "MEGEVE", "", "meribel ", "A\\B"}) {
    // Clears what the fixture's last row left in the record, so these rows hold nothing but a
    // club.
    m_table->GetRecord().SetNullAll();
    m_table->GetRecord().SetString("Club", club);
    m_table->AddRow();
  }
  // In the stored text a backslash keeps the next character: a comma inside a name, a blank at a
  // value's end or a backslash itself. A bare comma separates values, so a text ending in one has
  // the empty club last. The empty club alone is stored as a single backslash, because an empty
  // text would mean that the criterion is off.
  const struct {
    std::vector<const char*> checked;
    const char* stored;
    const char* condition;
  } saves[] = {
      {{"SKI CLUB, MEGEVE", ""}, "SKI CLUB\\, MEGEVE,", "(Club Is Null Or Club In ('SKI CLUB, MEGEVE', ''))"},
      {{""}, "\\", "(Club Is Null Or Club= '' )"},
      {{"A\\B", "meribel "}, "A\\\\B,meribel\\ \\", "Club In ('A\\B', 'meribel ')"},
  };
  int id = 0;
  for (const auto& k : saves) {
    SCOPED_TRACE(k.stored);
    // Each round saves one more filter, so the ids run 1, 2, 3 in step with this counter.
    ++id;
    TestUser user;
    user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      auto& f = DialogOf<CFiltrage>(w);
      // From the second round on the dialog opens with the previous filter loaded and the box
      // already ticked; a click would then untick it.
      if (!d.IsChecked(1080)) d.Click(1080);
      CStringArray values;
      for (const char* c : k.checked) values.Add(c);
      // The values are handed over one by one, so a comma in a name is not taken for a separator.
      f.ComboOf("Club")->SetCheckedValues(values);
      d.Press(VK_F5);
      d.Press(VK_F2);
    });
    user.ExpectMenu(5000);
    user.ExpectDialog("Nouveau Filtre des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_FILTRAGE_TITRE_TEXTE, "Clubs");
      d.Press(VK_F2);
    });
    {
      CFiltrage dialog(nullptr, m_table.get(), 0);
      ASSERT_EQ(dialog.DoModal(), IDOK);
      EXPECT_EQ(dialog.m_strCondition, k.condition) << "right after the save";
    }
    EXPECT_EQ(Profile(("Filter_" + std::to_string(id)).c_str(), "Club"), k.stored);
    TestUser again;
    again.ExpectDialog("Filtrage des Concurrents : Clubs", [&](HWND w) { DialogDriver(w).Press(VK_F2); });
    CFiltrage dialog(nullptr, m_table.get(), 0);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strCondition, k.condition) << "at the next opening";
  }

  // Written by an earlier version: plain values cut at commas.
  const std::pair<const char*, const char*> earlier[] = {
      {"MEGEVE,SKI CLUB", "Club In ('MEGEVE', 'SKI CLUB')"},
      {"MEGEVE, SKI CLUB", "Club In ('MEGEVE', 'SKI CLUB')"},
      {"MEGEVE,", "(Club Is Null Or Club In ('MEGEVE', ''))"},
  };
  for (const auto& [stored, condition] : earlier) {
    SCOPED_TRACE(stored);
    // The counter still holds 3, the last filter saved and the one in force, so rewriting its
    // section is enough for the next opening to read the old form.
    WriteProfileString(("Filter_" + std::to_string(id)).c_str(), "Club", stored);
    TestUser again;
    again.ExpectDialog("Filtrage des Concurrents : Clubs", [&](HWND w) { DialogDriver(w).Press(VK_F2); });
    CFiltrage dialog(nullptr, m_table.get(), 0);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strCondition, condition);
  }
}

// The limit is met only after a title has been typed. The list must then stay as it was, with no
// filter in force and no section for an id of 1000.
TEST_P(NamedFilter, WithEveryIdTakenNothingIsSaved) {
  std::string all;
  for (int id = 1; id <= 999; ++id) all += std::to_string(id) + "|";
  WriteProfileString("FILTER", "lstId", all.c_str());
  TestUser user;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    DialogDriver d(w);
    d.Press(VK_F5);
    d.Press(VK_ESCAPE);
  });
  user.ExpectMenu(5000);
  user.ExpectDialog("Nouveau Filtre", [&](HWND w) {
    DialogDriver d(w);
    d.TypeInto(IDC_FILTRAGE_TITRE_TEXTE, "Un de trop");
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Nombre maximal de filtres atteint");
  CFiltrage dialog(nullptr, m_table.get(), 0);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Profile("FILTER", "lstId"), all);
  EXPECT_EQ(Profile("Filter", "Id"), "?");
  EXPECT_EQ(Profile("Filter_1000", "Title"), "?");
}

// A TEST_P suite runs only where it is instantiated; here that is with SQLite alone.
NIVALO_SQLITE_ONLY(NamedFilter);

}  // namespace
