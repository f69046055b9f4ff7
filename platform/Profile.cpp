/*
 * Holds each INI file as a plain list of text lines and answers every lookup by scanning that
 * list, so a save can give back lines it did not touch. The usual path of a call is to lock the
 * document, let SyncLocked reread the file if its signature changed, find the section and the key
 * by index, then edit the lines and hand them to SaveLocked. Methods whose names end in Locked
 * expect the document's mutex to be held already. The registry gives one document per file through
 * weak pointers, while the profile functions keep a strong pointer to theirs.
 */
#include "platform/Profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/Files.h"
#include "platform/KeptFile.h"
#include "platform/Paths.h"

namespace {

CString Trimmed(const CString& s) {
  CString t = s;
  t.Trim(" \t\r\n\v\f");
  return t;
}

bool IsHeader(const CString& trimmed, CString& name) { return ReadIniSectionLine(trimmed, name); }

// The key of a key line, or false for a blank, comment or header line.
bool SplitKeyLine(const CString& line, CString& key, CString& value) {
  CString t = Trimmed(line);
  if (t.IsEmpty() || t[0] == ';' || t[0] == '[') return false;
  // The first "=" divides the line, so "a = b=c" gives the key "a" and the value "b=c".
  int eq = t.Find('=');
  if (eq < 0) return false;
  key = Trimmed(t.Left(eq));
  value = Trimmed(t.Mid(eq + 1));
  return true;
}

// One spelling of a file for the store registry.
std::string StoreKey(const CString& path) {
  // The key is made from the text alone: relative paths start at the current directory, "." and
  // ".." are folded away and letters are lowered. "x/../A.ini" and "a.INI" thus share one store.
  // Links are not followed.
  std::filesystem::path p(Paths::ToNative(path));
  std::error_code ec;
  if (p.is_relative()) p = std::filesystem::current_path(ec) / p;
  CString folded(cp1252::FromUtf8(p.lexically_normal().string()));
  folded.MakeLower();
  return folded.str();
}

// Guards the registry map. Its weak pointers let a document go once its last user drops it.
std::mutex g_registryMutex;
std::map<std::string, std::weak_ptr<IniDocument>>& Registry() {
  static std::map<std::string, std::weak_ptr<IniDocument>> r;
  return r;
}

// Guards the profile's name and store. It is not recursive, so a function that holds it must not
// call another one that takes it.
std::mutex g_profileMutex;
// Built on first use: the application object sets the profile name while the
// library's globals are still being constructed, in an order the link decides.
struct ProfileState {
  CString name;
  // The profile store stays alive between calls so that it is read only once.
  std::shared_ptr<IniDocument> store;
};
ProfileState& Profile() {
  static ProfileState state;
  return state;
}

}  // namespace

bool ReadIniSectionLine(const CString& line, CString& name) {
  const CString t = Trimmed(line);
  if (t.IsEmpty() || t[0] != '[') return false;
  const int close = t.Find(']');
  if (close < 0) return false;
  // After "]" only blanks and a comment: a line such as "[a]=b" is a key.
  const CString rest = Trimmed(t.Mid(close + 1));
  if (!rest.IsEmpty() && rest[0] != ';') return false;
  // For "[ Main ] ; x" the "]" is at index 7, so Mid(1, 6) gives " Main ", trimmed to "Main".
  name = Trimmed(t.Mid(1, close - 1));
  return true;
}

// Lookup and insertion happen under one lock, so two threads that open the same file at once get
// the same document. An entry whose document has gone is overwritten with a new one.
std::shared_ptr<IniDocument> IniDocument::Open(const CString& path) {
  std::string key = StoreKey(path);
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto& registry = Registry();
  if (auto it = registry.find(key); it != registry.end())
    if (auto doc = it->second.lock()) return doc;
  auto doc = std::make_shared<IniDocument>(path);
  registry[key] = doc;
  return doc;
}

bool IniDocument::FileExists() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  return m_signature.exists;
}

