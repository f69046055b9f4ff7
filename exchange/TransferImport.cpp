// The entry of every exchange file (recognised by its content) and the
// reader of the sectioned transfer file on the job.
#include <algorithm>
#include <climits>

#include "exchange/Echange.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "frame/Base.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "transfer/TransferFile.h"

namespace {

CString CannotOpen(const char* path) {
  return CString("Le fichier d'Importation ") + (path ? path : "") + " ne peut pas être ouvert !"_w;
}

// The sections whose rows belong to the race that section 2 creates: read
// before it, they would be stored under no event.
bool NeedsEvent(long section) {
  for (long s : {3L, 4L, 5L, 6L, 7L, 51L, 54L, 64L, 66L, 70L, 98L})
    if (section == s) return true;
  return false;
}

}  // namespace

// The records the job reads, searched in this order; the others are read
// and passed over.
const std::vector<CImportation::SectionHandler>& CImportation::SectionHandlers() {
  using I = CImportation;
  static const std::vector<SectionHandler> table = {
      {1, 2, &I::ImportSectionSport},
      {2, 1, &I::ImportSectionEpreuve},
      {2, 2, &I::ImportSectionCodex},
      {2, 3, &I::ImportSectionLieu},
      {2, 4, &I::ImportSectionOrganisateur},
      {2, 5, &I::ImportSectionNom},
      {2, 6, &I::ImportSectionHomologationChrono},
      {2, 8, &I::ImportSectionPenalite},
      {2, 9, &I::ImportSectionFacteurF},
      {2, 10, &I::ImportSectionCodeListe},
      {2, 11, &I::ImportSectionCourse},
      {2, 13, &I::ImportSectionCourseNordique},
      {3, 2, &I::ImportSectionManches},
      {4, 1, &I::ImportSectionJury},
      {5, 1, &I::ImportSectionTraceurs},
      {5, 2, &I::ImportSectionOuvreurs},
      {6, 1, &I::ImportSectionClasses},
      {7, 1, &I::ImportSectionNonClasses},
      {51, 1, &I::ImportSectionEntite},
      {51, 2, &I::ImportSectionPenaliteAlpine},
      {54, 2, &I::ImportSectionGestion},
      {54, 3, &I::ImportSectionEpreuveTransfert},
      {64, 1, &I::ImportSectionIntervenants},
      {66, 1, &I::ImportSectionDonneesCoureurs},
      {70, 1, &I::ImportSectionBiathlon},
      {98, 1, &I::ImportSectionEvenementTransfert},
      // Ranking lists and reference tables.
      {80, 1, &I::ImportSectionListeAlpine},
      {81, 1, &I::ImportSectionListeNordique},
      {82, 1, &I::ImportSectionClub},
      {85, 1, &I::ImportSectionPistesAlpines},
      {86, 1, &I::ImportSectionPistes},
      {90, 1, &I::ImportSectionCalendrier},
      {91, 1, &I::ImportSectionCoureurEquipe},
      {92, 1, &I::ImportSectionCoureur},
      {93, 1, &I::ImportSectionListe},
      {93, 2, &I::ImportSectionClassement},
      {100, 1, &I::ImportSectionTable},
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
  if (flags & kFormatSav) return ImportSav(path);
  if (flags & kFormatXml) return ImportXml(path);
  OpenProgress("Importation en cours ...");
  bool ok = ImportSections(path);
  if (ok) ok = FixImportedResults();
  if (ok) {
    LogMessage("");
    LogSuccess("Traitement Importation Achevée ..."_w);
  }
  return ok;
}

bool CImportation::FixImportedResults() {
  CSqlTable* evenements = m_base ? m_base->GetTable("Evenement") : nullptr;
  if (!evenements) return true;
  if (evenements->GetNbRows() > 0) evenements->GetRow(0)->CopyTo(evenements->GetRecord());
  // A file without an event (lists, reference tables) has no results.
  if (m_base->GetCodeEvenement() < 0) return true;
  // A file may give only the total of a competitor: it stands when no run has a time.
  CSqlTableChrono results(m_base, true, true);
  if (!results.FixOfficiel()) {
    LogError("Importation faite, mais les résultats officiels n'ont pas pu être enregistrés : "_w +
             results.GetLoadMessages());
    return false;
  }
  return true;
}

bool CImportation::InsertCollectedResults() {
  CSqlEngine* engine = m_base->GetEngine();
  CSqlTable* resultats = m_base->GetTable("Resultat");
  bool ok = true;
  if (resultats && resultats->GetNbRows() > 0) {
    LogMessage("Insertion finale des concurrents ...");
    for (const char* name : {"Resultat", "Resultat_Manche", "Resultat_Saut"}) {
      CSqlTable* t = m_base->GetTable(name);
      if (!t || t->GetNbRows() == 0) continue;
      engine->ClearErrorText();
      if (!engine->InsertAll(t)) {
        LogSectionError(CString("Insertion finale des concurrents impossible (") + name + ") : " +
                        engine->GetErrorText());
        ok = false;
        break;
      }
    }
  }
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  if (epreuves && epreuves->GetNbRows() > 0) {
    epreuves->GetRow(0)->CopyTo(epreuves->GetRecord());
    m_base->LoadCategoriesEpreuve(epreuves->GetRecord());
  }
  return ok;
}

// Room for the competitors a section announces by its lines, so that the
// collected rows' arrays are not copied again and again as they grow; held
// to what a race has, whatever the file says.
void CImportation::ReserveResults(int competitors) {
  competitors = std::min(competitors, 10000);
  if (competitors <= 0) return;
  if (CSqlTable* t = m_base->GetTable("Resultat")) t->GetRows().Reserve(t->GetNbRows() + competitors);
  // At most two runs each from a transfer file.
  if (CSqlTable* t = m_base->GetTable("Resultat_Manche")) t->GetRows().Reserve(t->GetNbRows() + 2 * competitors);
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
    // Only the section's own line counts the lines: a message of a handler
    // is about no line.
    if (last.Find("Import Section [") != 0) return;
    const int at = last.Find("  Ligne = ");
    if (at >= 0) last = last.Left(at);
    last.AppendFormat("  Ligne = %-d", line);
    m_progress->SetLastLine(last);
  };
  m_section = -1;
  m_resultatIndexedRows = -1;
  m_sectionsOpened.clear();
  m_collected.found = false;
  m_dossards.clear();
  CString stale;
  TakeRefusedValue(stale);
  const int errorsBefore = m_errorCount;
  if (!m_base || !m_base->GetEngine()) return false;
  // The handlers build the event in the current records, and the results
  // in the rows, of the cached tables: nothing of an earlier event stays.
  for (const char* name : {"Resultat", "Resultat_Manche", "Resultat_Saut", "Epreuve"})
    if (CSqlTable* t = m_base->GetTable(name)) t->RemoveAllRows();
  for (const char* name : {"Evenement", "Epreuve", "Epreuve_Transfert", "Epreuve_Alpine", "Epreuve_Nordique",
                           "Epreuve_Alpine_Manche", "Pistes"})
    if (CSqlTable* t = m_base->GetTable(name)) t->GetRecord().SetNullAll(true);

  // The whole file or nothing: one transaction, undone when a section fails.
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CQuietEngine quiet(engine);
  const bool own = engine && engine->GetTransactionCount() == 0;
  if (own) engine->Begin();

  CTransferSections sections;
  sections.onSection = [this, &reader](long section) {
    m_section = static_cast<int>(std::clamp<long>(section, INT_MIN, INT_MAX));
    m_sectionsOpened.push_back(section);
    m_collected.found = false;
    CString line;
    line.Format("Import Section [%-ld]", section);
    LogMessage(line);
    if (section == 6 || section == 7) ReserveResults(reader.CountRecordsAhead(section, 1));
  };
  const auto& handlers = SectionHandlers();
  bool ok = sections.Read(reader, m_fileName, [&](const TransferRecord& record) {
    m_fields.swap(record.fields);
    if (NeedsEvent(record.section) && m_base->GetCodeEvenement() < 0) {
      LogSectionError("Aucune course n'a été créée avant cette section (section [2] incomplète) !"_w);
      return false;
    }
    for (const SectionHandler& h : handlers) {
      if (h.section != record.section || h.sub != record.sub) continue;
      const bool handled = (this->*h.handler)();
      CString refused;
      if (!TakeRefusedValue(refused)) return handled;
      LogSectionError(refused);
      return false;
    }
    return true;
  });
  reader.Close();
  if (!ok && !sections.GetError().IsEmpty()) LogSectionError(sections.GetError());
  // What was collected before a stop goes in too, so that the failure
  // undoes it with the rest.
  if ((ok || !own) && !InsertCollectedResults()) ok = false;
  ok = ok && m_errorCount == errorsBefore;
  if (own) {
    if (ok) {
      ok = engine->Commit();
      if (!ok) LogError("Importation : l'enregistrement dans la base a échoué, rien n'a été importé."_w);
    } else {
      engine->Rollback();
      // The cache names no event that the database no longer holds.
      for (const char* name : {"Resultat", "Resultat_Manche", "Resultat_Saut", "Epreuve"})
        if (CSqlTable* t = m_base->GetTable(name)) t->RemoveAllRows();
      if (CSqlTable* t = m_base->GetTable("Evenement")) t->GetRecord().SetNullAll(true);
      LogRefused();
    }
  }
  return ok;
}
