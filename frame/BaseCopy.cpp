// Event copy under a new code, the copy of result tables on the database
// side, and the deletion of an event's rows.
#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "platform/UserInterface.h"
#include "platform/window/Window.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

using loader::Int;

namespace {

// The platform's wait cursor for as long as the object lives.
class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

// The result tables, in the order in which they are copied.
const char* const kResultTables[] = {
    "Resultat",        "Resultat_Manche",  "Resultat_Saut",      "Resultat_Notation",
    "Resultat_Equipe", "Resultat_Chrono",  "Depart_Chrono",      "Resultat_Parallele",
    "Resultat_Inter",  "Resultat_Adresse", "Resultat_Qualif",
};

// The definition tables that a copy writes under the new code.
const char* const kDefinitionTables[] = {
    "Epreuve",
    "Epreuve_Alpine",
    "Epreuve_Alpine_Manche",
    "Epreuve_Alpine_Manche_Ouvreur",
    "Epreuve_Nordique",
    "Evenement_Officiel",
    "Evenement_Contact",
    "Evenement_Parametre",
    "Evenement_Inscription",
    "Epreuve_Intervenant_Fonction",
    "Evenement_Transfert",
    "Evenement_TicketCourse",
    "Epreuve_Transfert",
    "Evenement_Challenge",
    "EpreuveEvenement_Challenge",
};

void SetColumn(CSqlTable& table, const char* column, int row, const char* text) {
  if (table.FindColumn(column) >= 0) table.SetString(column, row, text);
}

void SetEventCode(CSqlTable& table, int row, int code) {
  if (table.FindColumn("Code_evenement") >= 0) table.SetLong("Code_evenement", row, code);
}

}  // namespace

bool CBase::DeleteEvenementTable(const char* table, int code) {
  CSqlEngine* engine = GetEngine();
  if (!engine) return false;
  CString where = CString(table) == "Evenement" ? " Where Code = " : " Where Code_evenement = ";
  return engine->Execute(CString("Delete From ") + table + where + Int(code));
}

bool CBase::CopyTableEvenement(const char* table, int source, int code) {
  CSqlEngine* engine = GetEngine();
  // Only a table of the schema: the name goes into the statement.
  if (!engine || !GetTable(table)) return false;
  // Copied under the new code in one statement, where a temporary table
  // would write every row twice more.
  const bool ok = CopyTableRows(table, "Code_evenement = " + Int(source), {{"Code_evenement", Int(code)}});
  engine->EndBatch();
  return ok;
}

bool CBase::CopyTableRows(const CString& table, const CString& where,
                          const std::vector<std::pair<CString, CString>>& values, const CString& from,
                          bool replace) {
  CSqlEngine* engine = GetEngine();
  CSqlTable* cached = GetTable(table);
  if (!engine || !cached || cached->GetNbColumns() == 0) return false;
  const CString prefix = from.IsEmpty() ? CString() : table + ".";
  CString names, selected;
  for (int c = 0; c < cached->GetNbColumns(); ++c) {
    const CString name = cached->GetColumnNameAt(c);
    CString value = prefix + name;
    for (const auto& v : values)
      if (v.first.CompareNoCase(name) == 0) value = v.second;
    names += (c ? ", " : "") + name;
    selected += (c ? ", " : "") + value;
  }
  return engine->Execute((replace ? "Replace Into " : "Insert Into ") + table + " (" + names + ") Select " + selected + " From " +
                         (from.IsEmpty() ? table : from) + " Where " + where);
}

bool CBase::CopyResultatsEvenement(int source, int code) {
  WaitCursor wait;
  for (const char* table : kResultTables)
    if (!CopyTableEvenement(table, source, code)) return false;
  return true;
}

