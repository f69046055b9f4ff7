// The competition database object: the cached tables of the database (one
// per table of the schema, found by exact name), the current event (the
// Evenement record) and race (row 0 of Epreuve, or its record), the
// reference tables with their captions and formats, and the loaders through
// which the rest of the system reads the database.
//
// A loader builds one SQL text and runs it on the registry's current engine
// in one of three ways: rows (the target's rows are replaced; the count is
// returned), rows and current row (as rows, and row 0 is copied into the
// record when there is one) or record (the record is set null, then takes
// the first row; true when there was one). Integers are written "%-d", texts
// as SQL literals with their quotes doubled.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/window/ProgressLog.h"
#include "platform/window/WaitingBox.h"
#include "sql/SqlBase.h"

class CSqlDriver;
class CSqlEngine;

class CBase : public CSqlBase {
 public:
  CBase();
  // Over the same registry; the owned objects are not owned by the copy.
  CBase(const CBase& source);
  CBase& operator=(const CBase&) = delete;
  ~CBase() override;

  // The profile setting of the base's own season, "2021" by default.
  static constexpr const char* kSeasonSection = "BASE";
  static constexpr const char* kSeasonKey = "SAISON";
  static constexpr int kDefaultSeason = 2021;

  CSqlDriver* GetDriver() const { return m_driver; }
  CSqlEngine* GetEngine() const;

  // The ski-school membership database: a second connection, on any engine,
  // with its own cached tables Adherent, Eleve, Pistara_ and Pays. The
  // program that opens that database attaches it; the pupil source uses it
  // when it is there. False, with nothing attached, when one of the four
  // tables is missing. Copies of the object share it.
  bool AttachMembership(std::unique_ptr<CSqlEngine> engine);
  void DetachMembership();
  bool HasMembership() const { return m_membership != nullptr; }
  // Null without the membership database.
  CSqlEngine* GetMembershipEngine() const;
  CSqlTable* GetMembershipTable(const char* name) const;

  CString GetNomBase() const { return m_nom; }
  CString GetCodeSaisonBase() const { return m_saison; }
  void SetCodeSaisonBase(const char* saison) {
    m_saison = saison;
    m_saisonFixed = true;
  }
  CString GetCodeOrigine() const { return m_codeOrigine; }
  CString GetCodeCalendrier() const { return m_codeCalendrier; }
  CString GetSaisonSuivante() const;
  CString GetNomProduit() const { return "VSN-Ski"; }

  // Loads the reference code tables and sets the column dictionary. False,
  // with nothing changed, when a table or column it needs is missing; the
  // missing names are then in GetSchemaError.
  bool LoadReferenceTables();
  const CString& GetSchemaError() const { return m_schemaError; }

  bool GetRestrictCodes() const { return m_restrictCodes; }
  void SetRestrictCodes(bool on) { m_restrictCodes = on; }
  // The management option: new events and races are managed ones (code 11
  // rather than 1). On by default.
  bool GetManagementOption() const { return m_management; }
  void SetManagementOption(bool on) { m_management = on; }
  char GetSearchMode() const { return m_searchMode; }
  void SetSearchMode(char mode) { m_searchMode = mode; }
  // The waiting box of the loaders that show one (`LoadStations`), made by
  // the application over its main window; none by default.
  void SetWaitingBoxMaker(WaitingBoxMaker maker) { m_waitingBoxMaker = std::move(maker); }
  // The progress window of the long computations (the forerunners' season
  // classifications), made over their calling window; none by default.
  void SetProgressLogMaker(ProgressLogMaker maker) { m_progressLogMaker = std::move(maker); }
  std::unique_ptr<CProgressLog> OpenProgressLog(HWND parent, const CString& title) const {
    return m_progressLogMaker ? m_progressLogMaker(parent, title) : nullptr;
  }

