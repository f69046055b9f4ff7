/*
 * Loads persons with their points and ranks from any number of ranking lists, and copies a chosen
 * person into a result and an address record. AddList must be called before Load, which gives each
 * list its own set of columns named by GetListSuffix. Load gathers the persons in a temporary
 * table, then AttachList merges one list at a time into the rows. FilterByPoints and CheckValidity
 * afterwards thin out the loaded rows without a new query, and CopyToResultat works from the
 * current record, so the wanted row must be loaded there first.
 */
#include "sources/VirtualCoureur.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"

namespace {

// These indexes follow the order in which the constructor adds the columns to m_lists; change both
// together.
enum ListColumn { kType = 0, kListe = 1, kLabel = 2, kJoin = 3 };

bool Begins(const CString& text, const char* prefix) { return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0; }

bool Ends(const CString& text, const char* suffix) {
  const int n = static_cast<int>(std::strlen(suffix));
  return text.GetLength() >= n && text.Right(n) == suffix;
}

// Gives -1 for a null or a value that is not a date, so callers test for day >= 0 before
// comparing.
int DayNumberOf(const CSqlData* value) {
  const auto* date = dynamic_cast<const CSqlGenericDate*>(value);
  return date && !date->IsNull() ? date->GetDayNumber() : -1;
}

CSqlField* NewField(CSqlData* value, const CString& name, const char* format, const char* label, int width) {
  return new CSqlField(value, name, format, label, width);
}

}  // namespace

// The limit is 1 October of the season year plus the offset: for season 2024, -1 gives 1 October
// 2023 and -2 gives 1 October 2022.
int SeasonLimitDay(CBase* base, int yearOffset) {
  const int year = std::atoi(base ? base->GetCodeSaisonBase().GetString() : "0");
  return GetDayNumber(year + yearOffset, 10, 1);
}

CVirtualCoureur::CVirtualCoureur(CBase* base, const char* typeListe, const char* activite, const char* codeListe,
                                 bool validity)
    : CVirtualTableCoureur(base, base ? base->GetTable("Coureur") : nullptr),
      m_typeListe(typeListe ? typeListe : ""),
      m_activite(activite ? activite : ""),
      m_codeListe(codeListe ? codeListe : ""),
      m_validity(validity),
      m_lists("Listes") {
  m_lists.AddColumn(new CSqlField(new CSqlString, "Code_type_classement"));
  m_lists.AddColumn(new CSqlField(new CSqlString, "Code_liste"));
  m_lists.AddColumn(new CSqlField(new CSqlString, "Label"));
  m_lists.AddColumn(new CSqlField(new CSqlString, "Join"));
  // A list type of "FIS" restricts the persons to codes beginning with FIS; an empty type sets no
  // such limit.
  if (!m_typeListe.IsEmpty()) AddCriterion("Code_coureur", "Like", m_typeListe + "%", true);
}

CVirtualCoureur::~CVirtualCoureur() = default;

// Returns the list's row number, the index GetListSuffix expects. A null text is stored as empty.
int CVirtualCoureur::AddList(const char* typeClassement, const char* codeListe, const char* label, bool join) {
  const int row = m_lists.GetNbRows();
  CSqlRecord& r = m_lists.GetRecord();
  r.SetNullAll(true);
  r.GetField(kType)->Set(typeClassement ? typeClassement : "");
  r.GetField(kListe)->Set(codeListe ? codeListe : "");
  r.GetField(kLabel)->Set(label ? label : "");
  r.GetField(kJoin)->Set(join ? "O" : "N");
  m_lists.AddRow(&r);
  return row;
}

// List 120 of type FFU gives "120_FFU", hence the columns Pts_120_FFU, Clt_120_FFU and so on.
CString CVirtualCoureur::GetListSuffix(int i) const {
  return m_lists.GetStringAt(kListe, i) + "_" + m_lists.GetStringAt(kType, i);
}

