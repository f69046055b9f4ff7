// Every shipped layout's columns fit between the page's margins, in the
// row font the documents print them with.
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/documents/DocumentsFixture.h"

namespace {

// A document of the layout's name, measured and not printed.
class LayoutProbe : public CReportCourse {
 public:
  LayoutProbe(const CString& name, CSqlTableChrono* table, CWnd* parent)
      : CReportCourse(name, "", table, parent, false, nullptr, true) {}
  // The columns side by side with their gaps, and the printable width.
  int Columns() {
    int width = 0;
    for (int i = 0; i < m_columns.GetSize(); ++i) width += ColumnWidth(*m_columns[i]) + (i > 0 ? m_gap : 0);
    return width;
  }
  int Page() const { return Resolve(RIGHTMARGIN) - Resolve(LEFTMARGIN); }
};

// The sections of a layout file that list columns.
std::vector<std::string> LayoutSections(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> sections;
  std::string line, section;
  const std::regex header("^\\[([^\\]]+)\\]");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, header)) section = m[1];
    else if (!section.empty() && line.rfind("col1=", 0) == 0) sections.push_back(section);
  }
  return sections;
}

class ShippedLayouts : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
};

TEST_F(ShippedLayouts, EveryColumnFitsInsideTheMargins) {
  int checked = 0;
  for (const char* file : {"EDITION.INI", "EDITIONN.INI"}) {
    const std::vector<std::string> sections = LayoutSections(std::string(NIVALO_PROGRAM_DIR) + "/" + file);
    EXPECT_FALSE(sections.empty()) << file;
    for (const std::string& s : sections) {
      // The Nordic layouts are read for names beginning "NOR_".
      if ((std::string(file) == "EDITIONN.INI") != (s.rfind("NOR_", 0) == 0)) continue;
      auto t = Results();
      LayoutProbe probe(s.c_str(), t.get(), m_parent.get());
      if (!probe.GetDocument()) continue;
      EXPECT_LE(probe.Columns(), probe.Page()) << file << " [" << s << "]";
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
