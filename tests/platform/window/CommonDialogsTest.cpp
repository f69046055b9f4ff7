// The common dialogs, filled in by the scripted user.
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using CommonDialogs = WindowLayerTest;

// Reads a list box row by row through messages, so the tests compare what the dialog shows and not
// its internal data. It works for the file dialogs and the folder browser alike, since both keep
// their entries in IDC_FILE_LIST.
std::vector<CString> ListOf(HWND dialog) {
  std::vector<CString> items;
  HWND list = GetDlgItem(dialog, IDC_FILE_LIST);
  const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT));
  for (int i = 0; i < n; ++i) {
    // LB_GETTEXT is given no buffer size, so an entry and its terminator have to fit in 256 bytes.
    // The test folder's names are far shorter.
    char buffer[256] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    items.emplace_back(buffer);
  }
  return items;
}

// A folder with one file of each kind the preview exports, and a subfolder.
struct ExportFolder {
  TempDir dir;
  CString folder;
  // Builds the tree on disk before a dialog opens on it: four files at the top, and 2021/VSN with
  // one file two levels down.
  ExportFolder() {
    for (const char* name : {"resultats.pdf", "resultats.xls", "liste.html", "notes.txt", "2021/VSN/inscription.txt"}) {
      // Parent folders have to exist before the stream can create the file. For
      // "2021/VSN/inscription.txt" this makes both 2021 and VSN; for the top-level names the
      // folder is already there and the call does nothing.
      std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
      // The stream is a temporary, so the file is written and closed at the end of this statement.
      std::ofstream(dir.file(name)) << "x";
    }
    // The closing slash matters: the tests form expected paths by plain joining, as in f.folder +
    // "resultats.xls". The dialogs' results use backslashes, hence the conversion from the native
    // form.
    folder = Paths::FromNative(dir.path() + "/");
  }
};

// Labels and patterns alternate between bars, and a semicolon splits several patterns, the space
// after it being dropped. The last cases fix the edges: a missing closing "||" is accepted, a
// label without a pattern gets "*.*", and an empty text gives no type.
TEST_F(CommonDialogs, FilterTextsGiveTheirTypesAndPatterns) {
  struct Case {
    const char* filter;
    std::vector<std::pair<const char*, std::vector<const char*>>> types;
  } cases[] = {
      {"Fichier PDF|*.pdf|Fichier Excel|*.xls|Fichier HTML|*.html||",
       {{"Fichier PDF", {"*.pdf"}}, {"Fichier Excel", {"*.xls"}}, {"Fichier HTML", {"*.html"}}}},
      {"Tous les Fichiers (*.*)|*.*||", {{"Tous les Fichiers (*.*)", {"*.*"}}}},
      {"Images|*.png; *.jpg||", {{"Images", {"*.png", "*.jpg"}}}},
      {"Sans fin|*.txt", {{"Sans fin", {"*.txt"}}}},
      {"Sans motif|", {{"Sans motif", {"*.*"}}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::vector<FileFilter> filters = ParseFileFilter(c.filter);
    // An assertion and not an expectation, because the loop below indexes c.types by the parsed
    // count and would run past its end if the sizes differed. The pattern count is guarded in the
    // same way.
    ASSERT_EQ(filters.size(), c.types.size()) << c.filter;
    for (size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].label, c.types[i].first) << c.filter;
      ASSERT_EQ(filters[i].patterns.size(), c.types[i].second.size()) << c.filter;
      for (size_t k = 0; k < filters[i].patterns.size(); ++k) EXPECT_EQ(filters[i].patterns[k], c.types[i].second[k]);
    }
  }
}

