// The competitor updates from the federation's reference tables: nations,
// committees, clubs and addresses, birth years, and the licence-validity
// marks. Each reference table is read once for the event's codes; each
// update writes in one transaction.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Wnd.h"
#include "results/WriteBack.h"
#include "sources/CompetitorUpdates.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

namespace {

// Brings an event's competitors into line with the reference tables. OnUpdateVsn reads the menu
// choice as bits, points m_batch at one ToolBatch and calls the chosen updates in turn. The update
// methods change the list in memory and pass their changes to Write, which queues them while
// m_batch is set and runs them at once otherwise. They share one FederationLookup, built on first
// use by Licensees(), which leads from a competitor's code to his reference row. UpdateClubs ends
// with the addresses, and UpdateLicenceValidity does the licence marks on their own, with a lookup
// it is given or builds.
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }
// An empty text becomes the bare word null, so the cell is emptied rather than filled with an
// empty string: "Ski" gives 'Ski' in quotes, "" gives null.
CString QuotedOrNull(const CString& text) { return text.IsEmpty() ? CString("null") : Quoted(text); }

// A date cell as its day number and year; false for a null or no date.
bool DateOf(const CSqlTable& t, int column, int row, int* day, int* year) {
  if (column < 0 || t.IsNullAt(column, row)) return false;
  // The cast gives null for a cell of another type, and the birth-year callers then fall back on
  // the cell's text. Either out pointer may be null when the caller has no use for it.
  auto* date = dynamic_cast<const CSqlGenericDate*>(t.ViewAt(column, row));
  if (!date) return false;
  if (day) *day = date->GetDayNumber();
  if (year) *year = date->GetYear();
  return true;
}

// Numbers as the keys of In lists: each once, in order.
std::vector<CString> NumberKeys(std::vector<int> numbers) {
  // unique drops only equal neighbours, so the sort has to come first: 7, 3, 7 becomes "3", "7".
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<CString> keys;
  keys.reserve(numbers.size());
  for (int n : numbers) keys.push_back(FormatInt("%-d", n));
  return keys;
}

}  // namespace

// ---------------------------------------------------------------- the licensees

FederationLookup::FederationLookup(CBase* base, const CSqlTable& resultat) : m_base(base) {
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return;
  const int rows = resultat.GetNbRows();
  const int codeColumn = resultat.FindColumn("Code_coureur");
  // Without an engine or this column the lookup stays empty: Own and Of then answer null for every
  // code.
  if (codeColumn < 0) return;
  // The licensee's code of each competitor, then his row: a large event's
  // maps are reserved, each tool reaching a licensee by one lookup.
  std::unordered_map<std::string, CString> licenseeCode;
  licenseeCode.reserve(rows);
  m_licensees.reserve(rows);
  std::vector<CString> others, codes;
  codes.reserve(rows);
  std::unordered_set<std::string> wanted;
  wanted.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    const CString code = resultat.GetStringAt(codeColumn, r);
    // A "VSN" code is its own licensee, the others must be matched through Correspondance. Both
    // kinds also go into codes, since Own needs the row stored under the competitor's own code.
    if (code.Left(3) == "VSN") licenseeCode[code.str()] = code;
    else others.push_back(Quoted(code));
    if (wanted.insert(code.str()).second) codes.push_back(Quoted(code));
  }
  SelectByKeys(engine, "Select Code1, Code2 From Correspondance Where Code2 Like 'VSN%' And Code1", others,
               [&](const CSqlTable& t, int r) {
                 const CString vsn = t.GetStringAt(1, r);
                 // Like can ignore case, depending on the engine, whereas this test takes the
                 // exact prefix only.
                 if (vsn.Left(3) != "VSN") return;
                 licenseeCode[t.GetStringAt(0, r).str()] = vsn;
                 // Several codes may lead to one licensee, who is asked for once. This adds to
                 // codes, so the Coureur query must come after this one.
                 if (wanted.insert(vsn.str()).second) codes.push_back(Quoted(vsn));
               });
  SelectByKeys(engine,
               "Select Code_coureur, Code_nation, Code_comite, Code_club, Id_clubkle, Date_validite, Dir_lic, Info, "
               "Naissance From Coureur Where Code_coureur",
               codes, [&](const CSqlTable& t, int r) {
                 Licensee l;
                 l.code = t.GetStringAt(0, r);
                 l.nation = t.GetStringAt(1, r);
                 l.comite = t.GetStringAt(2, r);
                 l.club = t.GetStringAt(3, r);
                 // -1 stands for no ClubKle id; UpdateClubs tests for it before looking up a name.
                 l.clubKle = t.IsNullAt(4, r) ? -1 : t.GetLongAt(4, r);
                 l.hasValidity = DateOf(t, 5, r, &l.validity, nullptr);
                 l.dirLic = t.GetStringAt(6, r);
                 l.info = t.GetStringAt(7, r);
                 int year = 0;
                 if (DateOf(t, 8, r, nullptr, &year)) l.birthYear = FormatInt("%4d", year);
                 else l.birthYear = t.GetStringAt(8, r);
                 // The key is copied out first because l is moved away in the next statement.
                 std::string key = l.code.str();
                 m_licensees[std::move(key)] = std::move(l);
               });
  // The map's elements stay where they are as it grows: their addresses
  // are kept.
  m_of.reserve(licenseeCode.size());
  // A code whose licensee has no Coureur row is left out, so Of answers null for it instead of an
  // empty licensee.
  for (const auto& [code, licensee] : licenseeCode)
    if (const Licensee* l = Own(licensee)) m_of.emplace(code, l);
}

