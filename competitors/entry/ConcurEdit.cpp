// The entry form's writes: add, modify, delete, their checks and rights,
// the registration journal of the cloud databases, the registration box and
// the cells edited in the grid.
#include <cstdlib>
#include <memory>

#include "competitors/CompetitorCodes.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/RaceTickets.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"
#include "sources/VirtualPistara.h"

namespace {

using concur_sql::Int;
using concur_sql::Quoted;
using concur_sql::IsCloudVsn;
using concur_sql::IsCloudKle;
using concur_sql::IsLocal;

// Held as UTF-8 source text, so the message boxes that show it pass it through cp1252::FromUtf8
// first.
const char kNotWritten[] = "Enregistrement impossible : rien n'a été écrit ! ";

// The SQL value of each column of the record, as the update of a row writes it.
CString UpdateOfRecord(const CSqlRecord& record, const CString& where) {
  // The clause must begin with its own "Where": only the separating space is added here, and
  // without the clause the update would reach the whole table.
  return BuildUpdateSql(record, "Resultat", -1, true) + " " + where;
}

// The form's record as it was, whatever a row loaded for a rights check
// leaves in it: an entry being typed is not another competitor's row.
class KeepRecord {
 public:
  // The values are copied here and put back by the destructor, so an early return after a refused
  // check restores them too. The object holds a reference to the record: the record must outlive
  // it, and the guard has to be created before the first LoadRow.
  explicit KeepRecord(CSqlRecord& record) : m_record(record), m_saved(record) {}
  KeepRecord(const KeepRecord&) = delete;
  KeepRecord& operator=(const KeepRecord&) = delete;
  ~KeepRecord() { m_record.CopyValues(m_saved); }

 private:
  CSqlRecord& m_record;
  CSqlRecord m_saved;
};

}  // namespace

// ---------------------------------------------------------------- checks

int CConcur::CheckNewCompetitor() {
  // A code that starts with "EXT" passes without a name or a sex; the other codes need both. The
  // first empty field stops the check and takes the focus, so one message shows at a time.
  CSqlRecord& record = Resultat()->GetRecord();
  if (RecordText(record, "Code_coureur").Find("EXT") == 0) return 1;
  if (RecordText(record, "Nom").IsEmpty()) {
    ShowMessageBox("Le Nom est vide ! ", "Création Coureur"_w);
    GotoDlgCtrl(GetDlgItem(IDC_CONCUR_NOM));
    return 0;
  }
  if (RecordText(record, "Sexe").IsEmpty()) {
    ShowMessageBox("La zone Sexe n'est pas renseignée ! "_w, "Création Coureur"_w);
    GotoDlgCtrl(GetDlgItem(IDC_CONCUR_SEXE));
    return 0;
  }
  // The year is already a full one: the form's exchange expands two digits.
  return 1;
}

// Reads the text of the controls, not the record, so it has to run before ExchangeData(TRUE) moves
// that text into the columns. It stops at the first field that does not fit, names it and puts the
// focus on it. Returns 1 when all the values fit, 0 otherwise or when there is no table.
int CConcur::CheckFormValues() {
  CSqlTable* table = Resultat();
  if (!table) return 0;
  // The form's names of the columns the message names.
  auto label = [](const CString& column) -> CString {
    const std::pair<const char*, const char*> names[] = {
        {"Code_coureur", "Code Coureur"}, {"Prenom", "Prénom"},         {"Categ", "Catégorie"},
        {"Critere", "Critère"},           {"Code_mon", "Code Moniteur"}, {"Ordre_niveau", "Ordre Niveau"},
        {"Code_postal", "Code Postal"},   {"Tel", "Tél"},                {"Tel_portable", "Tél (portable)"}};
    for (const auto& [name, text] : names)
      if (column == name) return cp1252::FromUtf8(text).c_str();
    return column;
  };
  auto refuse = [&](const CSqlField& column, ColumnTextFit fit, UINT control) {
    // Two reasons lead here: text that is not a number for a number column, or text longer than
    // the column takes. For the second, the message gives the capacity in characters.
    CString message = "Zone " + label(column.GetName());
    if (fit == ColumnTextFit::NotANumber)
      message += " non valide !";
    else
      message += FormatInt(" trop longue (%-d caractères au plus) !"_w, TextColumnCapacity(column));
    ShowMessageBox(message, "Information Concurrent");
    if (CWnd* w = GetDlgItem(control)) GotoDlgCtrl(w);
    return 0;
  };
  // The code as its two parts make it.
  CString prefix = m_comboPrefix.GetEditText(), number;
  GetDlgItemText(IDC_CONCUR_NUMERO, number);
  // The two parts are trimmed before they are joined: "KLE" and " 123 " are measured as "KLE123",
  // so stray blanks do not count against the column's length.
  prefix.Trim();
  number.Trim();
  const int code = table->FindColumn("Code_coureur");
  if (code >= 0) {
    const ColumnTextFit fit = FitOfColumnText(*table->GetColumn(code), prefix + number);
    if (fit != ColumnTextFit::Fits) return refuse(*table->GetColumn(code), fit, IDC_CONCUR_NUMERO);
  }
  // Each bound field as typed, before its column reads it (a number too
  // large would wrap, a text too long would be cut).
  for (int i = 0; i < m_boundFields.GetSize(); ++i) {
    const CControlField* field = m_boundFields[i];
    // Bound fields without a column, or whose control is not in the dialog, have nothing to test
    // and are passed over.
    if (!field->m_column || !GetDlgItem(field->m_id)) continue;
    CString text;
    GetDlgItem(field->m_id)->GetWindowText(text);
    const ColumnTextFit fit = FitOfColumnText(*field->m_column, text);
    if (fit != ColumnTextFit::Fits) return refuse(*field->m_column, fit, field->m_id);
  }
  return 1;
}

