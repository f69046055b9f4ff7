/*
 * Edits a report grid through a dialog that works on its own copy of the columns and of the line
 * settings. SetValues loads the grid into the members, and OnOK writes them back to the grid and
 * to the shared default settings. Each line of the column list carries a CColumn pointer as item
 * data. Moves and drags reorder only the lines, and RebuildList later puts the working copy in
 * that order. Widths are held in pixels, and the unit affects only how they are shown and typed.
 * The list reports double clicks and the Delete key through registered messages that the dialog
 * handles in WindowProc.
 */
#include "editor/GridProperties.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <vector>

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/DialogRows.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

namespace {

// One group of line settings: shown, thickness, style, swatch, colour.
void AddLineGroup(DialogTemplate& t, int base, const char* shown, int y) {
  // Control ids are offsets from base, and DoDataExchange and OnCommand rely on the same offsets.
  // With base 1070 the check box is 1070, the thickness 1071, the style 1072, the swatch 1073 and
  // the button 1074, so a change here must be made there too.
  const int x = 230;
  t.controls.push_back(row::Group("", x, y, 160, 58));
  t.controls.push_back(row::Check(base, shown, x + 6, y + 9, 110));
  t.controls.push_back(row::Label("Thickness:", x + 6, y + 25, 40));
  t.controls.push_back(row::Edit(base + 1, x + 50, y + 23, 30));
  t.controls.push_back(row::Label("Style", x + 6, y + 41, 40));
  t.controls.push_back(row::ComboBox(base + 2, x + 50, y + 39, 50, 60));
  t.controls.push_back(row::Label("Color:", x + 88, y + 25, 24));
  t.controls.push_back({base + 3, "Static", "", SS_LEFT, x + 114, y + 23, 20, 12});
  t.controls.push_back(row::Button(base + 4, "Color...", x + 106, y + 39, 48));
}

DialogTemplate GridTemplate() {
  DialogTemplate t;
  t.id = IDD_GRID_PROPERTIES;
  t.caption = "Data grid properties";
  t.cx = 397;
  t.cy = 212;
  t.controls = {
      row::Label("Name", 7, 9, 60),
      row::Edit(IDC_PROP_NAME, 70, 7, 152),
      row::Label("Lines per inch", 7, 26, 60),
      row::Edit(IDC_GRID_LINES_PER_INCH, 70, 24, 30),
      row::Label("Columns", 7, 43, 50),
      row::Label("Size", 128, 43, 40),
      row::ListBox(IDC_GRID_COLUMNS, 7, 53, 160, 88, LBS_USETABSTOPS),
      row::Button(IDC_GRID_ADD, "Add...", 172, 53, 50),
      row::Button(IDC_GRID_UP, "Move up", 172, 71, 50),
      row::Button(IDC_GRID_DOWN, "Move down", 172, 89, 50),
      row::Button(IDC_GRID_DELETE, "Delete", 172, 107, 50),
      row::Label("Measurements:", 7, 152, 60),
      row::ComboBox(IDC_GRID_UNIT, 70, 150, 80, 60),
      row::Ok("OK", 284, 192),
      row::Cancel("Cancel", 340, 192),
  };
  // The groups are 58 units high and start 62 apart (5, 67, 129), which leaves a gap of 4 between
  // them.
  AddLineGroup(t, IDC_GRID_BORDER, "Show border", 5);
  AddLineGroup(t, IDC_GRID_COLUMN_LINES, "Show column dividers", 67);
  AddLineGroup(t, IDC_GRID_ROW_LINES, "Show row dividers", 129);
  return t;
}

DialogTemplate ColumnTemplate() {
  DialogTemplate t;
  t.id = IDD_COLUMN_DIALOG;
  t.caption = "Add/edit column";
  t.cx = 190;
  t.cy = 100;
  t.controls = {
      row::Label("Name", 7, 9, 30),
      row::Edit(IDC_PROP_NAME, 40, 7, 143),
      row::Label("Width", 7, 26, 30),
      row::Edit(IDC_COLUMN_WIDTH, 40, 24, 50),
      row::Group("Alignment", 7, 40, 110, 54),
      row::FirstRadio(IDC_PROP_LEFT, "Left", 13, 51, 90),
      row::Radio(IDC_PROP_CENTER, "Center", 13, 64, 90),
      row::Radio(IDC_PROP_RIGHT, "Right", 13, 77, 90),
      {IDC_PROP_FONT, "Button", "Font...", WS_TABSTOP | WS_GROUP, 127, 42, 56, 14},
      row::Ok("OK", 127, 62, 56),
      row::Cancel("Cancel", 127, 80, 56),
  };
  return t;
}

const DialogTemplateRegistration kGridReg(GridTemplate());
const DialogTemplateRegistration kColumnReg(ColumnTemplate());

const struct {
  const char* name;
  int unit;
} kUnits[] = {{"Pixels", GRID_UNIT_PIXELS}, {"Inches", GRID_UNIT_INCHES}, {"Centimeters", GRID_UNIT_CENTIMETERS}};

// Anything but inches is taken as centimetres, so callers must rule out pixels and unknown units
// first. At 96 pixels per inch this gives 96 for inches and about 37.8 for centimetres.
double PixelsPerUnit(int unit) {
  const double r = GetScreenPpi();
  return unit == GRID_UNIT_INCHES ? r : r / 2.54;
}

}  // namespace

