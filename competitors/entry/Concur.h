// The competitor entry dialog of one event: the event's competitors in a
// filter grid above, an entry form bound to the cached Resultat and
// Resultat_Adresse records below, and the keys that add, modify, delete and
// search competitors. Every change is written at once.
#pragma once

#include <map>

#include "platform/window/Controls.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/dialogs/WndBanner.h"
#include "ui/grid/GridCell.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/GridCtrlFilterTable.h"

class CBase;
class CConcur;
class CGridCtrlPasteDlg;
class CVirtualTableCoureur;

enum : UINT {
  IDD_CONCUR = 2,
  IDC_CONCUR_GRID = 1065,
  IDC_CONCUR_COMPTEUR = 1526,
  IDC_CONCUR_PREFIXE = 1198,
  IDC_CONCUR_NUMERO = 1070,
  IDC_CONCUR_NOM = 1078,
  IDC_CONCUR_PRENOM = 1084,
  IDC_CONCUR_SEXE = 1184,
  IDC_CONCUR_AN = 1227,
  IDC_CONCUR_CATEG = 1836,
  IDC_CONCUR_NATION = 1578,
  IDC_CONCUR_COMITE = 1580,
  IDC_CONCUR_CLUB = 1582,
  IDC_CONCUR_DOSSARD = 1514,
  IDC_CONCUR_POINT = 1176,
  IDC_CONCUR_GROUPE = 1584,
  IDC_CONCUR_EQUIPE = 1585,
  IDC_CONCUR_CRITERE = 1587,
  IDC_CONCUR_DISTANCE = 1589,
  IDC_CONCUR_CENTRE = 1266,
  IDC_CONCUR_NIVEAU = 1253,
  IDC_CONCUR_ORDRE_NIVEAU = 1978,
  IDC_CONCUR_MONITEUR = 1269,
  IDC_CONCUR_CODE_MON = 1268,
  IDC_CONCUR_ADRESSE1 = 1270,
  IDC_CONCUR_ADRESSE2 = 1273,
  IDC_CONCUR_ADRESSE3 = 1279,
  IDC_CONCUR_CODE_POSTAL = 1275,
  IDC_CONCUR_VILLE = 1277,
  IDC_CONCUR_PAYS = 1927,
  IDC_CONCUR_TEL = 1006,
  IDC_CONCUR_TEL_PORTABLE = 1012,
  IDC_CONCUR_FAX = 1217,
  IDC_CONCUR_EMAIL = 1219,
  IDC_CONCUR_RECH_LISTE = 1146,
  IDC_CONCUR_RECH_INS = 1149,
  IDC_CONCUR_RAZ = 1191,
  IDC_CONCUR_AJOUTER = 1009,
  IDC_CONCUR_SUPPRIMER = 1160,
  IDC_CONCUR_DOSSARDS = 1494,
  IDC_CONCUR_LISTE = 1164,
  IDC_CONCUR_EDITION = 1366,
  IDC_CONCUR_OUTILS = 1463,
  IDC_CONCUR_COUREUR = 1466,
  IDC_CONCUR_ADRESSE_BTN = 1162,
  IDC_CONCUR_MAJ_CLUB = 2285,
  IDC_CONCUR_LABEL_GROUPE = 1567,
  IDC_CONCUR_LABEL_EQUIPE = 1566,
  IDC_CONCUR_LABEL_CRITERE = 1568,
  IDC_CONCUR_LABEL_DISTANCE = 1087,
  IDC_CONCUR_LABEL_CAT = 1561,
  IDC_CONCUR_GROUPE_ADRESSE = 1569,
};

// The bits of Etat_inscription.
enum RegistrationState : int {
  RegistrationClosed = 1,  // of the event: entries closed on the cloud databases
  RegistrationTicked = 4,  // of the event: the box in use; of a competitor: ticked
};

class CGridCtrlFilterTableInscrit : public CGridCtrlFilterTable {
  DECLARE_DYNCREATE(CGridCtrlFilterTableInscrit)
 public:
  // A category of the event's races filters by its birth years; a distance
  // is compared as the text it is.
  CString BuildFilter() const override;
};

// The registration box of a competitor, drawn when the event uses it.
class CGridCellConcurInscription : public CGridCell {
  DECLARE_DYNCREATE(CGridCellConcurInscription)
 public:
  LPCTSTR GetText() const override { return ""; }
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  void OnClick(CPoint point, int row, int col) override;
  void OnToggleKey(int row, int col) override;
  void ToggleRegistration(int row);
  // Whether the row's cell has a box: the event uses the box, the row is a competitor's.
  bool ShowsBox(int row) const;

