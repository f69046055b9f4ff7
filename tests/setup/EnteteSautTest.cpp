// The jumping race header: the hill values and the compensation factor,
// the points per minute of a Nordic combined jump, and the gate platforms,
// which are race 1's "PLT" rows only and are saved with the header and the
// number of jumps all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "setup/EnteteSaut.h"
#include "setup/ParamVsn.h"
#include "tests/setup/SetupFixture.h"

namespace {

// Fixture for the jumping header. A test first calls JumpingEvent, which builds m_owner on the
// activity it is given, then RunHeader, which opens the header on that owner. Rows a test stores
// itself go in between, so that the header finds them on opening.
class JumpingHeader : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it is tested
    // here before the database is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    Run({"Insert Into PointMetre (Lg_mini, Lg_maxi, Valeur) Values (100, 130, 1.8)",
         "Insert Into PointMetre (Lg_mini, Lg_maxi, Valeur) Values (131, 200, 1.2)",
         "Insert Into PointMinute (Ordre, Piste, Point, Point_sec) Values (1, 'HS100', 15, 0.066667)"});
    m_host = std::make_unique<HostWindow>();
  }
  void TearDown() override {
    // The owner was built with pointers to the host window and the database, so it goes first,
    // then the host, then the base fixture.
    m_owner.reset();
    m_host.reset();
    SetupTest::TearDown();
  }
  void JumpingEvent(const std::string& activite, const std::string& discipline) {
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(activite, {"", ""}));
    Run({"Update Epreuve Set Code_discipline = '" + discipline + "'"});
    // The discipline was written straight to the database. The cached races are read again before
    // the owner is built, or it would start from the old discipline.
    base().LoadEpreuves(1);
    m_owner = std::make_unique<CParamVsn>(m_host.get(), &base(), activite.c_str());
  }
  // DoModal returns only when the dialog closes, so the actions are registered beforehand and run
  // while it is open. F2 leaves the header open, so Escape ends it and the result is IDCANCEL even
  // after a good save.
  void RunHeader(std::function<void(CEnteteSaut&, DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Entête Course Saut"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CEnteteSaut>(w), d, user);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CEnteteSaut header(m_owner.get());
    EXPECT_EQ(header.DoModal(), IDCANCEL);
  }
  // Race 1's platforms as stored: code, label, distance, order.
  std::string Platforms() {
    return Rows("Select Code_param, Libelle_param, Valeur, Ordre From Evenement_Parametre Where Code_param Like 'PLT%' "
                "Order By Code_param");
  }
  std::string OtherParameters() {
    return Rows("Select Code_epreuve, Ordre, Code_param, Valeur From Evenement_Parametre Where Code_param Not Like "
                "'PLT%' Order By Code_epreuve, Ordre");
  }
  // The labels run against the codes on purpose: PLT01 is "03" with 300, PLT02 is "01" with 100,
  // PLT03 is "02" with 200. Sorting by label and sorting by code therefore give different lists.
  // NOTE_MAXI holds order 1 of race 1, so its platforms start at 2.
  void StorePlatforms() {
    Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart, Style) Values (1, 1, 'C', 'N')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (1, 1, 1, "
         "'NOTE_MAXI', '20')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (1, 2, 1, "
         "'LONGUEUR', '100')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Libelle_param, Valeur) "
         "Values (1, 1, 2, 'PLT01', '03', '300')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Libelle_param, Valeur) "
         "Values (1, 1, 3, 'PLT02', '01', '100')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Libelle_param, Valeur) "
         "Values (1, 1, 4, 'PLT03', '02', '200')"});
  }
  std::unique_ptr<HostWindow> m_host;
  std::unique_ptr<CParamVsn> m_owner;
};