// ------------------------------------------------------------------ units

int GridUnitFromCanvasUnit(int canvasUnit) { return canvasUnit == 0 ? GRID_UNIT_PIXELS : GRID_UNIT_CENTIMETERS; }

// At 96 pixels per inch, 100 pixels read "100", "1.04" in inches or "2.65" in centimetres. Parsing
// either rounded text gives 100 again, because ParseColumnWidth rounds to the nearest pixel.
CString FormatColumnWidth(int pixels, int unit) {
  CString s;
  if (unit == GRID_UNIT_PIXELS) s.Format("%i", pixels);
  else if (unit == GRID_UNIT_INCHES || unit == GRID_UNIT_CENTIMETERS) s.Format("%.02f", pixels / PixelsPerUnit(unit));
  return s;
}

// Text after the number is ignored: "2.5 cm" is read as 2.5 in the given unit, whatever the text
// says. Pixels drop their fraction, while the other units add 0.5 before truncating.
int ParseColumnWidth(const CString& text, int unit) {
  const char* start = text.GetString();
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // strtod leaves end at start when it finds no number. It also accepts words such as "inf" and
  // "nan", which must not reach the conversion below.
  if (end == start || !std::isfinite(v)) return 0;
  double pixels;
  if (unit == GRID_UNIT_PIXELS) pixels = std::trunc(v);
  else if (unit == GRID_UNIT_INCHES || unit == GRID_UNIT_CENTIMETERS) pixels = std::trunc(v * PixelsPerUnit(unit) + 0.5);
  else return 0;
  // Converting a double outside the range of long long is undefined, so the value is first clamped
  // to 9.0e18, just under the type's limit of about 9.22e18.
  return HoldToInt(static_cast<long long>(std::clamp(pixels, -9.0e18, 9.0e18)));
}

CString ColumnLine(const CColumn& column, int unit) {
  if (unit != GRID_UNIT_PIXELS && unit != GRID_UNIT_INCHES && unit != GRID_UNIT_CENTIMETERS) return column.m_name;
  return column.m_name + "\t" + FormatColumnWidth(column.m_width, unit);
}

// ------------------------------------------------------------ column list

UINT ExListDoubleClickMessage() {
  // Windows returns the same id for the same string during a session, so the list and its parent
  // agree on it. The id is known only at run time, which is why the parent compares with if and
  // not with case labels.
  static const UINT m = RegisterWindowMessage("{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0B}");
  return m;
}

