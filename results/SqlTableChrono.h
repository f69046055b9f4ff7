// The results table of one race: one row per entry of the current event
// (or per team), widened with the columns of every run and with whatever
// computed columns the computations add by name. Every computation of the
// results works on it in place.
//
// Columns are found by exact name; an operation whose column is missing
// skips that column. Times are milliseconds in CSqlChrono cells (0 is no
// time, negative numbers are statuses); ranks are CSqlClt cells (-1 is no
// rank).
//
// The points computations live in points/: the members declared under
// "points" are defined there, and the two libraries are linked together.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "sql/SqlTable.h"

class CBase;
class CSqlIniFile;
struct HWND__;
typedef HWND__* HWND;

class CSqlTableChrono : public CSqlTable {
  DECLARE_DYNAMIC(CSqlTableChrono)

 public:
  // Loads the current event of the database (its Evenement record and the
  // races of its Epreuve table); classify runs the race classification at
  // the end of the load. With keepTotals, a row whose runs hold no time
  // keeps the total it was loaded with (results read from a file that
  // gives only totals).
  CSqlTableChrono(CBase* base, bool classify, bool keepTotals = false);
  // The columns, and the rows when withRows; the database and the calling
  // window too. Texts, counts and the embedded tables start empty.
  CSqlTableChrono(const CSqlTableChrono& other, bool withRows);
  // The columns of a plain table, no rows and no database: only operations
  // that do not reach the database may be used.
  explicit CSqlTableChrono(const CSqlTable& plain);
  ~CSqlTableChrono() override;

  CBase* GetBase() const { return m_base; }
  HWND GetCallingWindow() const { return m_hwnd; }
  void SetCallingWindow(HWND hwnd) { m_hwnd = hwnd; }
  // Problems found while loading, one line each ending in "\n".
  const CString& GetLoadMessages() const { return m_loadMessages; }
  int32_t GetNbProblems() const { return m_nbProblems; }
  // The database refused to read the rows: the table holds none or a part,
  // and nothing may be written from it.
  bool IsLoadFailed() const { return m_loadFailed; }
  // Why the last FixOfficiel wrote nothing; empty after one that wrote.
  const CString& GetFixError() const { return m_fixError; }

  // The filters of ApplyCategFilter; the explicit filter, when not empty,
  // replaces the other three. The label is kept for the caller only.
  CString m_categ;
  CString m_sexe;
  CString m_distance;
  CString m_filtre;
  CString m_libelleCateg;
  // The race (a row of Epreuve) the filters name, -1 for none: when set,
  // ApplyCategFilter keeps the rows that belong to that race.
  int m_race = -1;
  // The label of the rows chosen for a document, printed after the
  // discipline in its header; empty by default.
  CString m_libelleSelection;
  // Settings of the aggregated group ranking.
  CString m_groupBy;
  CString m_typeCalcul;
  int32_t m_unique = 0;
  int32_t m_curral = 0;
  CSqlTable m_aggSets;
  CSqlTable m_sectionLengths;

  // ---- the activity of the current event and the race (empty, 1 and 1
  // without a database)
  CString GetActivite() const;
  CString GetDiscipline() const;
  CString GetRegroupement() const;
  int GetNbManches() const;
  int GetManche() const;

  // ---- rows and the race
  void SetIdentite(int row);
  void SetCodeOrigineReduit(int row);
  // The cached Discipline record, reloaded when it is not the race's; null
  // without a database.
  CSqlRecord* GetDisciplineRecord();
  bool IsTeamRace();
  void CheckUnfixedTickets();

