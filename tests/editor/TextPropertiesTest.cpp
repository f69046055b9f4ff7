// The field, label and one-line text dialogs.
#include "editor/TextProperties.h"
#include "platform/cp1252.h"
#include "platform/window/FontDialog.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityGrid.h"
#include "preview/ReportEntityLabel.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

TEST_F(PropertyDialogs, TheFieldFontIsShownInWholePointsAndKeptInTenths) {
  CReportEntityField field;
  // Sizes are kept in tenths of a point, so this is 12.5 points. The font dialog shows whole
  // points and drops the half.
  field.m_fontSize = 125;
  field.m_fontName = "Arial";
  HWND w = Open(field);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  EXPECT_EQ(d.Text(IDC_PROP_NAME), "Fieldname");
  CString shown;
  user.ExpectDialog("Police", [&](HWND f) {
    // The text is copied out through the reference, because the font dialog is gone once the click
    // below returns.
    shown = DialogDriver(f).Text(IDC_FONT_SIZE);
    DialogDriver(f).Click(IDCANCEL);
  });
  d.Click(IDC_PROP_FONT);
  EXPECT_EQ(shown, "12");
  EXPECT_EQ(DialogOf<CReportFieldProperties>(field)->m_font.lfHeight, 125) << "cancel keeps the size";
  user.ExpectDialog("Police", [](HWND f) {
    DialogDriver p(f);
    p.Select(IDC_FONT_FACE, "Verdana");
    p.Select(IDC_FONT_WEIGHT, "Gras");
    p.Click(IDC_FONT_ITALIC);
    p.Select(IDC_FONT_COLOR, "Rouge");
    p.Click(IDOK);
  });
  d.Click(IDC_PROP_FONT);
  // Confirming writes back the size that was shown, 12 x 10 = 120. The half point is lost even
  // though the size itself was not touched.
  EXPECT_EQ(DialogOf<CReportFieldProperties>(field)->m_font.lfHeight, 120) << "12 points confirmed";
  d.Click(IDC_PROP_RIGHT);
  d.TypeInto(IDC_PROP_NAME, "Nom");
  Picture(w, "field_properties.png");
  d.Click(IDOK);
  EXPECT_EQ(field.GetTitle(), "Nom");
  EXPECT_EQ(field.m_fontName, "Verdana");
  EXPECT_EQ(field.m_fontSize, 120);
  EXPECT_EQ(field.m_bold, 1);
  EXPECT_EQ(field.m_italic, 1);
  EXPECT_EQ(field.m_textColor, RGB(255, 0, 0));
  EXPECT_EQ(field.m_justify, 2);
  // The next label, field and grid column start with that font.
  CReportEntityField nextField;
  EXPECT_EQ(nextField.m_fontName, "Verdana");
  EXPECT_EQ(nextField.m_fontSize, 120);
  EXPECT_EQ(nextField.m_justify, 2);
  CReportEntityLabel label;
  EXPECT_EQ(label.GetFontName(), "Verdana");
  EXPECT_EQ(label.m_textColor, RGB(255, 0, 0));
  EXPECT_EQ(label.m_italic, 1);
  CColumn column;
  EXPECT_EQ(column.m_fontName, "Verdana");
  EXPECT_EQ(column.m_fontSize, 120);
  EXPECT_EQ(column.m_bold, 1);
  EXPECT_EQ(column.m_justify, 2);
  EXPECT_EQ(column.m_textColor, RGB(255, 0, 0));
}

TEST_F(PropertyDialogs, TheLabelWindowShowsItsSummaryLineAndOkGivesTheLabelItsText) {
  CDiagramEntityContainer registry;
  // The four plain objects take the indexes 0 to 3, so the label gets 4, the number expected as
  // Id=4 in the summary line.
  for (int i = 0; i < 4; ++i) registry.Add(new CDiagramEntity);
  auto* label = new CReportEntityLabel;
  registry.Add(label);
  label->SetTitle("Titre");
  label->m_fontSize = 10;
  label->SetText("Classement");
  label->SetRect(10, 30, 200, 50);
  ASSERT_EQ(label->m_masterIndex, 4);
  HWND w = Open(*label);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  // The summary gives m_fontSize as it is stored, without turning tenths into points. It names
  // left and right before top and bottom, whereas SetRect takes left, top, right, bottom.
  EXPECT_EQ(d.Text(IDC_LABEL_NAME), "Name=Titre,Id=4,FontSize=10,left=10,right=200,top=30,bottom=50");
  EXPECT_EQ(d.Text(IDC_LABEL_TEXT), "Classement");
  d.TypeInto(IDC_LABEL_TEXT, "Autre");
  // The letter is dropped and the digit after it still counts, so the field reads 123 and not 12.
  d.TypeInto(IDC_LABEL_WIDTH, "12a3");
  EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "123") << "digits only";
  Picture(w, "label_properties.png");
  d.Click(IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(label->GetText(), "Classement") << "Cancel changes nothing";
  w = Open(*label);
  ASSERT_TRUE(w);
  DialogDriver again(w);
  // The text typed before Cancel is gone, because opening reads the label again.
  EXPECT_EQ(again.Text(IDC_LABEL_TEXT), "Classement");
  again.TypeInto(IDC_LABEL_TEXT, "Résultats"_w);
  again.Click(IDOK);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(label->GetText(), "Résultats"_w);
}

TEST_F(PropertyDialogs, TheScriptsRunTheLabelAndTextDialogsModally) {
  // There is no label object here. The members carry the values instead: set before DoModal, they
  // fill the fields, and after OK they hold what was typed.
  CReportLabelProperties form(nullptr, &editor);
  form.m_name = "Dossard";
  form.m_label = "Dos.";
  form.m_width = "5";
  // Registered before DoModal, which does not return until this answer has clicked OK.
  user.ExpectDialog("Propriétes Label"_w, [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_LABEL_NAME), "Dossard");
    d.TypeInto(IDC_LABEL_TEXT, "N°"_w);
    // The width is text in this form, so it comes back as "8" and not as a number.
    d.TypeInto(IDC_LABEL_WIDTH, "8");
    d.TypeInto(IDC_LABEL_FORMAT, "%d");
    d.Click(IDOK);
  });
  ASSERT_EQ(form.DoModal(), IDOK);
  EXPECT_EQ(form.m_label, "N°"_w);
  EXPECT_EQ(form.m_width, "8");
  EXPECT_EQ(form.m_format, "%d");

  CZrtProperties text(&editor);
  // The title becomes the window's caption, by which the expected dialog is found.
  text.m_title = "Police et format";
  text.m_text = "[B S 10]";
  user.ExpectDialog("Police et format", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_ZRT_TEXT), "[B S 10]");
    Picture(w, "zrt_properties.png");
    d.TypeInto(IDC_ZRT_TEXT, "[I S 12]");
    d.Click(IDOK);
  });
  ASSERT_EQ(text.DoModal(), IDOK);
  EXPECT_EQ(text.m_text, "[I S 12]");
  user.ExpectDialog("Police et format", [](HWND w) {
    DialogDriver(w).TypeInto(IDC_ZRT_TEXT, "perdu");
    DialogDriver(w).Click(IDCANCEL);
  });
  // The same object runs a second time. After Cancel it still holds the text of the last OK, and
  // "perdu" is dropped.
  EXPECT_EQ(text.DoModal(), IDCANCEL);
  EXPECT_EQ(text.m_text, "[I S 12]");
}

}  // namespace