UINT ExListDeleteMessage() {
  static const UINT m = RegisterWindowMessage("{C6B4CD5B-0DB9-4133-BD67-4AA3440C9011}");
  return m;
}

UINT ExListButtonUpMessage() {
  static const UINT m = RegisterWindowMessage("{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0C}");
  return m;
}

// The list's own font is selected before measuring, as a fresh DC would measure in the system
// font. The extent only grows here. The returned index is what callers use to attach the column
// pointer.
int CExListBox::AddLine(const CString& text) {
  CClientDC dc(this);
  dc.SelectObject(GetFont());
  const int width = dc.GetTextExtent(text).cx + 16;
  if (width > GetHorizontalExtent()) SetHorizontalExtent(width);
  return AddString(text);
}

void CExListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // One stop at the client width counted in the classic system font's
  // dialog units (a quarter of its 8-pixel base width): the widths line up
  // three quarters across the list.
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // With a client 240 pixels wide the stop is 120 dialog units. A list font with a base width of 6
  // pixels puts it at 120 * 6 / 4 = 180 pixels, three quarters of the width.
  const int stop = client.Width() / 2;
  SetTabStops(1, &stop);
}

// Starts at the first visible line, so a point above the client area matches nothing. That case
// and a point below the last line both give -1, and a drag then keeps its current target.
int CExListBox::ItemAtY(int y) const {
  for (int i = GetTopIndex(); i < GetCount(); ++i) {
    CRect r;
    if (GetItemRect(i, &r) == LB_ERR) break;
    if (y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

// SendMessage returns only when the parent has finished, including any modal dialog it opens in
// reply.
void CExListBox::Notify(UINT message) {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

LRESULT CExListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDBLCLK: {
      // The list handles the click first, so the parent finds the selection up to date when it
      // asks for it.
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      Notify(ExListDoubleClickMessage());
      return r;
    }
    case WM_KEYDOWN:
      // The key is not passed on. The parent removes both the line and the column behind it.
      if (wParam == VK_DELETE) {
        Notify(ExListDeleteMessage());
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      // A drag needs a second line to move to. The capture keeps the moves and the release coming
      // when the pointer leaves the list, and m_dragged remembers the line where the button went
      // down.
      if (GetCount() >= 2) {
        SetCapture();
        m_dragged = GetCurSel();
      }
      return r;
    }
    case WM_MOUSEMOVE:
      if (m_dragged >= 0 && ::GetCapture() == m_hWnd) {
        ::SetCursor(LoadCursor(nullptr, IDC_SIZENS));
        const int over = ItemAtY(GET_Y_LPARAM(lParam));
        // During a drag the selection only marks the target line. The text is not moved until the
        // button is released.
        if (over >= 0 && over != GetCurSel()) SetCurSel(over);
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      if (m_dragged >= 0) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        const int to = GetCurSel();
        if (to >= 0 && to != m_dragged && m_dragged < GetCount()) {
          CString text;
          GetText(m_dragged, text);
          const DWORD_PTR data = GetItemData(m_dragged);
          DeleteString(static_cast<UINT>(m_dragged));
          InsertString(to, text);
          SetItemData(to, data);
          SetCurSel(to);
        }
        m_dragged = -1;
      }
      Notify(ExListButtonUpMessage());
      return r;
    }
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------- column dialog

BEGIN_MESSAGE_MAP(CColumnDialog, CDialog)
  ON_BN_CLICKED(IDC_PROP_FONT, &CColumnDialog::OnFont)
END_MESSAGE_MAP()

CColumnDialog::CColumnDialog(CWnd* parent) : CDialog(IDD_COLUMN_DIALOG, parent) {}

void CColumnDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PROP_NAME, m_name);
  DDX_Text(dx, IDC_COLUMN_WIDTH, m_width);
  // The three buttons map to 0, 1 and 2 in template order, the value kept in m_justify. WS_GROUP
  // on the Font button ends the radio group, so the count stops at Right.
  DDX_Radio(dx, IDC_PROP_LEFT, m_alignment);
}

BOOL CColumnDialog::OnInitDialog() {
  // The members are filled before the base call because CDialog::OnInitDialog runs the data
  // exchange that copies them into the controls.
  if (m_column) {
    const CColumn& c = *m_column;
    const CString width = FormatColumnWidth(c.m_width, m_unit);
    if (!width.IsEmpty()) m_width = width;
    m_font = TextObjectFont(c.m_fontName, c.m_fontSize, c.m_bold, c.m_italic, c.m_underline, c.m_strikeOut,
                            c.m_charset);
    m_color = c.m_textColor;
    m_alignment = c.m_justify;
    m_name = c.m_name;
  }
  return CDialog::OnInitDialog();
}

void CColumnDialog::OnFont() { ChooseFontInTenths(this, m_font, m_color); }

// Only this method writes to the column, so a cancelled dialog leaves it unchanged. A column made
// here is handed to the caller through m_column.
void CColumnDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!m_column) m_column = new CColumn;
  CColumn& c = *m_column;
  c.m_name = m_name;
  c.m_width = ParseColumnWidth(m_width, m_unit);
  c.m_fontName = m_font.lfFaceName;
  // In this dialog lfHeight holds tenths of a point, not pixels: a 10-point font is stored as 100.
  // ChooseFontInTenths keeps to the same convention.
  c.m_fontSize = m_font.lfHeight;
  c.m_bold = m_font.lfWeight != FW_NORMAL;
  c.m_italic = m_font.lfItalic;
  c.m_strikeOut = m_font.lfStrikeOut;
  c.m_underline = m_font.lfUnderline;
  c.m_textColor = m_color;
  c.m_justify = m_alignment;
  c.m_charset = m_font.lfCharSet;
  // The controls have been read already, so the modal loop is ended directly without
  // CDialog::OnOK, which would read them again.
  EndDialog(IDOK);
}