  // ---- rankings (columns by position)
  void RankColumn(int rankColumn, int valueColumn, const char* categ, const char* sexe,
                  bool keepOrder);
  void RankPoints(int rankColumn, int valueColumn, const char* categ, const char* sexe,
                  bool keepOrder, bool ascending, double tolerance);
  // A run of 1 or more, or the total for 0 or less.
  void SortByTps(int run);
  // Only increments the four counters.
  void CountByStatus(int& total, int& dnf, int& dsq, int& finished) const;
  // A category text (empty: every category) and a sex text (empty, "T" or
  // "A": both sexes) of a ranking within categories.
  struct RankGroup {
    CString categ;
    CString sexe;
  };
  // The rankings of RankColumn (or RankPoints) for each group in turn, in
  // one pass over the rows with a counter per group: a row of several
  // groups keeps the rank of the last, a row of none keeps its rank cell.
  void RankColumnInGroups(int rankColumn, int valueColumn, const std::vector<RankGroup>& groups,
                          bool keepOrder);
  // RankColumnInGroups for each step in turn, the rows' groups found once.
  struct RankStep {
    int rankColumn;
    int valueColumn;
    bool keepOrder;
  };
  void RankColumnsInGroups(const std::vector<RankStep>& steps, const std::vector<RankGroup>& groups);
  void RankPointsInGroups(int rankColumn, int valueColumn, const std::vector<RankGroup>& groups,
                          bool keepOrder, bool ascending, double tolerance);
  // The groups of the race's categories, in their order: a category open
  // to both sexes ("T") gives its women, then its men.
  static std::vector<RankGroup> CategoryGroups(const CSqlTable& categories);
  // RankColumn by names; nothing when one of them is missing.
  void RankColumnByName(const char* rankColumn, const char* valueColumn, const char* categ,
                        const char* sexe, bool keepOrder);

  // ---- race classification
  void ComputeClassement();
  int32_t ComputeTotalChrono(int row, int nbManches);
  void ComputeCumulTimes();
  int32_t ComputeCumulTimeRow(int row, int nbManches, const CString& activite);
  int32_t ComputeCumulTimeChallenge(int row, int nbManches);
  int32_t ComputeCumulTimeSaut(int row, int nbManches);
  // A positive raw run time with its penalty (negative: a credit). Only a
  // status voids a time; a credit never takes a time below 1 ms.
  static int32_t ApplyRunPenalty(int32_t rawTime, int32_t penalty);
  void SetRunOrder();
  void SetStartOrderRun1();

  // ---- categories
  CSqlTable* GetCategorieBase();
  void SetCategFromAn();
  void ApplyCategFilter();
  // ---- the races of an event
  // The condition that keeps the competitors of a race (a row of Epreuve),
  // as ApplyCategFilter narrows to its category, sex and distance; false
  // for a race whose category its grid does not hold. It loads the race's
  // grid into the database's Categorie table.
  static bool RaceFilter(CBase& base, const CSqlRecord& race, CString& filter);
  // The race (a row of Epreuve) each row of the table belongs to, -1 for
  // none: of the races whose condition it meets, the one naming a distance,
  // then a category, then a sex; among those as narrow, the first. Every
  // split of an event's competitors by race takes this rule.
  static std::vector<int> RacesOfRows(CBase& base, const CSqlTable& table);
  // Runs `work` once for each race of the event whose competitors the
  // table holds, with only that race's rows in the table, the race as the
  // current Epreuve record and its category, sex and distance as the
  // table's own; the rows of no race once more, together. A row belongs to
  // its race by RacesOfRows. When the rows are those of one
  // race (or none), `work` runs once on the table as it is. The rows come
  // back grouped race by race; the current race and the filters as they were.
  void ForEachRace(const std::function<void()>& work);
  // RacesOfRows of the table's own rows as indexes for the work of each
  // race: a row of none under the races' count, every row 0 on a table of
  // one race. Gaps and leaders are taken within a race.
  std::vector<int> RaceOfRows(int* raceCount = nullptr);
  // The qualified of a category saved into another event, placeholders for
  // the places left; false at the first save the database refused.
  bool AssignCategDistance(int anMin, int anMax, const char* sexe, const char* distance,
                           int places, int evenement, int firstBib);
  void AddOrderCateg();
  void AddOrderCategSexe();

  // ---- column presentation and intermediate times
  CString GetFormatTemps();
  void ApplyTimeFormat(const char* format);
  void ApplyDisciplineTimeFormat();
  void SetChronoFormats();
  void SetPointsFormats();
  void SetColumnLabels();
  void LoadInterTime(int point, int evenement, int manche);
  void LoadInterTimes();

  // ---- computed columns (results/ComputedColumns.h holds the dispatch)
  bool AddTimeColumnFamily(const char* time, const char* rank, const char* rankCateg,
                           const char* points, const char* rankPoints, const char* medal);
  bool AddPtsColumnFamily(const char* points, const char* rank, const char* rankCateg);
  void RankFamily(const char* value, const char* rank, const char* rankCateg, bool byPoints);
  // Ranks the value within every category of the race's grid (twice, women
  // then men, in a category open to both); rows of no category keep their
  // rank cell. Times smallest first, points lowest first.
  void RankWithinCategories(const char* rankColumn, const char* valueColumn, bool byPoints);

