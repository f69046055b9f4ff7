// Copies of the selected competitors into another event: of the local base,
// of the ski-school organisation's or the federation's web base, or from a
// web base into the local one. The destination must exist; copies are
// written, the rows shown stay as they are, and the event and races loaded
// before come back after a visit to a web base.
#include <memory>
#include <vector>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "competitors/entry/ConcurSql.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sources/FindCourseDlg.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"

namespace {

using concur_sql::Int;
using concur_sql::Quoted;

CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

// What a transfer needs to start: the destination typed, the rows chosen,
// the question answered.
struct TransferStart {
  // Stays false on each early return, whether cancelled, nothing selected, a bad number or the
  // answer No. The other two fields are meant for use when it is true.
  bool go = false;
  long destination = 0;
  CDWordArray rows;
};

// Asks for the number first, then checks the selection and the number, then asks for confirmation.
// It shows its own messages, so a caller just returns when go is false. Whether the event exists
// is left to the caller, because the engine to ask differs.
TransferStart StartTransfer(CConcur& dialog, const char* title, const char* question, bool withNumber) {
  TransferStart start;
  CFindCourseDlg ask(&dialog, U("Numéro"), U(title));
  if (ask.DoModal() != IDOK) return start;
  dialog.m_grid.GetSelectedVisibleRows(start.rows);
  if (start.rows.GetSize() == 0) {
    ShowMessageBox(U("Aucun Concurrent sélectionné !"), "Information Inscription");
    return start;
  }
  CString typed = ask.m_strTexte;
  typed.Trim();
  // A number of a race, nothing else: a word would write under race 0.
  bool digits = !typed.IsEmpty() && typed.GetLength() <= 9;
  // Nine digits at most keep the number within a 32-bit long (999999999). "12a" fails in this
  // loop; "000" passes it and is stopped by the test for zero below.
  for (int i = 0; i < typed.GetLength(); ++i) digits = digits && typed[i] >= '0' && typed[i] <= '9';
  if (!digits || std::atol(typed) <= 0) {
    ShowMessageBox(U("Numéro de course \"") + typed + U("\" non valide !"), "Erreur");
    return start;
  }
  CString text;
  text.Format(U(question).GetString(), start.rows.GetSize());
  // The question of such a transfer ends with "dans la course ", so the number completes the
  // sentence: "... dans la course 123 ?".
  if (withNumber) text += typed + " ?";
  if (AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2) != IDYES) return start;
  start.destination = std::atol(typed);
  start.go = true;
  return start;
}

// A null engine, a failed query and an empty result all answer false, so callers need no separate
// test.
bool EventExists(CSqlEngine* engine, long event) {
  std::unique_ptr<CSqlTable> found(engine ? engine->SelectTable("Select Code From Evenement Where Code = " + Int(event))
                                          : nullptr);
  return found && found->GetNbRows() > 0;
}

// The copies of the rows under the destination's code; the rows shown are
// not touched.
std::unique_ptr<CSqlTable> Copies(const CSqlTable& table, const CDWordArray& rows, long destination) {
  auto copies = std::make_unique<CSqlTable>(table, false);
  for (unsigned row : rows) {
    // The new table's record serves as a buffer: it takes the source row, gets the destination's
    // code, and AddRow then appends it. The code must be changed before AddRow, or the copy would
    // keep the source event's code.
    table.GetRow(static_cast<int>(row))->CopyTo(copies->GetRecord());
    copies->GetRecord().SetLong("Code_evenement", destination);
    copies->AddRow();
  }
  return copies;
}

// The rows of the destination replaced by the copies, in one transaction.
bool WriteLocally(CSqlEngine* engine, const CSqlTable& copies, long destination, CString& error) {
  CString codes;
  // Gives a quoted list such as 'A1','B2', with a comma before each code but the first. The copies
  // must not be empty, or the In () of the Delete would have no value; StartTransfer ensures it by
  // refusing an empty selection.
  for (int r = 0; r < copies.GetNbRows(); ++r) codes += (r ? "," : "") + Quoted(copies.GetString("Code_coureur", r));
  // The Delete has to stand before the Inserts: it removes competitors already entered in the
  // destination, so a repeated transfer replaces them instead of adding them twice.
  std::vector<CString> statements{"Delete From Resultat Where Code_evenement = " + Int(destination) +
                                  " And Code_coureur In (" + codes + ")"};
  for (const CString& s : MultiRowInserts(copies, "Resultat")) statements.push_back(s);
  return WriteConcurStatements(engine, statements, &error);
}