// ------------------------------------------------------------ grid dialog

CReportGridProperties::CReportGridProperties(CDiagramEntity* object)
    : CReportPropertyDialog(IDD_GRID_PROPERTIES, object) {}

void CReportGridProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_GRID_COLUMNS, m_list);
  DDX_Control(dx, IDC_GRID_UNIT, m_unitList);
  DDX_Text(dx, IDC_PROP_NAME, m_name);
  DDX_Text(dx, IDC_GRID_LINES_PER_INCH, m_linesPerInch);
  // Colour and style are not exchanged here. OnColor changes the colour member, and OnOK reads the
  // style from its list, so refreshing the controls does not disturb a style picked but not yet
  // applied.
  for (auto [lines, base] : {std::pair{&m_border, int(IDC_GRID_BORDER)}, std::pair{&m_columnLines, int(IDC_GRID_COLUMN_LINES)},
                             std::pair{&m_rowLines, int(IDC_GRID_ROW_LINES)}}) {
    DDX_Control(dx, base + 2, lines->styleList);
    DDX_Control(dx, base + 3, lines->swatch);
    DDX_Check(dx, base, lines->shown);
    DDX_Text(dx, base + 1, lines->thickness);
  }
  // The unit is the chosen entry's own, never its position in the list.
  if (dx->m_bSaveAndValidate) {
    // With no entry selected the previous unit stays in force.
    const int sel = m_unitList.GetCurSel();
    if (sel >= 0) m_unit = static_cast<int>(m_unitList.GetItemData(sel));
  } else {
    ShowUnit();
  }
}

// Runs on each exchange towards the controls, so the entries are added only while the list is
// empty. A unit that matches no entry, such as the initial -1, clears the selection.
void CReportGridProperties::ShowUnit() {
  if (!m_unitList.m_hWnd) return;
  if (m_unitList.GetCount() == 0)
    for (const auto& u : kUnits) m_unitList.SetItemData(m_unitList.AddString(u.name), static_cast<DWORD_PTR>(u.unit));
  int found = -1;
  for (int i = 0; i < m_unitList.GetCount(); ++i)
    if (static_cast<int>(m_unitList.GetItemData(i)) == m_unit) found = i;
  m_unitList.SetCurSel(found);
}

