// The pdf library (PDF files written with libharu, placed in centimetres
// from the page's top-left corner) and the xls library (Excel 97 workbooks
// through the system's BIFF8 writer). Documents, pages, fonts, workbooks,
// worksheets and cells are typed handles: a document freed by pdf.SaveAs
// or a workbook closed by xls.Close takes its handles with it.
#include <hpdf.h>

#include <cmath>
#include <memory>

#include "lua/LuaHandles.h"
#include "lua/LuaLibraries.h"
#include "lua/LuaMachine.h"
#include "platform/UserInterface.h"
#include "print/XlsWorkbook.h"

namespace {

// ------------------------------------------------------------------ pdf

constexpr double kPointsPerCm = 72.0 / 2.54;

// Owns one libharu document. HPDF_Free also releases its pages, fonts and images, so this runs
// either when pdf.SaveAs erases the object or when the machine releases what it keeps.
struct ScriptPdf : LuaOwned {
  HPDF_Doc doc = nullptr;
  ~ScriptPdf() override {
    if (doc) HPDF_Free(doc);
  }
};

// libharu calls this while one of its functions is failing. It returns normally instead of raising
// a Lua error, so control goes back through the library and the failing call then returns to its
// caller. The first number is shown in hexadecimal, the second in decimal.
void HPDF_STDCALL PdfError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  CString text;
  text.Format("PDF ERROR: error_no=%04X, detail_no=%d", static_cast<unsigned>(error), static_cast<int>(detail));
  ShowMessageBox(text, "", MB_OK);
}

// The final false refuses nil, so the callers below use the result without testing it.
HPDF_Doc PdfDoc(lua_State* L, int i) {
  return static_cast<HPDF_Doc>(CheckHandle(L, i, LuaHandleKind::PdfDocument, "pdf document", false));
}
HPDF_Page PdfPage(lua_State* L, int i) {
  return static_cast<HPDF_Page>(CheckHandle(L, i, LuaHandleKind::PdfPage, "pdf page", false));
}

// The errors of one call are shown once each; the script goes on.
void Reset(HPDF_Doc doc) {
  // libharu keeps an error in the document until it is reset, and that would make later calls fail
  // as well.
  if (doc) HPDF_ResetError(doc);
}
// A page handle carries its document as owner, set in PdfAddPage; this is how the page functions
// reach the document from the page alone.
HPDF_Doc PageDoc(lua_State* L, int i) { return static_cast<HPDF_Doc>(ToHandle(L, i, LuaHandleKind::PdfPage)->owner); }

// One inch is 2.54 cm or 72 points, so 2 cm gives about 56.69 points. On an A4 page 841.89 points
// high, FromTop turns the same 2 cm into about 785.20. A value that is not a number reads as 0.
HPDF_REAL Cm(lua_State* L, int i) { return static_cast<HPDF_REAL>(lua_tonumber(L, i) * kPointsPerCm); }
// A distance from the top of the page, as PDF's distance from the bottom.
HPDF_REAL FromTop(HPDF_Page page, lua_State* L, int i) { return HPDF_Page_GetHeight(page) - Cm(L, i); }

// The page functions: exactly `count` arguments, the page first; the
// errors of the call are shown once each and the script goes on.
template <int count, void (*Draw)(lua_State*, HPDF_Page)>
int PageCall(lua_State* L) {
  // The count is checked here once, so the drawing functions can read their arguments by fixed
  // index. It includes the page: PageCall<3, PageLineTo> means the page, x and y.
  CheckArgs(L, lua_gettop(L) == count);
  HPDF_Page page = PdfPage(L, 1);
  Draw(L, page);
  // Runs after Draw so that an error raised by this call does not block the next one. The page is
  // still at index 1, since the drawing functions leave the arguments in place.
  Reset(PageDoc(L, 1));
  return 0;
}

