// The page context of an edition: a context file under "Edition\" with the
// margins, the paper and its orientation, the band fonts and the page logos.
//
// While an edition prints, the context carries the prefix "<CODE>::" and the
// edition's definition file as parent; every value is then looked up in the
// context file's plain section, then in the parent's prefixed section, then
// in the context file's prefixed section, each overriding the one before. A
// personal edition file keeps its own values in its prefixed sections only.
#pragma once

#include "frame/SqlIniFile.h"
#include "platform/CString.h"
#include "sql/SqlTable.h"

class CBase;
class CLytReportEnv;

class EditionContext : public CObject {
 public:
  EditionContext();
  ~EditionContext() override;
  EditionContext(const EditionContext&) = delete;
  EditionContext& operator=(const EditionContext&) = delete;

  // Sets the file and reads it; a missing file leaves every default.
  bool Load(const char* fileName);
  CString GetFileName() const { return m_store.GetFileName(); }
  CSqlIniFile& GetStore() { return m_store; }
  void SetPrefix(const char* prefix) { m_prefix = prefix ? prefix : ""; }
  const CString& GetPrefix() const { return m_prefix; }
  // Not owned; null for none.
  void SetParent(const CSqlIniFile* parent) { m_parent = parent; }
  // An edition in a file of its own (a personal edition, whose section is
  // always "EDITION") keeps its own values in that file, the parent: the
  // context file's prefixed sections would be every such edition's.
  // Not owned; null: the context file keeps them.
  void SetOwnFile(CSqlIniFile* definition) {
    m_ownFile = definition;
    if (definition) m_parent = definition;
  }
  CSqlIniFile* GetOwnFile() const { return m_ownFile; }

  int GetLeftFirst() const { return GetInt("MARGIN", "LEFTFIRST", 100); }
  int GetRightFirst() const { return GetInt("MARGIN", "RIGHTFIRST", 100); }
  int GetTopFirst() const { return GetInt("MARGIN", "TOPFIRST", 100); }
  int GetBottomFirst() const { return GetInt("MARGIN", "BOTTOMFIRST", 100); }
  int GetLeft() const { return GetInt("MARGIN", "LEFT", 100); }
  int GetRight() const { return GetInt("MARGIN", "RIGHT", 100); }
  int GetTop() const { return GetInt("MARGIN", "TOP", 100); }
  int GetBottom() const { return GetInt("MARGIN", "BOTTOM", 100); }
  int GetPaperOrientation() const { return GetInt("PAGE", "ORIENTATION", 1); }
  int GetFormat() const { return GetInt("PAGE", "FORMAT", 9); }
  // The logo sets of the first and following pages, "DEFAULT" when empty.
  CString GetLogoPage1() const { return LogoSet("LogoPage1"); }
  CString GetLogoPage2() const { return LogoSet("LogoPage2"); }

  CString GetEveryRowFont() const { return GetText("CONTEXT", "EveryRow", kEveryRowDefault); }
  CString GetRuptureFont() const { return GetText("CONTEXT", "Rupture", kRuptureDefault); }
  CString GetHeaderFont() const { return GetText("CONTEXT", "Header", kHeaderDefault); }
  CString GetFirstHeaderFont() const { return GetText("CONTEXT", "FirstHeader", kFirstHeaderDefault); }
  CString GetTrailerFont() const { return GetText("CONTEXT", "Trailer", kTrailerDefault); }
  // The same band styles under the names the list generator uses.
  CString GetEveryRowStyle() const { return GetEveryRowFont(); }
  CString GetRuptureStyle() const { return GetRuptureFont(); }
  CString GetHeaderStyle() const { return GetHeaderFont(); }
  CString GetFirstHeaderStyle() const { return GetFirstHeaderFont(); }
  CString GetTrailerStyle() const { return GetTrailerFont(); }