CString CVirtualCoureur::GetListLabel(const char* column) const {
  const CString name = column ? column : "";
  if (name.GetLength() <= 5) return CString();
  // Four characters are dropped, the length of "Pts_", "Clt_" and "Pen_". A "Join_" column keeps
  // an underscore in front, matches no suffix and gets an empty label.
  const CString suffix = name.Mid(4);
  for (int i = 0; i < m_lists.GetNbRows(); ++i)
    if (GetListSuffix(i) == suffix) return m_lists.GetStringAt(kLabel, i);
  return CString();
}

// Returns the number of persons loaded. On a missing engine, a refused criterion or a failed query
// the table is left empty and the result is 0.
int CVirtualCoureur::Load() {
  RenameCodeCriterion("Code_coureur", true, m_typeListe);
  RemoveAllRows();
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine || HasUnsafeCriterion()) return 0;
  engine->BeginBatch();
  // The persons are selected once into a temporary table, which the query of each list then joins
  // instead of repeating the criteria.
  CString sql = "Select * into #tmpCoureur From Coureur ";
  bool where = false;
  if (m_validity && m_typeListe == "FIS") {
    // The code is rotated in a copy, because m_codeListe must keep its own form; Info is then
    // compared with it as text.
    CString code = m_codeListe;
    RotateCodeText(code);
    sql += "Where Info Is Not Null And Info >= '" + SqlEscapeQuotes(code) + "' ";
    where = true;
  } else if (m_validity && m_typeListe == "VSN") {
    CSqlDate limit;
    // This limit is a year wider than the one in CheckValidity: for season 2024, licences dated
    // from 1 October 2022 are loaded.
    limit.SetDayNumber(SeasonLimitDay(m_base, -2));
    sql += "Where Date_validite Is Not Null And Date_validite >= '" + limit.Text("%4Y/%2M/%2D") + "' ";
    where = true;
  }
  // The flag passes on whether the statement already has its Where.
  sql += BuildCriteriaWhere(where);
  if (!engine->Execute(sql)) {
    RemoveAllRows();
    // The batch is open by now, so this early return must close it.
    engine->EndBatch();
    return 0;
  }
  engine->SelectInto(this, "Select * from #tmpCoureur", true, -1);
  // AttachList depends on this ascending order of codes; sorting by name has to wait until the
  // last list is attached.
  Sort("Code_coureur ASC");

  CSqlTable* classement = m_base->GetTable("Classement_Coureur");
  // The rankings are joined only on the local engine. Elsewhere the persons come without any list
  // columns.
  if (engine == theSqlDriver.GetLocalEngine() && classement) {
    CSqlTable work(*classement, false);
    work.SetName("");
    // The extra column stands last, as it does in the select of AttachList. The same work table
    // serves one list after another.
    work.AddColumn(new CSqlField(new CSqlChar(15), "Code_coureur_join"));
    for (int i = 0; i < m_lists.GetNbRows(); ++i) AttachList(i, work);
  }
  engine->Execute("Drop Table #tmpCoureur");
  engine->EndBatch();
  Sort("Nom, Prenom");
  // VSN persons carry their own licence date; for other types it is looked up through the matching
  // VSN person.
  if (m_validity && m_typeListe != "VSN") LoadFederationValidity();
  return GetNbRows();
}

