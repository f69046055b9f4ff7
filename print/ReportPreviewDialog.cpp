/*
 * Runs the report preview window and fills the document shown in it. Drawing calls take positions
 * in tenths of a millimetre or position codes, convert them to screen pixels, add an object to the
 * editor's insert page and, except for pictures, remember its edges so that the next call can
 * refer to them. Canvas messages and toolbar commands arrive here and go on to the editor, the
 * rulers, the status fields, and the owner or client when one is set. A document can also live
 * without a window, which is why so many methods test a handle before touching a control. Closing
 * ends in CloseDocument, after which the object must not be used.
 */
#include "print/ReportPreviewDialog.h"

#include <algorithm>

#include "frame/SqlIniFile.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/Menu.h"
#include "platform/window/UserDraw.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityGrid.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ScreenResolution.h"
#include "print/EditorChromeDialogs.h"
#include "print/LuaEngine.h"

IMPLEMENT_DYNAMIC(CReportPreviewDialog, CResizingDialog)

namespace {

// RegisterWindowMessage gives the same number to whoever registers the same string, so these texts
// must stay equal to those the senders use. The numbers are only known at run time, which is why
// the message map takes them through ON_REGISTERED_MESSAGE.
const UINT RDI_UNIT = RegisterWindowMessage("RDI_UNIT");
const UINT RDI_CLOSE_REPORT = RegisterWindowMessage("RDI_CLOSE_REPORT");
const UINT REPORT_EDITOR_MEASUREMENT = RegisterWindowMessage("REPORT_EDITOR_MEASUREMENT");

DialogTemplate PreviewTemplate() {
  DialogTemplate t;
  t.id = IDD_REPORT_PREVIEW;
  t.caption = "Report Preview";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  t.cx = 400;
  t.cy = 300;
  // The controls get a token place and size here, as RecalcLayout positions them. Their ids are
  // what OnInitDialog uses to attach the member fields, so both lists must change together.
  t.controls = {
      {static_cast<int>(IDC_PREVIEW_ZOOM), "Static", "Zoom", 0, 0, 0, 10, 8},
      {static_cast<int>(IDC_PREVIEW_PAGE), "Static", "Page", 0, 0, 0, 10, 8},
      {static_cast<int>(IDC_PREVIEW_CURSOR), "Static", "Cursor", 0, 0, 0, 10, 8},
      {static_cast<int>(IDC_PREVIEW_STATE), "Static", "State", 0, 0, 0, 10, 8},
      {static_cast<int>(IDC_PREVIEW_PROGRESS), "msctls_progress32", "", 0, 0, 0, 10, 8},
  };
  return t;
}
const DialogTemplateRegistration kPreviewReg(PreviewTemplate());

// Two kinds of entry are placeholders that CreateToolBar rewrites: the first button of the bar,
// found by its index 0, and the search box, found by its id. The separator must therefore stay
// first.
const ToolBarResource kMainToolBar{IDR_PREVIEW_MAIN_TOOLBAR, 16, 16,
                                  {ID_PREVIEW_SEPARATOR, ID_PREVIEW_SAVE, ID_PREVIEW_PRINT, 0, ID_PREVIEW_FIRST,
                                   ID_PREVIEW_PREVIOUS, ID_PREVIEW_NEXT, ID_PREVIEW_LAST, 0, ID_PREVIEW_ZOOM_IN,
                                   ID_PREVIEW_ZOOM_OUT, ID_PREVIEW_FIT_PAGE, ID_PREVIEW_FIT_WIDTH, 0,
                                   ID_PREVIEW_SEARCH_BOX, ID_PREVIEW_SEARCH_NEXT, ID_PREVIEW_SEARCH_PREVIOUS, 0,
                                   ID_PREVIEW_OPTIONS, ID_PREVIEW_CLOSE}};
const ToolBarResource kEditToolBar{IDR_PREVIEW_EDIT_TOOLBAR, 16, 16,
                                  {ID_PREVIEW_SEPARATOR, ID_PREVIEW_ADD_PICTURE, 0, ID_PREVIEW_GROUP,
                                   ID_PREVIEW_UNGROUP, 0, ID_PREVIEW_ALIGN_LEFT, ID_PREVIEW_ALIGN_RIGHT,
                                   ID_PREVIEW_ALIGN_TOP, ID_PREVIEW_ALIGN_BOTTOM, ID_PREVIEW_SAME_SIZE, 0,
                                   ID_PREVIEW_SNAP, ID_PREVIEW_GRID, ID_PREVIEW_MARGINS, 0, IDC_PREVIEW_MODE}};
// Registers both bars while the program's static objects are built. The object must be defined
// after kMainToolBar and kEditToolBar, since objects of one source file are built in the order
// they are written.
struct ToolBarRegistration {
  ToolBarRegistration() {
    RegisterToolBarResource(kMainToolBar);
    RegisterToolBarResource(kEditToolBar);
  }
} const kToolBars;

// Indexed by m_mode, which SetMode holds between 0 and 2. The options menu offers just the first
// two; the mode button goes through all three.
const char* const kModeNames[] = {"Mode Aperçu"_w, "Mode Image"_w, "Mode Edit"};

// The snapshots a page keeps once the user edits it by hand.
constexpr int kUndoDepth = 20;

// Turns a right or bottom edge into a position: a negative edge is a size counted from the origin.
// With origin 100, an edge of -50 gives 150, while an edge of 400 stays 400.
long long HoldExtent(long long origin, long long edge) { return edge < 0 ? origin - edge : edge; }

}  // namespace

BEGIN_MESSAGE_MAP(CReportPreviewDialog, CResizingDialog)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_REGISTERED_MESSAGE(RDI_HSCROLL, &CReportPreviewDialog::OnRdiHScroll)
  ON_REGISTERED_MESSAGE(RDI_VSCROLL, &CReportPreviewDialog::OnRdiVScroll)
  ON_REGISTERED_MESSAGE(RDI_ZOOM, &CReportPreviewDialog::OnRdiZoom)
  ON_REGISTERED_MESSAGE(RDI_NAVIGATION, &CReportPreviewDialog::OnRdiNavigation)
  ON_REGISTERED_MESSAGE(RDI_MOUSE, &CReportPreviewDialog::OnRdiMouse)
  ON_REGISTERED_MESSAGE(RDI_UNIT, &CReportPreviewDialog::OnRdiUnit)
  ON_REGISTERED_MESSAGE(REPORT_EDITOR_MEASUREMENT, &CReportPreviewDialog::OnEditorMeasurement)
  ON_REGISTERED_MESSAGE(RDI_SELECTED_OBJECT_MOVED, &CReportPreviewDialog::OnRdiMoved)
  ON_REGISTERED_MESSAGE(RDI_CLOSE_REPORT, &CReportPreviewDialog::OnRdiCloseReport)
  ON_REGISTERED_MESSAGE(RDI_INPUT_OBJECT, &CReportPreviewDialog::OnRdiInputObject)
  ON_REGISTERED_MESSAGE(RDI_INPUT_CHANGE, &CReportPreviewDialog::OnRdiInputChange)
  ON_REGISTERED_MESSAGE(RDI_INPUT_SAVE, &CReportPreviewDialog::OnRdiInputSave)
  ON_REGISTERED_MESSAGE(RDI_CLICK_OBJECT, &CReportPreviewDialog::OnRdiClickObject)
  ON_REGISTERED_MESSAGE(RDI_MOUSE_OVER_OBJECT, &CReportPreviewDialog::OnRdiMouseOver)
  ON_REGISTERED_MESSAGE(RDI_MOUSE_LEAVE_OBJECT, &CReportPreviewDialog::OnRdiMouseLeave)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CReportPreviewDialog::CReportPreviewDialog(CWnd* parent, int flags)
    : CResizingDialog(IDD_REPORT_PREVIEW, parent), m_parent(parent), m_flags(flags) {
  // From here on 254 tenths of a millimetre, one inch, span 96 pixels in the conversions below.
  SetScreenPpi(96);
  ResetDocument();
  // Escape is bound to this class's OnCancel, which ends an input and leaves the window open. F3
  // is bound twice, told apart by the third argument: 0 searches forward, 1 backward.
  m_keyBindings.Add(new CKeyDialog(VK_ESCAPE, 0, 0, 0, &CReportPreviewDialog::OnCancel));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CReportPreviewDialog::OnSearchNext));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 1, 0, &CReportPreviewDialog::OnSearchPrevious));
}

CReportPreviewDialog::~CReportPreviewDialog() {
  // The owner and the client are told first, while the document is still whole. m_client is
  // cleared before OnDeleted is called, so a call back into the document finds no client. The
  // window is destroyed in this destructor rather than in a base one, so that OnDestroy of this
  // class still runs and keeps the placement.
  if (m_owner) m_owner->ForgetDocument(this);
  if (CReportDocumentClient* client = std::exchange(m_client, nullptr)) client->OnDeleted(this);
  if (m_hWnd) DestroyWindow();
  ResetDocument();
}

void CReportPreviewDialog::ResetDocument() {
  // Back to an empty A4 portrait document measured in tenths of a millimetre. The search results
  // go too, because they are page and index pairs into the pages removed here. The paper size is
  // not applied at this point: OnInitDialog or DocOpenWindowless does that afterwards.
  m_editor.m_unit = UNIT_10MM;
  m_editor.m_paper = DMPAPER_A4;
  m_editor.m_orientation = DMORIENT_PORTRAIT;
  m_editor.RemoveAllPages();
  m_editor.m_context.Reset();
  m_results.clear();
  m_currentResult = 0;
}

// ------------------------------------------------------------ geometry

