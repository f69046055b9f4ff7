/*
 * Drives EditFontSpec through a scripted font dialog and compares the style text it writes back.
 * Each test first queues the user's answer with Answer, then calls EditFontSpec, which opens the
 * dialog; what the dialog proposed is kept in shown and checked afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/window/FontDialog.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/FontStyleEdit.h"
#include "tests/support/TestSupport.h"

namespace {

// What the font dialog showed when it opened.
struct Shown {
  CString face, weight, size, color;
  bool italic = false;
};

class FontSpec : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowLayer(); }
  void TearDown() override { ResetWindowLayer(); }
  // The user notes the dialog's proposal, then `choose` fills it in and confirms.
  void Answer(std::function<void(DialogDriver&)> choose) {
    // The script runs later, when the dialog opens, so choose is captured by value. The proposal
    // is read before choose runs, because choose changes the fields and may close the dialog.
    user.ExpectDialog("Police", [this, choose](HWND dialog) {
      DialogDriver d(dialog);
      shown.face = d.Text(IDC_FONT_FACE);
      shown.weight = d.Text(IDC_FONT_WEIGHT);
      shown.size = d.Text(IDC_FONT_SIZE);
      shown.color = d.Text(IDC_FONT_COLOR);
      shown.italic = d.IsChecked(IDC_FONT_ITALIC);
      choose(d);
    });
  }
  TestUser user;
  Shown shown;
};

// Font tokens are taken out and written again as face, size and bold, while N keeps its place in
// front. Without a face in the text, Arial Narrow is proposed. The true argument puts the result
// in brackets.
TEST_F(FontSpec, BracketedStyleKeepsItsOtherTokens) {
  Answer([](DialogDriver& d) {
    d.Select(IDC_FONT_FACE, "Arial");
    d.TypeInto(IDC_FONT_SIZE, "12");
    d.Click(IDOK);
  });
  CString text = "[N B S 10]";
  ASSERT_TRUE(EditFontSpec(text, true));
  EXPECT_EQ(text, "[N 'Arial' S 12 B]");
  EXPECT_EQ(shown.face, "Arial Narrow");
  EXPECT_EQ(shown.size, "10");
  EXPECT_EQ(shown.weight, "Gras");
}

TEST_F(FontSpec, EmptyTextProposesTheDefaultFont) {
  Answer([](DialogDriver& d) {
    d.Select(IDC_FONT_FACE, "Times New Roman");
    d.Select(IDC_FONT_WEIGHT, "Normal");
    d.Click(IDC_FONT_ITALIC);
    d.TypeInto(IDC_FONT_SIZE, "11");
    d.Select(IDC_FONT_COLOR, "Marron");
    d.Click(IDOK);
  });
  CString text;
  ASSERT_TRUE(EditFontSpec(text, false));
  EXPECT_EQ(text, "'Times New Roman' S 11 I RGB 128 0 0");
  EXPECT_EQ(shown.face, "Arial Narrow");
  EXPECT_EQ(shown.size, "9");
  EXPECT_EQ(shown.color, "Noir");
}

// B is written for weight 700 only, so the neighbouring weights on either side drop the B that the
// text had.
TEST_F(FontSpec, OnlyWeight700IsBold) {
  for (const char* weight : {"Demi-gras", "Extra-gras"}) {
    Answer([weight](DialogDriver& d) {
      d.Select(IDC_FONT_WEIGHT, weight);
      d.Click(IDOK);
    });
    CString text = "'Arial' S 8 B";
    ASSERT_TRUE(EditFontSpec(text, false));
    EXPECT_EQ(text, "'Arial' S 8") << weight;
  }
}

TEST_F(FontSpec, ReadsColourUnderlineAndKeepsASizeBelowOne) {
  Answer([](DialogDriver& d) { d.Click(IDOK); });
  CString text = "[CE 'Verdana' U RGB 0 0 255 X]";
  ASSERT_TRUE(EditFontSpec(text, false));
  // Tokens that do not describe the font, CE and X, move to the front in their order. The brackets
  // go, since the argument is false, and the missing size becomes 9.
  EXPECT_EQ(text, "CE X 'Verdana' S 9 U RGB 0 0 255");
  EXPECT_EQ(shown.color, "Bleu");

  Answer([](DialogDriver& d) { d.Click(IDOK); });
  text = "S 0";
  ASSERT_TRUE(EditFontSpec(text, false));
  EXPECT_EQ(shown.size, "9");
  // A size below 1 is not accepted as a font size: S 0 stays among the other tokens, and the
  // default 9 is added behind it.
  EXPECT_EQ(text, "S 0 'Arial Narrow' S 9") << "the first S still reads 0";
}

TEST_F(FontSpec, CancelChangesNothingTheCallerUses) {
  Answer([](DialogDriver& d) { d.Click(IDCANCEL); });
  CString text = "[N B S 10]";
  // The false return is what tells the caller to discard the edit; the text itself is not compared
  // here.
  EXPECT_FALSE(EditFontSpec(text, true));
}

// Confirming without a choice must keep a colour that the list does not name, so 1 2 3 comes back
// unchanged.
TEST_F(FontSpec, AColourOutsideTheListIsOfferedAsItIs) {
  Answer([](DialogDriver& d) { d.Click(IDOK); });
  CString text = "RGB 1 2 3";
  ASSERT_TRUE(EditFontSpec(text, false));
  EXPECT_EQ(shown.color, CString("Personnalisée"_w));
  EXPECT_EQ(text, "'Arial Narrow' S 9 RGB 1 2 3");
}

}  // namespace
