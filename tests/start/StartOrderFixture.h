// The start-order dialogs' tests: the bib fixture's event with run rows,
// the ranks and start times of a run read back, and the dialogs run by the
// scripted user.
#pragma once

#include <functional>
#include <string>

#include "start/ListDepartAlp.h"
#include "tests/start/BibsFixture.h"

class StartOrderTest : public BibsTest {
 protected:
  // "code=value" of every row of the run, by code ("-" for null), times
  // as plain numbers.
  std::string RunColumn(int run, const char* column = "Rang") {
    std::unique_ptr<CSqlTable> t(engine().SelectTable((std::string("Select Code_coureur, ") + column +
                                                       " + 0 From Resultat_Manche Where Code_evenement = 1 And "
                                                       "Code_manche = " + std::to_string(run) +
                                                       " Order By Code_coureur")
                                                          .c_str()));
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r)
      out += (r ? " " : "") + t->GetStringAt(0, r).str() + "=" + (t->IsNullAt(1, r) ? "-" : t->GetStringAt(1, r).str());
    return out;
  }
  void SetEntity(const char* entite) {
    Run({std::string("Update Evenement Set Code_entite = '") + entite + "'"});
    LoadCached();
  }
  // Runs the later-run dialog; `act` sets it up and drives it, `after`
  // expects what it shows.
  void RunAlp(TestUser& user, const std::function<void(CListDepartAlp&, DialogDriver&)>& act,
              const std::function<void(TestUser&)>& after = {}) {
    user.ExpectDialog("Préparation Liste de Départ"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CListDepartAlp>(w), d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    if (after) after(user);
    CListDepartAlp dialog(nullptr, &base());
    dialog.DoModal();
  }
  // One confirmed pass with the dialog's values as `set` leaves them.
  static void Pass(TestUser& user, CListDepartAlp& a, DialogDriver& d,
                   const std::function<void(CListDepartAlp&)>& set = {}) {
    if (set) set(a);
    a.ExchangeData(FALSE);
    user.Expect(IDYES, "Confirmation Preparation de la liste de départ ?"_w);
    d.Press(VK_F2);
  }
  void RefuseRank(int rang) {
    engine().SetShowErrors(false);
    if (IsSqlite())
      Run({"Create Trigger refus Before Update On Resultat_Manche When New.Rang = " + std::to_string(rang) +
           " Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger refus Before Update On Resultat_Manche For Each Row Begin If New.Rang = " +
           std::to_string(rang) + " Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  }
};