// The callers pass 'A' for an add, 'U' for a modification and 'D' for a deletion. The check reads
// the table's current record, so a caller that works on a grid row must load that row first. When
// neither cloud is in use the answer is 1.
int CConcur::CheckRights(char mode) {
  if (IsCloudKle()) return CheckRightsKle(mode);
  if (IsCloudVsn()) return CheckRightsVsn(mode);
  return 1;
}

// Passes when the record's centre is in the account's access list. One group and two values of the
// event's Info are let through before the list is looked at. This check can also change the
// record, as the centre may be filled in from the list.
int CConcur::CheckRightsKle(char mode) {
  CSqlCloud* cloud = theSqlDriver.GetCloudKle();
  if (!cloud || cloud->GetGroup() == "ORPAX") return 1;
  const CString info = m_base->GetEpreuveText("Info");
  if (info == "PRIVE" || info == "ZENDRA") return 1;
  CStringArray access;
  SplitString(cloud->GetAccess(), access, ',', true);
  CSqlRecord& record = Resultat()->GetRecord();
  CString centre = RecordText(record, "Centre");
  // An add takes the first centre of the list, even over one already entered: with access "12,15",
  // a new entry that carries 15 becomes 12. A modification is filled in only when its centre is
  // empty. A deletion leaves the record alone, so a row is judged by the centre it really has.
  if ((centre.IsEmpty() || mode == 'A') && mode != 'D' && access.GetSize() > 0) {
    centre = access[0];
    record.SetString("Centre", centre);
    record.SetString("Equipe", m_base->GetNomKle(centre));
    // Sends the centre and team just set back to the controls, which would otherwise still show
    // the former ones and hand them back at the next read of the form.
    ExchangeData(FALSE);
  }
  for (int i = 0; i < access.GetSize(); ++i)
    if (access[i] == centre) return 1;
  ShowMessageBox("Droit Insuffisant !", "Erreur");
  return 0;
}

// Two checks in turn: on an add, that the competitor is not in another race on the same day, then
// that the account may write this competitor. The first comes before the group is looked at, so it
// binds the "VSN" group as well.
int CConcur::CheckRightsVsn(char mode) {
  CSqlCloud* cloud = theSqlDriver.GetCloudVsn();
  if (!cloud) return 1;
  CSqlRecord& record = Resultat()->GetRecord();
  const CString code = RecordText(record, "Code_coureur");
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  // Needs a code and a loaded Epreuve row, as the date and event number of the query come from row
  // 0. The current event is excluded, and the others are matched on the date of their Code_epreuve
  // 1. Several matches give one message, with the lowest event number.
  if (mode == 'A' && m_activite != "SAUT" && m_activite != "CN" && !code.IsEmpty() && epreuves &&
      epreuves->GetNbRows() > 0) {
    CString date;
    if (CSqlData* d = epreuves->GetValue("Date_epreuve", 0)) d->Format(date, "%4Y-%2M-%2D");
    std::unique_ptr<CSqlTable> found(cloud->SelectTable(
        "Select count(*) nb, min(a.Code_evenement) code_ev2 From Resultat a, Epreuve b "
        "Where a.Code_evenement = b.Code_evenement And b.Code_evenement != " +
        epreuves->GetString("Code_evenement", 0) + " And b.Code_epreuve = 1 And a.Code_coureur = " + Quoted(code) +
        " And b.Date_epreuve = " + Quoted(date)));
    // The "At" accessors take the column first and the row second: (0, 0) is the count and (1, 0)
    // the event number. The named accessors also end with the row.
    if (found && found->GetNbRows() > 0 && found->GetLongAt(0, 0) > 0) {
      ShowMessageBox("Le code Coureur "_w + code + " est déja inscrit sur la course n°"_w +
                         found->GetStringAt(1, 0) + " le même jour !"_w,
                     "Erreur");
      return 0;
    }
  }
  const CString group = cloud->GetGroup();
  if (group == "VSN") return 1;
  CStringArray access;
  SplitString(cloud->GetAccess(), access, ',', true);
  const CString comite = RecordText(record, "Comite"), club = RecordText(record, "Club");
  // For the "CR" group the access list holds the values compared with Comite. Other groups need a
  // row of the clubs table where both Comite and Club match, so a club of the same name under
  // another Comite does not pass. Without that table the right is refused.
  if (group == "CR") {
    for (int i = 0; i < access.GetSize(); ++i)
      if (access[i] == comite) return 1;
  } else if (CSqlTable* clubs = m_base->GetTableClubsMatric()) {
    for (int r = 0; r < clubs->GetNbRows(); ++r)
      if (clubs->GetString("Code_comite", r) == comite && clubs->GetString("Nom_reduit", r) == club) return 1;
  }
  ShowMessageBox("Droit Insuffisant !", "Erreur");
  return 0;
}

