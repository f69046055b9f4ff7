// What an edition ends in, built, run and destroyed in one place for the
// chooser's dispatcher and the edition menu's dispatch: a race document by
// its class name, a report template, a list of the list generator.
//
// Every document, template and list reached is first told to the observer,
// when one is set (the tests record what a dispatch reached, and may skip
// running it); after it ran, the observer sees its print document.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "sources/ListeCateg.h"

class CBase;
class CLytReportEnv;
class CReportPreviewDialog;
class CSqlTableChrono;
class CWnd;
struct ReportRunOptions;

// What one dispatch reached.
struct EditionCall {
  // The document class ("CReportResultatAlpin"), "CSqlReport" for a
  // template, "CEditionChrono" or another list class, or a dialog of a
  // higher layer that was called for.
  CString target;
  // The edition code handed on.
  CString code;
  // The template, definition file or script.
  CString file;
  CString title;
  // The values the target is given besides, in their order, as text.
  std::vector<CString> values;
  // Set by the observer: a template is then written as this PDF file.
  CString pdfOutput;
};

struct EditionCallObserver {
  // Answers whether the target is run.
  std::function<bool(EditionCall&)> reached;
  // The print document of a target that ran (null when it made none).
  std::function<void(const EditionCall&, CReportPreviewDialog*)> printed;
};
// Sets the observer (none: every target runs); returns the previous one.
EditionCallObserver SetEditionCallObserver(EditionCallObserver observer);

// What a document is built over.
struct DocumentRequest {
  CBase* base = nullptr;
  CWnd* parent = nullptr;
  CSqlTableChrono* table = nullptr;
  ReportRunOptions* options = nullptr;
  CString code;
  CString subtitle;
  // Each race's choice when every category of an event of several races was
  // chosen: a start list or results document prints once per race.
  std::vector<CategoryChoice> races;
};

// The documents a dispatch may name and the values they take.
struct DocumentValues {
  int rows = 0, columns = 0;           // label sheets
  int lanes = 0, lane = 0;             // lane start lists
  int qualif1 = 0, qualif2 = 0, qualifTotal = 0, suite = 0, qualifFlag = 0;  // qualification
  int detail = 0, pageBreak = 0;       // circuit standings
  int officiel = 0, last = 0;          // Nordic results
  CString picture;                     // start cards
  CString title;                       // start cards
  CString context;                     // replaces the document's context file when set
};

// A category choice's texts and filter into the working table.
void TakeCategoryChoice(CSqlTableChrono* table, const CategoryChoice& choice);

// Builds, runs and destroys the document of that class. False when this
// library has no such document (the call is told to the observer all the
// same): nothing is printed.
bool PrintDocument(const char* document, const DocumentRequest& request, const DocumentValues& values = {});

// A template report titled `title` run on the file with its parameters.
void RunTemplate(CWnd* parent, CBase* base, const CString& title, const CString& path,
                 const std::vector<CString>& parameters = {});

// A dialog of a higher layer that the dispatch calls for and that is not
// registered: told to the observer, nothing is run.
void TellUnregistered(const char* dialog, const CString& code);

// Tells the observer of a list about to be printed by the caller; false
// when the observer says not to print it.
bool ReachList(const char* list, const CString& code, const CString& file, const std::vector<CString>& values = {});