  CRect m_rcCheck;

 private:
  CConcur* Dialog() const;
  CRect BoxRect(const CRect& cell) const;
};

// A command that may change the rows behind the entry form (the tools, the
// lists, the club site, the context menu, deletions, pastes, the cells):
// when it ends, the form shows the competitor it showed, read again from
// the base (cleared when he is gone), or the entry being typed as it was.
class ConcurCommand {
 public:
  explicit ConcurCommand(CConcur& dialog);
  ~ConcurCommand();
  ConcurCommand(const ConcurCommand&) = delete;
  ConcurCommand& operator=(const ConcurCommand&) = delete;

 private:
  CConcur& m_dialog;
  bool m_rowShown;
  CSqlRecord m_entry, m_entryAddress;
};

class CConcur : public CMyDialog {
  DECLARE_DYNAMIC(CConcur)
 public:
  CConcur(CWnd* parent, CBase* base);
  ~CConcur() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // The list.
  void LoadResultat();
  void RestrictToCloudAccess();
  void ReloadGrid();
  void UpdateCounters();
  bool LoadResultatAdresse();
  // Writes a competitor's new Etat_inscription as a modification would
  // (lock, rights, journal); false, with the table as it was, when refused
  // or not written.
  bool WriteRegistration(int row, int value);

  // The form.
  void ShowSelectedRow();
  // After rows changed behind the form: the competitor it shows made
  // current again and read again from the base, or, when he is no longer
  // there, the form cleared with no row current.
  // keepTyped: what the person typed over the shown competitor stays in the form
  // (not after a search, whose criteria were typed there).
  void FollowShownRow(bool keepTyped = true);
  // The table row of the competitor the form shows; -1 when it shows none.
  int ShownRow() const;
  // The row's cells read again from the base; false when the base no
  // longer holds it.
  bool RereadRow(int row);
  // What the person changed in the form since the row was shown, put on the
  // row as the base holds it now (a command may have written it since):
  // false, the user told, when the base no longer holds it.
  bool TakeChangesOntoStoredRow(const CString& code);
  void ClearForm(bool all);
  void ComputeCategory();
  void ChooseDistance();
  void UpdateTitle();
  void ApplyEventParameters();
  void ApplyRegistrationLock();
  void ComputeRacesSex();
  void StyleLabelBanner(CWndBanner& banner, const char* caption, COLORREF colour);
  // The year as typed: two digits follow ExpandYear, four are kept; -1
  // for a text that is no year.
  static int NormalizeYear(const CString& text);

  // Add, modify, delete.
  void OnAddOrModify();
  void OnModifyWithPupil();
  void AddOrModifyCompetitor(bool pupilUpdate);
  void OnDelete();
  void OnDeleteWithPupil();
  // The selected rows' competitors removed from every result table in one
  // transaction; false, with the grid as it was, when nothing was deleted.
  bool DeleteCompetitors(const CDWordArray& rows, bool withPupils);
  void AfterAdd();
  void OnReset();

  // Checks, rights and the journal: 1 go on, 0 stop (the user was told).
  // The form's texts that their columns would keep as others are refused.
  int CheckFormValues();
  int CheckNewCompetitor();
  int CheckRights(char mode);
  int CheckRightsKle(char mode);
  int CheckRightsVsn(char mode);
  int CreateRunnerFromPrefix();
  int RefuseBarePrefix();
  int CreateExtRunner();
  int CreatePistaraPupil();
  // The fields a new pupil needs.
  int CheckPupilFields();
  int CreateTicketRunner();
  int CheckDuplicateCode(const CString& code);
  int CheckDuplicateBib(long bib);
  // The ticket holder's checks; CheckTicketCode then gives a bundle's new
  // holder its provisional code.
  int CheckTicket(const CString& code);
  int CheckTicketCode(CString& code);
  int CheckTicketNumber(const CString& number);
  int CheckTicketHolder();
  void WriteJournal(const CString& code, const CString& identity, const char* action);
  bool IsEntryLocked() const;

  // The keys of dialogs of other layers.
  void OnBibs();
  void OnEdition();
  void OnTools();
  void OnRunners();
  void OnSearchSupportList();
  void OnSearchRegistered();
  void OnListButton();
  void OnToggleAddress();

  // The form's fields.
  void OnKillFocusSexe();
  void OnKillFocusAn();
  void OnKillFocusPoint();
  void OnSetFocusClub();
  void ApplyPrefixRule(const CString& prefix);
  void OnDropDown(UINT id);
  void FillCategoryFilterOptions(int col);
  void MoveControlBy(UINT id, int offset);

