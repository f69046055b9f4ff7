// The official search over a dialog's three lists of fields: by licence
// number, by name through the licensee picker, the nation each option
// gives, the lapsed-licence marker either side of its limit, and the
// refusals, each before anything is changed.
#include <gtest/gtest.h>

#include <functional>

#include "setup/OfficialSearch.h"
#include "sources/GridAdherent.h"
#include "tests/setup/SetupFixture.h"
#include "ui/dialogs/ResizingDialog.h"

namespace {

enum : UINT { IDD_TEST_OFFICIELS = 9391, IDC_CODE1 = 101, IDC_NOM1 = 102, IDC_NATION1 = 103, IDC_CODE2 = 104,
              IDC_NOM2 = 105, IDC_AUTRE = 106 };

// Five of the six edits form the two officials' slots. IDC_AUTRE belongs to neither, so focusing
// it gives the search a field it has to refuse.
DialogTemplate OfficialsTemplate() {
  DialogTemplate t;
  t.id = IDD_TEST_OFFICIELS;
  t.caption = "Officiels";
  t.cx = 260;
  t.cy = 60;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  t.controls = {
      {IDC_CODE1, "Edit", "", edit, 4, 4, 40, 12},    {IDC_NOM1, "Edit", "", edit, 48, 4, 120, 12},
      {IDC_NATION1, "Edit", "", edit, 172, 4, 30, 12}, {IDC_CODE2, "Edit", "", edit, 4, 20, 40, 12},
      {IDC_NOM2, "Edit", "", edit, 48, 20, 120, 12},  {IDC_AUTRE, "Edit", "", edit, 4, 40, 60, 12},
  };
  return t;
}
// Built during static initialisation, so the template is registered before a test constructs a
// COfficials with its id.
const DialogTemplateRegistration kOfficialsReg(OfficialsTemplate());

// A dialog of two officials, the second without a nation field.
class COfficials : public CResizingDialog {
 public:
  COfficials(CBase* base, OfficialSearchOptions options)
      : CResizingDialog(IDD_TEST_OFFICIELS, nullptr), m_search(this, base, options) {
    m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &COfficials::OnSearch));
  }
  // Slots are added here and not in the constructor because GetDlgItem can find the edits only
  // once the dialog window exists. The null third field of the second slot means its nation has
  // nowhere to go.
  BOOL OnInitDialog() override {
    CResizingDialog::OnInitDialog();
    m_search.AddSlot(GetDlgItem(IDC_CODE1), GetDlgItem(IDC_NOM1), GetDlgItem(IDC_NATION1));
    m_search.AddSlot(GetDlgItem(IDC_CODE2), GetDlgItem(IDC_NOM2), nullptr);
    return TRUE;
  }
  void OnSearch() { m_search.OnSearchOfficial(); }
  COfficialSearch m_search;
};

class OfficialSearchTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns from that function only, so it has to
    // be tested here before the inserts use the database.
    if (IsSkipped() || HasFatalFailure()) return;
    // Season 2027: a licence lapsed before 1 October 2026 is marked.
    Run({"Insert Into Coureur (Code_coureur, Nom, Prenom, Code_comite, Date_validite) Values "
         "('VSN101', 'DUPONT', 'Jean', 'MB', '2026/10/01')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Code_comite, Date_validite) Values "
         "('VSN102', 'DURAND', 'Luc', '18', '2026/09/30')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Code_comite, Date_validite) Values "
         "('VSN103', 'DUVAL', 'Marc', '21', null)",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Code_comite) Values ('FIS104', 'DUPRE', 'Paul', 'MB')"});
    ASSERT_NO_FATAL_FAILURE(Event("ALP", {""}));
  }
  // Edits the Evenement record in place. Leaving out `liste` sets Code_liste to null, which is the
  // state that makes a search requiring a list refuse.
  void SetEntity(const char* entite, const char* liste = nullptr) {
    CSqlRecord& r = base().GetTable("Evenement")->GetRecord();
    r.SetString("Code_entite", entite);
    if (liste) r.SetString("Code_liste", liste);
    else r.GetValue("Code_liste")->SetNull();
  }
  // Runs the dialog with the options; `act` gets its driver.
  void RunOfficials(OfficialSearchOptions options, std::function<void(DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Officiels", [&](HWND w) {
      DialogDriver d(w);
      act(d, user);
      d.Press(VK_ESCAPE);
    });
    COfficials dialog(&base(), options);
    dialog.DoModal();
  }
};

