// The competitor tools opened as a person does: the entry dialog of the
// event, its F12, then the tools dialog driven by the test.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "competitors/OutilsConcur.h"
#include "tests/competitors/ConcurFixture.h"

class OutilsTest : public ConcurTest {
 protected:
  // `act` drives the tools dialog, then Esc closes it and the entry dialog.
  // The boxes it shows, in order: (answer, part of the text).
  void RunTools(const std::function<void(COutilsConcur&, DialogDriver&)>& act, TestUser& user,
                const std::vector<std::pair<int, std::string>>& boxes = {}) {
    user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      user.ExpectDialog("Gestion des Concurrents / Outils", [&](HWND tools) {
        DialogDriver t(tools);
        for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
        act(DialogOf<COutilsConcur>(tools), t);
        if (t.IsOpen()) t.Press(VK_ESCAPE);
      });
      d.Press(VK_F12);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CConcur dialog(nullptr, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // The message boxes shown, their texts joined by "|" (UTF-8).
  static std::string Boxes(const TestUser& user) {
    std::string out;
    for (const MessageBoxRequest& b : user.Shown()) out += (out.empty() ? "" : "|") + cp1252::ToUtf8(b.text.str());
    return out;
  }
  // The database refuses the statement (Update, Insert, Delete) of the
  // table on the rows of that code.
  void Refuse(const char* when, const char* table, const char* code) {
    const bool sqlite = GetParam() == Engine::Sqlite;
    const std::string row = std::string(when) == "Insert" ? "New" : "Old";
    std::string sql;
    if (sqlite)
      sql = std::string("Create Trigger refus Before ") + when + " On " + table + " When " + row +
            ".Code_coureur = '" + code + "' Begin Select Raise(Abort, 'refus'); End";
    else
      sql = std::string("Create Trigger refus Before ") + when + " On " + table + " For Each Row Begin If " + row +
            ".Code_coureur = '" + code + "' Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End";
    ASSERT_TRUE(engine().Execute(sql.c_str())) << sql;
    engine().SetShowErrors(false);
  }
  static std::string Info(DialogDriver& d) { return cp1252::ToUtf8(d.Text(IDC_OUTILS_INFO).str()); }
};
