// Profile and file functions. Templates come from outside, so what they
// write stays inside the data folder: a profile or file name that would
// land anywhere else is refused.
#include <map>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"

namespace {

constexpr int kProfileBuffer = 1024;

// Open files are shared by all reports of the process, not kept per report. The map owns them, so
// a file that is never closed by CloseFile stays open until the program ends.
std::map<int32_t, std::unique_ptr<CStdioFile>>& Files() {
  static std::map<int32_t, std::unique_ptr<CStdioFile>> files;
  return files;
}
// Incremented before use, so the first handle is 1 and 0 remains free to mean failure in OpenFile.
int32_t g_nextHandle = 0;

bool HasDirectory(const CString& name) { return name.Find('\\') >= 0 || name.Find('/') >= 0; }

// A name without a folder is taken from the template's folder.
CString ResolveName(CSqlReport& report, const CString& name) {
  // No separator is added, so the template folder has to end with one.
  return HasDirectory(name) ? name : report.GetEnv().GetTemplateFolder() + name;
}

// Tidies a path as text only, without asking the file system: "/data/a/../b//c" becomes
// "/data/b/c". Only '/' separates parts, and the result starts with '/' and never ends with one.
std::string Lexical(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    const std::string part = path.substr(i, j - i);
    if (part == "..") {
      // A ".." with nothing left to remove is dropped, so a path cannot climb above the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out;
}

}  // namespace

// Judges the path in the form ForWriting gives it, with both sides tidied first; otherwise a ".."
// after the data folder's name would still match the prefix.
bool IsWritableByTemplates(const CString& path) {
  for (int i = 0; i < path.GetLength(); ++i)
    if (static_cast<unsigned char>(path[i]) < 32) return false;
  if (path.IsEmpty()) return false;
  const std::string target = Lexical(Paths::ForWriting(path));
  // The final slash keeps a neighbour out: for the folder "/data", the target "/data2/x" does not
  // begin with "/data/".
  const std::string data = Lexical(Paths::DataFolder()) + "/";
  // Strictly longer, so the data folder itself is not a valid target.
  return target.size() > data.size() && target.compare(0, data.size(), data) == 0;
}

namespace {

// index is the place of the optional file name: 3 for whole values, 4 for sub-values. Without it
// the extension is appended to the template's full path, not put in place of the old one.
CString ProfileFile(CSqlReport& report, const ReportArgs& args, size_t index) {
  return args.size() > index ? ResolveName(report, ArgString(args, index)) : report.GetTemplatePath() + ".ini";
}

CString ReadProfile(const CString& file, const CString& section, const CString& key) {
  // "(null)" marks a missing key, so callers can tell it from one that exists with an empty value.
  // A stored text "(null)" therefore also reads as missing.
  CString v = IniDocument::Open(file)->GetString(section, key, "(null)");
  // Values are read up to 1023 characters; the rest is cut off.
  return v.Left(kProfileBuffer - 1);
}

ResultPtr RefuseWrite(CSqlReport& r, CSqlReportBand* b, const char* name, const CString& file) {
  r.RecordError(CString("Fonction ") + name + " : écriture refusée hors du dossier de données : "_w + file, b);
  // Answers 0, as a failed write does; only the recorded error tells the two apart.
  return MakeLongResult(0);
}

ResultPtr FnGetProfileString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 3) return WrongArguments(r, b, "GetProfileString");
  const CString v = ReadProfile(ProfileFile(r, a, 3), ArgString(a, 0), ArgString(a, 1));
  // The default replaces a missing key only; an empty value is returned empty.
  return MakeStringResult(v == "(null)" ? ArgString(a, 2) : v);
}

ResultPtr FnGetProfileInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 3) return WrongArguments(r, b, "GetProfileInt");
  return MakeLongResult(IniDocument::Open(ProfileFile(r, a, 3))->GetInt(ArgString(a, 0), ArgString(a, 1), ArgLong(a, 2)));
}

ResultPtr WriteProfileValue(CSqlReport& r, ReportArgs& a, CSqlReportBand* b, const char* name, const CString& value) {
  const CString file = ProfileFile(r, a, 3);
  // The test runs on the resolved name and before the document is opened, so a refused file is not
  // touched.
  if (!IsWritableByTemplates(file)) return RefuseWrite(r, b, name, file);
  return MakeLongResult(IniDocument::Open(file)->WriteString(ArgString(a, 0), ArgString(a, 1), value) ? 1 : 0);
}