// The failed text is a list whose items each begin with a space, or an error text; when it is
// empty the second line is left out.
void ShowCount(int count, const CString& failed) {
  CString text = Int(count) + U(" Concurrent(s) Transféré(s)!");
  if (!failed.IsEmpty()) text += U("\nNon transférés :") + failed;
  ShowMessageBox(text, "Information Transfert");
}

// The copies of the rows in one request to the web base, then the journal
// rows of those it took in another: a copy refused is told apart (false)
// and leaves no journal row.
std::vector<bool> WriteToWeb(CSqlCloud* cloud, CBase* base, CSqlTable& copies, const std::vector<int>& rows,
                             long destination) {
  // Indexed like rows, not like the table: written[i] speaks of copy rows[i]. Entries start as
  // refused, so a result list shorter than the request leaves the remainder false.
  std::vector<bool> written(rows.size(), false);
  if (rows.empty()) return written;
  cloud->BeginBatch();
  for (int r : rows) cloud->Save(&copies, r);
  cloud->EndBatch();
  // Read between the two batches, while the results are those of the copies, and matched to them
  // by the order of the Save calls.
  const std::vector<bool> applied = cloud->GetCommandResults();
  for (size_t i = 0; i < rows.size() && i < applied.size(); ++i) written[i] = applied[i];
  CSqlTable* journal = base->GetTable("Resultat_Journal");
  // Without a journal table the copies are written all the same and still reported.
  if (!journal) return written;
  cloud->BeginBatch();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!written[i]) continue;
    CSqlRecord& j = journal->GetRecord();
    // The same record serves for each journal row; clearing it keeps values of the row before from
    // staying in columns not set below.
    j.SetNullAll();
    j.SetLong("Code_evenement", destination);
    // The copy's row is rows[i], not i: with rows {0, 2}, the second entry is copy row 2.
    j.SetString("Code_coureur", copies.GetString("Code_coureur", rows[i]));
    j.SetString("Identite", copies.GetString("Nom", rows[i]) + " " + copies.GetString("Prenom", rows[i]));
    j.SetString("Type_action", "A");
    j.SetString("Utilisateur", CSqlDriver::GetCloudName());
    cloud->InsertRow(journal, -1);
  }
  cloud->EndBatch();
  return written;
}

// Back to the local base, with the event and races it had loaded.
void BackToLocal(CBase* base, CSqlEngine* local, CSqlEngine* cloud, int source) {
  // The engine is switched before the two loads, so that they read the source event from the local
  // base and not from the web one.
  theSqlDriver.SetPreviousEngine(cloud);
  theSqlDriver.SetCurrentEngine(local);
  base->LoadEvenement(source);
  base->LoadEpreuves(source);
}

}  // namespace

// Source and destination are in the same base here, the engine in use, so no engine is switched
// and nothing has to be loaded again.
void CConcur::TransferToLocalRace() {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine) return;
  TransferStart start = StartTransfer(*this, "Recherche Numéro Course ...",
                                      "Confirmation du Transfert des %-d concurrents sélectionnés ? ", false);
  if (!start.go) return;
  const long source = std::atol(m_codeEvenement);
  // The displayed race is refused as a destination because WriteLocally deletes the destination's
  // rows for these competitors before it inserts. Both cases share one message.
  if (start.destination == source || !EventExists(engine, start.destination)) {
    ShowMessageBox(U("La course ") + Int(start.destination) + U(" n'existe pas ou est la course affichée !"), "Erreur");
    return;
  }
  std::unique_ptr<CSqlTable> copies = Copies(*table, start.rows, start.destination);
  // A Critere that contains "{t-" at any position is emptied in the copy. The other three
  // transfers keep the value.
  for (int r = 0; r < copies->GetNbRows(); ++r)
    if (copies->GetString("Critere", r).Find("{t-") >= 0) copies->SetNull("Critere", r);
  CString error;
  // Success shows no message; the error text tells why the whole transfer was given up.
  if (!WriteLocally(engine, *copies, start.destination, error))
    ShowMessageBox(U("Transfert impossible, aucun concurrent transféré !\n") + error, "Erreur", MB_ICONEXCLAMATION);
}