  // ---- points: the entry, defined here (results/PointsDispatch.cpp); it
  // resolves the five names and hands the positions to the dispatch by
  // activity.
  void ComputePts(const char* time, const char* points, const char* rank, const char* rankPoints,
                  const char* medal, int run);

  // ---- points (defined in points/)
  void ComputePtsByActivity(int time, int points, int rank, int rankPoints, int medal, int run);
  void ComputePtsFromTime(int time, int points);
  void ComputePtsSuperCombined(double factor);
  void ComputeCombiSautJump();
  void ComputeCombiSautTotal();
  void ComputePtsBest(int row);
  // Ski-school tests: points, percentages and medals against the
  // forerunners' base time, written back on the total call; the rank scale
  // of two test disciplines.
  void ComputePtsKle(int time, int points, int rankPoints, int medal, int run);
  void CalculPtsPralon(bool allSexes, bool allCategs, double addend);
  // Star tests: the criteria marks carried by the run time.
  void ComputeCritereZendra();
  void ComputeCritereZdor();
  // Instructor tests: course coefficients and their parameter tables.
  void ComputeEurogerCoeff();
  void ComputeEurotestCoeff();
  // Judged events: the course set-up from the event parameters, the marks
  // of Resultat_Notation, the scores of every level, their ranks (even and
  // odd bibs apart where the course's cut says so), the stages and the
  // race's rank and points. The race is the current record of Epreuve.
  void ComputeNotation();
  void LoadNotation(CSqlTable& courses, const char* format, CBase* base);
  bool ComputeNotationRun(int row, int course, int run, int judges, const char* totalType);
  bool ComputeNotationRunTrimmed(int row, int course, int run, int judges, int n,
                                 const char* totalType);
  bool ComputeNotationCourse(int row, int course, int runs);
  bool ComputeNotationCourseBest(int row, int course, int runs, int n);
  bool ComputeNotationTotal(int row, const CSqlTable& courses);
  bool ComputeNotationTotalBest(int row, const CSqlTable& courses, int n);
  bool RankNotation(bool split, int run, int course);
  bool ComputeNotationStages(const CSqlTable& courses);
  // Challenges: the race's results copied into a challenge event as the
  // challenge race's run, with the grid's points (false, nothing written,
  // when the write failed); the ranking of a challenge over its races.
  bool BuildChallengeResults(int run, int challengeRace, int challengeEvent);
  int BuildTeenAgGrid(const char* categSetting, const char* categ, const char* timeName);
  void ComputeChallengeCombine();
  // Moguls: the stored runs as display columns with their points, and the
  // classification from the run ranks, the last run first.
  void ComputeBosse();

  // Points by place: the race points of the grid "SB_POINT" scaled by the
  // race's applied penalty, for the places up to nine tenths of the
  // finishers; the points of a challenge grid for the overall or category
  // rank (false when the column was there already).
  void ComputePtsByPlace(int time, int points, int rank);
  bool ComputePointClt(const char* grid, bool byCateg);
  // The snowboard penalty scale: the average of the five best list points
  // of the starters, as a scale bounded by the race's level. The table keeps
  // only the rows walked, ordered by list points, with the counted points in
  // "Pts". False when too few started, finished or had list points.
  bool ComputePenaliteSnowboard(int& starters, int& finishers, double& average, double& calculated,
                                double& applied);

  // Jumping points from the jump notes, always into "Pts"; the speed of a
  // speed-run competitor over the section of the race that fits them, one
  // row or every row.
  void ComputePtsSaut(int time);
  void ComputeSpeedSS(int row, int time, int rankPoints, int medal);
  void ComputeSpeedsSS(int time, int rankPoints, int medal);

