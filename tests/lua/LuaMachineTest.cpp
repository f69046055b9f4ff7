// The Lua machine and the script report: loading, errors, the script's
// entry points and events, timers, and what the script can reach.
#include <gtest/gtest.h>

#include "preview/ReportEntityLabel.h"
#include "tests/lua/LuaFixture.h"

namespace {

// Follows a report and its Lua state from loading to the last event: what a failed load leaves,
// which script functions the events call, how their results are read, and what changes once the
// error count is positive. The tests enter through the C++ side (Print, OnInputSave,
// OnClickObject, OnTimer) and look at the outcome through Global, Lines and Top. Reports made here
// stay in the list of ScriptReports until the fixture's destructor empties it, so no test deletes
// one.
class LuaMachine : public LuaTest {};

// The first script does not compile, so nothing of it runs. The second defines report.print and
// then raises an error, so its refused Print shows that the failed load decides, not a missing
// function.
TEST_F(LuaMachine, LoadFailuresShowTheirHeaderAndLeaveTheReportInert) {
  struct Case {
    const char* script;
    std::string header;
    std::string messagePart;
  } cases[] = {
      {"report.print = function() return 1 end\nif then", "ERROR n°3", "essai.lua:2"},
      {"report.print = function() return 1 end\nerror('arrêt au chargement')", "ERROR : LUA_ERRRUN",
       "arrêt au chargement"},
  };
  for (const Case& c : cases) {
    CLuaReport* report = Load(c.script);
    const std::vector<std::string> lines = Lines(report);
    // The header is one line and Lua's message the next; both are indexed below.
    ASSERT_GE(lines.size(), 2u) << c.script;
    EXPECT_EQ(lines[0], c.header);
    EXPECT_NE(lines[1].find(c.messagePart), std::string::npos) << lines[1];
    EXPECT_GT(report->GetMachine()->GetErrorCount(), 0);
    EXPECT_FALSE(report->Print("")) << "a script whose loading failed is never called";
    EXPECT_EQ(Top(report), 0);
  }
  // A file that cannot be read.
  auto* missing = new CLuaReport(new CBase(), nullptr, dir.file("absent.lua").c_str());
  // Stops here when there is no line, since indexing an empty vector is undefined.
  ASSERT_FALSE(Lines(missing).empty());
  EXPECT_EQ(Lines(missing)[0], "ERROR n°7");
}

TEST_F(LuaMachine, PrintCallsTheEntryAndAnEmptyPathMakesAnInertReport) {
  CLuaReport* report = Load(R"(
    calls = 0
    function report.print(text, doc)
      calls = calls + 1
      last = text .. (doc == nil and ":nil" or ":doc")
    end)");
  EXPECT_TRUE(report->Print("Liste"));
  EXPECT_TRUE(report->Print("Encore"));
  EXPECT_EQ(Global(report, "calls"), "2");
  // The function returned no document, so the second call is given nil again.
  EXPECT_EQ(Global(report, "last"), "Encore:nil");
  EXPECT_EQ(Top(report), 0);
  EXPECT_TRUE(Lines(report).empty()) << "no message window for a script that wrote nothing";

  CLuaReport* empty = Load("");
  EXPECT_FALSE(empty->Print("x"));
  auto* doc = DocOpenWindowless("vide");
  CReportEntityLabel label;
  EXPECT_FALSE(empty->OnClickObject(doc, &label));
  // A click without a script answers false, but a text is accepted: with no function to object,
  // typing must still work.
  EXPECT_TRUE(empty->OnInputSave(doc, &label, "texte")) << "as when the function is missing";
  // The one loaded first and the empty one.
  EXPECT_EQ(ScriptReports().GetSize(), 2) << "every report is kept by the application's list";
}

TEST_F(LuaMachine, EventsAnswerByTheScriptsResultAndStopAfterAnError) {
  // The answer is looked up by object number, so a test can change the reply to object 0 without
  // loading another script.
  CLuaReport* report = Load(R"(
    answers = { [0] = 2 }
    function report.OnInputSave(doc, object, text)
      saved = text
      return answers[object]
    end
    function report.OnClickObject(doc, object) clicked = object end)");
  auto* doc = DocOpenWindowless("saisie");
  doc->GetEditor().Text("Nom", FREE, FREE, FREE, FREE, 255);
  doc->GetEditor().Text("Prénom"_w, FREE, FREE, FREE, FREE, 255);
  CDiagramEntity* first = doc->GetEditor().GetObject(0);
  CDiagramEntity* second = doc->GetEditor().GetObject(1);
  struct Case {
    const char* answer;
    bool accepted;
  } cases[] = {{"2", false}, {"true", true}, {"1", true}, {"false", false}, {"'oui'", false}, {"nil", false}};
  // Only true and the number 1 accept the text. Another number, another type or no result at all
  // refuses it.
  for (const Case& c : cases) {
    // For "nil" this clears the entry, so the function returns nil.
    ASSERT_TRUE(Run(report, std::string("answers[0] = ") + c.answer));
    EXPECT_EQ(report->OnInputSave(doc, first, "Durand"), c.accepted) << c.answer;
    EXPECT_EQ(Global(report, "saved"), "Durand");
    EXPECT_EQ(Top(report), 0);
  }
  EXPECT_TRUE(report->OnClickObject(doc, second));
  EXPECT_EQ(Global(report, "clicked"), "1") << "the object reaches the script as its number";
  EXPECT_FALSE(report->OnClickObject(nullptr, second));
  EXPECT_TRUE(report->OnInputChange(doc, first, "x")) << "no OnInputChange: every text is accepted";

  // A library error: the count turns positive and the script is never called again.
  EXPECT_FALSE(Run(report, "sql.GetCell()"));
  EXPECT_NE(Lines(report).front().find("wrong number of arguments"), std::string::npos);
  // Run calls the machine directly and is not stopped by the error count. The -1 is a marker: a
  // click that still reached the script would turn it into 1.
  ASSERT_TRUE(Run(report, "clicked = -1"));  // the test's own access still works
  EXPECT_FALSE(report->OnInputSave(doc, first, "Martin")) << "after an error every text is refused";
  EXPECT_TRUE(report->OnClickObject(doc, second));
  EXPECT_EQ(Global(report, "clicked"), "-1") << "clicks answer true without calling the script";
  // "Martin" never reached the script, so the text of the earlier calls is still there.
  EXPECT_EQ(Global(report, "saved"), "Durand");
  EXPECT_FALSE(report->Print(""));
  EXPECT_EQ(Top(report), 0);
}

TEST_F(LuaMachine, ATimerWhoseCallbackFailsLeavesTheStateUsable) {
  // The callback is found by its name, global_timer followed by the timer's number. 7 has a
  // function that fails, 8 a global that is not a function, and 9 no global at all.
  CLuaReport* report = Load(R"(
    ticks = 0
    function global_timer7(doc) ticks = ticks + 1; error('minuteur en panne') end
    global_timer8 = 'pas une fonction')");
  auto* doc = DocOpenWindowless("minuteur");
  auto* other = DocOpenWindowless("autre");
  doc->SetScriptOwner(report);
  report->AddTimer(7, doc);
  report->AddTimer(8, doc);
  report->AddTimer(9, doc);
  EXPECT_FALSE(report->OnTimer(other, 7)) << "a record of another document does not match";
  EXPECT_TRUE(report->OnTimer(doc, 8)) << "no function: handled, nothing done";
  EXPECT_TRUE(report->OnTimer(doc, 9));
  // Neither a missing callback nor one of the wrong type counts as an error; otherwise timer 7
  // would not be called next.
  EXPECT_EQ(report->GetMachine()->GetErrorCount(), 0);
  // The tick counts as handled although the callback fails.
  EXPECT_TRUE(report->OnTimer(doc, 7));
  // The increment comes before the error and is not undone by it.
  EXPECT_EQ(Global(report, "ticks"), "1");
  const std::vector<std::string> lines = Lines(report);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ERROR : LUA_ERRRUN");
  EXPECT_NE(lines[1].find("minuteur en panne"), std::string::npos);
  EXPECT_TRUE(report->GetMachine()->IsOpen()) << "the state is not closed under the machine";
  EXPECT_EQ(Top(report), 0);
  EXPECT_FALSE(report->OnTimer(doc, 7)) << "a script in error gets no more ticks";
  EXPECT_EQ(Global(report, "ticks"), "1");
  EXPECT_TRUE(Run(report, "ticks = ticks + 10"));
  EXPECT_EQ(Global(report, "ticks"), "11");
  // The failure left the timer's record in place; the first call removes it and the second finds
  // none.
  EXPECT_TRUE(report->RemoveTimer(7));
  EXPECT_FALSE(report->RemoveTimer(7));
  // A document that closes takes its records with it.
  CloseDocument(doc);
  // The records of 8 and 9 were still there until the document closed.
  EXPECT_TRUE(report->GetTimers().empty());
}

TEST_F(LuaMachine, TheLibrariesObjectsAreOutOfTheScriptsReach) {
  auto* base = new CBase();
  base->AddTable(new CSqlTable("Coureur"));
  // The script looks for each name and then overwrites it with a number. The calls to sql that
  // follow must still work, which shows that the library does not find its base through these
  // globals.
  CLuaReport* report = Load(R"(
    for _, name in ipairs({'globalindex_vm', 'globalindex_sql', 'globalindex_ini', 'globalindex_msg',
                           'globalindex_parent', 'globalindex_luareport'}) do
      if _G[name] ~= nil then seen = name end
      _G[name] = 12345
    end
    -- Nor through the registry: no pointer of ours is a value there.
    for k, v in pairs(debug.getregistry()) do
      if type(v) == 'userdata' and getmetatable(v) == nil then seen = tostring(k) end
      if type(k) == 'string' and k:find('globalindex') then seen = k end
    end
    tables = sql.GetNbTables()
    ok = sql.GetIndexTable('Coureur'))",
                           base);
  EXPECT_EQ(report->GetMachine()->GetErrorCount(), 0) << (Lines(report).empty() ? "" : Lines(report)[0]);
  EXPECT_EQ(Global(report, "seen"), "nil");
  EXPECT_EQ(Global(report, "tables"), "1") << "the library still finds its base";
  // The base's only table has index 0.
  EXPECT_EQ(Global(report, "ok"), "0");
}

