// The competitor grid's context menu: built from the event and the engine
// the dialog works on, tracked at the mouse, its choice run here. Also the
// grid's font kept in the profile and the registration journals.
#include <memory>
#include <optional>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "competitors/entry/ConcurWeb.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "platform/window/Window.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"
#include "ui/tablegrid/GridPrintMenu.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

using concur_sql::Int;
using concur_sql::IsLocal;
using concur_sql::Quoted;

// The values are menu command ids. 5001 to 5013 are computed from the position in kModifyColumns,
// and the sorts use further ids written directly in kSorts, so a new command must avoid both sets
// as well as the grid preview range.
enum : UINT {
  kArrangeColumns = 1,
  kFont = 3,
  kModifyFirst = 5001,
  kModifyLast = 5013,
  kTransferLocal = 5016,
  kSelectAll = 5014,
  kDeselectAll = 5015,
  kReload = 5017,
  kRanksFromOrder = 5018,
  kResetRanks = 5019,
  kResetTimes = 5020,
  kPaste = 5040,
  kCritereParity = 5041,
  kTimesToRuns = 5042,
  kPointsToRuns = 5043,
  kClubUpdate = 5044,
  kIdentityUpdate = 5045,
  kIdentityCheck = 5046,
  kLicenceCheck = 5047,
  kPalmares = 5048,
  kCopyBibToLevel = 5060,
  kCopyLevelToBib = 5061,
  kCopyTimeToCritere = 5062,
  kCopyRankToLevel = 5063,
  kCritereAB = 5070,
  kCritereAF = 5071,
  kGroupByRaces = 5081,
  kCountSexCateg = 5082,
  kCountCritere = 5083,
  kCountConfirmed = 5084,
  kCountDistance = 5086,
  kJournal = 5087,
  kGlobalJournal = 5088,
  kTransferVsnWeb = 5089,
  kTransferKleWeb = 5090,
  kTransferWebLocal = 5091,
  kFindLicensees = 5194,
  kLetters = 5195,
  kSync = 5196,
};

// One entry serves both ends: text is the wording in the menu and the dialog title, column is the
// field of the competitor table that receives the value.
struct ColumnEntry {
  const char* text;
  const char* column;
};
// Commands 5001 to 5013, in this order.
const ColumnEntry kModifyColumns[] = {
    {"Catégorie", "Categ"},   {"Sexe", "Sexe"},         {"Année de Naissance", "An"},
    {"Equipe", "Equipe"},     {"Groupe", "Groupe"},     {"Critère", "Critere"},
    {"Distance", "Distance"}, {"Centre", "Centre"},     {"Niveau", "Niveau"},
    {"Valeur Niveau", "Ordre_niveau"}, {"Code Moniteur", "Code_mon"}, {"Moniteur", "Moniteur"},
    {"Point", "Point"}};
// The label of the value dialog where it differs from the entry's text.
const char* ModifyLabel(UINT command) { return command == kModifyFirst + 2 ? "An" : nullptr; }

