/*
 * Drives the report preview window through scripted input and checks what it shows, saves, finds
 * and edits. A fixture builds the same three-page document before each of its tests, and they act
 * on it through command messages, real mouse and key input or direct calls. Answers to menus,
 * dialogs and message boxes are queued before the call that opens them, because that call does not
 * return until they are answered. Tests that close the document drop their pointer to it, since
 * closing deletes it. The last test stands outside the fixture and checks who holds the list of
 * open documents.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/WinApp.h"
#include "platform/cp1252.h"
#include "platform/window/CommonControls.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityLabel.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Binary mode keeps the bytes as written. A file that is missing or cannot be opened gives an
// empty string, not an error, so a caller that compares with expected content fails on the
// comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each page holds its heading at index 0 and twelve runners at indexes 1 to 12, so page 1 has 13
// entities, page 2 has Coureur 13 to 24 and page 3 has Coureur 25 to 36 plus two extra texts. Many
// tests rely on these indexes and counts, so a change to the layout here must be carried into
// them.
class PreviewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    // Instead of starting a viewer, the opener appends what it is asked to open, received by the
    // shell as $0, as one line of the file "opened". A test can then read which files were opened,
    // and how often.
    Shell::SetOpener({"/bin/sh", "-c", "printf '%s\\n' \"$0\" >> '" + dir.file("opened") + "'"});
    doc = DocOpen(nullptr, "Résultats"_w);
    ASSERT_TRUE(doc);
    for (int page = 1; page <= 3; ++page) {
      // The break comes before pages 2 and 3 only, as the document already starts on a page; this
      // gives three pages and no empty one at the end.
      if (page > 1) doc->PageBreak();
      CString text;
      text.Format("[N B S 14]Page %d du classement", page);
      DocWrite(doc, 150, 150, 1900, 250, text);
      for (int row = 0; row < 12; ++row) {
        // Numbers run on across pages: page 2, row 0 gives (2 - 1) * 12 + 0 + 1 = 13.
        text.Format("Coureur %d", (page - 1) * 12 + row + 1);
        DocWrite(doc, 150, 300 + row * 60, 1200, -60, text);
      }
    }
    // Two texts for the search test, alike but for case and a leading letter. They are on page 3
    // alone, below the last runner row at 300 + 11 * 60 = 960.
    DocWrite(doc, 150, 1200, 1200, -60, "AB");
    DocWrite(doc, 150, 1300, 1200, -60, "cab");
    doc->CloseProgressBar("Prêt"_w);
  }
  void TearDown() override {
    // Openers run as separate processes and write into the temporary folder, so they are waited
    // for first, while the folder still exists; the fixture's members are destroyed only after
    // this method.
    Shell::WaitForOpeners();
    Shell::SetOpener({});
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  // SendMessage returns once the command has been handled, so a test can check the effect on the
  // next line without pumping messages.
  void Command(UINT id) { doc->SendMessage(WM_COMMAND, id, 0); }
  TestUser user;
  TempDir dir;
  CReportPreviewDialog* doc = nullptr;
};

TEST_F(PreviewWindow, OpensAsAWindowKeptInTheOpenList) {
  EXPECT_TRUE(doc->HasWindow());
  EXPECT_TRUE(doc->IsWindowVisible());
  EXPECT_TRUE(OpenPreviews().Contains(doc));
  CString title;
  doc->GetWindowText(title);
  EXPECT_EQ(title, "Résultats"_w);
  // Writing ended on page 3, yet the window opens on page 1.
  EXPECT_EQ(doc->GetPageIndicator(), "1/3");
  CRect window;
  doc->GetWindowRect(&window);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Whole-number arithmetic in this order, multiplication first: a screen 1920 wide gives a window
  // of 1728 and a left edge of (1920 - 1728) / 2 = 96.
  EXPECT_EQ(window.Width(), w * 90 / 100);
  EXPECT_EQ(window.Height(), h * 90 / 100);
  EXPECT_EQ(window.left, (w - w * 90 / 100) / 2);
}

TEST_F(PreviewWindow, TheToolbarPagesThroughTheDocument) {
  // The steps form one walk from page 1, each starting where the one before ended, so their order
  // matters. The third step asks for a page after the last and the fifth for one before the first;
  // both must leave the page as it is.
  struct Step {
    UINT command;
    int page;
  } steps[] = {{ID_PREVIEW_NEXT, 2}, {ID_PREVIEW_NEXT, 3}, {ID_PREVIEW_NEXT, 3}, {ID_PREVIEW_FIRST, 1},
               {ID_PREVIEW_PREVIOUS, 1}, {ID_PREVIEW_LAST, 3}, {ID_PREVIEW_PREVIOUS, 2}};
  for (const Step& s : steps) {
    Command(s.command);
    EXPECT_EQ(doc->GetShownPage(), s.page) << s.command;
  }
  EXPECT_EQ(doc->GetPageIndicator(), "2/3");
  doc->SendMessage(RDI_NAVIGATION, VK_PRIOR, 0);
  EXPECT_EQ(doc->GetShownPage(), 1);
  doc->SendMessage(RDI_NAVIGATION, VK_PRIOR, 0);
  EXPECT_EQ(doc->GetShownPage(), 1) << "page up on page 1 does nothing";
  doc->SendMessage(RDI_NAVIGATION, VK_NEXT, 0);
  EXPECT_EQ(doc->GetShownPage(), 2);
}

// Resting the pointer on a button of either toolbar shows what it does.
TEST_F(PreviewWindow, TheToolbarButtonsShowTheirToolTips) {
  // With the clock under the test's control, the hover delay passes by advancing time, not by
  // waiting.
  Clock::VirtualTimeScope time(2024, 1, 15, 10, 0, 0);
  struct Case {
    UINT bar, command;
    const char* tip;
  } cases[] = {{0xE800, ID_PREVIEW_NEXT, "Page Suivante"},
               {0xE800, ID_PREVIEW_FIT_WIDTH, "Echelle à largeur de page"},
               {0xE801, 50011, "Aligner gauche"},
               {0xE801, ID_PREVIEW_MARGINS, "Marges"}};
  for (const Case& c : cases) {
    HWND bar = ::GetDlgItem(doc->m_hWnd, static_cast<int>(c.bar));
    ASSERT_TRUE(bar) << c.tip;
    // The toolbar answers -1 for a command it does not hold, which the next check catches before
    // the index is used for a rectangle.
    const int index = static_cast<int>(SendMessage(bar, TB_COMMANDTOINDEX, c.command, 0));
    ASSERT_GE(index, 0) << c.tip;
    RECT r;
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The item rectangle is in the bar's client coordinates, while the scripted mouse works in
    // screen coordinates.
    ClientToScreen(bar, &p);
    Input::MouseMove(p);
    // Moving the clock makes the tooltip's timer due; the pump then delivers it. Without both, the
    // tip would not be up when it is checked.
    Clock::Advance(600);
    PumpWaitingMessages();
    HWND tips = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_TRUE(tips) << c.tip;
    EXPECT_TRUE(IsWindowVisible(tips)) << c.tip;
    // The expected tips are narrow UTF-8 literals, converted here to the Windows-1252 text that
    // the window holds; without this "à" would not match.
    EXPECT_EQ(GetWindowTextString(tips), CString(cp1252::FromUtf8(c.tip).c_str()));
  }
}

TEST_F(PreviewWindow, ZoomSteps) {
  const double start = doc->GetEditor().GetZoom();
  Command(ID_PREVIEW_ZOOM_IN);
  EXPECT_NEAR(doc->GetEditor().GetZoom(), start + 0.08, 1e-9);
  Command(ID_PREVIEW_ZOOM_OUT);
  // Two steps out after one step in end one step below the start: +0.08 - 0.16 = -0.08.
  Command(ID_PREVIEW_ZOOM_OUT);
  EXPECT_NEAR(doc->GetEditor().GetZoom(), start - 0.08, 1e-9);
  Command(ID_PREVIEW_FIT_WIDTH);
  CRect client;
  doc->GetEditor().GetClientRect(&client);
  // Fitting leaves a margin of one percent: a canvas 1000 wide over a virtual width of 2000 gives
  // 0.5 * 0.99 = 0.495.
  EXPECT_NEAR(doc->GetEditor().GetZoom(),
              static_cast<double>(client.Width()) / doc->GetEditor().GetVirtualSize().cx * 0.99, 0.01);
}

// A name typed without an extension gets ".pdf"; an HTML extension is recognised in capitals and
// the name is kept as typed. Both files are saved in one run so that the opener's record can show
// that only the PDF was opened.
TEST_F(PreviewWindow, SaveAsWritesTheChosenKindOfFile) {
  struct Case {
    const char* typed;
    const char* written;
    bool pdf;
  } cases[] = {{"sans-extension", "sans-extension.pdf", true}, {"page.HTML", "page.HTML", false}};
  for (const Case& c : cases) {
    const std::string typed = dir.file(c.typed);
    user.ExpectMenu(ID_PREVIEW_SAVE_AS);
    // The callback holds the typed path by reference, which is sound because it runs inside the
    // Command call below, while that string is still alive.
    user.ExpectDialog("Enregistrer Sous", [&](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_FILE_NAME, typed.c_str());
      d.Press(VK_RETURN);
    });
    Command(ID_PREVIEW_SAVE);
    const std::string written = dir.file(c.written);
    ASSERT_TRUE(std::filesystem::exists(written)) << c.typed;
    if (c.pdf) EXPECT_EQ(PdfPageCount(written), 3);
    else EXPECT_NE(ReadFile(written).find("<html xmlns"), std::string::npos);
  }
  // The record is complete only once the opener processes have ended. Comparing the whole content
  // also proves that the HTML file added no line.
  Shell::WaitForOpeners();
  EXPECT_EQ(ReadFile(dir.file("opened")), dir.file("sans-extension.pdf") + "\n") << "the PDF is opened for the user";
}

// Enregistrer Sous opens in the person's documents folder (~/Documents,
// else the home folder), not in the program's.
TEST_F(PreviewWindow, SaveAsStartsInThePersonsDocuments) {
  const char* home = std::getenv("HOME");
  // The values are copied because the pointers from getenv may no longer be valid after the setenv
  // and unsetenv calls below.
  const std::string kept = home ? home : "";
  const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string keptXdg = xdg ? xdg : "";
  // A documents folder set in the environment could decide the answer in place of HOME, so it is
  // removed for the test.
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("HOME", dir.path().c_str(), 1);
  std::vector<std::string> shown;
  // The first pass has no Documents folder and must start in the home folder; the second creates
  // it and must start there.
  for (bool documents : {false, true}) {
    if (documents) std::filesystem::create_directories(dir.file("Documents"));
    user.ExpectMenu(ID_PREVIEW_SAVE_AS);
    user.ExpectDialog("Enregistrer Sous", [&](HWND w) {
      auto* dialog = dynamic_cast<CFileDialog*>(CWnd::FromHandlePermanent(w));
      // The "?" stands for a dialog of another class, so that the final comparison fails instead
      // of a null pointer being used.
      shown.push_back(dialog ? Paths::ToNative(dialog->GetFolderPath()) : std::string("?"));
      DialogDriver(w).Click(IDCANCEL);
    });
    Command(ID_PREVIEW_SAVE);
  }
  if (home) setenv("HOME", kept.c_str(), 1);
  if (xdg) setenv("XDG_DOCUMENTS_DIR", keptXdg.c_str(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{dir.path() + "/", dir.file("Documents") + "/"}));
}

// Against "AB" and "cab", "ab" finds both when case is ignored, only "AB" as a whole text, and
// only "cab" when case must match.
TEST_F(PreviewWindow, SearchFindsTextsInEveryCase) {
  struct Case {
    const char* searched;
    bool matchCase, whole;
    int found;
  } cases[] = {{"ab", false, false, 2}, {"ab", false, true, 1}, {"AB", true, true, 1}, {"ab", true, false, 1}};
  for (const Case& c : cases) {
    doc->SetSearchText(c.searched);
    // The flags are set after the text and before the search, so the count has to reflect them
    // even when the text repeats, as in the first two cases.
    doc->m_matchCase = c.matchCase;
    doc->m_wholeText = c.whole;
    doc->Search(true);
    CString expected;
    // A single result has its own wording, without a position; several read as position and total,
    // here "1/2".
    if (c.found == 1) expected = "1 occurence trouvée"_w;
    else expected.Format("1/%d occurences trouvées"_w, c.found);
    EXPECT_EQ(doc->GetStateText(), expected) << c.searched;
    EXPECT_EQ(doc->GetShownPage(), 3);
  }
  doc->SetSearchText("Coureur 1");
  doc->m_matchCase = doc->m_wholeText = false;
  doc->Search(true);  // Coureur 1, 10, 11, 12 on page 1, 13 to 19 on page 2
  doc->Search(true);
  EXPECT_EQ(doc->GetStateText(), "2/11 occurences trouvées"_w);
  // From the second result, "Coureur 10", this goes back to the first. The next step back has
  // nowhere to go: it shows a message and does not wrap round to the eleventh.
  doc->Search(false);
  EXPECT_EQ(doc->GetShownPage(), 1);
  user.Expect(IDOK, "Plus aucun résultat dans ce sens ..."_w);
  doc->Search(false);
  doc->SetSearchText("introuvable");
  user.Expect(IDOK, "Aucun résultat trouvé ..."_w);
  doc->Search(true);
  EXPECT_EQ(doc->GetStateText(), "Aucune occurence trouvée ..."_w);
}

TEST_F(PreviewWindow, EscapeNeverClosesAndFermerAsksOnlyWhenThereIsSomethingToSave) {
  doc->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  // Escape as a key and the dialog's cancel handler are separate ways in, and neither may close
  // the document.
  doc->OnCancel();
  ASSERT_TRUE(OpenPreviews().Contains(doc));
  // No script owns the document: a changed page has nowhere to be saved,
  // so closing asks nothing.
  doc->GetEditor().GetPage(1)->SetModified(TRUE);
  Command(ID_PREVIEW_CLOSE);
  EXPECT_EQ(OpenPreviews().GetSize(), 0) << "closed and deleted";
  doc = nullptr;
}

// End shows the end of the page at the canvas's bottom edge, not past it:
// the last position of a scroll bar is its range less its page, and the
// vertical ruler reads from there (it read 30 to 49 cm on an A4 page).
TEST_F(PreviewWindow, EndShowsTheEndOfThePageAndTheRulerFollows) {
  doc->CenterOnScreen();
  PumpWaitingMessages();
  CReportEditor& editor = doc->GetEditor();
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(editor.GetScrollInfo(SB_VERT, &si));
  // Without something to scroll, End would leave the position at 0 and the checks below would
  // prove little.
  ASSERT_GT(si.nMax, static_cast<int>(si.nPage)) << "the page is taller than the canvas";
  editor.SetFocus();
  Input::PressKey(VK_END);
  ASSERT_TRUE(editor.GetScrollInfo(SB_VERT, &si));
  // The range includes its last value, hence the + 1: a range of 0 to 999 with a page of 300 ends
  // at position 700.
  EXPECT_EQ(si.nPos, si.nMax - static_cast<int>(si.nPage) + 1);
  EXPECT_EQ(doc->GetRuler(true).GetScrollOffset(), si.nPos);
  Input::PressKey(VK_HOME);
  EXPECT_EQ(doc->GetRuler(true).GetScrollOffset(), 0);
}

// Its own modal run: shown and laid out, the first editable text takes the
// keyboard, Tab goes to the canvas (the next text), a click outside the
// window reaches no other window, and Fermer ends the run with 2.
int g_clicksElsewhere = 0;
// Counts left button presses and passes each message on, so the window otherwise behaves as a
// default one.
LRESULT Elsewhere(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN) ++g_clicksElsewhere;
  return DefWindowProc(w, m, wp, lp);
}

TEST_F(PreviewWindow, ItsOwnModalRunKeepsTheKeyboardAndDropsClicksOutside) {
  WNDCLASS c{};
  c.lpfnWndProc = Elsewhere;
  c.lpszClassName = "PreviewElsewhere";
  RegisterClass(&c);
  doc->CenterOnScreen();
  // Hidden first, so that the visibility check inside the run shows that DoModal itself brings the
  // window up.
  doc->ShowWindow(SW_HIDE);
  // Mode 2 makes the texts editable; the run needs one to give the keyboard to.
  doc->SetMode(2);
  CRect window;
  doc->GetWindowRect(&window);
  // The document takes 90% of the screen and is centred, which leaves a strip of about 5% on each
  // side. The small window sits in that corner, and (5, 5) falls inside it but outside the
  // document.
  HWND other = CreateWindowEx(0, "PreviewElsewhere", "Autre", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_FALSE(window.PtInRect(CPoint(5, 5))) << "the other window lies outside the document";
  CReportEditor& editor = doc->GetEditor();
  CDiagramEntityContainer* page = editor.GetPage(1);
  g_clicksElsewhere = 0;
  bool acted = false;
  // Runs while DoModal below is waiting, and has to end by closing the document, or the run would
  // not return.
  user.ExpectDialog("Résultats"_w, [&](HWND w) {
    acted = true;
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(editor.m_input.object, page->GetAt(0)) << "the first editable text";
    // Posted rather than sent, so that Tab passes through the message loop as a typed key does,
    // and not straight to the window procedure.
    PostMessage(w, WM_KEYDOWN, VK_TAB, 0);
    PumpWaitingMessages();
    EXPECT_EQ(editor.m_input.object, page->GetAt(1)) << "Tab went to the canvas";
    Input::LeftClick(CPoint(5, 5));
    EXPECT_EQ(g_clicksElsewhere, 0) << "a click outside the document is dropped";
    SendMessage(w, WM_COMMAND, ID_PREVIEW_CLOSE, 0);
  });
  EXPECT_EQ(doc->DoModal(), 2);
  // Shows that the callback ran; otherwise the checks inside it could be skipped unnoticed.
  EXPECT_TRUE(acted);
  // Outside the run the other window takes its clicks again.
  Input::LeftClick(CPoint(5, 5));
  // The same click now arrives, so the earlier 0 came from the modal run and not from a window
  // that clicks could not reach.
  EXPECT_EQ(g_clicksElsewhere, 1);
  doc = nullptr;  // closed and deleted
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
  DestroyWindow(other);
}

// The caption comes and goes, and the canvas takes the room it leaves.
TEST_F(PreviewWindow, ShowCaptionLaysTheWindowOutAgain) {
  doc->CenterOnScreen();
  PumpWaitingMessages();
  CRect with, without;
  doc->GetEditor().GetWindowRect(&with);
  doc->ShowCaption(false);
  EXPECT_FALSE(doc->GetStyle() & WS_CAPTION);
  doc->GetEditor().GetWindowRect(&without);
  EXPECT_GT(without.Height(), with.Height());
  doc->ShowCaption(true);
  EXPECT_TRUE(doc->GetStyle() & WS_CAPTION);
  CRect again;
  doc->GetEditor().GetWindowRect(&again);
  EXPECT_EQ(again.Height(), with.Height());
}

// The mode button lies on the edit toolbar: clicked, or pressed with Space,
// it reaches the window through the bar.
TEST_F(PreviewWindow, ModesMakeLabelsEditable) {
  CButton& button = doc->GetModeButton();
  ASSERT_TRUE(button.m_hWnd);
  ASSERT_EQ(::GetParent(button.m_hWnd) == doc->m_hWnd, false) << "a child of the toolbar";
  // The rectangle is read again for each click, and the pump lets the resulting command arrive
  // before the mode is checked.
  auto click = [&] {
    CRect r;
    button.GetWindowRect(&r);
    Input::LeftClick(r.CenterPoint());
    PumpWaitingMessages();
  };
  click();
  EXPECT_EQ(doc->GetMode(), 1);
  EXPECT_EQ(doc->GetEditor().m_designMode, 1);
  CString text;
  button.GetWindowText(text);
  EXPECT_EQ(text, "Mode Image");
  button.SetFocus();
  Input::PressKey(VK_SPACE);
  PumpWaitingMessages();
  EXPECT_EQ(doc->GetMode(), 2);
  // Page 1 is the one shown, so checking page 2 proves that the mode reaches texts on other pages
  // too.
  EXPECT_TRUE(doc->GetEditor().GetPage(2)->GetAt(0)->IsEditable());
  // The button cycles 0, 1, 2 and back to 0, where the texts can no longer be edited.
  click();
  EXPECT_EQ(doc->GetMode(), 0);
  EXPECT_FALSE(doc->GetEditor().GetPage(2)->GetAt(0)->IsEditable());
}

TEST_F(PreviewWindow, TheEditCommandsWorkOnTheSelection) {
  Command(IDC_PREVIEW_MODE);
  CDiagramEntityContainer* page = doc->GetEditor().GetPage(1);
  const int count = page->GetSize();
  // Both texts start at the same left edge; one is shifted so that aligning has something to do.
  page->GetAt(1)->MoveRect(30, 0);
  page->Select(page->GetAt(1), TRUE);
  page->Select(page->GetAt(2), TRUE);
  Command(50011);  // Aligner gauche
  EXPECT_EQ(page->GetAt(1)->m_left, page->GetAt(2)->m_left);
  Command(50020);  // delete
  // The two aligned texts are still selected, so the delete takes both: 13 becomes 11.
  EXPECT_EQ(page->GetSize(), count - 2);
  page->UnselectAll();
  page->Select(page->GetAt(0), TRUE);
  Command(50021);  // duplicate
  EXPECT_EQ(page->GetSize(), count - 1);
  // The copy goes to the end of the list, at index 13 - 2 = 11, shifted by 10 so that it does not
  // hide the original.
  EXPECT_EQ(page->GetAt(count - 2)->m_left, page->GetAt(0)->m_left + 10);
  EXPECT_FALSE(page->GetAt(0)->IsSelected());
}

// In "Mode Edit" a click on a text opens the edit box over it; without a
// script owning the document, what is typed is kept.
TEST_F(PreviewWindow, TextsAreTypedInPlaceInEditMode) {
  PumpWaitingMessages();
  doc->SetMode(2);
  CReportEditor& editor = doc->GetEditor();
  CDiagramEntity* label = editor.GetPage(1)->GetAt(1);
  ASSERT_EQ(label->GetText(), "Coureur 1");
  // Two conversions: from the document's coordinates to the canvas's client area, then to the
  // screen where the mouse acts.
  const auto screenOf = [&](CPoint canvas) {
    CPoint p = editor.VirtualToScreen(canvas);
    editor.ClientToScreen(&p);
    return p;
  };
  Input::LeftClick(screenOf(label->GetRect().CenterPoint()));
  ASSERT_EQ(editor.m_input.object, label);
  EXPECT_TRUE(editor.m_inputEdit.IsWindowVisible());
  // Puts the caret after the existing text, so that the typing is appended and does not depend on
  // where the click landed.
  Input::PressKey(VK_END);
  Input::TypeText(" bis");
  // A click beside every text ends the input.
  Input::LeftClick(screenOf(CPoint(label->m_right + 40, label->m_bottom + 200)));
  EXPECT_FALSE(editor.m_inputEdit.IsWindowVisible());
  EXPECT_EQ(label->GetText(), "Coureur 1 bis");
  // Escape drops what is typed.
  Input::LeftClick(screenOf(label->GetRect().CenterPoint()));
  Input::TypeText("x");
  Input::PressKey(VK_ESCAPE);
  EXPECT_EQ(label->GetText(), "Coureur 1 bis");
  EXPECT_EQ(editor.m_input.control, nullptr);
  EXPECT_TRUE(OpenPreviews().Contains(doc)) << "Escape never closes the window";
}

// In "Mode Image" what the user draws can be taken again with the mouse,
// and each change by hand is undone by the undo command.
TEST_F(PreviewWindow, DrawnObjectsCanBeTakenAgainAndUndone) {
  PumpWaitingMessages();
  doc->SetMode(1);
  CReportEditor& editor = doc->GetEditor();
  CDiagramEntityContainer* page = editor.GetPage(1);
  const int count = page->GetSize();
  // Takes canvas client coordinates directly, unlike the helper of the same name in the test
  // above, which starts from document coordinates.
  const auto screenOf = [&](int x, int y) {
    CPoint p(x, y);
    editor.ClientToScreen(&p);
    return p;
  };
  Command(50007);  // Ajout box
  Input::MouseMove(screenOf(300, 500));
  Input::LeftDown(screenOf(300, 500));
  Input::MouseMove(screenOf(400, 560));
  Input::LeftUp(screenOf(400, 560));
  ASSERT_EQ(page->GetSize(), count + 1);
  // The new box is last in the list, so the old count is its index. Its rectangle is kept as the
  // state that the first undo must restore.
  const CRect drawn = page->GetAt(count)->GetRect();
  // Drawing may leave the box selected; clearing that makes the next press take it afresh, at a
  // point well inside it.
  page->UnselectAll();
  Input::MouseMove(screenOf(350, 530));
  Input::LeftDown(screenOf(350, 530));
  Input::MouseMove(screenOf(380, 530));
  Input::LeftUp(screenOf(380, 530));
  EXPECT_EQ(page->GetAt(count)->GetRect(), CRect(drawn.left + 30, drawn.top, drawn.right + 30, drawn.bottom));
  // Undo goes back one action at a time: the first takes back the move of 30, the second the
  // drawing itself.
  Command(57643);
  EXPECT_EQ(page->GetAt(count)->GetRect(), drawn);
  Command(57643);
  EXPECT_EQ(page->GetSize(), count);
}

TEST_F(PreviewWindow, TheOptionsMenuSetsModeFittingAndSearch) {
  user.ExpectMenu(ID_PREVIEW_MATCH_CASE);
  Command(ID_PREVIEW_OPTIONS);
  EXPECT_TRUE(doc->m_matchCase);
  user.ExpectMenu(ID_PREVIEW_FIT_FONTS);
  Command(ID_PREVIEW_OPTIONS);
  // Page 3 is checked while page 1 is shown, so the setting must go beyond the current page. The
  // cast relies on index 0 being a heading written as a label.
  EXPECT_EQ(static_cast<CReportEntityLabel*>(doc->GetEditor().GetPage(3)->GetAt(0))->m_fitText, 1)
      << "every label of every page";
  user.ExpectMenu(ID_PREVIEW_MODE_IMAGE);
  Command(ID_PREVIEW_OPTIONS);
  EXPECT_EQ(doc->GetMode(), 1);
}

// Pictures of the window on each page of a three-page document, for a
// person to look at.
TEST_F(PreviewWindow, PicturesOfAThreePagePreview) {
  for (int page = 1; page <= 3; ++page) {
    doc->GotoPage(page);
    const std::string png = KeptOutput("preview-window-page-" + std::to_string(page) + ".png");
    ASSERT_TRUE(SaveWindowPng(doc->m_hWnd, png.c_str())) << png;
    // A low bound that only catches an empty or nearly empty picture; whether it looks right is
    // left to the person.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
}

// The application keeps the open documents and releases them at unload.
TEST(PreviewList, TheApplicationsListIsReleasedWithIt) {
  // This test has no fixture, so it resets the window layer itself, before and after.
  ResetWindowLayer();
  class App : public CWinApp {
   public:
    CArrayReportPreviewDialog* GetPreviewDialogs() override { return &list; }
    CArrayReportPreviewDialog list;
  };
  {
    // The inner block sets the application's lifetime. While it exists, OpenPreviews gives the
    // list it supplies, which is why both counts are 2; at the closing brace the list is destroyed
    // with it.
    App app;
    CReportPreviewDialog* first = DocOpenWindowless("one");
    DocOpenWindowless("two");
    EXPECT_EQ(app.list.GetSize(), 2);
    EXPECT_EQ(app.list.GetAt(0), first);
    EXPECT_EQ(OpenPreviews().GetSize(), 2);
  }
  // The documents went with the application; the process's own list is empty.
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
  ResetWindowLayer();
}

}  // namespace