// Turns an entry whose code is just a prefix into one with a full code, by the creation routine of
// that prefix. The new code is written into the record and not returned, so the caller must read
// Code_coureur again after a 1. A 0 means refused or not confirmed, and the user stays on the
// form.
int CConcur::CreateRunnerFromPrefix() {
  // Only these prefixes make a person with a number of their own: a code is
  // never a bare prefix.
  const CString bare = RecordText(Resultat()->GetRecord(), "Code_coureur").Left(3);
  // RefuseBarePrefix shows its message and gives 0, so it can be returned directly as the refusal.
  if (bare != "EXT" && bare != "KLE" && bare != "TIC") return RefuseBarePrefix();
  // What would be refused is refused before anything is asked.
  if (bare == "TIC" && !CheckTicket(bare)) return 0;
  if (bare == "KLE" && !CheckPupilFields()) return 0;
  if (ShowMessageBox("Confirmation Création Coureur ?"_w, "Création Coureur"_w,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return 0;
  CSqlRecord& record = Resultat()->GetRecord();
  const CString prefix = RecordText(record, "Code_coureur").Left(3);
  if (prefix == "VSN" || (m_activite == "ALP" && prefix == "FIS"))
    for (const char* column : {"Nom", "Prenom"}) {
      CString text = RecordText(record, column);
      if (text.IsEmpty()) continue;
      text = text.Left(1).MakeUpper() + text.Mid(1).MakeLower();
      record.SetString(column, text);
    }
  if (prefix == "EXT") return CreateExtRunner();
  if (prefix == "KLE") return CreatePistaraPupil();
  if (prefix == "TIC") return CreateTicketRunner();
  return 1;
}

int CConcur::RefuseBarePrefix() {
  ShowMessageBox("Le Numéro du Code Coureur est vide ! "_w, "Création Coureur"_w);
  GotoDlgCtrl(GetDlgItem(IDC_CONCUR_NUMERO));
  return 0;
}

// Gives the entry a provisional code when it has none, then saves the same person in Coureur.
// Without a Coureur table the code alone is enough and the result is 1; a failed save gives 0, and
// the caller then writes no registration.
int CConcur::CreateExtRunner() {
  CSqlRecord& record = Resultat()->GetRecord();
  CString code = RecordText(record, "Code_coureur");
  CSqlTable* coureur = m_base->GetTable("Coureur");
  if (code.GetLength() <= 3) {
    code = NewProvisionalCode(*m_base, "EXT");
    if (code.IsEmpty()) {
      ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), "Information Concurrent");
      return 0;
    }
    record.SetString("Code_coureur", code);
  }
  if (!coureur) return 1;
  CSqlRecord& person = coureur->GetRecord();
  // The table's record may still hold the person loaded before: clearing it keeps that person's
  // values out of the columns not set below.
  person.SetNullAll();
  person.SetString("Code_coureur", code);
  for (const char* column : {"Nom", "Prenom", "Sexe"}) person.SetString(column, RecordText(record, column));
  const CString an = RecordText(record, "An");
  // The form knows just the year, so the birth date becomes the first of January: An 1998 is saved
  // as "1998-01-01". With no year the date stays null.
  if (!an.IsEmpty()) person.SetString("Naissance", an + "-01-01");
  person.SetString("Code_nation", RecordText(record, "Nation"));
  person.SetString("Club", RecordText(record, "Club"));
  if (!theSqlDriver.GetCurrentEngine()->Save(coureur, -1)) return 0;
  return 1;
}

// Without a bundle the typed code is itself the ticket and is kept once its number passes. With
// one, the holder's details are checked and a provisional "TMP" code replaces the "TIC" prefix.
// CheckTicketCode, called later on the add, then lets that code through as it no longer starts
// with "TIC".
int CConcur::CreateTicketRunner() {
  CSqlRecord& record = Resultat()->GetRecord();
  if (m_noTicketBundle) return CheckTicketNumber(RecordText(record, "Code_coureur"));
  if (!CheckTicketHolder()) return 0;
  const CString code = NewProvisionalCode(*m_base, "TMP");
  if (code.IsEmpty()) return 0;
  record.SetString("Code_coureur", code);
  return 1;
}

// Checks without changing the code or the record, so it can run before the confirmation and on a
// row that keeps its code. CheckTicketCode is the variant that also replaces the code.
int CConcur::CheckTicket(const CString& code) {
  if (code.Left(3) != "TIC") return 1;
  return m_noTicketBundle ? CheckTicketNumber(code) : CheckTicketHolder();
}

// With a bundle, changes both the caller's code and the record to the same new "TMP" code; the two
// must stay equal, as the caller goes on to use its own copy for the address and the journal.
int CConcur::CheckTicketCode(CString& code) {
  if (!CheckTicket(code)) return 0;
  if (code.Left(3) != "TIC" || m_noTicketBundle) return 1;
  const CString provisional = NewProvisionalCode(*m_base, "TMP");
  if (provisional.IsEmpty()) return 0;
  code = provisional;
  Resultat()->GetRecord().SetString("Code_coureur", code);
  return 1;
}

