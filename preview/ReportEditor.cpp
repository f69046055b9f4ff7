/*
 * Holds the pages of a report and what is needed to fill and show them. GetPage makes pages when
 * they are first asked for; m_insertPage is the page being filled and m_shownPage the one on view,
 * and NextPage moves only the first of them on once a page is shown. Page margins, cursor and
 * paper size are in document units, the drawn margins and the virtual size in pixels, with
 * ToPixels and FromPixels between the two. Objects are numbered across the pages through m_master,
 * and the property methods find them by that number.
 */
#include "preview/ReportEditor.h"

#include "platform/Exceptions.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEditor, CDiagramEditor)

CReportEditor::CReportEditor() {
  RemoveAllPages();
  m_context.Reset();
}

CReportEditor::~CReportEditor() {
  // The pages were given the address of m_master, so they are emptied while it still exists.
  RemoveAllPages();
  m_page = nullptr;
}

BOOL CReportEditor::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // GetPage(1) runs before the window is made. It adds page 1 and, as m_shownPage is 1, attaches
  // it at once, so the window starts with a page.
  if (!CDiagramEditor::Create(style, rect, parent, id, GetPage(1))) return FALSE;
  ResetCursor();
  SetDrawnMargins();
  return TRUE;
}

// m_context keeps its settings; only the stack of saved ones is emptied. ResetCursor comes last
// because, with no page left, it takes the margins of m_context.
void CReportEditor::RemoveAllPages() {
  m_insertPage = m_shownPage = 1;
  m_simulation = 0;
  m_autoFitFonts = 0;
  DeleteAllPages();
  m_master.RemoveAll();
  ClearContextStack();
  ResetCursor();
}

void CReportEditor::DeleteAllPages() {
  for (int i = 0; i < m_pages.GetSize(); ++i) {
    m_pages[i]->RemoveAll();
    // A page without a canvas answers false when asked whether its canvas is metric.
    m_pages[i]->m_canvas = nullptr;
  }
  m_pages.RemoveAll();
  m_page = nullptr;
}

// Filling goes on behind the last page, wherever it was before: with three pages, page 4 is made.
// The page on view stays, except that with no pages at all the new page 1 is shown.
BOOL CReportEditor::NextPage() {
  if (m_shownPage == GetPageCount()) Redraw();
  m_insertPage = GetPageCount() + 1;
  GetPage(m_insertPage);
  ResetCursor();
  return TRUE;
}

// Makes all the pages up to n, so asking for page 5 of 2 adds 3, 4 and 5. A new page takes the
// margins m_context has at that moment; later changes there do not reach it.
CDiagramEntityContainer* CReportEditor::GetPage(int n) {
  if (n < 1) AfxThrowInvalidArgException();
  while (GetPageCount() < n) {
    auto* page = new CDiagramEntityContainer(&m_master, GetPageCount() + 1);
    page->m_marginLeft = m_context.m_marginLeft;
    page->m_marginRight = m_context.m_marginRight;
    page->m_marginTop = m_context.m_marginTop;
    page->m_marginBottom = m_context.m_marginBottom;
    m_pages.Add(page);
    // m_shownPage can name a page that does not exist yet, as after RemoveAllPages. It is shown as
    // soon as the count reaches it.
    if (m_shownPage == GetPageCount()) ShowPage(m_shownPage);
  }
  return m_pages[n - 1];
}

// Unlike GetPage, makes no page: a number out of range gives FALSE and changes nothing.
BOOL CReportEditor::ShowPage(int n) {
  if (n < 1 || n > GetPageCount()) return FALSE;
  m_shownPage = n;
  // Comes before AttachPage, while m_page is still the page shown until now.
  EndInput();
  AttachPage(n);
  m_pages[n - 1]->SetModified(FALSE);
  Redraw();
  return TRUE;
}

void CReportEditor::AttachPage(int n) {
  if (n < 1 || n > GetPageCount()) return;
  m_page = m_pages[n - 1];
  m_page->m_canvas = this;
  // Later pages take the size of page 1 each time they are attached, whatever size they had.
  if (n >= 2) m_page->SetVirtualSize(m_pages[0]->GetVirtualSize());
}

void CReportEditor::SetDrawnMargins() {
  if (m_insertPage < 1 || m_insertPage > GetPageCount()) return;
  const CDiagramEntityContainer* p = m_pages[m_insertPage - 1];
  m_marginLeft = ToPixels(p->m_marginLeft);
  m_marginRight = ToPixels(p->m_marginRight);
  m_marginTop = ToPixels(p->m_marginTop);
  m_marginBottom = ToPixels(p->m_marginBottom);
}