// Looks for the row stored under this very code, while Of follows the link to the licensee. If
// FIS123 is linked to VSN456, Own gives the row of FIS123 and Of that of VSN456. The pointers last
// only as long as the lookup.
const FederationLookup::Licensee* FederationLookup::Own(const CString& code) const {
  auto it = m_licensees.find(code.str());
  return it == m_licensees.end() || it->second.code != code ? nullptr : &it->second;
}

const FederationLookup::Licensee* FederationLookup::Of(const CString& code) const {
  auto it = m_of.find(code.str());
  return it == m_of.end() ? nullptr : it->second;
}

// Read on first call and kept. The map is created before the query, so a query that brings nothing
// back leaves an empty map and is not repeated. Keys are the number after the "VSN" prefix:
// VSN0012345 is member 12345. Only the base's current season is read.
const std::unordered_map<int, FederationLookup::Membership>& FederationLookup::Memberships() const {
  if (m_memberships) return *m_memberships;
  m_memberships = std::make_unique<std::unordered_map<int, Membership>>();
  if (!m_base) return *m_memberships;
  std::vector<int> numbers;
  numbers.reserve(m_of.size());
  for (const auto& [code, licensee] : m_of) numbers.push_back(std::atoi(licensee->code.Mid(3)));
  const std::vector<CString> keys = NumberKeys(std::move(numbers));
  m_memberships->reserve(keys.size());
  SelectByKeys(m_base->GetEngine(),
               "Select Matric, Nom_club, Code_comite From Coureur_Equipe Where Code_saison = " +
                   Quoted(m_base->GetCodeSaisonBase()) + " And Matric",
               keys, [&](const CSqlTable& t, int r) {
                 (*m_memberships)[t.GetLongAt(0, r)] = {t.GetStringAt(1, r), t.GetStringAt(2, r)};
               });
  return *m_memberships;
}

// ---------------------------------------------------------------- the menu

