/*
 * Builds the file, folder, colour, print and page set-up dialogs from templates described in code,
 * and runs their logic. The templates are registered under their ids when this file's statics are
 * initialised, and each dialog's constructor passes the matching id to CDialog. On opening, a
 * dialog copies its settings structure into the controls. Its OnOK reads the controls back, checks
 * them, and on a bad value shows a message and stays open. Results are stored just before
 * EndDialog(IDOK), so a refused value leaves the earlier settings in place. The file and folder
 * dialogs share the path helpers and ShowFolder, which ties list rows to folder names by index.
 */
#include "platform/window/CommonDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CDialog)

namespace {

// One layout serves opening and saving; the id picks the caption and the text of the OK button.
DialogTemplate FileTemplate(UINT id) {
  DialogTemplate t;
  t.id = id;
  t.caption = id == IDD_FILE_OPEN ? "Ouvrir" : "Enregistrer sous";
  t.style |= WS_THICKFRAME;
  t.cx = 280;
  t.cy = 190;
  t.controls = {
      row::Label("Dossier :", 7, 9, 40),
      {IDC_FILE_FOLDER, "Static", "", SS_LEFT | SS_PATHELLIPSIS | SS_SUNKEN, 48, 7, 190, 12},
      row::Button(IDC_FILE_UP, "..", 244, 6, 29),
      row::ListBox(IDC_FILE_LIST, 7, 24, 266, 110),
      row::Label("&Nom du fichier :", 7, 142, 60),
      row::Edit(IDC_FILE_NAME, 70, 140, 148),
      row::Label("&Type :", 7, 159, 60),
      row::ComboBox(IDC_FILE_TYPE, 70, 157, 148, 80),
      row::Ok(id == IDD_FILE_OPEN ? "&Ouvrir" : "&Enregistrer", 223, 139),
      row::Cancel("Annuler", 223, 156),
  };
  return t;
}

DialogTemplate FolderTemplate() {
  DialogTemplate t;
  t.id = IDD_FOLDER_BROWSE;
  t.caption = "Rechercher un dossier";
  t.cx = 220;
  t.cy = 170;
  // The first label is left empty because FolderDialog::OnInitDialog puts the caller's title, or a
  // default prompt, in it.
  t.controls = {
      row::Label("", 7, 7, 206, 18),
      {IDC_FILE_FOLDER, "Static", "", SS_LEFT | SS_PATHELLIPSIS | SS_SUNKEN, 7, 27, 206, 12},
      row::ListBox(IDC_FILE_LIST, 7, 43, 206, 100),
      row::Ok("OK", 109, 149),
      row::Cancel("Annuler", 163, 149),
  };
  return t;
}

DialogTemplate ColorTemplate() {
  DialogTemplate t;
  t.id = IDD_COLOR_DIALOG;
  t.caption = "Couleur";
  t.cx = 212;
  t.cy = 156;
  t.controls.push_back(row::Label("Couleurs de &base :", 7, 5, 120));
  // The swatches form six rows of eight, and their ids are consecutive so that id minus
  // IDC_COLOR_FIRST_SWATCH is the index in BasicColors(). Swatch 10 is in column 2 of row 1, at x
  // = 7 + 2 * 18 = 43 and y = 16 + 14 = 30. SS_NOTIFY is what makes a static control send
  // STN_CLICKED.
  for (int i = 0; i < 48; ++i)
    t.controls.push_back({IDC_COLOR_FIRST_SWATCH + i, "Static", "", SS_OWNERDRAW | SS_NOTIFY, 7 + (i % 8) * 18,
                          16 + (i / 8) * 14, 14, 10});
  t.controls.push_back({IDC_COLOR_PREVIEW, "Static", "", SS_OWNERDRAW, 156, 16, 49, 40});
  t.controls.insert(t.controls.end(), {
      row::Label("&Rouge :", 156, 62, 30),
      row::Edit(IDC_COLOR_RED, 186, 60, 19, ES_NUMBER),
      row::Label("&Vert :", 156, 78, 30),
      row::Edit(IDC_COLOR_GREEN, 186, 76, 19, ES_NUMBER),
      row::Label("&Bleu :", 156, 94, 30),
      row::Edit(IDC_COLOR_BLUE, 186, 92, 19, ES_NUMBER),
      row::Ok("OK", 101, 136),
      row::Cancel("Annuler", 155, 136),
  });
  return t;
}

DialogTemplate PrintTemplate() {
  DialogTemplate t;
  t.id = IDD_PRINT_DIALOG;
  t.caption = "Imprimer";
  t.cx = 230;
  t.cy = 140;
  // WS_GROUP on the "from" field starts a new group after the three radio buttons, so the arrow
  // keys move among the radios without running on into the fields.
  t.controls = {
      row::Label("Imprimante :", 7, 9, 50),
      row::ComboBox(IDC_PRINT_PRINTER, 60, 7, 163, 80),
      row::Group("Étendue"_w, 7, 26, 120, 84),
      row::FirstRadio(IDC_PRINT_ALL, "&Tout", 14, 40, 100),
      row::Radio(IDC_PRINT_SELECTION, "&Sélection"_w, 14, 54, 100),
      row::Radio(IDC_PRINT_PAGES, "&Pages", 14, 68, 40),
      row::Label("de :", 24, 86, 16),
      row::Edit(IDC_PRINT_FROM, 42, 84, 26, WS_GROUP | ES_NUMBER),
      row::Label("à :"_w, 74, 86, 14),
      row::Edit(IDC_PRINT_TO, 90, 84, 26, ES_NUMBER),
      row::Label("&Copies :", 136, 40, 36),
      row::Edit(IDC_PRINT_COPIES, 176, 38, 30, ES_NUMBER),
      row::Check(IDC_PRINT_COLLATE, "Copies &assemblées"_w, 136, 56, 88),
      row::Ok("&Imprimer", 119, 119),
      row::Cancel("Annuler", 173, 119),
  };
  return t;
}

DialogTemplate PageTemplate() {
  DialogTemplate t;
  t.id = IDD_PAGE_SETUP;
  t.caption = "Mise en page";
  t.cx = 220;
  t.cy = 130;
  t.controls = {
      row::Label("&Format :", 7, 9, 40),
      row::ComboBox(IDC_PAGE_PAPER, 50, 7, 100, 80),
      row::Group("Orientation", 7, 26, 80, 48),
      row::FirstRadio(IDC_PAGE_PORTRAIT, "P&ortrait", 14, 40, 66),
      row::Radio(IDC_PAGE_LANDSCAPE, "P&aysage", 14, 56, 66),
      row::Group("Marges (mm)", 94, 26, 119, 66),
      row::Label("&Gauche :", 100, 40, 34),
      row::Edit(IDC_PAGE_LEFT, 136, 38, 22, WS_GROUP),
      row::Label("&Droite :", 100, 56, 34),
      row::Edit(IDC_PAGE_RIGHT, 136, 54, 22, 0),
      row::Label("&Haut :", 162, 40, 24),
      row::Edit(IDC_PAGE_TOP, 186, 38, 22, 0),
      row::Label("&Bas :", 162, 56, 24),
      row::Edit(IDC_PAGE_BOTTOM, 186, 54, 22, 0),
      row::Ok("OK", 109, 109),
      row::Cancel("Annuler", 163, 109),
  };
  return t;
}

// The file layout is registered twice because CFileDialog's constructor chooses between the two
// ids.
const DialogTemplateRegistration kOpen(FileTemplate(IDD_FILE_OPEN));
const DialogTemplateRegistration kSave(FileTemplate(IDD_FILE_SAVE));
const DialogTemplateRegistration kFolder(FolderTemplate());
const DialogTemplateRegistration kColor(ColorTemplate());
const DialogTemplateRegistration kPrint(PrintTemplate());
const DialogTemplateRegistration kPage(PageTemplate());

// Gives a folder the closing separator that lets callers append a name directly: "C:\Docs" becomes
// "C:\Docs\", while a path already ending in either slash is unchanged. An empty string becomes
// "\".
CString WithSlash(CString folder) {
  if (folder.IsEmpty() || (folder[folder.GetLength() - 1] != '\\' && folder[folder.GetLength() - 1] != '/')) folder += '\\';
  return folder;
}

// A leading slash of either kind or a colon in second place counts as absolute, so "C:notes" is
// treated as absolute too.
bool IsAbsolute(const CString& path) {
  return !path.IsEmpty() && (path[0] == '\\' || path[0] == '/' || (path.GetLength() > 1 && path[1] == ':'));
}

// A folder given to a dialog: relative ones are under the program folder;
// one that does not exist gives the program folder.
CString StartFolder(const CString& given) {
  CString folder = given;
  folder.Trim();
  if (folder.IsEmpty()) return Paths::AppFolder();
  if (!IsAbsolute(folder)) {
    // The program folder is joined without adding a separator, so AppFolder() has to end with one.
    // ".\docs" is first cut to "docs" and then put under that folder.
    if (folder.Left(2) == ".\\") folder = folder.Mid(2);
    folder = Paths::AppFolder() + folder;
  }
  folder = WithSlash(folder);
  return Files::FolderExists(folder) ? folder : Paths::AppFolder();
}

// Works for files and folders, and keeps the closing separator: "C:\a\b\" and "C:\a\b" both give
// "C:\a\". A root has nothing above it: "C:\" is trimmed to "C:", no separator is found, and "C:\"
// comes back, so going up from a root stays there.
CString ParentOf(const CString& folder) {
  CString f = folder;
  f.TrimRight("\\/");
  const int cut = std::max(f.ReverseFind('\\'), f.ReverseFind('/'));
  return cut < 0 ? WithSlash(folder) : f.Left(cut + 1);
}

bool HasWildcard(const CString& name) { return name.FindOneOf("*?") >= 0; }

// Cuts after the last slash of either kind. A path that ends in a slash gives an empty name.
CString NameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return cut < 0 ? path : path.Mid(cut + 1);
}

