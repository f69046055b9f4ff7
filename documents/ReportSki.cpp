/*
 * Prepares a ski report's columns, ranks and order before printing. The constructor loads the
 * activity's context, builds the layout, turns the column macros into real columns of the results,
 * finds the group column, then ranks and sorts; each step uses what the one before has set up.
 * Values that differ from race to race are computed inside ForEachRace. At print time the class
 * supplies the page logos, the translated texts and the fields of the base's current records.
 */
#include "documents/ReportSki.h"

#include <map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"

CString CReportSki::ActivityContext(const CString& activite) {
  if (activite == "FOND") return "Edition\\CxtFond.Ini";
  if (activite == "BIATH") return "Edition\\CxtBiathlon.Ini";
  if (activite == "ALP") return "Edition\\CxtAlpin.Ini";
  if (activite == "KLE") return "Edition\\CxtKle.Ini";
  return CString();
}

// The order of the four calls matters: Build fills the list of columns that ExpandColumnMacros
// renames, the group column may be one that the macros have just added, and PrepareRanking fills
// the category ranks in columns created by the macros and may then replace the group column.
CReportSki::CReportSki(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results,
                       CBase* base, bool show, ReportRunOptions* options, bool computeTotal)
    : CReportCourse(name, title, results, parent, show, options, false), m_base(base) {
  m_language = GetProfileString("PC", "LANGUAGE_EDITION", "");
  const CString context = ActivityContext(m_base ? m_base->GetCodeActivite() : CString());
  if (!context.IsEmpty()) m_context.Load(GetAppFolder() + context);
  Build(options, show);
  ExpandColumnMacros();
  ResolveGroupColumn();
  PrepareRanking(computeTotal);
}

CReportSki::~CReportSki() = default;

// The current run as a column suffix: in run 2, "Tps" + RunText() is "Tps2". Without a base it is
// run 1.
CString CReportSki::RunText() const {
  CString n;
  n.Format("%d", m_base ? m_base->GetManche() : 1);
  return n;
}

void CReportSki::ResolveGroupColumn() {
  if (!m_results) return;
  if (m_rupture == "@TPS_MANCHE") {
    m_groupColumn = m_results->FindColumn("Tps" + RunText());
    return;
  }
  if (m_rupture == "OrderCateg" && m_results->FindColumn("OrderCateg") < 0) m_results->AddOrderCateg();
  if (m_rupture == "OrderCategSexe" && m_results->FindColumn("OrderCategSexe") < 0) m_results->AddOrderCategSexe();
  // A name that is not in the table gives a negative index, which stands for no group column.
  m_groupColumn = m_results->FindColumn(m_rupture);
}

// Takes ownership of value in both cases: it is deleted when the column exists already, otherwise
// it goes into the new field. A caller must not use or free it afterwards.
int CReportSki::EnsureColumn(const CString& name, CSqlData* value, const char* format) {
  int c = m_results->FindColumn(name);
  if (c >= 0) {
    delete value;
    return c;
  }
  return m_results->AddColumn(new CSqlField(value, name, format));
}

