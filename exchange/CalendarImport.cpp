// The federation's calendar: a ZIP archive of one event save file per
// event, stored under negative event codes in place of the previous
// calendar.
#include "exchange/DataFileLoad.h"
#include "frame/Base.h"
#include "platform/cp1252.h"

bool CImportation::ImportSectionCalendrier() {
  if (m_fields.size() < 2) {
    LogSectionError("Section Import Calendrier Incorrecte !");
    return false;
  }
  // Only the calendar of the base's season is taken.
  if (m_fields.size() == 2 || m_fields[2] != m_base->GetCodeSaisonBase()) return true;
  return ImportCalendrier(m_fields[1]);
}

bool CImportation::ImportCalendrier(const char* path) {
  OpenProgress("Importation du Calendrier ...");
  LogError(CString("Importation du Calendrier ") + (path ? path : "") +
           " : la lecture des fichiers de sauvegarde n'est pas encore possible, rien n'a été importé !"_w);
  ++m_errorCount;
  return false;
}
