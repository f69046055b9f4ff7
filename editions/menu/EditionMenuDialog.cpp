// The window of the edition menu: its template, buttons and keys, Modify
// (the configuration window), Create (a personal copy), Delete, and the
// messages of the configuration window and of the documents.
#include <algorithm>
#include <memory>

#include "documents/ReportCourse.h"

#include "editions/EditionChrono.h"
#include "editions/EditionChronoEtiquette.h"
#include "editions/config/EditionConfig.h"
#include "editions/config/EditionConfigAgg.h"
#include "editions/config/EditionConfigContext.h"
#include "editions/config/EditionConfigField.h"
#include "editions/config/EditionConfigLogo.h"
#include "editions/config/EditionConfigOrder.h"
#include "editions/config/EditionConfigPages.h"
#include "editionfiles/EditionType.h"
#include "editionfiles/EditionWorkingCopy.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "editions/menu/ParamEdition.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/UserDraw.h"

namespace {

const UINT kEditionUpdate = EditionUpdateMessage();

DialogTemplate EditionMenuTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_MENU;
  t.caption = "Editions ...";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 500;
  t.cy = 182;
  t.controls = {
      {static_cast<int>(IDC_EDITION_MENU_TREE), "SysTreeView32", "",
       WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP |
           TVS_SHOWSELALWAYS,
       4, 4, 492, 152},
      {static_cast<int>(IDC_EDITION_MENU_PRINT), "Button", "Impression (@F2@)", WS_TABSTOP, 4, 162, 84, 16},
      {static_cast<int>(IDC_EDITION_MENU_MODIFY), "Button", "Modification (@F4@)", WS_TABSTOP, 92, 162, 92, 16},
      {static_cast<int>(IDC_EDITION_MENU_CREATE), "Button", "Création (@F5@)", WS_TABSTOP, 188, 162, 76, 16},
      {static_cast<int>(IDC_EDITION_MENU_DELETE), "Button", "Suppression (@F6@)", WS_TABSTOP, 268, 162, 86, 16},
      {static_cast<int>(IDC_EDITION_MENU_FILE), "Button", "Fichier (@F7@)", WS_TABSTOP, 358, 162, 70, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 432, 162, 64, 16},
  };
  for (DialogControl& c : t.controls) c.caption = CString(cp1252::FromUtf8(c.caption.str()).c_str());
  return t;
}
const DialogTemplateRegistration kEditionMenuReg(EditionMenuTemplate());

CString UpperExtensionOf(const CString& path) {
  CString ext = GetFileExtension(path);
  ext.MakeUpper();
  return ext;
}

// The tree's icons, images 0 to 5.
constexpr UINT kTreeIcons[] = {140, 138, 136, 141, 171, 172};

}  // namespace

BEGIN_MESSAGE_MAP(CEditionMenu, CResizingDialog)
  ON_WM_SIZE()
  ON_NOTIFY(TVN_SELCHANGED, IDC_EDITION_MENU_TREE, &CEditionMenu::OnSelChanged)
  ON_NOTIFY(NM_DBLCLK, IDC_EDITION_MENU_TREE, &CEditionMenu::OnDblClk)
  ON_BN_CLICKED(IDC_EDITION_MENU_PRINT, &CEditionMenu::OnPrint)
  ON_BN_CLICKED(IDC_EDITION_MENU_MODIFY, &CEditionMenu::OnModify)
  ON_BN_CLICKED(IDC_EDITION_MENU_DELETE, &CEditionMenu::OnDelete)
  ON_BN_CLICKED(IDC_EDITION_MENU_FILE, &CEditionMenu::OnFile)
  ON_BN_CLICKED(IDC_EDITION_MENU_CREATE, &CEditionMenu::OnCreate)
  ON_REGISTERED_MESSAGE(kEditionUpdate, &CEditionMenu::OnEditionUpdate)
END_MESSAGE_MAP()