// A null sort marks an entry whose command is run by the switch in RunContextCommand instead of by
// SortGrid.
struct SortEntry {
  UINT command;  // 0: a separator
  const char* text;
  const char* sort;
};
// The order here is the order in the submenu, and the ids need not follow it. Each sort text is a
// list of table columns handed to the table's Sort as it stands.
const SortEntry kSorts[] = {
    {5021, "par Sexe, par Catégorie et par Identité", "Sexe, Categ, Nom, Prenom"},
    {5022, "par Sexe, par Année d'âge et par Point", "Sexe, An, Point"},
    {5023, "par Sexe, par Catégorie et par Point", "Sexe, Categ, Point"},
    {0, nullptr, nullptr},
    {kGroupByRaces, "Par Catégories Epreuves et Classement", nullptr},
    {5085, "Par Classement, Critère et Dossard", "Clt, Critere, Dossard Desc"},
    {0, nullptr, nullptr},
    {5027, "par Sexe et par Classement", "Sexe, Clt"},
    {5028, "par Sexe, par Catégorie et par Classement", "Sexe, Categ, Clt"},
    {5029, "par Groupe, par sexe et par Classement", "Groupe, Sexe, Clt"},
    {5030, "par Groupe et par Classement", "Groupe, Clt"},
    {5031, "par Equipe et par Classement", "Equipe, Clt"},
    {5032, "par Critère et par Classement", "Critere, Clt"},
    {0, nullptr, nullptr},
    {5024, "par Catégorie et par Point", "Categ, Point"},
    {5025, "par Catégorie, par Sexe et par Point", "Categ, Sexe, Point"},
    {5026, "par Catégorie, par Sexe et par Identité", "Categ, Sexe, Nom, Prenom"},
    {0, nullptr, nullptr},
    {5033, "par Nation et par Identité", "Nation, Nom, Prenom"},
    {5034, "par Comité et par Identité", "Comite, Nom, Prenom"},
    {5035, "par Club et par Identité", "Club, Nom, Prenom"},
    {5036, "par Centre et par Identité", "Centre, Nom, Prenom"},
    {0, nullptr, nullptr},
    {5037, "par Sexe et par Pts", "Sexe, Pts"},
    {5038, "par Sexe, Equipe et par Pts", "Equipe, Sexe, Pts"},
    {5039, "par Sexe, Equipe et Critère", "Sexe, Equipe, Critere"},
};

// The labels are written in UTF-8 and the menu takes code page 1252, so a text with accents must
// pass through here; plain ASCII labels are given directly.
CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

}  // namespace