int CReportPreviewDialog::WritePixels(long long v) {
  // Tenths of a millimetre to pixels, plus one: at 96 pixels per inch, 0 gives 1 and 254 gives 97.
  // The product is made in long long so that a large position does not overflow before HoldToInt.
  return HoldToInt(v * GetScreenPpi() / 254 + 1);
}

int CReportPreviewDialog::PenPixels(int pen) {
  // A thin pen would vanish in the whole division: size 2 at 96 pixels per inch gives 192 / 254 =
  // 0, raised to 1 below. Size 10 gives 3.
  const int px = HoldToInt(static_cast<long long>(pen) * GetScreenPpi() / 254);
  return px == 0 ? 1 : px;
}

void CReportPreviewDialog::SetOutputRect(int left, int top, int right, int bottom) {
  // Takes the edges of a rectangle on the page, but margins are distances from the paper's own
  // edges: on a page 2100 wide, a right edge at 2000 is a margin of 100. This sets the margins of
  // the writing context; SetPageMargins does the same sum for the insert page. The page size must
  // be set before either, as it enters the result.
  CLytContext& c = m_editor.m_context;
  c.m_marginLeft = left;
  c.m_marginRight = GetPageWidth() - right;
  c.m_marginTop = top;
  c.m_marginBottom = GetPageHeight() - bottom;
}

void CReportPreviewDialog::SetPageMargins(int left, int top, int right, int bottom) {
  const int n = m_editor.m_insertPage;
  m_editor.SetPageLeftMargin(left, n);
  m_editor.SetPageRightMargin(GetPageWidth() - right, n);
  m_editor.SetPageTopMargin(top, n);
  m_editor.SetPageBottomMargin(GetPageHeight() - bottom, n);
}

void CReportPreviewDialog::SetPageLeftMargin(int value, int page) { m_editor.SetPageLeftMargin(value, page); }
void CReportPreviewDialog::SetPageRightMargin(int value, int page) { m_editor.SetPageRightMargin(value, page); }
void CReportPreviewDialog::SetPageTopMargin(int value, int page) { m_editor.SetPageTopMargin(value, page); }
void CReportPreviewDialog::SetPageBottomMargin(int value, int page) { m_editor.SetPageBottomMargin(value, page); }

void CReportPreviewDialog::SetPageOrientation(int orientation) {
  // Any value other than landscape counts as portrait. ApplyPaperSize must follow, here as in
  // SetPaper, for the new choice to reach the page dimensions.
  m_editor.m_orientation = orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  m_editor.ApplyPaperSize();
}

void CReportPreviewDialog::SetPaper(int paper) {
  m_editor.m_paper = paper;
  m_editor.ApplyPaperSize();
}

int CReportPreviewDialog::ResolvePosition(int value) {
  // The position codes share the int range with plain positions, so a value equal to a code is
  // read as that code and anything else passes unchanged. The writing methods compare the result
  // with FREE afterwards, so FREE has to come through this call recognisable.
  switch (value) {
    case BOTTOMMARGIN:
    case TOPMARGIN:
    case BOTTOM:
    case TOP:
    case RIGHTMARGIN:
    case LEFTMARGIN:
    case RIGHT:
    case LEFT:
    case FREE:
    case RENDERWIDTH:
    case RENDERHEIGHT: return m_editor.GetPosition(value);
    default: return value;
  }
}

void CReportPreviewDialog::SetPosition(int code, int value) {
  // The counterpart of ResolvePosition for the codes that can be set. RIGHTMARGIN and BOTTOMMARGIN
  // take the position of the edge and store its distance from the paper's edge; LEFT, RIGHT, TOP
  // and BOTTOM replace the remembered edges of the last object. Other codes, FREE and the render
  // sizes among them, are ignored.
  const int n = m_editor.m_insertPage;
  switch (code) {
    case LEFTMARGIN: m_editor.SetPageLeftMargin(value, n); break;
    case TOPMARGIN: m_editor.SetPageTopMargin(value, n); break;
    case RIGHTMARGIN: m_editor.SetPageRightMargin(GetPageWidth() - value, n); break;
    case BOTTOMMARGIN: m_editor.SetPageBottomMargin(GetPageHeight() - value, n); break;
    case LEFT: m_editor.m_lastLeft = value; break;
    case RIGHT: m_editor.m_lastRight = value; break;
    case TOP: m_editor.m_lastTop = value; break;
    case BOTTOM: m_editor.m_lastBottom = value; break;
    default: break;
  }
}

// ------------------------------------------------------------- writing

void CReportPreviewDialog::SetLabelFromContext(CReportEntityLabel* label, const CString& text) {
  // Reads the context as it stands at the call, so it has to run between ApplyStylePrefix and
  // RestoreContext for a style prefix to count.
  const CLytContext& c = m_editor.m_context;
  label->SetText(text);
  label->SetFontName(c.m_fontName);
  label->m_fontSize = c.m_fontSize;
  label->m_bold = c.m_bold;
  label->m_italic = c.m_italic;
  label->m_underline = c.m_underline;
  label->m_strikeOut = 0;
  // The same value as lfCharSet in MeasureText: the text should be measured in the font it is
  // drawn with.
  label->m_charset = 1;
  label->m_fitText = c.m_fontFit;
  label->m_textColor = c.m_textColor;
  label->SetFromContext(&c);
  // The horizontal alignment letter becomes a number: 'C' gives 1, 'R' gives 2 and any other
  // letter 0, the left.
  label->m_align = c.m_hAlign == 'C' ? 1 : (c.m_hAlign == 'R' ? 2 : 0);
}

int CReportPreviewDialog::WriteLabel(int left, int top, int right, int bottom, const CString& text) {
  // Writes one text and answers its bottom edge, so that a caller can place the next object under
  // it. The style prefix works on a copy, since the caller's text is const, and changes the
  // context for this one write; every path has to reach RestoreContext.
  CString copy = text;
  std::unique_ptr<CLytContext> saved = m_editor.ApplyStylePrefix(copy);
  // The page keeps a copy, compact: a long document holds no object per text.
  CReportEntityLabel label;
  // All four edges are resolved before anything is measured or remembered: a code may stand for
  // the size of the last measurement or an edge of the last object, and both are overwritten
  // further down.
  long long l = ResolvePosition(left), r = ResolvePosition(right);
  long long t = ResolvePosition(top), b = ResolvePosition(bottom);
  const CLytContext& c = m_editor.m_context;
  // A text aligned to the top with both edges given needs no measurement. In the other cases
  // m_renderWidth and m_renderHeight must belong to this text before the lines below use them.
  if (c.m_vAlign != 'T' || r == FREE || b == FREE) MeasureText(copy);
  // FREE is replaced by the measured size before HoldExtent runs, because HoldExtent knows just
  // positions and negative sizes.
  if (r == FREE) r = l + m_editor.m_renderWidth;
  if (b == FREE) b = t + m_editor.m_renderHeight;
  r = HoldExtent(l, r);
  b = HoldExtent(t, b);
  // Vertical alignment moves the top and leaves the bottom where it is. From 100 to 299 the height
  // is 200; a text 50 high gets its top at 175 when centred and at 249 when set to the bottom. A
  // text higher than its rectangle keeps the given top.
  const long long h = b - t + 1;
  if (c.m_vAlign == 'C') {
    if (h > m_editor.m_renderHeight) t += (h - m_editor.m_renderHeight) / 2;
  } else if (c.m_vAlign == 'B') {
    if (h > m_editor.m_renderHeight) t = b - m_editor.m_renderHeight;
  }
  label.SetLeft(WritePixels(l));
  label.SetRight(WritePixels(r));
  label.SetTop(WritePixels(t));
  label.SetBottom(WritePixels(b));
  SetLabelFromContext(&label, copy);
  m_editor.GetPage(m_editor.m_insertPage)->AddLabel(label);
  // The remembered edges are in document units, not pixels, and the top is the one after vertical
  // alignment. They belong to the editor and not to the context, so RestoreContext may follow.
  m_editor.m_lastLeft = HoldToInt(l);
  m_editor.m_lastRight = HoldToInt(r);
  m_editor.m_lastTop = HoldToInt(t);
  m_editor.m_lastBottom = HoldToInt(b);
  m_editor.RestoreContext(saved);
  return HoldToInt(b);
}

int CReportPreviewDialog::WriteBoxLabel(int left, int top, int right, int bottom, const CString& text) {
  // Draws a box and then the text inside it, both in the style of the prefix. The prefix is
  // applied here already, because the measurement and the box need it before WriteLabel is called.
  CString copy = text;
  std::unique_ptr<CLytContext> saved = m_editor.ApplyStylePrefix(copy);
  long long l = ResolvePosition(left), r = ResolvePosition(right);
  long long t = ResolvePosition(top), b = ResolvePosition(bottom);
  const CLytContext& c = m_editor.m_context;
  // The measured size includes the spacing on both sides. A text 300 wide with a spacing of 10
  // makes a free box 320 wide; the label then runs from l + 10 to l + 310, which is again the 300
  // the text needs.
  if (c.m_vAlign != 'T' || r == FREE || b == FREE) MeasureBoxText(copy);
  if (r == FREE) r = m_editor.m_renderWidth + l;
  if (b == FREE) b = m_editor.m_renderHeight + t;
  // Added before the label, so that the text comes after the box and its fill in the page's order.
  // A negative right or bottom goes through as it is: Box resolves it against the same origin as
  // the next line does.
  Box(HoldToInt(l), HoldToInt(t), HoldToInt(r), HoldToInt(b));
  const long long r2 = HoldExtent(l, r), b2 = HoldExtent(t, b);
  const int ix = c.m_borderSpacingX, iy = c.m_borderSpacingY;
  WriteLabel(HoldToInt(l + ix), HoldToInt(t + iy), HoldToInt(r2 - ix), HoldToInt(b2 - iy), copy);
  m_editor.RestoreContext(saved);
  // WriteLabel has just remembered the inner edges. They are replaced by those of the box, so that
  // a following call that refers to BOTTOM or RIGHT continues from the frame and not from the
  // text.
  m_editor.m_lastLeft = HoldToInt(l);
  m_editor.m_lastRight = HoldToInt(r2);
  m_editor.m_lastTop = HoldToInt(t);
  m_editor.m_lastBottom = HoldToInt(b2);
  return HoldToInt(b2);
}