ResultPtr FnWriteProfileString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 3) return WrongArguments(r, b, "WriteProfileString");
  return WriteProfileValue(r, a, b, "WriteProfileString", ArgString(a, 2));
}

ResultPtr FnWriteProfileInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 3) return WrongArguments(r, b, "WriteProfileInt");
  CString v;
  // Stored as decimal text, so both write functions share one path.
  v.Format("%d", ArgLong(a, 2));
  return WriteProfileValue(r, a, b, "WriteProfileInt", v);
}

// The sub-value "name=" of a value: from after its first occurrence to the
// next "|" (or the end); false when the name does not occur.
bool FindSubValue(const CString& value, const CString& name, CString& sub) {
  const int at = value.Find(name + "=");
  if (at < 0) return false;
  // Skips the name and its "=". In "a=1|b=2", "b=" is found at 4, so start is 6, and with no bar
  // after it the sub-value is "2".
  const int start = at + name.GetLength() + 1;
  const int bar = value.Find('|', start);
  sub = bar < 0 ? value.Mid(start) : value.Mid(start, bar - start);
  return true;
}

ResultPtr FnGetProfileSubString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 4) return WrongArguments(r, b, "GetProfileSubString");
  const CString v = ReadProfile(ProfileFile(r, a, 4), ArgString(a, 0), ArgString(a, 1));
  CString sub;
  if (v == "(null)" || !FindSubValue(v, ArgString(a, 2), sub)) return MakeStringResult(ArgString(a, 3));
  return MakeStringResult(sub);
}

ResultPtr FnGetProfileSubInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 4) return WrongArguments(r, b, "GetProfileSubInt");
  const CString v = ReadProfile(ProfileFile(r, a, 4), ArgString(a, 0), ArgString(a, 1));
  CString sub;
  // The default serves when either the key or the sub-value is missing. A sub-value that is
  // present but not a number goes to ReadLeadingInt instead.
  if (v == "(null)" || !FindSubValue(v, ArgString(a, 2), sub)) return MakeLongResult(ArgLong(a, 3));
  return MakeLongResult(ReadLeadingInt(sub));
}

// Rewrites one item inside the stored value and leaves the others in place. A sub-value should
// hold no "|", since reading stops at the first one.
ResultPtr WriteSub(CSqlReport& r, ReportArgs& a, CSqlReportBand* b, const char* name, const CString& subValue) {
  const CString file = ProfileFile(r, a, 4);
  if (!IsWritableByTemplates(file)) return RefuseWrite(r, b, name, file);
  CString v = ReadProfile(file, ArgString(a, 0), ArgString(a, 1));
  if (v == "(null)") v.Empty();
  const CString item = ArgString(a, 2);
  int at = v.Find(item + "=");
  if (at >= 0) {
    const int bar = v.Find('|', at);
    // Removes the item with its bar, or all the rest when no bar follows. In "a=1|b=2|c=3|" item b
    // starts at 4 with its bar at 7, so 4 characters go; writing 9 then gives "a=1|b=9|c=3|".
    v.Delete(at, bar < 0 ? v.GetLength() - at : bar - at + 1);
  } else {
    // A new item goes to the front; its closing bar separates it from what was there.
    at = 0;
  }
  v.Insert(at, item + "=" + subValue + "|");
  return MakeLongResult(IniDocument::Open(file)->WriteString(ArgString(a, 0), ArgString(a, 1), v) ? 1 : 0);
}

ResultPtr FnWriteProfileSubString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 4) return WrongArguments(r, b, "WriteProfileSubString");
  return WriteSub(r, a, b, "WriteProfileSubString", ArgString(a, 3));
}

ResultPtr FnWriteProfileSubInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 4) return WrongArguments(r, b, "WriteProfileSubInt");
  CString v;
  v.Format("%d", ArgLong(a, 3));
  return WriteSub(r, a, b, "WriteProfileSubInt", v);
}