void CConcur::ShowContextMenu() {
  // The position is taken at the start, before the menu is built, so the menu opens where the
  // mouse was when it was asked for.
  POINT at{};
  GetCursorPos(&at);
  // The dialog's own value is the fallback; when the base holds an Evenement table, the event's
  // record decides.
  CString entite = m_entite;
  if (m_base)
    if (CSqlTable* evenement = m_base->GetTable("Evenement")) entite = RecordText(evenement->GetRecord(), "Code_entite");
  // Read once, this decides whether the special paste is greyed and which transfers are offered:
  // outward ones from a local database, or the one from the Web to a local race.
  const bool local = IsLocal();
  const CString club = " (" + concur_web::ClubSiteName() + ")";
  const CString sync = "Synchronisation des Participants vers le site " + concur_web::ClubSiteName();

  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kFindLicensees, "Recherche Licence VSN");
  // The grouping adds its own entries near the top. The letters are offered for NCROS alone, and
  // other groupings not named here get neither letters nor synchronisation.
  if (m_regroupement == "ORVALIS") {
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kSync, sync);
    menu.AppendMenu(MF_SEPARATOR);
  } else if (m_regroupement == "NCROS") {
    menu.AppendMenu(MF_STRING, kLetters, "Impression Courrier Confirmation Ziduvu Davodevedu");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kSync, sync);
    menu.AppendMenu(MF_SEPARATOR);
  } else if (m_regroupement == "FORMATION" || m_regroupement == "FRM_NOR") {
    menu.AppendMenu(MF_STRING, kSync, sync);
    menu.AppendMenu(MF_SEPARATOR);
  }
  menu.AppendMenu(MF_STRING, kArrangeColumns, U("Réorganisation Colonnes"));
  menu.AppendMenu(MF_STRING | (local ? 0 : MF_GRAYED), kPaste, U("Collage Spécial"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kSelectAll, U("Sélection Totale"));
  menu.AppendMenu(MF_STRING, kDeselectAll, U("Désélection Totale"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kFont, "Configuration Police");
  // These entries are added by the shared helper. Their ids lie in the preview range that
  // RunContextCommand tests first.
  AppendGridPrintMenu(&menu);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kReload, "Rafraichissement de la liste des concurrents");
  menu.AppendMenu(MF_SEPARATOR);
  if (entite == "KLE") {
    menu.AppendMenu(MF_STRING, kClubUpdate, U("Mise à jour générale PISTARA à partir du Club KLE") + club);
    menu.AppendMenu(MF_STRING, kPalmares, U("Palmarès Coureur sur le Club KLE") + club);
    menu.AppendMenu(MF_SEPARATOR);
  }
  menu.AppendMenu(MF_STRING, kIdentityUpdate, U("Mise à jour Nom, Prénom, Sexe, Année de Naissance à partir du Code"));
  menu.AppendMenu(MF_STRING, kIdentityCheck, U("Vérification Nom, Prénom, Sexe, Année de Naissance"));
  menu.AppendMenu(MF_STRING, kLicenceCheck,
                  U("Vérification des Licences VSN en Ligne") + " (" + concur_web::FederationSiteName() + ")");
  menu.AppendMenu(MF_SEPARATOR);
  CMenu columns;
  columns.CreatePopupMenu();
  // The id follows from the position: entry 2, the year of birth, becomes 5003. An entry added or
  // moved in the table shifts the ids, so kModifyLast and ModifyLabel must be kept in step.
  for (UINT i = 0; i < sizeof(kModifyColumns) / sizeof(kModifyColumns[0]); ++i)
    columns.AppendMenu(MF_STRING, kModifyFirst + i, U(kModifyColumns[i].text));
  // Detach hands the popup over to the main menu. Without it the local CMenu would still own the
  // handle and destroy it a second time.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(columns.Detach()), "Modification Colonne");
  if (local) {
    menu.AppendMenu(MF_STRING, kTransferLocal, "Transfert des Concurrents");
    if (m_activite == "KLE")
      menu.AppendMenu(MF_STRING, kTransferKleWeb, "Transfert des Concurrents vers le Web K.L.E.");
    else
      menu.AppendMenu(MF_STRING, kTransferVsnWeb, "Transfert des Concurrents vers le Web V.S.N.");
  } else {
    menu.AppendMenu(MF_STRING, kTransferWebLocal, "Transfert des Concurrents du Web vers une course locale");
  }
  menu.AppendMenu(MF_STRING, kGlobalJournal, "Journal Inscription Global");
  menu.AppendMenu(MF_STRING, kJournal, "Journal Inscription Individuel");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kRanksFromOrder, U("Réaffectation des Rangs de départ"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kResetRanks, U("Remise à Zéro des Rangs de départ"));
  menu.AppendMenu(MF_STRING, kResetTimes, U("Remise à Zéro des Temps"));
  menu.AppendMenu(MF_SEPARATOR);
  CMenu sorts;
  sorts.CreatePopupMenu();
  // The command is tested before the text is used, because a separator has a null text that must
  // not reach U.
  for (const SortEntry& e : kSorts)
    if (e.command)
      sorts.AppendMenu(MF_STRING, e.command, U(e.text));
    else
      sorts.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sorts.Detach()), U("Tri Spécial"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCritereParity, U("Affectation Critère Bleu/Rouge <=> Impair/Pair"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kPointsToRuns, U("Transformation de la zone Critère (Pts) en Temps ..."));
  menu.AppendMenu(MF_STRING, kTimesToRuns, U("Transformation de la zone Critère (Temps) en Temps ..."));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCopyBibToLevel, "Copie de la zone Dossard dans la zone Ordre Niveau ...");
  menu.AppendMenu(MF_STRING, kCopyLevelToBib, "Copie de la zone Ordre Niveau dans la zone Dossard ...");
  menu.AppendMenu(MF_STRING, kCopyTimeToCritere, "Copie de la zone Temps dans la zone Critere  ...");
  menu.AppendMenu(MF_STRING, kCopyRankToLevel, "Copie de la zone Clt dans la zone Ordre_niveau  ...");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCritereAB, U("Répartition Critère A,B ..."));
  menu.AppendMenu(MF_STRING, kCritereAF, U("Répartition Critère A,B,C,D,E,F ..."));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCountSexCateg, U("Compteurs Catégories"));
  menu.AppendMenu(MF_STRING, kCountCritere, U("Compteurs Critères - Catégories"));
  // The same command carries the wording of sections for the SS activity and of distances
  // otherwise, in line with the titles CountByDistanceSexCategory gives its table.
  menu.AppendMenu(MF_STRING, kCountDistance,
                  m_activite == "SS" ? U("Compteurs Sections - Catégories") : U("Compteurs Distances - Catégories"));
  menu.AppendMenu(MF_STRING, kCountConfirmed, "Compteurs ORVALIS");

  // TPM_RETURNCMD makes the call return the chosen id instead of posting it as a message, so small
  // ids such as 1 cannot be taken by the dialog for its OK button. A menu closed without a choice
  // returns 0.
  const UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  // Destroying the main menu also frees the submenus attached to it. The command id is already
  // held in a variable, so the menu is gone before any tool opens its own dialog.
  menu.DestroyMenu();
  if (command) RunContextCommand(command);
}

