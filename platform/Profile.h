// INI files held in memory, one store per file for the whole process, and
// the application profile functions over the profile file.
//
// Every user of a file (the profile functions, the system's own INI store,
// the scripts' ini library) goes through the same IniDocument, so none of
// them overwrites what another has changed. A store writes the file back at
// once on each change, as Windows text (CR LF), keeping the order of lines,
// blank lines and comments; when the file is changed on disk by someone
// else, the store reads it again on its next use.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/CString.h"

// The one reading of a section line, for every reader of an INI file: the
// line (blanks around it allowed) opens with "[" and holds a "]"; the name
// is what lies between them, blanks trimmed; after "]" come only blanks
// and a "; comment" (a line such as "[a]=b" is no section line).
bool ReadIniSectionLine(const CString& line, CString& name);

class IniDocument {
 public:
  // The store of a file (a system path, see Paths.h); the same object for
  // every spelling of the same file. A missing file is an empty store.
  static std::shared_ptr<IniDocument> Open(const CString& path);

  const CString& GetPath() const { return m_path; }
  bool FileExists();

  // The file's lines without their line ends (a UTF-8 byte-order mark in
  // front of the first is not part of it; a save writes it back).
  std::vector<CString> GetLines();
  // Replaces every line and writes the file; false when it cannot be written
  // (the store keeps the new lines all the same).
  bool SetLines(std::vector<CString> lines);

  // Profile-style access, as the platform's profile calls read a file:
  // sections and keys compared regardless of case, blanks around keys and
  // values ignored, a value between matching quotes read without them; the
  // first section and the first key of a name win.
  bool HasKey(const char* section, const char* key);
  CString GetString(const char* section, const char* key, const char* defaultValue = "");
  int GetInt(const char* section, const char* key, int defaultValue);
  // Rewrites the key's line in place, or adds "key=value" after the last
  // line of the section that is neither blank nor a comment, or adds the
  // section at the end.
  bool WriteString(const char* section, const char* key, const char* value);
  bool DeleteKey(const char* section, const char* key);
  // The header and every line up to the next section.
  bool DeleteSection(const char* section);
  std::vector<CString> GetSectionNames();
  std::vector<CString> GetSectionKeys(const char* section);

  explicit IniDocument(const CString& path) : m_path(path) {}

 private:
  struct Signature {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long mtimeNs = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature ReadSignature() const;
  void SyncLocked();
  bool SaveLocked();
  // Index of the first header of the section, or -1; `end` is set to the
  // index past the section's last line.
  int FindSectionLocked(const char* section, int& end) const;
  int FindKeyLocked(int first, int end, const char* key) const;

  std::mutex m_mutex;
  CString m_path;
  std::vector<CString> m_lines;
  bool m_loaded = false;
  bool m_byteOrderMark = false;
  Signature m_signature;
};

// The application profile: the file named after the library module in the
// program folder unless a name is set (the application object sets it at
// start-up; tests set their own).
void SetProfileName(const CString& path);
CString GetProfileName();
std::shared_ptr<IniDocument> GetProfileDocument();

CString GetProfileString(const char* section, const char* key, const char* defaultValue = nullptr);
int GetProfileInt(const char* section, const char* key, int defaultValue);
// A null value deletes the key; a null key deletes the section.
bool WriteProfileString(const char* section, const char* key, const char* value);
bool WriteProfileInt(const char* section, const char* key, int value);
