// The competitor tools on SQLite, driven in their dialog as a person does:
// the federation's "Mise à Jour Totale" over 2,000 competitors, and once
// over 5,000 and 50,000 for its growth with the event's size (nations,
// committees, clubs and addresses, birth years, categories, points and
// licence validity), and the competitor text file exported then imported
// back into the emptied event for 5,000 competitors with two runs. Each
// beside a raw floor in the same run (thread CPU time) that does the same
// reads and writes through the sqlite3 API in one transaction, with the
// database's own synchronisation. Counters: "<tool>_ms", "<tool>_floor_ms"
// and "ratio" (the tool's time over its floor's). The import's memory, for
// a file of 50,000 competitors: what it held at its peak less the entries
// that the entry dialog reloads and keeps after it ("held_mb"), beside the
// file's size ("raw_mb"); of it, what the reload of the same rows alone
// holds at its peak beyond them ("reload_held_mb": the database's sort of
// the list, the table's growth), and so what the import holds of its own
// ("own_held_mb").
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchDatabases.h"
#include "bench/RawClassify.h"
#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/ScriptedInput.h"

namespace {

std::string N(long long i) { return std::to_string(i); }

// Event 1 (alpine, two runs, list 27) with its category grid and the
// competitors; for each a licensee, his club of the season, his club, his
// address and his list points; every competitor timed in both runs.
void FillEvent(sqlite3* db, int competitors) {
  Exec(db, "Begin");
  Exec(db, "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison, Code_liste) "
           "Values (1, 'Bench', 'ALP', 'VSN', '2027', 27)");
  Exec(db, "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) "
           "Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 2)");
  int order = 0;
  for (int year = 1990; year <= 2014; year += 4)
    Exec(db, "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
             "An_min, An_max, Sexe) Values ('ALP', 'VSN', '2027', 'G', 'C" + N(year) + "', 'C', " + N(++order) +
                 ", 'C', " + N(year) + ", " + N(year + 3) + ", 'T')");
  for (int i = 0; i < competitors; ++i) {
    const std::string code = "'" + BenchCode(i) + "'", matric = N(100000 + i);
    Exec(db, "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Comite, Club) "
             "Values (1, " + code + ", " + N(i + 1) + ", 'NOM" + N(i) + "', 'Prenom', '" + (i % 2 ? "M" : "F") +
                 "', 1980, '99', 'OLD')");
    Exec(db, "Insert Into Coureur (Code_coureur, Code_nation, Code_comite, Code_club, Date_validite, Dir_lic, "
             "Naissance) Values (" + code + ", 'FRA', 'MB', '" + N(i % 300) + "', '2020-01-01', 1, '" +
                 N(1990 + i % 25) + "-03-12')");
    Exec(db, "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (" + matric +
             ", '2027', 'SC " + N(i % 300) + "', 'DA')");
    Exec(db, "Insert Into Coureur_Adresse (Code_coureur, Adresse1, Code_postal, Ville, Tel_portable, Email) Values (" +
             code + ", '" + N(i) + " rue du Col', '38880', 'Autrans', '0611', 'x" + N(i) + "@y.fr')");
    Exec(db, "Insert Into Classement_Coureur (Type_Classement, Code_liste, Code_coureur, Pts) Values ('FAU', 27, " +
             code + ", " + N(10 + i % 500) + ".25)");
    for (int m = 1; m <= 2; ++m)
      Exec(db, "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, " +
                   code + ", " + N(m) + ", " + N(60000 + (i * 37 + m * 11) % 9000 * 10) + ")");
  }
  for (int c = 0; c < 300; ++c)
    Exec(db, "Insert Into Club (Matric, Nom_reduit) Values (" + N(c) + ", 'CLUB " + N(c) + "')");
  Exec(db, "Commit");
}

// The competitor entry dialog of the event and its tools dialog, opened as
// a person does (F12), with `act` run inside it.
void InTools(CBase& base, ScriptedUser& user, const std::function<void(COutilsConcur&, DialogDriver&)>& act) {
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    DialogDriver d(w);
    user.ExpectDialog("Gestion des Concurrents / Outils", [&](HWND tools) {
      DialogDriver t(tools);
      act(*static_cast<COutilsConcur*>(CWnd::FromHandlePermanent(tools)), t);
      t.Press(VK_ESCAPE);
    });
    d.Press(VK_F12);
    d.Press(VK_ESCAPE);
  });
  CConcur dialog(nullptr, &base);
  dialog.DoModal();
}