CListBox* List(CWnd* dialog) { return static_cast<CListBox*>(dialog->GetDlgItem(IDC_FILE_LIST)); }

// The entries of a folder shown in a list: its folders as "[nom]", then, when
// patterns are given, its files that match one.
std::vector<CString> ShowFolder(CWnd* dialog, const CString& folder, const std::vector<CString>* patterns) {
  // Holds the folder names without brackets, in the order of their rows. Callers use a row number
  // as an index into this vector, so folders must be added before files and the list must keep
  // insertion order.
  std::vector<CString> folders;
  CListBox* list = List(dialog);
  list->ResetContent();
  // The folder as the desktop writes it; the dialogs keep the system's form.
  dialog->SetDlgItemText(IDC_FILE_FOLDER, CString(Paths::ToNative(folder).c_str()));
  const std::vector<Files::FolderEntry> entries = Files::List(folder);
  for (const Files::FolderEntry& e : entries)
    if (e.isFolder) {
      list->AddString("[" + e.name + "]");
      folders.push_back(e.name);
    }
  // A null pattern list means folders only, which is what the folder browser asks for.
  if (patterns)
    for (const Files::FolderEntry& e : entries) {
      if (e.isFolder) continue;
      for (const CString& p : *patterns)
        if (Files::MatchesPattern(e.name, p)) {
          list->AddString(e.name);
          // A file that matches several patterns of one type must be listed once.
          break;
        }
    }
  return folders;
}