void CReportSki::ExpandColumnMacros() {
  if (!m_results) return;
  const CString n = RunText();
  const CString gapFormat = m_results->GetFormatTemps() + "%ok0";
  const char* startGapFormat = "[P1000]%ok0%2m'%2ss";
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    // A reference, so assigning to it renames the layout's own column; from then on the report
    // finds the data under the real name.
    CString& name = m_columns[i]->m_name;
    struct Plain {
      const char* macro;
      const char* column;
      bool withRun;
    };
    static const Plain kPlain[] = {{"@TPS_MANCHE", "Tps", true},   {"@DSQ_MANCHE", "Dsq", true},
                                   {"@TPSC_MANCHE", "Tps-", true}, {"@CLT_MANCHE", "Clt", true},
                                   {"@CLTC_MANCHE", "Cltc", true}, {"@RANG_MANCHE", "Rang", true}};
    bool done = false;
    for (const Plain& p : kPlain)
      if (name == p.macro) {
        name = CString(p.column) + n;
        done = true;
        break;
      }
    if (done) continue;
    static const Plain kRanks[] = {{"@CLTCAT_MANCHE", "CltCat", true},
                                   {"@CLTCAT_TOTAL", "CltCat", false},
                                   {"@CLTCATSMALL_TOTAL", "CltCatS", false},
                                   {"@CLTCATSMALL_MANCHE", "CltCatS", true}};
    for (const Plain& p : kRanks)
      if (name == p.macro) {
        name = CString(p.column) + (p.withRun ? n : CString());
        // Only the empty text column is made here. FillCategoryRanks writes its contents later,
        // once the runs have been ranked.
        EnsureColumn(name, new CSqlChar(14), nullptr);
        done = true;
        break;
      }
    if (done) continue;
    if (name == "@ECART" || name == "@ECART_CATEG" || name == "@ECART1" || name == "@ECART_TOTAL") {
      // A copy is needed because the next statement overwrites name, while the function passed to
      // ForEachRace still tests which macro it was.
      const CString macro = name;
      name = macro == "@ECART" ? "Ecart" + n : macro == "@ECART_CATEG" ? "EcartCateg" + n
                                          : macro == "@ECART1"          ? CString("Ecart1")
                                                                        : CString("Ecart");
      EnsureColumn(name, new CSqlChrono, gapFormat);
      // Each race's gaps from its own best, as its ranks are.
      m_results->ForEachRace([&] {
        if (macro == "@ECART") FillGaps(m_base ? m_base->GetManche() : 1);
        if (macro == "@ECART1") FillGaps(1);
        // A run of -1 gives an empty suffix, so the gaps are taken from "Tps" and go to "Ecart".
        if (macro == "@ECART_TOTAL") FillGaps(-1);
        if (macro == "@ECART_CATEG") FillCategoryGaps(m_base ? m_base->GetManche() : 1);
      });
    } else if (name == "@HEUREDEPART_ECART" || name == "@HEUREDEPART_ECART1" || name == "@HEUREDEPART_ECART2") {
      name = name == "@HEUREDEPART_ECART" ? "HeureDepartEcart" + n : "HeureDepartEcart" + name.Right(1);
      EnsureColumn(name, new CSqlChrono, startGapFormat);
      FillStartGaps();
    } else if (name == "@NOTE") {
      name = "Note";
      // The points are worked out only when the column is new, so a second column with the same
      // macro does not compute them again.
      if (m_results->FindColumn("Note") < 0) {
        m_results->AddColumn(new CSqlField(new CSqlDouble, "Note"));
        m_results->ForEachRace([this] { FillNote(); });
      }
    } else if (name == "@PERF") {
      name = "Performance";
      if (m_results->FindColumn("Performance") < 0) {
        m_results->AddColumn(new CSqlField(new CSqlDouble, "Performance", "%6.2lf"));
        m_results->ForEachRace([this] { FillPerformance(); });
      }
    } else if (name == "OrderCateg") {
      if (m_results->FindColumn("OrderCateg") < 0) m_results->AddOrderCateg();
    } else if (name == "OrderCategSexe") {
      if (m_results->FindColumn("OrderCategSexe") < 0) m_results->AddOrderCategSexe();
    }
  }
}

// Measures each time from the fastest positive one, whatever the order of the rows. A time that is
// not positive is copied into the gap column unchanged, so a status shows there as it does in the
// time column. If nobody has a time, the whole gap column becomes null.
void CReportSki::FillGaps(int run) {
  CString s;
  if (run > 0) s.Format("%d", run);
  const int time = m_results->FindColumn("Tps" + s);
  const int gap = m_results->FindColumn("Ecart" + s);
  if (gap < 0) return;
  int32_t best = 0;
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    const int32_t t = time >= 0 ? m_results->GetLongAt(time, r) : 0;
    if (t > 0 && (best == 0 || t < best)) best = t;
  }
  if (best == 0) {
    m_results->SetColumnNull(gap);
    return;
  }
  // The difference of the two times as they print.
  const CString printed = time >= 0 ? m_results->GetFormatAt(time) : CString();
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    const int32_t t = time >= 0 ? m_results->GetLongAt(time, r) : 0;
    // Both times are reduced to their printed form before the subtraction: 1:00.00 and 1:01.99 on
    // paper give 1.99, whatever digits the format leaves out.
    m_results->SetLongAt(gap, r, t > 0 ? ChronoAsPrinted(t, printed) - ChronoAsPrinted(best, printed) : t);
  }
}

