// The xml, pdf and xls libraries: documents written by scripts, read back
// as a reader would, and handles that outlive their object.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/lua/LuaFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

// Each test runs a Lua chunk in a report, has the script leave its findings in globals, and
// compares these with Global once the chunk has ended. What reaches the disk is checked
// separately, by reading the raw bytes or by passing the file to an outside program through
// Capture. A script therefore has to save its document before the C++ half of the test looks at
// the file. The table of refused handles goes through Outcome instead, which turns a run into one
// string and leaves its report in a field for further checks.
class LuaFiles : public LuaTest {
 protected:
  static std::string Read(const std::string& path) {
    // Binary mode keeps the bytes as written, which the UTF-8 searches need. A file that can't be
    // opened gives an empty string, so a search in it fails with npos.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the chunk in a fresh report; "" when it ran, else the first line
  // of the error shown.
  std::string Outcome(const std::string& chunk) {
    CLuaReport* report = Load("");
    const bool ran = Run(report, chunk);
    // This is checked after a failed run as well as a good one, so an error path that leaves
    // something behind shows up too. It is an EXPECT because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    EXPECT_EQ(Top(report), 0) << chunk;
    last = report;
    // The "?" keeps a failure without any shown line apart from "", which means success.
    return ran ? "" : (Lines(report).empty() ? "?" : Lines(report)[0]);
  }
  // The report of the latest Outcome call, null before the first one. The class only keeps the
  // pointer and doesn't free it.
  CLuaReport* last = nullptr;
};

TEST_F(LuaFiles, AnXmlDocumentIsBuiltReadAndSaved) {
  const std::string file = dir.file("absent.xml");
  CLuaReport* report = Load("");
  // The raw string is closed and reopened around the path, which lands inside a single-quoted Lua
  // string; a quote or backslash in the path would change the script.
  ASSERT_TRUE(Run(report, R"(
    local doc = xml.New(')" + file + R"(')
    local root = xml.GetRootElement(doc)
    rootName = xml.GetElementName(root)
    local club = xml.FindElementZ(root, 'Club', 1)
    same = xml.FindElementZ(root, 'CLUB') == club
    xml.AddVariable(club, 'nom', 'Élan')
    xml.AddContent(club, 'Équipe')
    local c = xml.GetContents(club)[1]
    content = xml.GetContentValue(c)
    local v = xml.GetVariables(club)[1]
    attribute = xml.GetVariableName(v) .. '=' .. xml.GetVariableValue(v)
    found = xml.FindVariableZ(club, v) == v
    local child = xml.NewElement(club, 'Membre')
    children = xml.GetChildrenNum(club) .. #xml.GetChildren(child)
    kept = xml.RemoveElement(club, -1) .. xml.RemoveElement(club, 1) .. xml.RemoveElement(club, 0)
    sound = xml.IntegrityTest(doc)
    xml.Save(doc)
    xml.Delete(doc)
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "rootName"), "root") << "a missing file gives a new document";
  // The search with a third argument of 1 created 'Club'; searching for 'CLUB' without it must
  // find that same element, so case is ignored and both calls give equal handles.
  EXPECT_EQ(Global(report, "same"), "true");
  EXPECT_EQ(Global(report, "content"), "Équipe");
  EXPECT_EQ(Global(report, "attribute"), "nom=Élan");
  EXPECT_EQ(Global(report, "found"), "true");
  // Two counts joined as text, not the number ten: one child under the club, none under the new
  // member.
  EXPECT_EQ(Global(report, "children"), "10");
  // RemoveElement returns how many children remain and counts from 0. With one child, -1 and 1 are
  // out of range and leave 1 each; 0 removes it and leaves 0, hence "110".
  EXPECT_EQ(Global(report, "kept"), "110");
  EXPECT_EQ(Global(report, "sound"), "true");
  const std::string text = Read(file);
  EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos) << text;
  // A hex escape takes in every hex digit that follows, so these literals work because 'q' and 'l'
  // aren't hex digits. A letter from a to f there would need the string split.
  EXPECT_NE(text.find("\xC3\x89quipe"), std::string::npos) << text;
  EXPECT_NE(text.find("nom=\"\xC3\x89lan\""), std::string::npos) << text;
}

