// The rdi library: report windows of a script, their objects, drawing with
// the cursor and the context, timers and utilities; and the installation's
// sample script report, written to PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/TextProperties.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/Shell.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/ScriptedInput.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityLabel.h"
#include "print/EditorChromeDialogs.h"
#include "tests/lua/LuaFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"

namespace {

// Exercises the rdi library as a script sees it: functions that compute a value, windows and the
// objects drawn in them, events, menus and dialogs, and at the end a whole sample report exported
// to PDF. Eval loads a fresh report, opens a window as w and gives back the global r or the first
// message line, so no case of a table sees what another one drew. Tests that need the window
// itself take its pointer from the Lua state or from m_document and drive it with messages and
// input. Menus and dialogs block the script, so their answers are queued on user beforehand, in
// the order in which they will appear.
class LuaRdi : public LuaTest {
 protected:
  // Runs `chunk` after opening a window w; the value of r, or the error.
  std::string Eval(const std::string& chunk) {
    CLuaReport* report = Load("");
    if (!Run(report, "w = rdi.Open('essai')\n" + chunk))
      return "error: " + (Lines(report).empty() ? "" : Lines(report)[0]);
    // Checked only after a chunk that succeeded; the error path returns before it.
    EXPECT_EQ(Top(report), 0) << chunk;
    return Global(report, "r");
  }
};

// Colours keep red in the lowest byte and blue in the highest: red is 255 and dkblue is 8388608,
// or 0x800000. A component out of range, such as 256, makes the whole colour 0, and an unknown
// name gives white. Format answers an empty text, not an error, when the value does not suit the
// pattern: a number for %s, two conversions for one value, or %n. It does take '12' for %d, since
// that text reads as a number.
TEST_F(LuaRdi, UtilitiesAndConstants) {
  // The word functions work on unsigned halves, so -1 gives 65535 twice, and MakeLong takes the
  // low word first. ChronoTime counts in milliseconds: 83450 is 1 minute, 23 seconds and 45
  // hundredths, while 0 gives an empty text. Monitors are numbered from 0, so asking for the
  // number equal to the count gives nil.
  struct Case {
    const char* chunk;
    // The text of r, or "error: " followed by the first line of the message window.
    const char* value;
  } cases[] = {
      {"r = rdi.RGB(255, 0, 0)", "255"},
      {"r = rdi.RGB(256, 0, 0)", "0"},
      {"r = rdi.RGB('dkblue')", "8388608"},
      {"r = rdi.RGB('Unknown')", "16777215"},
      {"r = rdi.RGB(3)", "error: wrong number of arguments"},
      {"r = rdi.SetLength('abcdef', 3)", "abc"},
      {"r = rdi.SetLength('abcdef', 3, false)", "abcdef"},
      {"r = rdi.SetLength('ab', 5) .. '|'", "ab   |"},
      {"r = rdi.SetLength('ab', 5, true, '0', false)", "000ab"},
      {"r = rdi.Format(3, '%03d')", "003"},
      {"r = rdi.Format(2.5, '%-.3lf')", "2.500"},
      {"r = rdi.Format('12', '%d')", "12"},
      {"r = rdi.Format('012', '%s')", "012"},
      {"r = rdi.Format(3, '%s') .. '|' .. rdi.Format('x', '%d %d') .. '|' .. rdi.Format(2.5, '%n')", "||"},
      {"r = rdi.HiWord(-1) .. ' ' .. rdi.LoWord(-1)", "65535 65535"},
      {"r = rdi.MakeLong(2100, 2970) == 2970 * 65536 + 2100", "true"},
      {"r = rdi.Trim(' \\t a b \\n') .. '|' .. rdi.TrimLeft('  a ') .. '|' .. rdi.TrimRight('  a ') .. '|'",
       "a b|a |  a|"},
      {"r = rdi.COLOR_RED .. ' ' .. rdi.CBS_UPPERCASE .. ' ' .. rdi.FREE .. ' ' .. rdi.MAX", "192 8192 -2147483549 -106"},
      {"r = rdi.GetVersion()", "21.1f"},
      {"r = rdi.ChronoTime(0) .. '|'", "|"},
      {"r = rdi.ChronoTime(83450, '%2m:%2s.%2f')", "01:23.45"},
      {"r = rdi.GetAddress(3)", "0000000000000000"},
      {"r = rdi.GetMonitorCount() .. tostring(rdi.GetMonitorInfo(rdi.GetMonitorCount()))", "1nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.chunk), c.value) << c.chunk;
  int count = 0;
  CLuaReport* report = Load("");
  // Counts the numbers and the functions in the rdi table. An entry added to the library or taken
  // from it changes one of the two totals expected below.
  ASSERT_TRUE(Run(report, "n, f = 0, 0 for k, v in pairs(rdi) do if type(v) == 'number' then n = n + 1 "
                          "elseif type(v) == 'function' then f = f + 1 end end"));
  count = std::stoi(Global(report, "n"));
  EXPECT_EQ(count, 91);
  EXPECT_EQ(Global(report, "f"), "140");
}

// A text with style marks becomes one object per run: 'a[B]b[I]c' returns a table with the numbers
// 0, 1 and 2, while a text without marks returns a plain number. In simulation the table is empty
// and nothing is added to the window. A backslash before the bracket makes it an ordinary
// character; it is doubled once for C++ and once for Lua.
TEST_F(LuaRdi, TextsAndPicturesMoveTheCursor) {
  // Text takes width, height, x and y. A box 300 wide and 50 high at 400, 500 moves the cursor to
  // its right top corner, 700, 500, by default; the other modes give 400, 550 or 700, 550 or 400,
  // 500, and CURSOR_NULL leaves it alone. NewLine goes to the left margin, below the last object:
  // 100 + 50 is 150. On a fresh page it stays at the top margin.
  struct Case {
    // Numbers out of range are mostly answered, not reported: with five texts, object 5 gives -1,
    // a nil rectangle and false, while object 4 is the last one. Pages are numbered from 1, and
    // GotoPage ignores 0 and 3 when there are two. GetType is stricter and raises an error for an
    // object that does not exist. A width of 96 pixels reads as 254 in tenths of a millimetre,
    // which is one inch.
    const char* chunk;
    const char* value;
  } cases[] = {
      {"local t = rdi.Text(w, 'a[B]b[I]c') r = #t .. ':' .. t[1] .. t[2] .. t[3]", "3:012"},
      {"rdi.Text(w, 'x') r = rdi.Text(w, 'un')", "1"},
      {"rdi.SetSimulation(w, true) local t = rdi.Text(w, 'a[B]b') r = type(t) .. #t .. rdi.GetNbObjects(w)",
       "table00"},
      {"local n = rdi.Text(w, 'a\\\\[b') r = rdi.GetText(w, n)", "a[b"},
      {"rdi.SetXY(w, 100, 200) local p = rdi.GetXY(w) r = p.X .. ' ' .. p.Y", "100 200"},
      {"rdi.SetXY(w, 100, 200) rdi.SkipX(w, 50) r = rdi.GetX(w)", "150"},
      // A fresh page: the cursor and the last object's edges sit at the margins.
      {"r = rdi.GetX(w) .. ' ' .. rdi.GetPos(w, rdi.LEFTMARGIN) .. ' ' .. rdi.GetPos(w, rdi.BOTTOM) .. ' ' .. "
       "rdi.GetPos(w, rdi.TOPMARGIN)",
       "150 150 150 150"},
      {"rdi.Text(w, 'x', 300, 50, 400, 100) rdi.NewLine(w) r = (rdi.GetX(w) == rdi.GetPos(w, rdi.LEFTMARGIN)) "
       "and rdi.GetY(w)",
       "150"},
      {"rdi.NewLine(w) r = rdi.GetY(w) == rdi.GetPos(w, rdi.TOPMARGIN)", "true"},
      // The seventh argument says where the cursor goes after the text.
      {"rdi.Text(w, 'x', 300, 50, 400, 500) r = rdi.GetX(w) .. ' ' .. rdi.GetY(w)", "700 500"},
      {"rdi.Text(w, 'x', 300, 50, 400, 500, rdi.CURSOR_LEFTBOTTOM) r = rdi.GetX(w) .. ' ' .. rdi.GetY(w)",
       "400 550"},
      {"rdi.Text(w, 'x', 300, 50, 400, 500, rdi.CURSOR_RIGHTBOTTOM) r = rdi.GetX(w) .. ' ' .. rdi.GetY(w)",
       "700 550"},
      {"rdi.Text(w, 'x', 300, 50, 400, 500, rdi.CURSOR_LEFTTOP) r = rdi.GetX(w) .. ' ' .. rdi.GetY(w)", "400 500"},
      {"rdi.SetXY(w, 100, 200) rdi.Text(w, 'x', 300, 50, 400, 500, rdi.CURSOR_NULL) "
       "r = rdi.GetX(w) .. ' ' .. rdi.GetY(w)",
       "100 200"},
      {"r = rdi.GetBkMode(w)", "T"},
      {"rdi.SetBkMode(w, 83) r = rdi.GetBkMode(w)", "S"},
      {"rdi.SetPictureAdjust(w, 0) local i = rdi.SaveContext(w) rdi.SetFontSize(w, 20) "
       "r = tostring(rdi.RestoreContext(w, i)) .. rdi.GetPictureAdjust(w) .. tostring(rdi.RestoreContext(w, 5))",
       "true3false"},
      {"local n = rdi.Text(w, 'x') rdi.SetTextColor(w, n, rdi.COLOR_BLUE) r = rdi.GetTextColor(w, n) .. ' ' .. "
       "rdi.GetTextColor(w) .. ' ' .. rdi.GetTextColor(w, 99)",
       "16711680 0 0"},
      {"local n = rdi.Line(w, 100, 100, 200, 200) r = rdi.GetType(w, n) .. tostring(rdi.SetText(w, n, 'x'))", "report_line0"},
      {"rdi.Text(w, 'a') rdi.Text(w, 'b') rdi.Text(w, 'c') rdi.Text(w, 'd') rdi.Text(w, 'e') "
       "r = rdi.GetObject(w, 5) .. rdi.GetObject(w, 4) .. tostring(rdi.GetRect(w, 5)) .. tostring(rdi.IsVisible(w, 5))",
       "-14nilfalse"},
      {"r = rdi.GetType(w, 0)", "error: invalid object"},
      {"r = rdi.GetSection(w, 7)", "???"},
      {"local n = rdi.Text(w, 'x') rdi.SetClickable(w, n) local a = rdi.IsClickable(w, n) rdi.SetClickable(w, n, 0) "
       "local b = rdi.IsClickable(w, n) rdi.SetClickable(w, n, 'oui') r = tostring(a) .. tostring(b) .. "
       "tostring(rdi.IsClickable(w, n))",
       "truefalsetrue"},
      {"rdi.PageBreak(w) local a = rdi.GetPageCount(w) .. rdi.GetPageCurrent(w) rdi.GotoPage(w, 0) rdi.GotoPage(w, 3) "
       "local b = rdi.GetPageCurrent(w) rdi.GotoPage(w, 1) r = a .. b .. rdi.GetPageCurrent(w)",
       "22" "2" "1"},
      {"local n = rdi.Text(w, 'x', 96, 40, 0, 0) rdi.SetUnit(w, rdi.UNIT_PIXEL) local px = rdi.GetRect(w, n) "
       "rdi.SetRect(w, n, 0, 0, 96, 10) rdi.SetUnit(w, rdi.UNIT_10MM) local u = rdi.GetRectUnit(w, n) "
       "r = u.right - u.left",
       "254"},
      {"rdi.SetTimer(w, 7, 1000, 'pas une fonction') r = tostring(global_timer7)", "nil"},
      {"rdi.SetTimer(w, 7, 1000, function() end) r = type(global_timer7)", "function"},
      {"r = rdi.GetText(nil, 0)", "error: invalid argument"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.chunk), c.value) << c.chunk;
}

// A window handle is a bare address, and Lua lets a script hold any such value. The library
// therefore has to know which open windows belong to which script, and a handle outside that set
// is refused as an invalid argument before anything is drawn.
TEST_F(LuaRdi, AScriptDrivesOnlyTheWindowsItOpenedWhileTheyAreOpen) {
  CLuaReport* first = Load("");
  CLuaReport* second = Load("");
  ASSERT_TRUE(Run(first, "w = rdi.Open('premier')"));
  lua_State* L1 = first->GetMachine()->GetState();
  lua_getglobal(L1, "w");
  // The pointer stays usable after the pop because the window does not belong to Lua.
  void* window = lua_touserdata(L1, -1);
  lua_pop(L1, 1);
  // The second script gets the first one's window handle.
  lua_State* L2 = second->GetMachine()->GetState();
  // A light userdata carries only the address, nothing about the script that opened the window.
  lua_pushlightuserdata(L2, window);
  lua_setglobal(L2, "w");
  EXPECT_FALSE(Run(second, "rdi.Text(w, 'intrus')"));
  EXPECT_EQ(Lines(second)[0], "invalid argument");
  // Nor a document of another part of the system.
  CReportPreviewDialog* other = DocOpenWindowless("édition"_w);
  lua_pushlightuserdata(L1, other);
  lua_setglobal(L1, "other");
  EXPECT_FALSE(Run(first, "rdi.Text(other, 'intrus')"));
  // The refusal came before any drawing: the other document's canvas is still empty.
  EXPECT_EQ(other->GetEditor().m_master.GetSize(), 0);
  // A closed window's handle.
  CLuaReport* third = Load("");
  ASSERT_TRUE(Run(third, "w = rdi.Open('fermée')"));
  lua_State* L3 = third->GetMachine()->GetState();
  lua_getglobal(L3, "w");
  // The value is read back as a CWnd* and only then cast down to the dialog. Going from void*
  // straight to the derived class would give a wrong address if the base did not lie at its start.
  CloseDocument(static_cast<CReportPreviewDialog*>(static_cast<CWnd*>(lua_touserdata(L3, -1))));
  lua_pop(L3, 1);
  // w still holds the old address; the library must refuse it without following it.
  EXPECT_FALSE(Run(third, "rdi.GetNbObjects(w)"));
  EXPECT_EQ(Lines(third)[0], "invalid argument");
}

TEST_F(LuaRdi, TheWindowsEventsReachTheScriptThatOwnsIt) {
  // print opens a window only when it is given no document, and returns the one it used. That
  // return value is what the report keeps and hands to the next call.
  CLuaReport* report = Load(R"(
    function report.print(text, doc)
      if doc == nil then
        doc = rdi.Open(text, rdi.PREVIEW_CAPTION + rdi.PREVIEW_TOOLBAR, 800, 600, -1, 10)
        local n = rdi.Text(doc, 'Cliquer ici')
        rdi.SetClickable(doc, n)
        rdi.SetTimer(doc, 3, 50, function(d) ticks = (ticks or 0) + 1 end)
      end
      calls = (calls or 0) + 1
      return doc
    end
    function report.OnClickObject(doc, n) clicked = n end
    function report.OnInputSave(doc, n, text) typed = text return text == 'Accepté' and 1 or 2 end
    function report.OnSave(doc) saved = true end)");
  ASSERT_TRUE(report->Print("Fenêtre"_w));
  CReportPreviewDialog* doc = report->GetScript()->m_document;
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetEditor().m_unit, UNIT_PIXEL);
  CRect rect;
  doc->GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 800);
  EXPECT_EQ(rect.Height(), 600);
  ASSERT_TRUE(report->Print("encore"));
  EXPECT_EQ(report->GetScript()->m_document, doc) << "the document comes back to the next call";
  // The canvas's events, as the document receives them.
  doc->SendMessage(RDI_CLICK_OBJECT, 0, reinterpret_cast<LPARAM>(doc->GetEditor().GetObject(0)));
  EXPECT_EQ(Global(report, "clicked"), "0");
  // Sent by hand, so the test does not wait for the 50 ms to pass.
  doc->SendMessage(WM_TIMER, 3, 0);
  EXPECT_EQ(Global(report, "ticks"), "1");
  doc->Save();
  EXPECT_EQ(Global(report, "saved"), "true");
  // Typing in place: the script's answer keeps or refuses the text.
  CReportEditor& editor = doc->GetEditor();
  // Object 0 is the text the script drew, 'Cliquer ici'. The refused input must come first, as it
  // expects that text to be still there.
  CDiagramEntity* label = editor.GetObject(0);
  const struct {
    const char* typed;
    const char* kept;
  } inputs[] = {{"Refusé", "Cliquer ici"}, {"Accepté", "Accepté"}};
  for (const auto& input : inputs) {
    ASSERT_TRUE(editor.StartInputEdit(label));
    editor.ChangeInput(cp1252::FromUtf8(input.typed).c_str());
    // Ending the input is the moment the script is asked. It answers 1 for 'Accepté' and 2 for
    // anything else.
    editor.EndInput();
    // The script sees the typed text even when it then refuses it.
    EXPECT_EQ(Global(report, "typed"), input.typed);
    EXPECT_EQ(cp1252::ToUtf8(label->GetText().str()), input.kept);
  }
  // Closed by the person: the next call gets nil and opens a new one.
  CloseDocument(doc);
  ASSERT_TRUE(report->Print("nouvelle"));
  // Tested for null only: a new document may be given the address of the closed one, so comparing
  // the two would prove nothing.
  EXPECT_NE(report->GetScript()->m_document, nullptr);
  // Three calls to print: two with the first window, one after it was closed.
  EXPECT_EQ(Global(report, "calls"), "3");
  EXPECT_EQ(Top(report), 0);
}

// A target may hold spaces, quotes or characters that mean something to a shell. It has to reach
// the opener unchanged, as one argument, with no shell reading it on the way.
TEST_F(LuaRdi, ShellCallsPassTheTargetAsOneArgument) {
  const std::string out = dir.file("args.txt");
  const std::string opener = dir.file("opener.sh");
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << out << "'\n";
  // The script file must be executable to be started as a program.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Shell::SetOpener({opener});
  // Read by a shell, this would break at the spaces, run touch after the semicolon and replace
  // $(id) by the output of a command.
  const std::string hostile = "https://exemple.org/a b; touch " + dir.file("pwned") + " $(id)";
  CLuaReport* report = Load("");
  EXPECT_TRUE(Run(report, "rdi.OpenUrl('" + hostile + "') rdi.ShellExecute('" + hostile + "')"));
  // The openers are separate processes; without waiting, the file could be read before they have
  // written it.
  Shell::WaitForOpeners();
  // The opener is not tied to this fixture, so the test's own one is taken out again before its
  // directory goes.
  Shell::SetOpener({});
  std::ifstream in(out);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(a, hostile);
  EXPECT_EQ(b, hostile);
  // The file would exist if the part after the semicolon had run.
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

// What the person answers in the script's menus, modal windows and file
// dialog reaches the script.
TEST_F(LuaRdi, MenusModalRunsAndTheFileDialogAnswerWhatThePersonChose) {
  std::ofstream(dir.file("notes.txt")) << "x";
  // The slash at the end lets the file's name be appended directly in the check below.
  const std::string folder = Paths::FromNative(dir.path() + "/").GetString();
  CLuaReport* report = Load("");
  // 21 is the number of the item in the submenu; ShowMenu returns that number to the script.
  user.ExpectMenu(21);
  ASSERT_TRUE(Run(report, R"(
    w = rdi.Open('Menus')
    local m, sub = rdi.CreateMenu(), rdi.CreateMenu()
    rdi.AppendMenu(sub, rdi.MF_STRING, 21, 'Slalom')
    rdi.AppendMenu(m, rdi.MF_STRING, 10, 'Imprimer')
    rdi.AppendMenu(m, rdi.MF_SEPARATOR)
    rdi.AppendMenu(m, rdi.MF_POPUP, sub, 'Épreuves')
    chosen = rdi.ShowMenu(w, m)
    rdi.CloseMenu(sub)
    rdi.CloseMenu(m)
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "chosen"), "21");
  // A menu that was closed is no longer a valid handle. The error stays with this report, so the
  // file dialog part below loads another.
  EXPECT_FALSE(Run(report, "local m = rdi.CreateMenu() rdi.CloseMenu(m) rdi.ShowMenu(w, m)"));
  EXPECT_EQ(Lines(report)[0], "invalid handle menu");

  // A modal run ends with the code its window is ended with, here from the
  // window's own timer.
  for (const auto& [code, answer] : {std::pair{1, "true"}, std::pair{2, "false"}}) {
    CLuaReport* modal = Load("");
    // The timer's 60 seconds would be far too long, so the handler sends the tick itself once the
    // modal window is up.
    user.ExpectDialog("Choix", [](HWND w) { SendMessage(w, WM_TIMER, 4, 0); });
    ASSERT_TRUE(Run(modal, "local w = rdi.Open('Choix') rdi.SetTimer(w, 4, 60000, function(d) rdi.EndDialog(d, " +
                               std::to_string(code) + ") end) r = rdi.DoModal(w) open = rdi.GetNbObjects(w)"))
        << Lines(modal)[1];
    EXPECT_EQ(Global(modal, "r"), answer);
    // GetNbObjects still accepts w after the run and answers 0; a window that had been destroyed
    // would raise an error.
    EXPECT_EQ(Global(modal, "open"), "0") << "the window stays the script's";
    EXPECT_EQ(Top(modal), 0);
  }

  user.ExpectDialog("Choisir les notes", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_FILE_NAME), "") << "the pattern filters the list";
    d.TypeInto(IDC_FILE_NAME, "notes.txt");
    d.Press(VK_RETURN);
  });
  // For the second call, made without arguments, which opens under the default title. Leaving it
  // with Escape gives the script an empty text.
  user.ExpectDialog("Ouvrir", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  report = Load("");
  // The long brackets [[ ]] keep Lua from reading a backslash in the folder's name as an escape.
  ASSERT_TRUE(Run(report, "path = rdi.FileDialog(0, '*.txt', 'Texte|*.txt||', 'Choisir les notes', [[" + folder +
                              "]]) cancelled = rdi.FileDialog() .. '|'"))
      << Lines(report)[1];
  EXPECT_EQ(Global(report, "path"), folder + "notes.txt");
  EXPECT_EQ(Global(report, "cancelled"), "|");
  EXPECT_EQ(Top(report), 0);
}