bool CBase::CopyReferencesEvenement(const CString& saisonSource) {
  CSqlTable* epreuves = GetTable("Epreuve");
  CSqlEngine* engine = GetEngine();
  if (!epreuves || !engine) return false;
  const CString saison = GetCodeSaisonBase();
  // The first race as it was in the source season, for the lookups there.
  CSqlRecord source(epreuves->GetRecord());
  source.SetString("Code_saison", saisonSource);
  const CSqlRecord& race = epreuves->GetRecord();
  const CString a = race.GetString("Code_activite"), e = race.GetString("Code_entite");

  // A reference row of the source season, made the only row of its cached
  // table in the base's season and created there when missing.
  auto carry = [&](const char* name, bool found, bool (CBase::*findOrCreate)(CSqlTable*)) {
    CSqlTable* table = GetTable(name);
    if (!found || !table) return true;
    table->RemoveAllRows();
    table->AddRow();
    SetColumn(*table, "Code_saison", 0, saison);
    SetColumn(*table, "Officiel", 0, "N");
    return (this->*findOrCreate)(table);
  };

  if (!carry("Discipline", LoadDiscipline(a, e, saisonSource, race.GetString("Code_discipline")),
             &CBase::FindOrCreateDiscipline))
    return false;
  if (!carry("Regroupement", LoadRegroupement(a, e, saisonSource, race.GetString("Code_regroupement")),
             &CBase::FindOrCreateRegroupement))
    return false;

  if (!LoadNiveauEpreuve(race)) {
    if (a == "KLE") {
      CSqlTable* niveaux = GetTable("Niveau");
      if (niveaux) {
        // The level the race names, made for the base's season.
        CSqlRecord& record = niveaux->GetRecord();
        record.SetNullAll(true);
        niveaux->RemoveAllRows();
        niveaux->AddRow();
        SetColumn(*niveaux, "Code_activite", 0, a);
        SetColumn(*niveaux, "Code_entite", 0, e);
        SetColumn(*niveaux, "Code", 0, race.GetString("Code_niveau"));
        SetColumn(*niveaux, "Libelle", 0, race.GetString("Code_niveau"));
        SetColumn(*niveaux, "Code_saison", 0, saison);
        SetColumn(*niveaux, "Officiel", 0, "N");
        if (!FindOrCreateNiveau(niveaux)) return false;
      }
    } else {
      for (int r = 0; r < epreuves->GetNbRows(); ++r) epreuves->SetString("Code_niveau", r, "VSN_SP");
    }
  }

  if (!carry("Grille_Categorie",
             LoadGrilleCategorie(a, e, saisonSource, race.GetString("Code_grille_categorie")),
             &CBase::FindOrCreateGrillesCategorie))
    return false;

  LoadGrilleCategorieEpreuve(race);
  CSqlTable* grilles = GetTable("Grille_Categorie");
  if (grilles && grilles->GetRecord().GetString("Officiel") == "N") {
    LoadCategoriesEpreuve(source);
    CSqlTable* categories = GetTable("Categorie");
    if (categories) {
      for (int r = 0; r < categories->GetNbRows(); ++r) categories->SetString("Code_saison", r, saison);
      if (!FindOrCreateCategories(categories)) return false;
    }
  }
  return true;
}

bool CBase::CopyDefinitionsEvenement(int source, int code) {
  CSqlEngine* engine = GetEngine();
  auto rows = [&](const char* name, int loaded) {
    CSqlTable* table = GetTable(name);
    if (!table || loaded < 0) return true;
    for (int r = 0; r < table->GetNbRows(); ++r) SetEventCode(*table, r, code);
    return engine->InsertAll(table);
  };
  auto one = [&](const char* name, bool) {
    CSqlTable* table = GetTable(name);
    if (!table) return true;
    CSqlRecord& record = table->GetRecord();
    int i = record.Find("Code_evenement");
    if (i < 0 || record.GetValueAt(i)->IsNull()) return true;
    record.SetLong("Code_evenement", code);
    return engine->InsertRow(table, -1);
  };
  return rows("Epreuve_Alpine", LoadEpreuvesAlpine(source)) &&
         rows("Epreuve_Alpine_Manche", LoadEpreuveAlpineManches(source, -1)) &&
         rows("Epreuve_Alpine_Manche_Ouvreur", LoadOuvreursManche(source, -1, -1)) &&
         rows("Epreuve_Nordique", LoadEpreuvesNordique(source)) &&
         rows("Evenement_Officiel", LoadTableEpreuve("Evenement_Officiel", source, -1)) &&
         rows("Evenement_Contact", LoadTableEpreuve("Evenement_Contact", source, -1)) &&
         rows("Evenement_Parametre", LoadTableEpreuve("Evenement_Parametre", source, -1)) &&
         one("Evenement_Inscription", LoadEvenementInscription(source)) &&
         rows("Epreuve_Intervenant_Fonction", LoadEpreuveIntervenantFonction(source)) &&
         one("Evenement_Transfert", LoadEvenementTransfert(source)) &&
         one("Evenement_TicketCourse", LoadEvenementTicketCourse(source)) &&
         rows("Epreuve_Transfert", LoadEpreuvesTransfert(source)) &&
         rows("Evenement_Challenge", LoadEvenementChallenges(source)) &&
         rows("EpreuveEvenement_Challenge", LoadEpreuvesEvenementChallenge(source));
}

