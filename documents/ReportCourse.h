// The columnar race document: printed columns and a page layout read from
// the document's layout settings (EDITION.INI and its family), default
// margins from an edition context, the page set-up of the print document,
// sorting, group headings, column titles, one printed line per row, a
// forced page break after a number of rows, and after printing an optional
// plain-text copy of the printed columns (the ASCII edition).
#pragma once

#include <map>
#include <string>

#include "documents/EditionCourse.h"
#include "documents/ReportTbl.h"
#include "editionfiles/EditionContext.h"
#include "editionfiles/EditionTranslation.h"
#include "platform/Collections.h"

class CSqlTableChrono;

// The settings request a document sends its parent window while it builds
// (the first user message + 200), the document as WPARAM.
constexpr unsigned kReportSettingsRequest = 0x0400 + 200;

class CReportCourse : public CReportTbl {
 public:
  // With buildNow the document is built at once; derived documents build
  // after their own set-up.
  CReportCourse(const CString& name, const CString& title, CSqlTableChrono* table, CWnd* parent, bool show,
                ReportRunOptions* options, bool buildNow = true);
  ~CReportCourse() override;

  // Reads the settings and prepares the print document; the caller's
  // askSettings is cleared.
  void Build(ReportRunOptions* options, bool show);
  // The band loop, then the ASCII edition.
  void Run() override;
  // The horizontal extent of printed column n (from 0); false for no such column.
  bool GetColumnBounds(int n, int& left, int& right);
  // Writes the settings into the section of the layout file; false when
  // the file cannot be written.
  bool SaveLayoutSettings(const CString& section);

  virtual void ResolveGroupColumn();
  virtual void ApplyOrder();
  virtual void PrintGroupBreak(int row);
  virtual void PrintColumnTitles();
  void PrintHeader() override { PrintColumnTitles(); }
  void PrintRow(int row) override;
  // A start time or start gap of a competitor who has no start time (a null
  // time is not midnight): printed empty.
  bool WithoutStartTime(const CString& column, int row) const;

  // The layout file of a document name and settings family.
  static CString LayoutFileName(const CString& name, int settingsFamily, bool withCalendar = true);

  // ---- what the edition menu's configuration dialog edits
  CSqlTableChrono* m_results;
  EditionTranslation m_translation;
  COwnedArray<CEditionCourse> m_columns;
  CString m_orderBy;
  CString m_rupture;
  int m_groupColumn = -1;
  // The last group value headed; the "Rupture" key before the first.
  CString m_groupText;
  int m_sautLigne = -1;
  int m_entetePlus = 0;
  int m_piedPage = 1;
  bool m_show = false;
  CString m_fntHeader, m_fntHeaderPlus, m_fntEveryRow, m_fntRupture, m_fntTrailer, m_fntEveryRowSmall;
  int m_rowHeight = 0, m_rowWidth = 0;
  int m_trailerHeight = 0, m_trailerWidth = 0;
  int m_smallHeight = 0, m_smallWidth = 0;
  int m_headerPlusHeight = 0, m_headerPlusWidth = 0;
  int m_groupHeight = 0, m_groupWidth = 0;
  int m_gap = 20;
  int m_leftMargin = 100, m_rightMargin = 100, m_topMargin = 100, m_topMargin2 = 100, m_bottomMargin = 100;
  int m_portrait = 1;
  bool m_firstGroup = true;
  int m_pageBreakRupture = 0;
  CString m_image;
  int m_imageLeft = -1, m_imageRight = -1, m_imageTop = -1, m_imageBottom = -1;
  int m_quadrillage = 0;
  int m_settingsFamily = 1;
  int m_askSettings = 0;
  // Set by the edition menu when the user confirmed the configuration
  // dialog during this printing.
  int m_settingsChanged = 0;
  CString m_asciiFile;
  int m_asciiOff = 0;
  CString m_asciiSeparator = "|";
  CString m_menuLabel;
  EditionContext m_context;

 protected:
  // -1 until measured.
  int m_bibWidth = -1;
  // The cell prefixes by style letters, for the row font they were made of.
  std::map<std::string, CString> m_cellPrefixes;
  CString m_cellPrefixFont;
  void SetDefaultLayout();
  void LoadLayoutSettings(const CString& section);
  void MeasureLines();
  // The column's width in document units, its record resolved on first use.
  int ColumnWidth(CEditionCourse& column);
  // The widest bib of the table in the row font, measured once.
  int WidestBibWidth();
  // The row font without its opening bracket, to follow a prefix.
  CString RowFontTail() const { return m_fntEveryRow.Mid(1); }
  // "[N " + the style letters + " " + the row font's tail: a cell's prefix.
  const CString& CellPrefix(const CString& justification);
  // The value's text for the ASCII edition, or false with the message shown.
  bool WriteAscii();
  // Where this printing's ASCII edition goes: the run options' file, else
  // the profile's with a tab; false when there is none or it is turned off.
  bool AsciiDestination(CString& path, CString& separator);
  // Writes the text beside the file and renames it over; false with the
  // message shown when it cannot.
  bool WriteAsciiFile(const CString& path, const CString& text);
  // Draws a cell of a column: boxed with the grid.
  void WriteCell(int x, int y, int w, const CString& text);
};
