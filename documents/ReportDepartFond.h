// The Nordic participant and start lists: the results table's competitors
// in the layout's columns on the Nordic frame. A layout with a group column
// asks whether each group starts a page; a mass start lists by bib without
// its start-time columns.
#pragma once

#include "documents/ReportNordique.h"

class CReportParticipantFond : public CReportNordique {
 public:
  CReportParticipantFond(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                         CWnd* parent, ReportRunOptions* options);
  ~CReportParticipantFond() override;

  // "Saut de Page entre chaque rupture ?" when the layout has a group
  // column; Yes sets the page break on each group.
  static void AskGroupPageBreak(CReportCourse& doc);
  // Sizes the preview to 90 % of the screen, centred, and shows it.
  static void ShowPreview(CReportCourse& doc);
};

class CReportDepartFond : public CReportNordique {
 public:
  CReportDepartFond(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                    CWnd* parent, ReportRunOptions* options);
  ~CReportDepartFond() override;
};