int PdfNew(lua_State* L) {
  CLuaVirtualMachine* vm = GetMachine(L);
  // The owner exists before the document does, so the document is freed if a later step throws
  // before the machine has taken it.
  auto owned = std::make_unique<ScriptPdf>();
  owned->doc = HPDF_New(PdfError, vm ? vm->m_parent : nullptr);
  // The script gets nil when libharu cannot create a document; the empty owner is dropped on
  // return.
  if (!owned->doc) {
    lua_pushnil(L);
    return 1;
  }
  HPDF_SetCompressionMode(owned->doc, HPDF_COMP_ALL);
  HPDF_SetPageMode(owned->doc, HPDF_PAGE_MODE_USE_OUTLINE);
  // The raw pointer is copied out first because the next line moves the owner away.
  HPDF_Doc doc = owned->doc;
  vm->m_owned.push_back(std::move(owned));
  // The document is its own owner, so InvalidateHandles on it empties this handle together with
  // those of its pages and fonts.
  PushHandle(L, LuaHandleKind::PdfDocument, doc, doc);
  return 1;
}

int PdfSaveAs(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 2);
  HPDF_Doc doc = PdfDoc(L, 1);
  const CString file = ArgText(L, 2);
  // A failed save is shown by PdfError and does not raise. The document is released below in
  // either case, so a script must start again from pdf.New.
  HPDF_SaveToFile(doc, file);
  // The document and its pages are gone: their handles are refused now.
  InvalidateHandles(L, doc);
  CLuaVirtualMachine* vm = GetMachine(L);
  // m_owned mixes the objects of several libraries, hence the dynamic_cast before the document is
  // compared.
  for (auto it = vm->m_owned.begin(); it != vm->m_owned.end(); ++it)
    if (auto* p = dynamic_cast<ScriptPdf*>(it->get()); p && p->doc == doc) {
      // Erasing destroys the ScriptPdf, which calls HPDF_Free. The handles were emptied before
      // this, so none is left pointing into freed memory. The erase also invalidates the iterator,
      // so the loop has to stop here.
      vm->m_owned.erase(it);
      break;
    }
  return 0;
}

int PdfAddPage(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 1);
  HPDF_Doc doc = PdfDoc(L, 1);
  // The document is stored as the page's owner; both PageDoc and the emptying of handles in
  // PdfSaveAs depend on it.
  PushHandle(L, LuaHandleKind::PdfPage, HPDF_AddPage(doc), doc);
  Reset(doc);
  return 1;
}

int PdfGetFont(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 2);
  HPDF_Doc doc = PdfDoc(L, 1);
  // The 14 standard PDF fonts, which a viewer supplies itself, so no font file has to be loaded.
  static const char* const kFonts[] = {"Courier",        "Courier-Bold",     "Courier-Oblique",
                                       "Courier-BoldOblique", "Helvetica",   "Helvetica-Bold",
                                       "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman",
                                       "Times-Bold",     "Times-Italic",     "Times-BoldItalic",
                                       "Symbol",         "ZapfDingbats"};
  const CString name = ArgText(L, 2);
  // The match ignores case but passes on the spelling of the list: "helvetica-bold" gives
  // Helvetica-Bold. An unlisted name such as "Arial" falls back to Helvetica.
  const char* chosen = "Helvetica";
  for (const char* f : kFonts)
    if (name.CompareNoCase(f) == 0) chosen = f;
  PushHandle(L, LuaHandleKind::PdfFont, HPDF_GetFont(doc, chosen, "WinAnsiEncoding"), doc);
  Reset(doc);
  return 1;
}

void PageSetSize(lua_State* L, HPDF_Page page) {
  const CString size = ArgText(L, 2), orientation = ArgText(L, 3);
  // The match is on the exact text: only "A3" and "A5" leave the A4 default, and only "LANDSCAPE"
  // leaves portrait. FromTop reads the page height at each call, so the size should be set before
  // anything is placed.
  const HPDF_PageSizes sizes = size == "A3" ? HPDF_PAGE_SIZE_A3 : size == "A5" ? HPDF_PAGE_SIZE_A5 : HPDF_PAGE_SIZE_A4;
  HPDF_Page_SetSize(page, sizes, orientation == "LANDSCAPE" ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
}

void PageSetFontAndSize(lua_State* L, HPDF_Page page) {
  auto font = static_cast<HPDF_Font>(CheckHandle(L, 2, LuaHandleKind::PdfFont, "pdf font", false));
  // The size is read as an integer, so 10.5 becomes 10 points.
  HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(ArgInt(L, 3)));
}