void COutilsConcur::OnUpdateVsn() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  const UINT choice = ChooseFromMenu(m_btnMajVsn, {{255, "Mise à Jour Totale"_w},
                                                   {1, "Mise à Jour des Nations"_w},
                                                   {2, "Mise à Jour des Comités"_w},
                                                   {4, "Mise à Jour des Clubs"_w},
                                                   {8, "Mise à Jour des Années de Naissance"_w},
                                                   {16, "Mise à Jour des Catégories Officielles"_w},
                                                   {32, "Mise à Jour des Points"_w},
                                                   {64, "Mise à Jour Validité Licence"_w}});
  if (choice == 0 || !Resultat() || !AskYesNo("Confirmation Mise à Jour ?"_w)) return;
  const CString liste = m_concur ? m_concur->m_liste : CString();
  CWnd* info = GetDlgItem(IDC_OUTILS_INFO);
  CSqlEngine* engine = Base() ? Base()->GetEngine() : nullptr;
  // The licensees are read once for the whole run, whatever it updates,
  // and the updates' writes all written at its end, in one transaction:
  // a refusal leaves every update unwritten.
  ToolBatch batch;
  // A lookup left from an earlier call could describe another state of the list, so the run starts
  // by dropping it.
  m_licensees.reset();
  m_batch = &batch;
  // Clears the shared members on every way out, exceptions included. m_batch points at a local
  // object and would otherwise outlive it; being declared after batch, this guard is destroyed
  // first.
  struct Forget {
    COutilsConcur& tools;
    ~Forget() {
      tools.m_licensees.reset();
      tools.m_batch = nullptr;
    }
  } forget{*this};
  // The choice is a set of bits: 4 runs the clubs alone, while 255 contains all seven bits from 1
  // to 64. The list in memory changes as each update runs, so a later one reads what an earlier
  // one set.
  if (choice & 1) UpdateNations();
  if (choice & 2) UpdateComites();
  if (choice & 4) UpdateClubs();
  if (choice & 8) UpdateBirthYears();
  if (choice & 16) batch.Add(ComputeCategFromCategorieBase(Base(), info));
  if (choice & 32) batch.Add(ComputePointsFromList(Base(), info));
  if (choice & 64) batch.Add(LicenceValidityWrites(Base(), liste, info, Licensees()));
  m_batch = nullptr;
  // A refused run leaves no "Traitement Effectué" of its updates.
  if (!WriteOrReload(m_concur, batch, Status())) return;
  FlushQuietly(engine);
}

// During a batch, true means queued and not yet written; the outcome is known only when
// OnUpdateVsn writes the batch. Outside a batch it is the result of the write itself.
bool COutilsConcur::Write(const ToolWrites& writes) {
  if (!m_batch) return WriteOrReload(m_concur, writes, Status());
  m_batch->Add(writes);
  return true;
}

bool COutilsConcur::Write(const SqlWrites& writes) {
  if (!m_batch) return RunOrReload(m_concur, writes, Status());
  m_batch->Add(writes);
  return true;
}

// Callers check Resultat() first, because without a list and without a kept lookup there is
// nothing to return a reference to. The reference is good until m_licensees is reset.
const FederationLookup& COutilsConcur::Licensees() {
  if (!m_licensees && Resultat()) m_licensees = std::make_unique<FederationLookup>(Base(), *Resultat());
  return *m_licensees;
}

