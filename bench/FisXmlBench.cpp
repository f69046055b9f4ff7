// Writing the FIS XML results file of a race of 5,000 competitors with two
// runs (computing its results, building the document, saving it), and
// reading it back into a new event of the SQLite database, beside floors
// doing the same work in the same run (thread CPU time): the write's floor
// computes the race as the table's raw floor does and writes the same
// elements by a plain loop with the same escaping; the read's floor parses the file with expat
// and inserts the same rows with prepared statements in one transaction,
// then the list points. Counters: "write_ms", "read_ms", their floors,
// "write_ratio", "read_ratio" and "ratio", the road over its floors.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Stopwatch.h"
#include "bench/BenchSqlite.h"
#include "bench/RawClassify.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

// One alpine race of two runs with `competitors` entries, a few statuses.
class FisDatabase {
 public:
  explicit FisDatabase(int competitors) {
    char folder[] = "/tmp/nivalo-fis-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    m_engine = OpenBenchDatabase(m_folder + "/race.db", &m_db);
    Exec(m_db, "Begin");
    Exec(m_db, "Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_liste) "
               "Values (1, 'Bench', 'Station', 'ALP', 'VSN', '2027', 27)");
    Exec(m_db, "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
               "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, "
               "Fichier_transfert) Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 2, '2027/01/16', 'X1')");
    Exec(m_db, "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Code_international, "
               "Format_temps, Facteur_f) Values ('ALP', 'VSN', '2027', 'GS', 'GS', '[P10]%-1m%2s.%2f', 1010)");
    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
                       "Nation, Comite, Club) Values (1, ?, ?, ?, 'Pr\xE9nom', ?, ?, 'FRA', 'MB', 'Club')",
                       -1, &entry, nullptr);
    sqlite3_stmt* run = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                       "Values (1, ?, ?, ?)",
                       -1, &run, nullptr);
    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < competitors; ++i) {
      const std::string code = "VSN" + std::to_string(100000 + i);
      const std::string nom = "NOM" + std::to_string(next() % 5000);
      sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(entry, 2, i + 1);
      sqlite3_bind_text(entry, 3, nom.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(entry, 4, next() % 2 ? "F" : "M", -1, SQLITE_STATIC);
      sqlite3_bind_int(entry, 5, 1990 + static_cast<int>(next() % 20));
      sqlite3_step(entry);
      sqlite3_reset(entry);
      for (int m = 1; m <= 2; ++m) {
        int time = 60000 + static_cast<int>(next() % 2000) * 10;
        if (next() % 50 == 0) time = -500;
        sqlite3_bind_text(run, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(run, 2, m);
        sqlite3_bind_int(run, 3, time);
        sqlite3_step(run);
        sqlite3_reset(run);
        if (time < 0) break;
      }
    }
    sqlite3_finalize(entry);
    sqlite3_finalize(run);
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    m_engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
  }

  ~FisDatabase() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  CBase& base() { return *m_base; }
  sqlite3* db() const { return m_db; }
  std::string file(const char* name) const { return m_folder + "/" + name; }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;  // owned by the registry
  std::unique_ptr<CBase> m_base;
};

// ---- the floors: the same work without the system's layers.


// The same escaping as the document's texts: the five markup characters as
// entities, control characters as blanks, the text in UTF-8.
void AppendEscaped(std::string& out, const std::string& cp1252) {
  for (char c : cp1252::ToUtf8(cp1252)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
    }
  }
}

void Element(std::string& out, const char* name, const std::string& text) {
  out += "\n<";
  out += name;
  out += '>';
  AppendEscaped(out, text);
  out += "</";
  out += name;
  out += '>';
}

std::string Hundredths(int ms) {
  if (ms <= 0) return ms == -500 ? "DNF" : "";
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%02d", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
  return text;
}

