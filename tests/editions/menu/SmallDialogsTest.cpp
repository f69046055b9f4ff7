// The menu's small dialogs driven by the scripted user: the label sheet's
// counts (the profile's, none refused), the edition file's answers, and the
// document's columns and layout (the catalogue by runs and activity, a
// cancel that leaves the document as it was, margins in millimetres, numbers
// refused in French).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/ReportCourse.h"
#include "editions/menu/EditionFichier.h"
#include "editions/menu/EtiqPage.h"
#include "editions/menu/ParamEdition.h"
#include "platform/Profile.h"
#include "platform/window/CommonDialogs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlText.h"
#include "tests/editions/menu/MenuFixture.h"

namespace {

using SmallDialogs = MenuTest;

// Each lambda is handed to ExpectDialog before the call that opens the modal dialog, and it runs
// while that call is still waiting. AskLabelSheetSize therefore returns only after the lambda has
// closed the window, and the checks below it read the final answer.
TEST_F(SmallDialogs, LabelSheetCountsComeFromTheProfileAndNoneIsRefused) {
  TestUser user;
  int rows = 0, columns = 0;
  // A first use shows 10 rows and 3 columns; Cancel writes nothing.
  user.ExpectDialog("Configuration des Etiquettes", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_ETIQ_LIGNES).str(), "10");
    EXPECT_EQ(d.Text(IDC_ETIQ_COLONNES).str(), "3");
    // A value other than the default is typed before Escape. If Cancel stored it, the profile
    // check below would read "4" instead of "absent".
    d.TypeInto(IDC_ETIQ_LIGNES, "4");
    d.Press(VK_ESCAPE);
  });
  EXPECT_FALSE(AskLabelSheetSize(nullptr, rows, columns));
  // "absent" is the default passed to the read, so getting it back shows that the key was never
  // written.
  EXPECT_EQ(GetProfileString("Etiquette_Pistara", "ligne", "absent").str(), "absent");
  // 0 rows or columns would divide the sheet by nothing: refused, the dialog stays.
  user.ExpectDialog("Configuration des Etiquettes", [&](HWND w) {
    DialogDriver d(w);
    struct Case {
      const char *lignes, *colonnes, *message;
    } cases[] = {{"0", "3", "Entrez un entier compris entre 1 et 999."},
                 {"8", "0", "Entrez un entier compris entre 1 et 999."},
                 {"huit", "2", "Entrez un nombre entier."}};
    // All three cases run in the same open dialog. Each one types both fields again, so that the
    // bad value of one case is not what gets the next one refused.
    for (const Case& c : cases) {
      d.TypeInto(IDC_ETIQ_LIGNES, c.lignes);
      d.TypeInto(IDC_ETIQ_COLONNES, c.colonnes);
      // The message box comes up inside the F2 key press, so its text and its answer have to be
      // queued before the key is sent.
      user.Expect(IDOK, c.message);
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen()) << c.lignes << " " << c.colonnes;
    }
    d.TypeInto(IDC_ETIQ_LIGNES, "8");
    d.TypeInto(IDC_ETIQ_COLONNES, "2");
    SaveWindowPng(w, Picture("etiq_page.png").c_str());
    d.Press(VK_F2);
  });
  EXPECT_TRUE(AskLabelSheetSize(nullptr, rows, columns));
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(columns, 2);
  // The accepted counts go two ways: back through the references and into the profile, in the
  // section that Cancel left unwritten.
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "ligne", 0), 8);
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "colonne", 0), 2);
}