  // ---- forerunners (points/Ouvreur*.cpp, points/SeasonChallenge.cpp)
  // Qualification runs of run `run`: instructors only (other rows leave
  // the table), their handicaps and percentages behind the base
  // forerunner, "Gr.6" (alpine) or "6.0" (snowboard) for the qualified; the
  // base forerunner and the limit times in the parameter table
  // "@OUVREUR_INFO". A base time of 0 gives no percentages.
  void ComputeOuvreurQualif(int run);
  void ComputeOuvreurQualifSnowboard(int run);
  // The events of the base season whose first race has the level, ordered
  // by code, with the columns of the cached Evenement table.
  std::unique_ptr<CSqlTable> LoadEvenementsNiveau(const char* level);
  // The season classifications: the table becomes one row per forerunner
  // (or, with the school summary, one row per ski school) and next
  // season's list of the discipline is written in one transaction. They
  // read other events and give the database its current event back.
  void ComputeOuvreursAlpins(bool schoolSummary);
  void ComputeOuvreursFond();
  void ComputeOuvreursSnowboard();
  void ComputeOuvreursSkiercross();
  // New forerunners: a handicap in the register (marked "+") for every
  // instructor who earned one and had none, in one transaction; the table
  // becomes the list of every instructor so marked.
  void ComputeNouveauxOuvreursAlpins();
  void ComputeNouveauxOuvreursSnowboard();
  void LoadNouveauxOuvreursAlpins();
  void LoadNouveauxOuvreursSnowboard();
  // Lists read straight from the database (nothing written): the register
  // with the instructors, one season list, the recap of the four lists.
  void LoadOuvreurMoniteur();
  void LoadOuvreurClassement(const char* type, const char* liste);
  void LoadOuvreurRecap(const char* liste);
  // The season challenge lists over the events whose first race is of the
  // regrouping "CHALLENGE".
  void ChallengeParticipants(bool mergeDuplicates);
  void ChallengeAbsences();
  void ChallengeAmendes();
  void ChallengeClassement();

  // ---- ski jumping (results/Jumping.cpp)
  // The jumps of Resultat_Saut as columns of jumps 1 to 4 with their total
  // "Note"; for the jumping disciplines the points become chrono values
  // (a better score a smaller value) and the run and total times.
  void LoadJumpResults();
  void ComputeJumpTotals(int row);
  // Keeps the rows whose first-jump rank is 1 to the number, in order.
  void KeepBestClt1(int starters);

  // ---- speed over the timed sections (results/Speed.cpp)
  // The impulses of the current run into Pulse0..Pulse3 (emptied first, so
  // a competitor keeps nothing of another run), then the speeds.
  void ComputeVitesses();
  void ComputeSpeeds();
  // Section k (1 to 3) of one row: a speed only from both of its impulses.
  void ComputeSectionSpeed(int row, int k);

  // ---- aggregated group ranking (results/AggregatedGroups.cpp)
  // Reads the edition's "Agg_" keys into the settings and the parameter
  // sets, reports (load messages) every set that can take nobody, then
  // aggregates.
  void ComputeAggGroupBy(const CSqlIniFile& edition, const char* section);
  // One row per group, ranked on the sum of its members' values.
  void AggregateGroups();
  // A birth-year bound of kAggNoMin or kAggNoMax admits every year; a sex
  // "T" or "" admits both.
  static constexpr int32_t kAggNoMin = INT32_MIN;
  static constexpr int32_t kAggNoMax = INT32_MAX;
  static bool AggMemberAllowed(int32_t anMin, int32_t anMax, int row, const CSqlTable& table,
                               const char* sexe);
  // The display texts of the columns (ended by -1), each followed by "|".
  static CString GetGroupKey(const CSqlTable& table, const int* columns, int row);
  int32_t AggSumTime(int row);
  double AggSumPoints(int row);

  // ---- school-sport team race (results/TeamRace.cpp)
  // A relay copy of the event with one team per row of the aggregated
  // ranking, in one transaction: false, with nothing written and the
  // reason shown, when any part of it fails.
  bool CreateUnssTeamRace();

  // ---- knock-out heats (results/Heats.cpp; the fixed tables in
  // results/KoSeeding.h)
  // Every round from the seeding rank and the heat places, written back to
  // Resultat_Manche in one transaction, the lanes numbered, the table
  // trimmed and ordered for the current run. False when the field size has
  // no knock-out format (the table as it was), or when the database refused
  // the write-back (nothing written, the reason in the load messages).
  bool ComputeDuels();
  void AssignDuelLanes(int round);
  void AssignSmallFinalLanes(int round);
  int FindDuelRow(int round, int heat, int lane) const;
  int FindLaneRow(int round, int lane) const;
  // Tps_chrono, Rang (the seed) and Index (the row here) of the riders of a
  // round's heats, or of its small final; null when there is none.
  std::unique_ptr<CSqlTable> BuildDuelTable(int round, bool inHeats) const;
  // The seeding of the field size, MEMO when the race's Info says so; empty,
  // with the message shown, for a size without a format.
  std::vector<int> GetKoSeedingTable(int riders);

