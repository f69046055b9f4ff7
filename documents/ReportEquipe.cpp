/*
 * Groups the rows of the results into teams, totals and ranks them, and prints each team with its
 * members. The constructor reads the group settings and builds a second table, m_teams, with one
 * row per team: the group columns, the members' values and their row numbers in the results, then
 * total and rank. Run goes through that table instead of the results and follows the stored row
 * numbers back to print the members. The printed page and the text copy both use this link, so the
 * results must keep their row order once the teams exist.
 */
#include "documents/ReportEquipe.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"

namespace {

// Numbered("Value", 2) gives "Value2", the form in which the slot columns are both created and
// looked up.
CString Numbered(const char* name, int k) { return FormatInt((CString(name) + "%d").GetString(), k); }

}  // namespace

CString CReportEquipe::MissingValueColumnMessage(const CString& column) {
  return "Impression impossible : la clé Group_ColumnCompute (« "_w + column +
         " ») ne nomme aucune colonne des résultats ! "_w;
}

CReportEquipe::CReportEquipe(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results,
                             CBase* base, bool show, ReportRunOptions* options)
    : CReportSki(parent, name, title, results, base, show, options, true) {
  ReadGroupSettings(m_name);
  // The null document left by a failure is what makes Run return without printing.
  if (!BuildTeams()) {
    AfxMessageBox(MissingValueColumnMessage(m_valueColumn), MB_OK);
    if (m_doc) CloseDocument(m_doc);
    m_doc = nullptr;
  }
}

CReportEquipe::~CReportEquipe() = default;

void CReportEquipe::ReadGroupSettings(const CString& section) {
  auto ini = IniDocument::Open(GetAppFolder() + (m_settingsFamily ? "EDITION.INI" : "EDITION.SUP"));
  // The settings are read as the profile functions read them, into
  // buffers of 80 bytes.
  auto text = [&](const char* key, const char* fallback) {
    CString v = ini->GetString(section, key, fallback);
    return v.GetLength() > 79 ? v.Left(79) : v;
  };
  m_groupColumns = text("Group_ColumnsRupture", "");
  // Only "o" or "O" turns this on; any other text leaves it off.
  m_unique = text("Group_RuptureUnique", "N").CompareNoCase("o") == 0;
  m_displayColumns = text("Group_ColumnsDisplay", "");
  m_valueColumn = text("Group_ColumnCompute", "");
  m_slots = ini->GetInt(section, "Group_NbCompute", 3);
  m_descending = text("Group_OrderCompute", "D").Left(1) == "D";
  const CString op = text("Group_TypeCompute", "+");
  m_operator = op.IsEmpty() ? '\0' : op[0];
  m_printIncomplete = ini->GetInt(section, "Group_NullCompute", 0) != 0;
  m_average = ini->GetInt(section, "Group_Average", 0) != 0;
}

// Values "AB" and "M" give the key "AB,M". The first unknown column ends the key, so the columns
// after it do not count.
CString CReportEquipe::MakeKey(const CSqlTable& table, const std::vector<int>& columns, int row) {
  CString key;
  for (size_t i = 0; i < columns.size() && columns[i] >= 0; ++i) {
    if (i) key += ",";
    key += table.GetStringAt(columns[i], row);
  }
  return key;
}

int CReportEquipe::TeamColumn(const char* name) const { return m_teams ? m_teams->FindColumn(name) : -1; }