void CReportSki::FillCategoryGaps(int run) {
  CString s;
  if (run > 0) s.Format("%d", run);
  // This order lets a single pass do the work: the first positive time met in a category and sex
  // is the best of that group. The rows stay in this order until the next sort.
  m_results->Sort("Categ, Sexe, Tps" + s);
  const int time = m_results->FindColumn("Tps" + s);
  const int gap = m_results->FindColumn("EcartCateg" + s);
  if (gap < 0) return;
  const CString printed = time >= 0 ? m_results->GetFormatAt(time) : CString();
  // Real keys contain a "/", so this start value equals none of them and the first timed row
  // always opens a group.
  CString key = "???";
  int32_t best = 0;
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    const int32_t t = time >= 0 ? m_results->GetLongAt(time, r) : 0;
    if (t > 0) {
      const CString k = m_results->GetString("Categ", r) + "/" + m_results->GetString("Sexe", r);
      if (k != key) {
        best = t;
        key = k;
      }
      m_results->SetLongAt(gap, r, ChronoAsPrinted(t, printed) - ChronoAsPrinted(best, printed));
    } else {
      m_results->SetLongAt(gap, r, t);
    }
  }
}

// Fills every start-gap column at once, finding each source by the suffix: the prefix is 16
// characters long, so "HeureDepartEcart2" reads "Heure_depart2". With starts at 36000000 and
// 36030000 ms in one race, the gaps are 0 and 30000.
void CReportSki::FillStartGaps() {
  for (int c = 0; c < m_results->GetNbColumns(); ++c) {
    const CString name = m_results->GetColumnNameAt(c);
    if (name.Left(16) != "HeureDepartEcart") continue;
    const int source = m_results->FindColumn("Heure_depart" + name.Mid(16));
    // A competitor without a start time has no gap and is not the first
    // start; each race from its own first start.
    auto startAt = [&](int r, int32_t& v) {
      if (source < 0 || m_results->IsNullAt(source, r)) return false;
      v = m_results->GetLongAt(source, r);
      // A start time of 0 counts as a real one; only null and negative values mean that there is
      // none.
      return v >= 0;
    };
    const std::vector<int> raceOf = m_results->RaceOfRows();
    std::map<int, int32_t> first;
    for (int r = 0; r < m_results->GetNbRows(); ++r) {
      int32_t v = 0;
      if (!startAt(r, v)) continue;
      auto found = first.emplace(raceOf[r], v);
      // emplace leaves an existing entry alone, so a later row of the same race has to lower the
      // minimum here.
      if (!found.second && v < found.first->second) found.first->second = v;
    }
    if (first.empty()) {
      AfxMessageBox("Liste de Départ non prête ! "_w, MB_OK);
      return;
    }
    for (int r = 0; r < m_results->GetNbRows(); ++r) {
      int32_t v = 0;
      auto reference = first.find(raceOf[r]);
      if (startAt(r, v) && reference != first.end()) m_results->SetLongAt(c, r, v - reference->second);
      else m_results->SetNullAt(c, r);
    }
  }
}

// Reads the applied penalty from the current Epreuve record. On false the argument is left
// untouched, so callers must test the result and not the value: a penalty of 0 is valid.
bool CReportSki::RacePenalty(double& penalty) const {
  CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!epreuve) return false;
  const CSqlRecord& record = epreuve->GetRecord();
  const int f = record.Find("Penalite_appliquee");
  if (f < 0 || record.IsNullAt(f)) return false;
  penalty = record.GetDouble("Penalite_appliquee");
  return true;
}

void CReportSki::FillNote() {
  // The points must be computed before they are read below. The note is points plus penalty, so
  // 12.5 and 30 give 42.5.
  m_results->ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  const int note = m_results->FindColumn("Note");
  const int pts = m_results->FindColumn("Pts");
  double penalty = 0;
  // Without a penalty no note can be given, so the column becomes null instead of showing bare
  // points.
  if (!RacePenalty(penalty)) {
    m_results->SetColumnNull(note);
    return;
  }
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    if (pts >= 0 && !m_results->IsNullAt(pts, r))
      m_results->SetDoubleAt(note, r, m_results->GetDoubleAt(pts, r) + penalty);
    else
      m_results->SetNullAt(note, r);
  }
}