ResultPtr FnOpenFile(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "OpenFile");
  // Resolved once, so the name that is tested is the very name that is opened.
  const CString name = ResolveName(r, ArgString(a, 0));
  const unsigned mode = static_cast<unsigned>(ArgLong(a, 1));
  // Any one of these flags makes the open count as a write; modes without them skip the folder
  // test.
  const bool writes = (mode & (CFile::modeWrite | CFile::modeReadWrite | CFile::modeCreate)) != 0;
  if (writes && !IsWritableByTemplates(name)) {
    r.RecordError("Fonction OpenFile : écriture refusée hors du dossier de données : "_w + name, b);
    return MakeLongResult(0);
  }
  auto file = std::make_unique<CStdioFile>();
  // A file that cannot be opened answers 0 without recording an error, so the template has to test
  // the handle.
  if (!file->Open(name, mode)) return MakeLongResult(0);
  const int32_t handle = ++g_nextHandle;
  Files()[handle] = std::move(file);
  return MakeLongResult(handle);
}

// Expects at least one argument, which the callers check first. An unknown or already closed
// handle gives null, which they report as wrong arguments.
CStdioFile* HandleArg(const ReportArgs& a) {
  auto it = Files().find(ArgLong(a, 0));
  return it == Files().end() ? nullptr : it->second.get();
}

ResultPtr FnWriteFile(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CStdioFile* f = a.size() == 2 ? HandleArg(a) : nullptr;
  if (!f) return WrongArguments(r, b, "WriteFile");
  try {
    f->WriteString(ArgString(a, 1));
  } catch (const CFileException&) {
    // A failed write is recorded, but the file stays open and its handle valid.
    r.RecordError("Fonction WriteFile : écriture impossible dans " + f->GetFilePath(), b);
  }
  return nullptr;
}

// One line without its line end; the empty text at the end of the file.
ResultPtr FnReadFile(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CStdioFile* f = a.size() == 1 ? HandleArg(a) : nullptr;
  if (!f) return WrongArguments(r, b, "ReadFile");
  CString line;
  try {
    // An empty line and the end of the file give the same text, so a template cannot tell them
    // apart from the result. A read error is treated as the end.
    if (!f->ReadString(line)) line.Empty();
  } catch (const CFileException&) {
    line.Empty();
  }
  return MakeStringResult(line);
}

ResultPtr FnCloseFile(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  // The count is tested before the argument is read; a wrong count and an unknown handle both end
  // up as end().
  auto it = a.size() == 1 ? Files().find(ArgLong(a, 0)) : Files().end();
  if (it == Files().end()) return WrongArguments(r, b, "CloseFile");
  // An exception while closing is swallowed so that the entry is still erased and the handle does
  // not stay in use.
  try {
    it->second->Close();
  } catch (const CFileException&) {
  }
  Files().erase(it);
  return nullptr;
}

ResultPtr FnGetPathApp(CSqlReport&, ReportArgs&, CSqlReportBand*) { return MakeStringResult(Paths::AppFolder()); }

}  // namespace

// The last argument of the profile entries is the optional file name, which is why their two
// counts differ by one. In the Int variants the value or default is typed as a number, while the
// names remain strings.
void AddProfileFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, n = kValueNone;
  rows.insert(rows.end(), {
      {"GetProfileString", FnGetProfileString, 3, 4, Signature(s, {s, s, s, s})},
      {"GetProfileInt", FnGetProfileInt, 3, 4, Signature(i, {s, s, i, s})},
      {"WriteProfileString", FnWriteProfileString, 3, 4, Signature(i, {s, s, s, s})},
      {"WriteProfileInt", FnWriteProfileInt, 3, 4, Signature(i, {s, s, i, s})},
      {"GetProfileSubString", FnGetProfileSubString, 4, 5, Signature(s, {s, s, s, s, s})},
      {"GetProfileSubInt", FnGetProfileSubInt, 4, 5, Signature(i, {s, s, s, i, s})},
      {"WriteProfileSubString", FnWriteProfileSubString, 4, 5, Signature(i, {s, s, s, s, s})},
      {"WriteProfileSubInt", FnWriteProfileSubInt, 4, 5, Signature(i, {s, s, s, i, s})},
      {"OpenFile", FnOpenFile, 2, 2, Signature(i, {s, i})},
      {"WriteFile", FnWriteFile, 2, 2, Signature(n, {i, s})},
      {"ReadFile", FnReadFile, 1, 1, Signature(s, {i})},
      {"CloseFile", FnCloseFile, 1, 1, Signature(n, {i})},
      {"GetPathApp", FnGetPathApp, 0, 0, Signature(s, {})},
  });
}