// Every case makes its clicks, confirms with F2 and reads the answers through CopyTo. The
// delimiter numbers are 0 for the tab, 1 for the blank, 2 for the semicolon and 3 for the user's
// own text, which may be empty or longer than one character.
TEST_F(SmallDialogs, TheEditionFileAnswers) {
  struct Case {
    const char* name;
    std::vector<int> clicks;
    const char* other;  // typed in the other delimiter's edit when not null
    const char* separator;
    // The value expected in asciiOff: 0 for the text file, 1 once IDC_FICHIER_VPE has been
    // clicked. A 1 also turns on the extra checks inside the dialog.
    int fileKind;
    int delimiter;
  } cases[] = {
      {"untouched", {}, nullptr, "\t", 0, 0},
      {"blank", {IDC_FICHIER_ESPACE}, nullptr, " ", 0, 1},
      {"semicolon", {IDC_FICHIER_POINT_VIRGULE}, nullptr, ";", 0, 2},
      {"other empty", {IDC_FICHIER_AUTRE_DELIMITEUR}, "", "", 0, 3},
      {"other of two", {IDC_FICHIER_AUTRE_DELIMITEUR}, "|#", "|#", 0, 3},
      {"preview keeps the delimiter", {IDC_FICHIER_POINT_VIRGULE, IDC_FICHIER_VPE}, nullptr, ";", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestUser user;
    user.ExpectDialog("Edition Fichier", [&](HWND w) {
      DialogDriver d(w);
      EXPECT_FALSE(d.IsEnabled(IDC_FICHIER_AUTRE));
      for (int id : c.clicks) d.Click(id);
      // Null and "" differ here: "untouched" skips this block, while "other empty" enters it,
      // types nothing into the edit and expects an empty separator.
      if (c.other) {
        EXPECT_TRUE(d.IsEnabled(IDC_FICHIER_AUTRE));
        d.TypeInto(IDC_FICHIER_AUTRE, c.other);
      }
      // The preview disables the delimiter buttons but keeps the chosen one checked. Going to
      // ASCII and back to VPE shows that they are enabled again, and leaves the kind at 1 with ";"
      // as separator.
      if (c.fileKind == 1) {
        EXPECT_FALSE(d.IsEnabled(IDC_FICHIER_TABULATION));
        EXPECT_TRUE(d.IsChecked(IDC_FICHIER_POINT_VIRGULE));
        d.Click(IDC_FICHIER_ASCII);
        EXPECT_TRUE(d.IsEnabled(IDC_FICHIER_TABULATION));
        d.Click(IDC_FICHIER_VPE);
      }
      d.Press(VK_F2);
    });
    CEditionFichier dialog(nullptr);
    // A failed ASSERT leaves the whole test, not just this case, so CopyTo never reads a dialog
    // that was not confirmed.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EditionRequest request;
    dialog.CopyTo(request);
    EXPECT_EQ(request.asciiFile.str(), "Edition.txt");
    EXPECT_EQ(request.asciiSeparator.str(), c.separator);
    EXPECT_EQ(request.asciiOff, c.fileKind);
    EXPECT_EQ(dialog.m_delimiter, c.delimiter);
  }
  // F4 chooses the file; Annuler answers IDCANCEL.
  TestUser user;
  const CString chosen = GetAppFolder() + "Sortie.txt";
  folder.Write("Sortie.txt", "");
  user.ExpectDialog("Edition Fichier", [&](HWND w) {
    DialogDriver d(w);
    d.Click(IDC_FICHIER_AUTRE_DELIMITEUR);
    d.Click(IDC_FICHIER_TABULATION);
    EXPECT_FALSE(d.IsEnabled(IDC_FICHIER_AUTRE)) << "a fixed delimiter disables the other's edit";
    // The file dialog opens inside the F4 key press, while the edition dialog is still up, so its
    // script is queued from within the outer one and before the key.
    user.ExpectDialog("Selection du Fichier ASCII d'Edition", [&](HWND files) {
      DialogDriver f(files);
      f.TypeInto(IDC_FILE_NAME, chosen);
      f.Click(IDOK);
    });
    d.Press(VK_F4);
    EXPECT_EQ(d.Text(IDC_FICHIER_NOM).str(), chosen.str());
    SaveWindowPng(w, Picture("edition_fichier.png").c_str());
    d.Press(VK_ESCAPE);
  });
  CEditionFichier dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The labels of a catalogue, in order.
std::vector<std::string> Labels(const CSqlTable& t) {
  std::vector<std::string> labels;
  // The table's CP1252 text is turned into UTF-8 so that accented labels compare equal to the
  // literals of this file.
  for (int r = 0; r < t.GetNbRows(); ++r) labels.push_back(cp1252::ToUtf8(t.GetString("Label", r).str()));
  return labels;
}

bool Has(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

TEST_F(SmallDialogs, TheCatalogueFollowsRunsActivityAndTheRaceTable) {
  // Only the column names matter, as the table has no rows. "Tps1 Inter1" and "Tps1 Inter2" go
  // with two labels of run 1. "Tps2 Inter2" stands without a "Tps2 Inter1", and its label is
  // expected to be absent. "Tps_inter1" shows up for FOND but not for ALP.
  CSqlTable race;
  for (const char* name : {"Dossard", "Tps1 Inter1", "Tps1 Inter2", "Tps2 Inter2", "Tps_inter1"})
    race.AddColumn(new CSqlField(new CSqlString, name));
  struct Case {
    int runs;
    const char* activity;
    std::vector<std::string> present, absent;
  } cases[] = {
      {2, "ALP",
       {"Ordre de Départ Manche 1", "Ordre de Départ Manche 2", "Points Course Manche 1", "Points Course Manche 2",
        "Départ avec Zendra", "Temps Inter 1 Manche 1", "Temps Inter 2 Manche 1"},
       {"Temps Inter 3 Manche 1", "Temps Inter 2 Manche 2", "Ecart Heure Départ", "Tps Inter1"}},
      {1, "ALP",
       {"Ordre de Départ Manche 1", "Points Course Manche 1", "Heure Départ Manche 1"},
       {"Ordre de Départ Manche 2", "Points Course Manche 2", "Classement Manche 2"}},
      {2, "FOND", {"Ecart Heure Départ", "Pénalité Biathlon Epreuve 2", "Tps Inter1"}, {"Départ avec Zendra", "Tps Inter2"}},
      {1, "KLE", {"Point Open", "Conversion P.Open P.VSN"}, {"Départ avec Zendra", "Ecart Heure Départ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activity) + " " + std::to_string(c.runs));
    CSqlTable catalogue;
    CParamEdition::BuildCatalogue(catalogue, c.runs, c.activity, &race);
    const std::vector<std::string> labels = Labels(catalogue);
    // These cases check membership only; the order of the labels is checked once, on the one-run
    // catalogue below.
    for (const std::string& l : c.present) EXPECT_TRUE(Has(labels, l)) << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(Has(labels, l)) << l;
  }
  // The whole one-run alpine order between the fixed families.
  CSqlTable one;
  CParamEdition::BuildCatalogue(one, 1, "ALP", nullptr);
  std::vector<std::string> labels = Labels(one);
  // The slice takes indexes 23 to 34: the last of the 24 opening labels ("Dossard"), the ten that
  // depend on the runs, and the first of the 17 that follow ("Temps Manche Choisie"). A label
  // added to the opening family shifts these bounds as well as the sum below.
  const std::vector<std::string> middle(labels.begin() + 23, labels.begin() + 35);
  EXPECT_EQ(middle, (std::vector<std::string>{"Dossard", "Ordre de Départ Manche 1", "Classement Manche 1",
                                              "Classement Total", "Temps Manche 1", "Temps Total",
                                              "Clst Catégorie Manche 1", "Clst Catégorie Total",
                                              "Points Course Total", "Modif Manuelle Manche 1",
                                              "Heure Départ Manche 1", "Temps Manche Choisie"}));
  EXPECT_EQ(labels.size(), 24u + 10u + 17u + 2u);
  // Row 24 comes right after "Dossard" at 23, so it is "Ordre de Départ Manche 1", here with its
  // short heading and its width.
  EXPECT_EQ(one.GetString("LabelEdition", 24).str(), "Ordre M1");
  EXPECT_EQ(one.GetLong("Size", 24), 6);
}

// A document of three columns, one of them unknown to the catalogue.
class LayoutDocument {
 public:
  LayoutDocument() : document("ALP_RESULTAT", "Résultats"_w, nullptr, nullptr, false, nullptr, false) {
    document.m_columns.Add(new CEditionCourse("Dossard", 3, "Dos"));
    document.m_columns.Add(new CEditionCourse("Identite", 20, "Nom - Prénom"_w));
    document.m_columns.Add(new CEditionCourse("MaColonne", 5, "Ma", "R"));
    // Margins are held in tenths of a millimetre: 100 is shown as "10" and 125 as "12.5".
    document.m_leftMargin = 100;
    document.m_topMargin = 125;
    document.m_settingsFamily = 1;
  }
  // Flattens the columns into one string, so that a single comparison covers order, name, size,
  // label and justification. The third column gives "MaColonne|5|Ma|R;".
  std::string Columns() const {
    std::string s;
    for (int i = 0; i < document.m_columns.GetSize(); ++i) {
      const CEditionCourse& c = *document.m_columns[i];
      s += cp1252::ToUtf8(c.m_name.str()) + "|" + std::to_string(c.m_size) + "|" + cp1252::ToUtf8(c.m_label.str()) +
           "|" + c.m_justification.str() + ";";
    }
    return s;
  }
  CReportCourse document;
};

// One document goes through both dialogs. The first is left with Escape and must change nothing,
// so the second starts from the same three columns.
TEST_F(SmallDialogs, TheLayoutDialogChangesTheDocumentOnValiderOnly) {
  LayoutDocument doc;
  const std::string before = doc.Columns();
  TestUser user;
  // Browsing, removing and cancelling leave the document as it was.
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    DialogDriver d(w);
    auto* dialog = static_cast<CParamEdition*>(CWnd::FromHandle(w));
    EXPECT_EQ(dialog->m_chosen.GetCount(), 3);
    CString third;
    dialog->m_chosen.GetText(2, third);
    EXPECT_EQ(third.str(), "MaColonne") << "an unknown column is listed by its name";
    EXPECT_FALSE(d.IsEnabled(IDC_PARAM_LABEL)) << "settings in the program's file";
    EXPECT_EQ(d.Text(IDC_PARAM_MARGIN_LEFT).str(), "10");
    EXPECT_EQ(d.Text(IDC_PARAM_MARGIN_TOP).str(), "12.5");
    EXPECT_FALSE(d.IsEnabled(IDC_PARAM_TITLE)) << "no column selected";
    dialog->m_available.SetCurSel(0);
    d.Press(VK_F5);  // "Numéro Course" added: a column record made while browsing
    EXPECT_EQ(d.Text(IDC_PARAM_TITLE).str(), "Numéro"_w);
    EXPECT_EQ(d.Text(IDC_PARAM_WIDTH).str(), "6");
    // SetCurSel sends no selection message, so the handler is called by hand; otherwise the dialog
    // would not learn that another column is selected before "Bib" is typed.
    dialog->m_chosen.SetCurSel(0);
    dialog->OnChosenSelChange();
    d.TypeInto(IDC_PARAM_TITLE, "Bib");
    d.Click(IDC_PARAM_CENTRE);
    // F6 removes the column just edited, so Escape has an added, a changed and a removed column to
    // forget.
    d.Press(VK_F6);
    SaveWindowPng(w, Picture("param_edition.png").c_str());
    d.Press(VK_ESCAPE);
  });
  CParamEdition cancelled(&doc.document, nullptr, 2, "ALP");
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(doc.Columns(), before);

  // The same with Valider: the removed column goes, the new one comes last,
  // the moved one keeps its place, margins are stored in tenths.
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    DialogDriver d(w);
    auto* dialog = static_cast<CParamEdition*>(CWnd::FromHandle(w));
    dialog->m_available.SetCurSel(0);
    d.Press(VK_F5);
    // The column just added is the selected one, so the width and the right alignment go to it and
    // not to an older column.
    d.TypeInto(IDC_PARAM_WIDTH, "8");
    d.Click(IDC_PARAM_RIGHT);
    d.Press(VK_F7);  // "Numéro Course" before "MaColonne"
    dialog->m_chosen.SetCurSel(0);
    dialog->OnChosenSelChange();
    d.Press(VK_F7);  // already first
    // The count covers both F7 presses: the first moved a column silently, the second found it
    // already at the top and beeped.
    EXPECT_EQ(user.Beeps().size(), 1u);
    d.Press(VK_F6);  // "Dossard" removed
    d.TypeInto(IDC_PARAM_MARGIN_LEFT, "15");
    // A decimal comma is accepted: "7,5" becomes 75 tenths, as "15" becomes 150.
    d.TypeInto(IDC_PARAM_MARGIN_BOTTOM, "7,5");
    d.TypeInto(IDC_PARAM_ORDER, "Clt");
    d.Press(VK_F2);
  });
  CParamEdition confirmed(&doc.document, nullptr, 2, "ALP");
  EXPECT_EQ(confirmed.DoModal(), IDOK);
  // F5 appends Code_course after Dossard, Identite and MaColonne, F7 lifts it one place above
  // MaColonne, and F6 drops Dossard.
  EXPECT_EQ(doc.Columns(), "Identite|20|Nom - Prénom|;Code_course|8|Numéro|R;MaColonne|5|Ma|R;");
  EXPECT_EQ(doc.document.m_leftMargin, 150);
  EXPECT_EQ(doc.document.m_bottomMargin, 75);
  EXPECT_EQ(doc.document.m_topMargin, 125) << "an untouched margin keeps its tenths";
  EXPECT_EQ(doc.document.m_orderBy.str(), "Clt");
}

// An entry is refused when it is a word, empty or negative: "-3" gets the same message as text
// would. The dialog stays open after the refusal, and Escape must then leave the document
// untouched.
TEST_F(SmallDialogs, WidthsAndMarginsThatAreNoNumbersAreRefusedInFrench) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_PARAM_WIDTH, "large", "La taille de la colonne doit être un nombre entier !"},
      {IDC_PARAM_MARGIN_LEFT, "dix", "La marge Gauche doit être un nombre de millimètres !"},
      {IDC_PARAM_MARGIN_TOP2, "", "La marge Haut (2ième Page) doit être un nombre de millimètres !"},
      {IDC_PARAM_MARGIN_BOTTOM, "-3", "La marge Bas doit être un nombre de millimètres !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutDocument doc;
    const std::string before = doc.Columns();
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      DialogDriver d(w);
      auto* dialog = static_cast<CParamEdition*>(CWnd::FromHandle(w));
      // The column fields are disabled while no column is selected, so one is selected before the
      // width is typed.
      dialog->m_chosen.SetCurSel(0);
      dialog->OnChosenSelChange();
      d.TypeInto(c.id, c.text);
      user.Expect(IDOK, CString(cp1252::FromUtf8(c.message).c_str()));
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen());
      d.Press(VK_ESCAPE);
    });
    CParamEdition dialog(&doc.document, nullptr, 1, "ALP");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(doc.Columns(), before);
    EXPECT_EQ(doc.document.m_leftMargin, 100);
  }
}

}  // namespace