  // ---- sprint qualification (results/SprintQualif.cpp)
  // Sprint ranks and quota labels from the quotas of run 1, run 2 and the
  // total; with fixCritere the ranks go to Critere of Resultat in one
  // transaction (false, nothing written, the reason in the load messages,
  // when it was refused).
  bool ComputeMancheSprint(int quotaRun1, int quotaRun2, int quotaTotal, bool runsFirst,
                           bool fixCritere);
  // One quota's progress: riders qualified so far, and the rank of the one
  // who filled it (-1 until then).
  struct SprintQuota {
    int quota = 0;
    int count = 0;
    int32_t fillRank = -1;
  };
  void TakeBestRankGroup(int run, CSqlTable& group);
  void RemoveCompetitorsOf(const CSqlTable& other);
  // The rows of the table by Code_coureur.
  using RowsByCode = std::unordered_map<std::string, int>;
  void QualifySprintGroup(const CSqlTable& group, int& counter, int run, SprintQuota& quota,
                          const RowsByCode& rowOf);
  void QualifySprintTotal(SprintQuota& quota, int& counter);

  // ---- qualification and finals (results/QualifFinals.cpp,
  // results/ParallelFinals.cpp)
  // The qualification of Resultat_Qualif and the final standing by stage
  // letter, ranked, with points; false when it was computed already.
  bool ComputeQualifFinal(bool cleanRows);
  void SetFinalFromImport();
  void RemoveUnnamedUnqualified();
  CString GetStageLabel(const char* stage) const;
  void LoadRunTimes(int run);
  // "FINAL", "1/2 FINAL" by the final rank, else by the stage letter
  // against the reference letter (the first met in the computation, which
  // keeps it in `reference`, blank at its start).
  static CString GetParallelStageLabel(const char* stage, int rank, char& reference);
  // The parallel slalom step: qualification runs 101 and 102, their total
  // as run 109, the cascade order of the riders out before the finals.
  void ComputeParallelFinals();

  // ---- club from licence (results/ClubFromLicence.cpp)
  void SetClubFromLicence();

  // ---- run penalties and teams (results/RunPenalties.cpp)
  // The run penalty in milliseconds (negative: a credit); 0 for an activity
  // without penalties. A penalty cell that is a number rather than a text
  // holds a biathlon penalty's bouts as its decimal digits and a telemark
  // penalty's faults as its pairs of digits, counted from the right.
  int32_t GetPenalite(int row, int run);
  static int32_t GetPenaliteTirValue(const char* setting, int run);
  int32_t GetPenaliteBiathlon(int row, int run);
  int32_t GetPenaliteTelemark(int row, int run);
  void LoadTeamMembers();
  int32_t GetPenaliteEquipe(int row);
  int32_t GetPenaliteRelaisBiathlon(int row);

  // ---- time bonus, handicap and compensated times (results/TimeCorrections.cpp)
  // Takes the women's bonus off the raw run times as loaded, so that a later
  // classification of the same table takes it once only.
  void ApplyWomenBonus();
  void ComputeHandiTime();
  void ComputeHandiTimeRow(int row, int run);
  void ComputeTempsCompense();
  // The year ages are counted at: the event's season, else the year of its
  // first day, else the base season.
  int GetReferenceYear() const;

  // ---- gap columns (results/GapColumns.cpp)
  bool AddEcartColumn(const char* time, const char* gap);
  bool AddEcartCategColumn(const char* time, const char* gap);
  bool ComputeEcartAbs();
  bool AddEcartPourcentageColumn(const char* gap, const char* time);
  bool AddHeureDepartEcartColumn(const char* gap, const char* start);

  // ---- best and worst runs (results/BestRuns.cpp)
  bool ComputeBestTime(bool recompute);
  bool ComputeWorstTime();
  bool ComputeDiffBestWorstTime();
  bool ComputeBest2Time();
  bool ComputeBest3Time();
  bool ComputeBestPts();
  bool ComputeBest2Pts();
  bool ComputeBest3Pts();
  void ComputeTimeSkiBiathlon();
  void ComputeTimeSkiBiathlonRun(int run);
  int CountBiathlonMisses(int row, int run);

  // ---- relay passages and cascade (results/Passages.cpp)
  bool ComputePassageTimes();
  bool ComputePassageFromImpulses();
  bool ComputeCascadeTime(int firstRun, int lastRun);