bool COutilsConcur::UpdateNations() {
  CSqlTable* table = Resultat();
  if (!table) return true;
  ToolWaitCursor wait;
  const FederationLookup& lookup = Licensees();
  ToolWrites writes(EventCode(), {"Nation"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    // Starts from the present value, so a competitor with no reference row, or whose row has no
    // nation, compares equal below and is not written. A "VSN" code is "FRA" whatever its row
    // says.
    CString nation = table->GetString("Nation", r);
    if (code.Left(3) == "VSN") nation = "FRA";
    else if (const auto* own = lookup.Own(code); own && !own->nation.IsEmpty()) nation = own->nation;
    if (nation != table->GetString("Nation", r)) {
      table->SetString("Nation", r, nation);
      writes.Change(r, code, {QuotedOrNull(nation)});
    }
    Progress(r + 1);
  }
  if (!Write(writes)) return false;
  Info("Traitement Effectué ..."_w);
  return true;
}

bool COutilsConcur::UpdateComites() {
  CSqlTable* table = Resultat();
  if (!table) return true;
  ToolWaitCursor wait;
  const FederationLookup& lookup = Licensees();
  const auto& memberships = lookup.Memberships();
  ToolWrites writes(EventCode(), {"Comite"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if (const auto* l = lookup.Of(code)) {
      auto m = memberships.find(std::atoi(l->code.Mid(3)));
      // The season's membership comes first, then the licensee's own row when the membership is
      // absent or has no committee. If that is empty as well, null is written.
      const CString comite = m != memberships.end() && !m->second.comite.IsEmpty() ? m->second.comite : l->comite;
      table->SetString("Comite", r, comite);
      writes.Change(r, code, {QuotedOrNull(comite)});
    }
    Progress(r + 1);
  }
  if (!Write(writes)) return false;
  // In a batch nothing has been written yet, so the flush is left to OnUpdateVsn, after its write.
  if (!m_batch) FlushQuietly(Base()->GetEngine());
  Info("Traitement Effectué ..."_w);
  return true;
}

bool COutilsConcur::UpdateClubs() {
  CSqlTable* table = Resultat();
  CBase* base = Base();
  if (!table || !base) return true;
  ToolWaitCursor wait;
  const FederationLookup& lookup = Licensees();
  const auto& memberships = lookup.Memberships();
  // Each competitor's licensee, found once for both passes.
  std::vector<const FederationLookup::Licensee*> licensees(table->GetNbRows());
  // The first pass only collects ids, so that each club table is queried for the whole list
  // together instead of once per competitor.
  std::vector<int> clubKleIds, clubIds;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (const auto* l = licensees[r] = lookup.Of(table->GetString("Code_coureur", r))) {
      if (l->clubKle >= 0) clubKleIds.push_back(l->clubKle);
      clubIds.push_back(std::atoi(l->club));
    }
  const std::vector<CString> clubKles = NumberKeys(std::move(clubKleIds)), clubs = NumberKeys(std::move(clubIds));
  std::unordered_map<int, CString> clubKleName, clubName;
  SelectByKeys(base->GetEngine(), "Select Id, Nom From ClubKle Where Id", clubKles,
               [&](const CSqlTable& t, int r) { clubKleName[t.GetLongAt(0, r)] = t.GetStringAt(1, r); });
  SelectByKeys(base->GetEngine(), "Select Matric, Nom_reduit From Club Where Matric", clubs,
               [&](const CSqlTable& t, int r) { clubName[t.GetLongAt(0, r)] = t.GetStringAt(1, r); });
  ToolWrites writes(EventCode(), {"Club", "Centre"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if (const auto* l = licensees[r]) {
      auto m = memberships.find(std::atoi(l->code.Mid(3)));
      // An id of -1 goes straight to end(), the same answer as an id that ClubKle does not hold.
      auto kle = l->clubKle >= 0 ? clubKleName.find(l->clubKle) : clubKleName.end();
      auto club = clubName.find(std::atoi(l->club));
      // The first source with a name wins: the season's membership, then ClubKle, then Club. Only
      // the ClubKle branch also sets Centre to "KLE"; the other two leave it alone.
      if (m != memberships.end() && !m->second.club.IsEmpty()) {
        table->SetString("Club", r, m->second.club);
      } else if (kle != clubKleName.end()) {
        table->SetString("Club", r, kle->second);
        table->SetString("Centre", r, "KLE");
      } else if (club != clubName.end()) {
        table->SetString("Club", r, club->second);
      }
      // Both values are read back from the list, so they hold whatever the branch above set. A
      // licensee matched by none of the three has his present values written again.
      writes.Change(r, code, {QuotedOrNull(table->GetString("Club", r)), QuotedOrNull(table->GetString("Centre", r))});
    }
    Progress(r + 1);
  }
  if (!Write(writes)) return false;
  Info("Traitement Effectué ..."_w);
  // Reached only if the clubs were written or queued; the addresses then decide the result.
  return UpdateAddresses();
}

bool COutilsConcur::UpdateAddresses() {
  CSqlTable* table = Resultat();
  CBase* base = Base();
  if (!table || !base || !base->GetTable("Coureur_Adresse")) return true;
  ToolWaitCursor wait;
  std::vector<CString> codes;
  // Competitors whose Groupe starts with "CONFIRM" are not asked for, so their stored address is
  // neither deleted nor replaced.
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (table->GetString("Groupe", r).Left(7) != "CONFIRM") codes.push_back(Quoted(table->GetString("Code_coureur", r)));
  // The licensee's address replaces the competitor's whole address row.
  static const char* const kFrom[] = {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville",
                                      "Pays",     "Tel_bureau", "Tel_portable", "Fax", "Email"};
  // Paired with kFrom by position, and the names differ at one place: Tel_bureau is stored as Tel.
  // A column added to one list must be added to the other at the same index, or values land in the
  // wrong column.
  static const char* const kTo[] = {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville",
                                    "Pays",     "Tel",      "Tel_portable", "Fax", "Email"};
  CString head = "Select Code_coureur";
  for (const char* c : kFrom) head += CString(", ") + c;
  CString columns = "Code_evenement, Code_coureur";
  for (const char* c : kTo) columns += CString(", ") + c;
  const CString ofEvent = FormatInt("Delete From Resultat_Adresse Where Code_evenement = %-d", EventCode());
  // On SQLite a long statement's parse costs more than its rows: there the
  // delete and the insert are prepared once and bound for each competitor.
  if (base->GetEngine()->GetKind() == SqlEngineSqlite) {
    auto codesOf = std::make_shared<CSqlTable>("Codes");
    codesOf->AddColumn(new CSqlField(new CSqlText(0), "Code_coureur"));
    auto rowsOf = std::make_shared<CSqlTable>("Adresses");
    rowsOf->AddColumn(new CSqlField(new CSqlText(0), "Code_coureur"));
    for (const char* c : kTo) rowsOf->AddColumn(new CSqlField(new CSqlText(0), c));
    // Read straight into the inserted rows (an empty text reads as null).
    SelectByKeysInto(base->GetEngine(), *rowsOf, head + " From Coureur_Adresse Where Code_coureur", codes);
    CSqlRecord& code = codesOf->GetRecord();
    // The delete list is made from the rows actually found, so a competitor with no address in
    // Coureur_Adresse keeps the one he has.
    for (int r = 0; r < rowsOf->GetNbRows(); ++r) {
      code.GetValueAt(0)->Set(rowsOf->GetStringAt(0, r));
      code.GetValueAt(0)->SetNull(false);
      codesOf->AddRow(&code);
    }
    CString marks;
    for (size_t i = 0; i < std::size(kTo); ++i) marks += ", ?";
    SqlWrites writes;
    // The delete comes before the insert so that the old row is gone when the new one arrives. The
    // insert has the event number as text and eleven marks, one for the code and ten for kTo,
    // matching the columns of rowsOf in order.
    if (rowsOf->GetNbRows() > 0) {
      writes.AddRows(ofEvent + " And Code_coureur = ?", codesOf);
      writes.AddRows("Insert Into Resultat_Adresse (" + columns + ") Values (" + FormatInt("%-d", EventCode()) +
                         ", ?" + marks + ")",
                     rowsOf);
    }
    return WriteAddresses(writes);
  }
  // found and rows are filled side by side: the same index gives the code to delete and the values
  // to insert.
  std::vector<CString> found, rows;
  SelectByKeys(base->GetEngine(), head + " From Coureur_Adresse Where Code_coureur", codes,
               [&](const CSqlTable& t, int r) {
                 const CString code = t.GetStringAt(0, r);
                 found.push_back(Quoted(code));
                 CString values = FormatInt("(%-d, ", EventCode()) + Quoted(code);
                 // Starts at 1 because column 0, the code, is already in the text after the event
                 // number.
                 for (int c = 1; c < t.GetNbColumns(); ++c) values += ", " + QuotedOrNull(t.GetStringAt(c, r));
                 rows.push_back(values + ")");
               });
  std::vector<CString> statements;
  constexpr size_t kChunk = 200;
  // Keeps each statement to 200 competitors at most: 450 found give groups of 200, 200 and 50, so
  // six statements. Each group's delete stands before its own insert.
  for (size_t first = 0; first < found.size(); first += kChunk) {
    CString in, values;
    for (size_t i = first; i < found.size() && i < first + kChunk; ++i) {
      in += (i > first ? "," : "") + found[i];
      values += (i > first ? ", " : "") + rows[i];
    }
    statements.push_back(ofEvent + " And Code_coureur In (" + in + ")");
    statements.push_back("Insert Into Resultat_Adresse (" + columns + ") Values " + values);
  }
  return WriteAddresses(SqlWrites(statements));
}

bool COutilsConcur::WriteAddresses(const SqlWrites& writes) {
  CSqlTable* table = Resultat();
  if (!Write(writes)) return false;
  // The writing is done as a whole, so the progress is run through the rows afterwards.
  for (int r = 0; table && r < table->GetNbRows(); ++r) Progress(r + 1);
  Info("Traitement Effectué ..."_w);
  return true;
}

bool COutilsConcur::UpdateBirthYears() {
  CSqlTable* table = Resultat();
  CBase* base = Base();
  if (!table || !base) return true;
  ToolWaitCursor wait;
  // The person of each code: the pupil for "KLE", the instructor for "MON",
  // the licensee of the code itself otherwise (read with the licensees).
  const FederationLookup& lookup = Licensees();
  std::vector<CString> pupils, monitors;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // A "MON" code is reduced to its number for the query, so MON0042 asks for 42. A "KLE" code
    // keeps its text after the prefix.
    const CString code = table->GetString("Code_coureur", r);
    if (code.Left(3) == "KLE") pupils.push_back(Quoted(code.Mid(3)));
    else if (code.Left(3) == "MON") monitors.push_back(FormatInt("%-d", std::atoi(code.Mid(3))));
  }
  std::unordered_map<std::string, CString> years;
  // Makes the row callback for one prefix, which goes in front of the table's key so that pupils
  // and instructors cannot collide in years. The prefix is captured by copy, so the callback does
  // not depend on the argument's lifetime.
  auto keep = [&](const CString& key) {
    return [&, key](const CSqlTable& t, int r) {
      int year = 0;
      CString text = DateOf(t, 1, r, nullptr, &year) ? FormatInt("%4d", year) : t.GetStringAt(1, r);
      text.TrimLeft();
      years[(key + t.GetStringAt(0, r)).str()] = text;
    };
  };
  SelectByKeys(base->GetEngine(), "Select Code, Naissance From Pistara Where Code", pupils, keep("KLE"));
  SelectByKeys(base->GetEngine(), "Select Matric, Naissance From Moniteur Where Matric", monitors, keep("MON"));
  ToolWrites writes(EventCode(), {"An"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    CString year;
    if (code.Left(3) == "KLE" || code.Left(3) == "MON") {
      // Must rebuild the key just as the query result formed it: MON0042 was stored as MON42 and
      // would not be found under its full code.
      const CString key = code.Left(3) == "MON" ? FormatInt("MON%-d", std::atoi(code.Mid(3))) : code;
      auto it = years.find(key.str());
      if (it != years.end()) year = it->second;
    } else if (const auto* own = lookup.Own(code)) {
      year = own->birthYear;
      year.TrimLeft();
    }
    // An unknown person, an empty text or one that does not begin with a positive number leaves An
    // untouched.
    if (!year.IsEmpty() && std::atoi(year) > 0) {
      table->SetString("An", r, year);
      writes.Change(r, code, {FormatInt("%-d", std::atoi(year))});
    }
    Progress(r + 1);
  }
  if (!Write(writes)) return false;
  Info("Traitement Effectué ..."_w);
  return true;
}

// Sets the marks in the list and returns the matching writes without running them, so a batch can
// take them along. Without a base or a Resultat table the result has no writes.
ToolWrites LicenceValidityWrites(CBase* base, const CString& liste, CWnd* window, const FederationLookup& lookup) {
  CSqlTable* table = base ? base->GetTable("Resultat") : nullptr;
  ToolWrites writes(base ? base->GetCodeEvenement() : 0, {"Modif_manuel"});
  if (!table) return writes;
  ToolWaitCursor wait;
  CString key = liste;
  // The info column is compared with this key further down, so the list code has to go through the
  // same transformation before the comparison.
  RotateCodeText(key);
  // The season's number less one is the year used: season 2024 calls GetDayNumber with 2023, 10
  // and 1. A validity on that very day still passes, since the test below is strictly less.
  const int limit = GetDayNumber(std::atoi(base->GetCodeSaisonBase()) - 1, 10, 1);
  static const char* const kInternational[] = {"FIS", "IFO", "IFS", "IMA", "ICN", "ISA", "ISB", "ISV", "ITM"};
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    const CString before = table->GetString("Modif_manuel", r);
    CString mark = before;
    if (const auto* l = lookup.Of(code)) {
      // Without a validity date the present mark stays. With one, a date before the limit gives
      // "D", and a later one clears any mark except "I".
      if (l->hasValidity) {
        if (l->validity < limit) mark = "D";
        else if (mark != "I") mark.Empty();
      }
      // Comes after the date test so that "d" overrides whatever that test decided.
      if (l->dirLic == "2") mark = "d";
    }
    bool international = false;
    for (const char* p : kInternational) international |= code.Left(3) == p;
    // Only a mark still empty after the licence tests may become "F", so "D", "d" and "I" take
    // precedence. The "F" is dropped again when the competitor's own row has an info text not
    // below the key; with no such row it stays.
    if (international && mark.IsEmpty()) {
      mark = "F";
      const auto* own = lookup.Own(code);
      if (own && std::strcmp(own->info, key) >= 0) mark.Empty();
    }
    // Compares the final mark with the starting one, so a mark cleared and then set again to the
    // same value costs no write.
    if (mark != before) {
      if (mark.IsEmpty()) table->SetNull("Modif_manuel", r);
      else table->SetString("Modif_manuel", r, mark);
      writes.Change(r, code, {QuotedOrNull(mark)});
    }
    if (window) window->SetWindowText(FormatInt("Traitement Ligne %-ld", r + 1));
  }
  if (window) window->SetWindowText("Traitement Effectué ..."_w);
  return writes;
}

// Does the marks alone and writes them directly, outside any batch. Returns true when there is no
// table, no engine or nothing to change. The list already holds the new marks when the write is
// tried.
bool UpdateLicenceValidity(CBase* base, const CString& liste, CWnd* window, CString* error,
                           const FederationLookup* known) {
  CSqlTable* table = base ? base->GetTable("Resultat") : nullptr;
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!table || !engine) return true;
  ToolWaitCursor wait;
  std::unique_ptr<FederationLookup> own;
  // Kept in own so that a lookup built here lives until the marks are worked out; a caller that
  // has one passes it in known and saves the queries.
  if (!known) own = std::make_unique<FederationLookup>(base, *table);
  const ToolWrites writes = LicenceValidityWrites(base, liste, window, known ? *known : *own);
  int refused = -1;
  if (!writes.IsEmpty() && !writes.Run(engine, &refused, error)) {
    if (error && refused >= 0)
      *error = FormatInt("Ligne %-d : "_w, refused + 1) + table->GetString("Code_coureur", refused) + "\n" + *error;
    return false;
  }
  FlushQuietly(engine);
  return true;
}
