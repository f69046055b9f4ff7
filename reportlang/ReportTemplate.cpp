// Reading a template file, and the files it includes, into sections.
#include <unistd.h>

#include <algorithm>

#include "platform/Paths.h"
#include "platform/UserInterface.h"
#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"

// The reading state of one file; an included file starts afresh.
struct TemplateReading {
  // Null until the file's first section line. It points into m_sections, so that container must
  // keep its elements in place while other sections are added.
  std::vector<std::unique_ptr<CLineExpr>>* section = nullptr;
  // Set inside a PARAM: section, whose lines are kept whole as one token, with no Define, Include
  // or "&" handling.
  bool raw = false;
  bool sql = false;
  // True while a block comment opened on an earlier line is still open.
  bool comment = false;
};

namespace {

// More openings than this in one reading is a runaway of includes (a file
// that includes another twice, several levels deep, doubles at each level).
constexpr int kMaxFilesOpened = 1000;

// The absolute Linux path with "." and ".." resolved without the disk.
std::string Normalize(const std::string& path) {
  // A relative path is taken from the current directory. "/a/./b/../c" gives "/a/c", and ".." at
  // the root is dropped, so the result has one spelling per path and can be compared as text.
  std::string abs = path;
  if (abs.empty() || abs[0] != '/') {
    char cwd[4096];
    abs = std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + abs;
  }
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < abs.size()) {
    size_t j = abs.find('/', i);
    if (j == std::string::npos) j = abs.size();
    const std::string part = abs.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// Keeps the final slash: "/a/b/c.txt" gives "/a/b/". Inside depends on it, as without the slash
// "/a/bc/x" would count as being inside "/a/b".
std::string FolderOf(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string("/") : path.substr(0, cut + 1);
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// Everything the comments leave of the line.
CString StripComments(const CString& text, bool& comment) {
  CString out;
  int i = 0;
  const int n = text.GetLength();
  while (i < n) {
    if (comment) {
      const int end = text.Find("*/", i);
      // With no end on this line the rest is dropped, and the flag stays set for the next line.
      if (end < 0) break;
      comment = false;
      i = end + 2;
      continue;
    }
    const int block = text.Find("/*", i);
    const int line = text.Find("//", i);
    if (line >= 0 && (block < 0 || line < block)) {
      out += text.Mid(i, line - i);
      break;
    }
    if (block >= 0) {
      out += text.Mid(i, block - i);
      comment = true;
      i = block + 2;
      continue;
    }
    out += text.Mid(i);
    break;
  }
  return out;
}

}  // namespace

CString CSqlReport::ResolveTemplatePath(const CString& path, bool& allowed) {
  allowed = true;
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString resolved = path;
  // A path with a folder makes that folder the environment's current one, even before the check
  // below; a bare name is looked up in the current one. This is why ReadOneTemplate saves the
  // folder and puts it back when it refuses a file.
  if (cut >= 0)
    m_env->SetTemplateFolder(path.Left(cut + 1));
  else
    resolved = m_env->GetTemplateFolder() + path;
  const std::string native = Normalize(Paths::ToNative(resolved));
  // The outermost file sets the root folder; the files it includes, at whatever depth, must lie
  // below it.
  if (m_reading.empty()) {
    m_templateRoot = FolderOf(native);
  } else if (!Inside(native, m_templateRoot)) {
    allowed = false;
  }
  return resolved;
}

bool CSqlReport::ReadTemplate(const char* path) { return ReadOneTemplate(path); }

bool CSqlReport::ReadOneTemplate(const CString& given) {
  const CString folderBefore = m_env->GetTemplateFolder();
  bool allowed = true;
  const CString path = ResolveTemplatePath(given, allowed);
  const std::string native = Normalize(Paths::ToNative(path));
  if (!allowed) {
    m_env->SetTemplateFolder(folderBefore);
    RecordError("Include refusé hors du dossier des modèles : "_w + given);
    return false;
  }
  // m_reading holds just the files now being read, outermost first. A file may thus be included
  // twice in a row, but not from within itself, directly or through others.
  if (std::find(m_reading.begin(), m_reading.end(), native) != m_reading.end()) {
    m_env->SetTemplateFolder(folderBefore);
    RecordError("Include refusé : le fichier s'inclut lui-même : "_w + path);
    return false;
  }
  // Counts the openings of the whole reading, nested ones too: the 1000th passes and the 1001st is
  // refused. The count goes back to zero when the outermost file ends.
  if (++m_filesOpened > kMaxFilesOpened) {
    m_env->SetTemplateFolder(folderBefore);
    RecordError("Include refusé : trop de fichiers lus (plus de 1000) : "_w + path);
    return false;
  }
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
    ShowMessageBox("Lecture du fichier " + path + " Impossible !", "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  // The index goes into the position of each line, from which RecordError finds the path again.
  const int fileIndex = m_files.Add(path);
  m_reading.push_back(native);
  TemplateReading reading;
  CString line;
  int lineNumber = 0;
  try {
    while (file.ReadString(line)) ProcessLine(line, reading, fileIndex, ++lineNumber);
  } catch (const CFileException&) {
    // A file that stops reading midway keeps what was read.
  }
  m_reading.pop_back();
  if (m_reading.empty()) m_filesOpened = 0;
  file.Abort();
  return true;
}

void CSqlReport::ProcessLine(CString text, TemplateReading& reading, int fileIndex, int lineNumber) {
  CString position;
  // File index and line number, such as "2|15". RecordError splits it at the bar, and the
  // statement keeps a copy for errors found once reading is over.
  position.Format("%d|%d", fileIndex, lineNumber);
  m_position = position;
  text = StripComments(text, reading.comment);
  text.Trim(" \t");
  if (text.IsEmpty()) return;
  auto tokens = std::make_unique<CLineExpr>();
  tokens->m_position = position;
  if (reading.raw) {
    tokens->Add(text);
  } else if (TokenizeLine(*tokens, text, reading.sql) == 0) {
    return;
  }
  const CString first = (*tokens)[0];
  if (first == "Define" && !reading.raw) {
    // "Define X a b" has four tokens and stores "a b" under X; at least one token must follow the
    // name.
    if (tokens->GetSize() > 2)
      m_defines[(*tokens)[1]] = JoinTokens(*tokens, 2);
    else
      RecordError("Define Invalide : " + text);
    return;
  }
  if (first == "Include" && !reading.raw) {
    CString name = tokens->GetSize() == 2 ? (*tokens)[1] : CString();
    name.Trim(" \t");
    if (name.GetLength() > 2 && name[0] == '"' && name[name.GetLength() - 1] == '"') {
      ReadOneTemplate(name.Mid(1, name.GetLength() - 2));
      // The included file moved m_position to its own lines; errors after it must name this line
      // again.
      m_position = position;
      return;
    }
    RecordError("Include Invalide : " + text);
  }
  if (!m_defines.empty() && !reading.raw) {
    bool replaced = false;
    for (int i = 0; i < tokens->GetSize(); ++i) {
      // Only a whole token equal to a defined name is replaced, and a replacement is not searched
      // for further names.
      auto it = m_defines.find((*tokens)[i]);
      if (it != m_defines.end()) {
        (*tokens)[i] = it->second;
        replaced = true;
      }
    }
    if (replaced) {
      // A definition may hold several tokens, so the line is joined and split anew. It gets its
      // own sql flag, which leaves the reading's flag as it was.
      text = JoinTokens(*tokens);
      bool sql = false;
      TokenizeLine(*tokens, text, sql);
      if (tokens->GetSize() == 0) return;
    }
  }
  // Tested for raw lines too, since this is what ends a PARAM: section. "[Param:List]" opens
  // "PARAM:LIST" in raw mode; a section name met again empties what the earlier one held.
  if (text[0] == '[') {
    const int close = text.Find(']', 1);
    if (close > 0) {
      CString name = text.Mid(1, close - 1);
      name.MakeUpper();
      auto& section = m_sections[name];
      section.clear();
      reading.section = &section;
      reading.raw = name.Find("PARAM:") == 0;
      return;
    }
  }
  // A continuation line adds its tokens to the previous statement, which keeps the position of its
  // first line. With no statement before it, the line is dropped.
  if ((*tokens)[0] == "&" && !reading.raw) {
    if (reading.section && !reading.section->empty()) {
      CLineExpr& last = *reading.section->back();
      for (int i = 1; i < tokens->GetSize(); ++i) last.Add((*tokens)[i]);
    }
    return;
  }
  if (reading.section) reading.section->push_back(std::move(tokens));
}

CString CSqlReport::GetSectionValue(const char* section, const char* key) {
  auto it = m_sections.find(section);
  if (it == m_sections.end()) return CString();
  auto& lines = it->second;
  for (auto l = lines.begin(); l != lines.end(); ++l) {
    const CLineExpr& line = **l;
    // Needs at least "key = value". The line is removed once read, so a second call finds the next
    // line with that key or nothing, and lines nobody consumed remain for the later steps of the
    // run.
    if (line.GetSize() > 2 && line[0] == key && line[1] == "=") {
      const CString value = line.GetSize() == 3 ? line[2] : JoinTokens(line, 2);
      lines.erase(l);
      return value;
    }
  }
  return CString();
}

int32_t CSqlReport::GetReportInt(const char* key, int32_t defaultValue) {
  const CString value = GetSectionValue("REPORT", key);
  return value.IsEmpty() ? defaultValue : ReadLeadingInt(value);
}