void PageTextRect(lua_State* L, HPDF_Page page) {
  const CString text = ArgText(L, 6), align = ArgText(L, 7);
  // Only the first letter counts, in upper case: "CENTER" and "C" both centre. The empty test
  // comes first because an empty text has no first letter to read.
  const char first = align.IsEmpty() ? 'L' : align[0];
  const HPDF_TextAlignment alignment = first == 'C'   ? HPDF_TALIGN_CENTER
                                       : first == 'J' ? HPDF_TALIGN_JUSTIFY
                                       : first == 'R' ? HPDF_TALIGN_RIGHT
                                                      : HPDF_TALIGN_LEFT;
  HPDF_Page_BeginText(page);
  // Arguments 2 to 5 are left, top, right and bottom, not a width and height. On A4, a top of 2 cm
  // and a bottom of 4 cm become about 785.20 and 728.50 points, the top being the larger as PDF
  // counts upward. The null last argument means that the number of characters that fitted is not
  // asked for.
  HPDF_Page_TextRect(page, Cm(L, 2), FromTop(page, L, 3), Cm(L, 4), FromTop(page, L, 5), text, alignment, nullptr);
  HPDF_Page_EndText(page);
}

void PageTextOut(lua_State* L, HPDF_Page page) {
  const CString text = ArgText(L, 4);
  // libharu accepts text output only between BeginText and EndText. The vertical position given to
  // TextOut is the baseline, so the letters stand above that distance from the top.
  HPDF_Page_BeginText(page);
  HPDF_Page_TextOut(page, Cm(L, 2), FromTop(page, L, 3), text);
  HPDF_Page_EndText(page);
}

void PageDrawImage(lua_State* L, HPDF_Page page) {
  HPDF_Doc doc = PageDoc(L, 1);
  const CString file = ArgText(L, 2);
  // The ending is compared on exactly four characters, dot included, so "photo.jpg" is loaded
  // while "photo.jpeg" ends in "jpeg" and draws nothing.
  const CString end = file.GetLength() >= 4 ? file.Right(4) : CString();
  HPDF_Image image = nullptr;
  if (end.CompareNoCase(".JPG") == 0) image = HPDF_LoadJpegImageFromFile(doc, file);
  else if (end.CompareNoCase(".PNG") == 0) image = HPDF_LoadPngImageFromFile(doc, file);
  // libharu places an image by its lower left corner, so argument 4 is the distance from the page
  // top to the image's bottom edge. With 10 there and a height of 4, the image covers 6 to 10 cm.
  // A file that failed to load leaves a null image and is skipped.
  if (image) HPDF_Page_DrawImage(page, image, Cm(L, 3), FromTop(page, L, 4), Cm(L, 5), Cm(L, 6));
}

// Extends the current path from the point where PageMoveTo or the previous PageLineTo left it;
// nothing is visible until PageStroke.
void PageLineTo(lua_State* L, HPDF_Page page) { HPDF_Page_LineTo(page, Cm(L, 2), FromTop(page, L, 3)); }
void PageMoveTo(lua_State* L, HPDF_Page page) { HPDF_Page_MoveTo(page, Cm(L, 2), FromTop(page, L, 3)); }
// The width is in centimetres like the positions: 0.1 gives a line of about 2.83 points.
void PageSetLineWidth(lua_State* L, HPDF_Page page) { HPDF_Page_SetLineWidth(page, Cm(L, 2)); }
// Paints the path built so far and ends it, so the next line has to begin with PageMoveTo.
void PageStroke(lua_State*, HPDF_Page page) { HPDF_Page_Stroke(page); }