// The preview's export: the save dialog lists the files of the chosen type
// and asks before replacing one.
TEST_F(CommonDialogs, TheSaveDialogFiltersByTypeAndAsksBeforeReplacing) {
  ExportFolder f;
  TestUser user;
  // FALSE makes this a save dialog. The third argument is a pattern where a file name could stand,
  // and OFN_OVERWRITEPROMPT is what brings the two questions about replacing.
  CFileDialog dialog(FALSE, nullptr, "*.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Fichier PDF|*.pdf|Fichier Excel|*.xls|Fichier HTML|*.html||");
  dialog.m_ofn.lpstrTitle = "Enregistrer Sous ...";
  dialog.m_ofn.lpstrInitialDir = f.folder;
  // The script is queued here and runs while DoModal is open, so it and the expected message boxes
  // must be registered before that call. The lambda captures by reference, which holds because
  // DoModal returns before the locals go away.
  user.ExpectDialog("Enregistrer Sous", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_FILE_NAME), "") << "the proposed pattern filters, the name starts empty";
    EXPECT_EQ(d.Text(IDC_FILE_FOLDER), CString(Paths::ToNative(f.folder).c_str())) << "as the desktop writes it";
    EXPECT_EQ(d.Text(IDC_FILE_FOLDER).Find('\\'), -1);
    // Folders are shown in brackets, ahead of the files, and the type does not filter them:
    // "[2021]" stays while just one of the four files matches "*.pdf".
    EXPECT_EQ(ListOf(w), (std::vector<CString>{"[2021]", "resultats.pdf"}));
    d.Select(IDC_FILE_TYPE, "Fichier Excel");
    EXPECT_EQ(ListOf(w), (std::vector<CString>{"[2021]", "resultats.xls"}));
    EXPECT_EQ(d.Text(IDC_FILE_NAME), "");
    // The question mark stands for one character, so "*.t?t" matches notes.txt. Return on a
    // pattern refilters the list and leaves the dialog open.
    d.TypeInto(IDC_FILE_NAME, "*.t?t");
    d.Press(VK_RETURN);
    EXPECT_EQ(ListOf(w), (std::vector<CString>{"[2021]", "notes.txt"})) << "a typed pattern filters";
    // This file already exists in the test folder, so Return has to ask before accepting it.
    d.TypeInto(IDC_FILE_NAME, "resultats.xls");
    d.Press(VK_RETURN);  // replace it? No
    EXPECT_TRUE(d.IsOpen());
    d.Press(VK_RETURN);  // Yes
  });
  // Answers are listed in the order of the questions: the first Return gets No and the dialog
  // stays open, the second gets Yes and closes it. Each text is a different part of the message to
  // look for.
  user.Expect(IDNO, "resultats.xls existe déjà"_w);
  user.Expect(IDYES, "Voulez-vous le remplacer ?");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), f.folder + "resultats.xls");
  EXPECT_EQ(dialog.GetFileName(), "resultats.xls");
  EXPECT_EQ(dialog.GetFileExt(), "xls");
  EXPECT_EQ(dialog.GetFileTitle(), "resultats");
  // The filter index counts from 1, so the Excel type, second in the filter text, is 2.
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
}

TEST_F(CommonDialogs, TheOpenDialogWalksFoldersAndRefusesAMissingFile) {
  ExportFolder f;
  TestUser user;
  // "txt" is the default extension, added to names typed without one. OFN_FILEMUSTEXIST makes the
  // dialog refuse a name that is not on disk.
  CFileDialog dialog(TRUE, "txt", "*.*", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Tous les Fichiers (*.*)|*.*||");
  dialog.m_ofn.lpstrTitle = "Importation Concurrents";
  dialog.m_ofn.lpstrInitialDir = f.folder;
  user.ExpectDialog("Importation", [&](HWND w) {
    DialogDriver d(w);
    // Four files and "[2021]" make five. The starting folder shows no entry for its parent here,
    // or the count would be six.
    EXPECT_EQ(ListOf(w).size(), 5u);
    // Into 2021 by a double click, into VSN by its name, back up with "..".
    HWND list = d.Control(IDC_FILE_LIST);
    SendMessage(list, LB_SETCURSEL, 0);
    RECT item;
    // The item's rectangle is in the list's client coordinates while the scripted mouse works on
    // the screen, so the point, 5 pixels inside the first row, is converted before the double
    // click.
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    POINT p{item.left + 5, item.top + 5};
    ClientToScreen(list, &p);
    Input::LeftDoubleClick(p);
    EXPECT_EQ(ListOf(w), std::vector<CString>{"[VSN]"});
    // A typed name that is a folder opens that folder and does not end the dialog, as the next
    // list shows.
    d.TypeInto(IDC_FILE_NAME, "VSN");
    d.Press(VK_RETURN);
    EXPECT_EQ(ListOf(w), std::vector<CString>{"inscription.txt"});
    d.TypeInto(IDC_FILE_NAME, "absent");
    d.Press(VK_RETURN);  // the default extension is added, and the file is not there
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_FILE_NAME, "inscription");
    d.Press(VK_RETURN);
  });
  // The full name in the message proves that the extension was added before the search: "absent"
  // was typed and "absent.txt" is reported.
  user.Expect(IDOK, "absent.txt\nFichier introuvable.");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The path follows the folders entered during the dialog, not the initial one, and "inscription"
  // comes back with its extension.
  EXPECT_EQ(dialog.GetPathName(), f.folder + "2021\\VSN\\inscription.txt");
}

