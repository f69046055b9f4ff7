// The save of the alpine race header: race 1, its header, its runs and its
// forerunners in one transaction; the other races follow a new number of
// runs where they had race 1's.
#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "setup/EnteteAlpin.h"
#include "setup/HeaderSave.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"


// The checks come first and return false before the first write. After that each write goes
// through step, and ok lets the next one run only if the last one worked. One record, that of
// Epreuve_Alpine_Manche, serves both runs: it holds run 1 on entry, is lent to run 2 and gets run
// 1 back.
bool CEnteteAlpin::Save() {
  if (!m_base || !m_base->GetEngine()) return false;
  ExchangeData(TRUE);
  OnTrackKillFocus();
  CSqlTable* epreuves = Table("Epreuve");
  CSqlTable* alpine = Table("Epreuve_Alpine");
  CSqlTable* manches = Table("Epreuve_Alpine_Manche");
  CSqlTable* ouvreurs = Table("Epreuve_Alpine_Manche_Ouvreur");
  if (!epreuves || !alpine || !manches || !ouvreurs) return false;
  if (RecordText(alpine->GetRecord(), "Homologation_chrono").IsEmpty()) {
    ShowMessageBox("La zone Homologation Chrono est vide !!!", "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  // The finish is below the start: a course that climbs is refused here,
  // where its altitudes are typed.
  const CSqlRecord& run = manches->GetRecord();
  // The altitudes are compared only when both are filled. Equal ones pass: 1200 to 1200 is
  // accepted, a start at 1200 with a finish at 1500 is refused.
  if (!RecordText(run, "Altitude_Depart").IsEmpty() && !RecordText(run, "Altitude_Arrivee").IsEmpty() &&
      std::atoi(RecordText(run, "Altitude_Arrivee")) > std::atoi(RecordText(run, "Altitude_Depart"))) {
    ShowMessageBox("L'altitude d'arrivée est au-dessus de l'altitude de départ : rien n'a été enregistré !"_w,
                   "Information Course", MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(IDC_ALPIN_ARRIVEE)) w->SetFocus();
    return false;
  }
  CSqlRecord& epreuve = epreuves->GetRecord();
  // An empty number of runs becomes "1" in the record itself, so that the update of race 1 writes
  // the same number that steers the rest of the save.
  if (RecordText(epreuve, "Nombre_de_manche").IsEmpty()) SetFieldText(epreuve, "Nombre_de_manche", "1");
  const int runs = std::atoi(RecordText(epreuve, "Nombre_de_manche"));
  const CString ev = FormatInt("%-d", EventCode());

  CSqlEngine* engine = m_base->GetEngine();
  CHeaderSave save(engine);
  auto step = [&](bool ok, const CString& what) { return save.Step(ok, what); };
  // A manche of 0 leaves Code_manche alone, as for Epreuve_Alpine, which is keyed by event and
  // race here.
  auto keys = [&](CSqlRecord& r, int manche) {
    SetFieldText(r, "Code_evenement", ev);
    SetFieldText(r, "Code_epreuve", "1");
    if (manche > 0) SetFieldText(r, "Code_manche", FormatInt("%-d", manche));
  };
  // The statement for the other races is built before race 1 is updated and executed after it. An
  // empty text means there is nothing to execute.
  const CString followers = FollowRaceOne(ev, *epreuves, "Nombre_de_manche", FormatInt("%-d", runs));
  bool ok = step(engine->Update(epreuves, -1), "la course 1") &&
            (followers.IsEmpty() || step(engine->Execute(followers), "le nombre de manches des autres courses"));
  if (ok) {
    keys(alpine->GetRecord(), 0);
    ok = step(engine->Save(alpine, -1), "l'entête alpine"_w);
  }
  CSqlRecord& manche = manches->GetRecord();
  if (ok) {
    keys(manche, 1);
    ok = step(engine->Save(manches, -1), "la manche 1");
  }
  if (ok && runs > 1) {
    // Run 2 keeps what the form does not show of it; the course's
    // altitudes, length and track are run 1's.
    const CSqlRecord run1(manche);
    // Without m_run2 the record still holds run 1, so what the seven fields below do not overwrite
    // goes to run 2 as it stands in run 1.
    if (m_run2) {
      manche.CopyValues(*m_run2);
      for (const char* column : {"Altitude_Depart", "Altitude_Arrivee", "Longueur", "Code_piste"})
        SetFieldText(manche, column, RecordText(run1, column));
    }
    // The keys are set after the copying, since the record may still carry run 1's Code_manche.
    keys(manche, 2);
    const struct {
      UINT id;
      const char* column;
    } run2[] = {{IDC_ALPIN_TRACEUR_NOM2, "Nom_traceur"},        {IDC_ALPIN_TRACEUR_NATION2, "Code_nation_traceur"},
                {IDC_ALPIN_TRACEUR_CODE2, "Matricule_traceur"}, {IDC_ALPIN_PORTES2, "Nombre_de_portes"},
                {IDC_ALPIN_HEURE2, "Heure_depart"},             {IDC_ALPIN_INTER2, "Nb_temps_inter"},
                {IDC_ALPIN_DIRECTIONS2, "Changement_de_directions"}};
    for (const auto& c : run2) SetFieldText(manche, c.column, Text(c.id));
    ok = step(engine->Save(manches, -1), "la manche 2");
    // Both copies are made even if the step failed: the altitude check of the next Save reads this
    // record and expects run 1 in it.
    if (m_run2) m_run2->CopyValues(manche);
    manche.CopyValues(run1);
  }
  // Race 1's forerunners only: the other races keep theirs.
  if (ok)
    ok = step(engine->Execute("Delete From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = " + ev +
                              " And Code_epreuve = 1"),
              "la suppression des ouvreurs");
  // Codes follow the position on the form, not the count of names: with base 0, names in rows 1
  // and 3 give codes 1 and 3. A row without a name is skipped, and since the old rows are deleted
  // above, blanking a name removes that forerunner.
  auto forerunners = [&](const UINT rows[5][3], int run, int base) {
    for (int k = 1; ok && k <= 5; ++k) {
      const CString nom = Text(rows[k - 1][1]);
      if (nom.IsEmpty()) continue;
      CSqlRecord& r = ouvreurs->GetRecord();
      r.SetNullAll();
      keys(r, run);
      SetFieldText(r, "Code", FormatInt("%-d", base + k));
      SetFieldText(r, "Nom", nom);
      SetFieldText(r, "Nation", Text(rows[k - 1][2]));
      SetFieldText(r, "Matric", Text(rows[k - 1][0]));
      ok = step(engine->Save(ouvreurs, -1), FormatInt("l'ouvreur %-d", base + k) + FormatInt(" de la manche %-d", run));
    }
  };
  forerunners(kOuvreurs1, 1, 0);
  // With a single run the second block continues run 1, its rows taking codes 6 to 10.
  if (runs > 1) forerunners(kOuvreurs2, 2, 0);
  else forerunners(kOuvreurs2, 1, 5);
  // The loaded races are brought in line only after Finish has succeeded, so a failed save does
  // not change them.
  if (!save.Finish("Information Course")) return false;
  FollowRaceOneCached(*epreuves, "Nombre_de_manche", FormatInt("%-d", runs));
  ShowMessageBox("Enregistrement Effectué ! "_w, "Information Course", MB_OK | MB_ICONINFORMATION);
  return true;
}