void CReportPreviewDialog::Box(int left, int top, int right, int bottom) {
  const long long l = ResolvePosition(left), t = ResolvePosition(top);
  const long long r = HoldExtent(l, ResolvePosition(right)), b = HoldExtent(t, ResolvePosition(bottom));
  const CLytContext& c = m_editor.m_context;
  // The page is given the object by Add and nothing here deletes it; lines and pictures are handed
  // over in the same way.
  auto* box = new CReportEntityBox;
  box->SetLeft(WritePixels(l));
  box->SetRight(WritePixels(r));
  box->SetTop(WritePixels(t));
  box->SetBottom(WritePixels(b));
  // PenPixels answers at least 1, so a pen size of 0 still gives a border thickness of one pixel.
  box->m_borderThickness = PenPixels(c.m_penSize);
  box->m_borderStyle = c.m_penStyle;
  box->m_borderColor = c.m_penColor;
  // White counts as no background: the box is then left unfilled instead of being painted white.
  box->m_fill = c.m_bkColor != RGB(255, 255, 255) ? 1 : 0;
  box->m_fillColor = c.m_bkColor;
  box->SetSection(c.m_section);
  m_editor.GetPage(m_editor.m_insertPage)->Add(box);
  m_editor.m_lastLeft = HoldToInt(l);
  m_editor.m_lastRight = HoldToInt(r);
  m_editor.m_lastTop = HoldToInt(t);
  m_editor.m_lastBottom = HoldToInt(b);
}

void CReportPreviewDialog::Line(int x1, int y1, int x2, int y2) {
  long long a = ResolvePosition(x1), b = ResolvePosition(y1);
  long long c2 = ResolvePosition(x2), d = ResolvePosition(y2);
  // A free height stands for the current TOP, at either end of the line. This comes before
  // HoldExtent, which then reads a negative end as a length: from y 100, an end of -50 lies at
  // 150. A positive end before the start is kept, so a line may also run upwards or to the left.
  if (b == FREE) b = m_editor.GetPosition(TOP);
  if (d == FREE) d = m_editor.GetPosition(TOP);
  c2 = HoldExtent(a, c2);
  d = HoldExtent(b, d);
  const CLytContext& c = m_editor.m_context;
  auto* line = new CReportEntityLine;
  line->SetLeft(WritePixels(a));
  line->SetTop(WritePixels(b));
  line->SetRight(WritePixels(c2));
  line->SetBottom(WritePixels(d));
  line->m_thickness = PenPixels(c.m_penSize);
  line->m_style = c.m_penStyle;
  line->m_color = c.m_penColor;
  line->SetSection(c.m_section);
  m_editor.GetPage(m_editor.m_insertPage)->Add(line);
  m_editor.m_lastLeft = HoldToInt(a);
  m_editor.m_lastRight = HoldToInt(c2);
  m_editor.m_lastTop = HoldToInt(b);
  m_editor.m_lastBottom = HoldToInt(d);
}

int CReportPreviewDialog::Picture(int left, int top, int right, int bottom, const CString& file) {
  // Places an image and answers its bottom edge. Unlike the other drawing methods it leaves the
  // remembered edges alone, so LEFT, TOP, RIGHT and BOTTOM still speak of the object before the
  // picture; a caller goes on from the answer instead.
  const long long l = ResolvePosition(left), t = ResolvePosition(top);
  long long r = ResolvePosition(right), b = ResolvePosition(bottom);
  int pixelsWide = 0, pixelsHigh = 0;
  const bool freeRight = r == FREE;
  // The file is opened for its size just when an edge is free. freeRight is noted beforehand
  // because r is replaced before the bottom is worked out.
  if (freeRight || b == FREE) GetImageSize(file, pixelsWide, pixelsHigh);
  // A free right edge takes the picture's natural width at the screen's
  // resolution (10 mm when the file cannot be read).
  if (freeRight) r = l + (pixelsWide > 0 ? static_cast<long long>(pixelsWide) * 254 / GetScreenPpi() : 100);
  r = HoldExtent(l, r);
  // A free bottom keeps the proportions at the width found above. An image of 400 by 200 pixels at
  // 96 pixels per inch is 1058 wide and so 529 high. r must already be a position here, as r - l
  // is taken as the width.
  if (b == FREE) b = pixelsWide > 0 ? t + (r - l) * pixelsHigh / pixelsWide : t + 100;
  b = HoldExtent(t, b);
  const CLytContext& c = m_editor.m_context;
  auto* picture = new CReportEntityPicture;
  picture->SetLeft(WritePixels(l));
  picture->SetRight(WritePixels(r));
  picture->SetTop(WritePixels(t));
  picture->SetBottom(WritePixels(b));
  picture->SetFileName(file);
  if (c.m_penSize > 0) {
    picture->m_border = 1;
    picture->m_borderThickness = c.m_penSize;
    picture->m_borderStyle = c.m_penStyle;
    picture->m_borderColor = c.m_penColor;
  } else {
    picture->m_border = 0;
  }
  picture->m_adjust = c.m_pictureFit;
  picture->SetSection(c.m_section);
  // Pictures of this one section are marked dockable, as StartDrawing does with objects the user
  // draws; for other sections nothing is set.
  if (c.m_section == "LOGO") picture->SetDockable(TRUE);
  m_editor.GetPage(m_editor.m_insertPage)->Add(picture);
  return HoldToInt(b);
}

int CReportPreviewDialog::RenderText(const CString& text) {
  // Measures without adding anything to the page. The result is left in the editor's render size,
  // where the RENDERWIDTH and RENDERHEIGHT codes lead; the returned 0 carries no information.
  // RestoreContext undoes the style prefix but not that size.
  CString copy = text;
  std::unique_ptr<CLytContext> saved = m_editor.ApplyStylePrefix(copy);
  MeasureText(copy);
  m_editor.RestoreContext(saved);
  return 0;
}

void CReportPreviewDialog::MeasureText(const CString& copy) {
  const CLytContext& c = m_editor.m_context;
  const int ppi = GetScreenPpi();
  LOGFONT lf;
  lf.SetFaceName(c.m_fontName);
  // A negative height asks for the height of the characters and not of the line cell. Points
  // become pixels: 12 points at 96 pixels per inch give -16.
  lf.lfHeight = -MulDiv(c.m_fontSize, ppi, 72);
  lf.lfWeight = c.m_bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = c.m_italic;
  lf.lfUnderline = c.m_underline;
  lf.lfCharSet = 1;
  // A cell is measured by its report to be placed, then by the write that
  // places it: the same text in the same font is not measured twice.
  TextMeasurer* measurer = &DefaultTextMeasurer();
  // The kept size is reused just when the measurer, the whole font and the text are all the same.
  // The resolution needs no test of its own while it changes lfHeight, which is part of the font
  // compared.
  if (!m_measured || measurer != m_measuredWith || !(lf == m_measuredFont) || copy != m_measuredText) {
    m_measuredSize = MultiLineTextExtent(*measurer, lf, copy);
    m_measuredFont = lf;
    m_measuredText = copy;
    m_measuredWith = measurer;
    m_measured = true;
  }
  const CSize size = m_measuredSize;
  // Written on a reused measurement too: MeasureBoxText adds its spacing to these two values, so
  // they cannot be taken as still holding the size of the bare text.
  m_editor.m_renderWidth = size.cx * 274 / ppi;
  m_editor.m_renderHeight = size.cy * 274 / ppi;
}

int CReportPreviewDialog::RenderBoxText(const CString& text) {
  // Like RenderText, but the size left behind includes the box spacing, which makes it the size
  // WriteBoxLabel would give a free box for the same text.
  CString copy = text;
  std::unique_ptr<CLytContext> saved = m_editor.ApplyStylePrefix(copy);
  MeasureBoxText(copy);
  m_editor.RestoreContext(saved);
  return 0;
}

void CReportPreviewDialog::MeasureBoxText(const CString& copy) {
  // MeasureText sets both sizes anew, so the spacing is added once per call and does not pile up
  // over repeated calls. Each side counts, hence the factor of two.
  MeasureText(copy);
  m_editor.m_renderWidth += 2 * m_editor.m_context.m_borderSpacingX;
  m_editor.m_renderHeight += 2 * m_editor.m_context.m_borderSpacingY;
}

void CReportPreviewDialog::SetFont(const char* name, int size) {
  m_editor.m_context.m_fontName = name ? name : "";
  m_editor.m_context.m_fontSize = size;
}

void CReportPreviewDialog::SetBkgMode(int mode) {
  // The number is the index of a letter: 0 gives 'S', 2 gives 'L'. A number outside 0 to 4 falls
  // back to 'T', the same as 1.
  static const char kModes[] = {'S', 'T', 'L', 'R', 'E'};
  m_editor.m_context.m_bkMode = mode >= 0 && mode <= 4 ? kModes[mode] : 'T';
}

void CReportPreviewDialog::SetPen(int size, int style, COLORREF colour) {
  // The pen serves boxes, lines and picture frames alike. A size of 0 leaves a picture without a
  // frame, but boxes and lines still get a thickness of one pixel.
  m_editor.m_context.m_penSize = size;
  m_editor.m_context.m_penStyle = style;
  m_editor.m_context.m_penColor = colour;
}

