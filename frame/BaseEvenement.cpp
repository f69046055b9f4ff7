// The loaders of the event, its races, runs and forerunners.
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

using loader::Int;

// Loads the event into the table's current record, copies that record into row 0 and may then
// switch the working season. The order matters: the copy and the season both read what LoadRecord
// has just put in the record.
bool CBase::LoadEvenement(int code) {
  // What is said of a failure is this load's, not an earlier statement's.
  if (CSqlEngine* engine = GetEngine()) engine->ClearErrorText();
  // A failed load returns here, before this method touches row 0 or m_saison.
  if (!LoadRecord("Evenement", "Select * from Evenement Where Code = " + Int(code))) return false;
  CSqlTable* table = GetTable("Evenement");
  // The current record and the rows are separate storage. Row 0 is brought in line with the record
  // so that code reading by row index sees the same event; a table with no rows gets its first one
  // instead.
  if (table->GetNbRows() > 0)
    table->GetRow(0)->CopyFrom(table->GetRecord());
  else
    table->AddRow();
  // Without a season of its own, the base works in the season of the event
  // at hand, so that its grids, levels and lists are those of that event.
  const CSqlRecord& record = table->GetRecord();
  const int column = record.Find("Code_saison");
  // Three cases leave m_saison alone: a season fixed for the base, a column that is absent
  // (negative index) or null, and a season that is an empty string.
  if (!m_saisonFixed && column >= 0 && !record.IsNullAt(column)) {
    const CString saison = record.GetString("Code_saison");
    if (!saison.IsEmpty()) m_saison = saison;
  }
  return true;
}

// A race is identified by the pair of event and race code, so both go into the condition.
bool CBase::LoadEpreuve(int code, int epreuve) {
  return LoadRecord("Epreuve", "Select * from Epreuve Where Code_evenement = " + Int(code) +
                                   " And Code_epreuve = " + Int(epreuve));
}

int CBase::LoadEpreuves(int code) {
  return LoadRowsCurrent("Epreuve", "Select * From Epreuve Where Code_evenement = " + Int(code) +
                                        " Order By Code_epreuve ");
}

bool CBase::LoadEpreuveAlpine(int code, int epreuve) {
  return LoadRecord("Epreuve_Alpine", "Select * from Epreuve_Alpine Where Code_evenement = " +
                                          Int(code) + " And Code_epreuve = " + Int(epreuve));
}

int CBase::LoadEpreuvesAlpine(int code) {
  return LoadRows("Epreuve_Alpine", "Select * From Epreuve_Alpine Where Code_evenement = " + Int(code));
}

bool CBase::LoadEpreuveNordique(int code, int epreuve) {
  return LoadRecord("Epreuve_Nordique", "Select * from Epreuve_Nordique Where Code_evenement = " +
                                            Int(code) + " And Code_epreuve = " + Int(epreuve));
}

int CBase::LoadEpreuvesNordique(int code) {
  return LoadRowsCurrent("Epreuve_Nordique",
                         "Select * From Epreuve_Nordique Where Code_evenement = " + Int(code));
}

// The run comes before the race in this parameter list, while LoadOuvreursManche takes the race
// first. All are int, so swapped arguments compile and simply select another row.
bool CBase::LoadEpreuveAlpineManche(int code, int manche, int epreuve) {
  return LoadRecord("Epreuve_Alpine_Manche",
                    "Select * from Epreuve_Alpine_Manche Where Code_evenement = " + Int(code) +
                        " And Code_epreuve = " + Int(epreuve) + " And Code_manche = " + Int(manche));
}

// A race code of 0 or less drops the race condition and loads the runs of the whole event, which
// is what ComputeNbTempsInter asks for with -1. The rows are ordered by run alone, so runs of
// different races are then mixed.
int CBase::LoadEpreuveAlpineManches(int code, int epreuve) {
  CString sql = "Select * From Epreuve_Alpine_Manche Where Code_evenement = " + Int(code);
  if (epreuve > 0) sql += " And Code_epreuve = " + Int(epreuve);
  sql += " Order By Code_manche ";
  return LoadRows("Epreuve_Alpine_Manche", sql);
}