  void SetLeftFirst(int v) { SetInt("MARGIN", "LEFTFIRST", v, 100); }
  void SetRightFirst(int v) { SetInt("MARGIN", "RIGHTFIRST", v, 100); }
  void SetTopFirst(int v) { SetInt("MARGIN", "TOPFIRST", v, 100); }
  void SetBottomFirst(int v) { SetInt("MARGIN", "BOTTOMFIRST", v, 100); }
  void SetLeft(int v) { SetInt("MARGIN", "LEFT", v, 100); }
  void SetRight(int v) { SetInt("MARGIN", "RIGHT", v, 100); }
  void SetTop(int v) { SetInt("MARGIN", "TOP", v, 100); }
  void SetBottom(int v) { SetInt("MARGIN", "BOTTOM", v, 100); }
  void SetPaperOrientation(int v) { SetInt("PAGE", "ORIENTATION", v, 1); }
  void SetFormat(int v) { SetInt("PAGE", "FORMAT", v, 9); }
  void SetEveryRowFont(const char* s) { SetText("CONTEXT", "EveryRow", s, kEveryRowDefault); }
  void SetRuptureFont(const char* s) { SetText("CONTEXT", "Rupture", s, kRuptureDefault); }
  void SetHeaderFont(const char* s) { SetText("CONTEXT", "Header", s, kHeaderDefault); }
  void SetFirstHeaderFont(const char* s) { SetText("CONTEXT", "FirstHeader", s, kFirstHeaderDefault); }
  void SetTrailerFont(const char* s) { SetText("CONTEXT", "Trailer", s, kTrailerDefault); }

  // First-page margins into the page margins, the following pages' into the
  // output margins, the paper and the orientation.
  void GetPageSetup(CLytReportEnv& env) const;
  void FillReportEnv(CLytReportEnv& env) const { GetPageSetup(env); }

  // Refills the logo table from the section's keys beginning with "LOGO".
  void GetLogo(const char* section);
  // The box of every logo on a page of that size, anchor applied.
  void GetLogoGeometry(int pageWidth, int pageHeight);
  CSqlTable& GetLogoTable() { return m_logos; }
  const CSqlTable& GetLogoTable() const { return m_logos; }

  // A context value by the three-place lookup.
  CString GetText(const char* section, const char* key, const char* defaultValue) const;
  int GetInt(const char* section, const char* key, int defaultValue) const;
  // Without a prefix into the plain section; with one into the prefixed
  // section, or the prefixed key removed when the value is the one the
  // edition takes without it (the plain section's, or the definition's).
  void SetText(const char* section, const char* key, const char* value, const char* defaultValue);
  void SetInt(const char* section, const char* key, int value, int defaultValue);

  // The context file of the definition file `definition` (its "[CONTEXT]"
  // "FILENAME"); "_AUTO_" takes the one of the competition's edition type.
  static CString ChooseFileName(const CSqlIniFile& definition, CBase* base);

  static constexpr const char* kEveryRowDefault = "'Arial Narrow' S 10 VCE";
  static constexpr const char* kRuptureDefault = "'Arial Narrow' B S 12";
  static constexpr const char* kHeaderDefault = "'Times New Roman' B S 14";
  static constexpr const char* kFirstHeaderDefault = "'Arial Narrow' S 8";
  static constexpr const char* kTrailerDefault = "'Arial Narrow' S 6 I";

 private:
  CString LogoSet(const char* key) const {
    CString set = GetText("PAGE", key, "");
    return set.IsEmpty() ? CString("DEFAULT") : set;
  }
  // Where the edition's own values are: its file, or the context file.
  const CSqlIniFile& OwnStore() const;
  bool ReadsParent() const;
  CSqlIniFile m_store;
  CString m_prefix;
  const CSqlIniFile* m_parent = nullptr;
  CSqlIniFile* m_ownFile = nullptr;
  CSqlTable m_logos;
};

// An edition file's own context file, "Edition\CxtDefault.INI" of the
// program folder.
CString GetDefaultContextFileName();