// Adds one list's columns and fills them by a single pass over two sorted tables, persons and list
// rows, rather than a search per person. It expects the persons sorted by code.
void CVirtualCoureur::AttachList(int list, CSqlTable& work) {
  const bool join = m_lists.GetStringAt(kJoin, list) != "N";
  const CString type = m_lists.GetStringAt(kType, list);
  const CString liste = m_lists.GetStringAt(kListe, list);
  const CString suffix = GetListSuffix(list);
  CSqlEngine* engine = m_base->GetEngine();

  // The columns are created before the list code is checked, so a list that joins nothing still
  // has its columns, left unfilled.
  const int pts = AddColumn(NewField(new CSqlDouble, "Pts_" + suffix, "%-.2lf", "Pts", -1));
  const int clt = AddColumn(NewField(new CSqlClt, "Clt_" + suffix, nullptr, "Clt", -1));
  const int pen = AddColumn(NewField(new CSqlChar(1), "Pen_" + suffix, nullptr, "", -1));
  const int joinColumn = join ? AddColumn(NewField(new CSqlChar(15), "Join_" + suffix, nullptr, "Join_" + suffix, -1)) : -1;
  // The list code goes into the statement as a number: any other text joins nothing.
  if (!IsWholeNumber(liste)) return;

  // With a join, the list knows the person under another code, and Correspondance leads from that
  // code (Code1) to the person's (Code2). Without one the codes are equal, and the null fills the
  // extra column so that both selects have the same shape.
  CString sql;
  if (join)
    sql = "Select a.*, b.Code_coureur Code_coureur_join From Classement_Coureur a, #tmpCoureur b, Correspondance c "
          "Where a.Code_coureur = c.Code1 And c.Code2 = b.Code_coureur ";
  else
    sql = "Select a.*, null Code_coureur_join From Classement_Coureur a, #tmpCoureur b "
          "Where a.Code_coureur = b.Code_coureur ";
  sql += "And a.Type_classement = '" + SqlEscapeQuotes(type) + "' And a.Code_liste = " + liste;
  engine->SelectInto(&work, sql, true, -1);
  // The key is the column holding the person's code: the joined one, or the list's own when no
  // join is made.
  const char* key = join ? "Code_coureur_join" : "Code_coureur";
  work.Sort(join ? "Code_coureur_join DESC" : "Code_coureur DESC");

  const int workKey = work.FindColumn(key);
  const int workCode = work.FindColumn("Code_coureur");
  const int workPts = work.FindColumn("Pts");
  const int workClt = work.FindColumn("Clt");
  const int workPen = work.FindColumn("Pen");
  const int code = FindColumn("Code_coureur");
  if (workKey < 0 || code < 0) return;
  // Persons ascending, list rows descending and consumed from the end: list
  // rows below the person's code (nobody's, or a person's second row) are
  // passed over, so that none blocks the rows after it.
  for (int row = 0; row < GetNbRows() && work.GetNbRows() > 0; ++row) {
    const CString person = GetStringAt(code, row);
    // With persons FIS1 and FIS3 and list rows FIS3, FIS2, FIS1, the last row matches FIS1 and is
    // removed. For FIS3 the row FIS2 is smaller and dropped, and then FIS3 matches. The order of
    // the sorts must agree with strcmp for this to hold.
    int last = work.GetNbRows() - 1;
    while (last >= 0 && std::strcmp(work.GetStringAt(workKey, last), person) < 0) work.RemoveRows(last--, 1);
    // The person is not in this list; the last row has a greater code and waits for a later
    // person.
    if (last < 0 || work.GetStringAt(workKey, last) != person) continue;
    if (workPts >= 0) SetValueAt(pts, row, work, workPts, last);
    if (workClt >= 0) SetValueAt(clt, row, work, workClt, last);
    if (workPen >= 0) SetValueAt(pen, row, work, workPen, last);
    // The join column shows the code under which the list knows the person.
    if (joinColumn >= 0 && workCode >= 0) SetValueAt(joinColumn, row, work, workCode, last);
    work.RemoveRows(last, 1);
  }
  // What is left belongs to codes after the last person and must not mix with the next list's
  // rows.
  work.RemoveAllRows();
}

