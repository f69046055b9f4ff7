/*
 * Runs the dialog that lists the editions of a race in a tree, built from INI files, and starts
 * the one selected. Groups and editions are stored in two vectors, and each tree item carries an
 * index into one of them: root items into m_groups, their children into m_codes. Buttons and keys
 * both lead to OnPrint, which hands the selected code to the virtual PrintEdition. While a report
 * runs it can send a message back to the dialog, which then shows the settings and saves them
 * through two more virtual methods. The base class prints a course report directly; the derived
 * one goes through PrintChronoEdition and removes the table this leaves in the database object.
 */
#include "editions/menu/CourseEdition.h"

#include <algorithm>

#include "documents/ReportCourse.h"
#include "editions/menu/EditionFichier.h"
#include "editions/menu/ParamEdition.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "platform/window/UserDraw.h"
#include "results/SqlTableChrono.h"

IMPLEMENT_DYNAMIC(CCourseEdition, CResizingDialog)
IMPLEMENT_DYNAMIC(CChronoEdition, CCourseEdition)

namespace {

DialogTemplate CourseEditionTemplate() {
  DialogTemplate t;
  t.id = IDD_COURSE_EDITION;
  t.caption = "Edition Course";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 330;
  t.cy = 240;
  t.controls = {
      {static_cast<int>(IDC_COURSE_EDITION_TREE), "SysTreeView32", "",
       WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 4, 4, 322, 196},
      row::Button(IDC_COURSE_EDITION_PRINT, "Impression (@F2@)", 4, 206, 74),
      row::Button(IDC_COURSE_EDITION_MODIFY, "Modification (@F4@)", 80, 206, 80),
      row::Button(IDC_COURSE_EDITION_CREATE, "Création (@F5@)"_w, 162, 206, 74),
      row::Button(IDC_COURSE_EDITION_DELETE, "Suppression (@F6@)", 4, 222, 74),
      row::Button(IDC_COURSE_EDITION_FILE, "Fichier (@F7@)", 80, 222, 80),
      row::Cancel("Sortie (@Esc@)", 262, 222, 64),
  };
  return t;
}
// Being at namespace scope, this object registers the template during static initialisation, ahead
// of any chooser opened while the program runs.
const DialogTemplateRegistration kCourseEditionReg(CourseEditionTemplate());

// A chooser list's values are read into buffers of 132 characters.
CString ReadValue(IniDocument& ini, const CString& section, const CString& key) {
  // "-" stands for a missing key, and the loops that read the lists take it as the end. A key
  // whose stored value is "-" therefore ends the list too.
  CString value = ini.GetString(section, key, "-");
  if (value.GetLength() > 131) value = value.Left(131);
  return value;
}

// The first key Edition<n> of the section whose code is `code`; 0 for none.
int FindEditionKey(IniDocument& ini, const CString& section, const CString& code) {
  // The search stops at the first missing number, so entries after a gap are not found. Only the
  // part before the bar is compared: "X|Label" matches the code "X", and a value without a bar is
  // compared whole.
  for (int n = 1;; ++n) {
    CString key;
    key.Format("Edition%d", n);
    if (!ini.HasKey(section, key)) return 0;
    const CString value = ini.GetString(section, key, "");
    const int bar = value.Find('|');
    if ((bar < 0 ? value : value.Left(bar)) == code) return n;
  }
}

}  // namespace

// An FS race shares the ALP lists, so the type is translated here; Preselect does the same for
// codes that begin with "FS_".
CCourseEdition::CCourseEdition(CWnd* parent, CBase* base, const CString& type)
    : CResizingDialog(IDD_COURSE_EDITION, parent), m_type(type == "FS" ? CString("ALP") : type), m_base(base) {
  m_anchors.Add(MakeAnchor(IDC_COURSE_EDITION_TREE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  for (UINT id : {IDC_COURSE_EDITION_PRINT, IDC_COURSE_EDITION_MODIFY, IDC_COURSE_EDITION_CREATE,
                  IDC_COURSE_EDITION_DELETE, IDC_COURSE_EDITION_FILE})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CCourseEdition::OnPrint));
  m_keyBindings.Add(new CKeyDialog(VK_RETURN, 0, 0, 0, &CCourseEdition::OnPrint));
  m_keyBindings.Add(new CKeyDialog(VK_F4, 0, 0, 0, &CCourseEdition::OnModify));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CCourseEdition::OnCreate));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CCourseEdition::OnDelete));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CCourseEdition::OnFile));
  m_request.askSettings = 0;
  m_request.settingsFamily = 1;
  m_request.asciiFile.Empty();
  m_request.asciiOff = 0;
  m_request.asciiSeparator.Empty();
  m_request.menuLabel.Empty();
}