// The template arguments tie each script name to its exact argument count and its drawing
// function; a function that gains an argument needs its count raised here too.
const luaL_Reg kPdf[] = {
    {"New", PdfNew},
    {"SaveAs", PdfSaveAs},
    {"AddPage", PdfAddPage},
    {"GetFont", PdfGetFont},
    {"PageSetSize", PageCall<3, PageSetSize>},
    {"PageSetFontAndSize", PageCall<3, PageSetFontAndSize>},
    {"PageTextRect", PageCall<7, PageTextRect>},
    {"PageTextOut", PageCall<4, PageTextOut>},
    {"PageDrawImage", PageCall<6, PageDrawImage>},
    {"PageLineTo", PageCall<3, PageLineTo>},
    {"PageMoveTo", PageCall<3, PageMoveTo>},
    {"PageSetLineWidth", PageCall<2, PageSetLineWidth>},
    {"PageStroke", PageCall<1, PageStroke>},
    {nullptr, nullptr},
};

// ------------------------------------------------------------------ xls

struct ScriptXls : LuaOwned {
  // The address of the enclosing object, not of this member, is the owner under which the
  // workbook's handles are registered.
  CXlsWorkbook book;
};

// A worksheet handle designates (workbook, sheet number); a cell handle
// (worksheet, row, column). Both are small records the workbook keeps, so
// that their handles are emptied with it.
struct XlsSheetRef {
  ScriptXls* book;
  // The current place of the sheet, not a fixed identity: XlsAddWorksheet raises it when a sheet
  // is inserted at or before it.
  int sheet;
};
struct XlsCellRef {
  ScriptXls* book;
  // The cell keeps its own copy of the sheet number instead of pointing to a sheet record, so both
  // lists have to be renumbered on an insert.
  int sheet, row, column;
};
struct XlsRefs : LuaOwned {
  // Handles hold the raw address of a record. The unique_ptr keeps that address fixed when the
  // vector grows, which storing the records by value would not.
  std::vector<std::unique_ptr<XlsSheetRef>> sheets;
  std::vector<std::unique_ptr<XlsCellRef>> cells;
  // Identifies the workbook these records belong to; it does not own it.
  ScriptXls* book = nullptr;
};

// Finds the workbook's record lists, or creates them on first need, so there is one XlsRefs for a
// workbook.
XlsRefs* RefsOf(CLuaVirtualMachine* vm, ScriptXls* book) {
  for (auto& owned : vm->m_owned)
    if (auto* r = dynamic_cast<XlsRefs*>(owned.get()); r && r->book == book) return r;
  auto refs = std::make_unique<XlsRefs>();
  refs->book = book;
  XlsRefs* raw = refs.get();
  vm->m_owned.push_back(std::move(refs));
  return raw;
}

// With allowNil the result may be null, and those callers test for it; XlsSaveAs passes false and
// does not.
ScriptXls* Book(lua_State* L, int i, bool allowNil) {
  return static_cast<ScriptXls*>(CheckHandle(L, i, LuaHandleKind::XlsWorkbook, "xls workbook", allowNil));
}

void PushSheet(lua_State* L, ScriptXls* book, int sheet) {
  // Sheets count from 0, so a workbook with 2 sheets accepts 0 and 1; 2 and the -1 used for a
  // missing argument both give nil.
  if (sheet < 0 || sheet >= book->book.GetSheetCount()) {
    lua_pushnil(L);
    return;
  }
  XlsRefs* refs = RefsOf(GetMachine(L), book);
  // Asking again for a known sheet pushes its existing record, so two handles to one sheet share
  // one number and are renumbered once.
  for (auto& s : refs->sheets)
    if (s->sheet == sheet) {
      PushHandle(L, LuaHandleKind::XlsWorksheet, s.get(), book);
      return;
    }
  refs->sheets.push_back(std::make_unique<XlsSheetRef>(XlsSheetRef{book, sheet}));
  PushHandle(L, LuaHandleKind::XlsWorksheet, refs->sheets.back().get(), book);
}