  // The current event and race.
  // A column of the current race (row 0 of Epreuve, or its record without
  // rows) and of the current event, as text; empty when there is none.
  CString GetEpreuveText(const char* column) const;
  CString GetEvenementText(const char* column) const;
  CString GetCodeActivite() const;
  CString GetCodeEntite() const;
  CString GetCodeSaison() const;
  int GetCodeEvenement() const;
  // The current race's number (the cached race record's), 1 when it has none:
  // the course, jury and forerunners a document prints are that race's.
  int GetCodeEpreuve() const;
  int GetCodeListe() const;
  CString GetSexe() const;
  CString GetCodeDiscipline() const;
  CString GetCodeNiveau() const;
  CString GetCodeRegroupement() const;
  CString GetCodeGrilleCategorie() const;
  // Sets the run count from the current race (callers read GetNbManches).
  void GetNombreManches();
  void SetNombreManchesDefaut(int code);
  int GetNbManches() const { return m_nbManches; }
  int GetManche() const { return m_manche; }
  void SetManche(int manche) { m_manche = manche; }
  int GetNbTempsInter() const { return m_nbTempsInter; }
  // The intermediate point chosen for the lists, 0 for none.
  int GetInterSelection() const { return m_interSelection; }
  void SetInterSelection(int point) { m_interSelection = point; }
  // The Nordic lists show the pursuit gaps (chosen with the run).
  bool GetEcartsPoursuite() const { return m_ecartsPoursuite; }
  void SetEcartsPoursuite(bool on) { m_ecartsPoursuite = on; }

  // Code tables of the reference set-up.
  int LoadActivites();
  int LoadEntites();
  int LoadSaisons();
  int LoadOrigines();
  int LoadSexes();

  // Event parameters and race helpers.
  bool IsActiviteNordiqueCourante() const;
  CString GetParametre(const char* name, const char* defaultValue) const;
  int GetParametreInt(const char* name, int defaultValue) const;
  bool SetParametre(const char* name, const char* value);
  bool InsertParametresEvenement(int code);
  bool LoadEpreuveEvenementChallenge(int code, int epreuve);
  int GetPositionTir(int bout, int nbBouts, int epreuve) const;
  CString GetLibelleEpreuve() const;
  bool LoadPerformancePistara(const char* coureur);
  CString GetCodeClubPerformancePistara(const char* coureur);

  // The event and its races.
  bool LoadEvenement(int code);
  bool LoadEpreuve(int code, int epreuve);
  int LoadEpreuves(int code);
  // The rows of one race, race 1 unless another is named.
  bool LoadEpreuveAlpine(int code, int epreuve = 1);
  int LoadEpreuvesAlpine(int code);
  bool LoadEpreuveNordique(int code, int epreuve = 1);
  int LoadEpreuvesNordique(int code);
  bool LoadEpreuveAlpineManche(int code, int manche, int epreuve = 1);
  int LoadEpreuveAlpineManches(int code, int epreuve);
  int LoadOuvreursManche(int code, int epreuve, int manche);
  int LoadTableEpreuve(const char* table, int code, int epreuve);
  bool LoadEvenementTransfert(int code);
  bool LoadEpreuveTransfert(int code, int epreuve);
  int LoadEpreuvesTransfert(int code);
  bool LoadEvenementInscription(int code);
  bool LoadEvenementTicketCourse(int code);
  void ComputeNbTempsInter();
  bool IsEpreuveTestKle() const;