BOOL CReportGridProperties::OnInitDialog() {
  // The unit must be set before the base call, whose data exchange selects it through ShowUnit.
  m_unit = GridUnitFromCanvasUnit(ReportEntitySettings().unit);
  CDialog::OnInitDialog();
  // The swatches and style lists are attached to their windows by the exchange in the base call,
  // so they can be filled only after it.
  for (Lines* lines : {&m_border, &m_columnLines, &m_rowLines}) {
    lines->swatch.SetColor(lines->color);
    if (lines->styleList.GetCount() == 0) FillLineStyleList(lines->styleList);
    SelectLineStyle(lines->styleList, lines->style);
  }
  RebuildList();
  return TRUE;
}

// Can run before the window exists: the members are then loaded alone, and OnInitDialog shows them
// later. An object that is not a grid leaves the dialog as it was.
void CReportGridProperties::SetValues() {
  auto* grid = dynamic_cast<CReportEntityGrid*>(m_object);
  if (!grid) return;
  const struct {
    Lines* lines;
    int shown, thickness, style;
    COLORREF color;
  } from[] = {
      {&m_border, grid->m_border, grid->m_borderThickness, grid->m_borderStyle, grid->m_borderColor},
      {&m_columnLines, grid->m_colDividers, grid->m_colDividerThickness, grid->m_colDividerStyle, grid->m_colDividerColor},
      {&m_rowLines, grid->m_rowDividers, grid->m_rowDividerThickness, grid->m_rowDividerStyle, grid->m_rowDividerColor},
  };
  for (const auto& f : from) {
    f.lines->color = f.color;
    f.lines->swatch.SetColor(f.color);
    f.lines->shown = f.shown;
    f.lines->style = f.style;
    f.lines->thickness = f.thickness;
    if (m_hWnd) SelectLineStyle(f.lines->styleList, f.style);
  }
  m_name = grid->GetTitle();
  m_linesPerInch = grid->m_linesPerInch;
  // The lines point into the working copy that is replaced.
  if (m_list.m_hWnd) m_list.ResetContent();
  // As the list is empty by now, RebuildList finds no earlier order to apply and shows the columns
  // in the grid's order. Old lines would give it pointers to columns that have been replaced.
  m_columns.Copy(grid->m_columns);
  m_unit = GridUnitFromCanvasUnit(ReportEntitySettings().unit);
  if (m_hWnd) RebuildList();
  ShowValues();
}

// The line must exist: for a bad index the list returns LB_ERR, which would become a pointer that
// is not null. Callers check the selection or loop within the count.
CColumn* CReportGridProperties::ColumnAt(int line) const {
  return reinterpret_cast<CColumn*>(m_list.GetItemData(line));
}

void CReportGridProperties::RebuildList() {
  if (!m_list.m_hWnd) return;
  // The list's order is the columns' order (moves and drags change only the
  // list): the working copy takes it before the lines are made again.
  std::vector<CColumn*> order;
  for (int i = 0; i < m_list.GetCount(); ++i) order.push_back(ColumnAt(i));
  if (!order.empty()) {
    // All columns are detached, then the same pointers are added again in list order. With columns
    // A, B, C and lines C, A, B the copy becomes C, A, B. Columns without a line follow at the
    // end, so none is lost.
    std::vector<CColumn*> rest;
    while (m_columns.GetSize() > 0) rest.push_back(m_columns.Detach(0));
    for (CColumn* c : order) m_columns.Add(c);
    for (CColumn* c : rest)
      if (std::find(order.begin(), order.end(), c) == order.end()) m_columns.Add(c);
  }
  // This clears the selection too, and a caller that needs it must set it again, as OnEditSelected
  // does.
  m_list.ResetContent();
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const int line = m_list.AddLine(ColumnLine(*m_columns.GetAt(i), m_unit));
    m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(m_columns.GetAt(i)));
  }
}

