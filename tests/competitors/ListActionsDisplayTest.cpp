// The licence check's result window and the homonym window once on the X
// server, each shown on the desktop as painted headless.
#include <gtest/gtest.h>

#include "competitors/entry/ClubKleHomonyme.h"
#include "competitors/entry/VerifOnlineLicenceVsn.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ListActionsOnDisplay = display_test::OnDisplay<ConcurTest>;

// Both windows are modal, so each handler is registered before its DoModal call and must close the
// window itself with Escape, or DoModal would not return.
TEST_P(ListActionsOnDisplay, TheLicencePairsAndTheHomonymsAreShownAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "DURAND", "Léa"_w, 2011);
  Person("VSN2", "MARTIN", "Eva", 2012);
  // Sorted by name, DURAND comes before MARTIN, the same order as the two entries of the answer
  // below.
  std::unique_ptr<CSqlTable> entries(engine().SelectTable("Select * From Resultat Order By Nom"));
  ASSERT_TRUE(entries);
  std::unique_ptr<CSqlTable> mapping = NewLicenceMapping();
  // The answer gives one pair of each kind: VSN1 is valid and matches its entry, while VSN2 has
  // validite 0, error 320 and the first name Eve against the Eva entered above.
  std::unique_ptr<CSqlTable> pairs = BuildLicenceCheckTable(*mapping, *entries, "GS", R"({"fichierValidite": 1,
    "fichierDonnees": [{"fichierCode": "VSN1", "validite": 1, "erreurCode": 0, "licenceNumero": "VSN1",
      "vsnIdentites": [{"vsnNom": "DURAND", "vsnPrenom": "Léa", "vsnSexe": "F", "vsnDna": "2011"}]},
     {"fichierCode": "VSN2", "validite": 0, "erreurCode": 320, "erreurChamp": 8, "licenceNumero": "VSN2",
      "vsnIdentites": [{"vsnNom": "MARTIN", "vsnPrenom": "Eve", "vsnSexe": "F", "vsnDna": "2012"}]}]})");
  ASSERT_TRUE(pairs);
  TestUser user;
  // Neither count starts at the expected 0, so a handler that never ran fails the checks at the
  // end.
  int licences = -2, homonyms = -2;
  user.ExpectDialog(W("Vérification des Licences VSN en ligne"), [&](HWND w) {
    licences = Shown(w, "x_verif_licence.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // The dialog gets a bare pointer; pairs keeps the ownership and has to outlive DoModal.
  CVerifOnlineLicenceVsn check(nullptr, pairs.get());
  check.DoModal();

  CSqlTable pupils("Pistara");
  for (const char* name : {"Code_coureur", "Nom", "Prenom", "Sexe", "An", "Point", "Ville"})
    pupils.AddColumn(new CSqlField(new CSqlString, name));
  // The two rows share name, first name and town and differ only in their code, which makes them
  // homonyms.
  for (const char* code : {"KLE11", "KLE31"}) {
    pupils.GetRecord().SetString("Code_coureur", code);
    pupils.GetRecord().SetString("Nom", "PAIR");
    pupils.GetRecord().SetString("Prenom", "Eva");
    pupils.GetRecord().SetString("Ville", "Autrans");
    pupils.AddRow();
  }
  user.ExpectDialog("Choix des Homonymes", [&](HWND w) {
    homonyms = Shown(w, "x_club_kle_homonyme.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CClubKleHomonyme choice(nullptr, &pupils);
  // Escape leaves the choice without a pupil, hence IDCANCEL.
  EXPECT_EQ(choice.DoModal(), IDCANCEL);
  EXPECT_EQ(licences, 0);
  EXPECT_EQ(homonyms, 0);
}

NIVALO_SQLITE_ONLY(ListActionsOnDisplay);

}  // namespace