// The rows come from the table on display, while the existence test and the write are given the
// local engine explicitly. That is why the current engine can stay unchanged until the write is
// done.
void CConcur::TransferFromWebToLocal() {
  CSqlTable* table = Resultat();
  CSqlEngine* local = theSqlDriver.GetLocalEngine();
  if (!table || !local) return;
  TransferStart start = StartTransfer(
      *this, "Numéro Course Locale ...",
      "Confirmation du Transfert des %-d concurrents sélectionnés de la base Web dans la course locale ", true);
  if (!start.go) return;
  if (!EventExists(local, start.destination)) {
    ShowMessageBox(U("La course locale ") + Int(start.destination) + U(" n'existe pas !"), "Erreur");
    return;
  }
  std::unique_ptr<CSqlTable> copies = Copies(*table, start.rows, start.destination);
  CString error;
  const bool written = WriteLocally(local, *copies, start.destination, error);
  // The previous engine has to be noted before the current one is replaced, otherwise both would
  // be the local one. The switch happens whether or not the write succeeded.
  theSqlDriver.SetPreviousEngine(theSqlDriver.GetCurrentEngine());
  theSqlDriver.SetCurrentEngine(local);
  // On failure the count is 0 and the database's error takes the place of the list of names.
  ShowCount(written ? copies->GetNbRows() : 0, written ? CString() : " " + error);
}

void CConcur::TransferToKleWeb() {
  CSqlTable* table = Resultat();
  // The engine in use at the start, kept so that BackToLocal can restore it.
  CSqlEngine* local = theSqlDriver.GetCurrentEngine();
  CSqlCloud* cloud = theSqlDriver.GetCloudKle();
  if (!table || !local || !m_base) return;
  if (!cloud || cloud->GetUser().IsEmpty()) {
    ShowMessageBox(U("Vous Devez être identité sur le WEB K.L.E. !"), "Erreur");
    return;
  }
  TransferStart start = StartTransfer(*this, "Recherche Numéro Course sur le Web KLE ...",
                                      "Confirmation du Transfert des %-d concurrents sélectionnés vers la Base WEB "
                                      "K.L.E. dans la course ",
                                      true);
  if (!start.go) return;
  const int source = std::atoi(m_codeEvenement);
  // From here on each way out has to pass through BackToLocal, or the program would go on working
  // on the web base.
  theSqlDriver.UseCloudKle();
  // LoadEpreuves does more than test for races: it fills the Epreuve table from which Info is read
  // below. It also replaces the races of the source event, which BackToLocal loads again.
  if (!EventExists(cloud, start.destination) || m_base->LoadEpreuves(start.destination) <= 0) {
    BackToLocal(m_base, local, cloud, source);
    ShowMessageBox(U("La course ") + Int(start.destination) + U(" n'existe pas sur le Web K.L.E. !"), "Erreur");
    return;
  }
  std::unique_ptr<CSqlTable> copies = Copies(*table, start.rows, start.destination);
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  const CString info = epreuves && epreuves->GetNbRows() ? epreuves->GetString("Info", 0) : CString();
  CStringArray access;
  SplitString(cloud->GetAccess(), access, ',', true);
  // For a user outside ORPAX, in a race whose Info is neither PRIVE nor ZENDRA, the copies are
  // entered under the user's own school: access "12,15" puts 12 in Centre and that school's name
  // in Equipe. A race without Info falls under this rule; an empty access list leaves the copies
  // unchanged.
  if (cloud->GetGroup() != "ORPAX" && info != "PRIVE" && info != "ZENDRA" && access.GetSize() > 0) {
    const CString school = m_base->GetNomKle(access[0]);
    for (int r = 0; r < copies->GetNbRows(); ++r) {
      copies->SetString("Centre", r, access[0]);
      copies->SetString("Equipe", r, school);
    }
  }
  // Every copy is sent, so the list is just 0, 1, 2 and so on; WriteToWeb takes a list because the
  // V.S.N. transfer sends a selection.
  std::vector<int> rows(static_cast<size_t>(copies->GetNbRows()));
  for (size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<int>(r);
  const std::vector<bool> written = WriteToWeb(cloud, m_base, *copies, rows, start.destination);
  CString failed;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!written[i]) failed += " " + CompetitorLabel(*copies, rows[i]);
  BackToLocal(m_base, local, cloud, source);
  // Nothing is shown when every copy was taken.
  if (!failed.IsEmpty()) ShowMessageBox(U("Concurrents non transférés :") + failed, "Information Transfert");
}

