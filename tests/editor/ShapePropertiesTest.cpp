// The shape dialogs and the defaults that new objects take from them.
#include "editor/ShapeProperties.h"
#include "platform/cp1252.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// These values hold as long as no dialog has been confirmed since the settings were loaded,
// because OK replaces the defaults. The font size is in tenths of a point, so 120 is 12 points.
TEST_F(PropertyDialogs, TheFirstObjectsStartFromTheLoadTimeSettings) {
  CReportEntityBox box;
  EXPECT_EQ(box.m_border, 1);
  EXPECT_EQ(box.m_borderColor, RGB(0, 0, 0));
  EXPECT_EQ(box.m_borderStyle, PS_SOLID);
  EXPECT_EQ(box.m_borderThickness, 0);
  EXPECT_EQ(box.m_fill, 0);
  EXPECT_EQ(box.m_fillColor, RGB(255, 255, 255));
  CReportEntityField field;
  EXPECT_EQ(field.m_fontName, "Times New Roman");
  EXPECT_EQ(field.m_fontSize, 120);
  EXPECT_EQ(field.m_justify, 0);
  EXPECT_EQ(field.m_textColor, RGB(0, 0, 0));
  EXPECT_EQ(field.m_bold, 0);
}

TEST_F(PropertyDialogs, ABoxConfirmedWithADashedYellowFillSetsTheNextBox) {
  CReportEntityBox box;
  box.SetTitle("Cadre");
  HWND w = Open(box);
  ASSERT_TRUE(w);
  EXPECT_TRUE(IsWindowVisible(w));
  DialogDriver d(w);
  EXPECT_EQ(d.Text(IDC_PROP_NAME), "Cadre");
  EXPECT_EQ(d.Text(IDC_PROP_STYLE), "Plein");
  EXPECT_FALSE(d.IsChecked(IDC_PROP_FILL));
  // Choosing a fill colour ticks "Fill object".
  user.ExpectDialog("Couleur", TypeColor(RGB(255, 255, 0)));
  d.Click(IDC_PROP_FILL_COLOR);
  EXPECT_TRUE(d.IsChecked(IDC_PROP_FILL));
  EXPECT_EQ(DialogOf<CReportBoxProperties>(box)->m_fillSwatch.GetColor(), RGB(255, 255, 0));
  // Cancelling the colour dialog changes nothing.
  d.Click(IDC_PROP_BORDER);
  // The border was on, so the click cleared it. The cancelled colour dialog must then leave it
  // clear: the tick comes from a confirmed colour, not from pressing the button.
  EXPECT_FALSE(d.IsChecked(IDC_PROP_BORDER));
  user.ExpectDialog("Couleur", [](HWND c) { DialogDriver(c).Click(IDCANCEL); });
  d.Click(IDC_PROP_COLOR);
  EXPECT_FALSE(d.IsChecked(IDC_PROP_BORDER));
  EXPECT_EQ(DialogOf<CReportBoxProperties>(box)->m_borderColor, RGB(0, 0, 0));
  // Ticks the border again, so that the object and the next box both end with m_border at 1.
  d.Click(IDC_PROP_BORDER);
  d.TypeInto(IDC_PROP_THICKNESS, "3");
  d.Select(IDC_PROP_STYLE, "Tiret");
  d.TypeInto(IDC_PROP_NAME, "Cadre jaune");
  Picture(w, "box_properties.png");
  d.Click(IDOK);
  EXPECT_FALSE(IsWindowVisible(w)) << "hidden, not destroyed";
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(box.GetTitle(), "Cadre jaune");
  EXPECT_EQ(box.m_fill, 1);
  EXPECT_EQ(box.m_fillColor, RGB(255, 255, 0));
  EXPECT_EQ(box.m_borderStyle, PS_DASH);
  EXPECT_EQ(box.m_borderThickness, 3);
  // Built after the OK, because the constructor copies the defaults of that moment; box itself was
  // built before and got its values from the dialog.
  CReportEntityBox next;
  EXPECT_EQ(next.m_fill, 1);
  EXPECT_EQ(next.m_fillColor, RGB(255, 255, 0));
  EXPECT_EQ(next.m_borderStyle, PS_DASH);
  EXPECT_EQ(next.m_borderThickness, 3);
  EXPECT_EQ(next.m_border, 1);
  CReportEntityEllipse ellipse;
  EXPECT_EQ(ellipse.m_borderStyle, PS_DASH) << "boxes and ellipses share their defaults";
}

