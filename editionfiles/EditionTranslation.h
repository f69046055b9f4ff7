// The label translations of the printed lists: "Edition\Traduction.ini" of
// the program folder, one section per language, each key a source text in
// single quotes and its value the translation.
#pragma once

#include "frame/SqlIniFile.h"
#include "platform/CString.h"

class EditionTranslation : public CObject {
 public:
  // Loads the file at once; no language.
  EditionTranslation();

  void SetLanguage(const char* language) { m_language = language ? language : ""; }
  const CString& GetLanguage() const { return m_language; }
  // With a language, the text is trimmed and replaced by its translation
  // when the language's section holds one (true); without, nothing changes.
  bool Translate(CString& text) const;
  CSqlIniFile& GetStore() { return m_store; }

 private:
  CSqlIniFile m_store;
  CString m_language;
};