// Follows the same path as TransferToKleWeb, but loads the event instead of the races, stops if
// registration is closed, and sends just the rows the user's group may enter.
void CConcur::TransferToVsnWeb() {
  CSqlTable* table = Resultat();
  CSqlEngine* local = theSqlDriver.GetCurrentEngine();
  CSqlCloud* cloud = theSqlDriver.GetCloudVsn();
  if (!table || !local || !m_base) return;
  if (!cloud || cloud->GetUser().IsEmpty()) {
    ShowMessageBox(U("Vous Devez être identité sur le WEB V.S.N. !"), "Erreur");
    return;
  }
  TransferStart start = StartTransfer(*this, "Recherche Numéro Course sur le Web VSN ...",
                                      "Confirmation du Transfert des %-d concurrents sélectionnés vers la Base WEB "
                                      "V.S.N. dans la course ",
                                      true);
  if (!start.go) return;
  const int source = std::atoi(m_codeEvenement);
  theSqlDriver.UseCloudVsn();
  if (!EventExists(cloud, start.destination) || !m_base->LoadEvenement(start.destination)) {
    BackToLocal(m_base, local, cloud, source);
    ShowMessageBox(U("La course ") + Int(start.destination) + U(" n'existe pas sur le Web V.S.N. !"), "Erreur");
    return;
  }
  CSqlTable* evenement = m_base->GetTable("Evenement");
  // Etat_inscription is tested as a set of bits, so other bits in it don't matter here.
  if (evenement && (evenement->GetRecord().GetLong("Etat_inscription") & RegistrationClosed)) {
    BackToLocal(m_base, local, cloud, source);
    ShowMessageBox(U("La compétition est Fermée ! Ajout Impossible !"), "Information Inscription");
    return;
  }
  const CString group = cloud->GetGroup();
  CStringArray access;
  SplitString(cloud->GetAccess(), access, ',', true);
  // Fetched for a CLUB user alone; if the table can't be had, the test below refuses all of that
  // user's rows.
  CSqlTable* clubs = group == "CLUB" ? m_base->GetTableClubsMatric() : nullptr;
  // VSN may enter anyone; CR needs the row's Comite among its access codes, so with "AA,BB" a row
  // of BB passes and one of CC does not; CLUB needs a matching club. Any other group gets nothing.
  auto allowed = [&](const CSqlTable& rows, int r) {
    if (group == "VSN") return true;
    const CString comite = rows.GetString("Comite", r);
    if (group == "CR") {
      for (int i = 0; i < access.GetSize(); ++i)
        if (access[i] == comite) return true;
      return false;
    }
    if (group != "CLUB" || !clubs) return false;
    // Committee and short club name must match in the same row; the name alone is not enough.
    for (int c = 0; c < clubs->GetNbRows(); ++c)
      if (clubs->GetString("Code_comite", c) == comite && clubs->GetString("Nom_reduit", c) == rows.GetString("Club", r))
        return true;
    return false;
  };
  std::unique_ptr<CSqlTable> copies = Copies(*table, start.rows, start.destination);
  std::vector<int> rows;
  // Rows not allowed are left out before the request, so the count and the list of failures below
  // cover just the rows that were sent.
  for (int r = 0; r < copies->GetNbRows(); ++r)
    if (allowed(*copies, r)) rows.push_back(r);
  const std::vector<bool> written = WriteToWeb(cloud, m_base, *copies, rows, start.destination);
  int count = 0;
  CString failed;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (written[i])
      ++count;
    else
      failed += " " + CompetitorLabel(*copies, rows[i]);
  }
  BackToLocal(m_base, local, cloud, source);
  ShowCount(count, failed);
}