// Every text a script puts into a document (element and attribute names,
// values, contents, names created by a search) is written as the UTF-8 the
// file declares, and reads back as the script wrote it.
TEST_F(LuaFiles, AccentedTextsMakeAValidFileThatReadsBackTheSame) {
  const std::string file = dir.file("accents.xml");
  CLuaReport* report = Load("");
  // The document is saved, deleted and opened again from the same path, so the values read come
  // from the file and not from the objects that wrote them.
  ASSERT_TRUE(Run(report, R"(
    local doc = xml.New(')" + file + R"(')
    local root = xml.GetRootElement(doc)
    local e = xml.NewElement(root, 'Épreuve')
    xml.AddVariable(e, 'lieu', 'Orcières & <Merlette>')
    xml.AddVariable(e, 'catégorie', 'Cadet')
    xml.AddContent(e, 'Géant')
    xml.FindElementZ(root, 'Réserve', 1)
    xml.FindVariableZ(e, 'année', 1)
    xml.Save(doc)
    xml.Delete(doc)
    doc = xml.New(')" + file + R"(')
    root = xml.GetRootElement(doc)
    e = xml.FindElementZ(root, 'Épreuve')
    local v = xml.GetVariables(e)
    read = xml.GetElementName(e) .. '|' .. xml.GetVariableName(v[1]) .. '=' .. xml.GetVariableValue(v[1]) .. '|' ..
           xml.GetVariableName(v[2]) .. '|' .. xml.GetVariableName(xml.FindVariableZ(e, 'année')) .. '|' ..
           xml.GetContentValue(xml.GetContents(e)[1]) .. '|' .. xml.GetElementName(xml.GetChildren(root)[2])
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "read"), "Épreuve|lieu=Orcières & <Merlette>|catégorie|année|Géant|Réserve");
  // Starts at a value other than success, so a status that was never set can't pass.
  int status = -1;
  const std::string verdict = Capture("xmllint --noout " + Quoted(file) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << verdict << Read(file);
  EXPECT_EQ(Top(report), 0);
}

TEST_F(LuaFiles, FreedHandlesAreRefusedWithAScriptError) {
  // No chunk saves to xmlFile, so each xml.New on it starts from a new document and the cases
  // don't depend on their order.
  const std::string xmlFile = dir.file("d.xml"), pdfFile = dir.file("d.pdf"), xlsFile = dir.file("d.xls");
  struct Case {
    std::string chunk;
    const char* error;
  } cases[] = {
      {"local d = xml.New('" + xmlFile + "') xml.Delete(d) xml.GetRootElement(d)", "invalid handle xml document"},
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) xml.Delete(d) xml.GetElementName(r)",
       "invalid handle xml element"},
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) local c = xml.NewElement(r, 'a') "
       "local g = xml.NewElement(c, 'b') xml.RemoveAllElements(r) xml.AddContent(g, 'x')",
       "invalid handle xml element"},
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) xml.SetRootElement(d, xml.NewElement()) "
       "xml.GetChildren(r)",
       "invalid handle xml element"},
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) xml.AddContent(r, 'a') "
       "local c = xml.GetContents(r)[1] assert(xml.RemoveContent(r, 0) == 0) xml.GetContentValue(c)",
       "invalid handle xml content"},
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) xml.AddVariable(r, 'a', '1') "
       "local v = xml.GetVariables(r)[1] xml.RemoveAllVariables(r) xml.GetVariableName(v)",
       "invalid handle xml variable"},
      // Only what goes loses its handle: the next item moved down keeps it.
      {"local d = xml.New('" + xmlFile + "') local r = xml.GetRootElement(d) xml.AddVariable(r, 'a', '1') "
       "xml.AddVariable(r, 'b', '2') local v = xml.GetVariables(r)[2] assert(xml.RemoveVariable(r, 0) == 1) "
       "assert(xml.RemoveVariable(r, 5) == 1) assert(xml.GetVariableName(v) == 'b') xml.RemoveAllContents(r)",
       ""},
      {"local d = xml.New('" + xmlFile + "') xml.SetRootElement(d, xml.GetRootElement(d))",
       "element already in a document"},
      {"local d = xml.New('" + xmlFile + "') xml.GetElementName(d)", "invalid handle xml element"},
      {"local p = pdf.New() pdf.AddPage(p) pdf.SaveAs(p, '" + pdfFile + "') pdf.SaveAs(p, '" + pdfFile + "')",
       "invalid handle pdf document"},
      {"local p = pdf.New() local page = pdf.AddPage(p) pdf.SaveAs(p, '" + pdfFile + "') pdf.PageStroke(page)",
       "invalid handle pdf page"},
      {"pdf.PageStroke({})", "invalid handle pdf page"},
      {"local b = xls.New() local s = xls.GetWorksheet(b, 0) local c = xls.Cell(s, 0, 0) xls.Close(b) "
       "xls.SetString(c, 'x')",
       "invalid handle xls cell"},
      {"local b = xls.New() xls.Close(b) xls.SaveAs(b, '" + xlsFile + "')", "invalid handle xls workbook"},
      {"local m = rdi.CreateMenu() rdi.CloseMenu(m) rdi.AppendMenu(m, rdi.MF_STRING, 1, 'x')", "wrong handle menu"},
      {"rdi.AppendMenu(nil, rdi.MF_SEPARATOR)", "wrong handle menu"},
      {"xml.Delete(nil) xls.Close(nil) rdi.CloseMenu(nil) x = xml.GetRootElement(nil)", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(c.chunk), c.error) << c.chunk;
    // A refused handle ends the chunk only; the report's Lua machine must stay open afterwards.
    EXPECT_TRUE(last->GetMachine()->IsOpen());
  }
}