void CConcur::RunContextCommand(UINT command) {
  // Those that only show or select leave the form to the selection.
  const bool onlyShows = (command >= ID_GRID_PREVIEW_FIRST && command <= ID_GRID_PREVIEW_LAST) ||
                         command == kArrangeColumns || command == kSelectAll || command == kDeselectAll ||
                         command == kFont || command == kGlobalJournal || command == kJournal;
  // Declared at function level and filled only for commands that do more than show or select, the
  // object lives until this function ends, whichever return is taken. Moving it into a block would
  // end it before the command had run.
  std::optional<ConcurCommand> after;
  if (!onlyShows) after.emplace(*this);
  // The preview range belongs to the grid's print menu and is dealt with before the dialog's own
  // ids.
  if (command >= ID_GRID_PREVIEW_FIRST && command <= ID_GRID_PREVIEW_LAST) {
    RunGridPrintCommand(command, this, &m_grid, "Grille des Concurrents");
    return;
  }
  if (command >= kModifyFirst && command <= kModifyLast) {
    // The range test above keeps the index between 0 and 12; command 5013 gives 12, the Point
    // column.
    const ColumnEntry& e = kModifyColumns[command - kModifyFirst];
    // The value dialog is labelled with the menu text unless ModifyLabel gives a shorter one:
    // command 5003 shows "An" instead of "Année de Naissance".
    const CString label = ModifyLabel(command) ? CString(ModifyLabel(command)) : U(e.text);
    ModifyColumnOfSelection("Modification " + U(e.text) + " ...", label, e.column);
    return;
  }
  // Grouping by races has an id but no sort text, so the loop passes over it and the switch calls
  // GroupByRaceCategories.
  for (const SortEntry& e : kSorts)
    if (e.command == command && e.sort) {
      SortGrid(e.sort);
      return;
    }
  switch (command) {
    case kArrangeColumns: CGridCtrlTable::ShowColumnsDialog(this, &m_grid); break;
    // The test is the one that greys the entry in the menu, repeated where the paste is run.
    case kPaste: if (IsLocal()) m_grid.OnEditPaste(); break;
    case kSelectAll:
      m_grid.SetAllSelected(true);
      m_grid.Invalidate();
      ShowSelectedRow();
      break;
    // The focus cell is dropped along with the selected range, so no cell remains current, and
    // ShowSelectedRow is then called as after any change of selection.
    case kDeselectAll:
      m_grid.SetFocusCell(-1, -1);
      m_grid.ResetSelectedRange();
      m_grid.Invalidate();
      ShowSelectedRow();
      break;
    case kFont:
      // The font is stored only when the choice was confirmed. It is read back from the plain
      // default cell, the same one ApplyStoredGridFont starts from.
      if (m_grid.ChooseFont())
        WriteProfileString("Concur", "Font", FormatLogFont(*m_grid.GetDefaultCell(false, false)->GetFont()));
      break;
    case kReload: ReloadGrid(); break;
    case kClubUpdate: ClubSiteUpdateSelected(); break;
    case kPalmares: OpenClubPalmares(); break;
    // One routine serves both entries: 1 for the update of the identities, 0 for the check.
    case kIdentityUpdate: CheckIdentities(1); break;
    case kIdentityCheck: CheckIdentities(0); break;
    case kLicenceCheck: VerifyLicencesOnline(); break;
    case kTransferLocal: TransferToLocalRace(); break;
    case kTransferKleWeb:
    case kTransferVsnWeb: {
      // The dialog goes on with the local database whatever the transfer did.
      CSqlEngine* current = theSqlDriver.GetCurrentEngine();
      if (command == kTransferKleWeb)
        TransferToKleWeb();
      else
        TransferToVsnWeb();
      // The order matters: the engine the transfer ended on must be recorded as the previous one
      // before the next line puts the local engine back and replaces it.
      theSqlDriver.SetPreviousEngine(theSqlDriver.GetCurrentEngine());
      theSqlDriver.SetCurrentEngine(current);
      break;
    }
    case kTransferWebLocal: TransferFromWebToLocal(); break;
    case kGlobalJournal: ShowGlobalJournal(); break;
    case kJournal: ShowJournal(); break;
    case kRanksFromOrder: RanksFromGridOrder(); break;
    case kResetRanks: ResetRanks(); break;
    case kResetTimes: ResetTimes(); break;
    case kGroupByRaces: GroupByRaceCategories(); break;
    case kCritereParity: CritereFromBibParity(); break;
    case kPointsToRuns: PointsToRunTimes(); break;
    case kTimesToRuns: TimesToRunTimes(); break;
    // The arguments are source, then target. This entry and the next copy the same two columns in
    // opposite directions.
    case kCopyBibToLevel: CopyColumn("Dossard", "Ordre_niveau"); break;
    case kCopyLevelToBib: CopyColumn("Ordre_niveau", "Dossard"); break;
    case kCopyTimeToCritere: CopyColumn("Tps", "Critere"); break;
    case kCopyRankToLevel: CopyColumn("Clt", "Ordre_niveau"); break;
    case kCritereAB: CritereAlternateAB(); break;
    case kCritereAF: CritereAlternateAF(); break;
    case kCountSexCateg: CountBySexCategory(); break;
    case kCountCritere: CountByCritereSexCategory(); break;
    case kCountDistance: CountByDistanceSexCategory(); break;
    case kCountConfirmed: CountConfirmedByCritere(); break;
    case kFindLicensees: FindVsnLicensees(); break;
    case kLetters: PrintLetters("Confirmation_ncross.txt"); break;
    case kSync: SyncParticipantsToClubSite(); break;
    default: break;
  }
}