TEST_F(CommonDialogs, CancellingChoosesNothing) {
  TestUser user;
  CFileDialog dialog(TRUE);
  // No title was set, so the dialog appears under its default one for opening.
  user.ExpectDialog("Ouvrir", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName(), "");
}

TEST_F(CommonDialogs, TheFolderBrowserEntersAndChooses) {
  ExportFolder f;
  TestUser user;
  user.ExpectDialog("Rechercher un dossier", [&](HWND w) {
    DialogDriver d(w);
    // The browser lists the way up and the subfolders, and leaves out the four files beside them.
    EXPECT_EQ(ListOf(w), (std::vector<CString>{"[..]", "[2021]"}));
    d.Select(IDC_FILE_LIST, "[2021]");
    d.Press(VK_RETURN);
  });
  CString chosen;
  ASSERT_TRUE(BrowseForFolder(nullptr, "Dossier d'exportation", f.folder, chosen));
  // The selected subfolder is returned, not the folder the browser started in, and it ends with a
  // backslash.
  EXPECT_EQ(chosen, f.folder + "2021\\");
}

TEST_F(CommonDialogs, TheColourDialogTakesASwatchOrTypedValues) {
  TestUser user;
  CColorDialog dialog(RGB(255, 0, 0));
  user.ExpectDialog("Couleur", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_COLOR_RED), "255");
    EXPECT_EQ(d.Text(IDC_COLOR_GREEN), "0");
    // Swatch controls have consecutive ids, so the offset 13 is also the index into BasicColors
    // below.
    d.Click(IDC_COLOR_FIRST_SWATCH + 13);
    const COLORREF swatch = CColorDialog::BasicColors()[13];
    EXPECT_EQ(d.Text(IDC_COLOR_BLUE), CString(std::to_string(GetBValue(swatch)).c_str()));
    // 300 is above the limit of 255, so Return brings the message expected below and the dialog
    // stays open for a correction.
    d.TypeInto(IDC_COLOR_GREEN, "300");
    d.Press(VK_RETURN);  // refused
    EXPECT_TRUE(d.IsOpen());
    // All three fields are typed again, because the swatch had set the red and blue ones as well.
    d.TypeInto(IDC_COLOR_RED, "10");
    d.TypeInto(IDC_COLOR_GREEN, "20");
    d.TypeInto(IDC_COLOR_BLUE, "30");
    // The dialog is painted off screen with a recorder attached, so the preview can be checked
    // while the dialog is still open. It is found by its colour: a FillSolidRect whose fifth
    // argument is RGB(10, 20, 30).
    CImageDC image(400, 300);
    DrawRecorder recorder;
    RenderWindow(w, image, &recorder);
    bool preview = false;
    for (const DrawCall& c : recorder.Calls())
      preview = preview || (c.op == "FillSolidRect" && c.args[4] == static_cast<int>(RGB(10, 20, 30)));
    EXPECT_TRUE(preview) << "the preview shows the typed colour";
    d.Press(VK_RETURN);
  });
  user.Expect(IDOK, "compris entre 0 et 255");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));

  CColorDialog kept(RGB(1, 2, 3));
  user.ExpectDialog("Couleur", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(kept.DoModal(), IDCANCEL);
  EXPECT_EQ(kept.GetColor(), RGB(1, 2, 3)) << "a cancelled dialog changes nothing";
}

