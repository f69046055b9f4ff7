// The entry of every exchange file (recognised by its content) and the
// reader of the sectioned transfer file on the job.
#include <algorithm>
#include <climits>

#include "exchange/Echange.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "frame/Base.h"
#include "sql/SqlEngine.h"
#include "transfer/TransferFile.h"

namespace {

CString CannotOpen(const char* path) {
  return CString("Le fichier d'Importation ") + (path ? path : "") + " ne peut pas être ouvert !"_w;
}

}  // namespace

// The records the job reads, searched in this order; the others are read
// and passed over.
const std::vector<CImportation::SectionHandler>& CImportation::SectionHandlers() {
  static const std::vector<SectionHandler> table = {
      // Ranking lists and reference tables.
      {80, 1, &CImportation::ImportSectionListeAlpine},
      {81, 1, &CImportation::ImportSectionListeNordique},
      {82, 1, &CImportation::ImportSectionClub},
      {85, 1, &CImportation::ImportSectionPistesAlpines},
      {86, 1, &CImportation::ImportSectionPistes},
      {90, 1, &CImportation::ImportSectionCalendrier},
      {91, 1, &CImportation::ImportSectionCoureurEquipe},
      {92, 1, &CImportation::ImportSectionCoureur},
      {93, 1, &CImportation::ImportSectionListe},
      {93, 2, &CImportation::ImportSectionClassement},
      {100, 1, &CImportation::ImportSectionTable},
  };
  return table;
}

int CImportation::DetectFormat(const char* path) {
  CStdioFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::typeText)) return -1;
  m_lineCounter = 0;
  const int flags = ::DetectFormat(file, m_lineCounter);
  file.Close();
  m_lineCounter = 0;
  return flags;
}

bool CImportation::ImportFile(const char* path) {
  SetFileName(path);
  const int flags = DetectFormat(path);
  if (flags < 0) {
    LogError(CannotOpen(path));
    return false;
  }
  if (flags & kFormatSav) {
    // The save-file reader is not there yet: refuse rather than read it as sections.
    OpenProgress("Importation en cours ...");
    LogError("Fichier de sauvegarde : sa lecture n'est pas encore possible, rien n'a été importé."_w);
    return false;
  }
  if (flags & kFormatXml) return ImportXml(path);
  OpenProgress("Importation en cours ...");
  const bool ok = ImportSections(path);
  if (ok) {
    LogMessage("");
    LogSuccess("Traitement Importation Achevée ..."_w);
  }
  return ok;
}

bool CImportation::ImportSections(const char* path) {
  CTransferReader reader;
  if (!path || !reader.Open(path)) {
    LogError(CannotOpen(path));
    return false;
  }
  reader.onLine = [this](int line) {
    m_lineCounter = line;
    if (!m_progress || m_progress->GetLines().empty() || m_progress->GetLines().back().text.IsEmpty()) return;
    CString last = m_progress->GetLines().back().text;
    const int at = last.Find("  Ligne = ");
    if (at >= 0) last = last.Left(at);
    last.AppendFormat("  Ligne = %-d", line);
    m_progress->SetLastLine(last);
  };
  m_section = -1;
  m_sectionsOpened.clear();
  const int errorsBefore = m_errorCount;

  // The whole file or nothing: one transaction, undone when a section fails.
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  const bool own = engine && engine->GetTransactionCount() == 0;
  if (own) engine->Begin();

  CTransferSections sections;
  sections.onSection = [this](long section) {
    m_section = static_cast<int>(std::clamp<long>(section, INT_MIN, INT_MAX));
    m_sectionsOpened.push_back(section);
    CString line;
    line.Format("Import Section [%-ld]", section);
    LogMessage(line);
  };
  const auto& handlers = SectionHandlers();
  bool ok = sections.Read(reader, m_fileName, [&](const TransferRecord& record) {
    m_fields = record.fields;
    for (const SectionHandler& h : handlers)
      if (h.section == record.section && h.sub == record.sub) return (this->*h.handler)();
    return true;
  });
  reader.Close();
  if (!ok && !sections.GetError().IsEmpty()) LogSectionError(sections.GetError());
  ok = ok && m_errorCount == errorsBefore;
  if (own) {
    if (ok) {
      ok = engine->Commit();
      if (!ok) LogError("Importation : l'enregistrement dans la base a échoué, rien n'a été importé."_w);
    } else {
      engine->Rollback();
      LogError("Importation annulée : la base est restée comme avant l'importation."_w);
    }
  }
  return ok;
}