void CReportGridProperties::OnAdd() {
  // Reads the controls first, so that m_unit is current for the column dialog and the new line.
  UpdateData(TRUE);
  auto* column = new CColumn;
  CColumnDialog dialog(this);
  dialog.m_column = column;
  dialog.m_unit = m_unit;
  if (dialog.DoModal() != IDOK) {
    // Until it is added to m_columns the column belongs to this method, so a cancelled dialog must
    // free it here.
    delete column;
    return;
  }
  const int line = m_list.AddLine(ColumnLine(*column, m_unit));
  m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(column));
  // The column goes to the end of the working copy even if the lines have been moved since.
  // RebuildList brings both into the same order.
  m_columns.Add(column);
  m_list.SetCurSel(line);
  m_list.SetFocus();
}

void CReportGridProperties::OnEditSelected() {
  UpdateData(TRUE);
  const int sel = m_list.GetCurSel();
  if (sel < 0) return;
  CColumnDialog dialog(this);
  // The dialog edits the working column in place. Rebuilding then renews the text but keeps the
  // line order, so the old index still selects the same column.
  dialog.m_column = ColumnAt(sel);
  dialog.m_unit = m_unit;
  if (dialog.DoModal() == IDOK) RebuildList();
  m_list.SetCurSel(sel);
  m_list.SetFocus();
}

void CReportGridProperties::OnDeleteSelected() {
  const int sel = m_list.GetCurSel();
  if (sel < 0) return;
  m_columns.Remove(ColumnAt(sel));
  m_list.DeleteString(static_cast<UINT>(sel));
  m_list.SetCurSel(sel < m_list.GetCount() ? sel : -1);
  m_list.SetFocus();
}

void CReportGridProperties::OnMove(int step) {
  const int sel = m_list.GetCurSel(), to = sel + step;
  if (sel >= 0 && to >= 0 && to < m_list.GetCount()) {
    CString a, b;
    m_list.GetText(sel, a);
    m_list.GetText(to, b);
    const DWORD_PTR da = m_list.GetItemData(sel), db = m_list.GetItemData(to);
    m_list.DeleteString(static_cast<UINT>(std::max(sel, to)));
    m_list.DeleteString(static_cast<UINT>(std::min(sel, to)));
    const int first = std::min(sel, to);
    const bool up = to < sel;
    m_list.InsertString(first, up ? a : b);
    m_list.SetItemData(first, up ? da : db);
    m_list.InsertString(first + 1, up ? b : a);
    m_list.SetItemData(first + 1, up ? db : da);
    m_list.SetCurSel(to);
  }
  m_list.SetFocus();
}

void CReportGridProperties::OnUnitChange() {
  // The exchange stores the new unit, and the rebuild writes the lines again in it. The pixel
  // widths do not change.
  UpdateData(TRUE);
  RebuildList();
}

void CReportGridProperties::OnColor(Lines& lines) {
  // Typed values are saved first, otherwise ShowValues below would overwrite them with older ones.
  // Choosing a colour also ticks the group's check box; cancelling does not.
  UpdateData(TRUE);
  if (!ChooseColor(this, lines.color)) return;
  lines.swatch.SetColor(lines.color);
  lines.shown = 1;
  ShowValues();
}