void CConcur::ApplyStoredGridFont() {
  // Without a window there is no grid to restyle yet, so the call does nothing.
  if (!m_grid.m_hWnd) return;
  // The current font is the starting value that the stored text is read into. When that text
  // cannot be read, the function leaves before any cell is changed.
  LOGFONT font = *m_grid.GetDefaultCell(false, false)->GetFont();
  if (!ParseLogFont(GetProfileString("Concur", "Font", ""), font)) return;
  // The grid keeps a default cell for each combination of fixed row and fixed column, four in all.
  // The font goes to each, so headings and body stay alike.
  for (bool fixedRow : {false, true})
    for (bool fixedCol : {false, true}) m_grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(&font);
  // Cell sizes depend on the font, so they are worked out again before the grid is redrawn.
  m_grid.AutoSize();
  m_grid.Refresh();
}

// ---------------------------------------------------------------- journals

void CConcur::ShowJournal() {
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  CSqlTable* table = Resultat();
  CSqlTable* journal = m_base ? m_base->GetTable("Resultat_Journal") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // An empty selection is reported to the user, while a missing journal table or engine ends the
  // command without a message.
  if (rows.GetSize() == 0 || !table) {
    ShowMessageBox(U("Aucun Concurrent sélectionné !"), "Information Inscription");
    return;
  }
  if (!journal || !engine) return;
  // With several rows selected, the journal shown is that of the first one.
  const int row = static_cast<int>(rows[0]);
  CString text = "JOURNAL INSCRIPTION : " + table->GetString("Nom", row) + " " + table->GetString("Prenom", row) + "\n";
  // The rows replace what the base's Resultat_Journal table held. ShowGlobalJournal fills the same
  // table, so neither can count on rows loaded by the other. The latest action comes first.
  engine->SelectInto(journal, "Select * From Resultat_Journal Where Code_evenement = " +
                                  Int(std::atol(m_codeEvenement)) + " And Code_coureur = " +
                                  Quoted(table->GetString("Code_coureur", row)) + " Order By Date_action DESC ");
  for (int r = 0; r < journal->GetNbRows(); ++r)
    text += journal->GetString("Type_action", r) + " par " + journal->GetString("Utilisateur", r) + " Le " +
            journal->GetString("Date_action", r) + "\n";
  ShowMessageBox(text, "Journal");
}