XlsSheetRef* Sheet(lua_State* L, int i) {
  return static_cast<XlsSheetRef*>(CheckHandle(L, i, LuaHandleKind::XlsWorksheet, "xls worksheet", false));
}
XlsCellRef* Cell(lua_State* L, int i) {
  return static_cast<XlsCellRef*>(CheckHandle(L, i, LuaHandleKind::XlsCell, "xls cell", false));
}

int XlsNew(lua_State* L) {
  CLuaVirtualMachine* vm = GetMachine(L);
  auto owned = std::make_unique<ScriptXls>();
  ScriptXls* book = owned.get();
  vm->m_owned.push_back(std::move(owned));
  PushHandle(L, LuaHandleKind::XlsWorkbook, book, book);
  return 1;
}

int XlsSaveAs(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 2);
  ScriptXls* book = Book(L, 1, false);
  CString error;
  // A failed save shows a line in the message window and the script goes on. Unlike pdf.SaveAs,
  // this keeps the workbook open, so it can be changed and saved again until xls.Close.
  if (!book->book.Save(ArgText(L, 2), error)) AddErrorLine(L, error);
  return 0;
}

void ReleaseBook(lua_State* L, ScriptXls* book) {
  CLuaVirtualMachine* vm = GetMachine(L);
  // Handles are emptied before the erase destroys the workbook and the records they point to.
  InvalidateHandles(L, book);
  std::erase_if(vm->m_owned, [book](const std::unique_ptr<LuaOwned>& o) {
    auto* r = dynamic_cast<XlsRefs*>(o.get());
    // Removes both the workbook and its record lists. Lists left behind would keep a dead address
    // that a later workbook could match in RefsOf.
    return o.get() == book || (r && r->book == book);
  });
}

int XlsClose(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 1);
  // A nil workbook is accepted and does nothing.
  if (ScriptXls* book = Book(L, 1, true)) ReleaseBook(L, book);
  return 0;
}

int XlsAddWorksheet(lua_State* L) {
  CheckArgs(L, lua_gettop(L) >= 1);
  ScriptXls* book = Book(L, 1, true);
  if (!book) {
    lua_pushnil(L);
    return 1;
  }
  int sheet;
  // Two call forms are told apart by type: (book, name, position) and (book, position). lua_type
  // is used because lua_isstring would also accept a number and take a position for a name. A
  // missing position is passed on as -1.
  if (lua_type(L, 2) == LUA_TSTRING) sheet = book->book.AddSheet(ArgText(L, 2), ArgInt(L, 3, -1));
  else sheet = book->book.AddSheet(CString(), ArgInt(L, 2, -1));
  // Sheets after the new one moved up a place: so do their handles.
  XlsRefs* refs = RefsOf(GetMachine(L), book);
  // With sheets 0, 1 and 2 and a new one at 1, the records for 1 and 2 become 2 and 3, and 0
  // stays.
  for (auto& s : refs->sheets)
    if (s->sheet >= sheet) ++s->sheet;
  for (auto& c : refs->cells)
    if (c->sheet >= sheet) ++c->sheet;
  // Has to come after the renumbering: before it, PushSheet could find the old record with this
  // number and hand out the moved sheet.
  PushSheet(L, book, sheet);
  return 1;
}

int XlsGetWorksheet(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 2);
  ScriptXls* book = Book(L, 1, true);
  if (!book) lua_pushnil(L);
  else PushSheet(L, book, ArgInt(L, 2, -1));
  return 1;
}

int XlsRenameWorksheet(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 3);
  // The sheet is named by its number, not by a worksheet handle.
  if (ScriptXls* book = Book(L, 1, true)) book->book.SetSheetName(ArgInt(L, 2, -1), ArgText(L, 3));
  return 0;
}