void CVirtualCoureur::LoadFederationValidity() {
  const int code = FindColumn("Code_coureur");
  const int validite = FindColumn("Date_validite");
  const int nation = FindColumn("Code_nation");
  if (code < 0 || validite < 0 || !m_base) return;
  CSqlTable* coureur = m_base->GetTable("Coureur");
  for (int row = 0; row < GetNbRows(); ++row) {
    if (Begins(GetStringAt(code, row), "VSN")) continue;
    // The person's own date is cleared first, so a row shows a date only when a matching VSN
    // person provides one. Persons of a nation other than FRA keep the null.
    SetNullAt(validite, row);
    if (nation < 0 || GetStringAt(nation, row) != "FRA") continue;
    const CString vsn = m_base->GetCodeVsnCorrespondant(GetStringAt(code, row));
    if (!Begins(vsn, "VSN") || !m_base->LoadCoureur(vsn) || !coureur) continue;
    // LoadCoureur puts its result in the Coureur table's current record, so that record changes
    // with each person looked up.
    CSqlData* date = coureur->GetRecord().GetValue("Date_validite");
    if (date && !date->IsNull()) SetValueAt(validite, row, *date);
  }
}

// A person stays as soon as one list has points within the bounds, which are inclusive; an empty
// bound is open. With 10 and 50, points of 60 and 30 keep the person, while 60 alone, or no points
// at all, removes him.
void CVirtualCoureur::FilterByPoints(const char* minimum, const char* maximum) {
  const CString lo = minimum ? minimum : "", hi = maximum ? maximum : "";
  if (lo.IsEmpty() && hi.IsEmpty()) return;
  const double min = std::atof(lo), max = std::atof(hi);
  std::vector<int> columns;
  for (int i = 0; i < m_lists.GetNbRows(); ++i) {
    const int c = FindColumn("Pts_" + GetListSuffix(i));
    if (c >= 0) columns.push_back(c);
  }
  std::vector<bool> keep(GetNbRows(), false);
  for (int row = 0; row < GetNbRows(); ++row)
    for (int c : columns) {
      if (IsNullAt(c, row)) continue;
      const double v = GetDoubleAt(c, row);
      if ((!lo.IsEmpty() && v < min) || (!hi.IsEmpty() && v > max)) continue;
      keep[row] = true;
      break;
    }
  GetRows().Keep(keep);
}

// Drops only VSN and FIS persons with a date before the limit. For season 2024, 30 September 2023
// goes and 1 October 2023 stays; a person without a date is kept.
void CVirtualCoureur::CheckValidity() {
  const int validite = FindColumn("Date_validite");
  const int code = FindColumn("Code_coureur");
  if (validite < 0 || code < 0) return;
  const int limit = SeasonLimitDay(m_base, -1);
  std::vector<bool> keep(GetNbRows(), true);
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString c = GetStringAt(code, row);
    if (!Begins(c, "VSN") && !Begins(c, "FIS")) continue;
    const int day = DayNumberOf(ViewAt(validite, row));
    if (day >= 0 && day < limit) keep[row] = false;
  }
  GetRows().Keep(keep);
}

// The order of the calls is the order of the columns. AddGridColumn can return null, so its result
// is tested before a width or label is set.
void CVirtualCoureur::GetGridColumns(CObArray& columns) {
  AddGridColumn(columns, "Code_coureur");
  for (int i = 0; i < m_lists.GetNbRows(); ++i)
    if (CSqlField* f = AddGridColumn(columns, "Join_" + GetListSuffix(i))) {
      f->SetWidth(9);
      if (Begins(m_lists.GetStringAt(kType, i), "I")) f->SetLabel("Code FIS");
    }
  for (const char* name : {"Nom", "Prenom", "Sexe", "Naissance"}) AddGridColumn(columns, name);
  // For FIS persons the date has a meaning here only when Load filled it in, that is with the
  // validity option.
  if (m_typeListe == "VSN" || (m_typeListe == "FIS" && m_validity)) AddGridColumn(columns, "Date_validite");
  for (const char* name : {"Code_nation", "Code_comite", "Club"}) AddGridColumn(columns, name);
  if (m_typeListe == "FFH") AddGridColumn(columns, "Info");
  for (int i = 0; i < m_lists.GetNbRows(); ++i) {
    const CString suffix = GetListSuffix(i);
    if (CSqlField* f = AddGridColumn(columns, "Pts_" + suffix)) f->SetWidth(6);
    if (CSqlField* f = AddGridColumn(columns, "Clt_" + suffix)) f->SetWidth(4);
    if (CSqlField* f = AddGridColumn(columns, "Pen_" + suffix)) f->SetWidth(2);
  }
  if (FindColumn("Sexe") >= 0) SetLabel("Sexe", "S.");
  if (FindColumn("Date_validite") >= 0) SetLabel("Date_validite", "Date Licence");
  const std::pair<const char*, int> widths[] = {{"Code_coureur", 9}, {"Nom", 15},         {"Prenom", 10},
                                                {"Sexe", 2},          {"Naissance", 8},    {"Date_validite", 10},
                                                {"Date_synchronisation", 10}, {"Code_nation", 3},
                                                {"Code_comite", 3},   {"Club", 12}};
  for (const auto& [name, width] : widths) SetWidth(name, width);
  for (const char* name : {"Date_validite", "Date_synchronisation", "Naissance"})
    if (FindColumn(name) >= 0) SetFormat(name, "%2D/%2M/%4Y");
}

