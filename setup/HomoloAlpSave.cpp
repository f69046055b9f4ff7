// The alpine homologation's checks and save: every check and every race's
// choice before anything is written, then the race's header, its runs,
// each race's status and date, the transfer rows and the officials in one
// transaction.
#include <string>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "setup/HeaderSave.h"
#include "setup/HomoloAlp.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

const char* const kTitle = "Information Homologation";

// Returns false so that a failed check can show its message and leave in one statement.
bool Refuse(const char* message) {
  ShowMessageBox(cp1252::FromUtf8(message).c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

// Reads both the records and the fields on screen, so Save exchanges the dialog's data before
// calling it. The first failed check shows its message and ends the list; missing records end it
// without one.
bool CHomoloAlp::CheckBeforeSave() {
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  CSqlRecord* alpine = RecordOf(m_base, "Epreuve_Alpine");
  if (!epreuve || !alpine) return false;
  if (RecordText(*epreuve, "Fichier_transfert").IsEmpty())
    return Refuse("Le Codex est Vide !\nHomologation non autorisée !");
  const CString activite = RecordText(*epreuve, "Code_activite");
  // For these two activities only the codex is required here; the drop, the gates, the delegate
  // and the loop over the race rows are all skipped. Save still calls CheckRaceStatuses for them.
  if (activite == "SB" || activite == "FS") return true;
  // Works on the displayed texts, such as "1850 m" and "1400 m", which give 450. Equal altitudes
  // are refused, as is a finish above the start.
  if (LeadingInt(Text(IDC_HOMOLO_ALP_ALTITUDE_DEPART)) - LeadingInt(Text(IDC_HOMOLO_ALP_ALTITUDE_ARRIVEE)) <= 0)
    return Refuse("Le Dénivelé est Vide !\nHomologation non autorisée !");
  if (Text(kRuns[0][0]).IsEmpty()) return Refuse("Le Nombre de portes est Vide !\nHomologation non autorisée !");
  // The second run counts only when the race has more than one, the same test Save uses to decide
  // how many runs to write.
  if (LeadingInt(RecordText(*epreuve, "Nombre_de_manche")) > 1 && Text(kRuns[1][0]).IsEmpty())
    return Refuse("Le Nombre de portes est Vide en manche 2!\nHomologation non autorisée !");
  if (RecordText(*alpine, "Code_dt").IsEmpty()) return Refuse("Le code du D.T. est Vide !\nHomologation non autorisée !");
  if (RecordText(*alpine, "Nom_dt").IsEmpty()) return Refuse("Le nom du D.T. est Vide !\nHomologation non autorisée !");
  for (int r = 0; m_status && r < m_status->GetNbRows(); ++r)
    if (m_status->GetString("StatusHomologation", r).IsEmpty()) {
      // Said with where the choice is made: the race grid's column.
      const std::string where = "\nChoisir Oui ou Non dans la colonne Homologation de la grille des courses, ligne " +
                                std::to_string(r + 1) + " !";
      return Refuse(("Homologation : Option Oui ou Non n'a pas été faite !" + where).c_str());
    }
  return true;
}

bool CHomoloAlp::Save() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  CSqlTable* alpine = m_base ? m_base->GetTable("Epreuve_Alpine") : nullptr;
  CSqlTable* manches = m_base ? m_base->GetTable("Epreuve_Alpine_Manche") : nullptr;
  CSqlTable* evenementTransfert = m_base ? m_base->GetTable("Evenement_Transfert") : nullptr;
  CSqlTable* epreuveTransfert = m_base ? m_base->GetTable("Epreuve_Transfert") : nullptr;
  // Gives up without a message when there is no base or a table is absent; nothing has been
  // touched at this point.
  if (!engine || !epreuves || !alpine || !manches || !evenementTransfert || !epreuveTransfert) return false;
  ExchangeData(TRUE);
  // All checks end before CHeaderSave begins its transaction, so no message box waits for an
  // answer while it is open, and a refused check leaves nothing to roll back.
  if (!CheckBeforeSave() || !CheckRaceStatuses()) return false;
  const CString ev = FormatInt("%-d", EventCode());
  CSqlRecord& epreuve = epreuves->GetRecord();
  CHeaderSave steps(engine);
  // The header and its runs are stored under race 1, whichever race rows the grid shows.
  auto keys = [&](CSqlRecord& r) {
    SetFieldText(r, "Code_evenement", ev);
    SetFieldText(r, "Code_epreuve", "1");
  };
  keys(alpine->GetRecord());
  steps.Step(engine->Save(alpine, -1), "l'entête alpine"_w);
  const int runs = LeadingInt(RecordText(epreuve, "Nombre_de_manche")) > 1 ? 2 : 1;
  for (int m = 0; m < runs && steps.Ok(); ++m) {
    // Loading replaces the shared record, so it must come before the keys and the texts are set.
    // It also keeps the columns this page does not edit at their stored values.
    m_base->LoadEpreuveAlpineManche(EventCode(), m + 1);
    CSqlRecord& manche = manches->GetRecord();
    keys(manche);
    SetFieldText(manche, "Code_manche", FormatInt("%-d", m + 1));
    const char* columns[5] = {"Nombre_de_portes", "Changement_de_directions", "Heure_depart", "Nom_traceur",
                              "Matricule_traceur"};
    for (int k = 0; k < 5; ++k) SetFieldText(manche, columns[k], Text(kRuns[m][k]));
    // A run the race header never wrote is not made here.
    steps.Step(engine->Update(manches, -1), FormatInt("la manche %-d", m + 1));
  }
  WriteRaceStatuses(steps);
  // The race's transfer row records the status this save gives race 1.
  int status = 11;
  CString day;
  const CString first = RecordText(epreuve, "Code_epreuve");
  for (int r = 0; m_status && r < m_status->GetNbRows(); ++r)
    if (m_status->GetString("Code_epreuve", r) == first) {
      status = StatusCode(r);
      // The row is loaded into the table's record first, because the date is read from that record
      // and not from the row.
      m_status->LoadRow(r);
      const CSqlData* date = m_status->GetRecord().GetValue("Date_calendrier");
      if (date && !date->IsNull()) date->Format(day, "%4Y/%2M/%2D");
    }
  CSqlRecord& evenement = evenementTransfert->GetRecord();
  SetFieldText(evenement, "Code_evenement", ev);
  SetFieldText(evenement, "Key_hdd", GetVolumeIdText());
  // Ok() is tested before the call: Step would ignore the result after a refusal, but the write
  // itself would already have been made.
  if (steps.Ok()) steps.Step(engine->Save(evenementTransfert, -1), "la transmission de l'événement"_w);
  CSqlRecord& transfert = epreuveTransfert->GetRecord();
  SetFieldText(transfert, "Code_evenement", ev);
  SetFieldText(transfert, "Code_epreuve", first);
  // A status of 11 gives "O"; 12 and above give "Y".
  SetFieldText(transfert, "Homologation", status >= 12 ? "Y" : "O");
  SetFieldText(transfert, "Date_homologation", day);
  SetFieldText(transfert, "Code_DT", RecordText(alpine->GetRecord(), "Code_dt"));
  SetFieldText(transfert, "Codex", RecordText(epreuve, "Fichier_transfert"));
  // `m_accident` is the index of the chosen button: 0, Oui, gives "O", and anything else gives
  // "N", including no choice at all.
  SetFieldText(transfert, "Declaration_accident", m_accident == 0 ? "O" : "N");
  if (steps.Ok()) steps.Step(engine->Save(epreuveTransfert, -1), "la transmission de la course");
  WriteOfficials(steps, true);
  // Finish has to follow the last write, since it commits them together; after a refusal it shows
  // the message itself and Save returns false.
  return steps.Finish(kTitle);
}