BOOL CReportPreviewDialog::PageBreak() {
  m_editor.NextPage();
  UpdateStatus();
  return TRUE;
}

void CReportPreviewDialog::ClearDocument() {
  m_editor.RemoveAllPages();
  if (m_hWnd) RedrawWindow();
}

bool CReportPreviewDialog::SetInsertPage(int n) {
  // Pages count from 1. This chooses where the drawing calls write and is separate from
  // m_shownPage, the page on view; a number out of range changes nothing.
  if (n < 1 || n > GetPageCount()) return false;
  m_editor.m_insertPage = n;
  return true;
}

// ------------------------------------------------------------ progress

void CReportPreviewDialog::SetStateText(const CString& text) {
  // The text is kept even when there is no field yet, and OnInitDialog shows it once the window is
  // made.
  m_stateText = text;
  if (m_stateField.m_hWnd) m_stateField.SetWindowText(text);
}

void CReportPreviewDialog::OpenProgressBar(const CString& status) {
  m_progressPos = 0;
  // Set before RecalcLayout, which reads it to divide the status line between the text and the
  // bar. It also lets OnInitDialog show a bar that was opened before the window existed.
  m_progressShown = true;
  if (m_progress.m_hWnd) {
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_progress.ShowWindow(SW_SHOW);
  }
  RecalcLayout();
  SetStateText(status);
}

void CReportPreviewDialog::CloseProgressBar(const CString& status) {
  m_progressShown = false;
  if (m_progress.m_hWnd) m_progress.ShowWindow(SW_HIDE);
  RecalcLayout();
  SetStateText(status);
  // Writing a report can leave the shown page marked as modified. The mark is taken away when the
  // progress ends, so that GotoPage and Close do not ask the user to save what the report itself
  // has drawn.
  const int shown = m_editor.m_shownPage;
  if (shown >= 1 && shown <= GetPageCount()) m_editor.GetPage(shown)->SetModified(FALSE);
}

void CReportPreviewDialog::SetProgress(int percent) {
  m_progressPos = std::clamp(percent, 0, 100);
  // UpdateWindow paints the bar at once. A long job may not return to the message loop between two
  // steps, and the bar would otherwise stand still until the end.
  if (m_progress.m_hWnd) {
    m_progress.SetPos(m_progressPos);
    m_progress.UpdateWindow();
  }
}

// --------------------------------------------------------------- pages

CString CReportPreviewDialog::GetPageIndicator() const {
  CString text;
  text.Format("%-d/%-d", m_editor.m_shownPage, GetPageCount());
  return text;
}

void CReportPreviewDialog::UpdateStatus() {
  if (!m_hWnd) return;
  CString zoom;
  zoom.Format("%-.2lf", m_editor.GetZoom());
  m_zoomField.SetWindowText(zoom);
  m_pageField.SetWindowText(GetPageIndicator());
  m_cursorField.SetWindowText(m_cursorText);
  m_stateField.SetWindowText(m_stateText);
}

BOOL CReportPreviewDialog::GotoPage(int page) {
  // The question is asked just when a modified page is left for a different one. "No" is the
  // default button and discards nothing: the page stays marked, so the question returns the next
  // time it is left. The number itself goes to the editor unchecked here; the commands in this
  // class keep it in range.
  const int shown = m_editor.m_shownPage;
  if (page != shown && shown >= 1 && shown <= GetPageCount() && m_editor.GetPage(shown)->IsModified()) {
    const int answer = ShowMessageBox("Voulez vous enregister les modifications avant de changer de page ?",
                                      "Information Navigation ?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    if (answer == IDYES) Save();
  }
  m_editor.ShowPage(page);
  UpdateStatus();
  return TRUE;
}

void CReportPreviewDialog::SetUnit(int unit) {
  // The editor knows two units, pixels and tenths of a millimetre, while the rulers also tell
  // inches from centimetres. Those last two give the same editor unit and differ in the rulers and
  // the corner box.
  m_editor.SetUnit(unit == RULER_PIXELS ? UNIT_PIXEL : UNIT_10MM);
  m_horzRuler.SetUnit(unit);
  m_vertRuler.SetUnit(unit);
  m_cornerBox.SetUnit(unit);
}

void CReportPreviewDialog::EditPageMargins() {
  // Works on the page on view and not on the insert page. The fields hold the stored margins, that
  // is distances from the paper's edges, so unlike SetPageMargins nothing is subtracted from the
  // page size.
  const int shown = m_editor.m_shownPage;
  if (shown < 1 || shown > GetPageCount()) return;
  CDiagramEntityContainer* page = m_editor.GetPage(shown);
  CEditorSettingsDialog dialog(this);
  dialog.m_left.Format("%d", page->m_marginLeft);
  dialog.m_right.Format("%d", page->m_marginRight);
  dialog.m_top.Format("%d", page->m_marginTop);
  dialog.m_bottom.Format("%d", page->m_marginBottom);
  if (dialog.DoModal() != IDOK) return;
  // An emptied text keeps its margin.
  const auto apply = [&](const CString& text, void (CReportEditor::*set)(int, int)) {
    if (!text.IsEmpty()) (m_editor.*set)(LeadingInt(text), shown);
  };
  apply(dialog.m_left, &CReportEditor::SetPageLeftMargin);
  apply(dialog.m_right, &CReportEditor::SetPageRightMargin);
  apply(dialog.m_top, &CReportEditor::SetPageTopMargin);
  apply(dialog.m_bottom, &CReportEditor::SetPageBottomMargin);
  if (m_editor.m_hWnd) m_editor.RedrawWindow();
}

void CReportPreviewDialog::SetMode(int mode) {
  // Mode 0 views, 1 lets objects be designed and 2 makes labels editable; a number outside this
  // range becomes 0. The editor's design mode is on in mode 1 alone. Pages that already keep undo
  // snapshots are left as they are, so going back to mode 1 does not set their depth again.
  m_mode = mode >= 0 && mode <= 2 ? mode : 0;
  m_editor.m_designMode = m_mode == 1 ? 1 : 0;
  // What the user moves, sizes or draws by hand can be undone.
  if (m_mode == 1)
    for (int p = 1; p <= GetPageCount(); ++p)
      if (m_editor.GetPage(p)->GetUndoDepth() == 0) m_editor.GetPage(p)->SetUndoDepth(kUndoDepth);
  if (m_modeButton.m_hWnd) m_modeButton.SetWindowText(kModeNames[m_mode]);
  // Only the labels that change get their objects made.
  for (int p = 1; p <= GetPageCount(); ++p) {
    // Runs both ways: entering mode 2 makes the labels editable, any other mode takes it away
    // again. The check uses ReadAt, and GetAt is called just for a label whose state really
    // differs.
    CDiagramEntityContainer* page = m_editor.GetPage(p);
    for (int i = 0; i < page->GetSize(); ++i)
      if (CDiagramEntity* obj = page->ReadAt(i);
          obj && obj->GetType() == "report_label" && (obj->IsEditable() != FALSE) != (m_mode == 2))
        page->GetAt(i)->SetEditable(m_mode == 2);
  }
  if (m_editor.m_hWnd) m_editor.RedrawWindow();
}

BOOL CReportPreviewDialog::SetTimer(UINT id, UINT elapse) {
  // Timers serve the script that owns the document; there is none here.
  if (!m_owner || !m_hWnd) return FALSE;
  // The owner learns of the timer before it starts, so that the first tick already finds it known.
  m_owner->AddTimer(static_cast<int>(id), this);
  return CWnd::SetTimer(id, elapse, nullptr) != 0;
}

void CReportPreviewDialog::CenterOnScreen() {
  if (!m_hWnd) return;
  // Despite the centring, the size changes too: the window takes nine tenths of the screen. On
  // 1920 by 1080 it becomes 1728 by 972, placed at 96, 54.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const int cx = w * 90 / 100, cy = h * 90 / 100;
  SetWindowPos(nullptr, (w - cx) / 2, (h - cy) / 2, cx, cy, SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  CRect client;
  GetClientRect(&client);
  // Posted and not sent, so that the layout is made when the message loop gets to it, with the
  // client size the window has now.
  PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

// ----------------------------------------------------------- the window

BOOL CReportPreviewDialog::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  // The system menu sits in the caption, so its flag is looked at just when there is a caption.
  if (!(m_flags & PREVIEW_CAPTION)) ModifyStyle(WS_CAPTION, 0);
  else if (!(m_flags & PREVIEW_SYSMENU)) ModifyStyle(WS_SYSMENU, 0);
  if (m_flags & PREVIEW_TOOLBAR) CreateToolBar();
  // The controls were made from the template; this ties each member to its control by id. Until
  // then the members have no handle, and methods such as SetStateText skip them.
  m_zoomField.SubclassDlgItem(IDC_PREVIEW_ZOOM, this);
  m_pageField.SubclassDlgItem(IDC_PREVIEW_PAGE, this);
  m_cursorField.SubclassDlgItem(IDC_PREVIEW_CURSOR, this);
  m_stateField.SubclassDlgItem(IDC_PREVIEW_STATE, this);
  m_progress.SubclassDlgItem(IDC_PREVIEW_PROGRESS, this);
  if (!(m_flags & PREVIEW_STATUS)) {
    m_zoomField.ShowWindow(SW_HIDE);
    m_pageField.ShowWindow(SW_HIDE);
    m_cursorField.ShowWindow(SW_HIDE);
    m_stateField.ShowWindow(SW_HIDE);
  }
  m_progress.ShowWindow(m_progressShown ? SW_SHOW : SW_HIDE);
  // A canvas that already exists is emptied and keeps its settings. Everything in the other
  // branch, from the stored colours to the zoom limits, is for the first time only.
  if (m_editor.m_hWnd) {
    m_editor.Clear();
  } else {
    m_editor.m_restraint = AfxGetApp() ? GetProfileInt("Application", "Restraint", 0) : 0;
    m_editor.m_paperColor = static_cast<COLORREF>(GetProfileInt("Application", "ColorBg", 0xFFFFFF));
    m_editor.m_gridColor = static_cast<COLORREF>(GetProfileInt("Application", "ColorGrid", 0xDEDEDE));
    m_editor.m_marginColor = static_cast<COLORREF>(GetProfileInt("Application", "ColorMargin", 0xFF0000));
    const int grid = GetProfileInt("Application", "GridSize", kScreenPixelsPerInch / 6);
    m_editor.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, GetCanvasRect(), this, 0);
    if (m_flags & PREVIEW_RULER) {
      // The rulers start with an empty rectangle because RecalcLayout, called below, gives them
      // their place beside the canvas.
      const CRect none(0, 0, 0, 0);
      m_horzRuler.Create(none, this, IDC_PREVIEW_HORZ_RULER);
      m_vertRuler.Create(none, this, IDC_PREVIEW_VERT_RULER);
      m_cornerBox.Create(none, this, IDC_PREVIEW_CORNER);
    }
    m_editor.m_gridSize = CSize(grid, grid);
    m_editor.m_zoom = 1.0;
    m_editor.m_zoomStep = 0.08;
    m_editor.m_zoomMin = 0.05;
    m_editor.m_zoomMax = 10.0;
    m_editor.m_snapToGrid = 0;
    m_editor.m_gridVisible = 0;
    m_editor.m_marginsVisible = 0;
    SetUnit(m_editor.m_unit);
    m_editor.ApplyPaperSize();
  }
  // A text set before the window was made is kept; the ready text is for a window that has nothing
  // to say yet.
  if (m_stateText.IsEmpty()) m_stateText = "Prêt"_w;
  RecalcLayout();
  UpdateStatus();
  return TRUE;
}

void CReportPreviewDialog::CreateToolBar() {
  // Calling this again with the bars in place does nothing, so the buttons and the search box are
  // not made twice.
  if (m_mainToolBar.m_hWnd) return;
  m_mainToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  m_mainToolBar.LoadToolBar(IDR_PREVIEW_MAIN_TOOLBAR);
  m_editToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, 0xE801);
  m_editToolBar.LoadToolBar(IDR_PREVIEW_EDIT_TOOLBAR);
  // The buttons' pictures, among the icons 6569 to 6588.
  static const std::pair<UINT, int> kPictured[] = {
      {ID_PREVIEW_SAVE, 0},         {ID_PREVIEW_PRINT, 1},         {ID_PREVIEW_FIRST, 2},
      {ID_PREVIEW_PREVIOUS, 3},     {ID_PREVIEW_NEXT, 4},          {ID_PREVIEW_LAST, 5},
      {ID_PREVIEW_ZOOM_IN, 6},      {ID_PREVIEW_ZOOM_OUT, 7},      {ID_PREVIEW_FIT_PAGE, 8},
      {ID_PREVIEW_FIT_WIDTH, 9},    {ID_PREVIEW_SEARCH_NEXT, 10},  {ID_PREVIEW_SEARCH_PREVIOUS, 11},
      {ID_PREVIEW_OPTIONS, 12},     {ID_PREVIEW_CLOSE, 13},        {ID_PREVIEW_SNAP, 16},
      {ID_PREVIEW_GRID, 15},        {ID_PREVIEW_MARGINS, 8},       {ID_PREVIEW_ALIGN_LEFT, 18},
      {ID_PREVIEW_ALIGN_RIGHT, 19}, {ID_PREVIEW_ALIGN_TOP, 20},    {ID_PREVIEW_ALIGN_BOTTOM, 21},
      {ID_PREVIEW_SAME_SIZE, 22},   {ID_PREVIEW_ADD_PICTURE, 23},  {ID_PREVIEW_GROUP, 24},
      {ID_PREVIEW_UNGROUP, 25}};
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 26, 0);
  // The position in the list is the distance from the first icon: picture 0 is icon 6569 and
  // picture 24 is icon 6593. The order must stay as it is, since kPictured refers to it by number.
  for (UINT i = 0; i < 26; ++i) m_images.Add(LoadIcon(nullptr, 6569 + i));
  for (CToolBar* bar : {&m_mainToolBar, &m_editToolBar}) {
    bar->SetImageList(&m_images);
    // A button without an entry in kPictured is passed over and keeps its own image. That holds
    // for the placeholders, which are handled after this loop.
    for (int b = 0; b < bar->GetButtonCount(); ++b) {
      UINT id, style;
      int image;
      bar->GetButtonInfo(b, id, style, image);
      for (const auto& [command, picture] : kPictured)
        if (command == id) bar->SetButtonInfo(b, id, style, picture);
    }
  }
  // For a separator the last argument is a width in pixels instead of a picture, so the first
  // button shrinks to nothing.
  m_mainToolBar.SetButtonInfo(0, ID_PREVIEW_SEPARATOR, TBBS_SEPARATOR, 0);
  m_editToolBar.SetButtonInfo(0, ID_PREVIEW_SEPARATOR, TBBS_SEPARATOR, 0);
  for (int i = 0; i < m_mainToolBar.GetButtonCount(); ++i)
    if (m_mainToolBar.GetItemID(i) == ID_PREVIEW_SEARCH_BOX) {
      // The search button becomes a gap 128 pixels wide, and the edit box is created over it. The
      // rectangle must be read after this line, or the box would get the size of a plain button.
      // The mode button of the other bar is made in the same way.
      m_mainToolBar.SetButtonInfo(i, ID_PREVIEW_SEARCH_BOX, TBBS_SEPARATOR, 128);
      CRect r;
      m_mainToolBar.GetItemRect(i, &r);
      m_searchBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, &m_mainToolBar, IDC_PREVIEW_SEARCH);
      m_searchBox.SetWindowText("Rechercher");
      // The box shows what to do; nothing is searched until the user types.
      m_searchText.Empty();
      m_searchChanged = true;
    }
  for (int i = 0; i < m_editToolBar.GetButtonCount(); ++i)
    if (m_editToolBar.GetItemID(i) == IDC_PREVIEW_MODE) {
      m_editToolBar.SetButtonInfo(i, IDC_PREVIEW_MODE, TBBS_SEPARATOR, 128);
      CRect r;
      m_editToolBar.GetItemRect(i, &r);
      m_modeButton.Create(kModeNames[m_mode], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, &m_editToolBar,
                          IDC_PREVIEW_MODE);
    }
}

