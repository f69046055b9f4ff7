// Label sheets: one label per row of the results table on sheets of
// adhesive labels laid out as a grid; competitor labels, or for
// "ETIQUETTE_ADR" address labels.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "documents/ReportSki.h"
#include "platform/draw/Geometry.h"

class CReportEtiquette : public CReportSki {
 public:
  // Both counts must be 1 or more: others are refused with a message and
  // no document.
  CReportEtiquette(bool show, CBase* base, int labelsPerRow, const CString& name, const CString& title,
                   CSqlTableChrono* results, CWnd* parent, int rowsPerPage, ReportRunOptions* options);
  ~CReportEtiquette() override;

  void Run() override;
  void PrintRow(int row) override;
  virtual void GetLabelRect(int n, CRect& rect);
  void PrintAddressLabel(int row);

  static const char* BadCountMessage();
  bool IsRefused() const { return m_refused; }

  int m_rowsPerPage = 1;
  int m_labelsPerRow = 1;
  int m_labelsPerPage = 1;
  int m_usableWidth = 0;
  int m_usableHeight = 0;
  int m_labelWidth = 0;
  int m_labelHeight = 0;

 protected:
  // Takes the label's rectangle as the current page's margins.
  void StartLabel(int row);
  // The discipline list of an FIS points column ("@FIS_PTS_D" ...); empty for another column.
  static CString FisListType(const CString& column);
  // The points of the event's competitors on those lists, by competitor and list type.
  void LoadFisPoints();
  bool m_refused = false;
  bool m_fisPointsLoaded = false;
  std::map<std::pair<std::string, std::string>, CString> m_fisPoints;
};

// The medal labels of the ski-school tests: only the medal winners, each
// with the base time of the forerunners, the time achieved, the points and
// the medal.
class CReportEtiquetteKle : public CReportEtiquette {
 public:
  CReportEtiquetteKle(const CString& name, const CString& title, CSqlTableChrono* results, CBase* base,
                      int rowsPerPage, int labelsPerRow, bool show, ReportRunOptions* options, CWnd* parent);
  ~CReportEtiquetteKle() override;

  void GetLabelRect(int n, CRect& rect) override;
  void PrintRow(int row) override;

  CString m_baseTime;
  CString m_date;
  CString m_station;
  int m_offset = 0;
};