// The note less the competitor's own Point: 12.5 points, a penalty of 30 and a Point of 50 give
// -7.5. A competitor lacking either value gets null, and without a penalty everyone does.
void CReportSki::FillPerformance() {
  m_results->ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  const int perf = m_results->FindColumn("Performance");
  const int pts = m_results->FindColumn("Pts");
  const int point = m_results->FindColumn("Point");
  double penalty = 0;
  if (!RacePenalty(penalty)) {
    m_results->SetColumnNull(perf);
    return;
  }
  for (int r = 0; r < m_results->GetNbRows(); ++r) {
    if (pts >= 0 && point >= 0 && !m_results->IsNullAt(pts, r) && !m_results->IsNullAt(point, r))
      m_results->SetDoubleAt(perf, r, m_results->GetDoubleAt(pts, r) + penalty - m_results->GetDoubleAt(point, r));
    else
      m_results->SetNullAt(perf, r);
  }
}

void CReportSki::PrepareRanking(bool computeTotal) {
  // A document without an order keeps its rows as they came: nothing is ranked, and the category
  // rank columns are not filled either.
  if (m_orderBy.IsEmpty() || !m_results) return;
  // The combined results keep the ranks and points they arrive with; only the category texts and
  // the sort below apply to them.
  if (m_name != "ALP_RESULTAT_COMBINE") {
    // Each race of the event ranked and scored among its own competitors.
    m_results->ForEachRace([&] {
      m_results->ComputeCumulTimes();
      const int runs = m_base ? m_base->GetNbManches() : 1;
      for (int r = 1; r <= runs; ++r) {
        CString n;
        n.Format("%d", r);
        const int clt = m_results->FindColumn("Clt" + n), tps = m_results->FindColumn("Tps" + n);
        // A run lacking its rank or its time column is passed over, so the table need not have
        // columns for every run.
        if (clt >= 0 && tps >= 0) m_results->RankColumn(clt, tps, "", "", false);
      }
      if (computeTotal) {
        const int clt = m_results->FindColumn("Clt"), tps = m_results->FindColumn("Tps");
        if (clt >= 0 && tps >= 0) m_results->RankColumn(clt, tps, "", "", false);
        m_results->ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
      }
    });
  }
  // Has to come before the sort, because the order may itself be one of the CltCat columns.
  FillCategoryRanks();
  const CString n = RunText();
  if (m_orderBy == "@MANCHE") {
    m_results->SortByTps(m_base ? m_base->GetManche() : 1);
    // Replaces the group column found earlier, so that the groups follow the time the rows are now
    // sorted by.
    m_groupColumn = m_results->FindColumn("Tps" + n);
    return;
  }
  CString list = m_orderBy;
  // A macro is recognised only when it is the whole order; in run 2 "@CLT_MANCHE" becomes "Clt2".
  // Any other text goes to Sort as it stands.
  if (list == "@RANG_MANCHE") list = "Rang" + n;
  else if (list == "@RANG_MANCHE_DESC") list = "Rang" + n + " DESC";
  else if (list == "@CLT_MANCHE") list = "Clt" + n;
  else if (list == "@CLTC_MANCHE") list = "Cltc" + n;
  else if (list == "@CLTCAT_MANCHE") list = "CltCat" + n;
  else if (list == "@CLTCAT_TOTAL") list = "CltCat";
  else if (list == "@TPS_MANCHE") list = "Tps" + n;
  m_results->Sort(list);
}

// Builds the text from the numeric rank in the matching Cltc column: "CltCat2" reads "Cltc2" and
// gives "3/U16-F", while "CltCatS2" gives "3/U16" without the sex. A rank below 1, or a missing
// source column, leaves the number out, as in "/U16-F".
void CReportSki::FillCategoryRanks() {
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const CString name = m_columns[i]->m_name;
    if (name.Left(6) != "CltCat") continue;
    const bool small = name.GetLength() > 6 && name[6] == 'S';
    const int target = m_results->FindColumn(name);
    if (target < 0) continue;
    const int source = m_results->FindColumn("Cltc" + name.Mid(small ? 7 : 6));
    for (int r = 0; r < m_results->GetNbRows(); ++r) {
      CString text;
      const int32_t rank = source >= 0 ? m_results->GetLongAt(source, r) : 0;
      if (rank >= 1) text.Format("%d", rank);
      text += "/" + m_results->GetString("Categ", r);
      if (!small) text += "-" + m_results->GetString("Sexe", r);
      m_results->SetStringAt(target, r, text);
    }
  }
}