// The unit also goes into the shared entity settings. In pixels the page takes the size of the
// window's client area; for the metric unit, ApplyPaperSize works out the size.
void CReportEditor::SetUnit(int unit) {
  m_unit = unit;
  ReportEntitySettings().unit = unit;
  if (unit == UNIT_PIXEL && m_page && m_hWnd) {
    CRect client;
    GetClientRect(&client);
    m_page->SetVirtualSize(client.Size());
    m_page->SetModified(TRUE);
  }
  // The drawn margins are pixel copies made with ToPixels, which depends on m_unit, so they are
  // worked out again after the change.
  SetDrawnMargins();
}

int CReportEditor::ToPixels(int v) const {
  if (m_unit != UNIT_10MM) return v;
  // A metric value is in tenths of a millimetre, so v / 100.0 is centimetres; the 0.5 rounds. At
  // 96 pixels per inch 150 gives 56.69, hence 57.
  return static_cast<int>(GetScreenPpi() / 2.54 * (v / 100.0) + 0.5);
}

// Cuts off instead of rounding, so going there and back can lose a unit: at 96 pixels per inch 151
// becomes 57 pixels, and 57 becomes 150.
int CReportEditor::FromPixels(int v) const { return m_unit == UNIT_10MM ? v * 254 / GetScreenPpi() : v; }

int CReportEditor::GetPaperWidth() const {
  switch (m_paper) {
    case DMPAPER_A3: return 2970;
    case DMPAPER_A4: return 2100;
    case DMPAPER_A5: return 1480;
    case DMPAPER_A2: return 4200;
    // Any other value is a size packed into one number, the width in the low 16 bits and the
    // height in the next 16, in tenths of a millimetre.
    default: return m_paper & 0xFFFF;
  }
}

int CReportEditor::GetPaperHeight() const {
  switch (m_paper) {
    case DMPAPER_A3: return 4200;
    case DMPAPER_A4: return 2970;
    case DMPAPER_A5: return 2100;
    case DMPAPER_A2: return 5940;
    default: return (static_cast<unsigned>(m_paper) >> 16) & 0xFFFF;
  }
}

int CReportEditor::GetPageWidth() const {
  // Landscape swaps the sides: A4 is then 2970 wide and 2100 high.
  if (m_unit == UNIT_10MM) return m_orientation == DMORIENT_LANDSCAPE ? GetPaperHeight() : GetPaperWidth();
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  return client.Width();
}

int CReportEditor::GetPageHeight() const {
  if (m_unit == UNIT_10MM) return m_orientation == DMORIENT_LANDSCAPE ? GetPaperWidth() : GetPaperHeight();
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  return client.Height();
}

void CReportEditor::ApplyPaperSize() {
  if (!m_page) return;
  if (m_unit == UNIT_10MM) {
    // The virtual size is in pixels: A4 upright at 96 pixels per inch gives 794 by 1123.
    SetVirtualSize(CSize(ToPixels(GetPageWidth()), ToPixels(GetPageHeight())));
  } else if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    SetVirtualSize(client.Size());
  }
  m_page->SetModified(TRUE);
}

// The value is in document units. GetPage adds the page if it is not there yet and throws for n
// below 1. The pixel copy follows only for the page on view. The three setters below work alike.
void CReportEditor::SetPageLeftMargin(int value, int n) {
  GetPage(n)->m_marginLeft = value;
  if (n == m_shownPage) m_marginLeft = ToPixels(value);
}

void CReportEditor::SetPageRightMargin(int value, int n) {
  GetPage(n)->m_marginRight = value;
  if (n == m_shownPage) m_marginRight = ToPixels(value);
}

void CReportEditor::SetPageTopMargin(int value, int n) {
  GetPage(n)->m_marginTop = value;
  if (n == m_shownPage) m_marginTop = ToPixels(value);
}

void CReportEditor::SetPageBottomMargin(int value, int n) {
  GetPage(n)->m_marginBottom = value;
  if (n == m_shownPage) m_marginBottom = ToPixels(value);
}

// The result is the index of the copy in the stack, valid until the stack is cleared.
int CReportEditor::SaveContext() {
  m_contextStack.Add(new CLytContext(m_context));
  return m_contextStack.GetSize() - 1;
}

void CReportEditor::ClearContextStack() { m_contextStack.RemoveAll(); }