// Looks at the file that reading would open at this moment. When a first write puts a copy in the
// data folder, the device or inode changes and the store notices. Anything but a regular file
// counts as missing.
IniDocument::Signature IniDocument::ReadSignature() const {
  Signature sig;
  struct stat st {};
  if (::stat(Paths::ForReading(m_path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    sig.exists = true;
    sig.device = st.st_dev;
    sig.inode = st.st_ino;
    sig.size = static_cast<unsigned long long>(st.st_size);
    sig.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return sig;
}

void IniDocument::SyncLocked() {
  // The signature is taken before the file is read. If someone changes the file during the read,
  // the signature kept is the older one, and the next call reads again.
  Signature sig = ReadSignature();
  if (m_loaded && sig == m_signature) return;
  m_lines.clear();
  CStdioFile f;
  if (sig.exists && f.Open(m_path, CFile::modeRead)) {
    CString line;
    m_byteOrderMark = false;
    while (f.ReadString(line)) {
      // The mark is looked for only while no line is stored yet, that is in the first line. It is
      // cut off so that a header there still begins with "[".
      if (m_lines.empty() && line.Left(3) == "\xEF\xBB\xBF") {
        m_byteOrderMark = true;
        line = line.Mid(3);
      }
      // A text of the system never holds a zero byte: kept, it would cut the
      // line wherever it is read or written as a C string, and the cut line
      // could read back as a header of its own.
      line.Remove('\0');
      m_lines.push_back(line);
    }
  }
  m_loaded = true;
  m_signature = sig;
}

bool IniDocument::SaveLocked() {
  // Written whole or not at all: a failed write never leaves half a profile.
  const bool ok = Files::WriteKept(m_path, [this](CStdioFile& f) {
    if (m_byteOrderMark) f.WriteString("\xEF\xBB\xBF");
    for (const CString& line : m_lines) {
      f.WriteString(line);
      f.WriteString("\n");
    }
    return true;
  }, CFile::typeText);
  // Taking the signature of the file just written keeps the next sync from rereading our own
  // change. After a failed write the old signature stays, so the edited lines remain in use until
  // a sync finds a different one.
  if (ok) m_signature = ReadSignature();
  return ok;
}

std::vector<CString> IniDocument::GetLines() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  return m_lines;
}

// There is no sync first, since every line is replaced anyway. Marking the store as loaded keeps
// the next sync from reading merely because nothing had been read before.
bool IniDocument::SetLines(std::vector<CString> lines) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines = std::move(lines);
  for (CString& line : m_lines) line.Remove('\0');  // as when read
  m_loaded = true;
  return SaveLocked();
}

// The scan goes on past the match to find where the section stops. With "[A]", "x=1", "[B]" and
// the section "a" it returns 0 and sets end to 2. A second header of the same name also ends the
// section. When nothing matches, end is the number of lines.
int IniDocument::FindSectionLocked(const char* section, int& end) const {
  int n = static_cast<int>(m_lines.size());
  int first = -1;
  CString name;
  CString wanted = Trimmed(section ? section : "");
  for (int i = 0; i < n; ++i) {
    if (!IsHeader(Trimmed(m_lines[i]), name)) continue;
    if (first >= 0) {
      end = i;
      return first;
    }
    if (name.CompareNoCase(wanted) == 0) first = i;
  }
  end = n;
  return first;
}

// Searches from first up to but not including end; callers pass header + 1 so that the header
// itself is left out. A null key is looked up as an empty one.
int IniDocument::FindKeyLocked(int first, int end, const char* key) const {
  CString wanted = Trimmed(key ? key : ""), k, v;
  for (int i = first; i < end; ++i)
    if (SplitKeyLine(m_lines[i], k, v) && k.CompareNoCase(wanted) == 0) return i;
  return -1;
}

bool IniDocument::HasKey(const char* section, const char* key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  int end;
  int header = FindSectionLocked(section, end);
  return header >= 0 && FindKeyLocked(header + 1, end, key) >= 0;
}

CString IniDocument::GetString(const char* section, const char* key, const char* defaultValue) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  int end;
  int header = FindSectionLocked(section, end);
  int at = header >= 0 ? FindKeyLocked(header + 1, end, key) : -1;
  if (at < 0) return CString(defaultValue ? defaultValue : "");
  CString k, v;
  SplitKeyLine(m_lines[at], k, v);
  int len = v.GetLength();
  // The length test keeps a lone quote from serving as both the opening and the closing one. Only
  // the outer pair goes: '"a"' reads as "a" with its double quotes.
  if (len >= 2 && (v[0] == '"' || v[0] == '\'') && v[len - 1] == v[0]) v = v.Mid(1, len - 2);
  return v;
}

int IniDocument::GetInt(const char* section, const char* key, int defaultValue) {
  // Presence is asked first because a key without digits must give 0, and only an absent key gives
  // the default. Each of the two calls takes the lock for itself.
  if (!HasKey(section, key)) return defaultValue;
  CString v = GetString(section, key);
  // Leading digits with an optional sign; anything else reads as 0.
  const char* s = v.GetString();
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  // The loop stops once n is above 2^31, so at most one digit is added beyond the int range and n
  // cannot overflow. "99999999999" stops at 9999999999 and is clamped to 2147483647; "-12abc"
  // gives -12.
  long long n = 0;
  while (*s >= '0' && *s <= '9' && n <= 0x80000000LL) n = n * 10 + (*s++ - '0');
  if (negative) n = -n;
  if (n > 0x7FFFFFFFLL) n = 0x7FFFFFFFLL;
  if (n < -0x80000000LL) n = -0x80000000LL;
  return static_cast<int>(n);
}

