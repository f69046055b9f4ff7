// The INI file store: an INI-style text file held in memory with every kept
// line in file order (so blank lines, comments and order survive a load and
// a save) and one table per section with its keys and values for lookups.
// A value may be a small table written over several lines ("KEY={", one
// line per row with each cell followed by "|", then "}").
//
// The file goes through the process's one store per file (platform/Profile.h),
// so the profile functions and this store see each other's changes, and a
// save never loses the file: the new text is written beside it and renamed.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"

class IniDocument;

class CSqlIniFile : public CObject {
 public:
  CSqlIniFile();
  // Sets the file name and loads it; a file that cannot be read gives an
  // empty store.
  explicit CSqlIniFile(const char* fileName);
  CSqlIniFile(const CSqlIniFile&) = delete;
  CSqlIniFile& operator=(const CSqlIniFile&) = delete;
  // Saves a dirty store.
  ~CSqlIniFile() override;

  bool Open(const char* fileName);
  CString GetFileName() const { return m_fileName; }
  // Rebuilds both views from the file, forgetting unsaved changes.
  bool Load();
  bool Save();
  bool IsDirty() const { return m_dirty; }

  CSqlTable* FindSection(const char* section) const;
  CString GetValue(const char* section, const char* key, const char* defaultValue = nullptr) const;
  bool SetValue(const char* section, const char* key, const char* value);
  // The value split at "|", pieces trimmed; a last empty piece is dropped.
  void GetValueList(const char* section, const char* key, CStringArray& list) const;
  bool SetFilterList(const CStringArray& list);
  int GetInt(const char* section, const char* key, int defaultValue) const;
  bool SetInt(const char* section, const char* key, int value);
  void GetSectionNames(CStringArray& list) const;
  void GetSectionKeys(const char* section, CStringArray& list) const;
  void GetSectionLines(const char* section, CStringArray& list) const;
  bool HasKey(const char* section, const char* key) const;
  // Marks the key's line deleted; the key stays visible until the next Load.
  bool DeleteKey(const char* section, const char* key);
  // Marks the header and key lines deleted (blank and comment lines stay);
  // the section is then listed as its name + "@DELETE".
  bool DeleteSection(const char* section);

  CSqlTable& GetLineTable() { return m_lines; }
  CSqlBase& GetSections() { return m_sections; }
  // Row of the line table whose Id is id, or -1.
  int FindLineById(int id) const;

 private:
  void InitLineTable();
  void Clear();
  // Appends a kept line; its Id is its row number.
  int AddLine(int section, const char* text);
  CSqlTable* NewSection(const char* name);
  // The row of the section table whose Key matches, or -1; `exact` compares
  // as the lookups do, otherwise regardless of case.
  static int FindKeyRow(const CSqlTable& table, const CString& key, bool exact);

  // What changed since the view was read, replayed over the file's new
  // lines when someone else (the profile functions) wrote it meanwhile.
  struct Change {
    enum Kind { kSet, kDeleteKey, kDeleteSection } kind;
    CString section, key, value;
  };
  void Replay(const Change& change);

  CString m_fileName;
  bool m_dirty = false;
  std::vector<CString> m_readLines;
  std::vector<Change> m_changes;
  CSqlTable m_lines;
  CSqlBase m_sections;
  std::shared_ptr<IniDocument> m_document;
};

// True when no file of that name exists or it could be deleted (5 attempts,
// 100 ms apart).
bool DeleteFileRetry(const char* fileName);

// "{\n", a line per row with every cell followed by "|", then "}".
CString FormatTableText(const CSqlTable& table);
// The most cells (rows times columns) a table text may make.
inline constexpr int64_t kMaxTableTextCells = 1000000;
// The table of a table text (columns Col0, Col1 ... of texts); the caller
// owns it. A text of 3 characters or fewer gives a table without columns,
// and so does a text whose table would pass kMaxTableTextCells (with the
// reason in *error).
CSqlTable* ParseTableText(const char* text, CString* error = nullptr);
// Stores a cell, appending rows and Col<n> text columns until it exists;
// false (nothing stored) when the table would pass kMaxTableTextCells.
bool SetTableCellText(CSqlTable& table, int row, int column, const char* text);
CString GetTableCellText(const char* defaultValue, const CSqlTable& table, int row, int column);

// The size of a picture in pixels, 0 and 0 when it cannot be read; a
// leading ".\" names the program folder.
void GetImageSize(const char* fileName, int& width, int& height);