  // Reference grids (a activity, e entity, s season).
  int LoadClubsComite(const char* comite);
  int LoadRegroupements(const char* a, const char* e, const char* s);
  bool LoadRegroupement(const char* a, const char* e, const char* s, const char* code);
  int LoadGrillesCategorie(const char* a, const char* e, const char* s);
  bool LoadGrilleCategorie(const char* a, const char* e, const char* s, const char* code);
  int LoadCategories(const char* a, const char* e, const char* s, const char* grille);
  int LoadCategoriesTypeC(const char* a, const char* e, const char* s, const char* grille);
  bool LoadCategorie(const char* a, const char* e, const char* s, const char* grille,
                     const char* code);
  int LoadDisciplines(const char* a, const char* e, const char* s);
  bool LoadDiscipline(const char* a, const char* e, const char* s, const char* code);
  bool LoadDisciplineInternationale(const char* a, const char* e, const char* s,
                                    const char* code);
  int LoadNiveaux(const char* a, const char* e, const char* s);
  CSqlTable* LoadPistesStation(const char* activite, const char* station);
  int LoadRegroupementsEpreuve(const CSqlRecord& epreuve);
  bool LoadRegroupementEpreuve(const CSqlRecord& epreuve);
  bool LoadGrilleCategorieEpreuve(const CSqlRecord& epreuve);
  int LoadCategoriesEpreuve(const CSqlRecord& epreuve);
  int LoadCategoriesTypeCEpreuve(const CSqlRecord& epreuve);
  int LoadDisciplinesEpreuve(const CSqlRecord& epreuve);
  bool LoadDisciplineEpreuve(const CSqlRecord& epreuve);
  int LoadNiveauxEpreuve(const CSqlRecord& epreuve);
  CSqlTable* GetTableCategorieBase();
  CSqlTable* GetTableCategorieEpreuve();
  int LoadTableCategorieEpreuve(CSqlTable& epreuves);
  // The categories of the races of the table into "CategorieEpreuve".
  int LoadCategorieCoureur(CSqlTable& epreuves) { return LoadTableCategorieEpreuve(epreuves); }
  // Gives every entry of the event the first type-C category of the grid
  // that holds its year of birth and fits its sex, "???" when none; true
  // when every entry got one.
  bool UpdateCategoriesResultat(int code, const char* a, const char* e, const char* s,
                                const char* grille);
  bool UpdateCategoriesEvenement(const CSqlRecord& epreuve);
  bool UpdateDistanceResultat(const char* distance, int code);
  bool UpdateDistanceEvenement(const CSqlRecord& epreuve);
  CString GetFormatTempsDiscipline(const CSqlRecord& epreuve);
  CString GetCodeComite(int numero) const;
  CSqlTable* LoadStations();

  // People.
  bool LoadFonction(const char* code);
  bool LoadIntervenant(const char* code);
  bool LoadIntervenantFonction(const char* fonction, int code);
  bool LoadIntervenantAdresse(const char* code);
  int LoadIntervenantAdressesEvenement(int code);
  int LoadPistaraEvenement(int code);
  bool LoadCoureur(const char* code);
  bool LoadClubKle(int id);
  bool LoadCoureurEquipe(const char* matric);
  bool LoadCoureurAdresse(const char* code);
  bool LoadCoureurNordicChallenge(const char* matric);
  bool LoadClassementCoureur(const char* code, const char* type, const char* liste);
  // Every entry of the current event takes its points from the event's
  // ranking list, written to the database; always true.
  bool LoadPointsCoureursListe();