bool CReportEquipe::BuildTeams() {
  if (!m_results) return false;
  CSqlTableChrono& r = *m_results;
  // Teams form from neighbouring rows, so the order has to bring the rows of one key together; a
  // key that comes back later opens another team.
  if (!m_orderBy.IsEmpty()) r.Sort(m_orderBy);
  const int value = r.FindColumn(m_valueColumn);
  if (value < 0) {
    m_teams.reset();
    return false;
  }
  std::vector<int> groups = r.ParseColumnList(m_groupColumns);
  while (!groups.empty() && groups.back() < 0) groups.pop_back();
  const int n = std::max(m_slots, 0);
  const CSqlField& valueField = *r.GetRecord().GetField(value);

  m_teams = std::make_unique<CSqlTable>();
  for (int g : groups) m_teams->AddColumn(new CSqlField(*r.GetRecord().GetField(g)));
  for (int k = 1; k <= n; ++k) {
    // Copied from the value's own field, so that slots, total and average have its type and can be
    // compared and calculated with it.
    auto* v = new CSqlField(valueField);
    v->SetName(Numbered("Value", k));
    m_teams->AddColumn(v);
    m_teams->AddColumn(new CSqlField(new CSqlLong, Numbered("Index", k)));
  }
  auto* total = new CSqlField(valueField);
  total->SetName("ValueTotal");
  m_teams->AddColumn(total);
  if (m_average) {
    auto* avg = new CSqlField(valueField);
    avg->SetName("ValueAvg");
    m_teams->AddColumn(avg);
    m_teams->AddColumn(new CSqlField(new CSqlLong, "Nb"));
  }
  m_teams->AddColumn(new CSqlField(new CSqlLong, "Clt"));

  // The teams as they form: their opening row and their members' rows,
  // best first.
  struct Team {
    int opening;
    std::vector<int> members;
  };
  std::vector<Team> teams;
  const bool chrono = r.GetTypeNameAt(value) == "chrono";
  CString previous = "???";
  for (int i = 0; n > 0 && i < r.GetNbRows(); ++i) {
    // Rows without a value, and times of 0 or below, do not count. They are passed over before the
    // key is compared, so they neither open a team nor use a slot.
    if (r.IsNullAt(value, i) || (chrono && r.GetLongAt(value, i) <= 0)) continue;
    const CString key = MakeKey(r, groups, i);
    const bool newKey = key != previous;
    previous = key;
    // A full team is followed by another of the same key: with three slots, seven counting rows of
    // one key give teams of 3, 3 and 1.
    if (teams.empty() || newKey || static_cast<int>(teams.back().members.size()) == n) teams.push_back({i, {}});
    std::vector<int>& m = teams.back().members;
    size_t k = 0;
    for (; k < m.size(); ++k) {
      const int c = r.CompareAt(value, m[k], i);
      // The row goes in front of the first member it strictly beats, so equal values keep the
      // table's order. Descending, 50, 70 and 60 end as 70, 60, 50.
      if (m_descending ? c < 0 : c > 0) break;
    }
    m.insert(m.begin() + k, i);
  }

  CSqlRecord& record = m_teams->GetRecord();
  for (const Team& t : teams) {
    // Slots that no member fills stay null, and that null is how ComputeTotals and the printing
    // find the end of a team.
    record.SetNullAll();
    for (size_t g = 0; g < groups.size(); ++g) record.GetField(static_cast<int>(g))->Set(r.GetStringAt(groups[g], t.opening));
    for (size_t k = 0; k < t.members.size(); ++k) {
      r.ViewAt(value, t.members[k])->CopyTo(*record.GetValue(Numbered("Value", static_cast<int>(k) + 1)));
      record.GetValue(Numbered("Index", static_cast<int>(k) + 1))->Set(static_cast<int32_t>(t.members[k]));
    }
    m_teams->AddRow(&record);
  }
  // The order of these steps matters: the sort reads the totals, and RankTeams compares neighbours
  // in the sorted table.
  ComputeTotals();
  const char* ranking = m_average ? "ValueAvg" : "ValueTotal";
  m_teams->Sort(CString(ranking) + (m_descending ? " DESC" : " ASC"));
  RankTeams();
  return true;
}

// Take "+", three slots, and a team with only 10 and 12. With averages the total is 22, the
// average 11 and Nb 2; without averages the empty slot makes the total null.
void CReportEquipe::ComputeTotals() {
  CSqlTable& t = *m_teams;
  CSqlRecord& record = t.GetRecord();
  const int n = std::max(m_slots, 0);
  for (int row = 0; row < t.GetNbRows(); ++row) {
    t.LoadRow(row);
    CSqlData& total = *record.GetValue("ValueTotal");
    CSqlData* first = n > 0 ? record.GetValue("Value1") : nullptr;
    if (!first || first->IsNull()) {
      total.SetNull();
    } else {
      first->CopyTo(total);
      int filled = 1;
      for (int k = 2; k <= n; ++k) {
        const CSqlData& v = *record.GetValue(Numbered("Value", k));
        if (v.IsNull()) {
          if (!m_average) total.SetNull();
          break;
        }
        // The result so far needs its own object because total is overwritten. With "-" and the
        // values 10, 12 and 15, the total becomes 12 - 10 = 2 and then 15 - 2 = 13.
        std::unique_ptr<CSqlData> accumulated(total.New());
        // The slot's value is the left operand: "-" takes the total from it.
        total.Compute(m_operator, v, *accumulated);
        ++filled;
      }
      if (m_average) {
        CSqlData& avg = *record.GetValue("ValueAvg");
        if (total.IsNull()) {
          avg.SetNull();
        } else {
          avg.Compute('/', total, static_cast<int32_t>(filled));
          record.GetValue("Nb")->Set(static_cast<int32_t>(filled));
        }
      }
    }
    // The row is replaced by removing it and inserting the record at the same index, so the loop's
    // count and order hold.
    t.RemoveRows(row, 1);
    t.AddRow(&record, row);
  }
}