// The object dialogs: what the person types reaches the script after OK,
// nothing after Annuler.
TEST_F(LuaRdi, TheObjectDialogsAnswerWhatWasTypedAndNothingOnCancel) {
  // Both calls open a dialog with the same title, so only the order of these two handlers says
  // which is confirmed and which is cancelled.
  user.ExpectDialog("Propriétes Label"_w, [](HWND w) {
    DialogDriver d(w);
    // The fields start with the values the script passed, in the order of its arguments.
    EXPECT_EQ(d.Text(IDC_LABEL_NAME), "Dossard");
    EXPECT_EQ(d.Text(IDC_LABEL_TEXT), "Dos.");
    EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "5");
    EXPECT_EQ(d.Text(IDC_LABEL_FORMAT), "%d");
    d.TypeInto(IDC_LABEL_TEXT, "N°"_w);
    d.TypeInto(IDC_LABEL_WIDTH, "8");
    d.TypeInto(IDC_LABEL_FORMAT, "[B S 9]");
    d.Click(IDOK);
  });
  user.ExpectDialog("Propriétes Label"_w, [](HWND w) { DialogDriver(w).Click(IDCANCEL); });
  // The answer is a table: label and width come from their fields, and zrt from the format field.
  // The cancelled call gives nil, not the old values.
  EXPECT_EQ(Eval("local t = rdi.PropertiesLabel(w, 'Dossard', 'Dos.', 5, '%d') "
                 "r = t.label .. '|' .. t.width .. '|' .. t.zrt .. '|' .. "
                 "tostring(rdi.PropertiesLabel(w, 'Dossard', 'Dos.', 5, '%d'))"),
            "N°|8|[B S 9]|nil");
  user.ExpectDialog("Police du titre", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_ZRT_TEXT), "[B S 10]");
    d.TypeInto(IDC_ZRT_TEXT, "[I S 12] Résultats"_w);
    d.Click(IDOK);
  });
  // Something is typed before the cancel, to show that it is dropped.
  user.ExpectDialog("Police du titre", [](HWND w) {
    DialogDriver(w).TypeInto(IDC_ZRT_TEXT, "perdu");
    DialogDriver(w).Click(IDCANCEL);
  });
  EXPECT_EQ(Eval("r = rdi.PropertiesZrt(w, 'Police du titre', '[B S 10]') .. '|' .. "
                 "tostring(rdi.PropertiesZrt(w, 'Police du titre', '[B S 10]'))"),
            "[I S 12] Résultats|nil");
  // No dialog is expected here: the number of arguments is checked before one is opened.
  EXPECT_EQ(Eval("rdi.PropertiesZrt(w, 'titre')"), "error: wrong number of arguments");
}