CCourseEdition::~CCourseEdition() {
  // The tree was attached to a control of the dialog, so its window is destroyed here if the
  // handle is still held.
  if (m_tree.m_hWnd) m_tree.DestroyWindow();
}

void CCourseEdition::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_COURSE_EDITION_PRINT, m_btnPrint);
  DDX_Control(dx, IDC_COURSE_EDITION_MODIFY, m_btnModify);
  DDX_Control(dx, IDC_COURSE_EDITION_CREATE, m_btnCreate);
  DDX_Control(dx, IDC_COURSE_EDITION_DELETE, m_btnDelete);
  DDX_Control(dx, IDC_COURSE_EDITION_FILE, m_btnFile);
  DDX_Control(dx, IDCANCEL, m_btnExit);
  // DoDataExchange can run more than once in the life of a dialog; the handle test keeps the tree
  // from being attached a second time.
  if (!m_tree.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_COURSE_EDITION_TREE)) m_tree.Attach(placeholder->m_hWnd);
}

// The calendar has its own list. For the rest, a Nordic activity selects EDITIONN.INI, except for
// the INS type, which takes EDITION.INI whatever the activity. Without a base the result is
// EDITION.INI as well.
CString CCourseEdition::GetListFile() const {
  if (m_type == "CALEND") return GetAppFolder() + "EditionCalendrier.INI";
  const bool nordic = m_type != "INS" && m_base && IsActiviteNordique(m_base->GetCodeActivite());
  return GetAppFolder() + (nordic ? "EDITIONN.INI" : "EDITION.INI");
}

CString CCourseEdition::GetPersonalFile() const { return GetAppFolder() + "EDITION.PER"; }

BOOL CCourseEdition::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 1095), TRUE);
  m_btnPrint.SetIcon(232);
  m_btnExit.SetIcon(179);
  // The two icons become images 0 and 1, the normal and selected images that every InsertItem call
  // in this class passes.
  if (m_images.Create(16, 16, 0, 2, 0)) {
    for (UINT icon : {232u, 178u}) m_images.Add(LoadIcon(AfxGetResourceHandle(), icon));
    m_tree.SetImageList(&m_images, 0);
  }
  // CreatePointFont counts in tenths of a point, so 120 is 12 points.
  if (m_font.CreatePointFont(120, "Arial")) m_tree.SetFont(&m_font);
  // The tree must be filled before Preselect can search it, and the buttons are set last, from the
  // resulting selection. FALSE is returned because the focus has been placed on the tree by hand.
  FillTree();
  Preselect();
  UpdateButtons();
  m_tree.SetFocus();
  return FALSE;
}

// Called once for the supplied list and once for the personal one, adding to the same group. An
// entry without a bar or marked "@SUPPRESSION@" is skipped but still counts in the numbering,
// whereas a missing number ends the reading.
void CCourseEdition::AddEditions(const CString& file, const CString& section, HTREEITEM group) {
  auto ini = IniDocument::Open(file);
  for (int m = 1;; ++m) {
    CString key;
    key.Format("Edition%d", m);
    const CString value = ReadValue(*ini, section, key);
    if (value == "-") break;
    const int bar = value.Find('|');
    if (bar < 0) continue;
    const CString label = value.Mid(bar + 1);
    if (label == "@SUPPRESSION@") continue;
    m_codes.push_back(value.Left(bar));
    HTREEITEM item = m_tree.InsertItem(label, 0, 1, group);
    // The item keeps the position of its code in m_codes, not the code itself, so entries of that
    // vector must not be removed or reordered while the tree exists.
    m_tree.SetItemData(item, m_codes.size() - 1);
  }
}

void CCourseEdition::FillTree() {
  auto list = IniDocument::Open(GetListFile());
  for (int n = 1;; ++n) {
    CString key;
    key.Format("Section%d", n);
    const CString value = ReadValue(*list, m_type, key);
    if (value == "-") break;
    const int bar = value.Find('|');
    if (bar < 0) continue;
    const CString section = value.Left(bar);
    m_groups.push_back(section);
    HTREEITEM group = m_tree.InsertItem(value.Mid(bar + 1), 0, 1);
    // A root item holds an index into m_groups, which is numbered separately from m_codes: the
    // first group and the first edition both carry 0. The depth of an item tells which vector its
    // number belongs to.
    m_tree.SetItemData(group, m_groups.size() - 1);
    AddEditions(GetListFile(), section, group);
    if (m_type != "CALEND") AddEditions(GetPersonalFile(), section, group);
  }
}

