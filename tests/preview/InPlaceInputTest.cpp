// Typing into an object in preview mode: the edit and combo boxes laid over
// it, the messages that ask the owner, and the ways an input ends.
#include <gtest/gtest.h>

#include "preview/ReportEntityLabel.h"
#include "tests/preview/CanvasSupport.h"

namespace {

// A label that counts the texts it was given.
class CountingLabel : public CReportEntityLabel {
 public:
  // Counts every call that comes in, even one that passes the text the label already holds, so a
  // test can tell a skipped write from a repeated one.
  void SetText(const CString& text) override {
    ++texts;
    CReportEntityLabel::SetText(text);
  }
  int texts = 0;
};

// Gives each test a 400 by 300 canvas with two editable labels, one above the other, and an owner
// that accepts. Units are pixels, so at zoom 1 a label's edges are also its pixel positions on the
// unscrolled canvas.
class InPlaceInput : public canvas_test::Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    editor.SetUnit(UNIT_PIXEL);
    editor.MoveWindow(0, 0, 400, 300);
    editor.SetVirtualSize(CSize(390, 290));
    first = Label(10, 10, 110, 30, "Dupont");
    second = Label(10, 50, 110, 70, "Durand");
    // The editor takes the owner's answer to a save as its verdict: 1 stores the typed text, 0
    // drops it. Tests that want a refusal change this field.
    owner.answer = 1;
  }
  CountingLabel* Label(int l, int t, int r, int b, const char* text) {
    auto* label = new CountingLabel;
    label->SetRect(l, t, r, b);
    label->SetText(text);
    // The starting text went through SetText too; without this reset each count would begin at 1.
    label->texts = 0;
    label->SetEditable(TRUE);
    editor.CDiagramEditor::GetPage()->Add(label);
    return label;
  }
  CString EditText() {
    CString text;
    editor.m_inputEdit.GetWindowText(text);
    return text;
  }
  // For the change and save messages lParam is the address of the editor's own m_input, not of a
  // copy, so the fields read through it are those the pair holds at the time of reading.
  const InputPair* PairOf(const canvas_test::Owner::Sent& s) { return reinterpret_cast<const InputPair*>(s.lParam); }
  CountingLabel* first = nullptr;
  CountingLabel* second = nullptr;
};

TEST_F(InPlaceInput, TypedTextIsStoredOnlyWhenTheOwnerAccepts) {
  for (LRESULT answer : {1, 0}) {
    SCOPED_TRACE(answer);
    // An accepted round leaves "Dupontab" behind, so both the text and the count go back to their
    // start before the next answer is tried.
    first->SetText("Dupont");
    first->texts = 0;
    owner.answer = answer;
    ASSERT_TRUE(editor.StartInputEdit(first, -1, -1));
    // Starting an input can itself send messages, since it first ends a running one. Clearing here
    // leaves only what the typing and the click cause.
    owner.sent.clear();
    EXPECT_TRUE(editor.m_inputEdit.IsWindowVisible());
    EXPECT_EQ(::GetFocus(), editor.m_inputEdit.m_hWnd);
    EXPECT_EQ(EditText(), "Dupont");
    // End puts the caret behind "Dupont", so the two letters are appended wherever the caret or
    // selection was when the input started.
    Input::PressKey(VK_END);
    Input::TypeText("ab");
    const auto changes = owner.Of(RDI_INPUT_CHANGE);
    // One message for each typed character; moving the caret sends none.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(PairOf(changes[0]), &editor.m_input);

    // A press on the canvas ends the input and asks the owner.
    Input::LeftClick(Screen(200, 200));
    const auto saves = owner.Of(RDI_INPUT_SAVE);
    // At least one, not exactly one: ending with no input running asks the owner as well, as the
    // next test shows.
    ASSERT_GE(saves.size(), 1u);
    EXPECT_EQ(PairOf(saves[0]), &editor.m_input);
    EXPECT_FALSE(editor.m_inputEdit.IsWindowVisible());
    EXPECT_EQ(editor.m_input.control, nullptr);
    EXPECT_EQ(editor.m_input.object, nullptr);
    EXPECT_EQ(first->GetText(), answer ? "Dupontab" : "Dupont");
    EXPECT_EQ(first->texts, answer ? 1 : 0);
  }
}

