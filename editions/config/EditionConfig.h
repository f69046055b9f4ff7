// The edition configuration dialog: a tab control whose pages each edit a
// part of one edition (its definition file or its context file). The
// dialog lays the pages out and switches them; "Valider" and "Appliquer"
// ask every page to apply, then tell the parent with "EDITION_UPDATE".
//
// The edition menu builds it with a plain constructor, adds the pages
// (each built with the dialog as parent) and runs it:
//   CEditionConfig dialog(menu, title, false);
//   dialog.AddPage(new CEditionConfigField(&dialog, edition, true), IDD_EDITION_CONFIG_FIELD, "Données", 0);
//   ...
//   dialog.DoModal();   // or Create(IDD_EDITION_CONFIG, menu) for a modeless one
#pragma once

#include <memory>
#include <vector>

#include "editionfiles/EditionContext.h"
#include "platform/window/CommonControls.h"
#include "platform/window/ImageList.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CEditionConfig;

enum : UINT {
  IDD_EDITION_CONFIG = 147,
  IDC_EDITION_CONFIG_TAB = 1937,
  ID_EDITION_CONFIG_APPLY = 32775,
};

// The registered message "EDITION_UPDATE", sent to the parent after applying.
UINT EditionUpdateMessage();

// The base of every page.
class CEditionConfigChild : public CResizingDialog {
  DECLARE_DYNAMIC(CEditionConfigChild)
 public:
  CEditionConfigChild(UINT templateId, CWnd* parent);
  ~CEditionConfigChild() override;

  // Checks the page's controls before anything is written; false after
  // telling the user why (then no page of the dialog writes).
  virtual bool CanApply() { return true; }
  // Writes the page's controls to the edition files.
  virtual void Apply() = 0;
  // Reads what the page shows again from its file.
  virtual void Reload() {}

  void OnHelp();
  void OnParentOk();
  void OnParentCancel();
  // Enter and Esc in a page never close it: the dialog's keys do.
  void OnOK() override {}
  void OnCancel() override {}

  // The dialog holding the page, null when the page stands alone.
  CEditionConfig* GetConfig() const;

 protected:
  // The context file's one store of the dialog (the margin, font and logo
  // pages share it), with the page's prefix and the edition's definition
  // (not owned, may be null) set, the definition keeping the edition's own
  // values when `ownFile`; a page without a dialog has its own.
  EditionContext& Context(const CString& fileName, const CString& prefix, CSqlIniFile* definition = nullptr,
                          bool ownFile = false);
  // A context store written by a page: kept for the dialog's one save when
  // the dialog is applying, written at once otherwise. False (after a
  // French message) when the file could not be written.
  bool SaveContext(EditionContext& context, bool now = false);
  // The same for the edition's definition store (not owned).
  bool SaveDefinition(CSqlIniFile& store);

  CWnd* m_pParent;

 private:
  std::unique_ptr<EditionContext> m_ownContext;
};

class CEditionConfig : public CResizingDialog {
  DECLARE_DYNAMIC(CEditionConfig)
 public:
  CEditionConfig(CWnd* parent, const char* title, bool applyFlag);
  ~CEditionConfig() override;

  void AddPage(CEditionConfigChild* page, UINT templateId, const char* caption, int image);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CEditionConfigChild* GetPage(int i) const { return m_pages[static_cast<size_t>(i)].get(); }
  int GetCurrentPage() const { return m_tab.m_hWnd ? m_tab.GetCurSel() : -1; }
  void ShowPage(int i);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnApply();
  void OnKeyApply() { OnApply(); }
  void OnKeyCancel() { OnCancel(); }

  // The one store of a context file for every page of the dialog.
  EditionContext& SharedContext(const CString& fileName);
  bool IsApplying() const { return m_applying; }
  // The definition stores the pages wrote while applying: saved once, after
  // every page.
  void KeepForSave(CSqlIniFile& store);
  // Saves a dirty store; a failure is told in French, naming the file.
  static bool SaveStore(CSqlIniFile& store);
  // Forgets every change that no save wrote: Annuler, and the end of the
  // dialog, write nothing.
  void DiscardChanges();

  CTabCtrl m_tab;
  CKeyButton m_btnValider, m_btnAnnuler, m_btnAppliquer;
  std::vector<std::unique_ptr<CEditionConfigChild>> m_pages;
  std::vector<UINT> m_pageTemplates;
  std::vector<CString> m_pageCaptions;
  std::vector<int> m_pageImages;
  BYTE m_applyFlag;
  CString m_title;
  CImageList m_images;
  BYTE m_laidOut = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
  void LayoutPages();
  // Every page checked, then applied, the stores saved once; the parent is
  // told only when every file was written.
  bool ApplyPages();

 private:
  std::vector<std::unique_ptr<EditionContext>> m_contexts;
  std::vector<CSqlIniFile*> m_definitions;
  bool m_applying = false;
};