TEST_F(LuaFiles, APdfIsPlacedInCentimetresFromTheTopLeft) {
  const std::string file = KeptOutput("lua-pdf.pdf");
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, R"(
    local doc = pdf.New()
    local page = pdf.AddPage(doc)
    pdf.PageSetSize(page, 'a3', 'PORTRAIT')
    local font = pdf.GetFont(doc, 'times-bold')
    fontsSame = pdf.GetFont(doc, 'Arial') == pdf.GetFont(doc, 'Helvetica')
    pdf.PageSetFontAndSize(page, font, 12.7)
    pdf.PageTextOut(page, 2, 2, 'Résultats')
    pdf.PageTextRect(page, 2, 4, 19, 6, 'À droite', 'Right')
    pdf.PageSetLineWidth(page, 0.05)
    pdf.PageMoveTo(page, 2, 7)
    pdf.PageLineTo(page, 19, 7)
    pdf.PageStroke(page)
    pdf.PageDrawImage(page, 'image.jpeg', 1, 1, 1, 1)
    pdf.SaveAs(doc, ')" + file + R"(')
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "fontsSame"), "true") << "a name outside the fourteen gives Helvetica";
  EXPECT_EQ(PdfPageCount(file), 1);
  const std::string info = Capture("pdfinfo " + Quoted(file));
  // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm gives 841.89. A real A3 page would be
  // 841.89 wide.
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << "a3 in lower case is A4: " << info;
  EXPECT_NE(Capture("pdffonts " + Quoted(file)).find("Times-Bold"), std::string::npos);
  // The text's bounding box: its left at 2 cm (56.69 pt), its baseline
  // 2 cm below the top.
  const std::string box = Capture("pdftotext -bbox " + Quoted(file) + " -");
  // The search stops after two decimals, leaving open how many more digits pdftotext prints.
  const size_t at = box.find("xMin=\"56.69");
  EXPECT_NE(at, std::string::npos) << box;
  EXPECT_NE(box.find(">R\xC3\xA9sultats<"), std::string::npos) << box;
  // The bounding box output puts each word in an element of its own, so the whole phrase 'À
  // droite' would not be found.
  EXPECT_NE(box.find("droite"), std::string::npos) << box;
}