// The wanted code is matched as a prefix and the first hit in tree order is taken: "ALP_RESULTAT"
// selects the first edition whose code begins with it. With no match the selection is left alone.
void CCourseEdition::Preselect() {
  if (m_preselect.IsEmpty()) return;
  CString code = m_preselect;
  if (code.Left(3) == "FS_") code.Replace("FS_", "ALP_");
  for (HTREEITEM group = m_tree.GetRootItem(); group; group = m_tree.GetNextSiblingItem(group))
    for (HTREEITEM item = m_tree.GetChildItem(group); item; item = m_tree.GetNextSiblingItem(item)) {
      const size_t index = m_tree.GetItemData(item);
      if (index < m_codes.size() && m_codes[index].Find(code) == 0) {
        m_tree.Expand(group, TVE_EXPAND);
        m_tree.SelectItem(item);
        m_tree.EnsureVisible(item);
        return;
      }
    }
}

// Having a parent is what separates an edition from a group; a group left without editions has no
// children either, but it is still not printable.
bool CCourseEdition::IsEdition(HTREEITEM item) const {
  return item && m_tree.GetParentItem(item) != nullptr && !m_tree.ItemHasChildren(item);
}

CString CCourseEdition::GetSelectedCode() const {
  if (!m_tree.m_hWnd) return CString();
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!IsEdition(item)) return CString();
  const size_t index = m_tree.GetItemData(item);
  return index < m_codes.size() ? m_codes[index] : CString();
}

void CCourseEdition::UpdateButtons() {
  HTREEITEM item = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
  const BOOL edition = IsEdition(item) ? TRUE : FALSE;
  const bool calend = m_type == "CALEND";
  m_btnPrint.EnableWindow(edition);
  m_btnModify.EnableWindow(calend ? FALSE : edition);
  m_btnFile.EnableWindow(calend ? FALSE : edition);
  // A group is enough for creating, since the new edition goes into it, while the other actions
  // need an edition. Deleting also requires "_PERSONEL_" in the code, so supplied editions cannot
  // be removed.
  m_btnCreate.EnableWindow(!calend && item ? TRUE : FALSE);
  m_btnDelete.EnableWindow(!calend && edition && GetSelectedCode().Find("_PERSONEL_") >= 0 ? TRUE : FALSE);
}