TEST_P(OfficialSearchTest, ByLicenceNumberWithTheNationOfEachOption) {
  // The first option demands a Code_liste on the event, the second chooses how the nation is
  // derived, and the third turns on the " (D)" marker for a lapsed licence.
  const OfficialSearchOptions alpine{false, OfficialNation::ByEntity, true};
  const OfficialSearchOptions nordic{true, OfficialNation::Committee, false};
  const OfficialSearchOptions homologation{true, OfficialNation::ByEntityNoExceptions, false};
  const struct {
    OfficialSearchOptions options;
    const char* entite;
    const char* code;
    const char* name;
    const char* nation;
  } cases[] = {
      {alpine, "FIS", "101", "DUPONT Jean", "FRA"},
      {alpine, "FIS", "102", "DURAND Luc (D)", "AND"},
      {alpine, "FIS", "103", "DUVAL Marc", "MON"},
      {alpine, "VSN", "102", "DURAND Luc (D)", "18"},
      {nordic, "FIS", "102", "DURAND Luc", "18"},
      {homologation, "FIS", "102", "DURAND Luc", "FRA"},
      {homologation, "VSN", "103", "DUVAL Marc", "21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entite) + " " + c.code);
    // A list is set for every case because the nordic and homologation options refuse to search
    // without one.
    SetEntity(c.entite, "12");
    RunOfficials(c.options, [&](DialogDriver& d, TestUser&) {
      d.TypeInto(IDC_CODE1, c.code);
      d.Focus(IDC_CODE1);
      d.Press(VK_F3);
      EXPECT_EQ(d.Text(IDC_CODE1).str(), c.code) << "the code as typed";
      EXPECT_EQ(d.Text(IDC_NOM1).str(), c.name);
      EXPECT_EQ(d.Text(IDC_NATION1).str(), c.nation);
      // The slot without a nation field takes the name only.
      d.TypeInto(IDC_CODE2, c.code);
      d.Press(VK_F3);
      EXPECT_EQ(d.Text(IDC_NOM2).str(), c.name);
    });
  }
}

TEST_P(OfficialSearchTest, RefusalsChangeNothing) {
  SetEntity("FIS");
  RunOfficials({true, OfficialNation::Committee, false}, [&](DialogDriver& d, TestUser& user) {
    d.TypeInto(IDC_CODE1, "101");
    user.Expect(IDOK, W("Aucune Liste Support Sélectionnée ! , Recherche impossible !!!"));
    d.Press(VK_F3);
    // The same message comes up from a field outside the slots, which shows that the missing list
    // is checked before the focused field.
    d.Focus(IDC_AUTRE);
    user.Expect(IDOK, W("Aucune Liste Support Sélectionnée ! , Recherche impossible !!!"));
    d.Press(VK_F3);
    EXPECT_EQ(d.Text(IDC_NOM1).str(), "");
  });
  // Code_liste is still null here, but with the first option false the search goes past that check
  // and reaches the refusals that depend on the field.
  RunOfficials({false, OfficialNation::ByEntity, true}, [&](DialogDriver& d, TestUser& user) {
    d.Focus(IDC_AUTRE);
    user.Expect(IDOK, "Zone de Recherche Incorrecte !");
    d.Press(VK_F3);
    d.Focus(IDC_CODE1);
    user.Expect(IDOK, W("Zone de Recherche Vide , Recherche Annulée !"));
    d.Press(VK_F3);
    d.Focus(IDC_NOM1);
    user.Expect(IDOK, W("Zone de Recherche Vide , Recherche Annulée !"));
    d.Press(VK_F3);
    // Name and nation are filled beforehand so that a failed lookup which cleared or overwrote
    // them would show in the final checks.
    d.TypeInto(IDC_NOM1, "GARDE");
    d.TypeInto(IDC_NATION1, "ITA");
    d.TypeInto(IDC_CODE1, "999");
    user.Expect(IDOK, "Aucun coureur n'existe avec le code 999 ! ");
    d.Press(VK_F3);
    // The row exists as FIS104, but a typed number is matched within the VSN prefix, so 104 is
    // reported as not found.
    d.TypeInto(IDC_CODE1, "104");
    user.Expect(IDOK, "Aucun coureur n'existe avec le code 104 ! ");  // a licensee of another family
    d.Press(VK_F3);
    EXPECT_EQ(d.Text(IDC_NOM1).str(), "GARDE");
    EXPECT_EQ(d.Text(IDC_NATION1).str(), "ITA");
  });
}

TEST_P(OfficialSearchTest, ByNameThroughThePicker) {
  SetEntity("FIS");
  RunOfficials({false, OfficialNation::ByEntity, true}, [&](DialogDriver& d, TestUser& user) {
    // Only DURAND begins with DUR, yet the picker still opens: a single match is not taken without
    // confirmation.
    d.TypeInto(IDC_NOM1, "DUR");
    user.ExpectDialog("Recherche", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    d.Press(VK_F3);
    EXPECT_EQ(d.Text(IDC_CODE1).str(), "") << "cancelled: nothing changes";
    EXPECT_EQ(d.Text(IDC_NOM1).str(), "DUR");
    d.TypeInto(IDC_NOM1, "DU");
    user.ExpectDialog("Recherche", [](HWND w) {
      CGridAdherent& picker = DialogOf<CGridAdherent>(w);
      // DUPONT, DURAND and DUVAL make the three; DUPRE also begins with DU but is stored as
      // FIS104.
      ASSERT_EQ(picker.m_table->GetNbRows(), 3) << "the licensees of the prefix VSN whose name begins with DU";
      const int row = picker.m_table->FindRow(picker.m_table->FindColumn("Code_coureur"), "VSN102");
      ASSERT_GE(row, 0);
      // The row is looked up by code, so the test does not depend on the picker's sort order. F2
      // then accepts the selected row.
      picker.m_grid.m_selectedRow = row;
      DialogDriver(w).Press(VK_F2);
    });
    d.Press(VK_F3);
    EXPECT_EQ(d.Text(IDC_CODE1).str(), "102") << "the number without its prefix";
    EXPECT_EQ(d.Text(IDC_NOM1).str(), "DURAND Luc (D)");
    EXPECT_EQ(d.Text(IDC_NATION1).str(), "AND");
  });
}

}  // namespace

NIVALO_SQLITE_ONLY(OfficialSearchTest);
