/*
 * Turns a class name or a template path into a printed edition. A class name is looked up in a
 * table of makers, which pick from one common request and one common set of values the arguments
 * their constructor wants; the report then lives for a single run. A call record is filled before
 * the run and shown to the observer, which can refuse the run, and shown again once the run is
 * over. The observer is one static object, so setting it affects every later call. A request with
 * several races is split into one nested print per race, moving the base's current race along.
 */
#include "editions/menu/EditionDocuments.h"

#include <map>
#include <memory>
#include <string>

#include "documents/ReportChallengePerformance.h"
#include "documents/ReportCourse.h"
#include "documents/ReportDepartFiche.h"
#include "documents/ReportDepartFond.h"
#include "documents/ReportEquipe.h"
#include "documents/ReportEquipeMixte.h"
#include "documents/ReportEtiquette.h"
#include "documents/ReportGroupe.h"
#include "documents/ReportGroupeClub.h"
#include "documents/ReportGroupeTableau.h"
#include "documents/ReportHomoloAlpin.h"
#include "documents/ReportKle.h"
#include "documents/ReportRelais.h"
#include "documents/ReportResultatAlpin.h"
#include "documents/ReportResultatFond.h"
#include "documents/ReportResultatKle.h"
#include "documents/ReportResultatQualifKle.h"
#include "documents/ReportResultatSaut.h"
#include "frame/Base.h"
#include "platform/window/Wnd.h"
#include "reportlang/SqlReport.h"
#include "results/SqlTableChrono.h"
#include "sql/registry/SqlDriver.h"

namespace {

// Created on first use and kept until the program ends. Until an observer is set both of its
// functions are empty, so the two helpers below test them first: calling an empty std::function
// throws.
EditionCallObserver& Observer() {
  static EditionCallObserver observer;
  return observer;
}

// With no function set the answer is true and the target runs. The call is passed by non-const
// reference because the observer may write into it; RunTemplate reads pdfOutput back after this
// returns.
bool Reach(EditionCall& call) { return !Observer().reached || Observer().reached(call); }

// doc can be null: RunTemplate has no preview document to hand over.
void Printed(const EditionCall& call, CReportPreviewDialog* doc) {
  if (Observer().printed) Observer().printed(call, doc);
}

CString Int(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

using Maker = std::function<std::unique_ptr<CReportTbl>(const DocumentRequest&, const DocumentValues&)>;

// The documents of this library by class name.
const std::map<std::string, Maker>& Makers() {
  // The key must match the name given to PrintDocument letter for letter; a name without an entry
  // prints nothing. A maker only builds the report and hands over ownership; loading a context and
  // running it are left to PrintDocument. Argument order differs between the constructors, so a
  // new entry has to be checked against its own class.
  static const std::map<std::string, Maker> makers = {
      {"CReportResultatAlpin",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportResultatAlpin>(true, r.base, r.code, r.subtitle, r.table, r.parent,
                                                       r.options, false);
       }},
      {"CReportResultatMancheAlpin",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportResultatMancheAlpin>(true, r.base, r.code, r.subtitle, r.table, r.parent,
                                                             r.options);
       }},
      {"CReportPerformance1Alpin",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportPerformance1Alpin>(true, r.base, r.code, r.subtitle, r.table, r.parent,
                                                           r.options);
       }},
      {"CReportHomoloAlpin",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportHomoloAlpin>(true, r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportEtiquette",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // The columns come before the code and the rows after the parent, while the Kle sheet
         // below takes the rows first, then the columns. Both are plain integers, so a swap would
         // compile without a word.
         return std::make_unique<CReportEtiquette>(true, r.base, v.columns, r.code, r.subtitle, r.table, r.parent,
                                                   v.rows, r.options);
       }},
      {"CReportEtiquetteKle",
       [](const DocumentRequest& r, const DocumentValues& v) {
         return std::make_unique<CReportEtiquetteKle>(r.code, r.subtitle, r.table, r.base, v.rows, v.columns, true,
                                                      r.options, r.parent);
       }},
      {"CReportEquipe",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportEquipe>(r.parent, r.code, r.subtitle, r.table, r.base, true, r.options);
       }},
      {"CReportGroupe",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // The integer values become true for anything but 0. ValuesOf reports the integers
         // themselves, so a detail of 2 is told to the observer as "2" but reaches the report as
         // true.
         return std::make_unique<CReportGroupe>(r.parent, r.code, r.subtitle, r.table, r.base, true, r.options,
                                                v.detail != 0, v.pageBreak != 0);
       }},
      {"CReportGroupeClub",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // v.detail is not read here: the argument before the page break is fixed to false, as it
         // is for CReportGroupeTableau.
         return std::make_unique<CReportGroupeClub>(r.parent, r.code, r.subtitle, r.table, r.base, true, r.options,
                                                    false, v.pageBreak != 0);
       }},
      {"CReportGroupeTableau",
       [](const DocumentRequest& r, const DocumentValues& v) {
         return std::make_unique<CReportGroupeTableau>(r.parent, r.code, r.subtitle, r.table, r.base, true,
                                                       r.options, false, v.pageBreak != 0);
       }},
      {"CReportKle",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportKle>(true, r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportResultatKle",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportResultatKle>(true, r.base, r.code, r.subtitle, r.table, r.parent, r.options,
                                                     false);
       }},
      {"CReportResultatQualifKle",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // The three counts are passed as numbers, the last two values as yes or no. The order is
         // the one in which ValuesOf lists them.
         return std::make_unique<CReportResultatQualifKle>(true, r.base, r.code, r.subtitle, r.table, r.parent,
                                                           r.options, false, v.qualif1, v.qualif2, v.qualifTotal,
                                                           v.suite != 0, v.qualifFlag != 0);
       }},
      {"CReportChallengePerformance",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportChallengePerformance>(true, r.base, r.code, r.subtitle, r.table, r.parent,
                                                              r.options);
       }},
      {"CReportEquipeMixte",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportEquipeMixte>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportParticipantFond",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportParticipantFond>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportDepartFond",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportDepartFond>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportResultatFond",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // The official results write their ranks and points back.
         return std::make_unique<CReportResultatFond>(r.base, r.code, r.subtitle, r.table, r.parent, r.options,
                                                      v.officiel != 0);
       }},
      {"CReportRelais",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportRelais>(r.base, r.code, r.subtitle, r.table, r.parent, r.options, true);
       }},
      {"CReportSaut",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportSaut>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportResultatSaut",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportResultatSaut>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportResultatSautFis",
       [](const DocumentRequest& r, const DocumentValues&) {
         return std::make_unique<CReportResultatSautFis>(r.base, r.code, r.subtitle, r.table, r.parent, r.options);
       }},
      {"CReportDepartFiche",
       [](const DocumentRequest& r, const DocumentValues& v) {
         // The card form is the picture; the menu's road names its own title.
         return std::make_unique<CReportDepartFiche>(r.base, r.code, v.title.IsEmpty() ? r.subtitle : v.title,
                                                     r.table, r.parent, v.picture);
       }},
      {"CReportDepartCouloir",
       [](const DocumentRequest& r, const DocumentValues& v) {
         return std::make_unique<CReportDepartCouloir>(r.base, r.code, r.subtitle, r.table, r.parent, r.options,
                                                       v.lanes, v.lane);
       }},
  };
  return makers;
}