  // Searches and the persons they find.
  CVirtualTableCoureur* SearchSupportList(bool interactive);
  void FillFromSupportRow(CVirtualTableCoureur* source);
  void ApplyHandisportInfo(const CString& info);
  void CopyBirthDate(const CSqlRecord& competitor, CSqlRecord& person);
  void UpdatePistaraPupil();

  // Paste special: 1 a target chosen or the rows written, 0 otherwise.
  int ChoosePasteColumn(CString& target);
  int PasteSpecial(CGridCtrlPasteDlg* dialog);

  // The grid's cells.
  void OnGetDispInfo(GV_DISPINFO* info);
  void OnGridHover(int row, int col);
  int CanEditCell(int row, int col);
  int SaveCellEdit(int row, int col);

  // The grid's context menu and the list tools it runs (ConcurContextMenu.cpp,
  // ConcurBatch.cpp, ConcurIdentity.cpp, ConcurTransfer.cpp, VerifOnlineLicenceVsn.cpp,
  // ClubKleHomonyme.cpp, ConcurSynchro.cpp).
  void ShowContextMenu();
  void RunContextCommand(UINT command);
  void ApplyStoredGridFont();
  void ShowJournal();
  void ShowGlobalJournal();
  bool CanReadGlobalJournal() const;
  void ModifyColumnOfSelection(const char* title, const char* label, const char* column);
  void RanksFromGridOrder();
  void ResetRanks();
  void ResetTimes();
  void SortGrid(const char* sortText);
  void GroupByRaceCategories();
  void CritereFromBibParity();
  void CritereAlternateAB();
  void CritereAlternateAF();
  void CountBySexCategory();
  void CountByCritereSexCategory();
  void CountByDistanceSexCategory();
  void CountConfirmedByCritere();
  void PointsToRunTimes();
  void TimesToRunTimes();
  void CopyColumn(const char* source, const char* target);
  void PrintLetters(const char* layoutFile);
  void CheckIdentities(int update);
  void FindVsnLicensees();
  void TransferToLocalRace();
  void TransferToKleWeb();
  void TransferToVsnWeb();
  void TransferFromWebToLocal();
  void VerifyLicencesOnline();
  void OnClubSiteUpdateAll();
  void ClubSiteUpdateSelected();
  void UpdateFromClubSite(const CDWordArray& rows);
  void OpenClubPalmares();
  void SyncParticipantsToClubSite();

  static bool IsLocalEngine();
  CSqlTable* Resultat() const;
  CSqlTable* Adresse() const;
  int CurrentRow() const;
  const CString& GetEventCode() const { return m_codeEvenement; }
  CBase* GetBase() const { return m_base; }

  CComboBox m_comboGroupe, m_comboEquipe, m_comboCritere, m_comboDistance;
  CComboGridCtrlTable m_comboPrefix, m_comboNation, m_comboComite, m_comboClub, m_comboCateg;
  CWndBanner m_bannerCounter, m_bannerCode, m_bannerNom, m_bannerPrenom, m_bannerSexe, m_bannerAn, m_bannerMail;
  CKeyButton m_btnRechListe, m_btnRechIns, m_btnRaz, m_btnListe, m_btnSupprimer, m_btnAjouter, m_btnEdition,
      m_btnDossard, m_btnSortie, m_btnOutils, m_btnCoureur, m_btnAdresse, m_btnMajClub;
  CGridCtrlFilterTableInscrit m_grid;

  CString m_codeEvenement, m_prefix, m_activite, m_entite, m_liste, m_discipline, m_grille, m_regroupement,
      m_sexeEpreuves;
  bool m_noTicketBundle = true;
  bool m_fullBirthDate = false;
  bool m_addressShown = true;
  // The form's record holds a grid row as loaded, not an entry being made.
  bool m_recordIsShownRow = false;
  // The row shown, as it was loaded: its code and its two records.
  CString m_shownCode;
  CSqlRecord m_shownRecord, m_shownAddress;
  // The form's texts as the shown competitor was put in it, by control: what
  // differs from them was typed, and a command's re-showing keeps it.
  std::map<int, CString> m_shownTexts;
  std::map<int, CString> FormTexts() const;
  CWnd* m_parent;
  CBase* m_base;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  bool ButtonEnabled(UINT id);
  bool m_cellEditOpen = false;
  void ShowAddress(bool shown);
  bool m_inCellEdit = false;
};
