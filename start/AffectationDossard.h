// Bib assignment: the event's competitors in a filter grid, the bibs typed,
// saved, shifted, cleared, renumbered and drawn, the list narrowed by a
// condition, and draw scenarios that chain these steps. Every write of bibs
// is one transaction of grouped updates; the tables follow only a write
// that the database took.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "results/WriteBack.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/dialogs/WndBanner.h"
#include "ui/tablegrid/GridCtrlFilterTable.h"

class CBase;

// The offsets 0 .. count - 1 in the order a random draw gives them to
// `count` rows: each the next of the pool left, drawn from the draws'
// 32-bit generator by rejection of the values past the pool's largest
// multiple.
std::vector<int> DrawRandomOrder(int count, const std::function<uint32_t()>& random);

enum : UINT {
  IDD_AFFECTATION_DOSSARD = 0x21,
  IDC_DOSSARD_TITRE = 1700,
  IDC_DOSSARD_COMPTEUR = 1701,
  IDC_DOSSARD_GRILLE = 1702,
  IDC_DOSSARD_SCENARIO = 1703,
  IDC_DOSSARD_FILTRAGE = 1704,
  IDC_DOSSARD_ENREGISTRE = 1705,
  IDC_DOSSARD_DECALAGE_PLUS = 1706,
  IDC_DOSSARD_RETASSEMENT = 1707,
  IDC_DOSSARD_CACHE = 1708,
  IDC_DOSSARD_TIRAGE = 1709,
  IDC_DOSSARD_SUPPRESSION = 1710,
  IDC_DOSSARD_HEURES = 1711,
  IDC_DOSSARD_DECALAGE_MOINS = 1712,
  IDC_DOSSARD_EDITION = 1713,
};

// The private notice of a row change (the light table grid's).
inline constexpr UINT kRowChangedMessage = 0x0400 + 507;

class CAffectationDossard : public CMyDialog {
  DECLARE_DYNAMIC(CAffectationDossard)
 public:
  // The event's cached Resultat table must be loaded before DoModal.
  CAffectationDossard(CWnd* parent, CBase* base);
  ~CAffectationDossard() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The keys and buttons.
  void OnSave();
  void OnStartTimes();
  void OnInsertBib();
  void OnLineFilter();
  void OnDraw();
  void OnRemoveBibs();
  void OnShiftPlusMenu();
  void OnShiftMinusMenu();
  void OnShiftPlus() { ShiftBibs(1); }
  void OnShiftMinus() { ShiftBibs(-1); }
  void OnEdition();
  void CompactBibs();
  void RunScenarioMenu();

  void ShiftBibs(int step);
  // False, with the tables unchanged, when the database refused.
  bool ClearBibRange(int low, int high);
  bool WriteBib(const char* code, int bib);
  // A table's first row of each competitor code, as a search from the top finds it.
  using RowsByCode = std::unordered_map<std::string, int>;
  static RowsByCode IndexCodes(const CSqlTable& table);
  static void MirrorBib(CSqlTable& table, const RowsByCode& rows, const CString& code, int bib);
  int GetMaxBib() const;
  void UpdateCounters();
  void UpdateRowCounter();
  // Binds the cached table (null) or a filtered copy, which the dialog takes.
  void BindTable(std::unique_ptr<CSqlTable> table);
  int CheckUniqueBibs(CSqlTable& table);
  CSqlTable* FilterRange(const char* column, const CString& condition, int prefix) const;
  CString CountersText() const;

  // The draws.
  void DrawBibsRandom(int first);
  void DrawBibsInOrder(int first, bool byPoints);
  bool KeepBestPoints(const char* number);
  // The random draw's generator, 0..Random::kDrawMax (Random::NextDraw by default).
  std::function<uint32_t()> m_random;

  // The scenarios.
  CString GetScenarioFolder() const;
  CString GetIniScenarioPattern() const;
  CString GetLuaScenarioPattern() const;
  // Checks and runs a step file's steps as one transaction; false when it
  // stopped or was refused, the bibs then as they were.
  bool RunIniScenario(const CString& action);
  // The step file chosen in the menu: read, its steps' line checked, run.
  bool RunIniScenarioFile(const CString& path);
  bool ApplyScenarioFilter(const CString& condition, const CString& option, const CString& number);
  bool RunDrawStep(const CString& mode, int number);
  void RunScript(const CString& path);
  void RunPistaraLuaDraw();

  CBase* m_base;
  CSqlTable* m_resultat = nullptr;
  std::unique_ptr<CSqlTable> m_filtered;
  CString m_lineFilter;
  CGridCtrlFilterTable m_grid;
  CWndBanner m_bannerTitre, m_bannerCompteur;
  uint64_t m_progressPainted = 0;  // tick of the progress text's last paint
  CKeyButton m_btnScenario, m_btnFiltrage, m_btnEnregistre, m_btnDecalagePlus, m_btnRetassement, m_btnTirage,
      m_btnSuppression, m_btnHeures, m_btnDecalageMoins, m_btnEdition, m_btnSortie;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CopyResultColumns();
  // The grid's table, and the focused data row (-1 for none).
  CSqlTable* GridTable() const { return m_grid.GetTable(); }
  int FocusedRow() const;
  CString EventCode() const;
  // Runs the writes in one transaction, or keeps them for the scenario's
  // transaction; false, the refusal said, when the database refused.
  // `what` says what the writes were, for the message of a refusal.
  bool WriteAll(const SqlWrites& writes, const CString& what = CString());
  bool WriteBibs(const std::vector<std::pair<CString, int>>& bibs);
  // The grouped updates of bibs by competitor (a bib of 0 or less: null).
  SqlWrites BibStatements(const std::vector<std::pair<CString, int>>& bibs) const;
  // Sets the bibs in the grid's table and mirrors them into the cached one.
  void ApplyBibs(const std::vector<std::pair<int, int>>& rowBibs);
  void ShowProgress(const CString& counters, int row, int shown);
  bool IsFree(const CSqlTable& table, int row) const;
  bool IsShown(const CSqlTable& table, int row) const;
  bool m_inScenario = false;
  SqlWrites m_scenarioWrites;
};