// Needs the table sorted on the ranking column. Equal values share a rank and the next one takes
// its position: 90, 90 and 80 rank 1, 1 and 3.
void CReportEquipe::RankTeams() {
  CSqlTable& t = *m_teams;
  if (t.GetNbRows() == 0) return;
  std::vector<int> groups = t.ParseColumnList(m_groupColumns);
  while (!groups.empty() && groups.back() < 0) groups.pop_back();
  const int ranking = t.FindColumn(m_average ? "ValueAvg" : "ValueTotal");
  const int clt = t.FindColumn("Clt");
  t.SetLongAt(clt, 0, 1);
  std::vector<CString> seen = {MakeKey(t, groups, 0)};
  for (int i = 1; i < t.GetNbRows();) {
    if (m_unique) {
      const CString key = MakeKey(t, groups, i);
      // The table is sorted best first, so the team kept for a key is its best. Later ones go
      // before ranks are given, which leaves no gaps, and i stays because the next row has moved
      // to it.
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
        t.RemoveRows(i, 1);
        continue;
      }
      seen.push_back(key);
    }
    t.SetLongAt(clt, i, t.CompareAt(ranking, i, i - 1) != 0 ? i + 1 : t.GetLongAt(clt, i - 1));
    ++i;
  }
}

void CReportEquipe::PrintHeader() {
  if (!m_doc || !m_base) return;
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  const bool race = epreuve && epreuve->GetNbRows() > 0;
  // The current record has to hold the race before it is passed to LoadDisciplineEpreuve below,
  // which in turn comes before the discipline's label is read.
  if (race) epreuve->GetRow(0)->CopyTo(epreuve->GetRecord());
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  if (!m_image.IsEmpty()) {
    const int fit = m_doc->Context().m_pictureFit;
    m_doc->SetPictureFit(2);
    DocPicture(m_doc, L, TOPMARGIN, R, BOTTOMMARGIN, m_image);
    m_doc->SetPictureFit(fit);
    SetY(Resolve(TOPMARGIN));
  }
  // Pages after the first repeat only the column titles, without the event and title lines.
  if (m_doc->GetInsertPage() != 1) {
    PrintColumnTitles();
    NeedHeight(m_groupHeight);
    SetY(GetY() + m_groupHeight);
    return;
  }
  // Mid(1) drops the font's opening bracket: "['Arial' S 16 B]" becomes "[N CE 'Arial' S 16 B]".
  const CString P = "[N CE " + m_fntHeader.Mid(1);
  DocWrite(m_doc, L, GetY(), R, FREE, P + Field("Evenement", "Nom"));
  if (race) {
    m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
    CString discipline = Field("Discipline", "Libelle");
    // A category label set on the results takes the place of the wording by sex.
    if (m_results && !m_results->m_libelleCateg.IsEmpty()) {
      discipline += " " + m_results->m_libelleCateg;
    } else {
      const CString sexe = Field("Epreuve", "Sexe");
      discipline += sexe == "M" ? " Hommes" : sexe == "F" ? " Dames" : " Hommes & Dames";
    }
    DocWrite(m_doc, L, GetY(), R, FREE, P + discipline);
  }
  DocWrite(m_doc, L, GetY(), R, FREE, P + m_title);
  SetY(GetY() + m_rowHeight);
  PrintColumnTitles();
  NeedHeight(m_rowHeight);
  SetY(GetY() + m_rowHeight);
}