// Fills both records from several sources of rising priority: the person, the matching VSN person,
// then the team record. Later writes replace earlier ones, so the order of the blocks matters.
void CVirtualCoureur::CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) {
  if (!m_base) return;
  // The loads below are conditional; without this clearing, a club or team left from the previous
  // competitor would be copied to this one.
  for (const char* name : {"Club", "Coureur", "Coureur_Equipe", "ClubKle"})
    if (CSqlTable* t = m_base->GetTable(name)) t->GetRecord().SetNullAll(true);
  // This is the list's own record, which stays put when LoadCoureur changes the one of the Coureur
  // table.
  const CSqlRecord& person = GetRecord();
  const CString code = FieldText(person, "Code_coureur");
  SetFieldText(resultat, "Code_coureur", code);
  SetFieldText(adresse, "Code_coureur", code);

  CString comite = FieldText(person, "Code_comite");
  CString club = FieldText(person, "Code_club");
  CString licence;
  if (Begins(code, "VSN")) {
    // "VSN1234567" gives the licence "1234567".
    licence = code.Mid(3);
  } else {
    const CString vsn = m_base->GetCodeVsnCorrespondant(code);
    if (Begins(vsn, "VSN")) {
      licence = vsn.Mid(3);
      if (m_base->LoadCoureur(vsn)) {
        const CSqlRecord& fed = m_base->GetTable("Coureur")->GetRecord();
        // The committee and club of the VSN person replace those of the person chosen.
        comite = FieldText(fed, "Code_comite");
        club = FieldText(fed, "Code_club");
      }
    }
  }
  if (!licence.IsEmpty()) m_base->LoadCoureurEquipe(licence);
  CSqlTable* equipeTable = m_base->GetTable("Coureur_Equipe");
  const CSqlRecord* equipe = equipeTable ? &equipeTable->GetRecord() : nullptr;
  // As the record was cleared above, a Matric that is not null shows that a team record was found.
  const bool hasTeam = equipe && HasField(*equipe, "Matric") && !equipe->IsNullAt(equipe->Find("Matric"));

  SetFieldText(resultat, "Nom", FieldText(person, "Nom"));
  SetFieldText(resultat, "Prenom", FieldText(person, "Prenom"));
  SetFieldText(resultat, "Sexe", FieldText(person, "Sexe"));
  const int naissance = person.Find("Naissance");
  // Only the year of birth is kept.
  SetFieldText(resultat, "An", naissance >= 0 ? person.GetValueAt(naissance)->Text("%4Y") : CString());
  SetFieldText(resultat, "Nation", FieldText(person, "Code_nation"));

  // A committee made of digits is a number to translate into its code; other text is taken as it
  // is. The team's committee, if present, overrides both.
  if (!comite.IsEmpty()) SetFieldText(resultat, "Comite", IsAllDigits(comite) ? m_base->GetCodeComite(std::atoi(comite)) : comite);
  if (hasTeam && !FieldText(*equipe, "Code_comite").IsEmpty()) SetFieldText(resultat, "Comite", FieldText(*equipe, "Code_comite"));

  // The club name is written up to three times: the club's short name, then the ClubKle name for a
  // VSN person, then the team's club, the last one found winning.
  CSqlTable* clubTable = m_base->GetTable("Club");
  if (IsAllDigits(club) && m_base->LoadClub(std::atoi(club)) && clubTable)
    SetFieldText(resultat, "Club", FieldText(clubTable->GetRecord(), "Nom_reduit"));
  const int idKle = person.Find("Id_clubkle");
  if (Begins(code, "VSN") && idKle >= 0 && !person.IsNullAt(idKle) &&
      m_base->LoadClubKle(person.GetValueAt(idKle)->GetLong())) {
    const CSqlRecord& kle = m_base->GetTable("ClubKle")->GetRecord();
    if (!FieldText(kle, "Id").IsEmpty()) SetFieldText(resultat, "Club", FieldText(kle, "Nom"));
  }
  if (hasTeam && !FieldText(*equipe, "Nom_club").IsEmpty()) SetFieldText(resultat, "Club", FieldText(*equipe, "Nom_club"));

  const CString points = GetPointColumn();
  if (!points.IsEmpty()) {
    // Dropping four characters turns "Pts_120_FFU" into "Pts_120", to which each of the four
    // endings is added in turn. The greatest of the four points is kept, whichever of them the
    // list was chosen for.
    const CString base = points.Left(points.GetLength() - 4);
    if ((Ends(points, "_FFU") || Ends(points, "_FPU") || Ends(points, "_FBU") || Ends(points, "_FOU")) &&
        HasField(person, base + "_FFU")) {
      CString best;
      for (const char* nordic : {"_FBU", "_FFU", "_FOU", "_FPU"}) best = MaxNumericText(best, FieldText(person, base + nordic));
      SetFieldText(resultat, "Point", best);
    } else if (HasField(person, points)) {
      SetFieldText(resultat, "Point", FieldText(person, points));
    }
  } else if (m_activite == "KLE" && Begins(code, "VSN") && IsWholeNumber(licence)) {
    // The licence is padded to nine digits: 1234567 becomes "L001234567".
    const CString pupil = FormatInt("L%09d", std::atoi(licence));
    if (CSqlTable* pistara = m_base->GetTable("Pistara")) {
      // The points are taken only when the record loaded bears the code asked for.
      if (LoadPupilByCode(m_base, pistara->GetRecord(), pupil) && FieldText(pistara->GetRecord(), "Code") == pupil)
        SetFieldText(resultat, "Point", FieldText(pistara->GetRecord(), "Point"));
    }
  }

  // An earlier mark is removed first. A licence date before the limit is tested last, so its "D"
  // replaces a "d" set from Dir_lic.
  if (HasField(resultat, "Modif_manuel")) resultat.SetNull("Modif_manuel");
  const CString dir = FieldText(person, "Dir_lic");
  if (dir == "2") SetFieldText(resultat, "Modif_manuel", "d");
  if (dir == "4") SetFieldText(resultat, "Centre", "KLE");
  const int validite = person.Find("Date_validite");
  if (validite >= 0) {
    const int day = DayNumberOf(person.GetValueAt(validite));
    if (day >= 0 && day < SeasonLimitDay(m_base, -1)) SetFieldText(resultat, "Modif_manuel", "D");
  }

  // The address comes from the Club record alone, even when the name above was taken from ClubKle
  // or the team.
  if (clubTable) {
    const CSqlRecord& c = clubTable->GetRecord();
    SetFieldText(adresse, "Code_postal", FieldText(c, "Code_postal"));
    SetFieldText(adresse, "Ville", FieldText(c, "Ville"));
    for (const char* name : {"Adresse1", "Adresse2", "Adresse3", "Tel"})
      if (HasField(c, name)) SetFieldText(adresse, name, FieldText(c, name));
  }
}