// The margins are shown and typed as distances from the page's edges; an
// emptied field keeps its margin, Annuler changes none.
TEST_F(LuaRdi, TheMarginsDialogShowsAndSetsTheDistancesFromThePageEdges) {
  std::vector<std::string> shown;
  user.ExpectDialog("Marges", [&](HWND w) {
    DialogDriver d(w);
    // The order of this list is the order of the values in before: left, right, top, bottom.
    for (int id : {IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT, IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM})
      shown.push_back(d.Text(id).GetString());
    d.TypeInto(IDC_MARGIN_LEFT, "120");
    d.TypeInto(IDC_MARGIN_RIGHT, "80");
    // An empty field means no change, so the top margin shown earlier is expected again in after.
    d.TypeInto(IDC_MARGIN_TOP, "");
    d.TypeInto(IDC_MARGIN_BOTTOM, "200");
    d.Click(IDOK);
  });
  user.ExpectDialog("Marges", [](HWND w) {
    DialogDriver(w).TypeInto(IDC_MARGIN_LEFT, "1");
    DialogDriver(w).Click(IDCANCEL);
  });
  // GetPos counts right and bottom positions from the left and top edges too, so these two are
  // subtracted from the page's size to get distances. In Lua the minus binds tighter than the two
  // dots, so no brackets are needed.
  const std::string distances =
      "rdi.GetPos(w, rdi.LEFTMARGIN) .. ' ' .. rdi.GetPageWidth(w) - rdi.GetPos(w, rdi.RIGHTMARGIN) .. ' ' .. "
      "rdi.GetPos(w, rdi.TOPMARGIN) .. ' ' .. rdi.GetPageHeight(w) - rdi.GetPos(w, rdi.BOTTOMMARGIN)";
  // The margins are read three times: before the dialogs, after OK and after the cancel. The first
  // result must match what the dialog showed, and the last two must be equal.
  const std::string result = Eval("before = " + distances + " local ok = rdi.PropertiesMargin(w) after = " +
                                  distances + " local cancelled = rdi.PropertiesMargin(w) r = tostring(ok) .. ' ' .. "
                                  "tostring(cancelled) .. ' ' .. before .. ' / ' .. after .. ' / ' .. " + distances);
  // Fails here when the first dialog did not come up, before the fields are indexed.
  ASSERT_EQ(shown.size(), 4u);
  const std::string before = shown[0] + " " + shown[1] + " " + shown[2] + " " + shown[3];
  const std::string after = "120 80 " + shown[2] + " 200";
  EXPECT_EQ(result, "true false " + before + " / " + after + " / " + after);
}