CBase& OpenBase(CBase& base, CSqlEngine* engine) {
  engine->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  base.SetCodeSaisonBase("2027");
  return base;
}

// The floor's reads: each column of the statement's rows as texts.
std::vector<std::vector<std::string>> Read(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) abort();
  std::vector<std::vector<std::string>> rows;
  const int n = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < n; ++c) {
      const unsigned char* text = sqlite3_column_text(s, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  return rows;
}

// A prepared statement run once for each row of texts (an empty text null).
void WriteRows(sqlite3* db, const char* sql, const std::vector<std::vector<std::string>>& rows) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) abort();
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c)
      if (row[c].empty())
        sqlite3_bind_null(s, static_cast<int>(c) + 1);
      else
        sqlite3_bind_text(s, static_cast<int>(c) + 1, row[c].c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) abort();
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

// The floor of the total update: the event's competitors, then each
// reference table read once for their codes, the new values worked out in
// maps, and each update's rows written by a prepared statement, all in one
// transaction.
void TotalUpdateFloor(sqlite3* db) {
  Exec(db, "Begin");
  const auto entries = Read(db, "Select Code_coureur, Sexe From Resultat Where Code_evenement = 1");
  const std::string in = " In (Select Code_coureur From Resultat Where Code_evenement = 1)";
  std::unordered_map<std::string, std::vector<std::string>> licensee, season, address, points;
  for (auto& r : Read(db, "Select Code_coureur, Code_nation, Code_comite, Code_club, Date_validite, Dir_lic, "
                          "Naissance From Coureur Where Code_coureur" + in))
    licensee.emplace(r[0], r);
  for (auto& r : Read(db, "Select 'VSN' || Matric, Nom_club, Code_comite From Coureur_Equipe Where Code_saison = "
                          "'2027' And 'VSN' || Matric" + in))
    season.emplace(r[0], r);
  std::unordered_map<std::string, std::string> clubs;
  for (auto& r : Read(db, "Select Matric, Nom_reduit From Club")) clubs.emplace(r[0], r[1]);
  for (auto& r : Read(db, "Select Code_coureur, Adresse1, Adresse2, Adresse3, Code_postal, Ville, Pays, Tel_bureau, "
                          "Tel_portable, Fax, Email From Coureur_Adresse Where Code_coureur" + in))
    address.emplace(r[0], r);
  for (auto& r : Read(db, "Select Code_coureur, Pts From Classement_Coureur Where Type_Classement = 'FAU' And "
                          "Code_liste = 27 And Code_coureur" + in))
    points.emplace(r[0], r);
  const auto grid = Read(db, "Select Code, An_min, An_max From Categorie Where Code_grille = 'G' And Type = 'C' "
                             "Order By Ordre");
  std::vector<std::vector<std::string>> nations, comites, clubRows, addresses, years, categs, pts, marks;
  for (const auto& e : entries) {
    const std::string& code = e[0];
    auto l = licensee.find(code);
    if (l == licensee.end()) continue;
    nations.push_back({"FRA", code});
    auto s = season.find(code);
    comites.push_back({s != season.end() && !s->second[2].empty() ? s->second[2] : l->second[2], code});
    auto c = clubs.find(l->second[3]);
    clubRows.push_back({s != season.end() ? s->second[1] : c != clubs.end() ? c->second : "", "", code});
    auto a = address.find(code);
    if (a != address.end()) addresses.push_back(a->second);
    const std::string year = l->second[6].substr(0, 4);
    years.push_back({year, code});
    std::string categ;
    for (const auto& g : grid)
      if (std::atoi(g[1].c_str()) <= std::atoi(year.c_str()) && std::atoi(year.c_str()) <= std::atoi(g[2].c_str())) {
        categ = g[0];
        break;
      }
    categs.push_back({categ, year, code});
    auto p = points.find(code);
    pts.push_back({p != points.end() ? p->second[1] : "", code});
    marks.push_back({l->second[4] < "2026-10-01" ? "D" : "", code});
  }
  const char* where = " Where Code_evenement = 1 And Code_coureur = ?";
  WriteRows(db, (std::string("Update Resultat Set Nation = ?") + where).c_str(), nations);
  WriteRows(db, (std::string("Update Resultat Set Comite = ?") + where).c_str(), comites);
  WriteRows(db, (std::string("Update Resultat Set Club = ?, Centre = ?") + where).c_str(), clubRows);
  std::vector<std::vector<std::string>> codes;
  for (const auto& a : addresses) codes.push_back({a[0]});
  WriteRows(db, "Delete From Resultat_Adresse Where Code_evenement = 1 And Code_coureur = ?", codes);
  WriteRows(db, "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Adresse2, Adresse3, Code_postal, "
                "Ville, Pays, Tel, Tel_portable, Fax, Email) Values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            addresses);
  WriteRows(db, (std::string("Update Resultat Set An = ?") + where).c_str(), years);
  WriteRows(db, (std::string("Update Resultat Set Categ = ?, An = ?") + where).c_str(), categs);
  WriteRows(db, (std::string("Update Resultat Set Point = ?") + where).c_str(), pts);
  WriteRows(db, (std::string("Update Resultat Set Modif_manuel = ?") + where).c_str(), marks);
  Exec(db, "Commit");
}

// What every round starts from: the competitors as entered, no address.
void ResetEntries(sqlite3* db) {
  Exec(db, "Update Resultat Set Nation = null, Comite = '99', Club = 'OLD', Centre = null, An = 1980, Categ = null, "
           "Point = null, Modif_manuel = null");
  Exec(db, "Delete From Resultat_Adresse");
}

void BM_ToolsTotalUpdateSqlite(benchmark::State& state) {
  const int kCompetitors = static_cast<int>(state.range(0));
  SqliteBench bench("nivalo_outils_bench");
  sqlite3* db = bench.db();
  FillEvent(db, kCompetitors);
  CBase base;
  OpenBase(base, bench.engine());
  ScriptedUser user;
  UserInterface* previous = SetCurrentUser(&user);
  double tool = 0, floor = 0;
  InTools(base, user, [&](COutilsConcur& o, DialogDriver& d) {
    for (auto _ : state) {
      ResetEntries(db);
      o.Concur()->ReloadGrid();
      user.ExpectMenu(255).Expect(IDYES, "Confirmation Mise");
      Stopwatch watch;
      d.Press(VK_F2);
      tool += LapMs(watch.Elapsed(), false);
      // The tool did the whole work, or the figures would mean nothing.
      if (Read(db, "Select Count(*) From Resultat Where Modif_manuel = 'D' And Categ Is Not Null And Point Is Not "
                   "Null And Club Like 'SC %'")[0][0] != N(kCompetitors) ||
          Read(db, "Select Count(*) From Resultat_Adresse")[0][0] != N(kCompetitors))
        abort();
      ResetEntries(db);
      watch.Restart();
      TotalUpdateFloor(db);
      floor += LapMs(watch.Elapsed(), false);
    }
  });
  SetCurrentUser(previous);
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = tool / n;
  state.counters["update_floor_ms"] = floor / n;
  state.counters["ratio"] = tool / floor;
}
BENCHMARK(BM_ToolsTotalUpdateSqlite)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The growth with the event's size: at most 12 times from 5,000 to 50,000.
// On this shared machine one round swings by a third from the next, at
// either size and in the same process, so three are averaged at each.
BENCHMARK(BM_ToolsTotalUpdateSqlite)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToolsTotalUpdateSqlite)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A time in hundredths as the exported file writes it, and back.
std::string TimeText(int32_t ms) {
  if (ms < 1) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%02d", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
  return text;
}
std::string TimeValue(const std::string& text) {
  int minutes = 0, seconds = 0, hundredths = 0;
  if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) return "";
  return N(minutes * 60000LL + seconds * 1000LL + hundredths * 10LL);
}