  // Lists, correspondences, committees, clubs, schools, teams and tracks.
  bool LoadOuvreur(int code);
  bool LoadComite(const char* code);
  bool LoadNation(const char* code);
  bool LoadClub(int matric);
  bool LoadClubNomReduit(const char* nom);
  // The name of the club's team of that type (Equipe through Equipe_club),
  // empty when it has none.
  CString LoadEquipesClub(int matric, const char* type);
  bool LoadKle(const char* code);
  // A null activity reads the track of any activity.
  bool LoadPiste(const char* activite, int matricule);
  bool LoadPistesHomologationFis(const char* pattern, const char* activite, const char* saison);
  bool LoadPistesHomologationVsn(const char* pattern, const char* activite, const char* saison);
  // A null type is the event's default; a negative list is the event's.
  bool LoadListe(const char* type, int liste);
  bool LoadListePenalite(const char* type, int liste);
  bool LoadListeDiscipline(const char* sexe = nullptr);
  bool LoadNiveau(const char* code, const char* saison, const char* activite, const char* entite);
  bool LoadNiveauEpreuve(const CSqlRecord& epreuve);
  int LoadTableEvenement(const char* table, int code);
  bool LoadTableCoureur(const char* coureur, const char* table, int code, int manche);
  int LoadDepartChrono(int code);
  int LoadResultatParallele(int code);
  bool LoadResultatEquipe(int code, const char* coureur, const char* numero);
  int LoadIntervenantsEvenement(int code);
  int LoadFonctionsEvenement(int code);
  int LoadEpreuveIntervenantFonction(int code);
  CString GetCodeVsnCorrespondant(const char* code);
  CString GetCodeCorrespondant(const char* prefix, int32_t matric);
  int GetCodeMoniteurCorrespondant(int32_t matric);
  // FIS competitors of France take the committee, club and federation code
  // of their federation correspondent.
  bool UpdateCoureursFisDepuisVsn();
  CString GetNomKle(const char* code);
  CString GetNomEquipeClub(const char* type, int matric);
  int CountResultatsManche(int code, int manche);
  int CountTempsManche(int code);
  int CountSansTempsManche(int code, int manche);
  bool IsDistanceNonEuro() const;
  CSqlTable* GetTableClubsMatric();

  // Handicaps, medals, race codes, counters, point grids and challenges.
  // Base times of forerunners (Tps, Handicap, Base) in percentage or
  // coefficient mode, written back; the smallest base time, its row in
  // bestRow (-1 when none) and in the table's record.
  int ComputeHandicaps(CSqlTable& table, bool percentage, int& bestRow);
  int LoadMedailles(const char* discipline, const char* saison);
  bool LoadMedaillesZdor();
  CString GetLettreIdentification(const char* activite);
  // Validation of a federation race code and of a FIS codex: the first rule
  // broken is shown to the user and answers false; an empty code is valid.
  bool CheckCodexVsn(const char* code, const char* activite, const char* discipline);
  // What CheckCodexVsn would say of the code, empty when it passes.
  CString CodexVsnFault(const char* code, const char* activite, const char* discipline);
  bool CheckCodexFis(const char* codex);
  // A number never given before in this database; -1 when none could be drawn.
  int NewCompteur();
  bool LoadExpediteurKle();
  // The ski-school exchange server as last tested: 0 not yet, 'O' reachable,
  // 'K' not reachable.
  char GetExchangeServerState() const { return m_exchangeServer; }
  void SetExchangeServerState(char state) { m_exchangeServer = state; }
  CString GetVersionBase();
  bool LoadGrillePointPlace(const char* code, const char* saison, const char* activite,
                            const char* entite);
  bool LoadGrillePointPlaceChallenge(int code);
  int LoadGrillesPointPlace(const char* saison);
  int LoadPlaceValeur(const char* saison, const char* activite, const char* grille);
  CSqlTable* LoadPlaceValeurChallenge(int code);
  bool LoadEvenementContact(int code);
  bool LoadEvenementChallenge(int code);
  int LoadEvenementChallenges(int code);
  int LoadEpreuvesEvenementChallenge(int code);
  // The age matrix of the program folder's "MatrixTeenAg.txt", read once.
  CSqlTable* LoadMatrixTeenAg();
  // The condition (without "Where") on the competitors of the race's
  // category and sex; "" when the category is not in its grid.
  CString BuildFiltreCategorie(int code, int epreuve);

  // Find-or-create of reference rows: each missing row of the work table is
  // completed and inserted; false when an insert failed.
  bool InsertCodeLibelle(CSqlTable* table, const char* code, const char* libelle);
  bool SaveRows(CSqlTable* table);
  bool FindOrCreateDiscipline(CSqlTable* table);
  bool FindOrCreateRegroupement(CSqlTable* table);
  bool FindOrCreateNiveau(CSqlTable* table);
  bool FindOrCreateGrillesCategorie(CSqlTable* table);
  bool FindOrCreateCategories(CSqlTable* table);
  // True when rows were missing and all of them were inserted.
  bool FindOrCreateGrillesPointPlace(CSqlTable* table);
  bool FindOrCreatePiste(CSqlTable* table);
  // The category of highest Ordre of the race's grid; a grid without any
  // gets the catch-all category "*", born 1900 to kAnMaxToutesCategories.
  CString FindOrCreateCategorieDefaut(const CSqlRecord& epreuve);
  static constexpr int kAnMaxToutesCategories = 9999;