TEST_F(InPlaceInput, AnUnchangedTextIsAskedForButNotSetAgain) {
  editor.StartInputEdit(first, -1, -1);
  owner.sent.clear();
  editor.EndInput();
  EXPECT_EQ(owner.Of(RDI_INPUT_SAVE).size(), 1u);
  EXPECT_EQ(first->texts, 0);

  // With no input running the owner is still asked, with an empty pair.
  owner.sent.clear();
  editor.EndInput();
  ASSERT_EQ(owner.Of(RDI_INPUT_SAVE).size(), 1u);
  EXPECT_EQ(editor.m_input.control, nullptr);
  // Without a running input, changing and cancelling report failure by their result, and so does
  // starting one on a null object.
  EXPECT_FALSE(editor.ChangeInput("x"));
  EXPECT_FALSE(editor.CancelInput());
  EXPECT_FALSE(editor.StartInputEdit(nullptr));
}

TEST_F(InPlaceInput, AnObjectRemovedWhileTypedIntoIsNeitherAskedAboutNorWritten) {
  editor.StartInputEdit(first, -1, -1);
  Input::TypeText("x");
  // From here the test no longer uses first, because the page may have deleted it. The editor must
  // have let go of it as well before EndInput runs.
  editor.CDiagramEditor::GetPage()->RemoveAll();
  owner.sent.clear();
  editor.EndInput();
  const auto saves = owner.Of(RDI_INPUT_SAVE);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(PairOf(saves[0])->object, nullptr);
  EXPECT_FALSE(editor.m_inputEdit.IsWindowVisible());
}

TEST_F(InPlaceInput, EscapeDropsTheInputAndTabWalksToTheNextObject) {
  editor.StartInputEdit(first, -1, -1);
  Input::TypeText("x");
  owner.sent.clear();
  Input::PressKey(VK_ESCAPE);
  EXPECT_TRUE(owner.sent.empty()) << "nothing is asked of the owner";
  EXPECT_FALSE(editor.m_inputEdit.IsWindowVisible());
  EXPECT_EQ(first->GetText(), "Dupont");
  // Dropping the input hands the keyboard back to the canvas, so the next key does not go to a
  // hidden control.
  EXPECT_EQ(::GetFocus(), editor.m_hWnd);

  editor.StartInputEdit(first, -1, -1);
  owner.sent.clear();
  // Tab only asks the owner about the next object. The editor does not start that input itself,
  // which is why the test calls StartInputEdit below in the owner's place.
  Input::PressKey(VK_TAB);
  const auto asked = owner.Of(RDI_INPUT_OBJECT);
  ASSERT_EQ(asked.size(), 1u);
  // For this message lParam is the object itself, not an InputPair, so PairOf must not be used on
  // it.
  EXPECT_EQ(asked[0].lParam, reinterpret_cast<LPARAM>(second));
  // The owner starts the next input, which first ends the running one.
  owner.sent.clear();
  editor.StartInputEdit(second, -1, -1);
  ASSERT_EQ(owner.Of(RDI_INPUT_SAVE).size(), 1u);
  EXPECT_EQ(editor.m_input.object, second);
  EXPECT_EQ(EditText(), "Durand");
}