int XlsCell(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 3);
  XlsSheetRef* sheet = Sheet(L, 1);
  const int row = ArgInt(L, 2), column = ArgInt(L, 3);
  // Rows and columns count from 0, so kMaxRows and kMaxColumns are themselves out of range. The
  // script then gets nil, which the cell functions refuse because Cell does not allow nil.
  if (row < 0 || column < 0 || row >= CXlsWorkbook::kMaxRows || column >= CXlsWorkbook::kMaxColumns) {
    lua_pushnil(L);
    return 1;
  }
  XlsRefs* refs = RefsOf(GetMachine(L), sheet->book);
  // A cell asked for again reuses its record. The search is linear and records stay until the
  // workbook is closed, so its cost grows with the number of different cells used.
  for (auto& c : refs->cells)
    if (c->sheet == sheet->sheet && c->row == row && c->column == column) {
      PushHandle(L, LuaHandleKind::XlsCell, c.get(), sheet->book);
      return 1;
    }
  refs->cells.push_back(std::make_unique<XlsCellRef>(XlsCellRef{sheet->book, sheet->sheet, row, column}));
  PushHandle(L, LuaHandleKind::XlsCell, refs->cells.back().get(), sheet->book);
  return 1;
}

// The cell and worksheet functions: exactly `count` arguments, the cell or
// worksheet first.
template <class Ref>
Ref* RefArg(lua_State* L);
// RefCall picks one of these by the record type in its template arguments, which decides whether
// argument 1 must be a cell or a worksheet handle.
template <>
XlsCellRef* RefArg(lua_State* L) { return Cell(L, 1); }
template <>
XlsSheetRef* RefArg(lua_State* L) { return Sheet(L, 1); }

template <int count, class Ref, void (*Act)(lua_State*, const Ref&)>
int RefCall(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == count);
  // RefArg raises on a wrong handle, so the dereference happens only with a record in hand.
  Act(L, *RefArg<Ref>(L));
  return 0;
}

void SetString(lua_State* L, const XlsCellRef& c) {
  c.book->book.SetSheetText(c.sheet, c.row, c.column, ArgText(L, 2));
}
void SetInteger(lua_State* L, const XlsCellRef& c) {
  // The value is cut to an integer first: 3.9 is stored as 3, while SetDouble stores 3.9.
  c.book->book.SetSheetNumber(c.sheet, c.row, c.column, ArgInt(L, 2));
}
void SetDouble(lua_State* L, const XlsCellRef& c) {
  c.book->book.SetSheetNumber(c.sheet, c.row, c.column, ArgDouble(L, 2));
}
void SetColWidth(lua_State* L, const XlsSheetRef& s) { s.book->book.SetColumnWidth(s.sheet, ArgInt(L, 2), ArgInt(L, 3)); }
void MergeCells(lua_State* L, const XlsSheetRef& s) {
  s.book->book.MergeCells(s.sheet, ArgInt(L, 2), ArgInt(L, 3), ArgInt(L, 4), ArgInt(L, 5));
}

// As in the pdf table, the counts include the first argument: RefCall<5> for MergeCells means the
// worksheet and four numbers.
const luaL_Reg kXls[] = {
    {"New", XlsNew},
    {"SaveAs", XlsSaveAs},
    {"Close", XlsClose},
    {"AddWorksheet", XlsAddWorksheet},
    {"GetWorksheet", XlsGetWorksheet},
    {"RenameWorksheet", XlsRenameWorksheet},
    {"Cell", XlsCell},
    {"SetString", RefCall<2, XlsCellRef, SetString>},
    {"SetInteger", RefCall<2, XlsCellRef, SetInteger>},
    {"SetDouble", RefCall<2, XlsCellRef, SetDouble>},
    {"SetColWidth", RefCall<3, XlsSheetRef, SetColWidth>},
    {"MergeCells", RefCall<5, XlsSheetRef, MergeCells>},
    {nullptr, nullptr},
};

}  // namespace

void OpenPdfLibrary(lua_State* L) {
  luaL_newlib(L, kPdf);
  lua_setglobal(L, "pdf");
}

void OpenXlsLibrary(lua_State* L) {
  luaL_newlib(L, kXls);
  lua_setglobal(L, "xls");
}