// The start lists and results: a race's, printed on their own for each race.
bool ListsARace(const char* document) {
  // rfind with position 0 matches at the start of the name only. "CReportResultatKle" begins with
  // "CReportResultat" and counts; "CReportChallengePerformance" has its "Performance" further on
  // and does not, so it prints once for the whole request.
  const std::string name = document;
  for (const char* kind : {"CReportResultat", "CReportDepart", "CReportPerformance", "CReportRelais", "CReportSaut"})
    if (name.rfind(kind, 0) == 0) return true;
  return false;
}

// The texts the observer gets for a document, in a fixed order for each class. A label sheet of 8
// rows and 3 columns gives "8", "3". A class without a line here gives an empty list.
std::vector<CString> ValuesOf(const char* document, const DocumentValues& v) {
  const std::string name = document;
  // A search anywhere in the name, so that both label classes, CReportEtiquette and
  // CReportEtiquetteKle, are covered.
  if (name.find("Etiquette") != std::string::npos) return {Int(v.rows), Int(v.columns)};
  if (name == "CReportDepartCouloir") return {Int(v.lanes), Int(v.lane)};
  if (name == "CReportResultatQualifKle")
    return {Int(v.qualif1), Int(v.qualif2), Int(v.qualifTotal), Int(v.suite), Int(v.qualifFlag)};
  if (name == "CReportGroupe") return {Int(v.detail), Int(v.pageBreak)};
  if (name == "CReportGroupeTableau") return {Int(v.pageBreak)};
  // The title is listed only when it is set, so the list has one entry or two.
  if (name == "CReportDepartFiche") return v.title.IsEmpty() ? std::vector<CString>{v.picture} : std::vector<CString>{v.picture, v.title};
  if (name == "CReportResultatFond") return {Int(v.officiel), Int(v.last)};
  return {};
}

}  // namespace