int CBase::CopyEvenement(int source, int code, bool withResults, bool intoBaseSeason) {
  WaitCursor wait;
  CSqlEngine* engine = GetEngine();
  CSqlTable* evenements = GetTable("Evenement");
  CSqlTable* epreuves = GetTable("Epreuve");
  if (!engine || !evenements || !epreuves) return -1;
  // Copying an event that does not exist would make an empty one.
  if (!LoadEvenement(source)) return -1;

  // One transaction of its own; inside a caller's transaction what was
  // written is deleted again on failure. Where no transaction can be opened
  // (the cloud services apply each statement as it comes) a failure part
  // way would leave half a copy: nothing is written.
  const bool own = engine->GetTransactionCount() == 0;
  if (own && !engine->Begin()) {
    AfxMessageBox("Copie de l'événement impossible : cette base ne peut pas annuler une copie "
                  "interrompue (pas de transaction). Rien n'a été copié."_w,
                  MB_OK);
    return -1;
  }
  bool written = false;
  auto fail = [&]() {
    // What is said is the cause, not what the clean-up met after it.
    const CString cause = engine->GetErrorText();
    engine->SetIdentityInsert(evenements, false);
    if (own) {
      engine->Rollback();
    } else if (written && !engine->IsTransactionLost()) {
      // A transaction the database ended holds nothing of the copy.
      for (const char* table : kResultTables)
        if (GetTable(table)) DeleteEvenementTable(table, code);
      for (const char* table : kDefinitionTables)
        if (GetTable(table)) DeleteEvenementTable(table, code);
      DeleteEvenementTable("Evenement", code);
    }
    engine->SetErrorText(cause);
    return -1;
  };

  CSqlRecord& evenement = evenements->GetRecord();
  if (code > 0) {
    evenement.SetLong("Code", code);
    engine->SetIdentityInsert(evenements, true);
  } else {
    evenement.SetNull("Code");
  }
  evenement.SetLong("Code_local", source);
  const CString saisonSource = evenement.GetString("Code_saison");
  if (intoBaseSeason) evenement.SetString("Code_saison", GetCodeSaisonBase());
  if (!engine->InsertRow(evenements, -1)) return fail();
  if (code <= 0) {
    code = engine->GetAutoincrement();
    // Without the new event's identity nothing can be copied under it.
    if (code <= 0) return fail();
    evenement.SetLong("Code", code);
  }
  written = true;
  if (evenements->GetNbRows() > 0) evenements->GetRow(0)->CopyFrom(evenement);

  const int nbEpreuves = LoadEpreuves(source);
  if (intoBaseSeason) {
    epreuves->GetRecord().SetString("Code_saison", GetCodeSaisonBase());
    for (int r = 0; r < epreuves->GetNbRows(); ++r) epreuves->SetString("Code_saison", r, GetCodeSaisonBase());
    if (nbEpreuves > 0 && !CopyReferencesEvenement(saisonSource)) return fail();
  }
  for (int r = 0; r < epreuves->GetNbRows(); ++r) {
    epreuves->SetLong("Code_evenement", r, code);
    epreuves->SetNull("Codex", r);
    epreuves->SetNull("Date_calendrier", r);
  }
  if (!engine->InsertAll(epreuves)) return fail();
  if (!CopyDefinitionsEvenement(source, code)) return fail();
  if (withResults && !CopyResultatsEvenement(source, code)) return fail();

  engine->SetIdentityInsert(evenements, false);
  if (own && !engine->Commit()) return fail();
  return code;
}