bool CConcur::CanReadGlobalJournal() const {
  CSqlCloud* cloud = theSqlDriver.GetCloudVsn();
  // The restriction concerns the federation's cloud alone: with another engine current, the
  // journal is open to whoever uses the dialog.
  if (!cloud || theSqlDriver.GetCurrentEngine() != cloud) return true;
  // On the cloud, a user must be known before the group is looked at.
  if (cloud->GetUser().IsEmpty()) return false;
  const CString group = cloud->GetGroup();
  if (group == "VSN") return true;
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  // The remaining rules compare the user's rights with the event, so without an event record the
  // answer is no.
  if (!evenement) return false;
  const CString comite = RecordText(evenement->GetRecord(), "Code_comite");
  // For this group the access text is a comma-separated list of committees, and one of them must
  // equal the event's. With "AB,CD", an event of committee CD is allowed and one of EF is not.
  if (group == "CR") {
    CStringArray access;
    SplitString(cloud->GetAccess(), access, ',', true);
    for (int i = 0; i < access.GetSize(); ++i)
      if (access[i] == comite) return true;
    return false;
  }
  const CString clubName = RecordText(evenement->GetRecord(), "Club");
  CSqlTable* clubs = m_base->GetTableClubsMatric();
  // Any other group is judged by club: one of the clubs listed must match the event in both
  // committee and short name, as the name alone may occur in two committees. A missing club table
  // gives no access.
  for (int r = 0; clubs && r < clubs->GetNbRows(); ++r)
    if (clubs->GetString("Code_comite", r) == comite && clubs->GetString("Nom_reduit", r) == clubName) return true;
  return false;
}

void CConcur::ShowGlobalJournal() {
  // The right is checked before the query, so a refused user causes no journal rows to be loaded.
  if (!CanReadGlobalJournal()) {
    ShowMessageBox(U("Droit Insuffisant pour accéder au Journal ..."), "Erreur");
    return;
  }
  CSqlTable* journal = m_base ? m_base->GetTable("Resultat_Journal") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!journal || !engine) return;
  engine->SelectInto(journal, "Select * From Resultat_Journal Where Code_evenement = " +
                                  Int(std::atol(m_codeEvenement)) + " Order By Date_action DESC ");
  // The labels change the headings shown, not the column names, which is why the dialog's column
  // list below still uses the names from the database.
  journal->SetLabel("Date_action", "Date");
  journal->SetLabel("Code_coureur", "Code");
  journal->SetLabel("Identite", U("Identité"));
  journal->SetLabel("Type_action", "Action");
  // The table belongs to the base and is used elsewhere under its own name, so the title given for
  // display is only temporary and the name is put back at the end.
  const CString name = journal->GetName();
  journal->SetName("Journal Global des Inscriptions");
  CShowTableDlg dialog(journal, this, "Date_action, Code_coureur, Identite, Type_action, Utilisateur");
  journal->SetName(name);
}
