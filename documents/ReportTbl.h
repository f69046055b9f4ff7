// The root of the printed competition documents: a print document, a table
// and the band loop that draws the table into the document (a header band,
// for each row the group bands and the row band, then a last-row band and a
// trailer band). Each band is a virtual operation that the documents fill
// in; here they are all empty. The page-space check closes a page with the
// trailer band and opens the next with the header band.
#pragma once

#include "platform/CString.h"
#include "platform/CObject.h"

class CReportPreviewDialog;
class CSqlTable;
class CWnd;

class CReportTbl : public CObject {
 public:
  CReportTbl(const CString& name, const CString& title, CSqlTable* table, CWnd* parent);
  ~CReportTbl() override = default;
  CReportTbl(const CReportTbl&) = delete;
  CReportTbl& operator=(const CReportTbl&) = delete;

  virtual void PrintHeader() {}
  virtual void PrintTrailer() {}
  virtual void PrintRow(int row) {}
  virtual void PrintBeforeGroup(int level, int row) {}
  virtual void PrintAfterGroup(int level, int row) {}
  virtual void PrintLastRow() {}
  virtual void Run();

  // Before drawing a block of the given height (0.1 mm) at the current
  // position: when it does not fit above the printable area's lower limit,
  // the trailer band closes the page and the header band opens the next.
  void NeedHeight(int height);
  // The page ended with its footer (and page number), the next begun with
  // its header unless asked otherwise.
  void NewPage(bool withHeader = true);
  // NeedHeight, then the current position moves down by the height.
  void AdvanceHeight(int height);

  CReportPreviewDialog* GetDocument() const { return m_doc; }
  CSqlTable* GetTable() const { return m_table; }
  const CString& GetName() const { return m_name; }
  const CString& GetTitle() const { return m_title; }
  CWnd* GetParent() const { return m_parent; }

  // The band names, as every object drawn during the band carries them.
  static constexpr const char* kHeader = "Header";
  static constexpr const char* kBeforeGroup = "BeforeGroup";
  static constexpr const char* kEveryRow = "EveryRow";
  static constexpr const char* kAfterGroup = "AfterGroup";
  static constexpr const char* kLastRow = "LastRow";
  static constexpr const char* kTrailer = "Trailer";

 protected:
  // Sets the document's current section; nothing without a document.
  void SetBand(const char* band);
  // The current position (BOTTOM); 0 without a document.
  int GetY() const;
  void SetY(int y);
  // A position code resolved on the document; 0 without one.
  int Resolve(int code) const;
  // Shows the document and redraws it, at the end of a run.
  void ShowDocument();

  CReportPreviewDialog* m_doc = nullptr;
  CSqlTable* m_table;
  CString m_name;
  CString m_title;
  CWnd* m_parent;
};
