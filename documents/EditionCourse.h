// What a race document is printed with: its printed columns, and the
// options its caller hands it (the edition chooser's request and the edition
// menu's document options are this one record).
#pragma once

#include "platform/CString.h"
#include "platform/CObject.h"

// One printed column of a race document, as a "col<n>" line of the layout
// settings holds it: name|width|title|style|.
class CEditionCourse : public CObject {
 public:
  CEditionCourse() = default;
  // An empty title takes the column's name.
  CEditionCourse(const CString& name, int width, const CString& title = CString(), const CString& style = CString())
      : m_name(name), m_label(title.IsEmpty() ? name : title), m_justification(style), m_size(width) {}

  // The table column printed (exact name).
  CString m_name;
  // The column title.
  CString m_label;
  // Style letters put in every cell's and the title's prefix ("L", "R", "CE"; empty for none).
  CString m_justification;
  // 0: the table column's width; > 0: characters of the row font; < 0: its
  // absolute value in document units (0.1 mm).
  int m_size = 0;
};

// The options of one printing; a document given none takes these defaults.
struct ReportRunOptions {
  // Non-zero: the parent window lets the user edit the layout first (the
  // settings request); the document clears it once it has asked.
  int askSettings = 0;
  // Non-zero: the standard layout files (EDITION.INI ...); 0: EDITION.PER.
  int settingsFamily = 1;
  // The plain-text copy of the printed rows; empty: the profile's.
  CString asciiFile;
  // Non-zero: no plain-text copy even with a file.
  int asciiOff = 0;
  // Written after every value of the plain-text copy.
  CString asciiSeparator = "|";
  // The edition's label, shown and edited by the configuration dialog.
  CString menuLabel;
};

// The edition chooser's name of the same record.
using EditionRequest = ReportRunOptions;