// A libharu error is shown in a box with its numbers and the script goes
// on: the document still saves.
TEST_F(LuaFiles, APdfErrorIsShownAndTheScriptGoesOn) {
  const std::string file = dir.file("erreur.pdf");
  // The expected box is registered before the run, because it appears while the script is drawing.
  user.Expect(IDOK, "PDF ERROR: error_no=1017");
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, "local doc = pdf.New() local page = pdf.AddPage(doc) "
                          "pdf.PageDrawImage(page, '" + dir.file("absente.png") + "', 1, 1, 1, 1) "
                          "pdf.SaveAs(doc, '" + file + "') after = true"))
      << Lines(report)[1];
  // The assignment is the chunk's last statement, so it proves that the script got past both the
  // failed image and the save.
  EXPECT_EQ(Global(report, "after"), "true");
  EXPECT_EQ(PdfPageCount(file), 1);
  EXPECT_EQ(Top(report), 0);
}

TEST_F(LuaFiles, AWorkbookHoldsItsSheetsCellsWidthsAndMerges) {
  const std::string file = KeptOutput("lua-workbook.xls");
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, R"(
    local book = xls.New()
    local first = xls.GetWorksheet(book, 0)
    xls.SetString(xls.Cell(first, 0, 0), 'Coureur')
    xls.SetInteger(xls.Cell(first, 1, 0), 3.9)
    xls.SetDouble(xls.Cell(first, 1, 1), 12.25)
    xls.SetColWidth(first, 0, 5120)
    xls.MergeCells(first, 2, 0, 1, 3)
    local named = xls.AddWorksheet(book, 'Clubs')
    xls.SetString(xls.Cell(named, 0, 0), 'Élan')
    xls.AddWorksheet(book, 1)
    xls.RenameWorksheet(book, 0, 'Liste')
    missing = xls.GetWorksheet(book, 7)
    sameCell = xls.Cell(first, 1, 0) == xls.Cell(first, 1, 0)
    xls.SaveAs(book, ')" + file + R"(')
    xls.Close(book)
  )")) << Lines(report)[1];
  // An index past the last sheet gives nil rather than a script error.
  EXPECT_EQ(Global(report, "missing"), "nil");
  EXPECT_EQ(Global(report, "sameCell"), "true");
  // The Python code sits in a double-quoted shell argument, so it uses single quotes throughout.
  // xlrd fills in the column widths and merged ranges only with formatting_info=True.
  const std::string read = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; b=xlrd.open_workbook(sys.argv[1], formatting_info=True); "
      "print([s.name for s in b.sheets()]); s=b.sheet_by_index(0); print(s.cell_value(0,0), s.cell_value(1,0), "
      "s.cell_value(1,1)); print(s.colinfo_map[0].width); print(s.merged_cells); "
      "print(b.sheet_by_name('Clubs').cell_value(0,0))\" " +
      Quoted(file) + " 2>&1");
  // The sheet added at index 1 pushes 'Clubs' to third place. 3.9 is cut to 3, not rounded to 4,
  // and xlrd returns numbers as floats. The merge given as row 2, column 0, 1 row, 3 columns reads
  // back as (2, 3, 0, 3), since xlrd's end row and column are exclusive.
  EXPECT_EQ(read,
            "['Liste', 'Feuil2', 'Clubs']\n"
            "Coureur 3.0 12.25\n"
            "5120\n"
            "[(2, 3, 0, 3)]\n"
            "Élan\n");
}

}  // namespace