TEST_F(PropertyDialogs, CancelAppliesNothingAndTheNextOpeningShowsTheObject) {
  CReportEntityEllipse ellipse;
  ellipse.SetTitle("Rond");
  ellipse.m_borderThickness = 2;
  HWND w = Open(ellipse);
  ASSERT_TRUE(w);
  CString caption;
  CWnd::FromHandle(w)->GetWindowText(caption);
  EXPECT_EQ(caption, "Ellipse properties");
  DialogDriver d(w);
  d.TypeInto(IDC_PROP_NAME, "Autre");
  d.TypeInto(IDC_PROP_THICKNESS, "9");
  d.Click(IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(ellipse.GetTitle(), "Rond");
  EXPECT_EQ(ellipse.m_borderThickness, 2);
  ellipse.MoveRect(10, 10);
  // Cancel hid the window and did not destroy it, so d still drives the right one. Opening fills
  // the fields from the object again, which drops "Autre" and "9".
  ellipse.ShowProperties(&editor);
  EXPECT_EQ(d.Text(IDC_PROP_NAME), "Rond");
  EXPECT_EQ(d.Text(IDC_PROP_THICKNESS), "2");
  // A thickness that is no whole number: the platform's message, the rest applied.
  d.TypeInto(IDC_PROP_NAME, "Ovale");
  // The decimal comma makes this no whole number. Unlike the grid's zero lines per inch, it does
  // not keep the dialog open: the thickness stays 2 while the name is stored.
  d.TypeInto(IDC_PROP_THICKNESS, "2,5");
  user.Expect(IDOK, "nombre entier");
  d.Click(IDOK);
  // Nothing pending means that the expected message really appeared.
  EXPECT_EQ(user.Pending(), 0);
  EXPECT_EQ(ellipse.GetTitle(), "Ovale");
  EXPECT_EQ(ellipse.m_borderThickness, 2);
  EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(PropertyDialogs, ANewLineTakesTheLastConfirmedLine) {
  CReportEntityLine line;
  HWND w = Open(line);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  user.ExpectDialog("Couleur", TypeColor(RGB(0, 0, 200)));
  d.Click(IDC_PROP_COLOR);
  d.TypeInto(IDC_PROP_THICKNESS, "4");
  d.Select(IDC_PROP_STYLE, "Pointillé"_w);
  Picture(w, "line_properties.png");
  d.Click(IDOK);
  EXPECT_EQ(line.m_color, RGB(0, 0, 200));
  EXPECT_EQ(line.m_thickness, 4);
  EXPECT_EQ(line.m_style, PS_DOT);
  // Takes colour, thickness and style from the line just confirmed, not from the load-time
  // settings.
  CReportEntityLine next;
  EXPECT_EQ(next.m_color, RGB(0, 0, 200));
  EXPECT_EQ(next.m_thickness, 4);
  EXPECT_EQ(next.m_style, PS_DOT);
  // A style that no entry holds leaves the list empty, and OK keeps it.
  next.m_style = 7;
  // This is the dialog of the second line, a window of its own, so it needs its own driver.
  HWND n = Open(next);
  EXPECT_EQ(DialogDriver(n).Text(IDC_PROP_STYLE), "");
  DialogDriver(n).Click(IDOK);
  // With no entry selected there is no style to store, so OK must not replace 7 with a list
  // position.
  EXPECT_EQ(next.m_style, 7);
}

}  // namespace