// Page 1 has its own list of logos and all later pages share the second one. An empty list ends
// the work before any drawing setting has been touched.
void CReportSki::PrintPageLogos(CReportPreviewDialog* doc) {
  if (!doc) return;
  const int page = doc->GetInsertPage();
  const CString list = m_context.GetText("PAGE", page == 1 ? "LogoPage1" : "LogoPage2", "");
  if (list.IsEmpty()) return;
  // From page 3 on, the logos loaded for page 2 are used again; m_logoPage tells whether they are
  // the ones in memory.
  if (page <= 2 || m_logoPage != 2) {
    m_context.GetLogo(list);
    m_context.GetLogoGeometry(doc->GetPageWidth(), doc->GetPageHeight());
    m_logoPage = page == 1 ? 1 : 2;
  }
  CSqlTable& logos = m_context.GetLogoTable();
  if (logos.GetNbRows() == 0) return;
  // The drawing below changes the pen, the section and the picture fit and may move the bottom
  // position. They are saved here and put back at the end, so that the page's own layout goes on
  // as before.
  const int bottom = doc->ResolvePosition(BOTTOM);
  const CLytContext& c = doc->Context();
  const int pen = c.m_penSize, penStyle = c.m_penStyle;
  const COLORREF penColour = c.m_penColor;
  const CString band = doc->GetSection();
  const int fit = c.m_pictureFit;
  doc->SetPen(0, penStyle, penColour);
  doc->SetSection("LOGO");
  for (int r = 0; r < logos.GetNbRows(); ++r) {
    const int x = logos.GetLong("x", r), y = logos.GetLong("y", r);
    const int x2 = logos.GetLong("x2", r), y2 = logos.GetLong("y2", r);
    const CString file = logos.GetString("Ref", r);
    // 999990 in x2 or y2 marks a side without a fixed limit, which is passed on as FREE. With both
    // sides open the fit is 3; as soon as the width is given it is 2.
    if (x2 == 999990 && y2 == 999990) {
      doc->SetPictureFit(3);
      DocPicture(doc, x, y, FREE, FREE, file);
    } else if (y2 == 999990) {
      doc->SetPictureFit(2);
      DocPicture(doc, x, y, x2, FREE, file);
    } else {
      doc->SetPictureFit(2);
      DocPicture(doc, x, y, x2, y2, file);
    }
  }
  doc->SetPictureFit(fit);
  doc->SetSection(band);
  doc->SetPen(pen, penStyle, penColour);
  doc->SetPosition(BOTTOM, bottom);
}

CString CReportSki::Translate(const CString& text) const {
  if (m_language.IsEmpty()) return text;
  CSqlIniFile& store = const_cast<EditionTranslation&>(m_translation).GetStore();
  const CString key = "'" + text + "'";
  // The quoted key is also the default value, so a text without a translation comes back as itself
  // once the quotes are taken off.
  CString value = store.GetValue(m_language, key, key);
  if (value.GetLength() >= 2) {
    // Each quote is removed only if present, so a translation stored without quotes is returned
    // whole.
    if (value[0] == '\'') value = value.Mid(1);
    if (!value.IsEmpty() && value[value.GetLength() - 1] == '\'') value = value.Left(value.GetLength() - 1);
  }
  return value;
}

// A column that the record does not have gives an empty text, so a document can name columns that
// some databases lack.
CString CReportSki::FieldOf(const CSqlRecord& record, const char* column) {
  return record.Find(column) >= 0 ? record.GetString(column) : CString();
}

// Reads whichever record is current in that table, so the caller must have loaded the right row
// first. Without a base or a table the text is empty.
CString CReportSki::Field(const char* table, const char* column) const {
  CSqlTable* t = m_base ? m_base->GetTable(table) : nullptr;
  return t ? FieldOf(t->GetRecord(), column) : CString();
}
