/*
 * Runs a tabbed dialog whose pages edit the files of one edition, and gives those pages their
 * shared plumbing. Pages are added first, then OnInitDialog creates a tab and a child window for
 * each and shows only the current one. While applying, pages change shared in-memory stores and
 * the dialog writes these to disk once at the end; a page standing alone saves at once. Closing by
 * Annuler or destroying the dialog reloads the stores still dirty, so unsaved edits are dropped.
 */
#include "editions/config/EditionConfig.h"

#include "frame/SharedHelpers.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CEditionConfigChild, CResizingDialog)
IMPLEMENT_DYNAMIC(CEditionConfig, CResizingDialog)

namespace {

DialogTemplate EditionConfigTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG;
  t.caption = "Configuration Edition";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 490;
  t.cy = 250;
  t.controls = {
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 230, 84, 16},
      {static_cast<int>(ID_EDITION_CONFIG_APPLY), "Button", "Appliquer (@F4@)", WS_TABSTOP, 96, 230, 84, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 402, 230, 84, 16},
      // Last, so that the pages lie above it.
      {static_cast<int>(IDC_EDITION_CONFIG_TAB), "SysTabControl32", "", WS_TABSTOP, 4, 4, 482, 222},
  };
  return t;
}
const DialogTemplateRegistration kEditionConfigReg(EditionConfigTemplate());

// The icons of the tab images, image 0 to 8.
constexpr UINT kTabIcons[] = {116, 162, 118, 163, 119, 117, 120, 166, 200};

}  // namespace

// Windows gives the same number for the same string for the whole session, so a parent can compare
// an incoming message with this value. The static registers it on the first call only.
UINT EditionUpdateMessage() {
  static const UINT message = RegisterWindowMessage("EDITION_UPDATE");
  return message;
}

// ---- the page base

CEditionConfigChild::CEditionConfigChild(UINT templateId, CWnd* parent)
    : CResizingDialog(templateId, parent), m_pParent(parent) {
  m_placementOn = false;
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F1, 0, 0, 0, &CEditionConfigChild::OnHelp));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CEditionConfigChild::OnParentOk));
  m_keyBindings.Add(new CKeyDialog(VK_ESCAPE, 0, 0, 0, &CEditionConfigChild::OnParentCancel));
}

CEditionConfigChild::~CEditionConfigChild() = default;

void CEditionConfigChild::OnHelp() {
  // The desktop's opener, the page given as one argument: no shell, no
  // fixed browser.
  Shell::Open(GetAppFolder() + "ZRT.htm");
}

// Replays the key on the dialog instead of calling its OnOK, so the dialog's own binding decides
// what happens. With a parent of another kind the key does nothing.
void CEditionConfigChild::OnParentOk() {
  if (auto* parent = dynamic_cast<CResizingDialog*>(m_pParent)) parent->ProcessKeyBinding(VK_F2);
}

void CEditionConfigChild::OnParentCancel() {
  if (auto* parent = dynamic_cast<CResizingDialog*>(m_pParent)) parent->ProcessKeyBinding(VK_ESCAPE);
}

CEditionConfig* CEditionConfigChild::GetConfig() const { return dynamic_cast<CEditionConfig*>(m_pParent); }

EditionContext& CEditionConfigChild::Context(const CString& fileName, const CString& prefix, CSqlIniFile* definition,
                                             bool ownFile) {
  EditionContext* context = nullptr;
  if (CEditionConfig* config = GetConfig()) {
    // Every page naming this file gets the same object, so edits made by one page are seen by the
    // others before any save.
    context = &config->SharedContext(fileName);
  } else {
    // Loaded on the first call only; later calls return the same store with its unsaved edits.
    if (!m_ownContext) {
      m_ownContext = std::make_unique<EditionContext>();
      m_ownContext->Load(fileName);
    }
    context = m_ownContext.get();
  }
  // These three settings belong to the shared object, not to the page, and the last caller's
  // remain in force. A page must call Context again before it reads or writes, rather than rely on
  // a reference kept from earlier.
  context->SetPrefix(prefix);
  // The page shows what prints: the definition's own values count.
  context->SetParent(definition);
  context->SetOwnFile(ownFile ? definition : nullptr);
  return *context;
}

bool CEditionConfigChild::SaveContext(EditionContext& context, bool now) {
  CEditionConfig* config = GetConfig();
  // True here means deferred, not written: ApplyPages saves every shared context after the last
  // page. Passing `now` forces the write even while applying.
  if (config && config->IsApplying() && !now) return true;
  return CEditionConfig::SaveStore(context.GetStore());
}