namespace {

// The toolbar buttons' tool tips.
const std::pair<UINT, const char*> kToolTips[] = {
    {50024, "Enregistrer"},
    {50030, "Impression"},
    {50028, "Première Page"},
    {50027, "Page Précédente"},
    {50026, "Page Suivante"},
    {50029, "Dernière Page"},
    {50009, "Agrandissement"},
    {50010, "Réduction"},
    {50016, "Pleine Page"},
    {50050, "Echelle à largeur de page"},
    {50052, "Recherche Suivante"},
    {50053, "Recherche Précédente"},
    {50058, "Options"},
    {50025, "Fermer"},
    {50019, "Ajouter une Image"},
    {50022, "Grouper"},
    {50023, "Dégrouper"},
    {50011, "Aligner gauche"},
    {50012, "Aligner droit"},
    {50013, "Aligner haut"},
    {50014, "Aligner bas"},
    {50015, "Taille Identique"},
    {50001, "Snap"},
    {50002, "Grille"},
    {50003, "Marges"},
};

}  // namespace

CString CReportPreviewDialog::GetToolTipText(UINT command) {
  // A command without a text answers an empty string, and OnNotify then leaves the request to the
  // base class. The table is UTF-8, hence the conversion on the way out.
  for (const auto& [id, text] : kToolTips)
    if (id == command) return cp1252::FromUtf8(text).c_str();
  return CString();
}

BOOL CReportPreviewDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_GETDISPINFO) {
    const CString text = GetToolTipText(static_cast<UINT>(header->idFrom));
    if (!text.IsEmpty()) {
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      // szText has a fixed length. snprintf cuts a longer text and still ends it with a zero.
      std::snprintf(info->szText, sizeof info->szText, "%s", text.GetString());
      if (result) *result = 0;
      return TRUE;
    }
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

CRect CReportPreviewDialog::GetCanvasRect() {
  // What is left of the client area once the status line, 20 pixels, and the toolbars are taken
  // off. Bars that are not visible take no room, and neither do those of a window that is itself
  // hidden. Without a window the rectangle is empty. The rulers are not counted here; RecalcLayout
  // takes their band off afterwards.
  CRect rect;
  if (!m_hWnd) return rect;
  GetClientRect(&rect);
  if (m_flags & PREVIEW_STATUS) rect.bottom -= 20;
  for (CToolBar* bar : {&m_mainToolBar, &m_editToolBar})
    if (bar->m_hWnd && bar->IsWindowVisible()) {
      CRect r;
      bar->GetWindowRect(&r);
      ScreenToClient(&r);
      rect.top = std::max(rect.top, r.bottom);
    }
  return rect;
}

void CReportPreviewDialog::ShowCaption(bool show) {
  if (!m_hWnd) return;
  if (show) {
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    SetIcon(LoadIcon(AfxGetResourceHandle(), 6021), TRUE);
  } else {
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  }
  // Another size first, so that the layout is made again whatever it was.
  CRect client;
  GetClientRect(&client);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width() + 1, client.Height() + 1));
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