void CReportEquipe::PrintTrailer() {
  if (!m_doc || !m_base || m_piedPage == 0) return;
  const int y = Resolve(BOTTOMMARGIN), t = m_trailerHeight;
  // y is resolved before the margin moves. The new margin opens the strip of five trailer lines
  // below the rows: on a page 2900 high, with y at 2700 and t at 20, it becomes 100.
  m_doc->SetPageBottomMargin(m_doc->GetPageHeight() - y - 5 * t, m_doc->GetInsertPage());
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  DocWrite(m_doc, L, y, R, FREE, m_fntTrailer);
  CString place = Field("Epreuve", "Date_epreuve") + " / " + Field("Evenement", "Station") + " (" +
                  Field("Evenement", "Code_nation");
  for (const char* column : {"Code_comite", "Code_club"}) {
    const CString part = Field("Evenement", column);
    if (part.IsEmpty()) continue;
    // No dash follows the bracket directly: "(FRA" grows to "(FRA-SA-12", while an empty nation
    // code gives "(SA-12".
    if (place.Right(1) != "(") place += "-";
    place += part;
  }
  place += ") / " + Field("Evenement", "Organisateur");
  DocWrite(m_doc, L, y, R, FREE, place);
  DocWrite(m_doc, L, y, R, FREE, "[N R] " + FormatInt("Page n°%-ld"_w, m_doc->GetInsertPage()));
  DocWrite(m_doc, L, y + 2 * t, R, FREE, Field("Evenement", "Commentaire"));
}

// BuildTeams puts members best first and gives each team at least one, so Index1 is set and the
// team is labelled with its best member's values.
CString CReportEquipe::DisplayText(int teamRow) const {
  CSqlTableChrono& r = *m_results;
  const int best = m_teams->GetLongAt(TeamColumn("Index1"), teamRow);
  CString text;
  std::vector<int> display = r.ParseColumnList(m_displayColumns);
  for (size_t i = 0; i < display.size() && display[i] >= 0; ++i) {
    if (i) text += " - ";
    text += r.GetStringAt(display[i], best);
  }
  return text;
}

void CReportEquipe::PrintRow(int i) {
  CSqlTable& t = *m_teams;
  if (t.IsNullAt(TeamColumn("Index1"), i)) return;
  if (t.IsNullAt(TeamColumn("ValueTotal"), i) && !m_printIncomplete) return;
  // With three slots and no averages, four lines must fit: the members and the total. With
  // averages only two are asked for, so a team may run over the page; PrintValueLine asks again
  // for each line.
  NeedHeight(m_groupHeight + m_rowHeight * (m_average ? 2 : m_slots + 1));
  const int y = GetY();
  DocWrite(m_doc, Resolve(LEFTMARGIN), y, FREE, -m_groupHeight,
           m_fntRupture + t.GetStringAt(TeamColumn("Clt"), i) + ") " + DisplayText(i));
  SetY(y + m_groupHeight);
  for (int k = 1; k <= m_slots; ++k) {
    const int index = TeamColumn(Numbered("Index", k));
    // Members fill the slots from 1 without gaps, so the first null ends the team.
    if (t.IsNullAt(index, i)) break;
    PrintValueLine(t.GetLongAt(index, i), false);
  }
  PrintValueLine(i, true);
  SetY(GetY() + m_groupHeight);
}

CString CReportEquipe::MemberText(int c, int row) const {
  CSqlTableChrono& r = *m_results;
  const CString type = r.GetTypeNameAt(c);
  if (type == "clt") return r.GetLongAt(c, row) > 0 ? FormatInt("%-ld)", r.GetLongAt(c, row)) : CString();
  if (type == "double" || type == "note")
    return r.IsNullAt(c, row) ? CString() : FormatDouble("%6.2lf", r.GetDoubleAt(c, row));
  return r.GetStringAt(c, row);
}

// c only supplies the type that picks the format; the value comes from the team table.
CString CReportEquipe::TeamText(int c, int row) const {
  const CString type = m_results->GetTypeNameAt(c);
  const int ranking = TeamColumn(m_average ? "ValueAvg" : "ValueTotal");
  if (type == "double" || type == "note") return FormatDouble("%6.2lf", m_teams->GetDoubleAt(ranking, row));
  return m_teams->GetStringAt(ranking, row);
}

