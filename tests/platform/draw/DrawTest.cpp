/*
 * Checks drawing contexts from three sides: the calls a recorder notes, the sizes text measurers
 * give, and the pixels that come out in bitmaps and PDF pages. Tests of layout use a fixed metric
 * so that expected numbers can be worked out by hand, while tests of real fonts allow a few pixels
 * of tolerance. PDF tests write a file in an inner scope, close it, and only then read it back
 * through the command-line tools pdfimages, pdftoppm and pdftotext, which must be installed. The
 * last test interrupts the PDF writer and looks at what is left on disk. Each test builds its own
 * contexts, so none depends on the order they run in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/draw/DC.h"
#include "platform/draw/FontTable.h"
#include "platform/draw/Image.h"
#include "platform/draw/PdfDC.h"
#include "platform/cp1252.h"
#include "tests/support/TestSupport.h"

namespace {

// The sign of the height matters to callers: negative asks for the letter size (em), positive for
// the whole cell, and 0 for a default size.
LOGFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.SetFaceName(face);
  return lf;
}

TEST(Recording, CallsCarryTheSelectedStateAndMemoryContextsShareTheRecorder) {
  DrawRecorder rec;
  CDC screen;
  screen.SetRecorder(&rec);
  CPen pen(PS_DASH, 3, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  // Selecting hands back the pen that was there, here the stock black one. It has to be kept now,
  // as it is needed to undo the selection below.
  CPen* oldPen = screen.SelectObject(&pen);
  screen.SelectObject(&brush);
  screen.Rectangle(1, 2, 30, 40);
  // Changing the pen after the rectangle shows that a recorded call keeps the pen of its own
  // moment: call 0 must still say dashed red while call 2 says black.
  screen.SelectObject(oldPen);
  screen.MoveTo(0, 0);
  screen.LineTo(5, 5);

  CDC memory;
  // The memory context is never given a recorder itself. Its ellipse reaches the list only because
  // it takes over the recorder of the context it is made from.
  memory.CreateCompatibleDC(&screen);
  memory.Ellipse(0, 0, 4, 4);

  // An ASSERT, because the lines below index into the calls and would run past the end if some
  // were absent.
  ASSERT_EQ(rec.Lines(), (std::vector<std::string>{"Rectangle(1,2,30,40)", "MoveTo(0,0)", "LineTo(5,5)",
                                                    "Ellipse(0,0,4,4)"}));
  const DrawCall& r = rec.Calls()[0];
  EXPECT_EQ(r.pen.lopnStyle, PS_DASH);
  EXPECT_EQ(r.pen.lopnWidth, 3);
  EXPECT_EQ(r.pen.lopnColor, RGB(255, 0, 0));
  EXPECT_EQ(r.brush.lbColor, RGB(0, 0, 255));
  EXPECT_EQ(rec.Calls()[2].pen.lopnColor, RGB(0, 0, 0)) << "the stock black pen came back";
}

TEST(Recording, SavedStatesComeBackInOrder) {
  DrawRecorder rec;
  CDC dc;
  dc.SetRecorder(&rec);
  dc.SetTextColor(RGB(1, 2, 3));
  // The number returned names this level, so that a later restore can jump straight to it. The
  // inner save below drops its number and is reached with -1, the latest level.
  int outer = dc.SaveDC();
  dc.SetTextColor(RGB(4, 5, 6));
  dc.SelectStockObject(NULL_BRUSH);
  dc.SaveDC();
  dc.SetTextColor(RGB(7, 8, 9));
  // Undoes only the inner save, so the colour set between the two saves is back, not the first
  // one.
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
  // The null brush was selected after the outer save, so going back to that level must also bring
  // back the solid brush, not just the text colour.
  EXPECT_TRUE(dc.RestoreDC(outer));
  EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(dc.CurrentBrush().lbStyle, BS_SOLID);
  // Both levels are used up, so there is nothing left to restore and the call must report failure.
  EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(Fonts, FaceNamesMapToFixedFiles) {
  // The rows also fix that case does not matter in a face name, that bold and italic combine, and
  // that an empty face falls back to the same family as Tahoma.
  struct Case {
    const char* face;
    bool bold, italic;
    const char* file;
  } cases[] = {
      {"Arial", false, false, "liberation/LiberationSans-Regular.ttf"},
      {"arial narrow", true, false, "liberation/LiberationSansNarrow-Bold.ttf"},
      {"Times New Roman", false, true, "liberation/LiberationSerif-Italic.ttf"},
      {"Courier New", true, true, "liberation/LiberationMono-BoldItalic.ttf"},
      {"Tahoma", false, false, "dejavu/DejaVuSans.ttf"},
      {"", true, false, "dejavu/DejaVuSans-Bold.ttf"},
  };
  for (const Case& c : cases) {
    // Only the end of the path is compared, so the folder that holds the fonts may differ between
    // machines. The file itself must exist there.
    std::string file = FontFileFor(c.face, c.bold, c.italic);
    EXPECT_TRUE(file.ends_with(c.file)) << c.face << " -> " << file;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
}

TEST(Fonts, PointFontsAreSizedFor96PixelsPerInch) {
  CFont f;
  // The size is in tenths of a point: 120 is 12 points, and 12 * 96 / 72 = 16 pixels. It is stored
  // negative because it is a letter size, not a cell height.
  f.CreatePointFont(120, "Arial");
  EXPECT_EQ(f.Description().lfHeight, -16);
  CDC dc;
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(Measure, FixedMetricIsHalfTheEmPerCharacter) {
  FixedTextMeasurer fixed;
  LOGFONT lf = Font("Arial", -20);
  // Half of 20 is 10 pixels a character, times 4 characters. The ascent below is four fifths of
  // the height: 20 * 4 / 5 = 16.
  EXPECT_EQ(fixed.TextWidth(lf, "abcd"), 40);
  TEXTMETRIC tm = fixed.Metrics(lf);
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAscent, 16);
  // A height of 0 leaves the choice to the measurer, which must settle on 13 rather than give an
  // empty line.
  EXPECT_EQ(fixed.Metrics(Font("Arial", 0)).tmHeight, 13);
}

// A damaged layout can carry sizes near the int limit: the metric stays
// exact and a width that does not fit an int stays at its largest value.
TEST(Measure, FixedMetricOfHugeSizesDoesNotWrap) {
  FixedTextMeasurer fixed;
  TEXTMETRIC tm = fixed.Metrics(Font("Arial", 2000000000));
  // Four fifths of 2000000000. Multiplying by 4 in an int before dividing by 5 would overflow, so
  // this value needs wider arithmetic.
  EXPECT_EQ(tm.tmAscent, 1600000000);
  EXPECT_EQ(tm.tmDescent, 400000000);
  // INT_MIN has no positive counterpart in an int, so its magnitude is held at INT_MAX instead of
  // staying negative.
  EXPECT_EQ(fixed.Metrics(Font("Arial", INT_MIN)).tmHeight, INT_MAX);
  // 1000000000 a character times 4 is 4000000000, above the int limit of 2147483647. The next
  // line, at 1000000 a character, fits and must come out exact.
  EXPECT_EQ(fixed.TextWidth(Font("Arial", -2000000000), "abcd"), INT_MAX);
  EXPECT_EQ(fixed.TextWidth(Font("Arial", -2000000), "abcd"), 4000000);
}

TEST(Measure, RealFontsFollowTheirFaces) {
  FontTextMeasurer real;
  // The three widths differ in one property each, face or weight, so the comparisons below show
  // that both really choose another font.
  const int arial = real.TextWidth(Font("Arial", -20), "Competition");
  const int narrow = real.TextWidth(Font("Arial Narrow", -20), "Competition");
  const int bold = real.TextWidth(Font("Arial", -20, FW_BOLD), "Competition");
  // Liberation Sans is metric-compatible: about 105 pixels at 20 pixels.
  EXPECT_NEAR(arial, 105, 6);
  EXPECT_LT(narrow, arial);
  EXPECT_GT(bold, arial);
  // No hinting: widths scale, up to each letter's advance rounding to a pixel.
  EXPECT_NEAR(real.TextWidth(Font("Arial", -40), "Competition"), 2 * arial, 6);
  // A letter size of 20 gives a cell of about 23. Asking for a cell of 23 must then give about 23
  // again; if the positive height were taken as a letter size, the cell would be near 26.
  TEXTMETRIC tm = real.Metrics(Font("Arial", -20));
  EXPECT_NEAR(tm.tmHeight, 23, 1);
  EXPECT_NEAR(real.Metrics(Font("Arial", 23)).tmHeight, 23, 1) << "a positive height is the cell";
}

TEST(Measure, DrawTextLaysOutWithTheContextsMeasurer) {
  FixedTextMeasurer fixed;
  CDC dc;
  dc.SetTextMeasurer(&fixed);
  CFont f;
  LOGFONT lf = Font("Arial", -10);
  f.CreateFontIndirect(&lf);
  dc.SelectObject(&f);

  struct Case {
    const char* text;
    int width;
    UINT format;
    int right, bottom;
  } cases[] = {
      {"abc", 100, DT_SINGLELINE, 15, 10},
      {"one two three", 50, DT_WORDBREAK, 35, 20},  // "one two" is 35 wide, "three" 25
      {"one two three", 20, DT_WORDBREAK, 25, 30},  // a word wider than the line stands alone
      {"one\r\ntwo", 100, 0, 15, 20},
      {"one\r\ntwo", 100, DT_SINGLELINE, 30, 10},
      {"A&&B&c", 100, DT_SINGLELINE, 20, 10},
      {"A&&B&c", 100, DT_SINGLELINE | DT_NOPREFIX, 30, 10},
      {"", 100, DT_SINGLELINE, 0, 0},
  };
  for (const Case& c : cases) {
    // A new rectangle for each case, since DT_CALCRECT overwrites it with the measured size. The
    // height of 500 is far more than any case needs, so a bottom of 10 to 30 can only come from
    // the text.
    CRect r(0, 0, c.width, 500);
    int h = dc.DrawText(c.text, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(r.right, c.right) << c.text;
    EXPECT_EQ(r.bottom, c.bottom) << c.text;
    EXPECT_EQ(h, c.bottom) << c.text;
  }
  EXPECT_EQ(dc.GetTextExtent("abcd"), CSize(20, 10));
}

// Each letter advances by its own width rounded to a pixel, so that a text is
// as wide as its letters and the same letters are always as far apart.
TEST(Measure, LettersAdvanceByWholePixels) {
  FontTextMeasurer real;
  // The sum of letters measured one by one must equal the width of the whole text. Kerning, or
  // rounding only the total, would break this, so several faces, sizes and weights are tried.
  for (const LOGFONT& lf : {Font("MS Shell Dlg", -11), Font("Arial", -13), Font("Times New Roman", -15, FW_BOLD)}) {
    int sum = 0;
    for (char c : std::string("Saisie des concurrents")) sum += real.TextWidth(lf, CString(c));
    EXPECT_EQ(real.TextWidth(lf, "Saisie des concurrents"), sum) << lf.lfFaceName;
  }
  // Drawn: the left edge of each "l" of a row of them is the same step
  // further than the last.
  CImageDC dc(200, 20);
  CFont f;
  LOGFONT lf = Font("MS Shell Dlg", -11);
  f.CreateFontIndirect(&lf);
  dc.SelectObject(&f);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(3, 2, "llllllllllll");
  std::vector<int> starts;
  bool inside = false;
  // Walks the columns from left to right. A column with a dark pixel that follows a column without
  // one starts a letter, so each "l" is counted once however wide its stroke is.
  for (int x = 0; x < 200; ++x) {
    bool ink = false;
    for (int y = 0; y < 20; ++y) ink = ink || GetRValue(dc.GetPixel(x, y)) < 128;
    if (ink && !inside) starts.push_back(x);
    inside = ink;
  }
  // Two letters running together would give fewer starts and make the steps below meaningless, so
  // the test stops here in that case.
  ASSERT_EQ(starts.size(), 12u);
  const int step = real.TextWidth(lf, "l");
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], step) << i;
}

// With the fixed metric a 10-pixel font is 5 pixels a character.
TEST(Measure, EllipsisFlagsCutTheLineToTheRectangle) {
  FixedTextMeasurer fixed;
  CDC dc;
  dc.SetTextMeasurer(&fixed);
  DrawRecorder recorder;
  dc.SetRecorder(&recorder);
  CFont f;
  LOGFONT lf = Font("Arial", -10);
  f.CreateFontIndirect(&lf);
  dc.SelectObject(&f);
  // At 5 pixels a character, 45 pixels hold 9: "a long c" and the one-character ellipsis \x85.
  // Cutting at words leaves "a long" and the ellipsis, 35 pixels, which no longer fits in 30, so
  // only "a" stays. The path at 100 pixels keeps its start and its whole file name, 9 + 1 + 10
  // characters. At 4 pixels not even the ellipsis fits, yet it is still given.
  struct Case {
    const char* text;
    int width;
    UINT flags;
    const char* shown;
  } cases[] = {
      {"a long caption", 45, DT_END_ELLIPSIS, "a long c\x85"},
      {"a long caption", 70, DT_END_ELLIPSIS, "a long caption"},
      {"a long caption", 45, DT_WORD_ELLIPSIS, "a long\x85"},
      {"a long caption", 30, DT_WORD_ELLIPSIS, "a\x85"},
      {"C:\\Nivalo\\Edition\\liste.txt", 100, DT_PATH_ELLIPSIS, "C:\\Nivalo\x85\\liste.txt"},
      {"C:\\Nivalo\\Edition\\liste.txt", 40, DT_PATH_ELLIPSIS, "\x85\\liste\x85"},
      {"a long caption", 4, DT_END_ELLIPSIS, "\x85"},
      {"a long caption", 45, 0, "a long caption"},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    CRect r(0, 0, c.width, 20);
    // Calls pile up in the recorder, so it is emptied for each case. Otherwise the count would
    // grow and Calls()[0] would remain the first case.
    recorder.Clear();
    // DT_MODIFYSTRING writes the shortened text back into the caller's string, which is how the
    // test sees what was shown; the recorder holds the full text.
    dc.DrawText(text, &r, c.flags | DT_SINGLELINE | DT_NOPREFIX | DT_MODIFYSTRING);
    EXPECT_EQ(text, CString(c.shown)) << c.text << " in " << c.width;
    ASSERT_EQ(recorder.Count("DrawText"), 1);
    EXPECT_EQ(recorder.Calls()[0].text, CString(c.text)) << "the call keeps what was asked";
  }
  // Without DT_MODIFYSTRING the caller's text stays.
  CString kept = "a long caption";
  CRect r(0, 0, 45, 20);
  dc.DrawText(kept, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(kept, "a long caption");
}

TEST(Measure, DefaultMeasurerCanBeReplacedForAScope) {
  FixedTextMeasurer fixed;
  CDC dc;
  {
    // The context exists before the scope opens and still sees the replacement, so a context
    // without a measurer of its own must look up the default when asked, not when built.
    ScopedTextMeasurer scope(&fixed);
    EXPECT_EQ(&dc.GetTextMeasurer(), &fixed);
  }
  EXPECT_NE(&dc.GetTextMeasurer(), &fixed);
}

TEST(Render, ShapesLandOnThePlatformsPixels) {
  CImageDC dc(40, 40);
  dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
  dc.SelectStockObject(BLACK_PEN);
  CBrush red(RGB(255, 0, 0));
  dc.SelectObject(&red);
  // Right and bottom are exclusive: the rectangle covers pixels 10 to 19, with the one-pixel
  // outline on 10 and 19 and the brush between them.
  dc.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(19, 15), RGB(0, 0, 0)) << "the outline is inside the right edge";
  EXPECT_EQ(dc.GetPixel(20, 15), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 0, 0));

  // The origin is subtracted from logical coordinates: x 102 lands on device pixel 2. Once the
  // origin is back at 0, the same pixel is read as x 2.
  dc.SetWindowOrg(100, 0);
  dc.FillSolidRect(100, 30, 5, 5, RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(102, 32), RGB(0, 255, 0));
  dc.SetWindowOrg(0, 0);
  EXPECT_EQ(dc.GetPixel(2, 32), RGB(0, 255, 0)) << "the window origin shifts logical coordinates";
}

TEST(Render, ClippingAndBlockCopies) {
  CImageDC screen(30, 30);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 30, 30));
  memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 30, 30, RGB(255, 255, 255));
  CRgn a, b, both;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 20, 20);
  // The target of CombineRgn has to exist already, so it is created empty first. The common part
  // of the two squares runs from 5 up to but not including 10 both ways.
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  EXPECT_TRUE(both.PtInRegion(7, 7));
  EXPECT_FALSE(both.PtInRegion(3, 3));
  memory.SelectClipRgn(&both);
  memory.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 255));
  // Passing null lifts the clip. The pixel at 12,12 lies outside the region and must have kept its
  // white through the blue fill.
  memory.SelectClipRgn(nullptr);
  EXPECT_EQ(memory.GetPixel(7, 7), RGB(0, 0, 255));
  EXPECT_EQ(memory.GetPixel(12, 12), RGB(255, 255, 255));

  // The copy starts at x 10, so the blue at 7,7 in the bitmap arrives at 17,7. The screen's own
  // 7,7 is left of the copy and stays untouched.
  screen.BitBlt(10, 0, 20, 20, &memory, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.GetPixel(17, 7), RGB(0, 0, 255));
  EXPECT_EQ(screen.GetPixel(7, 7), RGB(255, 255, 255));
}

TEST(Render, HorizontalGradientRunsFromStartToEndColour) {
  CImageDC dc(101, 10);
  // Vertex colours are 16 bits a channel with the visible value in the high byte, so 0xFF00 is
  // full intensity. The checks near the two ends allow for the blend having moved on a little.
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {101, 10, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT mesh{0, 1};
  dc.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
  EXPECT_GT(GetRValue(dc.GetPixel(1, 5)), 240);
  EXPECT_GT(GetBValue(dc.GetPixel(99, 5)), 240);
  CImageDC other(10, 10);
  other.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_TRIANGLE);
  EXPECT_EQ(other.GetPixel(5, 5), RGB(255, 255, 255)) << "a triangle fill of a rectangle mesh paints nothing";
}

// The object numbers of the images that pdfimages lists, one line per use.
std::vector<std::string> ImageObjects(const std::string& pdf) {
  std::vector<std::string> objects;
  FILE* p = popen(("pdfimages -list '" + pdf + "' 2>/dev/null").c_str(), "r");
  if (!p) return objects;
  char line[512];
  for (int n = 0; fgets(line, sizeof line, p); ++n) {
    char type[32];
    int page, num, width, height, object;
    // The first two lines are the table's headings. The five columns skipped with %*s do not count
    // in sscanf's result, so a full row gives 6; a row of another shape is ignored.
    if (n >= 2 && sscanf(line, "%d %d %31s %d %d %*s %*s %*s %*s %*s %d", &page, &num, type, &width, &height,
                         &object) == 6)
      objects.push_back(std::to_string(page) + ":" + std::to_string(object));
  }
  pclose(p);
  return objects;
}

TEST(Render, APictureDrawnOnEveryPageIsHeldOnceByThePdfAndAnotherPictureApart) {
  TempDir dir;
  const std::string pdf = dir.file("pages.pdf");
  {
    CPdfDC dc;
    ASSERT_TRUE(dc.Open(pdf.c_str()));
    for (int page = 1; page <= 3; ++page) {
      // Each page its own copy, as each page's picture reads its file.
      Image logo;
      // Pages 1 and 2 get equal pixels in separate Image objects, page 3 the same size in another
      // colour. Sharing must therefore go by content: neither the object's address nor its size is
      // enough to tell pictures apart.
      logo.Create(12, 6, page == 3 ? RGB(0, 0, 200) : RGB(200, 0, 0));
      dc.StartPage(200, 100);
      logo.Draw(&dc, CRect(10, 10, 34, 22));
      dc.EndPage();
    }
    ASSERT_TRUE(dc.Close());
  }
  EXPECT_EQ(PdfStructureFaults(pdf), "");
  const std::vector<std::string> uses = ImageObjects(pdf);
  ASSERT_EQ(uses.size(), 3u) << "one picture a page";
  // Drops the page digit and the colon, leaving the object number. This holds for pages 1 to 9
  // only.
  EXPECT_EQ(uses[0].substr(2), uses[1].substr(2)) << "the same picture is one object";
  EXPECT_NE(uses[1].substr(2), uses[2].substr(2)) << "another picture of the same size is its own";

  // More pictures than the context keeps, then the first again: each shows
  // its own pixels.
  CImageDC target(100, 10);
  const COLORREF colours[] = {RGB(250, 0, 0),   RGB(0, 250, 0),   RGB(0, 0, 250),  RGB(250, 250, 0), RGB(0, 250, 250),
                              RGB(250, 0, 250), RGB(120, 60, 0), RGB(0, 60, 120), RGB(60, 120, 0)};
  // Squares are 8 pixels wide at steps of 10 and are read near their middle: number 3 covers 30 to
  // 37 and is read at 34. The gaps keep one square from hiding a mistake in the next.
  for (int i = 0; i < 9; ++i) {
    Image square;
    square.Create(4, 4, colours[i]);
    square.Draw(&target, CRect(i * 10, 0, i * 10 + 8, 8));
  }
  Image first;
  first.Create(4, 4, colours[0]);
  first.Draw(&target, CRect(92, 0, 100, 8));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(target.GetPixel(i * 10 + 4, 4), colours[i]) << i;
  EXPECT_EQ(target.GetPixel(96, 4), colours[0]);
}

// A PDF page as pdftoppm draws it at the context's 96 pixels per inch.
Image PdfPagePicture(TempDir& dir, const std::string& pdf, int page) {
  // With -singlefile the tool adds only ".png" to this stem and no page number. A later call in
  // the same folder overwrites the picture.
  const std::string stem = dir.file("page");
  const std::string command = "pdftoppm -png -r 96 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                              " -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null";
  Image picture;
  // If the tool fails, the picture stays empty and is returned as it is, so callers must test
  // IsValid before reading pixels.
  if (std::system(command.c_str()) == 0) picture.Load((stem + ".png").c_str());
  return picture;
}

// The words of a PDF page, as pdftotext reads them, without the page end.
std::string PdfText(const std::string& pdf, int page) {
  std::string text;
  // The "-" sends the text to standard output, where the pipe picks it up. A tool that does not
  // run gives an empty text, which then shows as a failed comparison.
  FILE* p = popen(("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                   "' - 2>/dev/null").c_str(), "r");
  if (!p) return text;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
  pclose(p);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
  return text;
}

COLORREF PixelOf(const Image& image, int x, int y) {
  // Pixels lie row after row from the top, one 32-bit value each, with red above green above blue;
  // alpha is ignored. There is no range check, so x and y must lie within the image.
  const uint32_t argb = image.Pixels()[static_cast<size_t>(y) * image.GetWidth() + x];
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Counts the pixels that `tone` does not turn into white, so the tone function decides which
// colour counts as ink. The box must lie within the image, with right and bottom exclusive.
int InkIn(const Image& image, const CRect& box, COLORREF (*tone)(COLORREF)) {
  int ink = 0;
  for (int x = box.left; x < box.right; ++x)
    for (int y = box.top; y < box.bottom; ++y) ink += tone(PixelOf(image, x, y)) != RGB(255, 255, 255);
  return ink;
}

// Blue is not looked at, so a dark blue counts as dark too. The red limits of this function and
// the next do not overlap, so no pixel is both Dark and Red.
COLORREF Dark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 ? 0 : RGB(255, 255, 255); }
COLORREF Red(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 ? 0 : RGB(255, 255, 255); }

// The labels of a PDF page keep their order with what is drawn between
// them, however cairo is handed them: a fill over a label hides it, a label
// over a fill shows, each label in its own colour and font, a label cut to
// its box, and each page's labels on that page.
TEST(Render, PdfLabelsKeepTheirOrderWithTheDrawingsBetweenThem) {
  TempDir dir;
  const std::string pdf = dir.file("order.pdf");
  CFont big, small;
  LOGFONT lf = Font("Arial", -24, FW_BOLD);
  big.CreateFontIndirect(&lf);
  lf = Font("Arial", -12);
  small.CreateFontIndirect(&lf);
  {
    CPdfDC dc;
    ASSERT_TRUE(dc.Open(pdf.c_str()));
    // Pages are sized in points while drawing is in pixels at 96 per inch: 300 pixels * 72 / 96 =
    // 225 points. Rendering at 96 then gives 300 pixels again, so the boxes can be used unchanged
    // on the picture.
    dc.StartPage(300 * 0.75, 200 * 0.75);
    dc.SelectObject(&big);
    dc.SetBkMode(TRANSPARENT);
    CRect under(10, 10, 150, 40), over(10, 60, 150, 90), red(160, 10, 290, 40), cut(160, 60, 190, 90);
    dc.DrawText("HHHHH", &under, DT_SINGLELINE | DT_NOPREFIX);
    // Same box as the first label, so a writer that put out its labels after all fills would show
    // the letters again and fail the zero count below.
    dc.FillSolidRect(10, 10, 140, 30, RGB(255, 255, 255));
    dc.FillSolidRect(10, 60, 140, 30, RGB(0, 0, 0));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText("HHHHH", &over, DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(RGB(220, 0, 0));
    dc.DrawText("HHHH", &red, DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(RGB(0, 0, 0));
    // Six bold capitals of 24 pixels need far more than the 30 pixels of this box, so some of the
    // text must be cut off.
    dc.DrawText("HHHHHH", &cut, DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(&small);
    CRect line(10, 120, 290, 140);
    dc.DrawText("Premiere", &line, DT_SINGLELINE | DT_NOPREFIX);
    dc.EndPage();
    // The second page checks that a label waits for no later page and is not repeated: each word
    // must be found on its own page only.
    dc.StartPage(300 * 0.75, 200 * 0.75);
    dc.DrawText("Seconde", &line, DT_SINGLELINE | DT_NOPREFIX);
    dc.EndPage();
    ASSERT_TRUE(dc.Close());
  }
  EXPECT_EQ(PdfStructureFaults(pdf), "");
  const Image first = PdfPagePicture(dir, pdf, 1);
  ASSERT_TRUE(first.IsValid());
  ASSERT_EQ(first.GetWidth(), 300);
  EXPECT_EQ(InkIn(first, CRect(10, 10, 150, 40), Dark), 0) << "the fill drawn after the label hides it";
  // White letters are what is looked for here, and InkIn counts everything but white, so they are
  // counted by hand.
  int white = 0;
  for (int x = 10; x < 150; ++x)
    for (int y = 60; y < 90; ++y) white += PixelOf(first, x, y) == RGB(255, 255, 255);
  EXPECT_GT(white, 100) << "the label drawn after the fill shows over it";
  EXPECT_GT(InkIn(first, CRect(160, 10, 290, 40), Red), 100) << "the label keeps its own colour";
  EXPECT_GT(InkIn(first, CRect(160, 60, 190, 90), Dark), 50);
  // The box ends at x 190 and the count starts at 191, which leaves one column for a smoothed
  // edge.
  EXPECT_EQ(InkIn(first, CRect(191, 55, 290, 95), Dark), 0) << "the label is cut to its box";
  EXPECT_GT(InkIn(first, CRect(10, 120, 290, 140), Dark), 50) << "the small label is drawn";
  // Page 1 holds several labels, so its text is searched for the word. Page 2 holds a single one,
  // so its whole text is compared.
  const std::string page1 = PdfText(pdf, 1);
  EXPECT_NE(page1.find("Premiere"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("Seconde"), std::string::npos) << page1;
  EXPECT_EQ(PdfText(pdf, 2), "Seconde");
}

// Every letter of Windows-1252 in a PDF label is read back as drawn, in
// each family: a glyph number whose byte is a bracket, a backslash or a
// line end stays the glyph in the PDF's strings.
TEST(Render, EveryLetterOfAPdfLabelIsReadBackAsDrawn) {
  std::string letters;
  // Left out are the delete code, the five codes Windows-1252 does not define, the no-break space
  // and the soft hyphen, which would not read back as visible letters. 215 letters remain.
  for (int c = 0x21; c <= 0xFF; ++c)
    if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D && c != 0xA0 && c != 0xAD)
      letters += static_cast<char>(c);
  TempDir dir;
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Tahoma"}) {
    SCOPED_TRACE(face);
    const std::string pdf = dir.file("letters.pdf");
    CFont font;
    LOGFONT lf = Font(face, -12);
    font.CreateFontIndirect(&lf);
    {
      CPdfDC dc;
      ASSERT_TRUE(dc.Open(pdf.c_str()));
      dc.StartPage(400 * 0.75, 300 * 0.75);
      dc.SelectObject(&font);
      dc.SetBkMode(TRANSPARENT);
      // 24 letters a row, 20 pixels apart, make 9 rows: letter 24 starts the row at y 30, and the
      // last row is at y 170. DT_NOPREFIX is needed because "&" is one of the letters.
      for (size_t i = 0; i < letters.size(); i += 24) {
        const int y = 10 + static_cast<int>(i / 24) * 20;
        CRect line(10, y, 390, y + 18);
        dc.DrawText(letters.substr(i, 24).c_str(), &line, DT_SINGLELINE | DT_NOPREFIX);
      }
      dc.EndPage();
      ASSERT_TRUE(dc.Close());
    }
    EXPECT_EQ(PdfStructureFaults(pdf), "");
    // Blanks and line ends are not among the letters drawn, so those found in the text come from
    // the reader's layout and are dropped before comparing.
    std::string read;
    for (const char c : PdfText(pdf, 1))
      if (c != ' ' && c != '\n') read += c;
    EXPECT_EQ(read, cp1252::ToUtf8(letters));
  }
}

// Every kind of drawing set down in a PDF page looks, once a reader draws
// the page, as it looks drawn on a bitmap: fills, outlines and their pens,
// hatches, an ellipse, a polygon, a gradient, a block copy, a picture with
// transparency, accented letters (glyphs made of other glyphs), underlined
// text on its background, and turned text. The page is compared cell by
// cell, and its text read back.
TEST(Render, APdfPageLooksAsTheSameDrawingOnABitmap) {
  CFont big, bold, turned;
  LOGFONT lf = Font("Arial", -20);
  big.CreateFontIndirect(&lf);
  lf = Font("Times New Roman", -16, FW_BOLD);
  lf.lfUnderline = 1;
  bold.CreateFontIndirect(&lf);
  lf = Font("Tahoma", -14);
  // The angle is in tenths of a degree: 900 is a quarter turn, so the text runs upwards from its
  // starting point.
  lf.lfEscapement = 900;
  turned.CreateFontIndirect(&lf);
  CImageDC source(20, 20);
  source.FillSolidRect(0, 0, 10, 20, RGB(0, 160, 0));
  source.FillSolidRect(10, 0, 10, 20, RGB(250, 200, 0));
  // A blue square with a hole in its middle.
  Image picture, hole;
  picture.Create(16, 16, RGB(0, 0, 200));
  hole.Create(8, 8, RGB(255, 0, 0));
  // The red square sits 4 pixels in from each side, and making red transparent turns it into the
  // hole. Red appears nowhere else in the picture, so the blue frame stays solid.
  picture.Paste(hole, 4, 4);
  picture.MakeTransparent(RGB(255, 0, 0));
  // One function draws on both contexts through the common base class, so a difference found later
  // comes from the context and not from two scenes drifting apart.
  auto draw = [&](CDC& dc) {
    dc.FillSolidRect(5, 5, 60, 30, RGB(200, 30, 30));
    CPen thick(PS_SOLID, 2, RGB(0, 0, 0)), dashed(PS_DASH, 1, RGB(0, 0, 0)), dotted(PS_DOT, 1, RGB(0, 0, 160));
    CBrush hatch, green(RGB(0, 150, 0)), grey(RGB(120, 120, 120));
    hatch.CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    dc.SelectObject(&thick);
    dc.SelectObject(&hatch);
    dc.Rectangle(75, 5, 135, 45);
    dc.SelectObject(&dashed);
    dc.SelectObject(&green);
    dc.Ellipse(145, 5, 205, 45);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&grey);
    const POINT triangle[] = {{215, 45}, {245, 5}, {275, 45}};
    dc.Polygon(triangle, 3);
    TRIVERTEX v[2] = {{5, 55, 0, 0, 0, 0}, {135, 85, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT r{0, 1};
    dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H);
    dc.BitBlt(145, 55, 20, 20, &source, 0, 0, SRCCOPY);
    picture.Draw(&dc, CRect(180, 55, 196, 71));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&big);
    CRect line(5, 95, 260, 120);
    // The literal is split after \xC7 because a hex escape takes in every hex digit that follows,
    // and the "a" would become part of the number.
    dc.DrawText("\xC9l\xE8ve \xC7" "a \xC0\xCE\xD5 ma\xEEtre", &line, DT_SINGLELINE | DT_NOPREFIX);
    // Only the underlined text is drawn opaque, which puts the yellow background behind it. The
    // mode goes back to transparent before the turned text.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(250, 240, 0));
    dc.SelectObject(&bold);
    dc.TextOut(5, 130, "Soulign\xE9");
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&turned);
    dc.TextOut(270, 190, "Tourn\xE9");
    dc.SelectObject(&dotted);
    dc.MoveTo(5, 185);
    dc.LineTo(250, 185);
  };
  CImageDC bitmap(300, 200);
  draw(bitmap);
  TempDir dir;
  const std::string pdf = dir.file("scene.pdf");
  {
    CPdfDC dc;
    ASSERT_TRUE(dc.Open(pdf.c_str()));
    dc.StartPage(300 * 0.75, 200 * 0.75);
    draw(dc);
    dc.EndPage();
    ASSERT_TRUE(dc.Close()) << dc.GetError().GetString();
  }
  EXPECT_EQ(PdfStructureFaults(pdf), "");
  const Image page = PdfPagePicture(dir, pdf, 1);
  ASSERT_TRUE(page.IsValid());
  // The size must match before the cells are compared, as the loops below read both images up to
  // 300 by 200.
  ASSERT_EQ(page.GetWidth(), 300);
  ASSERT_EQ(page.GetHeight(), 200);
  // Cells of 10 by 10 pixels: each as dark, in each colour, in both (the
  // picture's edges as the two smooth them).
  std::string differ;
  for (int cx = 0; cx < 30; ++cx)
    for (int cy = 0; cy < 20; ++cy) {
      // First index: bitmap or PDF page; second: red, green or blue. Summing a whole cell evens
      // out small differences in how the two smooth the edges.
      long sum[2][3] = {};
      for (int x = cx * 10; x < cx * 10 + 10; ++x)
        for (int y = cy * 10; y < cy * 10 + 10; ++y) {
          const COLORREF c[2] = {bitmap.GetPixel(x, y), PixelOf(page, x, y)};
          for (int k = 0; k < 2; ++k) {
            sum[k][0] += GetRValue(c[k]);
            sum[k][1] += GetGValue(c[k]);
            sum[k][2] += GetBValue(c[k]);
          }
        }
      // The picture covers x 180 to 195 and y 55 to 70, which is cell columns 18 and 19 and rows 5
      // to 7.
      const bool pictureEdge = cx >= 18 && cx < 20 && cy >= 5 && cy < 8;
      // A sum over 100 pixels divided by 100 is the mean difference per pixel: 1700 gives 17 and
      // fails the limit of 16, while 1650 is cut to 16 and passes. A cell is listed once for each
      // colour that differs, by its top left pixel.
      for (int i = 0; i < 3; ++i)
        if (std::abs(sum[0][i] - sum[1][i]) / 100 > (pictureEdge ? 40 : 16))
          differ += " " + std::to_string(cx * 10) + "," + std::to_string(cy * 10);
    }
  EXPECT_EQ(differ, "") << "the cells that differ";
  const std::string text = PdfText(pdf, 1);
  // The drawn text is Windows-1252 and the text read back is UTF-8, so each accented letter is two
  // bytes here: \xC9 becomes \xC3\x89.
  EXPECT_NE(text.find("\xC3\x89l\xC3\xA8ve \xC3\x87" "a \xC3\x80\xC3\x8E\xC3\x95 ma\xC3\xAEtre"), std::string::npos) << text;
  EXPECT_NE(text.find("Soulign\xC3\xA9"), std::string::npos) << text;
  EXPECT_NE(text.find("Tourn\xC3\xA9"), std::string::npos) << text;
}

TEST(Render, PngFilesRoundTripThroughImages) {
  TempDir dir;
  CImageDC dc(8, 6);
  // Only the left half is filled. The right half keeps the white of a new bitmap, so the file has
  // two colours to tell left from right.
  dc.FillSolidRect(0, 0, 4, 6, RGB(10, 200, 30));
  ASSERT_TRUE(dc.SavePng(dir.file("out.png").c_str()));
  Image image;
  ASSERT_TRUE(image.Load(dir.file("out.png").c_str()));
  EXPECT_EQ(image.GetWidth(), 8);
  EXPECT_EQ(image.GetHeight(), 6);

  DrawRecorder rec;
  CImageDC target(16, 12);
  target.SetRecorder(&rec);
  // Drawn at twice its size: target x 2 comes from column 1, in the green half, and x 14 from
  // column 7, in the white half.
  image.Draw(&target, CRect(0, 0, 16, 12));
  EXPECT_EQ(target.GetPixel(2, 5), RGB(10, 200, 30));
  EXPECT_EQ(target.GetPixel(14, 5), RGB(255, 255, 255));
  ASSERT_EQ(rec.Count("DrawImage"), 1);

  Image bad;
  std::FILE* f = std::fopen(dir.file("bad.png").c_str(), "wb");
  // The signature is right but no valid data follows, so the loader has to get past its first
  // check and still refuse the file, leaving the image invalid.
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_FALSE(bad.Load(dir.file("bad.png").c_str()));
  EXPECT_FALSE(bad.IsValid());
  EXPECT_FALSE(bad.Load(dir.file("missing.png").c_str()));
}

TEST(Render, TextIsDrawnInTheTextColour) {
  CImageDC dc(120, 40);
  CFont f;
  LOGFONT lf = Font("Arial", -24, FW_BOLD);
  f.CreateFontIndirect(&lf);
  dc.SelectObject(&f);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 255));
  CRect r(0, 0, 120, 40);
  dc.DrawText("HHHH", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  int blue = 0;
  // Only pixels of the exact colour count; the blended ones at the letters' edges do not. The
  // corner pixel checked afterwards shows that a transparent background leaves the bitmap alone.
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 40; ++y)
      if (dc.GetPixel(x, y) == RGB(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 100);
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
}

// The box cuts a text only where the text leaves it: a text wider than
// its box shows no ink outside it; one that fits looks the same as drawn
// with no box at all.
TEST(Render, TextIsCutToItsBoxOnlyWhereItLeavesIt) {
  CFont f;
  LOGFONT lf = Font("Arial", -24, FW_BOLD);
  f.CreateFontIndirect(&lf);
  auto inkOutside = [](CImageDC& dc, const CRect& box) {
    int ink = 0;
    // The limits are those of the three 200 by 60 bitmaps this test makes. PtInRect leaves out the
    // right and bottom edges, so ink on x 50 counts as outside the narrow box.
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 60; ++y)
        if (!box.PtInRect(CPoint(x, y)) && GetRValue(dc.GetPixel(x, y)) < 128) ++ink;
    return ink;
  };
  CImageDC cut(200, 60);
  cut.SelectObject(&f);
  cut.SetBkMode(TRANSPARENT);
  CRect narrow(10, 10, 50, 50);
  cut.DrawText("HHHHHHHH", &narrow, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(inkOutside(cut, narrow), 0);
  CImageDC free(200, 60), boxed(200, 60);
  for (CImageDC* dc : {&free, &boxed}) {
    dc->SelectObject(&f);
    dc->SetBkMode(TRANSPARENT);
  }
  CRect wide(10, 10, 190, 50);
  boxed.DrawText("HHHH", &wide, DT_SINGLELINE | DT_NOPREFIX);
  // DT_NOCLIP is the only difference between the two drawings, so any differing pixel is due to
  // the cut at the box.
  free.DrawText("HHHH", &wide, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  int same = 0, inked = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 60; ++y) {
      same += boxed.GetPixel(x, y) == free.GetPixel(x, y);
      inked += GetRValue(boxed.GetPixel(x, y)) < 128;
    }
  EXPECT_EQ(same, 200 * 60);
  // Two empty bitmaps would also be the same everywhere, so this makes sure that text was drawn at
  // all.
  EXPECT_GT(inked, 100);
}

}  // namespace

namespace {

// Reads in binary so that no byte is changed. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string Bytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// A PDF of `pages` pages each showing a picture of its own noise, so that
// the file takes a while to write and does not deflate to nothing.
bool WriteNoisyPdf(const std::string& path, int pages, CString* error = nullptr) {
  CPdfDC dc;
  if (!dc.Open(path.c_str())) return false;
  // The fixed seed gives the same noise on each run, so the size of the file hardly depends on
  // chance.
  unsigned seed = 12345;
  for (int page = 0; page < pages; ++page) {
    Image noise;
    noise.Create(256, 256, RGB(0, 0, 0));
    for (int y = 0; y < 256; y += 4)
      for (int x = 0; x < 256; x += 4) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The colours
        // come from the upper three bytes, as the low bits of such a sequence repeat quickly.
        seed = seed * 1103515245u + 12345u;
        Image block;
        block.Create(4, 4, RGB(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF));
        noise.Paste(block, x, y);
      }
    dc.StartPage(300, 300);
    noise.Draw(&dc, CRect(0, 0, 256, 256));
    dc.EndPage();
  }
  // The result is that of Close, and the error is read after it, so that a failure met while
  // finishing the file is included. If Open fails, the function has already returned and `error`
  // is unchanged.
  const bool ok = dc.Close();
  if (error) *error = dc.GetError();
  return ok;
}

// Looks for the header and for the end mark within the last 16 bytes; a file cut off midway lacks
// the latter. Files of 16 bytes or fewer are searched from the start, which keeps the subtraction
// from wrapping.
bool EndsAsPdf(const std::string& bytes) {
  return bytes.compare(0, 5, "%PDF-") == 0 && bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0) != std::string::npos;
}

}  // namespace

// Killed while writing, or stopped by a full disk, the PDF writer leaves the
// old file of the name as it was and nothing beside it.
TEST(PdfKept, AKilledOrFullWriteLeavesTheOldPdf) {
  TempDir dir;
  const std::string pdf = dir.file("resultats.pdf");
  ASSERT_TRUE(WriteNoisyPdf(pdf, 1));
  const std::string old = Bytes(pdf);
  ASSERT_TRUE(EndsAsPdf(old));
  // Different delays aim the kill at different moments of the writing. The folder carries over
  // from one round to the next, so a leftover of an earlier round would be counted as well.
  for (int delay : {2, 20, 60}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(KillDuring([&] { WriteNoisyPdf(pdf, 12); }, delay));
    const std::string now = Bytes(pdf);
    // A writer that finished before the kill leaves a complete new file, which is as good as the
    // old one. A partial file is neither and fails.
    EXPECT_TRUE(now == old || EndsAsPdf(now)) << now.size() << " bytes";
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1);
  }

  // Small enough that the one-page PDF fits and the twelve-page one does not. Where no such disk
  // can be made the test is skipped from here, after the kill rounds have run.
  SmallDisk disk(64 * 1024);
  if (!disk.ready()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string full = disk.file("resultats.pdf");
  ASSERT_TRUE(WriteNoisyPdf(full, 1));
  const std::string small = Bytes(full);
  CString error;
  EXPECT_FALSE(WriteNoisyPdf(full, 12, &error));
  EXPECT_NE(error.Find("No space left"), -1) << error.GetString();
  // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole binary
  // content.
  EXPECT_TRUE(Bytes(full) == small) << Bytes(full).size() << " bytes";
  int entries = 0;
  // The single entry is the old PDF: a failed write must clear away whatever it had begun, or the
  // full disk would stay full.
  for (const auto& e : std::filesystem::directory_iterator(disk.path())) entries += e.exists();
  EXPECT_EQ(entries, 1);
}