// Reload empties the window and lets the script's load draw it again.
TEST_F(LuaRdi, ReloadEmptiesTheWindowAndCallsTheScriptsLoad) {
  // report.load is only defined while the file loads; nothing calls it until Reload does, so loads
  // ends at 1.
  CLuaReport* report = Load(R"(
    function report.load(doc)
      loads = (loads or 0) + 1
      same = doc == w
      rdi.Text(doc, 'Rechargé')
    end)");
  // Two old texts stand in the window before the reload. Finding a single object afterwards shows
  // that they were removed before the load drew its own.
  ASSERT_TRUE(Run(report, "w = rdi.Open('essai') rdi.Text(w, 'ancien') rdi.Text(w, 'ancien') rdi.Reload(w) "
                          "r = rdi.GetNbObjects(w) .. rdi.GetText(w, 0)"))
      << Lines(report)[1];
  EXPECT_EQ(Global(report, "r"), "1Rechargé");
  EXPECT_EQ(Global(report, "loads"), "1");
  EXPECT_EQ(Global(report, "same"), "true");
  EXPECT_EQ(Top(report), 0);
  // A script without a load gets its window emptied.
  EXPECT_EQ(Eval("rdi.Text(w, 'a') rdi.Reload(w) r = rdi.GetNbObjects(w)"), "0");
}

