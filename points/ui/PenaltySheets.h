// The printed Nordic and jumping penalty sheets (the alpine one is a race
// document, documents/ReportPenaAlpin.h; the snowboard one a list edition):
// each computes its penalty (points/Penalty.h), writes it back to the race
// and draws the calculation into a print document. Without a document
// nothing is drawn; the calculation and the write-back still take place.
#pragma once

#include "platform/CString.h"
#include "points/Penalty.h"

class CBase;
class CReportPreviewDialog;
class CSqlTable;
class CSqlTableChrono;

// What the sheets share of a race document: the document, the database,
// the results, the row font with its line height, a fixed layout of ten
// columns, and the header and trailer bands. A stand-in for the race
// document base until the Nordic documents stand on it.
class CPenaltySheet {
 public:
  CPenaltySheet(CReportPreviewDialog* doc, CBase* base, CSqlTableChrono* results, const CString& title);
  virtual ~CPenaltySheet() = default;
  // Header band, body, trailer band; the document's progress shown around.
  void Run();
  CReportPreviewDialog* GetDocument() const { return m_doc; }
  // Why the write-back failed, in French; empty when it went through.
  const CString& GetWriteError() const { return m_writeError; }

  // The row font of every sheet line (a style prefix).
  static constexpr const char* kRowFont = "[N 'Arial' S 9]";
  // The left and right of column n (0 to 9) of the layout.
  static void GetColumnBounds(int n, int& left, int& right);
  // The texts are not translated: no language file is set.
  static CString Translate(const CString& text) { return text; }

 protected:
  virtual void PrintPenalty() = 0;
  void PrintHeader();
  void PrintTrailer();
  // Sets the current bottom to one line further.
  void Advance();
  int Y();
  void SetY(int y);
  // A text from the left margin (at x when given), top at the current position.
  void Label(const CString& text, int x = -1);
  // A cell of column n at top, written as a row cell or inside a box.
  void Cell(int column, int top, const CString& text, bool box = false);
  // Style prefixes made from the row font.
  static CString Right();
  static CString Centred();
  static CString Bold();
  static CString BoldRight();
  // The cell of a number "%6.2lf" right, or " - " centred when null.
  static CString PointsCell(const CSqlTable& table, const char* column, int row);
  // The sheet's penalty into the race; false with the reason kept.
  virtual bool WriteBack() = 0;
  // Writes back and prints the reason of a refusal.
  void SaveAndReport();
  // The calculation cannot be made: says why and clears the race's penalty.
  void Refuse(const char* message);

  CReportPreviewDialog* m_doc;
  CBase* m_base;
  CSqlTableChrono* m_results;
  CString m_title;
  int m_lineHeight = 40;
  CString m_writeError;
};

class CReportPenaFond : public CPenaltySheet {
 public:
  // The applied text is what the user typed (empty: the calculated penalty).
  CReportPenaFond(CReportPreviewDialog* doc, CSqlTableChrono* results, CBase* base, int32_t facteurF,
                  const CString& appliedText);
  const NordicPenalty& GetPenalty() const { return m_penalty; }

 protected:
  void PrintPenalty() override;
  bool WriteBack() override;

  int32_t m_facteurF;
  CString m_appliedText;
  NordicPenalty m_penalty;
};

