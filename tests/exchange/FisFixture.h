// What the FIS XML tests share: the results fixture's database, the export
// of the current event to a file, and xmllint's verdict on it against the
// system's schema of the format.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "exchange/xml/XmlDocument.h"
#include "host/SampleCompetition.h"
#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"

// xmllint's messages, empty when the file is valid against the schema
// (the FIS results' unless another is named).
inline std::string SchemaErrors(const std::string& path, const char* schema = NIVALO_FIS_SCHEMA) {
  std::string command = std::string("xmllint --noout --relaxng '") + schema + "' '" + path + "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "xmllint could not be started";
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int rc = pclose(pipe);
  return rc == 0 ? std::string() : out;
}

class FisTest : public ResultsTest {
 protected:
  // Exports the event to out.xml of the test's folder (a race named by its
  // nation and codex to its own file beside it), answering the empty codex
  // box of as many races; the job's lines stay in m_lines.
  bool Export(int code, int emptyCodexRaces) {
    base().LoadEvenement(code);
    base().LoadEpreuves(code);
    TestUser user;
    for (int i = 0; i < emptyCodexRaces; ++i) user.Expect(IDOK, "Codex Vide");
    CImportation job(nullptr, &base());
    job.SetFileName(m_path.c_str());
    bool ok = job.WriteFisresults();
    m_lines = job.GetProgress() ? job.GetProgress()->GetLines() : std::vector<JobLine>();
    return ok;
  }

  TempDir m_dir;
  std::string m_path = m_dir.file("out.xml");
  std::vector<JobLine> m_lines;
};

// The text of the first element of that name under the element, "" when absent.
inline std::string Child(XmlElement* e, const char* name) {
  XmlElement* c = e ? e->FindElementZ(name) : nullptr;
  XmlContent* content = c ? c->GetContent(0) : nullptr;
  return content ? content->GetElementName().str() : std::string();
}

// The rows of a query, each as its cells joined by "|".
inline std::vector<std::string> Rows(CSqlEngine& engine, const std::string& sql) {
  std::vector<std::string> out;
  std::unique_ptr<CSqlTable> t(engine.SelectTable(sql.c_str()));
  if (!t) return {"query failed: " + sql};
  for (int r = 0; r < t->GetNbRows(); ++r) {
    std::string line;
    for (int c = 0; c < t->GetNbColumns(); ++c) line += std::string(c ? "|" : "") + t->GetStringAt(c, r).str();
    out.push_back(line);
  }
  return out;
}