INT_PTR CReportPreviewDialog::DoModal() {
  // Runs a window that has already been created, unlike the usual DoModal, and answers -1 if there
  // is none.
  if (!m_hWnd) return -1;
  ShowWindow(SW_SHOW);
  // Made again now that the window is shown: GetCanvasRect counts visible toolbars, and none of
  // them was visible while the window was hidden.
  RecalcLayout();
  m_editor.SetFocus();
  m_editor.OnKeyNavigate(VK_TAB);
  // Window handles only: Fermer deletes the document while the loop runs.
  const HWND self = m_hWnd, canvas = m_editor.m_hWnd;
  // Sees the messages of the loop first; true means the message has been dealt with and goes no
  // further.
  const auto own = [self, canvas](MSG& msg) {
    if (!::IsWindow(self)) return false;
    const UINT m = msg.message;
    const bool button = (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK) || (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK);
    // A mouse button pressed outside the window is swallowed, which keeps the rest of the program
    // out of reach while the preview runs. Presses in the frame and caption lie inside the
    // window's rectangle and go through.
    if (button) {
      CRect window;
      ::GetWindowRect(self, &window);
      if (!window.PtInRect(msg.pt)) return true;
    }
    if (!canvas || !::IsWindow(canvas)) return false;
    // Tab goes straight to the canvas, whichever control has the focus, instead of moving between
    // the dialog's controls.
    if (m == WM_KEYDOWN && msg.wParam == VK_TAB) {
      ::SendMessage(canvas, WM_KEYDOWN, msg.wParam, msg.lParam);
      return true;
    }
    // Focus that has left the window is brought back to the canvas. Focus on a child, such as the
    // search box, is left alone so that the user can type there.
    HWND focus = ::GetFocus();
    if (focus != self && !::IsChild(self, focus)) ::SetFocus(canvas);
    return false;
  };
  // Fermer deletes the document: nothing of it is read after the loop.
  return RunModalLoop(m_hWnd, own, true);
}

void CReportPreviewDialog::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // The toolbars one under the other at the top.
  int y = 0;
  // The bars must be placed before GetCanvasRect is asked, as it reads their bottom edges from the
  // screen.
  for (CToolBar* bar : {&m_mainToolBar, &m_editToolBar})
    if (bar->m_hWnd) {
      bar->SetWindowPos(nullptr, 0, y, client.Width(), 26, SWP_NOZORDER);
      y += 26;
    }
  if (m_editor.m_hWnd) {
    CRect canvas = GetCanvasRect();
    if (m_flags & PREVIEW_RULER) {
      // The rulers take a band at the top and the left of the canvas area, and the corner box
      // fills the square where they meet. The canvas then starts after the band on both sides,
      // which lines its origin up with the start of both rulers.
      constexpr int band = 24;
      if (m_horzRuler.m_hWnd)
        m_horzRuler.MoveWindow(canvas.left + band, canvas.top, std::max(0, canvas.Width() - band), band);
      if (m_vertRuler.m_hWnd)
        m_vertRuler.MoveWindow(canvas.left, canvas.top + band, band, std::max(0, canvas.Height() - band));
      if (m_cornerBox.m_hWnd) m_cornerBox.MoveWindow(canvas.left, canvas.top, band, band);
      canvas.left += band;
      canvas.top += band;
    }
    m_editor.MoveWindow(&canvas);
    if (m_editor.m_unit == UNIT_PIXEL) m_editor.ApplyPaperSize();
  }
  if (m_flags & PREVIEW_STATUS) {
    // The same 20 pixels that GetCanvasRect keeps free; one value must not change without the
    // other.
    const int top = client.bottom - 20 + 2;
    m_zoomField.MoveWindow(0, top, 64, 16);
    m_pageField.MoveWindow(64, top, 80, 16);
    m_cursorField.MoveWindow(144, top, 80, 16);
    // The three fixed fields take 64 + 80 + 80 = 224 pixels and 32 stay free at the right. A
    // client width of 1000 leaves 744: all for the state text, or 372 each for text and progress
    // bar. With an odd rest the bar takes the extra pixel.
    const int rest = std::max(0, client.right - 32 - 224);
    if (m_progressShown) {
      m_stateField.MoveWindow(224, top, rest / 2, 16);
      m_progress.MoveWindow(224 + rest / 2, top, rest - rest / 2, 16);
    } else {
      m_stateField.MoveWindow(224, top, rest, 16);
    }
  }
  if (m_editor.m_hWnd) {
    // Every layout hands the keyboard back to the canvas, also when it was caused by a resize or
    // by the progress bar.
    m_editor.SetFocus();
    m_editor.RedrawWindow();
  }
}

void CReportPreviewDialog::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  // A script that lays the window out itself replaces the relayout.
  if (m_owner && m_owner->OnSize(this)) return;
  RecalcLayout();
}

void CReportPreviewDialog::RefreshObject(CDiagramEntity* obj) {
  // Without an object the whole window is redrawn.
  if (obj) m_editor.RedrawObject(obj);
  else if (m_hWnd) RedrawWindow();
}

void CReportPreviewDialog::Save() {
  // The owner does the actual saving. Without one, this just clears the mark on the shown page, so
  // that no question follows.
  if (m_owner) m_owner->OnSave(this);
  const int shown = m_editor.m_shownPage;
  if (shown >= 1 && shown <= GetPageCount()) m_editor.GetPage(shown)->SetModified(FALSE);
}