// The floor of the export: the race classified as the table's raw floor
// does, its lines written with the same fields.
void ExportFloor(sqlite3* db, const std::string& path) {
  RawClassified race;
  RawLoadAndClassify(db, &race);
  const RawTable& e = race.entries;
  const char* const columns[] = {"Code_coureur", "Sexe",   "Nom",    "Prenom", "An",     "Dossard",
                                 "Nation",       "Comite", "Club",   "Groupe", "Equipe", "Point",
                                 "Critere",      "Categ",  "Distance"};
  std::vector<int> at;
  for (const char* c : columns) at.push_back(e.Column(c));
  auto text = [&](int r, int c) -> std::string {
    if (c < 0 || e.nulls[r * e.names.size() + c]) return "";
    switch (e.kinds[c]) {
      case RawTable::kInt: return N(e.Int(r, c));
      case RawTable::kDouble: return std::to_string(e.doubles[r * e.counts[RawTable::kDouble] + e.slot[c]]);
      default: return e.TextAt(r, c);
    }
  };
  auto rank = [&](int r, int v) { return N(race.ranks[(static_cast<size_t>(r) * 6 + v) * 2]); };
  std::ofstream out(path, std::ios::binary);
  out << "# Code Coureur|...|\r\n";
  for (int r = 0; r < e.rows; ++r) {
    std::string line;
    for (int f = 0; f < 5; ++f) line += text(r, at[f]) + "|";
    line += "|||||||";  // the address
    for (size_t f = 5; f < at.size(); ++f) line += text(r, at[f]) + "|";
    const int32_t* v = &race.values[static_cast<size_t>(r) * 6];
    for (int m = 0; m < 2; ++m) line += TimeText(v[m]) + "||" + TimeText(v[2 + m]) + "|" + rank(r, 2 + m) + "|";
    line += TimeText(v[5]) + "|" + rank(r, 5) + "|" + std::to_string(race.points[r * 3 + 2]) + "|\r\n";
    out << line;
  }
}