bool IniDocument::WriteString(const char* section, const char* key, const char* value) {
  if (!section || !key) return false;
  // This must come before the lock: DeleteKey takes the same mutex, and locking it twice in one
  // thread would hang.
  if (!value) return DeleteKey(section, key);
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  CString keyText = Trimmed(key);
  int end;
  int header = FindSectionLocked(section, end);
  if (header < 0) {
    m_lines.push_back(CString("[") + Trimmed(section) + "]");
    m_lines.push_back(keyText + "=" + value);
    return SaveLocked();
  }
  int at = FindKeyLocked(header + 1, end, key);
  if (at >= 0) {
    CString k, v;
    SplitKeyLine(m_lines[at], k, v);
    // The key keeps the spelling it has in the file, and the value is written as given, untrimmed.
    // If the line comes out the same, the file is not touched.
    CString line = k + "=" + value;
    if (line == m_lines[at]) return true;
    m_lines[at] = line;
    return SaveLocked();
  }
  // After the section's last key line: blank lines and comments that end a
  // section usually lead into the next one.
  int insert = end;
  // Given "[S]", "a=1", "", "; next", "[T]", end is 4 and insert steps back to 2, so the new key
  // follows "a=1". The bound at header + 1 keeps the key below its header when the section has no
  // keys.
  while (insert > header + 1) {
    CString t = Trimmed(m_lines[insert - 1]);
    if (!t.IsEmpty() && t[0] != ';') break;
    --insert;
  }
  m_lines.insert(m_lines.begin() + insert, keyText + "=" + value);
  return SaveLocked();
}

bool IniDocument::DeleteKey(const char* section, const char* key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  int end;
  int header = FindSectionLocked(section, end);
  int at = header >= 0 ? FindKeyLocked(header + 1, end, key) : -1;
  // A key or section that is not there counts as deleted, and nothing is written.
  if (at < 0) return true;
  m_lines.erase(m_lines.begin() + at);
  return SaveLocked();
}

bool IniDocument::DeleteSection(const char* section) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  int end;
  int header = FindSectionLocked(section, end);
  if (header < 0) return true;
  // The line at end is the next header, or the end of the list, and stays. If the name occurs
  // again further down, that later section is the one found from now on.
  m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
  return SaveLocked();
}

std::vector<CString> IniDocument::GetSectionNames() {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  std::vector<CString> names;
  CString name;
  for (const CString& line : m_lines)
    if (IsHeader(Trimmed(line), name)) names.push_back(name);
  return names;
}

std::vector<CString> IniDocument::GetSectionKeys(const char* section) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SyncLocked();
  std::vector<CString> keys;
  int end;
  int header = FindSectionLocked(section, end);
  CString k, v;
  // Without the section, i starts at 0, and the header test in the condition stops the loop before
  // it lists keys that stand above the first header.
  for (int i = header + 1; header >= 0 && i < end; ++i)
    if (SplitKeyLine(m_lines[i], k, v)) keys.push_back(k);
  return keys;
}

// ---------------------------------------------------------------- profile

void SetProfileName(const CString& path) {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  Profile().name = path;
  // Only the profile's own hold is dropped; a document that others still use lives on. The next
  // profile call opens the new name.
  Profile().store.reset();
}

CString GetProfileName() {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  if (Profile().name.IsEmpty()) return Paths::AppFolder() + Paths::ModuleName() + ".ini";
  return Profile().name;
}

std::shared_ptr<IniDocument> GetProfileDocument() {
  // The name is fetched before locking because GetProfileName takes the same mutex. Comparing
  // paths below covers a store that no longer belongs to this name.
  CString name = GetProfileName();
  std::lock_guard<std::mutex> lock(g_profileMutex);
  std::shared_ptr<IniDocument>& store = Profile().store;
  if (!store || store->GetPath() != name) store = IniDocument::Open(name);
  return store;
}

CString GetProfileString(const char* section, const char* key, const char* defaultValue) {
  // The returned shared pointer keeps the document alive through the call, even if another thread
  // sets a new profile name meanwhile.
  return GetProfileDocument()->GetString(section, key, defaultValue);
}

int GetProfileInt(const char* section, const char* key, int defaultValue) {
  return GetProfileDocument()->GetInt(section, key, defaultValue);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
  // Past this test a null key deletes a whole section, and DeleteSection would take a null section
  // for the empty name.
  if (!section) return false;
  if (!key) return GetProfileDocument()->DeleteSection(section);
  return GetProfileDocument()->WriteString(section, key, value);
}

bool WriteProfileInt(const char* section, const char* key, int value) {
  CString v;
  v.Format("%d", value);
  return WriteProfileString(section, key, v);
}
