// "Configuration Edition": the columns of a race document and its page
// layout (sort and break keys, margins, band fonts, header and footer
// options, background picture), chosen before the document prints. The
// dialog works on a copy: the document changes on Valider only.
#pragma once

#include <vector>

#include "documents/EditionCourse.h"
#include "platform/window/Controls.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CReportCourse;

enum : UINT {
  IDD_PARAM_EDITION = 58,
  IDC_PARAM_CHOSEN = 1873,
  IDC_PARAM_AVAILABLE = 1062,
  IDC_PARAM_ADD = 1009,
  IDC_PARAM_REMOVE = 1015,
  IDC_PARAM_UP = 1871,
  IDC_PARAM_DOWN = 1872,
  IDC_PARAM_NAME = 1854,
  IDC_PARAM_TITLE = 1849,
  IDC_PARAM_WIDTH = 1850,
  IDC_PARAM_LEFT = 1851,
  IDC_PARAM_RIGHT = 1852,
  IDC_PARAM_CENTRE = 1853,
  IDC_PARAM_ORDER = 1857,
  IDC_PARAM_RUPTURE = 1704,
  IDC_PARAM_PAGE_BREAK = 1066,
  IDC_PARAM_MARGIN_LEFT = 1777,
  IDC_PARAM_MARGIN_RIGHT = 1778,
  IDC_PARAM_MARGIN_TOP = 1779,
  IDC_PARAM_MARGIN_TOP2 = 1780,
  IDC_PARAM_MARGIN_BOTTOM = 1072,
  IDC_PARAM_FONT_ROWS = 1322,
  IDC_PARAM_FONT_ROWS_TEXT = 1099,
  IDC_PARAM_FONT_TITLE = 1326,
  IDC_PARAM_FONT_TITLE_TEXT = 1496,
  IDC_PARAM_FONT_PLUS = 1329,
  IDC_PARAM_FONT_PLUS_TEXT = 1131,
  IDC_PARAM_FONT_FOOTER = 1331,
  IDC_PARAM_FONT_FOOTER_TEXT = 1150,
  IDC_PARAM_FONT_BREAK = 1332,
  IDC_PARAM_FONT_BREAK_TEXT = 1161,
  IDC_PARAM_FULL_HEADER = 1028,
  IDC_PARAM_FOOTER = 1170,
  IDC_PARAM_PORTRAIT = 1047,
  IDC_PARAM_BREAK_COUNT = 1856,
  IDC_PARAM_IMAGE = 1674,
  IDC_PARAM_GRID = 1056,
  IDC_PARAM_LABEL = 1222,
};

class CParamEdition : public CResizingDialog {
  DECLARE_DYNAMIC(CParamEdition)
 public:
  CParamEdition(CReportCourse* document, CWnd* parent, int runs, const CString& activity);

  // The columns offered for a race of `runs` runs in the activity; the
  // intermediate-time columns as far as the race table has them.
  static void BuildCatalogue(CSqlTable& catalogue, int runs, const CString& activity, const CSqlTable* raceTable);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChosenSelChange();
  void OnAdd();
  void OnRemove();
  void OnUp();
  void OnDown();
  void OnStoreColumn();
  void OnFontRows() { EditFont(IDC_PARAM_FONT_ROWS_TEXT); }
  void OnFontTitle() { EditFont(IDC_PARAM_FONT_TITLE_TEXT); }
  void OnFontPlus() { EditFont(IDC_PARAM_FONT_PLUS_TEXT); }
  void OnFontFooter() { EditFont(IDC_PARAM_FONT_FOOTER_TEXT); }
  void OnFontBreak() { EditFont(IDC_PARAM_FONT_BREAK_TEXT); }

  CSqlTable m_catalogue;
  // The document's columns as the dialog edits them.
  std::vector<CEditionCourse> m_columns;
  CListBox m_chosen, m_available;
  CKeyButton m_btnCancel, m_btnOk, m_btnUp, m_btnRemove, m_btnDown, m_btnAdd;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  CString NameOfLabel(const CString& label) const;
  CString LabelOfName(const CString& name) const;
  CEditionCourse* FindColumn(const CString& name);
  void EditFont(UINT edit);
  void Move(int step);
  // False, with the French message, when the width or a margin is no number.
  bool CheckNumbers();

  CReportCourse* m_document;
  int m_runs;
  CString m_activity;
  int m_align = 0;
};

// A margin of the document (tenths of a millimetre) as the dialog shows it
// in millimetres, and back; false for a text that is no number.
CString FormatMillimetres(int tenths);
bool ParseMillimetres(const CString& text, int& tenths);
