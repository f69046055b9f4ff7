// The ski race document: the edition context of the event's activity, the
// "@" column macros a layout may use (run columns, category ranks, gaps,
// start-time gaps, marks, performances), the run-aware group column and
// sort order, the page logos of the context, and the translation of the
// fixed labels. Every competition document derives from it.
#pragma once

#include "documents/ReportCourse.h"

class CBase;
class CSqlRecord;

class CReportSki : public CReportCourse {
 public:
  CReportSki(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results, CBase* base,
             bool show, ReportRunOptions* options, bool computeTotal);
  ~CReportSki() override;

  void ResolveGroupColumn() override;
  // The logos of the context's "LogoPage1" (page 1) or "LogoPage2" set on
  // the current page; they leave the page's flow where it was.
  void PrintPageLogos(CReportPreviewDialog* doc);
  // A fixed label in the language of the printed labels.
  CString Translate(const CString& text) const;

  CBase* GetBase() const { return m_base; }

  // The context file of an activity, empty for one without.
  static CString ActivityContext(const CString& activite);

 protected:
  void ExpandColumnMacros();
  void FillGaps(int run);
  void FillCategoryGaps(int run);
  void FillStartGaps();
  void FillNote();
  void FillPerformance();
  void PrepareRanking(bool computeTotal);
  void FillCategoryRanks();
  // The run number as the macros write it.
  CString RunText() const;
  // Adds a column of that name when the table has none; its position.
  int EnsureColumn(const CString& name, CSqlData* value, const char* format);
  // A field of a cached table's current record as text; empty when missing.
  CString Field(const char* table, const char* column) const;
  static CString FieldOf(const CSqlRecord& record, const char* column);
  // The race penalty, false when the race has none.
  bool RacePenalty(double& penalty) const;

  CBase* m_base;
  CString m_language;
  // The page whose logo table was placed last (1 or 2).
  int m_logoPage = 0;
};