// row is a row of m_teams when team is true and a row of m_results otherwise; mixing them up would
// print another competitor's values.
void CReportEquipe::PrintValueLine(int row, bool team) {
  NeedHeight(m_rowHeight);
  int x = Resolve(LEFTMARGIN);
  const int y = GetY();
  CSqlTableChrono& r = *m_results;
  const int value = r.FindColumn(m_valueColumn);
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const int c = r.FindColumn(m_columns[i]->m_name);
    if (c < 0) continue;
    const int w = ColumnWidth(*m_columns[i]);
    const int W = m_quadrillage ? w + 25 : w;
    const CSqlData* v = r.GetRecord().GetField(c)->GetValue();
    const CString prefix = (v && v->IsNumeric() ? "[N R " : "[N L ") + RowFontTail();
    if (!team || c == value) {
      const CString text = prefix + (team ? TeamText(c, row) : MemberText(c, row));
      if (m_quadrillage)
        DocWriteBox(m_doc, x, y, -W, -m_rowHeight, text);
      else
        DocWrite(m_doc, x, y, -W, -m_rowHeight, text);
    }
    // The average is followed by how it was made, such as " = 22 / 2" after 11, in a space two
    // columns wide.
    if (team && c == value && m_average)
      DocWrite(m_doc, x + W + m_gap, y, -2 * W, -m_rowHeight,
               prefix + " = " + m_teams->GetStringAt(TeamColumn("ValueTotal"), row) + " / " +
                   m_teams->GetStringAt(TeamColumn("Nb"), row));
    // x moves on for the cells a team line leaves blank too, so the total stands under the
    // members' values.
    x += W + m_gap;
  }
  SetY(y + m_rowHeight);
}

CString CReportEquipe::AsciiLine(int row, bool team, const CString& separator) const {
  CSqlTableChrono& r = *m_results;
  const int value = r.FindColumn(m_valueColumn);
  const int total = TeamColumn("ValueTotal");
  // The opening separator leaves the first field empty; only the heading line that Run writes for
  // a team puts its rank there.
  CString line = separator;
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const CString& name = m_columns[i]->m_name;
    const int c = r.FindColumn(name);
    if (c < 0) continue;
    CString text;
    const CString type = r.GetTypeNameAt(c);
    // Outside the value column a team's field stays empty, but its separator is still written so
    // that the fields line up with the members' lines.
    if (team && c != value) {
    } else if (type == "clt" || name.Left(3) == "Clt") {
      const int32_t v = team ? m_teams->GetLongAt(total, row) : r.GetLongAt(c, row);
      if (v > 0) text = FormatInt("%-ld)", v);
    } else if (type == "double" || type == "note") {
      if (team)
        text = FormatDouble("%6.2lf", m_teams->GetDoubleAt(total, row));
      else if (!r.IsNullAt(c, row))
        text = FormatDouble("%6.2lf", r.GetDoubleAt(c, row));
    } else {
      text = team ? m_teams->GetStringAt(total, row) : r.GetStringAt(c, row);
    }
    line += text + separator;
  }
  return line + "\r\n";
}

void CReportEquipe::Run() {
  // Replaces the inherited row loop, because the rows to print are those of m_teams.
  if (!m_doc || !m_teams) return;
  m_doc->OpenProgressBar("En cours ...");
  PrintHeader();
  const int n = m_teams->GetNbRows();
  for (int i = 0; i < n; ++i) {
    PrintRow(i);
    m_doc->SetProgress(i * 100 / n);
  }
  PrintTrailer();
  m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();

  CString path, separator;
  if (!AsciiDestination(path, separator)) return;
  CString text;
  for (int j = 0; j < n; ++j) {
    text += m_teams->GetStringAt(TeamColumn("Clt"), j) + ") " + separator + DisplayText(j) + "\r\n";
    for (int k = 1; k <= m_slots; ++k) {
      const int index = TeamColumn(Numbered("Index", k));
      if (m_teams->IsNullAt(index, j)) break;
      text += AsciiLine(m_teams->GetLongAt(index, j), false, separator);
    }
    text += AsciiLine(j, true, separator);
  }
  WriteAsciiFile(path, text);
}