// Cuts a leading "[...]" off the text and applies it to m_context: "[B C Red]Total" leaves
// "Total". With the N token the caller gets the context as it was before, to put back later;
// without it the result is null and the style stays in force. A text without a complete prefix
// also gives null and is left unchanged.
std::unique_ptr<CLytContext> CReportEditor::ApplyStylePrefix(CString& text) {
  if (text.IsEmpty() || text[0] != '[') return nullptr;
  const int close = text.Find(']');
  if (close < 0) return nullptr;
  CString style = text.Left(close + 1);
  text = text.Mid(close + 1);
  style.Replace('[', ' ');
  style.Replace(']', ' ');
  std::unique_ptr<CLytContext> saved;
  // Has to be copied before ParseStyle changes m_context.
  if (CLytContext::StyleRestores(style)) saved = std::make_unique<CLytContext>(m_context);
  m_context.ParseStyle(style);
  return saved;
}

CDiagramEntity* CReportEditor::GetObject(int n) const { return m_master.GetAt(n); }

CString CReportEditor::GetObjectText(int n) const {
  // The text is only read, so ReadAt is enough and no object has to be made for a label.
  CDiagramEntity* obj = m_master.ReadAt(n);
  return obj ? obj->GetText() : CString();
}

void CReportEditor::ApplyLabelFlagToAll() {
  // Only the labels whose flag changes get their objects made.
  for (int p = 0; p < GetPageCount(); ++p)
    for (int i = 0; i < m_pages[p]->GetSize(); ++i)
      if (auto* label = dynamic_cast<CReportEntityLabel*>(m_pages[p]->ReadAt(i)); label && label->m_fitText != m_autoFitFonts)
        static_cast<CReportEntityLabel*>(m_pages[p]->GetAt(i))->m_fitText = m_autoFitFonts;
  Redraw();
}

void CReportEditor::DeleteObjectsFrom(int n) {
  // A negative n starts at 0. Empty places and objects without a parent are passed over; the
  // others are removed through their own page.
  for (int i = std::max(0, n); i < m_master.GetSize(); ++i) {
    CDiagramEntity* obj = m_master.GetAt(i);
    if (obj && obj->GetParent()) obj->GetParent()->Remove(obj);
  }
}

int CReportEditor::GetMaxRight(int first, int last) const {
  // last is exclusive, so 0 and 3 cover objects 0 to 2; a negative one means up to the end. The
  // result is in document units, and 0 when there are no objects.
  if (last < 0) last = m_master.GetSize();
  int right = 0;
  for (int i = std::max(0, first); i < last; ++i)
    if (CDiagramEntity* obj = m_master.ReadAt(i)) right = std::max(right, obj->m_right);
  return FromPixels(right);
}

void CReportEditor::NotifyObjectsFrom(int n) {
  // The size is asked for on each turn, so objects that a hook adds to m_master are reached as
  // well.
  for (int i = std::max(0, n); i < m_master.GetSize(); ++i)
    if (CDiagramEntity* obj = m_master.ReadAt(i); obj && obj->m_ownerHook) obj->m_ownerHook(obj);
}

// Puts the cursor at the upper left margin corner of the page being filled and shrinks the last
// rectangle to that point. Without such a page the margins of m_context serve.
void CReportEditor::ResetCursor() {
  int left = m_context.m_marginLeft, top = m_context.m_marginTop;
  if (m_insertPage >= 1 && m_insertPage <= GetPageCount()) {
    left = m_pages[m_insertPage - 1]->m_marginLeft;
    top = m_pages[m_insertPage - 1]->m_marginTop;
  }
  m_lastLeft = m_lastRight = m_cursorX = left;
  m_lastTop = m_lastBottom = m_cursorY = top;
}

int CReportEditor::GetCursorX() {
  // A negative position stands for the margin, which is looked up and stored on the first request.
  if (m_cursorX < 0) m_cursorX = GetPage(m_insertPage)->m_marginLeft;
  return m_cursorX;
}

int CReportEditor::GetCursorY() {
  if (m_cursorY < 0) m_cursorY = GetPage(m_insertPage)->m_marginTop;
  return m_cursorY;
}

CReportEntityLabel* CReportEditor::LabelAt(int n) const {
  // Goes through GetObject and not ReadAt, because the setters below write into what is returned.
  CDiagramEntity* obj = GetObject(n);
  return obj && obj->GetType() == "report_label" ? static_cast<CReportEntityLabel*>(obj) : nullptr;
}

CReportEntityPicture* CReportEditor::PictureAt(int n) const {
  CDiagramEntity* obj = GetObject(n);
  return obj && obj->GetType() == "picture" ? static_cast<CReportEntityPicture*>(obj) : nullptr;
}

BOOL CReportEditor::SetObjectText(int n, const CString& text) {
  if (auto* l = LabelAt(n)) { l->SetText(text); return TRUE; }
  if (auto* p = PictureAt(n)) { p->SetFileName(text); return TRUE; }
  return FALSE;
}