// The preview's print dialog: pages 1 to the page count.
TEST_F(CommonDialogs, ThePrintDialogKeepsItsPageRangeInBounds) {
  TestUser user;
  // PD_NOSELECTION is why the selection choice is found disabled. With PD_ALLPAGES the dialog
  // starts on all pages, and the page fields stay disabled until the page range is chosen.
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
  dialog.m_pd.nMinPage = 1;
  dialog.m_pd.nMaxPage = 5;
  dialog.m_pd.nFromPage = 1;
  dialog.m_pd.nToPage = 5;
  user.ExpectDialog("Imprimer", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_TRUE(d.IsChecked(IDC_PRINT_ALL));
    EXPECT_FALSE(d.IsEnabled(IDC_PRINT_SELECTION));
    EXPECT_FALSE(d.IsEnabled(IDC_PRINT_FROM));
    d.Click(IDC_PRINT_PAGES);
    EXPECT_TRUE(d.IsEnabled(IDC_PRINT_FROM));
    d.TypeInto(IDC_PRINT_FROM, "2");
    // The range 2 to 9 passes the last page, 5, and is refused. The later correction to 4 leaves
    // the 2 in place, since a refusal keeps what was typed.
    d.TypeInto(IDC_PRINT_TO, "9");
    d.Press(VK_RETURN);  // beyond the last page
    d.TypeInto(IDC_PRINT_TO, "4");
    d.TypeInto(IDC_PRINT_COPIES, "0");
    d.Press(VK_RETURN);  // no copies
    d.TypeInto(IDC_PRINT_COPIES, "2");
    d.Press(VK_RETURN);
  });
  // The messages must come in this order: the range is refused on the first Return, then the zero
  // copies on the second, when the range is already right.
  user.Expect(IDOK, "compris entre 1 et 5");
  user.Expect(IDOK, "copies");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_FALSE(dialog.PrintAll());
  EXPECT_EQ(dialog.GetFromPage(), 2);
  EXPECT_EQ(dialog.GetToPage(), 4);
  EXPECT_EQ(dialog.GetCopies(), 2);
}

TEST_F(CommonDialogs, ThePageSetupTurnsThePaperAndKeepsTheMarginsOnIt) {
  TestUser user;
  CPageSetupDialog dialog;
  user.ExpectDialog("Mise en page", [&](HWND w) {
    DialogDriver d(w);
    // The margins are shown in millimetres and start at 20.
    EXPECT_EQ(d.Text(IDC_PAGE_LEFT), "20");
    d.Click(IDC_PAGE_LANDSCAPE);
    d.TypeInto(IDC_PAGE_LEFT, "200");
    d.TypeInto(IDC_PAGE_RIGHT, "100");
    d.Press(VK_RETURN);  // 300 mm of margins on a 297 mm page
    d.TypeInto(IDC_PAGE_LEFT, "10");
    d.TypeInto(IDC_PAGE_RIGHT, "10");
    d.Press(VK_RETURN);
  });
  user.Expect(IDOK, "ne tiennent pas");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetOrientation(), DMORIENT_LANDSCAPE);
  EXPECT_EQ(dialog.GetPaper(), DMPAPER_A4);
  // Sizes are in hundredths of a millimetre. Landscape swaps the sides of A4, so 297 mm by 210 mm
  // is read as 29700 by 21000.
  EXPECT_EQ(dialog.GetPaperSize(), CSize(29700, 21000));
  RECT m;
  dialog.GetMarginRect(&m);
  // The rectangle holds four margins, not corners: left and right were typed as 10 mm and give
  // 1000, top and bottom keep their 20 mm and give 2000.
  EXPECT_EQ(CRect(m), CRect(1000, 2000, 1000, 2000));
}

TEST_F(CommonDialogs, PicturesOfTheFileAndColourDialogs) {
  const std::string folder = NIVALO_PICTURES;
  // Does nothing when the folder already exists, so repeated runs write over the same pictures.
  std::filesystem::create_directories(folder);
  ExportFolder f;
  TestUser user;
  CFileDialog save(FALSE, nullptr, "*.pdf", OFN_OVERWRITEPROMPT, "Fichier PDF|*.pdf|Fichier Excel|*.xls|Fichier HTML|*.html||");
  save.m_ofn.lpstrTitle = "Enregistrer Sous ...";
  save.m_ofn.lpstrInitialDir = f.folder;
  user.ExpectDialog("Enregistrer", [&](HWND w) {
    // The picture has to be taken inside the script, while the modal dialog still has a window.
    // Escape then ends it without choosing a file.
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/file_dialog.png").c_str()));
    DialogDriver(w).Press(VK_ESCAPE);
  });
  save.DoModal();
  CColorDialog colour(RGB(0, 102, 255));
  user.ExpectDialog("Couleur", [&](HWND w) {
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/colour_dialog.png").c_str()));
    DialogDriver(w).Press(VK_ESCAPE);
  });
  colour.DoModal();
  // file_size throws when the file is missing, so this also checks that the picture was written.
  // The threshold of 2000 bytes rules out an empty or nearly empty file.
  EXPECT_GT(std::filesystem::file_size(folder + "/file_dialog.png"), 2000u);
}

}  // namespace