BOOL CReportGridProperties::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_GRID_ADD: OnAdd(); return TRUE;
      case IDC_GRID_UP: OnMove(-1); return TRUE;
      case IDC_GRID_DOWN: OnMove(1); return TRUE;
      case IDC_GRID_DELETE: OnDeleteSelected(); return TRUE;
      case IDC_GRID_BORDER + 4: OnColor(m_border); return TRUE;
      case IDC_GRID_COLUMN_LINES + 4: OnColor(m_columnLines); return TRUE;
      case IDC_GRID_ROW_LINES + 4: OnColor(m_rowLines); return TRUE;
      default: break;
    }
  }
  if (id == IDC_GRID_UNIT && code == CBN_SELCHANGE) {
    OnUnitChange();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CReportGridProperties::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ExListDoubleClickMessage()) {
    OnEditSelected();
    return 0;
  }
  if (message == ExListDeleteMessage()) {
    OnDeleteSelected();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CReportGridProperties::OnOK() {
  auto* grid = dynamic_cast<CReportEntityGrid*>(m_object);
  int zeroWidth = 0;
  // Checked before the controls are read or anything is applied, so a refusal leaves the dialog
  // open with the grid unchanged.
  for (int i = 0; i < m_list.GetCount(); ++i) zeroWidth += ColumnAt(i)->m_width == 0 ? 1 : 0;
  if (zeroWidth > 1) {
    MessageBox("You can only have one zero-width column.", "Data grid properties", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Kept so that a refused entry does not stay in the member. The text box still shows what was
  // typed.
  const int linesPerInch = m_linesPerInch;
  UpdateData(TRUE);
  // The row dividers' step divides by it: nothing is applied.
  if (m_linesPerInch < 1) {
    MessageBox("Le nombre de lignes par pouce doit être un nombre entier d'au moins 1."_w, "Data grid properties",
               MB_OK | MB_ICONEXCLAMATION);
    m_linesPerInch = linesPerInch;
    return;
  }
  if (!grid) return HideAndRedraw();
  grid->m_border = m_border.shown;
  grid->m_borderColor = m_border.color;
  grid->m_borderThickness = m_border.thickness;
  grid->m_colDividers = m_columnLines.shown;
  grid->m_colDividerColor = m_columnLines.color;
  grid->m_colDividerThickness = m_columnLines.thickness;
  grid->m_rowDividers = m_rowLines.shown;
  grid->m_rowDividerColor = m_rowLines.color;
  grid->m_rowDividerThickness = m_rowLines.thickness;
  int style;
  // With nothing selected in a style list, the grid keeps the style it had.
  if (SelectedLineStyle(m_columnLines.styleList, style)) grid->m_colDividerStyle = m_columnLines.style = style;
  if (SelectedLineStyle(m_rowLines.styleList, style)) grid->m_rowDividerStyle = m_rowLines.style = style;
  if (SelectedLineStyle(m_border.styleList, style)) grid->m_borderStyle = m_border.style = style;
  // Brings moves and drags made in the list into the working copy before the grid takes it.
  RebuildList();
  grid->m_columns.Copy(m_columns);
  grid->SetTitle(m_name);
  grid->SetLinesPerInch(m_linesPerInch);
  // The applied line settings also become the shared defaults. The unit is not stored here but
  // sent below to the window that owns the editor.
  CReportEntitySettings& s = ReportEntitySettings();
  s.borderShown = grid->m_border;
  s.borderColor = grid->m_borderColor;
  s.borderThickness = grid->m_borderThickness;
  s.borderStyle = grid->m_borderStyle;
  s.columnDividers = grid->m_colDividers;
  s.columnDividerColor = grid->m_colDividerColor;
  s.columnDividerThickness = grid->m_colDividerThickness;
  s.columnDividerStyle = grid->m_colDividerStyle;
  s.rowDividers = grid->m_rowDividers;
  s.rowDividerColor = grid->m_rowDividerColor;
  s.rowDividerThickness = grid->m_rowDividerThickness;
  s.rowDividerStyle = grid->m_rowDividerStyle;
  if (m_editor && m_editor->m_hWnd)
    if (CWnd* owner = m_editor->GetParent())
      owner->SendMessage(RegisterWindowMessage("REPORT_EDITOR_MEASUREMENT"), static_cast<WPARAM>(m_unit), 0);
  HideAndRedraw();
}