const char* Text(sqlite3_stmt* s, int c) {
  const unsigned char* t = sqlite3_column_text(s, c);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// The write's floor: the race computed as the table's floor computes it
// (rows read raw, every time ranked overall and by category and sex, the
// points), then the same elements of every competitor, in the order of
// their totals, written by a plain loop with the same escaping.
size_t FloorWrite(sqlite3* db, const std::string& path) {
  RawClassified race;
  RawLoadAndClassify(db, &race);
  const RawTable& t = race.entries;
  const int code = t.Column("Code_coureur"), dossard = t.Column("Dossard"), nom = t.Column("Nom"),
            prenom = t.Column("Prenom"), sexe = t.Column("Sexe"), an = t.Column("An"), nation = t.Column("Nation"),
            comite = t.Column("Comite"), club = t.Column("Club");
  constexpr int kValues = 6, kTps1 = 2, kTps2 = 3, kTps = 5;
  std::vector<int> order(t.rows);
  for (int r = 0; r < t.rows; ++r) order[r] = r;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int64_t ka = TimeKey(race.values[a * kValues + kTps]), kb = TimeKey(race.values[b * kValues + kTps]);
    return ka != kb ? ka < kb : t.Int(a, dossard) < t.Int(b, dossard);
  });
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Fisresults>\n<AL_race>\n<AL_classified>";
  char number[32];
  for (int r : order) {
    const int32_t total = race.values[r * kValues + kTps];
    out += total > 0 ? "\n<AL_ranked Status=\"QLF\">" : "\n<AL_notranked Status=\"DNF\">";
    if (total > 0) Element(out, "Rank", std::to_string(race.ranks[(r * kValues + kTps) * 2]));
    Element(out, "Bib", std::to_string(t.Int(r, dossard)));
    const std::string& c = t.TextAt(r, code);
    out += "\n<Competitor>\n<Fiscode VSN_Origine=\"";
    AppendEscaped(out, c.substr(0, 3));
    out += "\">";
    AppendEscaped(out, c.size() > 3 ? c.substr(3) : std::string());
    out += "</Fiscode>";
    Element(out, "Lastname", t.TextAt(r, nom));
    Element(out, "Firstname", t.TextAt(r, prenom));
    out += t.TextAt(r, sexe) == "F" ? "\n<Sex Sex=\"L\"/>" : "\n<Sex Sex=\"M\"/>";
    Element(out, "Nation", t.TextAt(r, nation));
    Element(out, "Yearofbirth", std::to_string(t.Int(r, an)));
    Element(out, "VSN_Comite", t.TextAt(r, comite));
    Element(out, "VSN_Club", t.TextAt(r, club));
    out += "\n</Competitor>\n<AL_result>";
    Element(out, "Timerun1", Hundredths(race.values[r * kValues + kTps1]));
    Element(out, "Timerun2", Hundredths(race.values[r * kValues + kTps2]));
    Element(out, "VSN_Timerun1", Hundredths(race.values[r * kValues + kTps1]));
    Element(out, "VSN_Timerun2", Hundredths(race.values[r * kValues + kTps2]));
    Element(out, "Totaltime", Hundredths(total));
    std::snprintf(number, sizeof number, "%.2f", race.points[r * 3 + 2]);
    Element(out, "Racepoints", total > 0 ? number : "");
    out += "\n</AL_result>";
    out += total > 0 ? "\n</AL_ranked>" : "\n</AL_notranked>";
  }
  out += "\n</AL_classified>\n</AL_race>\n</Fisresults>";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
  return static_cast<size_t>(t.rows);
}

// The read's floor: the file parsed with expat, each competitor's texts
// gathered (back in the system's character set) and its row and runs
// inserted with prepared statements in one transaction, then each row's
// list points written by one prepared update, as the import does.
struct ReadFloor {
  sqlite3* db = nullptr;
  sqlite3_stmt* resultat = nullptr;
  sqlite3_stmt* manche = nullptr;
  sqlite3_stmt* point = nullptr;
  std::unordered_map<std::string, std::string> fields;
  std::string text, origine;
  bool inCompetitor = false;
  int rows = 0;
};

int Ms(const std::string& t) {
  int m = 0, sec = 0, h = 0;
  if (std::sscanf(t.c_str(), "%d:%d.%d", &m, &sec, &h) == 3) return (m * 60 + sec) * 1000 + h * 10;
  return t.empty() ? 0 : -500;
}

void ReadStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& f = *static_cast<ReadFloor*>(data);
  f.text.clear();
  if (std::strstr(name, "ranked")) {
    f.inCompetitor = true;
    f.fields.clear();
  } else if (!std::strcmp(name, "Fiscode") || !std::strcmp(name, "Sex")) {
    for (int i = 0; attributes[i]; i += 2) f.fields[attributes[i]] = cp1252::FromUtf8(attributes[i + 1]);
  }
}

void ReadText(void* data, const XML_Char* text, int length) { static_cast<ReadFloor*>(data)->text.append(text, length); }

void ReadEnd(void* data, const XML_Char* name) {
  auto& f = *static_cast<ReadFloor*>(data);
  if (!f.inCompetitor) return;
  if (!std::strstr(name, "ranked")) {
    f.fields[name] = cp1252::FromUtf8(f.text);
    f.text.clear();
    return;
  }
  f.inCompetitor = false;
  const std::string code = f.fields["VSN_Origine"] + f.fields["Fiscode"];
  auto bind = [](sqlite3_stmt* s, int i, const std::string& v) {
    if (v.empty())
      sqlite3_bind_null(s, i);
    else
      sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT);
  };
  bind(f.resultat, 1, code);
  bind(f.resultat, 2, f.fields["Bib"]);
  bind(f.resultat, 3, f.fields["Lastname"]);
  bind(f.resultat, 4, f.fields["Firstname"]);
  bind(f.resultat, 5, f.fields["Sex"] == "L" ? "F" : "M");
  bind(f.resultat, 6, f.fields["Yearofbirth"]);
  bind(f.resultat, 7, f.fields["Nation"]);
  bind(f.resultat, 8, f.fields["VSN_Comite"]);
  bind(f.resultat, 9, f.fields["VSN_Club"]);
  bind(f.resultat, 10, f.fields["Rank"]);
  sqlite3_bind_int(f.resultat, 11, Ms(f.fields["Totaltime"]));
  bind(f.resultat, 12, f.fields["Racepoints"]);
  sqlite3_step(f.resultat);
  sqlite3_reset(f.resultat);
  for (int m = 1; m <= 2; ++m) {
    const std::string& run = f.fields[m == 1 ? "Timerun1" : "Timerun2"];
    if (run.empty()) continue;
    bind(f.manche, 1, code);
    sqlite3_bind_int(f.manche, 2, m);
    sqlite3_bind_int(f.manche, 3, Ms(run));
    sqlite3_step(f.manche);
    sqlite3_reset(f.manche);
  }
  ++f.rows;
}

