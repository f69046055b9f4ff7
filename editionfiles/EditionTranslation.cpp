/*
 * Looks a label up by its trimmed text, put in single quotes, in the current language's section.
 */
#include "editionfiles/EditionTranslation.h"

#include "frame/SharedHelpers.h"

EditionTranslation::EditionTranslation() { m_store.Open(GetAppFolder() + "Edition\\Traduction.ini"); }

bool EditionTranslation::Translate(CString& text) const {
  if (m_language.IsEmpty()) return false;
  text.Trim();
  CString value = m_store.GetValue(m_language, "'" + text + "'", "");
  value.Trim();
  if (value.IsEmpty()) return false;
  if (value.GetLength() > 1) {
    // Each end loses one quote independently; a value that is a lone quote is kept.
    if (value[0] == '\'') value = value.Mid(1);
    if (!value.IsEmpty() && value[value.GetLength() - 1] == '\'') value = value.Left(value.GetLength() - 1);
  }
  text = value;
  return true;
}