int CConcur::CheckTicketNumber(const CString& number) {
  // A setting of 0 turns the ticket checks off; an absent one counts as 1, which leaves them on.
  if (GetProfileInt("PC", "TICKET_COURSE", 1) == 0) return 1;
  // "TIC" and the number of a ticket of the event's booklets.
  switch (CheckTicketNumberDigits(number.Mid(3))) {
    case TicketNumberFault::Length:
      ShowMessageBox("La longueur du Numéro de Ticket Course est invalide !"_w, "Information Concurrent");
      return 0;
    case TicketNumberFault::Prefix:
      ShowMessageBox("Le Numéro de Ticket Course est invalide (doit commencer par 61 !)"_w, "Information Concurrent");
      return 0;
    case TicketNumberFault::None:
      break;
  }
  return 1;
}

int CConcur::CheckTicketHolder() {
  if (GetProfileInt("PC", "TICKET_COURSE", 1) == 0) return 1;
  const CSqlRecord& record = Resultat()->GetRecord();
  const CSqlRecord* adresse = Adresse() ? &Adresse()->GetRecord() : nullptr;
  // The order of this list is the order in which empty fields are reported. The address fields
  // carry a null record when there is no address table, and the loop then treats them as empty.
  struct Field {
    const CSqlRecord* record;
    const char* column;
    const char* message;
    UINT control;
  } fields[] = {{&record, "Nom", "Le Nom est vide !", IDC_CONCUR_NOM},
                {&record, "Prenom", "Le Prénom est vide !", IDC_CONCUR_PRENOM},
                {&record, "Sexe", "La zone Sexe est vide !", IDC_CONCUR_SEXE},
                {&record, "An", "La zone Naissance est vide !", IDC_CONCUR_AN},
                {&record, "Nation", "La zone Nation est vide !", IDC_CONCUR_NATION},
                {adresse, "Ville", "La Ville est vide !", IDC_CONCUR_VILLE},
                {adresse, "Code_postal", "Le Code Postal est vide !", IDC_CONCUR_CODE_POSTAL}};
  for (const Field& f : fields)
    if (!f.record || RecordText(*f.record, f.column).IsEmpty()) {
      ShowMessageBox(cp1252::FromUtf8(f.message).c_str(), "Information Ticket Course");
      GotoDlgCtrl(GetDlgItem(f.control));
      return 0;
    }
  return 1;
}

// Searches the rows held in memory, without a query, and compares the full code exactly. An add
// calls it once the code has its final number, except for a ticket code that is replaced just
// afterwards.
int CConcur::CheckDuplicateCode(const CString& code) {
  CSqlTable* table = Resultat();
  const int column = table->FindColumn("Code_coureur");
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (table->GetStringAt(column, r) == code) {
      ShowMessageBox("Le Code coureur "_w + code + " a déjà été inscrit ! "_w, "Information Inscription");
      return 0;
    }
  return 1;
}

int CConcur::CheckDuplicateBib(long bib) {
  // Zero or less stands for no bib, so many competitors may go without one. Rows with a null bib
  // are skipped below for the same reason.
  if (bib <= 0) return 1;
  CSqlTable* table = Resultat();
  const int column = table->FindColumn("Dossard");
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (!table->IsNullAt(column, r) && table->GetLongAt(column, r) == bib) {
      CString text;
      text.Format(cp1252::FromUtf8("Le Dossard %-ld a déjà été inscrit !").c_str(), bib);
      ShowMessageBox(text, "Information Inscription");
      return 0;
    }
  return 1;
}

// Local databases keep no journal. The action is given as UTF-8 and converted here, so callers
// pass plain literals. There is no result to test: the competitor's own write is already done when
// this is called.
void CConcur::WriteJournal(const CString& code, const CString& identity, const char* action) {
  if (IsLocal()) return;
  CSqlTable* journal = m_base->GetTable("Resultat_Journal");
  if (!journal) return;
  CSqlRecord& record = journal->GetRecord();
  record.SetNullAll();
  record.SetString("Code_evenement", m_codeEvenement);
  record.SetString("Code_coureur", code);
  record.SetString("Identite", identity);
  record.SetString("Type_action", cp1252::FromUtf8(action).c_str());
  record.SetString("Utilisateur", CSqlDriver::GetCloudName());
  // The row joins the cached journal only once the database has taken it.
  if (theSqlDriver.GetCurrentEngine()->InsertRow(journal, -1)) journal->AddRow();
}

// ---------------------------------------------------------------- add and modify

void CConcur::OnAddOrModify() {
  if (!ButtonEnabled(IDC_CONCUR_AJOUTER)) return;
  AddOrModifyCompetitor(false);
}