// An event whose script empties or reloads its own window ("save, then
// redraw the list") frees the object the canvas handed it: the canvas uses
// it no further, and the window holds what the script drew.
TEST_F(LuaRdi, AnEventThatEmptiesOrReloadsItsWindowLeavesTheCanvasSound) {
  // The global empty chooses what an event does to its window: true removes the pages, false
  // reloads. Each load numbers its line, so the text tells which load drew the object now in the
  // window.
  CLuaReport* report = Load(R"(
    function redraw(doc) if empty then rdi.RemoveAllPages(doc) else rdi.Reload(doc) end end
    function report.load(doc)
      loads = (loads or 0) + 1
      local n = rdi.Text(doc, 'Ligne ' .. loads)
      rdi.SetEditable(doc, n)
    end
    function report.OnInputSave(doc, n, text) saved = text redraw(doc) return 1 end
    function report.OnMouseOverObject(doc, n) overs = (overs or 0) + 1 redraw(doc) return 1 end)");
  ASSERT_TRUE(Run(report, "w = rdi.Open('Liste', rdi.PREVIEW_CAPTION, 400, 300) rdi.Reload(w)")) << Lines(report)[1];
  lua_State* L = report->GetMachine()->GetState();
  lua_getglobal(L, "w");
  auto* doc = static_cast<CReportPreviewDialog*>(static_cast<CWnd*>(lua_touserdata(L, -1)));
  lua_pop(L, 1);
  CReportEditor& editor = doc->GetEditor();
  // The number of objects and, when there is one, the text of the first. The test on the number
  // keeps GetText from being asked for an object that is not there.
  const auto count = [&] {
    EXPECT_TRUE(Run(report, "r = rdi.GetNbObjects(w) .. (rdi.GetNbObjects(w) > 0 and rdi.GetText(w, 0) or '')"));
    return Global(report, "r");
  };

  // Typed in place, then saved.
  const struct {
    const char* empty;
    const char* after;
  } cases[] = {{"false", "1Ligne 3"}, {"true", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.empty);
    // Reload calls load whatever empty says, so there is an editable label to type into in both
    // cases.
    ASSERT_TRUE(Run(report, std::string("empty = ") + c.empty + " rdi.Reload(w) saved = nil"));
    ASSERT_TRUE(editor.StartInputEdit(editor.GetObject(0)));
    editor.ChangeInput("Durand");
    // OnInputSave runs inside this call and frees the label being edited. It then returns 1, yet
    // the accepted text must not be written to the freed label or to its replacement.
    editor.EndInput();
    EXPECT_EQ(Global(report, "saved"), "Durand");
    EXPECT_EQ(count(), c.after) << "the typed text is not put on an object drawn anew";
  }

  // The mouse over the object.
  const auto over = [&] {
    // The rectangle is asked for at every call, since each reload puts a new object in the window.
    CRect r;
    editor.GetObjectScreenRect(editor.GetObject(0), r);
    CPoint p = r.CenterPoint();
    // The rectangle's centre is still in the canvas's client coordinates, while the mouse takes a
    // screen position.
    editor.ClientToScreen(&p);
    Input::MouseMove(p);
  };
  const auto away = [&] {
    // Near the right bottom corner of the 400 by 300 window, clear of the label.
    CPoint p(390, 290);
    editor.ClientToScreen(&p);
    Input::MouseMove(p);
  };
  // loads goes back to 0 after the reload, so the reload made by the mouse event draws 'Ligne 1'.
  ASSERT_TRUE(Run(report, "empty = false rdi.Reload(w) loads = 0 overs = 0"));
  // Starts off the object, so that the move onto it is a real entry.
  away();
  over();
  EXPECT_EQ(Global(report, "overs"), "1");
  EXPECT_EQ(count(), "1Ligne 1");
  // Leaves the new label, so that coming back counts as a second entry.
  away();
  ASSERT_TRUE(Run(report, "empty = true"));
  over();
  EXPECT_EQ(Global(report, "overs"), "2");
  EXPECT_EQ(count(), "0");
  away();
  // No pointer to the removed object may stay behind as the hovered one.
  EXPECT_EQ(editor.m_hoverObject, nullptr);
  EXPECT_EQ(Top(report), 0);
  Input::Reset();
}

