// Report templates come from outside: every line is tokenised and evaluated
// by the four typed interpreters and by the report's evaluator, and the
// whole input is read as a template file whose bands are then built.
// Functions that write files, run other templates or talk to the user are
// left out of the evaluation: their guards have tests of their own, and a
// template they wrote could loop for ever.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/Paths.h"
#include "platform/UserInterface.h"
#include "reportlang/SqlReport.h"
#include "reportlang/TypedExpr.h"

namespace {

class SilentUser : public UserInterface {
 public:
  int MessageBox(const MessageBoxRequest& r) override { return MessageBoxDefault(r.type); }
};

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/nivalo-fuzz-XXXXXX";
    const char* made = mkdtemp(name);
    std::string f = made ? made : "/tmp";
    Paths::SetProgramFolder(CString(f.c_str()));
    Paths::SetDataFolder(CString((f + "/data").c_str()));
    static SilentUser user;
    SetCurrentUser(&user);
    return f;
  }();
  return folder;
}

bool Risky(const CString& line) {
  for (const char* word : {"PrintReport", "OpenFile", "WriteFile", "WriteProfile", "MessageBox", "SendMessage"})
    if (line.Find(word) >= 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  const CString text = InputText(data, size);
  CSqlBase base;
  CSqlReport report(nullptr, nullptr, &base, "fuzz", true);
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find('\n', start);
    if (end < 0) end = text.GetLength();
    const CString line = text.Mid(start, end - start);
    start = end + 1;
    CStringArray tokens;
    bool sql = false;
    TokenizeLine(tokens, line, sql);
    { CLongExpr e(tokens); e.GetValue(); }
    { CDoubleExpr e(tokens); e.GetValue(); }
    { CStringExpr e(tokens); e.GetValue(); }
    { CCmpExpr e(tokens); e.GetValue(); }
    if (!Risky(line))
      for (int type : {kTypeLong, kTypeDouble, kTypeString, kTypeCmp, kTypeAny}) report.Evaluate(nullptr, tokens, type);
  }
  const std::string path = folder + "/t.lyt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CSqlReport reader(nullptr, nullptr, &base, "fuzz", true);
  if (reader.ReadTemplate(path.c_str())) {
    std::vector<CString> names;
    for (const auto& s : reader.GetSections()) names.push_back(s.first);
    reader.BuildRowBands("ROW:");
    for (const CString& name : names) {
      CSqlReportBand band(name);
      reader.BuildBand(band);
    }
  }
  return 0;
}