TEST_P(JumpingHeader, TheHillValuesGiveTheCompensationFactor) {
  ASSERT_NO_FATAL_FAILURE(JumpingEvent("SAUT", "S"));
  RunHeader([&](CEnteteSaut&, DialogDriver& d, TestUser& user) {
    EXPECT_EQ(d.Text(IDC_SAUT_NOMBRE).str(), "2") << "two jumps by default";
    EXPECT_TRUE(d.IsChecked(IDC_SAUT_COMPETITION));
    // The steps share one open dialog, so each starts from what the last one left: the empty K at
    // the end keeps the 1.8 chosen for 120. The factors fit hs × pointMetre × 0.03, as 140 × 1.8 ×
    // 0.03 = 7.56 and 100 × 1.8 × 0.03 = 5.40.
    const struct {
      const char* k;
      const char* hs;
      const char* message;
      const char* pointMetre;
      const char* factor;
    } steps[] = {
        {"99", "140", "Valeur du Point K Incorrecte ! ", "", ""},  // the first K read: no factor either
        {"120", "140", nullptr, "1.8", "7.56"},
        {"150", "140", nullptr, "1.2", "5.04"},
        {"120", "", nullptr, "1.8", ""},
        {"", "100", nullptr, "1.8", "5.40"},  // an empty K leaves the choice
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.k) + " " + s.hs);
      d.TypeInto(IDC_SAUT_POINT_JURY, s.hs);
      d.TypeInto(IDC_SAUT_POINT_K, s.k);
      if (s.message) user.Expect(IDOK, s.message);
      // Moving the focus out of the K field brings the check and the choice of the metre value, so
      // the message is announced before this line and the value read after it. The next move
      // leaves the other field before the factor is read.
      d.Focus(IDC_SAUT_POINT_JURY);
      CString pm = d.Text(IDC_SAUT_POINT_METRE);
      pm.Trim();
      EXPECT_EQ(pm.str(), s.pointMetre);
      d.Focus(IDC_SAUT_METEO);
      EXPECT_EQ(d.Text(IDC_SAUT_FACTEUR).str(), s.factor);
    }
  });
}

TEST_P(JumpingHeader, PointsPerMinuteOnlyForANordicCombinedJump) {
  const struct {
    const char* activite;
    const char* discipline;
    bool enabled;
  } cases[] = {{"SAUT", "SCN", true}, {"CN", "S", true}, {"SAUT", "S", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.discipline);
    ASSERT_NO_FATAL_FAILURE(JumpingEvent(c.activite, c.discipline));
    RunHeader([&](CEnteteSaut& h, DialogDriver& d, TestUser&) {
      EXPECT_EQ(d.IsEnabled(IDC_SAUT_POINT_MINUTE), c.enabled);
      // Inside the lambda an ASSERT leaves the lambda alone, which is enough to keep the next line
      // from using a null table. The list is filled even where the field is disabled.
      ASSERT_TRUE(h.m_comboPointMinute.GetTable());
      EXPECT_EQ(h.m_comboPointMinute.GetTable()->GetNbRows(), 1);
    });
  }
}