bool CEditionConfigChild::SaveDefinition(CSqlIniFile& store) {
  CEditionConfig* config = GetConfig();
  if (!config || !config->IsApplying()) return CEditionConfig::SaveStore(store);
  // Unlike the contexts, definition stores are not held by the dialog, so each has to be listed
  // here for ApplyPages to save it.
  config->KeepForSave(store);
  return true;
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CEditionConfig, CResizingDialog)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CEditionConfig::CEditionConfig(CWnd* parent, const char* title, bool applyFlag)
    : CResizingDialog(IDD_EDITION_CONFIG, parent),
      m_applyFlag(applyFlag ? 1 : 0),
      m_title(title ? title : "Configuration Edition") {
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F4, 0, 0, 0, &CEditionConfig::OnKeyApply));
  m_keyBindings.Add(new CKeyDialog(VK_ESCAPE, 0, 0, 0, &CEditionConfig::OnKeyCancel));
  m_anchors.Add(MakeAnchor(IDC_EDITION_CONFIG_TAB, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(ID_EDITION_CONFIG_APPLY, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
}

// DiscardChanges follows the raw pointers in m_definitions, so the definition stores must outlive
// the dialog.
CEditionConfig::~CEditionConfig() {
  // A store left dirty would write itself back when it goes.
  DiscardChanges();
  // The pages go in page order, before the context stores they write.
  for (auto& page : m_pages) {
    if (page && page->m_hWnd) page->DestroyWindow();
    // Members are destroyed in reverse order of declaration and m_contexts is declared after
    // m_pages. Without this reset the contexts would go first.
    page.reset();
  }
}

// Takes ownership of the page. The four vectors run in parallel, one entry per page, and
// OnInitDialog reads them to build the tabs, so pages must be added before the dialog is created.
// `image` is an index into kTabIcons, 0 to 8.
void CEditionConfig::AddPage(CEditionConfigChild* page, UINT templateId, const char* caption, int image) {
  m_pages.emplace_back(page);
  m_pageTemplates.push_back(templateId);
  m_pageCaptions.emplace_back(caption ? caption : "");
  m_pageImages.push_back(image);
}

// File names are compared without case, so two spellings of one name share a store. The contexts
// are held by pointer, which keeps the returned references valid when the vector grows.
EditionContext& CEditionConfig::SharedContext(const CString& fileName) {
  for (auto& context : m_contexts)
    if (context->GetFileName().CompareNoCase(fileName) == 0) return *context;
  m_contexts.push_back(std::make_unique<EditionContext>());
  m_contexts.back()->Load(fileName);
  return *m_contexts.back();
}

// Stores are told apart by address, so several pages sharing one definition cause a single save.
void CEditionConfig::KeepForSave(CSqlIniFile& store) {
  for (CSqlIniFile* kept : m_definitions)
    if (kept == &store) return;
  m_definitions.push_back(&store);
}

bool CEditionConfig::SaveStore(CSqlIniFile& store) {
  // Nothing to write counts as success; otherwise an unchanged file would stop the parent from
  // being told.
  if (!store.IsDirty()) return true;
  if (store.Save()) return true;
  ShowMessageBox("Enregistrement du fichier " + store.GetFileName() + " impossible !\nLes modifications ne sont pas enregistrées.",
                 "Information Configuration Edition", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CEditionConfig::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_EDITION_CONFIG_TAB, m_tab);
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Control(dx, ID_EDITION_CONFIG_APPLY, m_btnAppliquer);
}

BOOL CEditionConfig::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Hiding the button does not unbind F4, which is why OnApply tests the flag as well.
  if (!m_applyFlag) m_btnAppliquer.ShowWindow(SW_HIDE);
  SetIcon(LoadIcon(AfxGetResourceHandle(), 115), TRUE);
  SetWindowText(m_title);
  // The program folder is not made the current one: every path of the
  // pages is resolved against it.
  m_images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 9, 1);
  // The order of adding gives the image index used by AddPage.
  for (UINT icon : kTabIcons) m_images.Add(LoadIcon(AfxGetResourceHandle(), icon));
  m_tab.SetImageList(&m_images);
  for (size_t i = 0; i < m_pages.size(); ++i) {
    // The tab shows "&&" as one "&".
    m_tab.InsertItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, static_cast<int>(i), m_pageCaptions[i], m_pageImages[i],
                     reinterpret_cast<LPARAM>(m_pages[i].get()));
  }
  // Every tab's label shows whole: the window is widened to hold them
  // all on one row, and is never made narrower than that.
  CRect last, tabs;
  if (!m_pages.empty() && m_tab.GetItemRect(static_cast<int>(m_pages.size()) - 1, &last)) {
    m_tab.GetClientRect(&tabs);
    // With the last tab ending at 620 and a tab control 560 wide, the window is asked to grow by
    // 64.
    WidenBy(last.right + 4 - tabs.Width());
  }
  // A page whose window cannot be created keeps its tab. The m_hWnd tests in the other methods let
  // the dialog go on without it.
  for (size_t i = 0; i < m_pages.size(); ++i) {
    // Above the tab control, which would otherwise take their clicks.
    if (m_pages[i]->Create(m_pageTemplates[i], this))
      ::SetWindowPos(m_pages[i]->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  LayoutPages();
  // Setting the selection by code sends no TCN_SELCHANGE, so the loop below shows the first page
  // itself.
  m_tab.SetCurSel(0);
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i]->m_hWnd) m_pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  m_btnValider.SetIcon(181);
  m_btnAnnuler.SetIcon(179);
  // From now on OnSize acts. Size messages arriving during creation must not lay out unfinished
  // pages or save a passing size as the placement.
  m_laidOut = 1;
  return TRUE;
}