// Reads a whole decimal number from a field and reports through ok whether it is usable. A failure
// returns 0, which is also a valid number, so callers must test ok and not the value.
int Number(CWnd* dialog, int id, bool* ok) {
  CString text;
  dialog->GetDlgItemText(id, text);
  text.Trim();
  char* end = nullptr;
  // The end pointer must reach the end of the text, so "12a" is refused. A number too large for
  // long is saturated by strtol and then fails the range test. The limit of one million also keeps
  // later sums and products of these values within int.
  const long value = std::strtol(text.GetString(), &end, 10);
  *ok = !text.IsEmpty() && end && !*end && value >= -1000000 && value <= 1000000;
  return *ok ? static_cast<int>(value) : 0;
}

}  // namespace

// ---------------------------------------------------------------- file dialog

std::vector<FileFilter> ParseFileFilter(const CString& filter) {
  // Splits "label|patterns|label|patterns||" into pairs. For "Texte|*.txt;*.log||" the parts are
  // "Texte", "*.txt;*.log" and two empty ones; the first pair makes a type with two patterns and
  // the empty pair ends the loop.
  std::vector<FileFilter> filters;
  std::vector<CString> parts;
  CString part;
  for (int i = 0; i < filter.GetLength(); ++i) {
    const char c = filter[i];
    if (c == '|' || c == '\0') {
      parts.push_back(part);
      part.Empty();
    } else {
      part += c;
    }
  }
  // A label without its patterns still makes a type.
  if (!part.IsEmpty() || parts.size() % 2 == 1) parts.push_back(part);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].IsEmpty() && parts[i + 1].IsEmpty()) break;  // the closing "||"
    FileFilter f;
    f.label = parts[i];
    CString patterns = parts[i + 1];
    int start = 0;
    // The patterns of one type are separated by semicolons and trimmed, so "*.jpg; *.png;" gives
    // two. The empty piece after the last semicolon is dropped.
    while (start <= patterns.GetLength()) {
      int semi = patterns.Find(';', start);
      CString p = semi < 0 ? patterns.Mid(start) : patterns.Mid(start, semi - start);
      p.Trim();
      if (!p.IsEmpty()) f.patterns.push_back(p);
      if (semi < 0) break;
      start = semi + 1;
    }
    // Each type ends up with at least one pattern; without one, its file list would stay empty.
    if (f.patterns.empty()) f.patterns.push_back("*.*");
    filters.push_back(f);
  }
  return filters;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : CDialog(openFileDialog ? IDD_FILE_OPEN : IDD_FILE_SAVE, parent), m_open(openFileDialog != FALSE) {
  // Null strings are turned into empty ones here, and an empty filter gets a catch-all type.
  // m_filters is thus not empty afterwards, which the clamp in OnInitDialog and the indexing in
  // Fill depend on.
  m_ofn.Flags = flags;
  m_defExt = defaultExt ? defaultExt : "";
  m_initialName = fileName ? fileName : "";
  m_filters = ParseFileFilter(filter ? filter : "");
  if (m_filters.empty()) m_filters.push_back(FileFilter{"Tous les Fichiers (*.*)", {"*.*"}});
}

CString CFileDialog::GetFileName() const { return NameOf(m_pathName); }

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz", and a name with no dot
// gives an empty string.
CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