// The two filters are independent: epreuve 0 with manche 2 gives the forerunners of run 2 in every
// race of the event.
int CBase::LoadOuvreursManche(int code, int epreuve, int manche) {
  CString sql = "Select * From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = " + Int(code);
  if (epreuve > 0) sql += " And Code_epreuve = " + Int(epreuve);
  if (manche > 0) sql += " And code_manche = " + Int(manche);
  sql += " Order By Code_epreuve, Code_manche, Code ";
  return LoadRows("Epreuve_Alpine_Manche_Ouvreur", sql);
}

// Generic loader for a table keyed by event and race. A name that GetTable does not know answers
// -1 before any SQL is built.
int CBase::LoadTableEpreuve(const char* table, int code, int epreuve) {
  CSqlTable* target = GetTable(table);
  if (!target) return -1;
  CString sql = CString("Select * From ") + table + " Where Code_evenement = " + Int(code);
  if (epreuve > 0) sql += " And Code_epreuve = " + Int(epreuve);
  // The sort column is chosen from the columns the table really has, because ordering by an absent
  // one would make the statement fail. Code_manche wins over Ordre, and with neither the rows come
  // unordered.
  if (target->FindColumn("Code_manche") >= 0)
    sql += " Order By Code_manche";
  else if (target->FindColumn("Ordre") >= 0)
    sql += " Order By Ordre";
  return LoadRows(table, sql);
}

bool CBase::LoadEvenementTransfert(int code) {
  return LoadRecord("Evenement_Transfert",
                    "Select * From Evenement_Transfert Where Code_evenement = " + Int(code));
}

bool CBase::LoadEpreuveTransfert(int code, int epreuve) {
  return LoadRecord("Epreuve_Transfert", "Select * from Epreuve_Transfert Where Code_evenement = " +
                                             Int(code) + " And Code_epreuve = " + Int(epreuve));
}

int CBase::LoadEpreuvesTransfert(int code) {
  return LoadRowsCurrent("Epreuve_Transfert", "Select * From Epreuve_Transfert Where Code_evenement = " +
                                                  Int(code) + " Order By Code_epreuve ");
}

bool CBase::LoadEvenementInscription(int code) {
  return LoadRecord("Evenement_Inscription",
                    "Select * from Evenement_Inscription Where Code_evenement = " + Int(code));
}

bool CBase::LoadEvenementTicketCourse(int code) {
  return LoadRecord("Evenement_TicketCourse",
                    "Select * from Evenement_TicketCourse Where Code_evenement = " + Int(code));
}

// Recomputes m_nbTempsInter for the current event. It reloads the run or Nordic table on the way,
// so rows held there before the call are replaced. An activity that is neither alpine nor Nordic
// leaves the count at 0.
void CBase::ComputeNbTempsInter() {
  m_nbTempsInter = 0;
  CString activite = GetCodeActivite();
  if (activite == "ALP") {
    LoadEpreuveAlpineManches(GetCodeEvenement(), -1);
    CSqlTable* manches = GetTable("Epreuve_Alpine_Manche");
    if (!manches) return;
    for (int r = 0; r < manches->GetNbRows(); ++r) {
      if (manches->IsNull("Nb_temps_inter", r)) continue;
      int n = manches->GetLong("Nb_temps_inter", r);
      // The largest count among the runs is kept: runs with 2, null and 4 give 4, the null one
      // having been skipped above.
      if (n > m_nbTempsInter) m_nbTempsInter = n;
    }
  } else if (IsActiviteNordique(activite)) {
    // Nordic races keep their intermediate-time count in Reserve.
    LoadEpreuvesNordique(GetCodeEvenement());
    CSqlTable* nordique = GetTable("Epreuve_Nordique");
    // Only the first row is consulted; no row or a null Reserve leaves 0.
    if (nordique && nordique->GetNbRows() > 0 && !nordique->IsNull("Reserve", 0))
      m_nbTempsInter = nordique->GetLong("Reserve", 0);
  }
}

// The discipline is examined only under activity KLE, so the same discipline code in another
// activity answers false.
bool CBase::IsEpreuveTestKle() const {
  if (GetCodeActivite() != "KLE") return false;
  return IsNiveauTestKle(GetCodeDiscipline());
}
