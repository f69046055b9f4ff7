// An alpine event for the tests of the bib dialogs: event 1 with its race 1
// and the entries each test writes (bib, points, criterion, reserve and
// start rank), the cached Resultat table loaded as the entry dialog leaves
// it, and the bib assignment dialog run by the scripted user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "start/AffectationDossard.h"
#include "start/DossardDialogs.h"
#include "start/Tirage.h"
#include "tests/sources/SourcesFixture.h"

struct Bib {
  const char* code;
  const char* dossard;  // SQL value
  const char* point = "null";
  const char* critere = "null";
  const char* sexe = "F";
  const char* nom = nullptr;
};

class BibsTest : public SourcesTest {
 protected:
  void Event(const std::vector<Bib>& entries, const std::string& activite = "ALP") {
    Race(activite, "SL", 1);
    for (const Bib& b : entries)
      Run({std::string("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Dossard, "
                       "Point, Critere, Reserve, Rang) Values (1, '") +
           Quoted(b.code) + "', '" + Quoted(b.nom ? b.nom : b.code) + "', 'P', '" + b.sexe + "', 2010, 'U16', " + b.dossard +
           ", " + b.point + ", " + b.critere + ", 7, 3)"});
    LoadCached();
  }
  static std::string Quoted(std::string text) {
    for (size_t i = text.find('\''); i != std::string::npos; i = text.find('\'', i + 2)) text.insert(i, "'");
    return text;
  }
  void LoadCached() {
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
    base().LoadTableEvenement("Resultat", 1);
  }
  // Each competitor's bib in the database, "code=bib" by code, "-" for none.
  std::string Bibs(const char* column = "Dossard") {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        (std::string("Select Code_coureur, ") + column + " From Resultat Order By Code_coureur").c_str()));
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r)
      out += (r ? " " : "") + t->GetStringAt(0, r).str() + "=" + (t->IsNullAt(1, r) ? "-" : t->GetStringAt(1, r).str());
    return out;
  }
  // The same of an in-memory table.
  static std::string Bibs(const CSqlTable& t, const char* column = "Dossard") {
    CSqlTable copy(t, true);
    copy.Sort("Code_coureur");
    std::string out;
    const int c = copy.FindColumn(column), code = copy.FindColumn("Code_coureur");
    for (int r = 0; r < copy.GetNbRows(); ++r)
      out += (r ? " " : "") + copy.GetStringAt(code, r).str() + "=" +
             (copy.IsNullAt(c, r) ? "-" : copy.GetStringAt(c, r).str());
    return out;
  }

  // Runs the dialog: `before` expects what opening shows, `act` drives the
  // open dialog, `after` expects what the acts show, in order; Esc closes it
  // when `act` left it open.
  void RunDialog(TestUser& user, const std::function<void(CAffectationDossard&, DialogDriver&)>& act,
                 const std::function<void(TestUser&)>& after = {}, const std::function<void(TestUser&)>& before = {}) {
    if (before) before(user);
    user.ExpectDialog("Affectation des Dossards", [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CAffectationDossard>(w), d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    if (after) after(user);
    CAffectationDossard dialog(nullptr, &base());
    dialog.DoModal();
  }
  static void Focus(CAffectationDossard& a, const char* code) {
    CSqlTable* t = a.m_grid.GetTable();
    const int row = t->FindRow(t->FindColumn("Code_coureur"), code);
    ASSERT_GE(row, 0) << code;
    a.m_grid.SetFocusRow(row);
  }
  // Binds the rows of the condition, as a line filter leaves them.
  static void Filter(CAffectationDossard& a, const char* condition) {
    a.BindTable(std::unique_ptr<CSqlTable>(a.m_resultat->Select(condition)));
    a.m_lineFilter = condition;
  }
  void RefuseBib(int bib) {
    engine().SetShowErrors(false);
    if (IsSqlite())
      Run({"Create Trigger refus Before Update On Resultat When New.Dossard = " + std::to_string(bib) +
           " Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger refus Before Update On Resultat For Each Row Begin If New.Dossard = " +
           std::to_string(bib) + " Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  }
};