  // Event copy and deletion. The copy is whole or nothing: -1, with nothing
  // written, when any part of it fails, and refused with a message on an
  // engine where no transaction can be opened.
  int CopyEvenement(int source, int code, bool withResults, bool intoBaseSeason);
  bool CopyResultatsEvenement(int source, int code);
  bool CopyTableEvenement(const char* table, int source, int code);
  // The rows of a cached table that `where` selects copied inside the
  // database by one Insert ... Select, the columns named in `values` taking
  // those SQL values; false when the table is not cached with its columns.
  // With `from`, the rows are read there (the table joined with others,
  // under its own name), the other columns named by the table's. With
  // `replace` ("Replace Into", for SQLite and MySQL) a copy takes the place of
  // the row of the same primary key.
  bool CopyTableRows(const CString& table, const CString& where,
                     const std::vector<std::pair<CString, CString>>& values, const CString& from = CString(),
                     bool replace = false);
  bool DeleteEvenementTable(const char* table, int code);

 protected:
  // The three loader kinds; a target that is not cached reads nothing.
  int LoadRows(const char* table, const CString& sql);
  int LoadRowsCurrent(const char* table, const CString& sql);
  bool LoadRecord(const char* table, const CString& sql);
  // "Select count(*) ..." read into a one-field record.
  int Count(const CString& sql);
  CSqlTable* GetOrCreateCategorieCopy(const char* name);
  bool CheckReferenceSchema();
  // The steps of CopyEvenement after the event row (false at the first
  // failure): the first race's reference rows made in the base's season,
  // and the definition tables under the new code.
  bool CopyReferencesEvenement(const CString& saisonSource);
  bool CopyDefinitionsEvenement(int source, int code);

  CSqlDriver* m_driver;
  char m_searchMode = 0;
  char m_exchangeServer = 0;
  CObject* m_owned1 = nullptr;
  CObject* m_owned2 = nullptr;
  bool m_owns = false;
  int m_nbManches = 1;
  int m_manche = 1;
  int m_interSelection = 0;
  int m_nbTempsInter = 0;
  int m_reserved2 = 0;
  bool m_restrictCodes = true;
  bool m_management = true;
  bool m_reservedFlag1 = false;
  bool m_reservedFlag2 = true;
  bool m_ecartsPoursuite = false;
  CString m_nom;
  CString m_saison;
  // Set by the profile or by the caller; otherwise the season is the event's.
  bool m_saisonFixed = false;
  CString m_codeOrigine = "VSN";
  CString m_codeCalendrier = "LOCAL";
  CString m_schemaError;
  WaitingBoxMaker m_waitingBoxMaker;
  ProgressLogMaker m_progressLogMaker;
  struct Membership;
  std::shared_ptr<Membership> m_membership;
};

// Race codes and techniques.
// A copy of a code of 8 characters or more with "T" fourth and "0" eighth;
// "" for a shorter one.
CString MakeCodexT0(const char* code);
// Every race of the table (Sexe, Fichier_transfert) takes its federation
// race code from the event's codex, numbered per sex after the highest
// number the table already uses; the cells only.
void SetFichiersTransfert(CSqlTable& epreuves, const char* codex);
CString GetStyleLibelle(const char* code);
int GetStyleIndex(const char* code);
CString GetStyleCode(int index);

// The current record of a cached table of the base; null without either.
CSqlRecord* RecordOf(CBase* base, const char* table);