// The floor of the import: the lines read back and split, their
// competitors and runs inserted by prepared statements in one transaction.
void ImportFloor(sqlite3* db, const std::string& path) {
  Exec(db, "Begin");
  std::vector<std::vector<std::string>> competitors, runs;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::vector<std::string> fields;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    fields.clear();
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '|' || line[i] == '\r') {
        fields.emplace_back(line, start, i - start);
        start = i + 1;
      }
    std::vector<std::string> c = {fields[0], fields[1], fields[2], fields[3], fields[4]};
    for (size_t f = 12; f < 22; ++f) c.push_back(fields[f]);
    competitors.push_back(std::move(c));
    for (int m = 0; m < 2; ++m) runs.push_back({fields[0], N(m + 1), TimeValue(fields[22 + 4 * m]), fields[23 + 4 * m]});
  }
  WriteRows(db, "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, Nom, Prenom, An, Dossard, Nation, Comite, "
                "Club, Groupe, Equipe, Point, Critere, Categ, Distance) Values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)",
            competitors);
  WriteRows(db, "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Penalite) "
                "Values (1, ?, ?, ?, ?)",
            runs);
  Exec(db, "Commit");
}

// The event's rows as the import leaves them, for the floor to start from the same.
void EmptyEvent(sqlite3* db) {
  for (const char* t : {"Resultat", "Resultat_Adresse", "Resultat_Manche"})
    Exec(db, std::string("Delete From ") + t + " Where Code_evenement = 1");
}