// Gives the sample script a database with a competition to report on. It is built anew for the
// test, so the result does not depend on any data left on the machine.
class SampleScript : public LuaTest {
 protected:
  void SetUp() override {
    // An ASSERT inside Open only leaves Open itself; this wrapper stops SetUp as well. Without an
    // open database there would be no current engine to use on the next lines.
    ASSERT_NO_FATAL_FAILURE(db.Open(Engine::Sqlite, "sample.db"));
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*theSqlDriver.GetCurrentEngine(), &error)) << error.GetString();
  }
  // As a member of the derived class it is destroyed before the destructor of LuaTest removes the
  // documents and the reports.
  LocalDatabase db;
};

TEST_F(SampleScript, DrawsTheResultsByCategoryAndWritesThemToPdf) {
  // The script is read from the program's own folder, not from a text in the test, so a change to
  // it is checked here.
  const std::string script = FixturePath("../../program/Etat/ResultatsCategories.lua");
  auto* report = new CLuaReport(new CBase(), nullptr, script.c_str());
  ASSERT_EQ(report->GetMachine()->GetErrorCount(), 0) << Lines(report)[1];
  ASSERT_TRUE(report->Print("")) << (Lines(report).size() > 1 ? Lines(report)[1] : "");
  // Checked again after printing, because the count above only covers the loading.
  ASSERT_EQ(report->GetMachine()->GetErrorCount(), 0) << (Lines(report).size() > 1 ? Lines(report)[1] : "");
  CReportPreviewDialog* doc = report->GetScript()->m_document;
  ASSERT_NE(doc, nullptr);
  // Every text stands whole in its box at its own size, measured in the
  // part of the box the page draws it in: no heading is cut ("Dossard"
  // read "Dossar" in a box too narrow).
  CImageDC dc(10, 10);
  int labels = 0;
  // Pages are numbered from 1, the objects of a page from 0.
  for (int n = 1; n <= doc->GetPageCount(); ++n) {
    CDiagramEntityContainer* page = doc->GetEditor().GetPage(n);
    for (int i = 0; i < page->GetSize(); ++i) {
      auto* label = dynamic_cast<CReportEntityLabel*>(page->GetAt(i));
      // Lines and other objects have no text to fit, and an empty label cannot be cut.
      if (!label || label->GetText().IsEmpty()) continue;
      ++labels;
      EXPECT_EQ(label->GetFittedFontSize(&dc, label->TextRect(label->GetRect()), label->GetText()), label->m_fontSize)
          << cp1252::ToUtf8(label->GetText().str()) << " on page " << n;
    }
  }
  // Without this the loop could pass having measured nothing, for instance on an empty page.
  EXPECT_GT(labels, 100);
  const std::string pdf = KeptOutput("lua-sample-results.pdf");
  ASSERT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().GetString();
  // The final dash sends the text to standard output, where it is captured, and -layout keeps the
  // columns in their places.
  const std::string text = Capture("pdftotext -layout " + Quoted(pdf) + " -");
  EXPECT_NE(text.find("Résultats par catégorie"), std::string::npos) << text;
  EXPECT_NE(text.find("Coupe des Écrins - Serre Chevalier"), std::string::npos) << text;
  EXPECT_NE(text.find("Catégorie "), std::string::npos) << text;
  EXPECT_NE(text.find("Dossard"), std::string::npos) << text;
  EXPECT_GE(PdfPageCount(pdf), 1);
  ASSERT_FALSE(Lines(report).empty());
  // The script's last message gives the number of ranked competitors, so it ran through to its
  // end.
  EXPECT_NE(Lines(report).back().find("concurrents classés"), std::string::npos);
}

}  // namespace