int FloorRead(sqlite3* db, const std::string& path) {
  std::string bytes;
  Files::ReadAll(path.c_str(), bytes);
  ReadFloor f;
  f.db = db;
  Exec(db, "Begin");
  sqlite3_prepare_v2(db,
                     "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Nation, "
                     "Comite, Club, Clt, Tps, Pts) Values (1000, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &f.resultat, nullptr);
  sqlite3_prepare_v2(db,
                     "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Tps) "
                     "Values (1000, ?, ?, ?, ?3)",
                     -1, &f.manche, nullptr);
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &f);
  XML_SetElementHandler(p, ReadStart, ReadEnd);
  XML_SetCharacterDataHandler(p, ReadText);
  if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK) abort();
  XML_ParserFree(p);
  sqlite3_finalize(f.resultat);
  sqlite3_finalize(f.manche);
  Exec(db, "Commit");
  // The list points: one read of the rankings, one prepared update.
  Exec(db, "Begin");
  sqlite3_stmt* rankings = nullptr;
  std::unordered_map<std::string, double> points;
  sqlite3_prepare_v2(db,
                     "Select Code_coureur, Pts From Classement_Coureur Where Code_liste = 27 And Type_Classement = "
                     "'FAU' And Code_coureur In (Select Code_coureur From Resultat Where Code_evenement = 1000)",
                     -1, &rankings, nullptr);
  while (sqlite3_step(rankings) == SQLITE_ROW) points[Text(rankings, 0)] = sqlite3_column_double(rankings, 1);
  sqlite3_finalize(rankings);
  sqlite3_stmt* codes = nullptr;
  sqlite3_prepare_v2(db, "Select Code_coureur From Resultat Where Code_evenement = 1000", -1, &codes, nullptr);
  sqlite3_prepare_v2(db, "Update Resultat Set Point = ? Where Code_evenement = 1000 And Code_coureur = ?", -1,
                     &f.point, nullptr);
  std::vector<std::string> all;
  while (sqlite3_step(codes) == SQLITE_ROW) all.emplace_back(Text(codes, 0));
  sqlite3_finalize(codes);
  for (const std::string& code : all) {
    const auto it = points.find(code);
    if (it == points.end())
      sqlite3_bind_null(f.point, 1);
    else
      sqlite3_bind_double(f.point, 1, it->second);
    sqlite3_bind_text(f.point, 2, code.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(f.point);
    sqlite3_reset(f.point);
  }
  sqlite3_finalize(f.point);
  Exec(db, "Commit");
  return f.rows;
}

void BM_FisXmlWriteAndRead(benchmark::State& state) {
  FisDatabase db(5000);
  const std::string path = db.file("race.xml"), floorPath = db.file("floor.xml");
  double write = 0, read = 0, floorWrite = 0, floorRead = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    db.base().LoadEvenement(1);
    db.base().LoadEpreuves(1);
    {
      CImportation job(nullptr, &db.base());
      job.SetFileName(path.c_str());
      if (!job.WriteFisresults()) abort();
    }
    auto t1 = Clock::now();
    {
      CImportation job(nullptr, &db.base());
      if (!job.ImportXml(path.c_str())) abort();
    }
    auto t2 = Clock::now();
    if (FloorWrite(db.db(), floorPath) != 5000) abort();
    auto t3 = Clock::now();
    if (FloorRead(db.db(), floorPath) != 5000) abort();
    auto t4 = Clock::now();
    write += std::chrono::duration<double, std::milli>(t1 - t0).count();
    read += std::chrono::duration<double, std::milli>(t2 - t1).count();
    floorWrite += std::chrono::duration<double, std::milli>(t3 - t2).count();
    floorRead += std::chrono::duration<double, std::milli>(t4 - t3).count();
    // The next round reads into an emptied database again.
    state.PauseTiming();
    Exec(db.db(), "Delete From Resultat Where Code_evenement > 1");
    Exec(db.db(), "Delete From Resultat_Manche Where Code_evenement > 1");
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["write_ms"] = write / n;
  state.counters["read_ms"] = read / n;
  state.counters["floor_write_ms"] = floorWrite / n;
  state.counters["floor_read_ms"] = floorRead / n;
  state.counters["write_ratio"] = write / floorWrite;
  state.counters["read_ratio"] = read / floorRead;
  state.counters["ratio"] = (write + read) / (floorWrite + floorRead);
}
BENCHMARK(BM_FisXmlWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