// Asks for a row to be current, since the pupil is updated along with an existing competitor. The
// default button is No, so a stray Enter changes nothing.
void CConcur::OnModifyWithPupil() {
  if (!ButtonEnabled(IDC_CONCUR_AJOUTER) || m_activite != "KLE" || CurrentRow() < 0) return;
  if (ShowMessageBox("Attention Modification dans la course et dans la Table Pistara ! Confirmation Modification ?",
                     "Information Concurrent", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  AddOrModifyCompetitor(true);
}

// One routine for three cases: no shown row is an add, a shown row with the same code is an update
// in place, and a shown row with another code is a rename. In each, the checks come first, then
// the database, then the cached table, the journal and the form. With pupilUpdate, the two
// modification paths also update the pupil, after the competitor is written.
void CConcur::AddOrModifyCompetitor(bool pupilUpdate) {
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !adresse || !engine) return;
  // Moving the focus to the button makes the field being typed in lose it before the controls are
  // read.
  GotoDlgCtrl(GetDlgItem(IDC_CONCUR_AJOUTER));
  if (!CheckFormValues() || !ExchangeData(TRUE)) return;
  CSqlRecord& record = table->GetRecord();
  // A modification goes to the row the form shows, wherever the grid's
  // focus is.
  const int row = ShownRow();
  // A negative row has two meanings: a new entry, or a competitor who was shown and is no longer
  // in the table. The second must stop here, or the modification would be carried out as an add.
  if (m_recordIsShownRow && row < 0) {
    ShowMessageBox("Le concurrent "_w + m_shownCode + " n'est plus inscrit : rien n'a été écrit ! "_w,
                   "Information Concurrent", MB_ICONEXCLAMATION);
    FollowShownRow();
    return;
  }
  const CString identity = RecordText(record, "Nom") + " " + RecordText(record, "Prenom");
  // This is a copy of the record's code. The creation routines change the record, so it is read
  // again after each of them.
  CString code = RecordText(record, "Code_coureur");

  if (row < 0) {
    if (code.IsEmpty()) {
      ShowMessageBox("Code Coureur Vide !", "Ajout Impossible!");
      return;
    }
    if (!CheckNewCompetitor() || !CheckRights('A')) return;
    // Three characters or fewer is a bare prefix. The length is tested again after the creation,
    // so that an entry never goes on without a number.
    if (code.GetLength() <= 3) {
      if (!CreateRunnerFromPrefix()) return;
      code = RecordText(record, "Code_coureur");
      if (code.GetLength() <= 3) {
        RefuseBarePrefix();
        return;
      }
    } else if (code.Left(3) == "KLE") {
      CSqlTable* pistara = m_base->GetTable("Pistara");
      // The part after the prefix is the pupil's key: "KLE123" looks for 123. The loaded record's
      // own Code is compared too, and a pupil that cannot be found is created before being
      // registered.
      if (pistara && (!LoadPupilByCode(m_base, pistara->GetRecord(), code.Mid(3)) ||
                      RecordText(pistara->GetRecord(), "Code") != code.Mid(3))) {
        if (!CreatePistaraPupil()) return;
        code = RecordText(record, "Code_coureur");
      }
    }
    if (!CheckDuplicateCode(code)) return ClearForm(false);
    const CString bib = RecordText(record, "Dossard");
    if (!bib.IsEmpty() && !CheckDuplicateBib(std::atol(bib))) return ClearForm(false);
    if (!CheckTicketCode(code)) return;
    // Both records get the event and the final code just before writing. These keys tie the
    // address to the competitor, and the address record may still hold those of another row.
    record.SetString("Code_evenement", m_codeEvenement);
    CSqlRecord& address = adresse->GetRecord();
    address.SetString("Code_evenement", m_codeEvenement);
    address.SetString("Code_coureur", code);
    // The competitor and the address together, or neither.
    bool written = false;
    if (engine->GetKind() == SqlEngineCloud) {
      written = engine->InsertRow(table, -1) && engine->Save(adresse, -1);
    } else if (engine->Begin()) {
      written = engine->InsertRow(table, -1) && engine->Save(adresse, -1) && engine->Commit();
      if (!written) engine->Rollback();
    }
    if (!written) {
      ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), "Information Concurrent", MB_ICONEXCLAMATION);
      return;
    }
    // The cached table follows only after the database write, so a refusal leaves the grid as it
    // was.
    table->AddRow(&record, 0);
    WriteJournal(code, identity, "Création");
    UpdateCounters();
    AfterAdd();
    return;
  }

  // The code of the cached row, not of the form: it is the key under which the competitor is
  // stored, and the form may already hold another.
  const CString oldCode = table->GetString("Code_coureur", row);
  if (IsEntryLocked()) return;
  if (code == oldCode) {
    // The row is modified under the code it has: a bundle's holder keeps it.
    if (!CheckTicket(code) || !CheckRights('U') || !TakeChangesOntoStoredRow(oldCode)) return;
    record.SetString("Code_evenement", m_codeEvenement);
    bool written = false;
    CSqlRecord& address = adresse->GetRecord();
    address.SetString("Code_evenement", m_codeEvenement);
    address.SetString("Code_coureur", code);
    if (engine->GetKind() == SqlEngineCloud) {
      written = engine->Update(table, -1) && engine->Save(adresse, -1);
    } else if (engine->Begin()) {
      written = engine->Update(table, -1) && engine->Save(adresse, -1) && engine->Commit();
      if (!written) engine->Rollback();
    }
    if (!written) {
      ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), "Information Concurrent", MB_ICONEXCLAMATION);
      return;
    }
    // The whole record is copied, not just the typed fields: TakeChangesOntoStoredRow may have
    // brought in values changed in the database since the row was shown.
    for (int c = 0; c < table->GetNbColumns(); ++c) table->SetValueAt(c, row, *record.GetValueAt(c));
    WriteJournal(code, identity, "Modification");
    if (pupilUpdate) UpdatePistaraPupil();
    AfterAdd();
    return;
  }

  if (IsCloudKle() && !CheckRightsKle('U')) return;
  if (IsCloudVsn() && !CheckRightsVsn('U')) return;
  if (code.Left(3) == "KLE") {
    if (!CreatePistaraPupil()) return;
    code = RecordText(record, "Code_coureur");
  }
  if (code.Left(3) == "TIC" && !CheckTicketCode(code)) return;
  // The stored row is still under its old code at this point. The typed code differs from the
  // shown one, so the merge keeps it.
  if (!TakeChangesOntoStoredRow(oldCode)) return;
  record.SetString("Code_evenement", m_codeEvenement);
  record.SetString("Modif_manuel", "X");
  const CString where = "Where Code_evenement = " + Int(std::atol(m_codeEvenement)) +
                        " And Code_coureur = " + Quoted(oldCode);
  // The rename receives the complete update of the row as a ready statement, whose clause looks
  // for the old code while its values carry the new one.
  const CodeRename renamed = RenameCompetitorCode(engine, std::atoi(m_codeEvenement), oldCode, code,
                                                  UpdateOfRecord(record, where));
  if (renamed.outcome != CodeRename::Renamed) {
    ShowMessageBox(renamed.Message(code), "Information Concurrent", MB_ICONEXCLAMATION);
    // With nothing written the form stays as it is. If part was written, the cached row, the
    // journal and the address must still follow.
    if (renamed.written.empty()) return;
  }
  for (int c = 0; c < table->GetNbColumns(); ++c) table->SetValueAt(c, row, *record.GetValueAt(c));
  WriteJournal(code, identity, "Modification");
  CSqlRecord& address = adresse->GetRecord();
  address.SetString("Code_evenement", m_codeEvenement);
  address.SetString("Code_coureur", code);
  engine->Save(adresse, -1);
  if (pupilUpdate) UpdatePistaraPupil();
  AfterAdd();
}

