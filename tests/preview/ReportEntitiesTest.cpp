/*
 * Runs the report objects through three paths: writing to a layout line and reading back, cloning,
 * and drawing through a recorder that keeps each call with its pen, brush and font. Layout lines
 * hold lengths in physical units while the objects hold pixels, so the round trips check the
 * conversion, its rounding and its limits. The picture tests share a fixture with a real 200 by
 * 100 image, because fitting depends on its proportions. The label drawing tests replace the text
 * measurer with a fixed one, so expected font sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/Paths.h"

#include "platform/draw/DC.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ReportEntities, ThicknessesTravelAsInchesAt96Ppi) {
  CReportEntityBox box;
  box.SetRect(10, 20, 110, 70);
  box.m_borderThickness = 3;
  box.m_borderColor = RGB(255, 0, 0);
  box.m_fill = 1;
  // The border is 3 / 96 = 0.031250 inch. RGB keeps red in the low byte, so pure red is written as
  // 255, and 16777215 is white, the fill colour of a new box.
  EXPECT_EQ(box.GetString(), "report_box:10.000000,20.000000,110.000000,70.000000,,0,1,0.031250,0,255,1,16777215;");
  CReportEntityBox back;
  ASSERT_TRUE(back.FromString(box.GetString()));
  EXPECT_EQ(back.m_borderThickness, 3);
  EXPECT_EQ(back.m_borderColor, RGB(255, 0, 0));
  EXPECT_EQ(back.m_fill, 1);
  // The word before the colon decides: a box refuses the line of another kind even though the
  // coordinates would parse.
  EXPECT_FALSE(back.FromString("report_ellipse:1,2,3,4,,0,1;"));

  CReportEntityLine line;
  // The end point lies left of and above the start. Putting the rectangle in order on reading
  // would turn the line round.
  line.SetRect(100, 50, 10, 5);
  line.m_thickness = 2;
  line.m_style = PS_DOT;
  CReportEntityLine lineBack;
  ASSERT_TRUE(lineBack.FromString(line.GetString()));
  EXPECT_EQ(lineBack.GetRect(), CRect(100, 50, 10, 5)) << "a line keeps its ends";
  EXPECT_EQ(lineBack.m_thickness, 2);
  EXPECT_EQ(lineBack.m_style, PS_DOT);
}

TEST(ReportEntities, ADamagedThicknessIsHeldToTheIntRange) {
  struct Case {
    const char* thickness;
    // 0.03125 x 96 gives 3. Values beyond the int range stop at its ends, and the lower end is
    // INT_MIN + 1 so that it mirrors INT_MAX. Not-a-number becomes 0, since no comparison against
    // a limit would catch it.
    int pixels;
  } cases[] = {{"0.03125", 3}, {"1e300", INT_MAX}, {"-1e300", INT_MIN + 1}, {"nan", 0}, {"inf", INT_MAX}};
  for (const Case& c : cases) {
    const CString t = c.thickness;
    CReportEntityBox box;
    ASSERT_TRUE(box.FromString("report_box:1,2,3,4,,0,1," + t + ",0,0,0,0;"));
    EXPECT_EQ(box.m_borderThickness, c.pixels) << c.thickness;
    CReportEntityLine line;
    ASSERT_TRUE(line.FromString("report_line:1,2,3,4,,0," + t + ",0,0;"));
    EXPECT_EQ(line.m_thickness, c.pixels) << c.thickness;
    CReportEntityPicture pic;
    ASSERT_TRUE(pic.FromString("picture:1,2,3,4,,0,1," + t + ",0,0,,1"));
    // The picture stores its border in centimetres, so 0.03125 means 0.03125 x 96 / 2.54, about 1
    // pixel and not 3. The other cases end at a limit or at 0 in either unit and still apply.
    if (c.pixels == 3) continue;  // centimetres there
    EXPECT_EQ(pic.m_borderThickness, c.pixels) << c.thickness;
  }
}

// A negative thickness keeps its value through any number of writes and reads.
TEST(ReportEntities, ANegativeThicknessDoesNotDrift) {
  CReportEntityBox box;
  CReportEntityLine line;
  CReportEntityPicture pic;
  box.m_borderThickness = line.m_thickness = pic.m_borderThickness = -3;
  // Each round starts from the value the last one read, so a small error adds up. Rounding by
  // adding 0.5 and truncating would turn -3 into -2, then -1, then 0.
  for (int round = 0; round < 5; ++round) {
    CReportEntityBox boxBack;
    CReportEntityLine lineBack;
    CReportEntityPicture picBack;
    ASSERT_TRUE(boxBack.FromString(box.GetString()));
    ASSERT_TRUE(lineBack.FromString(line.GetString()));
    ASSERT_TRUE(picBack.FromString(pic.GetString()));
    box.m_borderThickness = boxBack.m_borderThickness;
    line.m_thickness = lineBack.m_thickness;
    pic.m_borderThickness = picBack.m_borderThickness;
  }
  EXPECT_EQ(box.m_borderThickness, -3);
  EXPECT_EQ(line.m_thickness, -3);
  EXPECT_EQ(pic.m_borderThickness, -3);
}

// Edges near the int range are some 57 million centimetres: the offsets
// are held to the int range instead of wrapping.
TEST(ReportEntities, PictureOffsetsOfHugeEdgesAreHeld) {
  const CRect huge(0, 0, 2147483647, 2147483647);
  // Anchor 5 measures from the right and bottom page edges. The right edge is about 5.68 thousand
  // million hundredths of a centimetre, so the limit has to apply after the subtraction: holding
  // the edge first would give 2100 - 2147483647 = -2147481547.
  PictureOffsets o = ComputePictureOffsets(huge, 5);
  EXPECT_EQ(o.width, 2147483647);
  EXPECT_EQ(o.height, 2147483647);
  EXPECT_EQ(o.x, -2147483647);
  EXPECT_EQ(o.y, -2147483647);
  // Anchor 9 measures from centre to centre. The middle of this rectangle is still beyond the int
  // range in hundredths of a centimetre, so x stops at the lower limit.
  o = ComputePictureOffsets(CRect(-2147483647, 0, 0, 10), 9);
  EXPECT_EQ(o.x, -2147483647);
  EXPECT_EQ(o.width, 2147483647);
  CReportEntityPicture pic;
  ASSERT_TRUE(pic.FromString("picture:-2147483647,-2147483647,2147483647,2147483647,,0,1,0,0,0,,2"));
  // The left and right edges cancel out, so the middle is 0 and x is 0 - 1050, half the page
  // width. Holding happens on the results: y, width and height stop at the limits while x stays
  // exact.
  EXPECT_NE(pic.GetString().Find(",2,-1050,-2147483647,2147483647,2147483647"), -1)
      << pic.GetString().GetString();
}

TEST(ReportEntities, PictureLineInCentimetresAndOffsets) {
  CReportEntityPicture pic;
  pic.SetRect(0, 0, 189, 94);  // 5 by 2 whole centimetres
  pic.m_borderThickness = 10;
  pic.SetFileName(".\\logos\\a,b.png");
  pic.m_anchor = 1;
  CString line = pic.GetString();
  // The border is 10 x 2.54 / 96 = 0.264583 cm. The comma in the file name becomes \comma, as a
  // bare one would end the field. The last five values are the anchor, x, y, width and height, and
  // 94 pixels are 2.49 cm, cut to 2 and written as 200.
  EXPECT_EQ(line, "picture:0.000000,0.000000,189.000000,94.000000,,0,1,0.264583,0,0,.\\logos\\a\\commab.png,1,0,0,500,200");
  // Unlike the box line, a picture line has no closing semicolon.
  EXPECT_NE(line.Right(1), ";");
  CReportEntityPicture back;
  ASSERT_TRUE(back.FromString(line));
  // Six decimals lose a little: 0.264583 cm is 9.99999 pixels, so reading must round, as
  // truncating would give 9.
  EXPECT_EQ(back.m_borderThickness, 10);
  EXPECT_EQ(back.GetFileName(), ".\\logos\\a,b.png");
}

TEST(ReportEntities, AnchorTable) {
  // 2 to 7 cm by 3 to 5 cm: L 200, R 700, T 300, B 500, W 500, H 200 on A4 (2100 by 2970).
  const CRect r(76, 114, 265, 189);
  struct Case {
    // Anchors 1, 7 and 8 measure from the left, 3, 4 and 5 from the right (2100 - 700 = 1400), and
    // 2, 6 and 9 between the centres (450 - 1050 = -600). Vertically it is the top for 1, 2 and 3,
    // the bottom for 5, 6 and 7 (2970 - 500 = 2470), and the middle for 4, 8 and 9 (400 - 1485 =
    // -1085). Anchor 0 gives the same as 1.
    int anchor, x, y;
  } cases[] = {{1, 200, 300},  {2, -600, 300},  {3, 1400, 300},    {4, 1400, -1085}, {5, 1400, 2470},
               {6, -600, 2470}, {7, 200, 2470}, {8, 200, -1085},  {9, -600, -1085}, {0, 200, 300}};
  for (const Case& c : cases) {
    PictureOffsets o = ComputePictureOffsets(r, c.anchor);
    EXPECT_EQ(o.x, c.x) << c.anchor;
    EXPECT_EQ(o.y, c.y) << c.anchor;
    EXPECT_EQ(o.width, 500);
    EXPECT_EQ(o.height, 200);
  }
  // Bottom right of the printable area (margins 1.5 cm) gives small positive offsets.
  PictureOffsets o = ComputePictureOffsets(CRect(600, 1000, 756, 1066), 5);
  // The edges at 756 and 1066 pixels are cut to 20 and 28 cm, which leaves x = 2100 - 2000 = 100
  // and y = 2970 - 2800 = 170.
  EXPECT_GT(o.x, 0);
  EXPECT_LT(o.x, 200);
  EXPECT_GT(o.y, 0);
  EXPECT_LT(o.y, 200);
}

// Holds a picture object whose file is a 200 by 100 image, so a fitted size has twice as much
// width as height. Paint returns the rectangle the image was drawn in, but drawing can also change
// the object's own rectangle, so the order of paints and checks matters.
class PictureFit : public ::testing::Test {
 protected:
  void SetUp() override {
    CImageDC image(200, 100, RGB(0, 128, 0));
    // A fatal failure here keeps the test body from running, so no test goes on without its image.
    ASSERT_TRUE(image.SavePng(m_dir.file("p.png").c_str()));
    m_pic.SetFileName(m_dir.file("p.png").c_str());
  }
  CRect Paint(double zoom) {
    DrawRecorder rec;
    CImageDC dc(800, 800);
    dc.SetRecorder(&rec);
    m_pic.DrawObject(&dc, zoom);
    auto images = rec.Find("DrawImage");
    // Anything but exactly one image drawn gives the empty rectangle, which no expected result
    // equals.
    if (images.size() != 1) return CRect();
    const auto& a = images[0]->args;
    return CRect(a[0], a[1], a[2], a[3]);
  }
  TempDir m_dir;
  CReportEntityPicture m_pic;
};

TEST_F(PictureFit, FittingModes) {
  m_pic.m_adjust = ADJUST_PICTURE_WIDTH;
  m_pic.SetRect(10, 10, 310, 60);
  EXPECT_EQ(Paint(1.0), CRect(10, 10, 310, 60)) << "this paint uses the rectangle it began with";
  // The height of 50 asks for a width of 100, centred in the old 300: 10 + (300 - 100) / 2 = 110.
  // The new rectangle is stored during the paint, so it shows on the canvas from the next one.
  EXPECT_EQ(m_pic.GetRect(), CRect(110, 10, 210, 60));
  EXPECT_EQ(Paint(1.0), CRect(110, 10, 210, 60));

  m_pic.m_adjust = ADJUST_PICTURE_HEIGHT;
  m_pic.SetRect(0, 0, 100, 200);
  // A width of 100 asks for a height of 50, centred in 200: (200 - 50) / 2 = 75. Here the fitting
  // applies to the drawing alone and the object keeps its rectangle.
  EXPECT_EQ(Paint(1.0), CRect(0, 75, 100, 125));
  EXPECT_EQ(m_pic.GetRect(), CRect(0, 0, 100, 200));

  m_pic.m_adjust = ADJUST_PICTURE_ALL;
  // This mode stretches the image over the whole rectangle, whatever its proportions: 100 by 200
  // at zoom 2 is 200 by 400.
  EXPECT_EQ(Paint(2.0), CRect(0, 0, 200, 400));
}

TEST_F(PictureFit, NaturalSizeStaysInCanvasUnitsAtAnyZoom) {
  m_pic.m_adjust = ADJUST_PICTURE_NIL;
  m_pic.SetRect(40, 30, 50, 50);
  Paint(2.0);
  // The corner stays at 40,30 and the size becomes the image's 200 by 100. A size taken at zoom 2
  // without dividing again would store 400 by 200.
  EXPECT_EQ(m_pic.GetRect(), CRect(40, 30, 240, 130));
  Paint(2.0);
  EXPECT_EQ(m_pic.GetRect(), CRect(40, 30, 240, 130)) << "no drift from paint to paint";
  m_pic.m_adjust = ADJUST_PICTURE_WIDTH;
  m_pic.SetRect(10, 10, 310, 60);
  Paint(3.0);
  // The same rectangle as at zoom 1 in the test above, so the zoom does not leak into the stored
  // edges.
  EXPECT_EQ(m_pic.GetRect(), CRect(110, 10, 210, 60));
}

TEST_F(PictureFit, CopiesKeepTheFittingMode) {
  m_pic.m_adjust = ADJUST_PICTURE_NIL;
  m_pic.m_anchor = 5;
  std::unique_ptr<CDiagramEntity> clone(m_pic.Clone());
  auto* c = static_cast<CReportEntityPicture*>(clone.get());
  EXPECT_EQ(c->m_adjust, ADJUST_PICTURE_NIL);
  EXPECT_EQ(c->m_anchor, 5);
  EXPECT_EQ(c->GetFileName(), m_pic.GetFileName());

  m_pic.SetRect(0, 0, 100, 10);
  m_pic.FitHeightToImage();
  // The width of 100 is kept and the height follows the image's proportions: 100 x 100 / 200 = 50.
  EXPECT_EQ(m_pic.GetRect(), CRect(0, 0, 100, 50));
  CReportEntityPicture missing;
  missing.SetFileName(m_dir.file("none.png").c_str());
  missing.SetRect(0, 0, 100, 10);
  missing.FitHeightToImage();
  // With no image to read there are no proportions to follow, so the old height stays.
  EXPECT_EQ(missing.GetRect(), CRect(0, 0, 100, 10));
  EXPECT_EQ(Paint(1.0).IsRectNull(), false);
}

TEST_F(PictureFit, ProgramRelativeFileNames) {
  Paths::SetProgramFolder(m_dir.path().c_str());
  CReportEntityPicture pic;
  pic.SetRect(0, 0, 100, 10);
  // The leading dot stands for the folder set above and not for the working directory of the test
  // run.
  pic.SetFileName(".\\p.png");
  pic.FitHeightToImage();
  EXPECT_EQ(pic.GetRect(), CRect(0, 0, 100, 50)) << "the image of the program folder was read";
  pic.SetRect(0, 0, 100, 10);
  pic.SetFileName(".\\none.png");
  pic.FitHeightToImage();
  EXPECT_EQ(pic.GetRect(), CRect(0, 0, 100, 10));
  // The checks above are EXPECTs, which do not leave the test, so this call is reached even after
  // one of them fails.
  Paths::SetProgramFolder("");
}

TEST(ReportEntities, BoxCopiesItsBorderSwitch) {
  CReportEntityBox box;
  box.m_border = 0;
  box.m_fill = 1;
  box.m_fillColor = RGB(1, 2, 3);
  std::unique_ptr<CDiagramEntity> c(box.Clone());
  EXPECT_EQ(static_cast<CReportEntityBox*>(c.get())->m_border, 0);
  EXPECT_EQ(static_cast<CReportEntityBox*>(c.get())->m_fillColor, RGB(1, 2, 3));
  // The temporary ellipse is gone at the end of this statement. The clone has to stand alone and
  // keep its own type name.
  std::unique_ptr<CDiagramEntity> e(CReportEntityEllipse().Clone());
  EXPECT_EQ(e->GetType(), "report_ellipse");
}

TEST(ReportEntities, BoxDrawsWithItsZoomedPen) {
  DrawRecorder rec;
  CDC dc;
  dc.SetRecorder(&rec);
  CReportEntityBox box;
  box.SetRect(10, 10, 20, 30);
  box.m_borderThickness = 2;
  box.m_borderColor = RGB(0, 0, 255);
  box.DrawObject(&dc, 1.5);
  ASSERT_EQ(rec.Lines(), std::vector<std::string>{"Rectangle(15,15,30,45)"});
  // The pen grows with the zoom like the edges do: 2 x 1.5 = 3.
  EXPECT_EQ(rec.Calls()[0].pen.lopnWidth, 3);
  EXPECT_EQ(rec.Calls()[0].pen.lopnColor, RGB(0, 0, 255));
  EXPECT_EQ(rec.Calls()[0].brush.lbStyle, BS_NULL);
  box.m_border = 0;
  box.m_fill = 1;
  rec.Clear();
  box.DrawObject(&dc, 1.0);
  // With the border off the shape is still drawn, using an empty pen so that the fill shows
  // without an outline.
  EXPECT_EQ(rec.Calls()[0].pen.lopnStyle, PS_NULL);
  EXPECT_EQ(rec.Calls()[0].brush.lbStyle, BS_SOLID);
}

TEST(Labels, LayoutLineKeepsFontAlignmentAndText) {
  CReportEntityLabel label;
  label.SetRect(0, 0, 200, 20);
  label.SetFontName("Arial Narrow");
  label.m_fontSize = 9;
  label.m_bold = 1;
  // The alignment is a set of bits, stored in the line as their sum, 5.
  label.m_align = 1 | 4;
  label.SetText("Temps: 1'02,35; total\r\n2");
  CString line = label.GetString();
  EXPECT_EQ(line.Right(1), ";");
  // Colon, comma, semicolon and line break each become a backslash word, while the apostrophe
  // stays as it is. The blank after \colon belongs to the text and does not end the escape.
  EXPECT_NE(line.Find(",Arial Narrow,9,1,0,0,0,0,5,0,Temps\\colon 1'02\\comma35\\semicolon total\\newline2;"), -1)
      << line.GetString();
  CReportEntityLabel back;
  ASSERT_TRUE(back.FromString(line));
  EXPECT_EQ(back.GetText(), "Temps: 1'02,35; total\r\n2");
  EXPECT_EQ(back.GetFontName(), "Arial Narrow");
  EXPECT_EQ(back.m_align, 5);
  CReportEntityLabel old;
  ASSERT_TRUE(old.FromString("report_label:0,0,10,10,,0,Arial,10,0,0,0,0,0,0,0;")) << "lines without a text";
  EXPECT_EQ(old.GetText(), "");
}

// A font name holding the line's separators or quotes comes back whole;
// lines written before the escapes read as they did.
TEST(Labels, FontNamesOfLabelsAndFieldsSurviveTheLayoutLine) {
  const CString name = "Police \"A;B\", 'C': #2|x";
  CReportEntityLabel label;
  label.SetRect(0, 0, 200, 20);
  label.SetFontName(name);
  label.m_fontSize = 9;
  label.SetText("Nom");
  CReportEntityField field;
  field.SetRect(0, 0, 200, 20);
  field.m_fontName = name;
  field.m_justify = 2;
  struct Case {
    const char* kind;
    CDiagramEntity& object;
    // The pointer makes a case impossible to copy, which is why the loop below takes it by
    // reference.
    std::unique_ptr<CDiagramEntity> back;
    const char* oldLine;
  } cases[] = {
      {"label", label, std::make_unique<CReportEntityLabel>(),
       "report_label:0,0,10,10,,0,Arial Narrow,9,1,0,0,0,0,2,0,Nom;"},
      {"field", field, std::make_unique<CReportEntityField>(),
       "report_field:0,0,10,10,Nom,0,Arial Narrow,90,1,0,0,0,0,2,0;"},
  };
  // Anything that is not a label is taken to be a field, so another kind in the table would need
  // its own branch here.
  const auto fontOf = [](CDiagramEntity& o) {
    if (auto* l = dynamic_cast<CReportEntityLabel*>(&o)) return l->GetFontName();
    return static_cast<CReportEntityField&>(o).GetFontName();
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const CString line = c.object.GetString();
    // The first semicolon must be the last character: one left bare in the font name would end the
    // line early.
    EXPECT_EQ(line.Find(';'), line.GetLength() - 1) << line.GetString();
    ASSERT_TRUE(c.back->FromString(line));
    EXPECT_EQ(fontOf(*c.back), name);
    // Comparing whole lines also catches a value that slipped into the neighbouring field, which
    // checking the font name alone would miss.
    EXPECT_EQ(c.back->GetString(), line) << "every other field in its place";

    ASSERT_TRUE(c.back->FromString(c.oldLine));
    EXPECT_EQ(fontOf(*c.back), "Arial Narrow");
    const CString oldLine = c.oldLine;
    // The comparison starts at the font name because coordinates may be written with decimals, as
    // 10.000000 is in the box line, where the old line has 10.
    const CString payload = oldLine.Mid(oldLine.Find(",Arial"));
    EXPECT_EQ(c.back->GetString().Right(payload.GetLength()), payload) << "written back as it was read";
  }
}

TEST(Labels, CopiesKeepEveryMember) {
  CReportEntityLabel label;
  label.m_rotation = 900;
  label.m_fitText = 1;
  label.m_allowX = 3;
  label.m_borders = 255;
  label.m_penSize = 2;
  label.SetText("x");
  std::unique_ptr<CDiagramEntity> c(label.Clone());
  auto* copy = static_cast<CReportEntityLabel*>(c.get());
  EXPECT_EQ(copy->m_rotation, 900);
  EXPECT_EQ(copy->m_fitText, 1);
  EXPECT_EQ(copy->m_allowX, 3);
  EXPECT_EQ(copy->m_borders, 255);
  EXPECT_EQ(copy->GetText(), "x");
}

TEST(Labels, FontHeightFollowsTheZoom) {
  CReportEntityLabel label;
  label.m_fontSize = 10;
  label.m_zoom = 1.0;
  EXPECT_EQ(label.MakeLogFont(10).lfHeight, -9) << "pixels off a metric canvas: -10 + 0.5 truncated";
  // Escapement counts tenths of a degree, so 450 is 45 degrees.
  label.m_rotation = 450;
  EXPECT_EQ(label.MakeLogFont(10).lfEscapement, 450);
  // The exact result is 13.33. The negative value must come out as its mirror, -13 and not -14.
  EXPECT_EQ(MulDiv(10, 96, 72), 13);
  EXPECT_EQ(MulDiv(-10, 96, 72), -13);
}

class LabelDrawing : public ::testing::Test {
 protected:
  FixedTextMeasurer m_fixed;
  // Declared after the measurer it points to, so it is destroyed first and the pointer never
  // outlives its target.
  ScopedTextMeasurer m_scope{&m_fixed};
  DrawRecorder m_rec;
  CDC m_dc;
  void SetUp() override { m_dc.SetRecorder(&m_rec); }
  const DrawCall* Text() {
    auto t = m_rec.Find("DrawText");
    // Null unless exactly one text was drawn. The pointer leads into the recorder, so it has to be
    // fetched again after each Clear.
    return t.size() == 1 ? t[0] : nullptr;
  }
};

TEST_F(LabelDrawing, FitShrinksUntilTheTextFits) {
  CReportEntityLabel label;
  label.SetRect(0, 0, 40, 100);
  label.m_fontSize = 20;
  label.m_fitText = 1;
  label.SetText("abcdefgh");  // 8 characters: fits at width 5, size 10 or 11
  label.DrawObject(&m_dc, 1.0);
  ASSERT_TRUE(Text());
  EXPECT_EQ(Text()->font.lfHeight, -11) << "size 12 gives -11 after rounding: 8 x 5 = 40";

  m_rec.Clear();
  label.SetText("a very long text that never fits in its forty pixels");
  label.DrawObject(&m_dc, 1.0);
  // The descent stops at size 2 even though the text is still too wide. At size 1 the height would
  // be -1 + 0.5, truncated to 0, which a LOGFONT takes as the default height.
  EXPECT_EQ(Text()->font.lfHeight, -1) << "size 2";

  m_rec.Clear();
  // The same label has just been drawn at size 2. Getting 20 back shows that fitting leaves the
  // label's own font size alone.
  label.SetText("ab");
  label.DrawObject(&m_dc, 1.0);
  EXPECT_EQ(Text()->font.lfHeight, -19) << "fits at its own size 20";
  EXPECT_EQ(Text()->format & (DT_SINGLELINE | DT_NOPREFIX), DT_SINGLELINE | DT_NOPREFIX);
}

TEST_F(LabelDrawing, FitFromADamagedHugeSizeSkipsTheSizesTallerThanTheRoom) {
  // One measure per size down from 2000000000 would never end; the result is
  // the one the size-by-size descent gives from any start above it.
  struct Case {
    int start;
    double zoom;
    // At zoom 2 the two results come from different rooms. The drawing fits into the zoomed 80 x
    // 200 and ends at size 41: -82 + 0.5 gives -81. The direct call fits into the unzoomed 40 x
    // 100 and ends at 21, where -42 + 0.5 gives -41, the same height as size 42 at zoom 1.
    int height, fitted;  // drawn font height; size fitted into 40 x 100
  } cases[] = {{1000, 1.0, -41, 42}, {2000000000, 1.0, -41, 42},
               {1000, 2.0, -81, 21}, {2000000000, 2.0, -81, 21}};
  for (const Case& c : cases) {
    CReportEntityLabel label;
    label.SetRect(0, 0, 40, 100);
    label.m_fontSize = c.start;
    label.m_fitText = 1;
    label.SetText("ab");
    m_rec.Clear();
    label.DrawObject(&m_dc, c.zoom);
    ASSERT_TRUE(Text());
    EXPECT_EQ(Text()->font.lfHeight, c.height) << c.start << " at " << c.zoom;
    // No zoom is passed, so the result depends on the one left by the drawing just before.
    // Swapping the two calls would change it.
    EXPECT_EQ(label.GetFittedFontSize(&m_dc, CRect(0, 0, 40, 100), "ab"), c.fitted) << c.start << " at " << c.zoom;
  }
}

TEST_F(LabelDrawing, FrameUsesPaddingAndSpacingOtherwise) {
  CReportEntityLabel label;
  label.SetRect(0, 0, 100, 40);
  label.SetText("x\ny");
  label.m_borders = 255;
  label.m_penSize = 0;
  label.m_spacingX = 4;
  label.m_spacingY = 2;
  label.DrawObject(&m_dc, 2.0);
  EXPECT_EQ(m_rec.Count("Rectangle"), 0) << "pen size 0 draws no frame";
  // The 100 by 40 label is 200 by 80 at zoom 2, less 4 at each side and 2 at top and bottom.
  EXPECT_EQ(Text()->args, (std::vector<int>{4, 2, 196, 78})) << "spacing, not zoomed";
  EXPECT_TRUE(Text()->format & DT_WORDBREAK);

  m_rec.Clear();
  label.m_penSize = 1;
  label.m_padding = 2;
  label.DrawObject(&m_dc, 2.0);
  ASSERT_EQ(m_rec.Count("Rectangle"), 1);
  // With a frame the padding replaces the spacing and is zoomed: 2 x 2 = 4 on each side.
  EXPECT_EQ(Text()->args, (std::vector<int>{4, 4, 196, 76})) << "padding, zoomed";
  // OPAQUE is the mode of a fresh context, so whatever the label sets while drawing is undone at
  // its end.
  EXPECT_EQ(m_dc.GetBkMode(), OPAQUE) << "the context comes back";
}

TEST_F(LabelDrawing, FieldShowsItsName) {
  CReportEntityField field;
  field.SetRect(0, 0, 100, 20);
  EXPECT_EQ(field.m_fontSize, 120);
  field.DrawObject(&m_dc, 1.0);
  ASSERT_TRUE(Text());
  EXPECT_EQ(Text()->text, "Fieldname");
  // Fields count their font size in tenths of a point, unlike labels: 120 is 12 points, and 12 x
  // 96 / 72 = 16 pixels.
  EXPECT_EQ(Text()->font.lfHeight, 16);
  field.SetTitle("Nom");
  field.m_justify = 2;
  CReportEntityField back;
  ASSERT_TRUE(back.FromString(field.GetString()));
  EXPECT_EQ(back.GetTitle(), "Nom");
  EXPECT_EQ(back.m_justify, 2);
  EXPECT_EQ(back.GetFontName(), "Times New Roman");
}

}  // namespace