TEST_P(JumpingHeader, OnlyRaceOnePlatformsAreShownAndRewritten) {
  ASSERT_NO_FATAL_FAILURE(JumpingEvent("SAUT", "S"));
  StorePlatforms();
  base().LoadTableEpreuve("Evenement_Parametre", 1, -1);
  const std::string others = OtherParameters();
  // The second pass opens on the fifty rows the first one saved and saves them again. The same
  // strings must come out both times, so the rows are replaced, not added to, and the order
  // numbers stay 2 to 51.
  for (int pass = 0; pass < 2; ++pass) {
    RunHeader([&](CEnteteSaut& h, DialogDriver& d, TestUser&) {
      EXPECT_TRUE(d.IsChecked(IDC_SAUT_COMPENSATION));
      EXPECT_TRUE(d.IsChecked(IDC_SAUT_ENTRAINEMENT));
      CSqlTable* platforms = h.GetPlatforms();
      ASSERT_EQ(platforms->GetNbRows(), 50);
      ASSERT_EQ(h.m_grid.GetRowCount(), 51) << "a heading row";
      EXPECT_EQ(platforms->GetString("Libelle_param", 0).str(), "01");
      EXPECT_EQ(platforms->GetString("Libelle_param", 49).str(), "50");
      EXPECT_EQ(platforms->GetString("Valeur", 0).str(), "100") << "in label order";
      EXPECT_EQ(platforms->GetString("Valeur", 2).str(), "300");
      // Done in the first pass only: after its save the fourth platform holds 123 and is no longer
      // null.
      if (pass == 0) {
        EXPECT_TRUE(platforms->IsNull("Valeur", 3));
        // Grid row 4 is table row 3, because the heading takes grid row 0. Column 0 is the label
        // and column 1 the value, of which "123abc" keeps the leading digits.
        h.m_grid.SetFocusCell(4, 0);
        h.m_grid.OnEditCell(4, 0, CPoint(-1, -1), VK_RETURN);
        EXPECT_FALSE(h.m_grid.IsEditing()) << "a label is not edited";
        h.m_grid.OnEndEditCell(4, 1, "123abc");
        EXPECT_EQ(platforms->GetString("Valeur", 3).str(), "123");
      }
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen());
    });
    const std::string stored = Platforms();
    // Two rows of 14 characters with their bars make 30, so the cut at 40 falls inside the third
    // row's value. The codes now follow the labels: PLT01 carries label 01 and its 100.
    EXPECT_EQ(stored.substr(0, 40), "PLT01,01,100,2|PLT02,02,200,3|PLT03,03,3") << "numbered after race 1's others";
    EXPECT_NE(stored.find("|PLT04,04,123,5|PLT05,05,,6|"), std::string::npos);
    EXPECT_EQ(stored.substr(stored.size() - 13), "|PLT50,50,,51");
    EXPECT_EQ(OtherParameters(), others) << "race 1's judging setting and race 2's parameter stay";
  }
  EXPECT_EQ(Column("Select Count(*) From Evenement_Parametre Where Code_param Like 'PLT%'"), "50");
  EXPECT_EQ(base().GetParametre("NOTE_MAXI", ""), "20") << "the cached parameters are not the platforms";
  EXPECT_EQ(Rows("Select Depart, Style, Equipe From Epreuve_Nordique"), "C,N,2");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "2|2");
  EXPECT_EQ(m_host->messages, (std::vector<UINT>{0x467, 0x467}));
}

TEST_P(JumpingHeader, WithoutCompensationThePlatformsStayAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(JumpingEvent("SAUT", "S"));
  StorePlatforms();
  const std::string before = Platforms();
  RunHeader([&](CEnteteSaut& h, DialogDriver& d, TestUser&) {
    // The stored platforms have the box ticked at opening, so this click clears it; the grid then
    // loses its table and the save must leave the platform rows alone.
    d.Click(IDC_SAUT_COMPENSATION);
    EXPECT_FALSE(d.IsEnabled(IDC_SAUT_PLATEFORMES));
    EXPECT_FALSE(h.m_grid.GetTable());
    d.Click(IDC_SAUT_COMPETITION);
    d.TypeInto(IDC_SAUT_NOMBRE, "3");
    d.Press(VK_F2);
  });
  EXPECT_EQ(Platforms(), before);
  EXPECT_EQ(Rows("Select Depart, Style, Equipe From Epreuve_Nordique"), " ,O,3");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "3|3");
}

TEST_P(JumpingHeader, ARefusedPlatformLeavesTheHeaderAndThePlatformsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(JumpingEvent("SAUT", "S"));
  StorePlatforms();
  // The refusal falls on the second platform, once PLT01 has been accepted, so the old rows come
  // back only if the whole save is rolled back. The trigger is written in each engine's own
  // dialect.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Evenement_Parametre When New.Code_param = 'PLT02' Begin Select "
         "Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Evenement_Parametre For Each Row Begin If New.Code_param = 'PLT02' "
         "Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  const std::string before = Platforms();
  RunHeader([&](CEnteteSaut&, DialogDriver& d, TestUser& user) {
    // A changed number of jumps makes a header or race written before the refusal visible in the
    // checks below.
    d.TypeInto(IDC_SAUT_NOMBRE, "3");
    user.Expect(IDOK, W("Enregistrement impossible : la plateforme 02 a été refusé(e) par la base de données, rien "
                        "n'a été écrit !"));
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
  });
  EXPECT_EQ(Platforms(), before);
  EXPECT_EQ(Rows("Select Depart, Style, Equipe From Epreuve_Nordique"), "C,N,");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "1|1");
  EXPECT_TRUE(m_host->messages.empty());
}

}  // namespace

NIVALO_BOTH_ENGINES(JumpingHeader);