BOOL CReportEditor::SetObjectFontName(int n, const CString& name) {
  auto* l = LabelAt(n);
  if (!l) return FALSE;
  l->SetFontName(name);
  return TRUE;
}
BOOL CReportEditor::SetObjectFontSize(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_fontSize = v; return TRUE; }
// Only the low eight bits are kept, here and for bold and italic: 256 counts as 0.
BOOL CReportEditor::SetObjectFontAdjustSize(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_fitText = static_cast<BYTE>(v & 0xFF); return TRUE; }
BOOL CReportEditor::SetObjectFontBold(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_bold = v & 0xFF; return TRUE; }
BOOL CReportEditor::SetObjectFontItalic(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_italic = v & 0xFF; return TRUE; }
BOOL CReportEditor::SetObjectFontOrientation(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_rotation = v; return TRUE; }
BOOL CReportEditor::SetObjectTextColor(int n, COLORREF v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_textColor = v; return TRUE; }
// The 0 for an object that is no label is also the value of black, so it does not prove that there
// is a label.
COLORREF CReportEditor::GetObjectTextColor(int n) const { auto* l = LabelAt(n); return l ? l->m_textColor : 0; }
BOOL CReportEditor::SetObjectBkMode(int n, char v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_bkMode = v; return TRUE; }
char CReportEditor::GetObjectBkMode(int n) const { auto* l = LabelAt(n); return l ? l->m_bkMode : ' '; }
BOOL CReportEditor::SetObjectBkColor(int n, COLORREF v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_bkColor = v; return TRUE; }
COLORREF CReportEditor::GetObjectBkColor(int n) const { auto* l = LabelAt(n); return l ? l->m_bkColor : 0; }
BOOL CReportEditor::SetObjectBkColorStart(int n, COLORREF v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_bkColorStart = v; return TRUE; }
COLORREF CReportEditor::GetObjectBkColorStart(int n) const { auto* l = LabelAt(n); return l ? l->m_bkColorStart : 0; }
BOOL CReportEditor::SetObjectBkColorEnd(int n, COLORREF v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_bkColorEnd = v; return TRUE; }
COLORREF CReportEditor::GetObjectBkColorEnd(int n) const { auto* l = LabelAt(n); return l ? l->m_bkColorEnd : 0; }
BOOL CReportEditor::SetObjectPenSize(int n, int v) {
  if (auto* l = LabelAt(n)) { l->m_penSize = v; return TRUE; }
  // For a picture the thickness also switches the border: 0 or less turns it off.
  if (auto* p = PictureAt(n)) { p->m_borderThickness = v; p->m_border = v > 0; return TRUE; }
  return FALSE;
}
int CReportEditor::GetObjectPenSize(int n) const { auto* l = LabelAt(n); return l ? l->m_penSize : 0; }
BOOL CReportEditor::SetObjectPenStyle(int n, int v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_penStyle = v; return TRUE; }
int CReportEditor::GetObjectPenStyle(int n) const { auto* l = LabelAt(n); return l ? l->m_penStyle : 0; }
BOOL CReportEditor::SetObjectPenColor(int n, COLORREF v) { auto* l = LabelAt(n); if (!l) return FALSE; l->m_penColor = v; return TRUE; }
COLORREF CReportEditor::GetObjectPenColor(int n) const { auto* l = LabelAt(n); return l ? l->m_penColor : 0; }
BOOL CReportEditor::SetObjectPictureAdjust(int n, int v) { auto* p = PictureAt(n); if (!p) return FALSE; p->m_adjust = v; return TRUE; }
int CReportEditor::GetObjectPictureAdjust(int n) const { auto* p = PictureAt(n); return p ? p->m_adjust : 0; }

void CReportEditor::OnMouseMove(UINT flags, CPoint point) {
  // The base class goes first, so the mode and the selection sent below are those after this move.
  CDiagramEditor::OnMouseMove(flags, point);
  CWnd* parent = m_hWnd ? GetParent() : nullptr;
  if (!parent) return;
  // SendMessage returns only after the parent has handled the message. The pointer to point is
  // good for that long, so the parent has to copy what it wants to keep.
  parent->SendMessage(RDI_MOUSE, reinterpret_cast<WPARAM>(&point), static_cast<LPARAM>(m_interactMode));
  // Sent on each move while an object is selected, whether or not the object itself moves.
  if (CDiagramEntity* selected = GetSelectedObject())
    parent->SendMessage(RDI_SELECTED_OBJECT_MOVING, reinterpret_cast<WPARAM>(&point),
                        reinterpret_cast<LPARAM>(selected));
}