void BM_ToolsExportImportSqlite(benchmark::State& state) {
  constexpr int kCompetitors = 5000;
  SqliteBench bench("nivalo_outils_file_bench");
  sqlite3* db = bench.db();
  FillEvent(db, kCompetitors);
  CBase base;
  OpenBase(base, bench.engine());
  const std::string path = std::filesystem::temp_directory_path() / ("nivalo_outils_" + N(getpid()) + ".txt");
  const std::string floorPath = path + ".floor";
  // The rows of the event, to put back before each round.
  Exec(db, "Create Temp Table Saved_Resultat As Select * From Resultat");
  Exec(db, "Create Temp Table Saved_Manche As Select * From Resultat_Manche");
  auto restore = [&] {
    EmptyEvent(db);
    Exec(db, "Insert Into Resultat Select * From Saved_Resultat");
    Exec(db, "Insert Into Resultat_Manche Select * From Saved_Manche");
  };
  ScriptedUser user;
  UserInterface* previous = SetCurrentUser(&user);
  double tool = 0, floor = 0;
  InTools(base, user, [&](COutilsConcur& o, DialogDriver& d) {
    for (auto _ : state) {
      restore();
      o.Concur()->ReloadGrid();
      user.ExpectDialog("Exportation des Concurrents", [&](HWND w) {
        DialogDriver f(w);
        f.TypeInto(IDC_FILE_NAME, path.c_str());
        f.Click(IDOK);
      });
      Stopwatch watch;
      d.Press(VK_F12);
      const Stopwatch::Lap exported = watch.Elapsed();
      EmptyEvent(db);
      watch.Restart();
      o.ImportFile(path.c_str());
      tool += LapMs(exported, false) + LapMs(watch.Elapsed(), false);
      if (Read(db, "Select Count(*) From Resultat_Manche Where Tps_chrono > 0")[0][0] != N(2 * kCompetitors)) abort();
      restore();
      watch.Restart();
      ExportFloor(db, floorPath);
      const Stopwatch::Lap floorExported = watch.Elapsed();
      EmptyEvent(db);
      watch.Restart();
      ImportFloor(db, floorPath);
      floor += LapMs(floorExported, false) + LapMs(watch.Elapsed(), false);
      if (Read(db, "Select Count(*) From Resultat_Manche Where Tps_chrono > 0")[0][0] != N(2 * kCompetitors)) abort();
    }
  });
  SetCurrentUser(previous);
  std::remove(path.c_str());
  std::remove(floorPath.c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["file_ms"] = tool / n;
  state.counters["file_floor_ms"] = floor / n;
  state.counters["ratio"] = tool / floor;
}
BENCHMARK(BM_ToolsExportImportSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToolsImportMemorySqlite(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  SqliteBench bench("nivalo_outils_import_bench");
  sqlite3* db = bench.db();
  FillEvent(db, competitors);
  CBase base;
  OpenBase(base, bench.engine());
  const std::string path = std::filesystem::temp_directory_path() / ("nivalo_import_" + N(getpid()) + ".txt");
  ScriptedUser user;
  double peakMb = 0, keptMb = 0, importMs = 0, rawMb = 0, reloadMb = 0;
  InTools(base, user, [&](COutilsConcur& o, DialogDriver& d) {
    user.ExpectDialog("Exportation des Concurrents", [&](HWND w) {
      DialogDriver f(w);
      f.TypeInto(IDC_FILE_NAME, path.c_str());
      f.Click(IDOK);
    });
    d.Press(VK_F12);
    std::error_code error;
    rawMb = static_cast<double>(std::filesystem::file_size(path, error)) / (1024.0 * 1024.0);
    if (error) {
      state.SkipWithError("the export wrote no file");
      return;
    }
    for (auto _ : state) {
      EmptyEvent(db);
      o.Concur()->ReloadGrid();
      const MemoryMark memory;
      Stopwatch watch;
      o.ImportFile(path.c_str());
      importMs = watch.Elapsed().cpu * 1e3;
      peakMb = memory.HeldMb();
      keptMb = memory.KeptMb();
      if (Read(db, "Select Count(*) From Resultat_Manche Where Tps_chrono > 0")[0][0] != N(2 * competitors)) abort();
    }
    EmptyEvent(db);
    o.Concur()->ReloadGrid();
    ImportFloor(db, path);
    const MemoryMark reload;
    o.Concur()->ReloadGrid();
    reloadMb = reload.HeldMb() - reload.KeptMb();
  });
  std::remove(path.c_str());
  state.counters["import_ms"] = importMs;
  state.counters["peak_mb"] = peakMb;
  state.counters["kept_mb"] = keptMb;
  state.counters["held_mb"] = peakMb - keptMb;
  state.counters["raw_mb"] = rawMb;
  state.counters["held_over_raw"] = (peakMb - keptMb) / rawMb;
  state.counters["reload_held_mb"] = reloadMb;
  state.counters["own_held_mb"] = peakMb - keptMb - reloadMb;
}
BENCHMARK(BM_ToolsImportMemorySqlite)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