BOOL CCourseEdition::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_COURSE_EDITION_TREE && header->code == TVN_SELCHANGED) {
    UpdateButtons();
    return TRUE;
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

BOOL CCourseEdition::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_COURSE_EDITION_PRINT: OnPrint(); return TRUE;
      case IDC_COURSE_EDITION_MODIFY: OnModify(); return TRUE;
      case IDC_COURSE_EDITION_CREATE: OnCreate(); return TRUE;
      case IDC_COURSE_EDITION_DELETE: OnDelete(); return TRUE;
      case IDC_COURSE_EDITION_FILE: OnFile(); return TRUE;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CCourseEdition::OnPrint() {
  // The function keys reach this method without passing through the button, so the enabled state
  // is checked here. The other handlers do the same.
  if (!m_btnPrint.IsWindowEnabled()) return;
  const CString code = GetSelectedCode();
  if (!code.IsEmpty()) PrintEdition(code);
}

// A modification is a print with askSettings raised in the request. The flag must be set before
// OnPrint, which runs the whole edition before it returns.
void CCourseEdition::OnModify() {
  if (!m_btnModify.IsWindowEnabled()) return;
  m_request.askSettings = 1;
  OnPrint();
}

void CCourseEdition::OnCreate() {
  if (!m_btnCreate.IsWindowEnabled()) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return;
  // A selected edition stands for its group, so the new one is added beside it; a selected group
  // is used directly.
  HTREEITEM group = m_tree.GetParentItem(item) ? m_tree.GetParentItem(item) : item;
  const size_t index = m_tree.GetItemData(group);
  if (index >= m_groups.size()) return;
  const CString section = m_groups[index];
  auto personal = IniDocument::Open(GetPersonalFile());
  int n = 1;
  CString key;
  // Takes the first free number in the personal file. With Edition1 and Edition2 present the loop
  // ends at n = 3, leaving "Edition3" in `key` for the write below and giving a code that ends in
  // "_PERSONEL_3". Deleted editions keep their key, so their numbers are not given out again.
  for (;; ++n) {
    key.Format("Edition%d", n);
    if (!personal->HasKey(section, key)) break;
  }
  CString code, label;
  code.Format("%s_PERSONEL_%d", section.GetString(), n);
  label.Format("Edition Perso n°%d"_w, n);
  m_codes.push_back(code);
  HTREEITEM created = m_tree.InsertItem(label, 0, 1, group);
  m_tree.SetItemData(created, m_codes.size() - 1);
  // OnPrint takes its code from the selection and checks the Print button, so the new item must be
  // selected and the buttons updated first.
  m_tree.SelectItem(created);
  m_tree.EnsureVisible(created);
  UpdateButtons();
  // The entry is written before printing because SaveReportSettings looks it up in this file to
  // store a changed title.
  personal->WriteString(section, key, code + "|" + label);
  m_request.askSettings = 1;
  OnPrint();
}

void CCourseEdition::OnDelete() {
  if (!m_btnDelete.IsWindowEnabled()) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  const CString code = GetSelectedCode();
  if (code.IsEmpty()) return;
  if (ShowMessageBox("Confirmation de la suppression de cette édition personnelle ?"_w, AfxGetAppName(),
                     MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  // OnCreate builds a personal code as section, "_PERSONEL_" and number, so the part before the
  // marker is the section to look in. The marker is present, as the Delete button is enabled only
  // for codes that hold it.
  const CString section = code.Left(code.Find("_PERSONEL_"));
  auto personal = IniDocument::Open(GetPersonalFile());
  if (const int n = FindEditionKey(*personal, section, code)) {
    CString key;
    key.Format("Edition%d", n);
    // The entry is marked and its key kept, because readers stop at the first missing number:
    // dropping Edition2 out of three would hide Edition3 as well.
    personal->WriteString(section, key, code + "|@SUPPRESSION@");
  }
  // Only the tree item goes. Its code stays in m_codes so that the indexes held by the other items
  // remain valid.
  m_tree.DeleteItem(item);
  UpdateButtons();
}

void CCourseEdition::OnFile() {
  if (!m_btnFile.IsWindowEnabled()) return;
  CEditionFichier dialog(this);
  if (dialog.DoModal() != IDOK) return;
  // The file options enter the request only after IDOK; a cancelled dialog changes nothing and
  // prints nothing.
  dialog.CopyTo(m_request);
  OnPrint();
}

void CCourseEdition::PrintEdition(const CString& code) {
  // The report is given the address of this local table, so the table is declared first and is
  // destroyed after the report.
  CSqlTableChrono table(m_base, true);
  CReportCourse report(code, "", &table, this, true, nullptr);
  report.Run();
}

bool CCourseEdition::ConfigureReport(CReportCourse& report) {
  CParamEdition dialog(&report, this, -1, CString());
  return dialog.DoModal() == IDOK;
}

void CCourseEdition::SaveReportSettings(CReportCourse& report) {
  if (m_request.settingsFamily == 0) report.SaveLayoutSettings(report.GetName());
}

// The message carries the address of the running report in wParam, so the report must stay alive
// until the call returns; a zero wParam is ignored. On IDOK the report is marked as changed and
// then saved; a cancelled dialog does neither. The message then goes on to the base class, whose
// answer is returned.
LRESULT CCourseEdition::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReportSettingsRequest && wParam) {
    auto* report = reinterpret_cast<CReportCourse*>(wParam);
    if (ConfigureReport(*report)) {
      report->m_settingsChanged = 1;
      SaveReportSettings(*report);
    }
  }
  return CResizingDialog::WindowProc(message, wParam, lParam);
}

// ---- the chooser that dispatches

CChronoEdition::CChronoEdition(CWnd* parent, CBase* base, const CString& type) : CCourseEdition(parent, base, type) {}

CChronoEdition::~CChronoEdition() {
  // Takes out the table that PrintChronoEdition left registered, if there is one. The base is used
  // here, so it must outlive the dialog.
  if (m_base && m_base->GetTable("CHRONO")) m_base->RemoveTable("CHRONO");
}

bool CChronoEdition::ConfigureReport(CReportCourse& report) {
  // A base that never counted its runs offers run 1.
  const int runs = m_base ? std::max(1, m_base->GetNbManches()) : 1;
  CParamEdition dialog(&report, this, runs, m_base ? m_base->GetCodeActivite() : CString());
  return dialog.DoModal() == IDOK;
}

// The layout is saved for every edition, personal or not. The new title is then shown in the tree,
// but it reaches the disk only if the report's code has an entry in the personal file, so a
// supplied edition keeps its label in its own list. An empty title leaves the label unchanged.
void CChronoEdition::SaveReportSettings(CReportCourse& report) {
  report.SaveLayoutSettings(report.GetName());
  HTREEITEM item = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
  if (!item) return;
  const CString title = report.m_menuLabel;
  if (title.IsEmpty()) return;
  m_tree.SetItemText(item, title);
  HTREEITEM group = m_tree.GetParentItem(item);
  // An item without a parent gets an index just past the end, which the next test rejects.
  const size_t index = group ? m_tree.GetItemData(group) : m_groups.size();
  if (index >= m_groups.size()) return;
  auto personal = IniDocument::Open(GetPersonalFile());
  if (const int n = FindEditionKey(*personal, m_groups[index], report.GetName())) {
    CString key;
    key.Format("Edition%d", n);
    personal->WriteString(m_groups[index], key, report.GetName() + "|" + title);
  }
}