  // ---- competitor information (results/CompetitorInfo.cpp)
  bool AddLabelCateg();
  bool AddLabelComite();
  bool AddLabelClub();
  void AddClassementPts(const char* column);
  void AddClassementClt(const char* column);
  void AddClassementPen(const char* column);
  bool ComputeAge(bool recompute);

  // ---- Nordic combined (results/NordicCombined.cpp)
  void ComputeCnFondTime();
  void ComputeCnSautTime();
  bool ComputePointSautMassStartCn();

  // ---- intermediate times, scores, groups, runs completed
  // (results/InterColumns.cpp, results/RaceScores.cpp)
  void InitInter(int run);
  void InitInterColumns(int run, int points, const char* suffix);
  bool ComputeNote();
  bool ComputePerf();
  bool ComputePointOpen();
  bool ComputeVitesse();
  bool ComputeGroupClt(const char* rank, const char* group, const char* value);
  void ComputeRunOk();

  // ---- fixing results into the database (results/FixResults.cpp)
  // Every row's official result in one transaction: false, with nothing
  // written, when a statement failed (the engine's text says which).
  bool FixOfficiel();
  bool FixClt(int row, int value, const char* column);
  bool FixBestTimeToTotal(int row);

  // A numeric cell as a real whatever its type (0 for a text or no cell).
  static double NumberAt(const CSqlTable& table, int column, int row);
  // A time cell in milliseconds, 0 for a null or missing cell.
  static int32_t TimeAt(const CSqlTable& table, int column, int row);

  // Adds a line to the load messages.
  void AddLoadMessage(const CString& line);

 private:
  // The row helpers on columns found once by the caller (-1 when absent).
  void SetIdentiteAt(int row, int nom, int prenom, int identite);
  void SetCodeOrigineReduitAt(int row, int coureur, int origine, int reduit);
  // The run columns of the classification, found once for all rows.
  struct RunColumns {
    int nbManches = 0;
    // Indexed by run number, 1 to nbManches.
    std::vector<int> tpsChrono, tps, rang;
    int totalChrono = -1, total = -1;
    // The two runs of a jump, found whatever the run count.
    int sautChrono1 = -1, sautChrono2 = -1, sautTps1 = -1, sautTps2 = -1;
  };
  RunColumns FindRunColumns(int nbManches) const;
  // The classification of the rows as one race.
  void ClassifyRace();
  struct JumpColumns;
  JumpColumns FindJumpColumns() const;
  void ComputeJumpTotals(int row, const JumpColumns& columns);
  // The aggregation's lookups, built once per computation.
  struct AggContext;
  bool AggTakeMembers(AggContext& context, int set);
  bool AggCopyMember(AggContext& context, int set, int member, int candidateRow);
  // The member columns that the sums read, set by set, member by member
  // (-1 where a member has no column).
  std::vector<int> AggValueColumns() const;
  // Keeps the rows listed first in their order and removes the others.
  void RemoveRowsAtEnd(std::vector<int> kept, const std::vector<int>& dropped);
  int32_t ComputeTotalChrono(int row, const RunColumns& columns);
  int32_t ComputeCumulTimeRow(int row, const RunColumns& columns, const CString& activite);
  int32_t ComputeCumulTimeChallenge(int row, const RunColumns& columns);
  int32_t ComputeCumulTimeSaut(int row, const RunColumns& columns);
  // Appends a copy of every Resultat_Manche column for the run, named and
  // labelled with the run number appended, when it is not there yet.
  void AddRunColumns(const CSqlTable& manches, const CString& run);

  struct PenaltyPlan;
  const PenaltyPlan& PenaltyPlanFor(int run);

  // True when the row has a time (or a status) in one of its runs.
  bool HasRunTime(int row, const RunColumns& columns) const;

  CBase* m_base = nullptr;
  HWND m_hwnd = nullptr;
  bool m_keepTotals = false;
  // The penalty settings of a run, read once per run and column layout:
  // the plan last used, and one per run (the classification alternates the
  // runs row by row).
  std::shared_ptr<PenaltyPlan> m_penaltyPlan;
  std::vector<std::shared_ptr<PenaltyPlan>> m_penaltyPlans;
  CString m_loadMessages;
  int32_t m_nbProblems = 0;
  bool m_loadFailed = false;
  CString m_fixError;
};