void CEditionMenu::InitDialogPart() {
  m_anchors.Add(MakeAnchor(IDC_EDITION_MENU_TREE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  for (UINT id : {IDC_EDITION_MENU_PRINT, IDC_EDITION_MENU_MODIFY, IDC_EDITION_MENU_CREATE, IDC_EDITION_MENU_DELETE,
                  IDC_EDITION_MENU_FILE})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CEditionMenu::OnPrint));
  m_keyBindings.Add(new CKeyDialog(VK_RETURN, 0, 0, 0, &CEditionMenu::OnPrint));
  m_keyBindings.Add(new CKeyDialog(VK_F4, 0, 0, 0, &CEditionMenu::OnModify));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CEditionMenu::OnCreate));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CEditionMenu::OnDelete));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CEditionMenu::OnFile));
}

CEditionMenu::~CEditionMenu() {
  if (m_hWnd) DestroyWindow();
}

void CEditionMenu::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_EDITION_MENU_TREE, m_tree);
  DDX_Control(dx, IDCANCEL, m_btnClose);
  DDX_Control(dx, IDC_EDITION_MENU_PRINT, m_btnPrint);
  DDX_Control(dx, IDC_EDITION_MENU_DELETE, m_btnDelete);
  DDX_Control(dx, IDC_EDITION_MENU_MODIFY, m_btnModify);
  DDX_Control(dx, IDC_EDITION_MENU_FILE, m_btnFile);
  DDX_Control(dx, IDC_EDITION_MENU_CREATE, m_btnCreate);
}

BOOL CEditionMenu::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 1);
  for (UINT icon : kTreeIcons) m_images.Add(LoadIcon(AfxGetResourceHandle(), icon));
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  m_treeFont.CreatePointFont(120, "Arial");
  m_tree.SetFont(&m_treeFont);
  SetIcon(LoadIcon(AfxGetResourceHandle(), 115), TRUE);
  m_filling = true;
  FillMenu();
  if (m_itemToSelect) {
    m_tree.SelectItem(m_itemToSelect);
    m_tree.EnsureVisible(m_itemToSelect);
  }
  m_filling = false;
  UpdateButtons();
  m_tree.SetFocus();
  m_btnPrint.SetIcon(177);
  m_btnDelete.SetIcon(185);
  m_btnClose.SetIcon(179);
  m_btnCreate.SetIcon(186);
  m_btnModify.SetIcon(178);
  m_btnFile.SetIcon(180);
  return FALSE;
}

void CEditionMenu::UpdateButtons() {
  if (m_filling || !m_hWnd) return;
  const int row = GetSelectedRow();
  const bool leaf = row >= 0;
  const bool modifiable = leaf && CanModifyEdition(row);
  m_btnPrint.EnableWindow(leaf);
  m_btnModify.EnableWindow(modifiable);
  m_btnFile.EnableWindow(modifiable);
  m_btnCreate.EnableWindow(modifiable);
  m_btnDelete.EnableWindow(leaf && GetEntry(row).type != kMenuEdition);
}

void CEditionMenu::OnSelChanged(NMHDR*, LRESULT* result) {
  UpdateButtons();
  if (result) *result = 0;
}

void CEditionMenu::OnDblClk(NMHDR*, LRESULT* result) {
  // The same road as the key: the binding of F2.
  PostMessage(WM_KEYDOWN, VK_F2, 0);
  if (result) *result = 0;
}

void CEditionMenu::OnPrint() {
  if (!m_btnPrint.m_hWnd || !m_btnPrint.IsWindowEnabled()) return;
  m_reportEnv.m_outputKind = LYT_OUTPUT_PREVIEW;
  PrintSelected(false);
}

void CEditionMenu::OnFile() {
  if (!m_btnFile.m_hWnd || !m_btnFile.IsWindowEnabled()) return;
  ExportSelected();
}

void CEditionMenu::OnModify() {
  if (!m_btnModify.m_hWnd || !m_btnModify.IsWindowEnabled()) return;
  const int row = GetSelectedRow();
  if (row < 0) return;
  const EditionMenuEntry e = GetEntry(row);
  const CString file = GetEditionFile(row, true, true);
  m_configuringWorkingCopy = e.type == kMenuEdition && file != m_menuFile.GetFileName();
  const int kind = GetEditionKind(e.key, file, e.type);
  if (kind == kEditionEquipe) {
    PrintTeamEdition(true);
    return;
  }
  if (kind != kEditionEtiquette && UpperExtensionOf(file) == ".LUA") {
    Shell::Open(file);
    return;
  }
  OpenConfiguration(row, file, kind);
}

