// The modeless edition menu "Editions ...": a tree of every edition that can
// be printed for the competition, built from the menu file of its edition
// type ("Edition\<TYPE>.INI"), the personal menu file (".PERSO.INI") and the
// personal editions folder, with the buttons that print, modify, copy,
// delete and export the selected edition.
//
// The menu table and the tree are in EditionMenu.cpp; what printing the
// selected edition runs (the dispatch to templates, scripts, brackets,
// documents and lists, and the export to a file) is in EditionDispatch.cpp.
#pragma once

#include <memory>
#include <vector>

#include "frame/SqlIniFile.h"
#include "platform/CString.h"
#include "platform/window/CommonControls.h"
#include "platform/window/ImageList.h"
#include "print/LytReport.h"
#include "sources/ListeCateg.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CEditionInterface;
class CReportCourse;
class CSqlTableChrono;

enum : UINT {
  IDD_EDITION_MENU = 146,
  IDC_EDITION_MENU_TREE = 1005,
  IDC_EDITION_MENU_PRINT = 1011,
  IDC_EDITION_MENU_DELETE = 1015,
  IDC_EDITION_MENU_MODIFY = 1019,
  IDC_EDITION_MENU_CREATE = 1021,
  IDC_EDITION_MENU_FILE = 1401,
};

// Origin and kind of a row of the menu table: leaves 1 to 3, nodes 4 to 6.
enum EditionMenuType : int {
  kMenuEdition = 1,        // edition listed by the menu file
  kMenuPersoEdition = 2,   // edition listed by the personal menu file
  kMenuPersoFile = 3,      // definition file or script of the personal folder
  kMenuSubMenu = 4,        // sub-menu of the menu file
  kMenuPersoSubMenu = 5,   // sub-menu of the personal menu file
  kMenuPersoFolder = 6,    // sub-folder of the personal folder
};

// What a document asked to offer its layout dialog sends its parent while
// it builds (the first user message + 200), the document as WPARAM.
constexpr UINT kEditionLayoutRequest = 0x0400 + 200;

// Tree item data of a node: its row plus this; a leaf's is its row.
constexpr DWORD_PTR kEditionMenuNodeFlag = 65536;

// One row of the menu table, read back.
struct EditionMenuEntry {
  int idKey = 0;
  int idSection = 0;
  CString key;
  CString section;
  int level = 0;
  int type = 0;
  CString label;
  CString file;
};

class CEditionMenu : public CResizingDialog {
  DECLARE_DYNAMIC(CEditionMenu)
 public:
  // Loads both menu files of the type; the window is created by the caller
  // (Create(IDD_EDITION_MENU, host window)). The base is not owned.
  CEditionMenu(CBase* base, const CString& editionType, const CString& filter);
  ~CEditionMenu() override;

  // ---- the menu table and the tree
  void FillMenu();
  void RefillMenu();
  // The file that holds a leaf's definition; row -1 gives the empty text.
  CString GetEditionFile(int row, bool useWorkingCopy, bool makeWorkingCopy);
  static int GetEditionKind(const CString& code, const CString& file, int type);
  CString GetFolderOfSection(const CString& section) const;
  CString GetSectionOfFolder(const CString& folder) const;
  // The next "Edition<n>.txt" of a folder: one past the largest number there.
  static CString GetNextEditionFile(const CString& folder);
  static void CopySection(CSqlIniFile& source, CSqlIniFile& target, const CString& sourceSection,
                          const CString& targetSection);
  bool CanModifyEdition(int row) const;

  // ---- the selected entry (what printing and exporting read)
  // The row of the selected leaf, -1 when nothing or a node is selected.
  int GetSelectedRow() const;
  // Selects the leaf or node of that row (without a window: remembered).
  bool SelectRow(int row);
  EditionMenuEntry GetEntry(int row) const;
  int GetRowCount() const { return m_table.GetNbRows(); }
  CString GetSelectedKey() const;
  int GetSelectedType() const;
  CString GetSelectedSection() const;
  CString GetSelectedFile() const;
  // The tree item's text: the edition's label.
  CString GetSelectedLabel() const;
  int GetSelectedKind();
  CString GetSelectedEditionFile(bool useWorkingCopy);
  CBase* GetBase() const { return m_base; }
  const CString& GetEditionType() const { return m_editionType; }
  const CString& GetFilter() const { return m_filter; }
  CSqlIniFile& GetMenuFile() { return m_menuFile; }
  CSqlIniFile& GetPersoMenuFile() { return m_persoMenuFile; }
  // The type's personal folder, ending with a backslash.
  CString GetPersoFolder() const;
  CSqlTable& GetTable() { return m_table; }
  CTreeCtrl& GetTree() { return m_tree; }

  // ---- the dispatch (EditionDispatch.cpp)
  // Prints (or exports, as the environment says) the selected edition.
  void PrintSelected(bool useWorkingCopy);
  // The race table "CHRONO" registered in the base; with the category
  // choice, null when it was cancelled. Every category of an event of
  // several races gives each race's choice in `races`, when asked.
  CSqlTableChrono* PrepareRaceTable(bool withCategoryChoice, std::vector<CategoryChoice>* races = nullptr);
  bool NeedsActiveRun(const CString& file, const CString& code, int kind);
  // Prints or exports a list with the menu's environment; a failure (a file
  // that cannot be written) is told in a message box. False then.
  bool PrintList(CEditionInterface& list);
  // The file button: the export pop-up menu, then the dispatch.
  void ExportSelected();
  // The team ranking document of the selected edition; with askLayout it
  // offers its layout dialog first (Modify on a team edition).
  void PrintTeamEdition(bool askLayout);
  // Shared by every print and export of this menu.
  CLytReportEnv m_reportEnv;

  // ---- the dialog
  void UpdateButtons();
  void RefreshSelectedLabel();
  void OnPrint();
  void OnModify();
  void OnCreate();
  void OnDelete();
  void OnFile();

  CTreeCtrl m_tree;
  CKeyButton m_btnClose, m_btnPrint, m_btnDelete, m_btnModify, m_btnFile, m_btnCreate;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnSelChanged(NMHDR* header, LRESULT* result);
  void OnDblClk(NMHDR* header, LRESULT* result);
  LRESULT OnEditionUpdate(WPARAM wParam, LPARAM lParam);
  void OpenConfiguration(int row, const CString& file, int kind);
  void ShowLayoutDialog(CReportCourse* document);
  DECLARE_MESSAGE_MAP()

 private:
  void InitDialogPart();
  void AddMenuSection(const CString& section, int parent, int depth, bool fromMenuFile, bool withPerso);
  void AddPersoFolder(const CString& folder, int parent, int depth);
  int AddRow(const CString& key, int parent, const CString& section, int depth, int type, const CString& label,
             const CString& file = CString());
  void BuildTree();
  bool HasSectionRow(const CString& section) const;

  CBase* m_base;
  CString m_editionType;
  CString m_filter;
  CSqlIniFile m_menuFile;
  CSqlIniFile m_persoMenuFile;
  CSqlTable m_table;
  CFont m_treeFont;
  CImageList m_images;
  HTREEITEM m_itemToSelect = nullptr;
  int m_nextKey = 0;
  bool m_filling = false;
  // The selection of a menu without a window.
  int m_selectedRow = -1;
  // The row whose configuration window was opened last.
  int m_configuredRow = -1;
  // The last Modify configures the menu file's working copy: validating
  // the configuration makes the copy the menu file.
  bool m_configuringWorkingCopy = false;
  bool m_selectedIsNode = false;
};