TEST_F(InPlaceInput, TheEditLiesOverTheObjectAlignedLikeTheLabel) {
  editor.SetZoom(2);
  // Zoom 2 makes the 390 by 290 canvas 780 by 580, larger than the window, which leaves room for
  // both scroll offsets.
  editor.SetHScroll(30);
  editor.SetVScroll(8);
  struct Case {
    int align;
    DWORD style;
  } cases[] = {{0, ES_LEFT}, {1, ES_CENTER}, {2, ES_RIGHT}, {4, ES_LEFT}, {5, ES_LEFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    first->m_align = c.align;
    // A style of -1 takes the alignment from the label, and the last argument limits the text
    // length. Each start replaces the input of the round before, so the style must be set anew
    // each time.
    editor.StartInputEdit(first, -1, 5);
    // ES_LEFT is 0, so left alignment shows as neither bit being set. The align values 4 and 5 end
    // up left as well.
    EXPECT_EQ(editor.m_inputEdit.GetStyle() & (ES_CENTER | ES_RIGHT), c.style);
    EXPECT_TRUE(editor.m_inputEdit.GetStyle() & WS_BORDER);
  }
  CRect r;
  editor.m_inputEdit.GetWindowRect(&r);
  editor.ScreenToClient(&r);
  // The label's 10, 10, 110, 30 doubled is 20, 20, 220, 60; less the scroll of 30 and 8 that gives
  // -10, 12, 190, 52 in client pixels.
  EXPECT_EQ(r, CRect(20 - 30, 20 - 8, 220 - 30, 60 - 8));
  EXPECT_EQ(editor.m_inputEdit.GetLimitText(), 5u);
  // An explicit style wins over the label, whose m_align is still 5 from the last round and would
  // give left.
  editor.StartInputEdit(first, ES_RIGHT, -1);
  EXPECT_EQ(editor.m_inputEdit.GetStyle() & (ES_CENTER | ES_RIGHT), static_cast<DWORD>(ES_RIGHT));
  EXPECT_TRUE(editor.ChangeInput("Martin"));
  EXPECT_EQ(EditText(), "Martin");
}

TEST_F(InPlaceInput, TheComboChoosesTheItemTheTextBeginsAndShowsOtherTexts) {
  CStringArray items;
  items.Add("Alpha");
  items.Add("Beta");
  first->SetText("be");
  ASSERT_TRUE(editor.StartInputCombo(items, first, CBS_DROPDOWN));
  EXPECT_EQ(editor.m_input.control, &editor.m_inputCombo);
  EXPECT_EQ(editor.m_inputCombo.GetCount(), 2);
  // "be" selects "Beta" at index 1: the text has to match only the beginning of an item, and case
  // does not count.
  EXPECT_EQ(editor.m_inputCombo.GetCurSel(), 1);

  // A running input would give its choice to the object: drop it first.
  editor.CancelInput();
  first->SetText("Gamma");
  editor.StartInputCombo(items, first, CBS_DROPDOWN);
  CString text;
  editor.m_inputCombo.GetWindowText(text);
  EXPECT_EQ(text, "Gamma");
  EXPECT_EQ(editor.m_inputCombo.GetCurSel(), CB_ERR);
  editor.CancelInput();
  editor.StartInputCombo(items, first, CBS_DROPDOWNLIST);
  // The list style runs in a control of its own. A drop-down list has no edit field, so "Gamma",
  // which is not an item, leaves it without a choice.
  EXPECT_EQ(editor.m_input.control, &editor.m_inputList);
  EXPECT_FALSE(editor.m_inputCombo.IsWindowVisible());
  EXPECT_EQ(editor.m_inputList.GetCurSel(), CB_ERR);

  // The choice is the text the owner is offered.
  editor.m_inputList.SetCurSel(0);
  // Index 0 is "Alpha", and the owner still accepts as set in SetUp, so ending the input writes
  // that item into the label.
  editor.EndInput();
  EXPECT_EQ(first->GetText(), "Alpha");
}

TEST_F(InPlaceInput, TheControlsAnswerTheirColourRequestsInYellow) {
  editor.StartInputEdit(first, -1, -1);
  CImageDC dc(10, 10);
  // In these messages wParam carries a CDC pointer and the result is a CBrush pointer, not the
  // usual handles. The brush is a member of the control, so the receiver must not delete it.
  const LRESULT brush = editor.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&dc),
                                           reinterpret_cast<LPARAM>(editor.m_inputEdit.m_hWnd));
  EXPECT_EQ(reinterpret_cast<CBrush*>(brush), &editor.m_inputEdit.m_brush);
  EXPECT_EQ(dc.GetBkColor(), RGB(242, 242, 0));
  CImageDC list(10, 10);
  // The combo answers for its own list, so this request goes to the combo and not to the editor.
  const LRESULT comboBrush = editor.m_inputCombo.SendMessage(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(&list), 0);
  EXPECT_EQ(reinterpret_cast<CBrush*>(comboBrush), &editor.m_inputCombo.m_brush);
  EXPECT_EQ(list.GetTextColor(), RGB(0, 0, 0));
}

}  // namespace