void CReportPreviewDialog::Close() {
  // The client can refuse the closing, and is asked before the user is. OnClosed comes once
  // nothing can stop it any more, while the document and its window still exist.
  if (m_client && !m_client->OnClosing(this)) return;
  const int shown = m_editor.m_shownPage;
  // Only a page that holds edits asks; with no script to hand them to,
  // there is nothing to save and nothing to ask.
  if (m_owner && shown >= 1 && shown <= GetPageCount() && m_editor.GetPage(shown)->IsModified()) {
    const int answer = ShowMessageBox("Voulez vous enregister les modifications avant de fermer ?",
                                      "Information Modification ?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    if (answer == IDYES) Save();
  }
  if (m_client) m_client->OnClosed(this);
  if (m_hWnd) {
    EndDialog(2);
    // The end of a modal run of the document's own, which it outlives.
    ::EndDialog(m_hWnd, 2);
  }
  // This deletes the document, so it must stay the last statement: no member may be read after it,
  // and callers of Close must not touch the object either.
  CloseDocument(this);
}

void CReportPreviewDialog::OnClose() { Close(); }

void CReportPreviewDialog::OnCancel() {
  // Escape never closes the document.
  m_editor.CancelInput();
}

void CReportPreviewDialog::OnTimer(UINT_PTR id) {
  // The owner's answer decides: a tick it has handled stops here, any other goes on to the default
  // handling.
  if (m_owner && m_owner->OnTimer(this, static_cast<int>(id))) return;
  CWnd::Default();
}

void CReportPreviewDialog::OnDestroy() {
  // Before the base class, while the window still has its position and size to be read.
  SavePlacement();
  CResizingDialog::OnDestroy();
}

BOOL CReportPreviewDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Toolbar buttons, canvas menus and keys all end here as command ids. The page number and the
  // count are read once, before a command changes them.
  const UINT id = LOWORD(wParam);
  const int shown = m_editor.m_shownPage, count = GetPageCount();
  switch (id) {
    case ID_PREVIEW_SAVE: {
      CMenu menu;
      menu.CreatePopupMenu();
      menu.AppendMenu(MF_STRING, ID_PREVIEW_SAVE, "Enregistrer");
      menu.AppendMenu(MF_STRING, ID_PREVIEW_SAVE_AS, "Enregistrer Sous");
      CPoint p;
      GetCursorPos(&p);
      // TPM_RETURNCMD with TPM_NONOTIFY makes the menu answer the choice instead of sending it as
      // a command. That matters here: the first entry has the id of the button itself, and as a
      // command it would open this menu again. A dismissed menu answers 0 and nothing happens.
      const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, this);
      if (chosen == ID_PREVIEW_SAVE) Save();
      else if (chosen == ID_PREVIEW_SAVE_AS) Export();
      return TRUE;
    }
    case ID_PREVIEW_SAVE_AS: Export(); return TRUE;
    case ID_PREVIEW_OPTIONS: {
      CMenu mode, search, menu;
      mode.CreatePopupMenu();
      // The tick follows the design mode and not m_mode, so the first entry is also ticked in mode
      // 2.
      mode.AppendMenu(MF_STRING | (m_editor.m_designMode ? 0 : MF_CHECKED), ID_PREVIEW_MODE_VIEW, kModeNames[0]);
      mode.AppendMenu(MF_STRING | (m_editor.m_designMode ? MF_CHECKED : 0), ID_PREVIEW_MODE_IMAGE, kModeNames[1]);
      mode.AppendMenu(MF_STRING | (m_editor.m_autoFitFonts ? MF_CHECKED : 0), ID_PREVIEW_FIT_FONTS,
                      "Ajustement Automatique Taille Fonte");
      search.CreatePopupMenu();
      search.AppendMenu(MF_STRING | (m_matchCase ? MF_CHECKED : 0), ID_PREVIEW_MATCH_CASE, "Respect de la case");
      search.AppendMenu(MF_STRING | (m_wholeText ? MF_CHECKED : 0), ID_PREVIEW_WHOLE_TEXT, "Mot entier uniquement");
      menu.CreatePopupMenu();
      // Detach gives the submenu's handle up to the menu it is appended to, which destroys it
      // along with itself. Without it, the local object's destructor would destroy the same handle
      // as well.
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mode.Detach()), "Mode");
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(search.Detach()), "Recherche");
      CPoint p;
      GetCursorPos(&p);
      switch (menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, this)) {
        case ID_PREVIEW_MODE_VIEW: SetMode(0); break;
        case ID_PREVIEW_MODE_IMAGE: SetMode(1); break;
        case ID_PREVIEW_FIT_FONTS:
          m_editor.m_autoFitFonts = m_editor.m_autoFitFonts ? 0 : 1;
          m_editor.ApplyLabelFlagToAll();
          break;
        // The kept results were found under the old rule. Setting m_searchChanged makes the next
        // search build them again, and the whole text option does the same.
        case ID_PREVIEW_MATCH_CASE: m_matchCase = !m_matchCase; m_searchChanged = true; break;
        case ID_PREVIEW_WHOLE_TEXT: m_wholeText = !m_wholeText; m_searchChanged = true; break;
        default: break;
      }
      return TRUE;
    }
    case ID_PREVIEW_PRINT: Print(true); return TRUE;
    // The page commands do nothing at the ends of the document. In particular, a command that
    // would lead to the page already shown does not redraw it.
    case ID_PREVIEW_FIRST: if (shown != 1) GotoPage(1); return TRUE;
    case ID_PREVIEW_PREVIOUS: if (shown >= 2) GotoPage(shown - 1); return TRUE;
    case ID_PREVIEW_NEXT: if (shown < count) GotoPage(shown + 1); return TRUE;
    case ID_PREVIEW_LAST: if (shown != count) GotoPage(count); return TRUE;
    case ID_PREVIEW_ZOOM_IN: m_editor.SetZoom(m_editor.GetZoom() + m_editor.m_zoomStep); UpdateStatus(); return TRUE;
    case ID_PREVIEW_ZOOM_OUT: m_editor.SetZoom(m_editor.GetZoom() - m_editor.m_zoomStep); UpdateStatus(); return TRUE;
    case ID_PREVIEW_FIT_PAGE: m_editor.ZoomToFitObjects(); UpdateStatus(); return TRUE;
    case ID_PREVIEW_FIT_WIDTH: m_editor.ZoomToFitWidth(); UpdateStatus(); return TRUE;
    case ID_PREVIEW_SEARCH_NEXT: Search(true); return TRUE;
    case ID_PREVIEW_SEARCH_PREVIOUS: Search(false); return TRUE;
    case ID_PREVIEW_CLOSE: Close(); return TRUE;
    case ID_PREVIEW_PAGE_MARGINS: EditPageMargins(); return TRUE;
    case ID_PREVIEW_SNAP: m_editor.m_snapToGrid = !m_editor.m_snapToGrid; return TRUE;
    case ID_PREVIEW_GRID: m_editor.m_gridVisible = !m_editor.m_gridVisible; m_editor.RedrawWindow(); return TRUE;
    case ID_PREVIEW_MARGINS:
      m_editor.m_marginsVisible = !m_editor.m_marginsVisible;
      m_editor.RedrawWindow();
      return TRUE;
    // Goes round the modes: 0, 1, 2 and back to 0.
    case IDC_PREVIEW_MODE: SetMode((m_mode + 1) % 3); return TRUE;
    // The editing commands of the edit toolbar, the canvas menus and keys.
    case ID_PREVIEW_ALIGN_LEFT: m_editor.LeftAlignSelected(); return TRUE;
    case ID_PREVIEW_ALIGN_RIGHT: m_editor.RightAlignSelected(); return TRUE;
    case ID_PREVIEW_ALIGN_TOP: m_editor.TopAlignSelected(); return TRUE;
    case ID_PREVIEW_ALIGN_BOTTOM: m_editor.BottomAlignSelected(); return TRUE;
    case ID_PREVIEW_SAME_SIZE: m_editor.MakeSameSizeSelected(); return TRUE;
    case 50004: StartDrawing(new CReportEntityLabel); return TRUE;
    case 50005: StartDrawing(new CReportEntityEllipse); return TRUE;
    case 50006: StartDrawing(new CReportEntityLine); return TRUE;
    case 50007: StartDrawing(new CReportEntityBox); return TRUE;
    case 50008: StartDrawing(new CReportEntityField); return TRUE;
    case ID_PREVIEW_ADD_PICTURE:
      // The picture button can be pressed in any mode, so the window is switched to mode 1 before
      // the drawing starts.
      SetMode(1);
      StartDrawing(new CReportEntityPicture);
      return TRUE;
    case 50017:
      // Properties, like duplication below, need exactly one selected object. GetPage is called
      // with its class name because the report editor's own GetPage takes a page number, while
      // this one answers the page being edited.
      if (m_editor.m_designMode && m_editor.CDiagramEditor::GetPage() && m_editor.CDiagramEditor::GetPage()->GetSelectCount() == 1)
        m_editor.ShowSelectedProperties();
      return TRUE;
    case 50020: m_editor.DeleteAllSelected(); return TRUE;
    case 50021:
      if (m_editor.CDiagramEditor::GetPage() && m_editor.CDiagramEditor::GetPage()->GetSelectCount() == 1) m_editor.DuplicateSelected();
      return TRUE;
    case ID_EDIT_COPY: m_editor.Copy(); return TRUE;
    case ID_EDIT_CUT: m_editor.Cut(); return TRUE;
    case ID_EDIT_PASTE: m_editor.Paste(); return TRUE;
    case 57643: m_editor.Undo(); return TRUE;
    default: return CResizingDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CReportPreviewDialog::OnRdiHScroll(WPARAM position, LPARAM) {
  m_horzRuler.SetScrollOffset(static_cast<int>(position));
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiVScroll(WPARAM position, LPARAM) {
  m_vertRuler.SetScrollOffset(static_cast<int>(position));
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiZoom(WPARAM zoom, LPARAM) {
  // The zoom travels as a whole percentage: 150 becomes 1.5. Both rulers must get the same factor
  // as the canvas for their marks to match it.
  m_horzRuler.SetZoom(static_cast<int>(zoom) / 100.0);
  m_vertRuler.SetZoom(static_cast<int>(zoom) / 100.0);
  UpdateStatus();
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiNavigation(WPARAM key, LPARAM) {
  // Page Up and Page Down from the canvas; on the first and the last page they have no effect.
  const int shown = m_editor.m_shownPage;
  if (key == VK_PRIOR && shown > 1) GotoPage(shown - 1);
  else if (key == VK_NEXT && shown < GetPageCount()) GotoPage(shown + 1);
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiMouse(WPARAM point, LPARAM mode) {
  // A null point means there is no position to show, and -1 takes that place in both rulers.
  // Otherwise the parameter is the address of the sender's point, so the message has to be sent
  // and not posted.
  if (point) {
    // The rulers start where the canvas does: its client point is theirs.
    const CPoint p = *reinterpret_cast<const CPoint*>(point);
    m_horzRuler.SetMarker(p.x, static_cast<int>(mode));
    m_vertRuler.SetMarker(p.y, static_cast<int>(mode));
  } else {
    m_horzRuler.SetMarker(-1, 0);
    m_vertRuler.SetMarker(-1, 0);
  }
  // Built from the rulers after their markers have moved, so the text is in the unit the rulers
  // show.
  m_cursorText = m_horzRuler.GetPositionText() + "/" + m_vertRuler.GetPositionText();
  if (m_cursorField.m_hWnd) m_cursorField.SetWindowText(m_cursorText);
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiUnit(WPARAM unit, LPARAM) {
  SetUnit(static_cast<int>(unit));
  return 0;
}
LRESULT CReportPreviewDialog::OnEditorMeasurement(WPARAM unit, LPARAM) {
  // The unit confirmed in a grid's dialog becomes the window's, entry for
  // entry, as if chosen in the corner box; another value changes nothing.
  switch (static_cast<int>(unit)) {
    case GRID_UNIT_PIXELS: SetUnit(RULER_PIXELS); break;
    case GRID_UNIT_INCHES: SetUnit(RULER_INCHES); break;
    case GRID_UNIT_CENTIMETERS: SetUnit(RULER_CENTIMETRES); break;
    default: break;
  }
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiMoved(WPARAM, LPARAM) {
  m_editor.RedrawWindow();
  return 0;
}
LRESULT CReportPreviewDialog::OnRdiCloseReport(WPARAM, LPARAM) {
  if (m_owner) m_owner->OnCloseReport(this);
  return 0;
}

namespace {
CDiagramEntity* EventObject(LPARAM object) { return reinterpret_cast<CDiagramEntity*>(object); }
// The object and the text being typed, or false without an open input.
bool TypedInput(LPARAM pair, CDiagramEntity*& obj, CString& text) {
  // The text is read from the control only if its window exists; otherwise the caller's string
  // stays as it came in, empty in both handlers. obj is set just when the answer is true.
  const auto* input = reinterpret_cast<const InputPair*>(pair);
  if (!input || !input->control || !input->object) return false;
  obj = input->object;
  if (input->control->m_hWnd) input->control->GetWindowText(text);
  return true;
}
}  // namespace

// A click goes to the script that owns the document, else to the template
// report that drew it.
LRESULT CReportPreviewDialog::OnRdiClickObject(WPARAM, LPARAM object) {
  // The owner goes first and is told even when the object is null; the client hears of it just
  // when there is no owner and an object was really hit.
  if (m_owner) m_owner->OnClickObject(this, EventObject(object));
  else if (m_client && object) m_client->OnClickObject(this, EventObject(object));
  return 0;
}
// A script that handles the typing itself replaces the in-place input.
LRESULT CReportPreviewDialog::OnRdiInputObject(WPARAM, LPARAM object) {
  CDiagramEntity* obj = EventObject(object);
  if (!obj) return 0;
  // Taken before the owner is called. If its event destroys the object, life expires and the
  // pointer is not used again.
  const std::weak_ptr<void> life = obj->Watch();
  if (m_owner && m_owner->OnInputObject(this, obj)) return 1;
  // The script's event may have emptied or reloaded the window.
  if (life.expired()) return 1;
  m_editor.StartInputEdit(obj, -1, -1);
  return 1;
}
// Without a script owning the document, every text typed in place is
// kept; with one, the script's answer accepts or refuses it.
LRESULT CReportPreviewDialog::OnRdiInputChange(WPARAM, LPARAM pair) {
  CDiagramEntity* obj = nullptr;
  CString text;
  if (!TypedInput(pair, obj, text)) return 0;
  return !m_owner || m_owner->OnInputChange(this, obj, text) ? 1 : 0;
}
LRESULT CReportPreviewDialog::OnRdiInputSave(WPARAM, LPARAM pair) {
  CDiagramEntity* obj = nullptr;
  CString text;
  if (!TypedInput(pair, obj, text)) return 0;
  return !m_owner || m_owner->OnInputSave(this, obj, text) ? 1 : 0;
}
LRESULT CReportPreviewDialog::OnRdiMouseOver(WPARAM, LPARAM object) {
  return m_owner && m_owner->OnMouseOverObject(this, EventObject(object)) ? 1 : 0;
}
LRESULT CReportPreviewDialog::OnRdiMouseLeave(WPARAM, LPARAM object) {
  return m_owner && m_owner->OnMouseLeaveObject(this, EventObject(object)) ? 1 : 0;
}
void CReportPreviewDialog::OnContextMenu(CWnd*, CPoint) {
  if (m_owner) m_owner->OnContextMenu(this);
}

void CReportPreviewDialog::StartDrawing(CDiagramEntity* templateObject) {
  // Marked dockable before the editor gets it, whatever its kind. The template passes to the
  // editor and nothing here deletes it.
  templateObject->SetDockable(TRUE);
  m_editor.StartDrawingObject(templateObject);
}

// -------------------------------------------------------------- search

void CReportPreviewDialog::SetSearchText(const CString& text) {
  // The text is kept in m_searchText as well as in the box, so a search also works in a window
  // that has no toolbar.
  if (m_searchBox.m_hWnd) m_searchBox.SetWindowText(text);
  m_searchText = text;
  m_searchChanged = true;
}

void CReportPreviewDialog::Search(bool forward) {
  // What the user typed since the last search starts a new one.
  if (m_searchBox.m_hWnd && m_searchBox.m_textChanged && !m_searchBox.m_hintShown) {
    m_searchBox.GetWindowText(m_searchText);
    m_searchBox.m_textChanged = false;
    m_searchChanged = true;
  }
  if (m_searchText.IsEmpty()) return;
  // Applied to the wanted text and to each label alike, so that both sides are in lower case
  // unless the case matters.
  auto fold = [this](CString s) {
    if (!m_matchCase) s.MakeLower();
    return s;
  };
  // A changed text or option builds the list of hits once, as pairs of page and index in reading
  // order of the pages. Later calls just step through that list. The flag is cleared at once, so
  // an unsuccessful search is not run again until something changes.
  if (m_searchChanged) {
    m_searchChanged = false;
    m_results.clear();
    const CString wanted = fold(m_searchText);
    for (int p = 1; p <= GetPageCount(); ++p) {
      CDiagramEntityContainer* page = m_editor.GetPage(p);
      for (int i = 0; i < page->GetSize(); ++i) {
        CDiagramEntity* obj = page->ReadAt(i);
        if (!obj || obj->GetType() != "report_label") continue;
        const CString text = fold(obj->GetText());
        // The whole text option compares the label's entire text: "Total" then does not match a
        // label that reads "Total HT", while the plain search finds it there.
        if (m_wholeText ? text == wanted : text.Find(wanted) >= 0) m_results.emplace_back(p, i);
      }
    }
    if (m_results.empty()) {
      SetStateText("Aucune occurence trouvée ..."_w);
      ShowMessageBox("Aucun résultat trouvé ..."_w, "Information Recherche", MB_OK | MB_ICONINFORMATION);
      return;
    }
    // A new search starts at the end it comes from: forward at the first hit, backward at the
    // last.
    m_currentResult = forward ? 0 : static_cast<int>(m_results.size()) - 1;
  } else if (forward) {
    // The search does not go round. With three hits and the third on view, going forward stays at
    // index 2 and says so; going backward stops at index 0 in the same way.
    if (m_currentResult + 1 >= static_cast<int>(m_results.size())) {
      m_currentResult = static_cast<int>(m_results.size()) - 1;
      ShowMessageBox("Plus aucun résultat dans ce sens ..."_w, "Information Recherche", MB_OK | MB_ICONINFORMATION);
      return;
    }
    ++m_currentResult;
  } else {
    if (m_currentResult - 1 < 0) {
      m_currentResult = 0;
      ShowMessageBox("Plus aucun résultat dans ce sens ..."_w, "Information Recherche", MB_OK | MB_ICONINFORMATION);
      return;
    }
    --m_currentResult;
  }
  const auto [page, index] = m_results[m_currentResult];
  // Deselected before the page changes, so that no selection stays behind. GotoPage may ask about
  // saving the page being left, and the hit is selected once its page is on view.
  m_editor.UnselectAll();
  GotoPage(page);
  if (CDiagramEntity* obj = m_editor.GetPage(page)->GetAt(index)) {
    m_editor.GetPage(page)->Select(obj, TRUE);
    if (m_editor.m_hWnd) m_editor.EnsureVisible(obj);
  }
  CString status;
  if (m_results.size() == 1) status = "1 occurence trouvée"_w;
  else status.Format("%-d/%-d occurences trouvées"_w, m_currentResult + 1, static_cast<int>(m_results.size()));
  SetStateText(status);
}

// -------------------------------------------------------- the open list

CArrayReportPreviewDialog& OpenPreviews() {
  // The application's list when it has one, else a list of this function's own. Every opening and
  // closing must go through here, so that a document is looked for in the list it was added to.
  static CArrayReportPreviewDialog own;
  CWinApp* app = AfxGetApp();
  CArrayReportPreviewDialog* list = app ? app->GetPreviewDialogs() : nullptr;
  return list ? *list : own;
}

void CloseDocument(CReportPreviewDialog* doc) {
  // A true answer from RemoveDialog means that the list has dealt with the document; one the list
  // did not hold is deleted here. Null is ignored.
  if (doc && !OpenPreviews().RemoveDialog(doc)) delete doc;
}

// ------------------------------------------------------- entry points

CReportPreviewDialog* DocOpen(HWND parent, const char* title) {
  CWnd* parentWnd = parent ? CWnd::FromHandle(parent) : nullptr;
  auto* doc = new CReportPreviewDialog(parentWnd, PREVIEW_ALL);
  // A window that cannot be made leaves nothing behind: the document is deleted and has not yet
  // entered the open list, and the caller gets null.
  if (!doc->Create(IDD_REPORT_PREVIEW, parentWnd)) {
    delete doc;
    return nullptr;
  }
  doc->SetWindowText(title ? title : "");
  doc->ShowWindow(SW_SHOW);
  doc->CenterOnScreen();
  OpenPreviews().Add(doc);
  return doc;
}

CReportPreviewDialog* DocOpenWindowless(const char* title) {
  auto* doc = new CReportPreviewDialog(nullptr, PREVIEW_ALL);
  // OnInitDialog, which applies the paper size for a document with a window, does not run here.
  // Without this call the default paper would have no dimensions applied for the margins and
  // positions that follow.
  doc->GetEditor().ApplyPaperSize();
  OpenPreviews().Add(doc);
  return doc;
}

void DocPrint(CReportPreviewDialog* doc, int showDialog) {
  if (doc) doc->Print(showDialog != 0);
}

int DocWritePdfAndClose(CReportPreviewDialog* doc, const char* path, CString* error) {
  if (!doc) return 0;
  // The document is closed whether or not the file could be written, so the caller must not use
  // the pointer afterwards. Unlike Close, this asks neither the client nor the user.
  const bool written = doc->ExportPdf(path ? path : "", false);
  // Read before CloseDocument, since the error text belongs to the document. On success the
  // caller's string is left alone.
  if (!written && error) *error = doc->GetLastError();
  if (doc->HasWindow()) doc->EndDialog(2);
  CloseDocument(doc);
  return written ? 1 : 0;
}

void DocSetPageOrientation(CReportPreviewDialog* doc, int orientation) {
  if (doc) doc->SetPageOrientation(orientation);
}

int DocWrite(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* text) {
  // Answers the bottom edge of the text, or 0 without a document. A null text is written as an
  // empty one.
  return doc ? doc->WriteLabel(left, top, right, bottom, text ? text : "") : 0;
}

int DocWriteBox(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* text) {
  return doc ? doc->WriteBoxLabel(left, top, right, bottom, text ? text : "") : 0;
}

// The answer is 0 in any case; the measured size is reached through the RENDERWIDTH and
// RENDERHEIGHT codes in a following call.
int DocRender(CReportPreviewDialog* doc, const char* text) { return doc ? doc->RenderText(text ? text : "") : 0; }

int DocPicture(CReportPreviewDialog* doc, int left, int top, int right, int bottom, const char* file) {
  return doc ? doc->Picture(left, top, right, bottom, file ? file : "") : 0;
}

CString DocGetSection(CReportPreviewDialog* doc) { return doc ? doc->GetSection() : CString(); }

CString DocGetObjectText(CReportPreviewDialog* doc, int number) {
  // Numbers run from 0 to one less than the size of m_master; outside that range, or without a
  // document, the text is empty.
  if (!doc || number < 0 || number >= doc->GetEditor().m_master.GetSize()) return CString();
  return doc->GetEditor().GetObjectText(number);
}