// Merges three states of the row: as shown, as typed and as stored now. If the club was shown as A
// and is now stored as B, a form left at A takes B, while a form changed to C keeps C. The
// following update writes all the columns, so without this it would undo changes made elsewhere
// since the row was shown.
bool CConcur::TakeChangesOntoStoredRow(const CString& code) {
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine) return false;
  const CString where =
      " Where Code_evenement = " + Int(std::atol(m_codeEvenement)) + " And Code_coureur = " + Quoted(code);
  // Each field the person left as shown takes the stored value; the
  // stored rows are read in the cached tables' own columns.
  auto take = [&](CSqlTable& cached, const CSqlRecord& shown, const char* from, bool& found) {
    CSqlTable stored(cached, false);
    // False means the query failed; a query that finds no row returns true with found unset. The
    // two lead to different messages.
    if (engine->SelectInto(&stored, CString("Select * From ") + from + where) < 0) return false;
    found = stored.GetNbRows() > 0;
    if (!found) return true;
    stored.LoadRow(0);
    CSqlRecord& form = cached.GetRecord();
    for (int i = 0; i < form.GetFieldCount() && i < shown.GetFieldCount(); ++i) {
      // Nullness is compared first, then the SQL text of the values, so emptying a field that had
      // a value counts as a change. Fields are paired by position, which needs the shown record to
      // have the cached table's column order.
      const bool same = form.IsNullAt(i) == shown.IsNullAt(i) &&
                        (form.IsNullAt(i) || form.GetSqlValueAt(i) == shown.GetSqlValueAt(i));
      if (same) stored.GetRecord().GetValueAt(i)->CopyTo(*form.GetValueAt(i));
    }
    return true;
  };
  bool found = false, addressFound = false;
  // The address is looked up only when the competitor exists. A missing address is no error: the
  // Save that follows in the caller deals with that row.
  if (!take(*table, m_shownRecord, "Resultat", found) ||
      (found && adresse && !take(*adresse, m_shownAddress, "Resultat_Adresse", addressFound))) {
    ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), "Information Concurrent", MB_ICONEXCLAMATION);
    return false;
  }
  if (!found) {
    ShowMessageBox("Le concurrent "_w + code + " n'est plus inscrit : rien n'a été écrit ! "_w,
                   "Information Concurrent", MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- delete

void CConcur::OnDelete() {
  // A single selected row is deleted without a question; the confirmation with its count comes
  // from two rows up.
  if (!ButtonEnabled(IDC_CONCUR_SUPPRIMER)) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox("Aucune ligne d'inscription sélectionnée !"_w, "Information Inscription");
    return;
  }
  if (rows.GetSize() > 1) {
    CString question;
    question.Format(cp1252::FromUtf8("Confirmation de la suppression des %-d concurrents sélectionnés ? ").c_str(),
                    static_cast<int>(rows.GetSize()));
    if (ShowMessageBox(question, "Information Inscription", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  if (!DeleteCompetitors(rows, false)) return;
  ClearForm(false);
  m_grid.SetFocusCell(-1, -1);
  m_grid.ResetSelectedRange();
  m_grid.Refresh();
  ShowSelectedRow();
}

void CConcur::OnDeleteWithPupil() {
  if (!ButtonEnabled(IDC_CONCUR_SUPPRIMER) || m_activite != "KLE") return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox("Aucune ligne d'inscription sélectionnée !"_w, "Information Inscription");
    return;
  }
  if (rows.GetSize() > 1) {
    CString question;
    question.Format(cp1252::FromUtf8("Confirmation de la suppression des %-d concurrents sélectionnés ? ").c_str(),
                    static_cast<int>(rows.GetSize()));
    if (ShowMessageBox(question, "Information Inscription", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  // Asked even for a single row, and on top of the count question for several, because the pupil
  // leaves the Pistara table and not just the race.
  if (ShowMessageBox("Attention Suppression dans la course et dans la Table Pistara ! Confirmation Suppression ?",
                     "Information Inscription", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  ConcurCommand command(*this);
  if (!DeleteCompetitors(rows, true)) return;
  m_grid.SetFocusCell(-1, -1);
  m_grid.ResetSelectedRange();
  m_grid.Refresh();
}

// Works in three passes: check the rows and collect the statements, run them, then update the
// cached table and the journal. A refusal on one row returns before anything has run, so the
// selection is never deleted in part because of rights or tickets.
bool CConcur::DeleteCompetitors(const CDWordArray& rows, bool withPupils) {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine) return false;
  if (IsEntryLocked()) return false;
  const CString event = Int(std::atol(m_codeEvenement));
  KeepRecord keep(table->GetRecord());
  std::vector<CString> statements;
  std::vector<int> deleted;
  // Goes from the last row to the first so that the later removals do not shift one another; this
  // relies on the selection being in ascending order. For rows 2 and 5, row 5 goes first and 2 is
  // still 2; the other way round, 5 would have become 4.
  for (int i = rows.GetSize() - 1; i >= 0; --i) {
    const int r = static_cast<int>(rows[i]);
    // The rights checks read the current record, so the row is loaded into it; the guard above
    // gives the form its values back.
    table->LoadRow(r);
    const CString code = table->GetString("Code_coureur", r);
    // Tests the lowest bit of the setting, where the entry checks test for zero: with 2, tickets
    // are still checked on entry but this rule is off.
    if (code.Left(3) == "TIC" && (GetProfileInt("PC", "TICKET_COURSE", 1) & 1)) {
      const int first = m_base->CountResultatsManche(std::atoi(m_codeEvenement), 1);
      const int manche = m_discipline == "POURS" ? 2 : 1;
      // With no result in run 1 the deletion is free. Otherwise the two counts must agree: 40 and
      // 40 pass, 40 and 39 refuse. For "POURS" the second count is taken on run 2.
      if (first > 0 && m_base->CountSansTempsManche(std::atoi(m_codeEvenement), manche) != first) {
        ShowMessageBox("La suppression d'un Ticket Course n'est plus autorisée apres le chronométrage !"_w, "Erreur");
        return false;
      }
    }
    if (IsCloudKle() && !CheckRightsKle('D')) return false;
    if (IsCloudVsn() && !CheckRightsVsn('D')) return false;
    for (const char* t : CompetitorResultTables()) {
      // The runs numbered from 100 are the qualifying rounds of other events,
      // kept with their intermediate times.
      const CString runs =
          CString(t) == "Resultat_Manche" || CString(t) == "Resultat_Inter" ? " And Code_manche < 100" : "";
      statements.push_back(CString("Delete From ") + t + " Where Code_evenement = " + event +
                           " And Code_coureur = " + Quoted(code) + runs);
    }
    // The pupil's deletion joins the same list, so outside the cloud it goes through the same
    // ExecuteAllOrNothing call as the registration.
    if (withPupils && code.Left(3) == "KLE")
      statements.push_back("Delete From Pistara Where Code = " + Quoted(code.Mid(3)));
    deleted.push_back(r);
  }
  bool done;
  if (engine->GetKind() == SqlEngineCloud) {
    done = true;
    // The cloud engine runs the statements one by one and stops at the first that fails.
    for (const CString& s : statements)
      if (!(done = engine->Execute(s))) break;
  } else {
    done = ExecuteAllOrNothing(engine, statements);
  }
  if (!done) {
    ShowMessageBox("Suppression impossible : rien n'a été supprimé ! "_w, "Information Inscription",
                   MB_ICONEXCLAMATION);
    if (engine->GetKind() != SqlEngineCloud) return false;
    // On the cloud the statements before the failing one have already run, so the grid is read
    // again to show what the database now holds.
    ReloadGrid();
    return false;
  }
  for (int r : deleted) {
    // Code and name are read before the removal: afterwards the same index belongs to another
    // competitor or to none.
    const CString code = table->GetString("Code_coureur", r);
    const CString identity = table->GetString("Nom", r) + " " + table->GetString("Prenom", r);
    table->RemoveRows(r);
    WriteJournal(code, identity, "Suppression");
  }
  m_grid.Refresh();
  UpdateCounters();
  return true;
}

// ---------------------------------------------------------------- the registration box and the cells

bool CConcur::WriteRegistration(int row, int value) {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine || row < 0 || row >= table->GetNbRows() || IsEntryLocked()) return false;
  ConcurCommand command(*this);
  // A change of the box is a modification of the competitor: rights and journal as one.
  KeepRecord keep(table->GetRecord());
  table->LoadRow(row);
  if (!CheckRights('U')) return false;
  const CString code = table->GetString("Code_coureur", row);
  if (!engine->Execute("Update Resultat Set Etat_inscription = " + Int(value) +
                       " Where Code_evenement = " + Int(std::atol(m_codeEvenement)) +
                       " And Code_coureur = " + Quoted(code)))
    return false;
  table->SetLong("Etat_inscription", row, value);
  WriteJournal(code, table->GetString("Nom", row) + " " + table->GetString("Prenom", row), "Modification");
  return true;
}

// Takes grid coordinates, headers included, and gives 1 for an editable cell and -1 for the
// others. Header cells give 1 as well, so a caller that writes must rule out the header rows
// itself, as SaveCellEdit does.
int CConcur::CanEditCell(int row, int col) {
  CSqlTable* table = Resultat();
  if (!table || row < 0 || col < 0 || row >= m_grid.GetRowCount() || col >= m_grid.GetColumnCount()) return -1;
  if (row < m_grid.GetFixedRowCount()) return 1;
  if (col < m_grid.GetFixedColumnCount()) return 1;
  const CString name = m_grid.GetColumnName(col);
  if (name == "Etat_inscription") return -1;
  // Grid rows count the header rows: with one of them, grid row 3 is table row 2.
  const CString code = table->GetString("Code_coureur", row - m_grid.GetFixedRowCount());
  // An "EXT" competitor can be edited in all columns but the code, and Etat_inscription refused
  // above. The others are limited to the list below.
  if (code.Left(3) == "EXT") return name == "Code_coureur" ? -1 : 1;
  for (const char* editable :
       {"Equipe", "Groupe", "Critere", "Distance", "Centre", "Niveau", "Ordre_niveau", "Code_mon", "Moniteur"})
    if (name == editable) return 1;
  return -1;
}

// Writes the cell's value from the cached row to the database, so the edit must already be in the
// table when this is called. Returns 1 once written and -1 for a refusal or a failure.
int CConcur::SaveCellEdit(int row, int col) {
  if (CanEditCell(row, col) != 1 || row < m_grid.GetFixedRowCount()) return -1;
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  const int r = row - m_grid.GetFixedRowCount();
  if (!engine || IsEntryLocked()) return -1;
  ConcurCommand command(*this);
  KeepRecord keep(table->GetRecord());
  table->LoadRow(r);
  if (!CheckRights('U')) return -1;
  const CString name = m_grid.GetColumnName(col);
  const CString code = table->GetString("Code_coureur", r);
  const int column = table->FindColumn(name);
  // The value as the column holds it: a number column takes no text.
  const CString value = table->IsNullAt(column, r) ? CString("null") : table->GetRecord().GetSqlValueAt(column);
  if (!engine->Execute("Update Resultat Set " + name + " = " + value + " Where Code_evenement = " +
                       Int(std::atol(m_codeEvenement)) + " And Code_coureur = " + Quoted(code)))
    return -1;
  WriteJournal(code, table->GetString("Nom", r) + " " + table->GetString("Prenom", r), "Modification");
  return 1;
}

// ---------------------------------------------------------------- searches

void CConcur::OnSearchRegistered() {
  if (!ButtonEnabled(IDC_CONCUR_RECH_INS)) return;
  ExchangeData(TRUE);
  CString number, nom, prenom;
  GetDlgItemText(IDC_CONCUR_NUMERO, number);
  GetDlgItemText(IDC_CONCUR_NOM, nom);
  GetDlgItemText(IDC_CONCUR_PRENOM, prenom);
  if (number.IsEmpty() && nom.IsEmpty() && prenom.IsEmpty()) {
    ShowMessageBox("Toutes les zones de Recherche (Code, Nom, Prénom) sont vides ! "_w, "Erreur Recherche");
    return;
  }
  CSqlTable* table = Resultat();
  for (int r = 0; table && r < table->GetNbRows(); ++r) {
    // The number is compared with the code after its three-letter prefix: "12" finds "KLE1234" but
    // not "KLE3124".
    if (!number.IsEmpty() && table->GetString("Code_coureur", r).Mid(3).Find(number) != 0) continue;
    if (!nom.IsEmpty() && table->GetString("Nom", r).Find(nom) != 0) continue;
    if (!prenom.IsEmpty() && table->GetString("Prenom", r).Find(prenom) != 0) continue;
    // The row may be hidden by the filter: the filters go so that it shows.
    if (!table->GetRow(r)->IsMarked()) {
      m_grid.SetTable(table, &m_grid.GetColumns());
      m_grid.Refresh();
    }
    m_grid.RefreshRowCount(r);
    m_grid.SetFocusRow(r);
    m_grid.Invalidate();
    ShowSelectedRow();
    return;
  }
  ShowMessageBox("Aucun coureur inscrit ne correspond aux critères de recherche !"_w, "Information Coureur");
}
