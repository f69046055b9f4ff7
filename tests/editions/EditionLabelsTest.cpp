// Label sheets: the places of the labels on the pages, and the grid counts
// that the definition may not set below 1.
#include "editions/EditionChronoEtiquette.h"

#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

// The defaulted comparison lets a test check page, x and y in one expectation.
struct Place {
  int page, x, y;
  bool operator==(const Place&) const = default;
};

// Records where each label starts.
class Labels : public CEditionChronoEtiquette {
 public:
  using CEditionChronoEtiquette::CEditionChronoEtiquette;
  // Called for each label; it reads the engine's page, counted from 1, and its cursor.
  void AfterLabel() override {
    places.push_back({m_engine->GetCurrentPage(), m_engine->m_cursorX, m_engine->m_cursorY});
  }
  std::vector<Place> places;
};

class LabelSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    // Twelve labels overflow the default sheet of ten by two, which forces a second page.
    for (int i = 1; i <= 12; ++i) {
      table.GetRecord().SetString("Nom", ("Nom" + std::to_string(i)).c_str());
      table.AddRow();
    }
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  // Writes the context and the definition, prints, and returns the recorded places. The keys land
  // inside [ETIQ], ahead of the cell.
  std::vector<Place> Print(const std::string& keys, bool* ran = nullptr) {
    // The first page and the following ones get the same margins, so a label has the same place on
    // any page.
    prog.Write("Edition/CxtE.INI", "[MARGIN]\nLEFTFIRST=100\nTOPFIRST=100\nLEFT=100\nTOP=100\n");
    prog.Write("Edition/ETIQ.INI", "[CONTEXT]\nFILENAME=CxtE\n[ETIQ]\n" + keys + "Cell1=Nom|Nom|20|||\n");
    Labels labels("ETIQ", &base, prog.Path("Edition/ETIQ.INI"), 1, &table);
    CLytReportEnv env;
    env.m_pdfFile = out.file("etiquettes.pdf").c_str();
    labels.Print(env);
    // Read before the return because the generator is local; a null engine means the print was
    // never opened.
    if (ran) *ran = labels.GetEngine() != nullptr;
    return labels.places;
  }
  FixedTextMeasurer fixed;
  // Holds the address of the measurer, which must therefore be declared before it and outlive it.
  ScopedTextMeasurer scope{&fixed};
  ProgramFolder prog;
  TempDir out;
  CBase base;
  CSqlTableChrono table = MemoryTable({"Nom:c"});
};

TEST_F(LabelSheets, TenLabelsAPageByDefaultLeftToRightThenDown) {
  const auto places = Print("");
  ASSERT_EQ(places.size(), 12u);
  // A4 portrait 2100 x 2970: labels 1050 wide, 594 high, inset by the margins.
  EXPECT_EQ(places[0], (Place{1, 100, 100}));
  EXPECT_EQ(places[1], (Place{1, 1150, 100}));
  EXPECT_EQ(places[2], (Place{1, 100, 694}));
  // Two columns of five rows: index 9 is row 4, column 1, so y is 4 x 594 + 100 = 2476.
  EXPECT_EQ(places[9], (Place{1, 1150, 4 * 594 + 100}));
  EXPECT_EQ(places[10], (Place{2, 100, 100}));
  EXPECT_EQ(places[11], (Place{2, 1150, 100}));
  EXPECT_EQ(PdfPageCount(out.file("etiquettes.pdf")), 2);
}

TEST_F(LabelSheets, ThreeColumnsOfEightRows) {
  const auto places = Print("EtiqRow=8\nEtiqCol=3\n");
  ASSERT_EQ(places.size(), 12u);
  // 2100 / 3 = 700, 2970 / 8 = 371: label 5 in row 1, column 1.
  EXPECT_EQ(places[4], (Place{1, 800, 471}));
  // Index 11 is row 11 / 3 = 3 and column 11 % 3 = 2, at 1500, 1213. The row height 371.25 is
  // truncated to 371 before it is multiplied.
  EXPECT_EQ(places[11], (Place{1, 100 + 2 * 700, 100 + 3 * 371}));
  EXPECT_EQ(PdfPageCount(out.file("etiquettes.pdf")), 1) << "exactly full pages leave no empty one";
}

TEST_F(LabelSheets, GridCountsBelowOneAreRefused) {
  for (const char* keys : {"EtiqRow=0\n", "EtiqCol=-2\n"}) {
    // A new user for each pass, so each bad key has to raise the message itself.
    TestUser user;
    user.Expect(IDOK, "Le nombre de lignes et de colonnes d'étiquettes doit être d'au moins 1 !"_w);
    // Starts as true, so the check below passes only if Print has set it to false.
    bool ran = true;
    EXPECT_TRUE(Print(keys, &ran).empty()) << keys;
    EXPECT_FALSE(ran) << "nothing opened";
  }
}

}  // namespace
