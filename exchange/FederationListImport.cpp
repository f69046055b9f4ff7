// The federation's list document (root VSN_LISTE): it names the data files
// to load into tables and the calendar archive to import, and gives a
// title. The loads are those of the table data files, with their checks
// of table, delete condition and file name.
#include "exchange/DataFileLoad.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/cp1252.h"

bool CImportation::ImportXmlListe(XmlElement* root) {
  if (!root || !m_base) return false;
  // The whole document or nothing.
  ImportTransaction transaction(m_base->GetEngine());
  // Counts the loads that failed. An entry with the wrong number of contents or attributes is
  // logged and skipped without being counted, so the rest can still be committed.
  int failures = 0;
  for (int i = 0; i < root->GetElementCount(); ++i) {
    XmlElement* element = root->GetElement(i);
    const CString name = GetXmlTextRaw(element);
    if (name.CompareNoCase("VSN_TITRE") == 0) {
      if (element->GetContentCount() > 0) LogMessage(GetXmlText(element->GetContent(0)));
    } else if (name.CompareNoCase("VSN_TABLE") == 0) {
      if (element->GetContentCount() != 1) {
        LogMessage("*** VSN_TABLE INCORRECT ELEMENT ***");
        continue;
      }
      const CString file = GetXmlText(element->GetContent(0));
      if (element->GetVariableCount() < 3) {
        LogMessage("*** VSN_TABLE INCORRECT VARIABLE ***");
        continue;
      }
      CString table, header, separator, condition, liste, dateMaj;
      // The attributes may come in any order and letter case; one that is absent leaves its text
      // empty.
      for (int v = 0; v < element->GetVariableCount(); ++v) {
        XmlVariable* variable = element->GetVariableAt(v);
        const CString key = GetXmlVariableName(variable);
        const CString value = GetXmlText(variable);
        if (key.CompareNoCase("NOM") == 0) table = value;
        else if (key.CompareNoCase("ENTETE") == 0) header = value;
        else if (key.CompareNoCase("SEPARATEUR") == 0) separator = value;
        else if (key.CompareNoCase("DELETE") == 0) condition = value;
        else if (key.CompareNoCase("LISTE") == 0) {
          liste = value;
          RotateCodeText(liste);
        } else if (key.CompareNoCase("DMAJ") == 0) dateMaj = value;
      }
      // An absent or unknown SEPARATEUR means a semicolon.
      const char sep = separator.CompareNoCase("VIRGULE") == 0          ? ','
                       : separator.CompareNoCase("BARREVERTICALE") == 0 ? '|'
                       : separator.CompareNoCase("TABULATION") == 0     ? '\t'
                                                                        : ';';
      // Trimmed first so that a DELETE of blanks alone counts as no condition in the flag passed
      // below.
      condition.TrimLeft();
      if (!ImportTableFile(table, file, sep, header.CompareNoCase("O") == 0 ? 1 : 0, !condition.IsEmpty(), condition,
                           liste, dateMaj))
        ++failures;
    } else if (name.CompareNoCase("VSN_CALENDRIER") == 0) {
      if (element->GetContentCount() != 1) {
        LogMessage("*** VSN_CALENDRIER INCORRECT ELEMENT ***");
        continue;
      }
      const CString archive = GetXmlText(element->GetContent(0));
      if (element->GetVariableCount() != 1) {
        LogMessage("*** VSN_CALENDRIER INCORRECT VARIABLE ***");
        continue;
      }
      // An archive for another season than the base's is passed over without a message and does
      // not count as a failure.
      if (GetXmlText(element->GetVariableAt(0)) == m_base->GetCodeSaisonBase()) {
        CString path;
        // The import runs only when DataFilePath has accepted the name and filled the path.
        if (!DataFilePath(archive, path) || !ImportCalendrier(path)) ++failures;
      }
    } else {
      LogMessage("*** Element " + name + " non pris en compte !!! ***");
    }
  }
  // One failed load is enough to hold back the commit, and a commit that fails ends in the same
  // refusal. Only a transaction owned here logs it; inside a caller's transaction the false result
  // is left to the caller.
  if (failures == 0 && transaction.Commit()) return true;
  if (transaction.Owns()) LogRefused();
  return false;
}