void CEditionMenu::OpenConfiguration(int row, const CString& file, int kind) {
  m_configuredRow = row;
  const EditionMenuEntry e = GetEntry(row);
  CEditionChrono* edition = nullptr;
  if (kind == kEditionEtiquette)
    edition = new CEditionChronoEtiquette(e.key, m_base, file, e.type, nullptr);
  else
    edition = new CEditionChrono(e.key, m_base, file, e.type, nullptr);
  auto* config = new CEditionConfig(this, "Configuration Edition : " + edition->GetTitle(), false);
  const CString context = edition->GetContextFileName();
  if (kind == kEditionEtiquette) {
    config->AddPage(new CEditionConfigLabel(config, edition), IDD_EDITION_CONFIG_LABEL, "Etiquette", 6);
    config->AddPage(new CEditionConfigField(config, edition, true), IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
    config->AddPage(new CEditionConfigOrder(config, edition), IDD_EDITION_CONFIG_ORDER, "Tri && Rupture", 1);
    config->AddPage(new CEditionConfigMargin(config, context, e.key, edition), IDD_EDITION_CONFIG_MARGIN,
                    "Mise en page ", 3);
    config->AddPage(new CEditionConfigFont(config, context, e.key, edition), IDD_EDITION_CONFIG_FONT, "Police", 5);
    config->AddPage(new CEditionConfigLogo(config, context), IDD_EDITION_CONFIG_LOGO, "Logo", 4);
  } else {
    config->AddPage(new CEditionConfigField(config, edition, true), IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
    config->AddPage(new CEditionConfigOrder(config, edition), IDD_EDITION_CONFIG_ORDER, "Tri && Rupture", 1);
    config->AddPage(new CEditionConfigAgg(config, edition), IDD_EDITION_CONFIG_AGG, "Regroupement", 8);
    config->AddPage(new CEditionConfigHeader(config, edition), IDD_EDITION_CONFIG_HEADER,
                    "En-Tête && Pied de Page"_w, 2);
    config->AddPage(new CEditionConfigAdvanced(config, edition), IDD_EDITION_CONFIG_ADVANCED, "Avancé"_w, 7);
    config->AddPage(new CEditionConfigMargin(config, context, e.key, edition), IDD_EDITION_CONFIG_MARGIN,
                    "Mise en page ", 3);
    config->AddPage(new CEditionConfigFont(config, context, e.key, edition), IDD_EDITION_CONFIG_FONT, "Police", 5);
    config->AddPage(new CEditionConfigLogo(config, context), IDD_EDITION_CONFIG_LOGO, "Logo", 4);
  }
  // One configuration window at a time, whichever menu opened the last.
  EditionConfigSlot().Reset(config);
  if (config->Create(IDD_EDITION_CONFIG, this)) config->ShowWindow(SW_SHOW);
}

LRESULT CEditionMenu::OnEditionUpdate(WPARAM, LPARAM) {
  // The edition that was configured is relabelled and printed again, not
  // whichever the tree shows selected when the save arrives.
  if (m_configuredRow >= 0 && m_configuredRow < GetRowCount() && m_configuredRow != GetSelectedRow())
    SelectRow(m_configuredRow);
  if (m_configuringWorkingCopy) {
    // What was validated is what the print button and the next Modify read.
    if (!CommitWorkingCopy(m_menuFile.GetFileName()))
      ShowMessageBox("Enregistrement du fichier " + m_menuFile.GetFileName() + " impossible !", "Editions ...",
                     MB_OK | MB_ICONEXCLAMATION);
    m_menuFile.Load();
  }
  RefreshSelectedLabel();
  PrintSelected(true);
  return 0;
}

void CEditionMenu::RefreshSelectedLabel() {
  const int row = GetSelectedRow();
  if (row < 0) return;
  const EditionMenuEntry e = GetEntry(row);
  CSqlIniFile file(GetEditionFile(row, true, false));
  const CString label =
      e.type == kMenuPersoFile ? file.GetValue("MENU", "Titre", "") : file.GetValue(e.section, e.key, "");
  if (m_tree.m_hWnd) m_tree.SetItemText(m_tree.GetSelectedItem(), label);
}

void CEditionMenu::OnDelete() {
  if (!m_btnDelete.m_hWnd || !m_btnDelete.IsWindowEnabled()) return;
  const int row = GetSelectedRow();
  if (row < 0) return;
  if (ShowMessageBox("Confirmation de la suppression de cette édition personnelle ?"_w, "Editions ...",
                     MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
    return;
  const EditionMenuEntry e = GetEntry(row);
  if (e.type == kMenuPersoFile) {
    if (!Files::RemoveFile(e.file)) {
      ShowMessageBox("Suppression du fichier " + e.file + " impossible !", "Editions ...", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  } else {
    // Written at once: the next menu reads the file before this one goes.
    m_persoMenuFile.DeleteKey(e.section, e.key);
    if (!m_persoMenuFile.Save()) {
      ShowMessageBox("Enregistrement du fichier " + m_persoMenuFile.GetFileName() + " impossible !", "Editions ...",
                     MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  m_tree.DeleteItem(m_tree.GetSelectedItem());
  UpdateButtons();
}

void CEditionMenu::OnCreate() {
  if (!m_btnCreate.m_hWnd || !m_btnCreate.IsWindowEnabled()) return;
  const int row = GetSelectedRow();
  if (row < 0) return;
  const EditionMenuEntry e = GetEntry(row);
  CString target = GetFolderOfSection(e.section);
  if (target.IsEmpty()) {
    ShowMessageBox("Création impossible : le menu " + e.section + " ne désigne pas un dossier des éditions personnelles !",
                   "Editions ...", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  while (!target.IsEmpty() && target[target.GetLength() - 1] == '\\') target = target.Left(target.GetLength() - 1);
  // Every level of a nested sub-menu's folder, on a fresh installation too.
  Files::CreateFolders(target);
  const CString sourceName = e.type == kMenuPersoEdition ? m_persoMenuFile.GetFileName()
                             : e.type == kMenuPersoFile  ? e.file
                                                         : m_menuFile.GetFileName();
  CSqlIniFile source(sourceName);
  const CString name = GetNextEditionFile(target);
  CSqlIniFile copy;
  copy.Open(name);
  CopySection(source, copy, e.key, "EDITION");
  CopySection(source, copy, e.key + "::LAST", "EDITION::LAST");
  CopySection(source, copy, e.key + "::LABEL", "EDITION::LABEL");
  copy.SetValue("MENU", "Titre", GetSelectedLabel() + " (Perso)");
  if (copy.IsDirty() && !copy.Save()) {
    ShowMessageBox("Enregistrement du fichier " + name + " impossible !", "Editions ...", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_filter = name;
  RefillMenu();
}

void CEditionMenu::OnCancel() { DestroyWindow(); }

void CEditionMenu::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  if (m_initialised) {
    SavePlacement();
    Invalidate();
  }
}

LRESULT CEditionMenu::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEditionLayoutRequest) ShowLayoutDialog(reinterpret_cast<CReportCourse*>(wParam));
  return CResizingDialog::DefWindowProc(message, wParam, lParam);
}

void CEditionMenu::ShowLayoutDialog(CReportCourse* document) {
  if (!document) return;
  const int runs = m_base ? std::max(1, m_base->GetNbManches()) : 1;
  CParamEdition dialog(document, this, runs, m_base ? m_base->GetCodeActivite() : CString());
  if (dialog.DoModal() != IDOK) return;
  document->m_settingsChanged = 1;
  // The ski school's layouts and the personal ones are kept; the program's
  // own files stay as installed.
  if ((m_base && m_base->GetCodeEntite() == "KLE") || !document->m_settingsFamily)
    document->SaveLayoutSettings(document->GetName());
}