TEST_F(LuaMachine, AScenarioRunsWhatTheMainChunkReturned) {
  // The main chunk sets ran to 'non' and returns an argument and a function. The function runs
  // only at Call, so 'oui' cannot come from the loading.
  CLuaReport* report = Load("ran = 'non'\nreturn 1, function() ran = 'oui' end");
  CLuaVirtualMachine* vm = report->GetMachine();
  ASSERT_EQ(vm->GetErrorCount(), 0);
  EXPECT_TRUE(vm->Call(report->GetScript()->GetArgumentCount(), 0));
  vm->EndCall();
  EXPECT_EQ(Global(report, "ran"), "oui");
  // Without a returned function the call finds nothing to run.
  CLuaReport* plain = Load("ran = 'non'");
  // With nothing to run the call answers false, but this is not an error: the count stays at 0.
  EXPECT_FALSE(plain->GetMachine()->Call(0, 0));
  EXPECT_EQ(plain->GetMachine()->GetErrorCount(), 0);
  EXPECT_EQ(Top(plain), 0);
}

TEST_F(LuaMachine, TheMessageWindowComesBackAfterItWasClosed) {
  CLuaReport* report = Load("msg.AddLine('un')");
  ASSERT_EQ(Lines(report), std::vector<std::string>{"un"});
  CGridCtrlMessage* first = report->GetMachine()->m_message;
  EXPECT_EQ(first->m_title, "Informations ...");
  EXPECT_EQ(GetWindowTextString(::GetDlgItem(first->m_hWnd, IDCANCEL)), "Fermer @Esc@");
  ASSERT_TRUE(Run(report, "msg.Stop(0)"));
  // msg.Stop(0) turns the close button into a cancel button, in the same window.
  EXPECT_EQ(GetWindowTextString(::GetDlgItem(first->m_hWnd, IDCANCEL)), "Annuler @Esc@");
  ASSERT_TRUE(Run(report, "msg.Close() msg.AddLineOk('deux') msg.AddLine('trois', 255) msg.AddLine('quatre', nil, 255)"));
  const std::vector<std::string> lines = Lines(report);
  EXPECT_EQ(lines, (std::vector<std::string>{"deux", "trois", "quatre"})) << "a new window after the close";
  CGridCtrlMessage* second = report->GetMachine()->m_message;
  EXPECT_EQ(second->m_grid.GetCell(0, 0)->GetTextClr(), RGB(0, 192, 0));
  // The second argument is the background and the third the text colour. 255 is pure red because a
  // COLORREF keeps red in its lowest byte.
  EXPECT_EQ(second->m_grid.GetCell(1, 0)->GetBackClr(), RGB(255, 0, 0));
  EXPECT_EQ(second->m_grid.GetCell(2, 0)->GetBackClr(), RGB(0, 0, 0)) << "nil before a colour counts as 0";
  EXPECT_EQ(second->m_grid.GetCell(2, 0)->GetTextClr(), RGB(255, 0, 0));
}

// The script's window is released the moment it is made: the person may
// close it while a line pumps. That line is dropped, the next one opens a
// new window.
TEST_F(LuaMachine, AMessageWindowClosedDuringALineDropsIt) {
  CLuaReport* report = Load("msg.AddLine('un')");
  CGridCtrlMessage* first = report->GetMachine()->m_message;
  ASSERT_NE(first, nullptr);
  // Posted, not sent: the close waits in the queue until AddLine pumps messages, so it takes
  // effect in the middle of that call.
  first->PostMessage(WM_CLOSE);
  ASSERT_TRUE(Run(report, "msg.AddLine('deux') msg.AddLine('trois')"));
  // 'un' went with the first window and 'deux' was dropped; only 'trois' stands in the new one.
  EXPECT_EQ(Lines(report), std::vector<std::string>{"trois"});
  // The same again, with ModifyLine as the call that pumps the close.
  report->GetMachine()->m_message->PostMessage(WM_CLOSE);
  ASSERT_TRUE(Run(report, "msg.ModifyLine('trois bis') msg.AddLine('quatre')"));
  EXPECT_EQ(Lines(report), std::vector<std::string>{"quatre"});
}

}  // namespace