// The counterpart of GetFileExt: "a.tar.gz" gives "a.tar", and a name with no dot is returned
// whole.
CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The title, default extension and start folder in m_ofn are read now and not in the
  // constructor, so a caller can set them between construction and display. An extension given to
  // the constructor wins over lpstrDefExt.
  if (m_ofn.lpstrTitle && *m_ofn.lpstrTitle) SetWindowText(m_ofn.lpstrTitle);
  if (m_ofn.lpstrDefExt && m_defExt.IsEmpty()) m_defExt = m_ofn.lpstrDefExt;
  m_folder = StartFolder(m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString());
  // A proposed name with a folder opens that folder.
  CString name = m_initialName;
  const int cut = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (cut >= 0) {
    const CString folder = StartFolder(name.Left(cut + 1));
    // StartFolder replaces a missing folder by the program folder, so for an absolute name the
    // folder as written is tested instead. If it does not exist, m_folder keeps the initial
    // directory.
    if (Files::FolderExists(IsAbsolute(name) ? name.Left(cut + 1) : folder)) m_folder = folder;
    name = name.Mid(cut + 1);
  }
  // A proposed pattern ("*.pdf") filters the list; the name starts empty.
  if (HasWildcard(name)) {
    m_pattern = name;
    name.Empty();
  }
  // The name must be in its field before Fill runs, because Fill reads the field to look for
  // wildcards.
  SetDlgItemText(IDC_FILE_NAME, name);
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_TYPE));
  for (const FileFilter& f : m_filters) types->AddString(f.label);
  // nFilterIndex counts from 1 and the combo box from 0. An index of 0 selects the first type, and
  // 5 with two types selects the second; the corrected value is stored back because Fill subtracts
  // 1 from it without checking.
  const int index = std::clamp(static_cast<int>(m_ofn.nFilterIndex) - 1, 0, static_cast<int>(m_filters.size()) - 1);
  m_ofn.nFilterIndex = static_cast<DWORD>(index + 1);
  types->SetCurSel(index);
  Fill();
  GotoDlgCtrl(GetDlgItem(IDC_FILE_NAME));
  // FALSE tells the dialog manager that the focus has already been placed, here on the name field.
  return FALSE;
}

// Rebuilds the list for the current folder. Wildcards in the name field come first, then the
// pattern proposed by the caller, then the patterns of the selected type.
void CFileDialog::Fill() {
  CString typed;
  GetDlgItemText(IDC_FILE_NAME, typed);
  typed.Trim();
  std::vector<CString> patterns = m_filters[m_ofn.nFilterIndex - 1].patterns;
  // A name with wildcards typed by the user filters the list instead.
  if (HasWildcard(typed))
    patterns = {typed};
  else if (!m_pattern.IsEmpty())
    patterns = {m_pattern};
  m_shownFolders = ShowFolder(this, m_folder, &patterns);
}

