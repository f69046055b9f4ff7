// The edition chooser "Edition Course": the printable editions of an event
// as groups of editions read from the chooser lists (EDITION.INI,
// EDITIONN.INI or EditionCalendrier.INI) and the user's EDITION.PER. It
// prints, configures, creates and deletes personal editions. CCourseEdition
// prints the generic race document; CChronoEdition, the one shown, sends the
// edition to the dispatcher.
#pragma once

#include <vector>

#include "documents/EditionCourse.h"
#include "platform/CString.h"
#include "platform/draw/Gdi.h"
#include "platform/window/CommonControls.h"
#include "platform/window/ImageList.h"
#include "sources/ListeCateg.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CReportCourse;
class CSqlTableChrono;

enum : UINT {
  IDD_COURSE_EDITION = 8,
  IDC_COURSE_EDITION_TREE = 1005,
  IDC_COURSE_EDITION_PRINT = 1011,
  IDC_COURSE_EDITION_DELETE = 1015,
  IDC_COURSE_EDITION_FILE = 1018,
  IDC_COURSE_EDITION_MODIFY = 1019,
  IDC_COURSE_EDITION_CREATE = 1021,
};


class CCourseEdition : public CResizingDialog {
  DECLARE_DYNAMIC(CCourseEdition)
 public:
  CCourseEdition(CWnd* parent, CBase* base, const CString& type);
  ~CCourseEdition() override;
  BOOL OnInitDialog() override;
  // The generic race document of the code, standard and without configuration.
  virtual void PrintEdition(const CString& code);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnPrint();
  void OnModify();
  void OnCreate();
  void OnDelete();
  void OnFile();

  // The list file and the personal file of this chooser.
  CString GetListFile() const;
  CString GetPersonalFile() const;
  // The selected edition's code; empty for a group or nothing.
  CString GetSelectedCode() const;
  void UpdateButtons();

  CString m_type;
  CString m_preselect;
  CBase* m_base;
  EditionRequest m_request;
  std::vector<CString> m_codes;
  std::vector<CString> m_groups;
  CTreeCtrl m_tree;
  CFont m_font;
  CImageList m_images;
  CKeyButton m_btnPrint, m_btnModify, m_btnCreate, m_btnDelete, m_btnFile, m_btnExit;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void FillTree();
  void AddEditions(const CString& file, const CString& section, HTREEITEM group);
  void Preselect();
  bool IsEdition(HTREEITEM item) const;
  // The report column dialog on the document; true when confirmed.
  virtual bool ConfigureReport(CReportCourse& report);
  // Where the layout of a configured document is kept.
  virtual void SaveReportSettings(CReportCourse& report);
};

class CChronoEdition : public CCourseEdition {
  DECLARE_DYNAMIC(CChronoEdition)
 public:
  CChronoEdition(CWnd* parent, CBase* base, const CString& type);
  ~CChronoEdition() override;
  // The dispatcher: what the code and the activity call for.
  void PrintEdition(const CString& code) override;
  // The category choice on the working table; on cancel every row stays.
  void SelectCategory(CSqlTableChrono* table);
  // Competitors of the working table without a time; above 0 the refusal
  // has been shown.
  static int RefuseOfficialEdition(CSqlTableChrono* table, CWnd* parent);

 protected:
  bool ConfigureReport(CReportCourse& report) override;
  void SaveReportSettings(CReportCourse& report) override;
};

// The chooser's dispatch of a code over the window that asks and owns what
// prints: the chooser for its editions, the edition menu for the editions
// of its files that name a document. The request's label is the title.
void PrintChronoEdition(CWnd* parent, CBase* base, EditionRequest& request, const CString& code);
// The category choice on the working table; on cancel every row stays.
// Every category of an event of several races answers each race's choice,
// for the documents that list a race on their own.
std::vector<CategoryChoice> SelectChronoCategory(CWnd* parent, CBase* base, CSqlTableChrono* table);
