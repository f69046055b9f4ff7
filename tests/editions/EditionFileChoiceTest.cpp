// Which files an edition reads: the context and band files of an edition
// in a file of its own (menu type 3) and of the type's files, and the band
// flags of the definition.
#include "editions/EditionChrono.h"

#include "frame/Base.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlText.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

// A base whose event is of the activity, without a database.
void Activity(CBase& base, const char* activite) {
  // The values go into the current record of each table and no row is added.
  auto* evenement = new CSqlTable("Evenement");
  evenement->AddColumn(new CSqlField(new CSqlString, "Code_activite"));
  evenement->GetRecord().SetString("Code_activite", activite);
  base.AddTable(evenement);
  auto* epreuve = new CSqlTable("Epreuve");
  epreuve->AddColumn(new CSqlField(new CSqlString, "Code_discipline"));
  epreuve->GetRecord().SetString("Code_discipline", "SL");
  base.AddTable(epreuve);
}

TEST(EditionFileChoice, AnEditionInAFileOfItsOwn) {
  ProgramFolder prog;
  // The type's file supplies both a context name and a header, each with a value of its own, so
  // the checks can tell which file an answer came from.
  prog.Write("Edition/ALPIN.INI", "[CONTEXT]\nFILENAME=CxtA\n[Header]\nCell1='Du type'|0,0||\n");
  prog.Write("Edition/CxtA.INI", "[MARGIN]\nLEFT=61\n");
  CBase alpine;
  Activity(alpine, "ALP");
  // This base has no event table, hence no activity that could lead to a type file.
  CBase none;
  struct Case {
    const char* text;
    CBase* base;
    const char* context;   // relative to the program folder; "THIS": the definition
    const char* header;    // the header cell read
  } cases[] = {
      {"[CONTEXT]\nFILENAME=this\n[MARGIN]\nLEFT=77\n[EDITION]\n", &alpine, "THIS", "'Du type'"},
      {"[CONTEXT]\nFILENAME=_AUTO_\n[EDITION]\n", &alpine, "Edition/CxtA.INI", "'Du type'"},
      {"[CONTEXT]\nFILENAME=CxtB\n[EDITION]\nHeaderFileName=THIS\n[Header]\nCell1='Du fichier'|0,0||\n", &alpine,
       "Edition/CxtB.INI", "'Du fichier'"},
      {"[EDITION]\n", &alpine, "Edition/CxtA.INI", "'Du type'"},  // no key: the type file's context
      {"[EDITION]\n", &none, "Edition/CxtDefault.INI", ""},       // no type, no key: the default
  };
  for (const Case& c : cases) {
    // The same path is rewritten on each turn, so the edition has to be built after the write.
    prog.Write("Perso/Edition1.txt", c.text);
    CEditionChrono list("EDITION", c.base, prog.Path("Perso/Edition1.txt"), 3, nullptr);
    // "THIS" can't be joined to the program folder like the other names: it means the definition's
    // own path.
    const CString expected = CString(c.context) == "THIS" ? prog.Path("Perso/Edition1.txt") : prog.Path(c.context);
    EXPECT_EQ(list.m_context.GetFileName(), expected) << c.text;
    // The header is chosen apart from the context: with FILENAME=this it still comes from the
    // type's file, and only HeaderFileName=THIS takes it from the definition.
    EXPECT_EQ(list.m_header.GetCellText("Ref", 0), c.header) << c.text;
  }
  // The loop left its last definition in the file, so the first one is written again. A left
  // margin of 77, against 61 in CxtA, proves that the margins too are read from the definition.
  prog.Write("Perso/Edition1.txt", "[CONTEXT]\nFILENAME=this\n[MARGIN]\nLEFT=77\n[EDITION]\n");
  CEditionChrono own("EDITION", &alpine, prog.Path("Perso/Edition1.txt"), 3, nullptr);
  EXPECT_EQ(own.m_context.GetLeft(), 77);
  // "_AUTO_" whose type file names no context takes the default one.
  prog.Write("Edition/ALPIN.INI", "[CONTEXT]\nFILENAME=\n");
  prog.Write("Perso/Edition1.txt", "[CONTEXT]\nFILENAME=_AUTO_\n[EDITION]\n");
  CEditionChrono automatic("EDITION", &alpine, prog.Path("Perso/Edition1.txt"), 3, nullptr);
  EXPECT_EQ(automatic.m_context.GetFileName(), prog.Path("Edition/CxtDefault.INI"));
}

TEST(EditionFileChoice, HeaderFlagsOfTheDefinition) {
  ResetWindowLayer();
  // A fixed measurer keeps the layout independent of the fonts installed.
  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope{&fixed};
  ProgramFolder prog;
  struct Case {
    // An empty "Header=" counts like an absent key, so the header stays on; only 0 turns it off.
    const char* keys;
    bool loaded;
    bool everyPage;
  } cases[] = {{"Header=0\n", false, false}, {"Header=\n", true, false}, {"", true, false},
               {"HeaderAllPages=1\n", true, true}};
  struct Rows : public CEditionInterface {
    using CEditionInterface::CEditionInterface;
    void EveryRow() override {
      // Enough rows to run past one page; on a single page, a header printed once and one printed
      // on every page would give the same count.
      for (int i = 0; i < 120; ++i) PrintBand(m_main, "EVERYROW", true);
    }
  };
  for (const Case& c : cases) {
    // The keys are inserted before Cell1, which places them in section [A] and not in [Header].
    prog.Write("Edition/LISTE.INI", std::string("[A]\nTitle=Essai\n") + c.keys +
                                        "Cell1='Ligne'|L|10c|||\n[Header]\nCell1='Entete'|0,0,max,||\n");
    CBase base;
    Rows report(&base);
    report.Load(prog.Path("Edition/LISTE.INI"), "A");
    EXPECT_EQ(report.m_header.GetCellCount() > 0, c.loaded) << c.keys;
    TempDir out;
    CLytReportEnv env;
    env.m_pdfFile = out.file("liste.pdf").c_str();
    ASSERT_TRUE(report.Print(env));
    const int pages = PdfPageCount(out.file("liste.pdf"));
    // Stops here if the list fits on one page, since the count below would then prove nothing.
    ASSERT_GT(pages, 1);
    const std::string text = PdfText(out.file("liste.pdf"));
    int headers = 0;
    // Counts the occurrences by searching again from one character after the last hit.
    for (size_t at = text.find("Entete"); at != std::string::npos; at = text.find("Entete", at + 1)) ++headers;
    // On a list of three pages, for example, the three outcomes are 0, 1 and 3 headers.
    EXPECT_EQ(headers, !c.loaded ? 0 : (c.everyPage ? pages : 1)) << c.keys;
  }
  OpenPreviews().RemoveAll();
  ResetWindowLayer();
}

}  // namespace