// Each change of folder goes through here, so m_folder keeps its closing separator and the list
// and m_shownFolders are rebuilt together.
void CFileDialog::EnterFolder(const CString& folder) {
  m_folder = WithSlash(folder);
  Fill();
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  CListBox* list = List(this);
  if (id == IDC_FILE_TYPE && code == CBN_SELCHANGE) {
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_TYPE))->GetCurSel();
    if (sel >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(sel + 1);
    CString typed;
    GetDlgItemText(IDC_FILE_NAME, typed);
    // Choosing a type must clear both the typed wildcards and the proposed pattern before Fill, as
    // either would take precedence over the new type. An ordinary file name is left in the field.
    if (HasWildcard(typed)) SetDlgItemText(IDC_FILE_NAME, "");
    m_pattern.Empty();
    Fill();
    return TRUE;
  }
  if (id == IDC_FILE_UP && code == BN_CLICKED) {
    EnterFolder(ParentOf(m_folder));
    return TRUE;
  }
  if (id == IDC_FILE_LIST && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const int sel = list->GetCurSel();
    if (sel < 0) return TRUE;
    // Rows below m_shownFolders.size() are folders and the rest are files. With three folders, row
    // 2 is the last folder and row 3 the first file. A single click on a folder only selects it.
    if (sel < static_cast<int>(m_shownFolders.size())) {
      if (code == LBN_DBLCLK) EnterFolder(m_folder + m_shownFolders[sel]);
      return TRUE;
    }
    CString name;
    list->GetText(sel, name);
    // OnOK takes the file from the name field and not from the list, so the name has to be copied
    // there before a double click confirms it.
    SetDlgItemText(IDC_FILE_NAME, name);
    if (code == LBN_DBLCLK) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Decides whether the text is a command for the list or a file to return. An empty name,
// wildcards, ".." and an existing folder update the list or leave the dialog waiting; what remains
// is completed, checked and stored in m_pathName.
void CFileDialog::OnOK() {
  CString name;
  GetDlgItemText(IDC_FILE_NAME, name);
  name.Trim();
  CString caption;
  GetWindowText(caption);
  if (name.IsEmpty()) {
    // Enter on a folder of the list opens it.
    const int sel = List(this)->GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(m_shownFolders.size())) EnterFolder(m_folder + m_shownFolders[sel]);
    return;
  }
  if (HasWildcard(name)) {
    Fill();
    return;
  }
  // Handled before the folder test, which would otherwise append ".." to m_folder and let the path
  // grow instead of getting shorter.
  if (name == "..") {
    SetDlgItemText(IDC_FILE_NAME, "");
    EnterFolder(ParentOf(m_folder));
    return;
  }
  CString path = IsAbsolute(name) ? name : m_folder + name;
  // Tested before the default extension is added, so that typing a folder's name opens it and does
  // not turn it into a file name.
  if (Files::FolderExists(path)) {
    SetDlgItemText(IDC_FILE_NAME, "");
    EnterFolder(path);
    return;
  }
  // The extension is added only when the name has no dot at all. With "txt", "rapport" becomes
  // "rapport.txt", but "v1.2" stays as it is.
  if (!m_defExt.IsEmpty() && NameOf(path).Find('.') < 0) path += "." + m_defExt;
  const CString shownName = NameOf(path);
  // Needed because the name may carry its own folders, as in "sub\a.txt". The test is made
  // whatever the flags say.
  if (!Files::FolderExists(ParentOf(path))) {
    MessageBox(shownName + "\nLe chemin d'accès n'existe pas.\nVérifiez que le chemin est correct."_w, caption,
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !Files::FileExists(path)) {
    MessageBox(shownName + "\nFichier introuvable.\nVérifiez que le nom de fichier est correct."_w, caption,
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!m_open && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Files::FileExists(path)) {
    // "No" is the default button, so pressing Enter again does not replace the file. Any answer
    // but yes returns to the dialog with the name still in its field.
    if (MessageBox(shownName + " existe déjà.\nVoulez-vous le remplacer ?"_w, "Confirmer l'enregistrement",
                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      return;
  }
  m_pathName = path;
  EndDialog(IDOK);
}

// The folder browser.
namespace {

// Lets the user walk through folders, with m_folder as the current place and, after OK, the
// result. StartFolder, ParentOf and WithSlash all leave a closing separator on it, so names can be
// appended directly.
class FolderDialog : public CDialog {
 public:
  FolderDialog(CWnd* parent, const CString& title, const CString& start)
      : CDialog(IDD_FOLDER_BROWSE, parent), m_title(title), m_folder(StartFolder(start)) {}
  CString m_title;
  CString m_folder;
  // Names of the listed folders. Row 0 of the list is "[..]", so row n stands for m_shown[n - 1].
  std::vector<CString> m_shown;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The prompt has no id of its own, so the first child with IDC_STATIC is taken; the prompt
    // must therefore stay the first such label in the template.
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetNextWindow())
      if (c->GetDlgCtrlID() == IDC_STATIC) {
        c->SetWindowText(m_title.IsEmpty() ? CString("Choisissez un dossier :") : m_title);
        break;
      }
    Show();
    return TRUE;
  }
  void Show() {
    m_shown = ShowFolder(this, m_folder, nullptr);
    // Inserted after ShowFolder has emptied and filled the list, which moves the folders down by
    // one row.
    List(this)->InsertString(0, "[..]");
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_FILE_LIST && HIWORD(wParam) == LBN_DBLCLK) {
      const int sel = List(this)->GetCurSel();
      // A double click on row 0 goes up and one on another row goes down. With folders "x" and "y"
      // under "C:\A\", row 2 opens "C:\A\y\".
      if (sel == 0) m_folder = ParentOf(m_folder);
      else if (sel > 0 && sel <= static_cast<int>(m_shown.size())) m_folder = WithSlash(m_folder + m_shown[sel - 1]);
      Show();
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    // A selected folder is taken without having to be opened first. With no selection, or with
    // "[..]" selected, the folder being shown is the answer.
    const int sel = List(this)->GetCurSel();
    if (sel > 0 && sel <= static_cast<int>(m_shown.size())) m_folder = WithSlash(m_folder + m_shown[sel - 1]);
    EndDialog(IDOK);
  }
};

}  // namespace

// Returns TRUE on OK, with a folder that ends in a separator. On cancel, chosen is left untouched.
// A null owner gives a dialog without a parent.
BOOL BrowseForFolder(HWND owner, const CString& title, const CString& startFolder, CString& chosen) {
  FolderDialog dialog(owner ? CWnd::FromHandle(owner) : nullptr, title, startFolder);
  if (dialog.DoModal() != IDOK) return FALSE;
  chosen = dialog.m_folder;
  return TRUE;
}

// -------------------------------------------------------------- colour dialog

const COLORREF* CColorDialog::BasicColors() {
  // Eight hues from light to dark, then the greys.
  static const COLORREF colors[48] = {
      RGB(255, 153, 153), RGB(255, 204, 153), RGB(255, 255, 153), RGB(153, 255, 153),
      RGB(153, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 153, 221),
      RGB(255, 0, 0),     RGB(255, 128, 0),   RGB(255, 255, 0),   RGB(0, 204, 0),
      RGB(0, 204, 204),   RGB(0, 102, 255),   RGB(128, 0, 255),   RGB(255, 0, 170),
      RGB(192, 0, 0),     RGB(192, 96, 0),    RGB(192, 192, 0),   RGB(0, 144, 0),
      RGB(0, 144, 144),   RGB(0, 64, 192),    RGB(96, 0, 192),    RGB(192, 0, 128),
      RGB(128, 0, 0),     RGB(128, 64, 0),    RGB(128, 128, 0),   RGB(0, 96, 0),
      RGB(0, 96, 96),     RGB(0, 0, 128),     RGB(64, 0, 128),    RGB(128, 0, 64),
      RGB(64, 0, 0),      RGB(64, 32, 0),     RGB(64, 64, 0),     RGB(0, 48, 0),
      RGB(0, 48, 48),     RGB(0, 0, 64),      RGB(32, 0, 64),     RGB(64, 0, 32),
      RGB(0, 0, 0),       RGB(64, 64, 64),    RGB(96, 96, 96),    RGB(128, 128, 128),
      RGB(160, 160, 160), RGB(192, 192, 192), RGB(224, 224, 224), RGB(255, 255, 255),
  };
  // The order follows the swatch grid, eight colours to a row. The number of entries must stay
  // equal to the 48 swatches of the template and of the id test in OnCommand.
  return colors;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(IDD_COLOR_DIALOG, parent) {
  m_cc.rgbResult = initial;
  // CC_RGBINIT records that rgbResult already holds a starting colour.
  m_cc.Flags = flags | CC_RGBINIT;
}

// Puts a colour in the three fields and the preview. Setting a field's text sends EN_CHANGE at
// once, so m_updating makes OnCommand ignore it; otherwise the new red would be combined with the
// old green and blue and overwrite m_shown.
void CColorDialog::ShowColor(COLORREF color) {
  m_shown = color;
  m_updating = true;
  SetDlgItemInt(IDC_COLOR_RED, GetRValue(color), FALSE);
  SetDlgItemInt(IDC_COLOR_GREEN, GetGValue(color), FALSE);
  SetDlgItemInt(IDC_COLOR_BLUE, GetBValue(color), FALSE);
  m_updating = false;
  if (CWnd* preview = GetDlgItem(IDC_COLOR_PREVIEW)) preview->Invalidate();
}

BOOL CColorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowColor(m_cc.rgbResult);
  return TRUE;
}

BOOL CColorDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= IDC_COLOR_FIRST_SWATCH && id < IDC_COLOR_FIRST_SWATCH + 48 && code == STN_CLICKED) {
    ShowColor(BasicColors()[id - IDC_COLOR_FIRST_SWATCH]);
    return TRUE;
  }
  if ((id == IDC_COLOR_RED || id == IDC_COLOR_GREEN || id == IDC_COLOR_BLUE) && code == EN_CHANGE && !m_updating) {
    bool r = false, g = false, b = false;
    const int red = Number(this, IDC_COLOR_RED, &r), green = Number(this, IDC_COLOR_GREEN, &g),
              blue = Number(this, IDC_COLOR_BLUE, &b);
    // The preview follows typing only while all three fields hold numbers, so an emptied field
    // keeps the last colour. Values are clamped here, 300 being shown as 255, whereas OnOK refuses
    // them.
    if (r && g && b) {
      m_shown = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
      if (CWnd* preview = GetDlgItem(IDC_COLOR_PREVIEW)) preview->Invalidate();
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CColorDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    auto* di = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    const int id = static_cast<int>(di->CtlID);
    // The preview takes the current colour and a swatch its table entry. The clamp keeps the index
    // within the table for any other owner-drawn id.
    COLORREF color = id == IDC_COLOR_PREVIEW ? m_shown : BasicColors()[std::clamp(id - IDC_COLOR_FIRST_SWATCH, 0, 47)];
    CRect r(di->rcItem);
    CRect e = r;
    // BF_ADJUST shrinks e to the inside of the sunken edge, so the fill does not paint over the
    // border.
    DrawEdge(di->hDC, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    di->hDC->FillSolidRect(&e, color);
    *result = TRUE;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// Reads the fields again instead of using m_shown, which may hold a clamped or older colour. The
// first bad field gets the message and the focus, and rgbResult is written once all three have
// passed.
void CColorDialog::OnOK() {
  int values[3];
  const int ids[3] = {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    values[i] = Number(this, ids[i], &ok);
    if (!ok || values[i] < 0 || values[i] > 255) {
      RefuseFieldValue(GetDlgItem(ids[i])->m_hWnd, "Entrez un nombre entier compris entre 0 et 255.");
      GotoDlgCtrl(GetDlgItem(ids[i]));
      return;
    }
  }
  m_cc.rgbResult = RGB(values[0], values[1], values[2]);
  EndDialog(IDOK);
}

// ------------------------------------------------------ print and page set-up

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CDialog(IDD_PRINT_DIALOG, parent), m_setupOnly(printSetupOnly != FALSE) {
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

// The two page fields can be used only while the "Pages" button is checked, so this must run after
// each change of the radio buttons.
void CPrintDialog::EnableRange() {
  const bool pages = IsDlgButtonChecked(IDC_PRINT_PAGES) == BST_CHECKED;
  GetDlgItem(IDC_PRINT_FROM)->EnableWindow(pages);
  GetDlgItem(IDC_PRINT_TO)->EnableWindow(pages);
}

BOOL CPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The queues as the printing layer lists them, the default first; without
  // a list, the one printer there is.
  CComboBox* printers = static_cast<CComboBox*>(GetDlgItem(IDC_PRINT_PRINTER));
  if (m_printers.empty()) printers->AddString(m_deviceName.IsEmpty() ? CString("Imprimante par défaut"_w) : m_deviceName);
  // Stays on the first printer when m_deviceName is not in the list.
  int chosen = 0;
  for (size_t i = 0; i < m_printers.size(); ++i) {
    printers->AddString(m_printers[i]);
    if (m_printers[i] == m_deviceName) chosen = static_cast<int>(i);
  }
  printers->SetCurSel(chosen);
  if (m_setupOnly) {
    SetWindowText("Configuration de l'impression");
    for (int id : {IDC_PRINT_ALL, IDC_PRINT_SELECTION, IDC_PRINT_PAGES, IDC_PRINT_FROM, IDC_PRINT_TO})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  GetDlgItem(IDC_PRINT_SELECTION)->EnableWindow(!(m_pd.Flags & PD_NOSELECTION));
  GetDlgItem(IDC_PRINT_PAGES)->EnableWindow(!(m_pd.Flags & PD_NOPAGENUMS));
  // If both flags are set, the page range wins over the selection; with neither, everything is
  // printed.
  const int checked = (m_pd.Flags & PD_PAGENUMS) ? IDC_PRINT_PAGES : (m_pd.Flags & PD_SELECTION) ? IDC_PRINT_SELECTION : IDC_PRINT_ALL;
  CheckRadioButton(IDC_PRINT_ALL, IDC_PRINT_PAGES, checked);
  SetDlgItemInt(IDC_PRINT_FROM, m_pd.nFromPage, FALSE);
  SetDlgItemInt(IDC_PRINT_TO, m_pd.nToPage, FALSE);
  // A copy count of 0 is shown as 1, since OnOK refuses less than 1.
  SetDlgItemInt(IDC_PRINT_COPIES, std::max<WORD>(1, m_pd.nCopies), FALSE);
  CheckDlgButton(IDC_PRINT_COLLATE, (m_pd.Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
  // Comes after CheckRadioButton because it reads the state of the buttons.
  EnableRange();
  return TRUE;
}

BOOL CPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The base class handles the command first and its answer is returned unchanged; updating the
  // page fields is an extra step.
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  if ((id == IDC_PRINT_ALL || id == IDC_PRINT_SELECTION || id == IDC_PRINT_PAGES) && HIWORD(wParam) == BN_CLICKED) EnableRange();
  return handled;
}

void CPrintDialog::OnOK() {
  bool ok = false;
  const int copies = Number(this, IDC_PRINT_COPIES, &ok);
  if (!ok || copies < 1 || copies > 999) {
    MessageBox("Le nombre de copies doit être compris entre 1 et 999."_w, "Imprimer", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(IDC_PRINT_COPIES));
    return;
  }
  // The three flags this dialog decides are cleared and then set again from the controls; the
  // caller's other flags pass through.
  DWORD flags = m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE);
  if (!m_setupOnly && IsDlgButtonChecked(IDC_PRINT_PAGES) == BST_CHECKED) {
    bool fromOk = false, toOk = false;
    const int from = Number(this, IDC_PRINT_FROM, &fromOk), to = Number(this, IDC_PRINT_TO, &toOk);
    // With pages 1 to 10 allowed, 3 to 12 and 5 to 3 are both refused. Once the test has passed,
    // both numbers lie between two WORD values, so the casts below lose nothing.
    if (!fromOk || !toOk || from < m_pd.nMinPage || to > m_pd.nMaxPage || from > to) {
      CString text;
      text.Format("Les numéros de page doivent être compris entre %d et %d."_w, static_cast<int>(m_pd.nMinPage),
                  static_cast<int>(m_pd.nMaxPage));
      MessageBox(text, "Imprimer", MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(IDC_PRINT_FROM));
      return;
    }
    m_pd.nFromPage = static_cast<WORD>(from);
    m_pd.nToPage = static_cast<WORD>(to);
    flags |= PD_PAGENUMS;
  } else if (!m_setupOnly && IsDlgButtonChecked(IDC_PRINT_SELECTION) == BST_CHECKED) {
    flags |= PD_SELECTION;
  }
  if (IsDlgButtonChecked(IDC_PRINT_COLLATE) == BST_CHECKED) flags |= PD_COLLATE;
  m_pd.Flags = flags;
  m_pd.nCopies = static_cast<WORD>(copies);
  const int chosen = static_cast<CComboBox*>(GetDlgItem(IDC_PRINT_PRINTER))->GetCurSel();
  if (chosen >= 0 && chosen < static_cast<int>(m_printers.size())) m_deviceName = m_printers[static_cast<size_t>(chosen)];
  EndDialog(IDOK);
}

namespace {

// Sizes are for portrait; CPageSetupDialog::OnOK swaps them for landscape.
struct Paper {
  int code;
  const char* name;
  int width, height;  // hundredths of a millimetre
};
// The combo box is filled in this order and its row is used as an index here. The first entry is
// also the choice when the caller's paper code is not listed.
const Paper kPapers[] = {
    {DMPAPER_A4, "A4", 21000, 29700}, {DMPAPER_A3, "A3", 29700, 42000}, {DMPAPER_A5, "A5", 14800, 21000},
    {DMPAPER_LETTER, "Lettre US", 21590, 27940}, {DMPAPER_LEGAL, "Légal US", 21590, 35560},
};

// Hundredths of a millimetre to the dialog's unit and back.
int ToUnit(int hundredthsMm, DWORD flags) {
  // An inch is 2540 hundredths of a millimetre, and adding half of that rounds to the nearest
  // unit. A width of 21000 gives 21001270 / 2540 = 8268 thousandths of an inch. Without the flag
  // the value passes unchanged.
  return (flags & PSD_INTHOUSANDTHSOFINCHES) ? static_cast<int>((hundredthsMm * 1000LL + 1270) / 2540) : hundredthsMm;
}
int FromUnit(int value, DWORD flags) {
  return (flags & PSD_INTHOUSANDTHSOFINCHES) ? static_cast<int>((value * 2540LL + 500) / 1000) : value;
}

}  // namespace

CPageSetupDialog::CPageSetupDialog(DWORD flags, CWnd* parent) : CDialog(IDD_PAGE_SETUP, parent) {
  m_psd.Flags = flags;
  // For inches, the starting size and margins are set to A4 and 20 mm in the caller's unit.
  // Otherwise m_psd keeps the values it was created with.
  if (flags & PSD_INTHOUSANDTHSOFINCHES) {
    m_psd.ptPaperSize = POINT{ToUnit(21000, flags), ToUnit(29700, flags)};
    const int m = ToUnit(2000, flags);
    m_psd.rtMargin = RECT{m, m, m, m};
  }
}

BOOL CPageSetupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_PAGE_PAPER));
  int chosen = 0;
  for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
    paper->AddString(kPapers[i].name);
    if (kPapers[i].code == m_psd.dmPaperSize) chosen = i;
  }
  paper->SetCurSel(chosen);
  CheckRadioButton(IDC_PAGE_PORTRAIT, IDC_PAGE_LANDSCAPE,
                   m_psd.dmOrientation == DMORIENT_LANDSCAPE ? IDC_PAGE_LANDSCAPE : IDC_PAGE_PORTRAIT);
  // Margins are shown in millimetres.
  const int ids[4] = {IDC_PAGE_LEFT, IDC_PAGE_TOP, IDC_PAGE_RIGHT, IDC_PAGE_BOTTOM};
  const LONG values[4] = {m_psd.rtMargin.left, m_psd.rtMargin.top, m_psd.rtMargin.right, m_psd.rtMargin.bottom};
  // Rounds to whole millimetres, which hides the loss of the unit conversion. A 20 mm margin is
  // stored as 787 thousandths of an inch, comes back as 1999 hundredths, and is shown as (1999 +
  // 50) / 100 = 20.
  for (int i = 0; i < 4; ++i) SetDlgItemInt(ids[i], static_cast<UINT>((FromUnit(values[i], m_psd.Flags) + 50) / 100), FALSE);
  if (m_psd.Flags & PSD_DISABLEMARGINS)
    for (int id : ids) GetDlgItem(id)->EnableWindow(FALSE);
  if (m_psd.Flags & PSD_DISABLEORIENTATION)
    for (int id : {IDC_PAGE_PORTRAIT, IDC_PAGE_LANDSCAPE}) GetDlgItem(id)->EnableWindow(FALSE);
  if (m_psd.Flags & PSD_DISABLEPAPER) paper->EnableWindow(FALSE);
  return TRUE;
}

void CPageSetupDialog::OnOK() {
  // No selection (-1) counts as the first paper, and the upper limit keeps the index within the
  // table.
  const int sel = std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_PAGE_PAPER))->GetCurSel());
  const Paper& paper = kPapers[std::min(sel, static_cast<int>(std::size(kPapers)) - 1)];
  const bool landscape = IsDlgButtonChecked(IDC_PAGE_LANDSCAPE) == BST_CHECKED;
  const int width = landscape ? paper.height : paper.width, height = landscape ? paper.width : paper.height;
  // Left, top, right, bottom is the order of RECT's members, so mm[0] and mm[2] are the horizontal
  // pair and mm[1] and mm[3] the vertical one.
  const int ids[4] = {IDC_PAGE_LEFT, IDC_PAGE_TOP, IDC_PAGE_RIGHT, IDC_PAGE_BOTTOM};
  int mm[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    mm[i] = Number(this, ids[i], &ok);
    if (!ok || mm[i] < 0) {
      MessageBox("Entrez une marge en millimètres, un nombre entier positif."_w, "Mise en page", MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(ids[i]));
      return;
    }
  }
  // Compared in hundredths of a millimetre, after the swap for landscape. On upright A4, 100 + 110
  // mm makes 21000 and is refused because nothing is left to print on, while 100 + 109 passes.
  // Number's limit keeps the product within int.
  if ((mm[0] + mm[2]) * 100 >= width || (mm[1] + mm[3]) * 100 >= height) {
    MessageBox("Les marges ne tiennent pas dans la page.", "Mise en page", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(IDC_PAGE_LEFT));
    return;
  }
  m_psd.dmPaperSize = paper.code;
  m_psd.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // The size is stored as the page is turned, so landscape A4 reports the longer side as its
  // width. Sizes and margins go back in the unit the flags ask for.
  m_psd.ptPaperSize = POINT{ToUnit(width, m_psd.Flags), ToUnit(height, m_psd.Flags)};
  m_psd.rtMargin = RECT{ToUnit(mm[0] * 100, m_psd.Flags), ToUnit(mm[1] * 100, m_psd.Flags), ToUnit(mm[2] * 100, m_psd.Flags),
                        ToUnit(mm[3] * 100, m_psd.Flags)};
  EndDialog(IDOK);
}