// Fits every page, shown or hidden, inside the tab control, below its labels. With 1-pixel borders
// a tab control at (10, 10)-(500, 400) gives pages at (15, 51)-(495, 395).
void CEditionConfig::LayoutPages() {
  if (!m_tab.m_hWnd) return;
  CRect r;
  m_tab.GetWindowRect(&r);
  ScreenToClient(&r);
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  r.top += by + 40;
  r.bottom -= 5 * by;
  r.left += 5 * bx;
  r.right -= 5 * bx;
  for (auto& page : m_pages)
    if (page->m_hWnd) page->MoveWindow(&r);
}

// Switches pages by code, hiding and showing them itself because no tab notification comes. An
// index out of range is ignored.
void CEditionConfig::ShowPage(int i) {
  if (i < 0 || i >= GetPageCount()) return;
  const int current = m_tab.GetCurSel();
  if (current >= 0 && current < GetPageCount() && m_pages[static_cast<size_t>(current)]->m_hWnd)
    m_pages[static_cast<size_t>(current)]->ShowWindow(SW_HIDE);
  m_tab.SetCurSel(i);
  CEditionConfigChild* page = m_pages[static_cast<size_t>(i)].get();
  if (page->m_hWnd) {
    page->ShowWindow(SW_SHOW);
    page->SetFocus();
  }
}

BOOL CEditionConfig::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // TCN_SELCHANGING comes while the old tab is still current and TCN_SELCHANGE once the new one
  // is, so the same GetCurSel finds first the page to hide, then the page to show. The zero result
  // lets the change go ahead.
  if (header && m_tab.m_hWnd && header->hwndFrom == m_tab.m_hWnd) {
    const int current = m_tab.GetCurSel();
    if (current >= 0 && current < GetPageCount()) {
      CEditionConfigChild* page = m_pages[static_cast<size_t>(current)].get();
      if (header->code == TCN_SELCHANGING && page->m_hWnd) page->ShowWindow(SW_HIDE);
      if (header->code == TCN_SELCHANGE && page->m_hWnd) {
        page->ShowWindow(SW_SHOW);
        page->SetFocus();
      }
    }
    *result = 0;
    return TRUE;
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

BOOL CEditionConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ID_EDITION_CONFIG_APPLY && HIWORD(wParam) == BN_CLICKED) {
    OnApply();
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CEditionConfig::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  if (!m_laidOut) return;
  LayoutPages();
  SavePlacement();
  Invalidate();
}

// Only the current page follows the dialog's visibility; showing them all would stack them on one
// another.
void CEditionConfig::OnShowWindow(BOOL show, UINT) {
  Default();
  const int current = m_tab.m_hWnd ? m_tab.GetCurSel() : -1;
  if (current >= 0 && current < GetPageCount() && m_pages[static_cast<size_t>(current)]->m_hWnd)
    m_pages[static_cast<size_t>(current)]->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CEditionConfig::ApplyPages() {
  for (int i = 0; i < GetPageCount(); ++i) {
    CEditionConfigChild* page = GetPage(i);
    if (!page->m_hWnd) continue;
    // All pages are checked before the first one applies, so a refusal on the third page leaves
    // the first two unapplied too. The refusing page is brought to the front.
    if (!page->CanApply()) {
      ShowPage(i);
      return false;
    }
  }
  // While this is set, SaveContext and SaveDefinition defer their writes to the loops below.
  m_applying = true;
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i)->m_hWnd) GetPage(i)->Apply();
  m_applying = false;
  // The definition pages share the edition's store, and the margin, font
  // and logo pages one store per context file: one save each, after every
  // page.
  bool saved = true;
  // SaveStore stands left of the && so that each store is still tried after an earlier one has
  // failed.
  for (CSqlIniFile* store : m_definitions) saved = SaveStore(*store) && saved;
  for (auto& context : m_contexts) saved = SaveStore(context->GetStore()) && saved;
  // What is printed again must be what was written.
  if (saved && m_pParentWnd && m_pParentWnd->m_hWnd)
    m_pParentWnd->SendMessage(EditionUpdateMessage(), 0, reinterpret_cast<LPARAM>(this));
  // False keeps the dialog open in OnOK, with the edits still on the pages.
  return saved;
}

void CEditionConfig::OnOK() {
  if (!ApplyPages()) return;
  EndDialog(IDOK);
}

void CEditionConfig::OnApply() {
  if (!m_applyFlag) return;
  ApplyPages();
}

void CEditionConfig::OnCancel() {
  // "No" is the default button, and any answer but Yes returns to the dialog with nothing lost.
  if (ShowMessageBox("Confirmation Abandon ? ", "Information Configuration Edition",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  DiscardChanges();
  EndDialog(IDCANCEL);
}

// Reloads from disk only the stores still dirty. A definition store is known here only once a page
// has passed it to KeepForSave.
void CEditionConfig::DiscardChanges() {
  for (CSqlIniFile* store : m_definitions)
    if (store->IsDirty()) store->Load();
  for (auto& context : m_contexts)
    if (context->GetStore().IsDirty()) context->GetStore().Load();
}