// The previous observer is copied out before it is overwritten, so a caller can put it back when
// done. Passing a default-constructed observer removes the current one.
EditionCallObserver SetEditionCallObserver(EditionCallObserver observer) {
  EditionCallObserver previous = Observer();
  Observer() = std::move(observer);
  return previous;
}

// Every field is set before ApplyCategFilter is called, so the filter is applied with the whole
// new choice in place. The table is changed directly; PrintDocument therefore hands in a copy for
// each race.
void TakeCategoryChoice(CSqlTableChrono* table, const CategoryChoice& choice) {
  table->m_categ = choice.code;
  table->m_sexe = choice.sexe;
  table->m_distance = choice.distance;
  table->m_filtre = choice.filtre;
  table->m_libelleCateg = choice.libelle;
  table->m_race = choice.raceRow;
  table->ApplyCategFilter();
}

// The result tells whether the class is known, not whether something was printed: a known class
// that the observer refuses still returns true.
bool PrintDocument(const char* document, const DocumentRequest& request, const DocumentValues& values) {
  const auto maker = Makers().find(document);
  // One race or none, a missing table, or a document that does not list a race goes straight to
  // the single print below.
  if (request.races.size() > 1 && request.table && ListsARace(document)) {
    // Each race under its own heading: its competitors, its race current.
    for (const CategoryChoice& race : request.races) {
      CListeCateg::MakeCurrent(request.base, race);
      // The copy takes this race's choice, so the caller's table keeps its own and the next race
      // starts from it again. It outlives the nested call, in which the report using it is built
      // and destroyed.
      CSqlTableChrono copy(*request.table, true);
      TakeCategoryChoice(&copy, race);
      DocumentRequest one = request;
      one.table = &copy;
      // With no races left the nested call takes the single path; otherwise it would split again
      // without end.
      one.races.clear();
      PrintDocument(document, one, values);
    }
    // The loop leaves the base on the last race, so race row 0 is made current again, whichever
    // race was current before the call. After three races the base stands on row 0, not on the
    // third.
    CategoryChoice first;
    first.raceRow = 0;
    CListeCateg::MakeCurrent(request.base, first);
    return maker != Makers().end();
  }
  EditionCall call{document, request.code, CString(), request.subtitle, ValuesOf(document, values), CString()};
  // Reach comes first in the condition so that an unknown class is told to the observer too.
  // Testing the maker first would skip that.
  if (!Reach(call) || maker == Makers().end()) return maker != Makers().end();
  std::unique_ptr<CReportTbl> report = maker->second(request, values);
  // The context is loaded after construction and before the run. It applies to reports derived
  // from CReportCourse; for another report the cast gives null and the text is ignored.
  if (!values.context.IsEmpty())
    if (auto* course = dynamic_cast<CReportCourse*>(report.get())) course->m_context.Load(values.context);
  report->Run();
  // The observer is called while the report still exists; it is destroyed on return.
  Printed(call, report->GetDocument());
  return true;
}

void RunTemplate(CWnd* parent, CBase* base, const CString& title, const CString& path,
                 const std::vector<CString>& parameters) {
  // A template has no edition code: the code stays empty and the path goes in the file field.
  EditionCall call{"CSqlReport", CString(), path, title, parameters, CString()};
  if (!Reach(call)) return;
  CSqlReport report(parent ? parent->m_hWnd : nullptr, &theSqlDriver, base, title);
  for (const CString& p : parameters) report.GetParameters().Add(p);
  // Read only now because the observer may have filled it in during Reach. Left empty, no PDF
  // output is set.
  if (!call.pdfOutput.IsEmpty()) report.SetPdfOutput(call.pdfOutput);
  report.Run(path);
  Printed(call, nullptr);
}

// The observer's answer is dropped, since there is nothing to run either way.
void TellUnregistered(const char* dialog, const CString& code) {
  EditionCall call{dialog, code, CString(), CString(), {}, CString()};
  Reach(call);
}

// The caller does the printing and has to heed the answer. The call record is local, so anything
// else the observer writes into it goes no further.
bool ReachList(const char* list, const CString& code, const CString& file, const std::vector<CString>& values) {
  EditionCall call{list, code, file, CString(), values, CString()};
  return Reach(call);
}
