// Writing the FIS XML results file of a race of 5,000 competitors with two
// runs (computing its results, writing the document, saving it), and
// reading it back into a new event of the SQLite database, beside floors
// doing the same work in the same run (thread CPU time): the write's floor
// computes the race as the table's raw floor does and writes the same
// elements of every competitor by a plain loop with the same escaping; the
// read's floor parses the file with expat and inserts the same rows with
// prepared statements in one transaction, then the list points. Counters:
// "write_ms", "read_ms", their floors, "write_ratio", "read_ratio" and
// "ratio", the road over its floors, rows per second each way, and the
// memory one more write and read holds at its peak ("held_mb") beside the
// process's peak ("peak_rss_mb").
#include <benchmark/benchmark.h>
#include <expat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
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


// The same escaping as the document's texts, in one pass over the
// Windows-1252 text: the five markup characters as entities (a numeric
// character reference kept), control characters as blanks, the rest in UTF-8.
void AppendEscaped(std::string& out, const std::string& cp1252) {
  const char* t = cp1252.c_str();
  for (size_t i = 0; t[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    switch (c) {
      case '&': {
        size_t j = i + 1;
        bool reference = t[j] == '#';
        if (reference) {
          const bool hex = t[++j] == 'x';
          if (hex) ++j;
          const size_t digits = j;
          while (hex ? std::isxdigit(static_cast<unsigned char>(t[j])) : std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
          reference = j > digits && t[j] == ';';
        }
        if (reference) {
          out.append(t + i, j + 1 - i);
          i = j;
        } else {
          out += "&amp;";
        }
        break;
      }
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out += ' ';
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          const char32_t cp = cp1252::ToCodePoint(c);
          if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
          } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          }
          out += static_cast<char>(0x80 | (cp & 0x3F));
        }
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
// points), then the elements the export writes of every competitor, the
// ranked ones in the order of their totals and then the others, by a plain
// loop with the same escaping and layout (the race header, a hundred short
// lines, left out).
size_t FloorWrite(sqlite3* db, const std::string& path) {
  RawClassified race;
  RawLoadAndClassify(db, &race);
  const RawTable& t = race.entries;
  const int code = t.Column("Code_coureur"), dossard = t.Column("Dossard"), nom = t.Column("Nom"),
            prenom = t.Column("Prenom"), sexe = t.Column("Sexe"), an = t.Column("An"), nation = t.Column("Nation"),
            comite = t.Column("Comite"), club = t.Column("Club"), groupe = t.Column("Groupe"),
            equipe = t.Column("Equipe"), critere = t.Column("Critere");
  constexpr int kValues = 6, kTps1 = 2, kTps2 = 3, kTps = 5;
  std::vector<int> order(t.rows);
  for (int r = 0; r < t.rows; ++r) order[r] = r;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int64_t ka = TimeKey(race.values[a * kValues + kTps]), kb = TimeKey(race.values[b * kValues + kTps]);
    return ka != kb ? ka < kb : t.Int(a, dossard) < t.Int(b, dossard);
  });
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n\n<Fisresults>\n<AL_race>";
  char number[32];
  auto competitor = [&](int r) {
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
    Element(out, "VSN_Groupe", t.TextAt(r, groupe));
    Element(out, "VSN_Equipe", t.TextAt(r, equipe));
    Element(out, "VSN_Critere", t.TextAt(r, critere));
    out += "</Competitor>";
  };
  out += "\n<AL_classified>";
  for (int r : order) {
    const int32_t total = race.values[r * kValues + kTps];
    if (total <= 0) continue;
    out += "\n<AL_ranked Status=\"QLF\">";
    Element(out, "Rank", std::to_string(race.ranks[(r * kValues + kTps) * 2]));
    competitor(r);
    out += "\n<AL_result>";
    Element(out, "Timerun1", Hundredths(race.values[r * kValues + kTps1]));
    Element(out, "Timerun2", Hundredths(race.values[r * kValues + kTps2]));
    Element(out, "VSN_Timerun1", Hundredths(race.values[r * kValues + kTps1]));
    Element(out, "VSN_Timerun2", Hundredths(race.values[r * kValues + kTps2]));
    Element(out, "Totaltime", Hundredths(total));
    std::snprintf(number, sizeof number, "%.2f", race.points[r * 3 + 2]);
    Element(out, "Racepoints", number);
    out += "</AL_result></AL_ranked>";
  }
  out += "</AL_classified>\n<AL_notclassified>";
  for (int r : order) {
    const int32_t total = race.values[r * kValues + kTps];
    if (total > 0) continue;
    out += total == -500 ? "\n<AL_notranked Status=\"DNF\">" : "\n<AL_notranked Status=\"DNS\">";
    const int32_t first = race.values[r * kValues + kTps1], second = race.values[r * kValues + kTps2];
    Element(out, "Run", first < 1 ? "1" : "2");
    if (first > 0) Element(out, "VSN_Timerun1", Hundredths(first));
    if (second > 0) Element(out, "VSN_Timerun2", Hundredths(second));
    competitor(r);
    Element(out, "Gate", "");
    out += "</AL_notranked>";
  }
  out += "</AL_notclassified></AL_race></Fisresults>";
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
    f.fields["Status"] = attributes[0] && attributes[1] ? attributes[1] : "";
  } else if (!std::strcmp(name, "Fiscode") || !std::strcmp(name, "Sex")) {
    for (int i = 0; attributes[i]; i += 2) f.fields[std::string("@") + attributes[i]] = cp1252::FromUtf8(attributes[i + 1]);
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
  const bool ranked = !std::strstr(name, "notranked");
  const std::string code = f.fields["@VSN_Origine"] + f.fields["Fiscode"];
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
  bind(f.resultat, 5, f.fields["@Sex"] == "L" ? "F" : "M");
  bind(f.resultat, 6, f.fields["Yearofbirth"]);
  bind(f.resultat, 7, f.fields["Nation"]);
  bind(f.resultat, 8, f.fields["VSN_Comite"]);
  bind(f.resultat, 9, f.fields["VSN_Club"]);
  bind(f.resultat, 10, ranked ? f.fields["Rank"] : std::string());
  if (ranked)
    sqlite3_bind_int(f.resultat, 11, Ms(f.fields["Totaltime"]));
  else
    sqlite3_bind_null(f.resultat, 11);
  bind(f.resultat, 12, ranked ? f.fields["Racepoints"] : std::string());
  sqlite3_step(f.resultat);
  sqlite3_reset(f.resultat);
  // The national time of a run replaces its FIS time; a competitor not
  // ranked has the status in the run he stopped at.
  const int stopped = ranked ? 0 : std::atoi(f.fields["Run"].c_str());
  for (int m = 1; m <= 2; ++m) {
    const std::string& national = f.fields[m == 1 ? "VSN_Timerun1" : "VSN_Timerun2"];
    const std::string& run = !national.empty() || !ranked ? national : f.fields[m == 1 ? "Timerun1" : "Timerun2"];
    if (run.empty() && m != stopped) continue;
    bind(f.manche, 1, code);
    sqlite3_bind_int(f.manche, 2, m);
    sqlite3_bind_int(f.manche, 3, m == stopped ? (f.fields["Status"] == "DNF" ? -500 : -600) : Ms(run));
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
                     "Comite, Club, Clt, Tps, Pts, Tps_chrono, Categ) "
                     "Values (1000, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?11, '?\?\?')",
                     -1, &f.resultat, nullptr);
  sqlite3_prepare_v2(db,
                     "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                     "Values (1000, ?, ?, ?)",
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
  auto writeFile = [&] {
    db.base().LoadEvenement(1);
    db.base().LoadEpreuves(1);
    CImportation job(nullptr, &db.base());
    job.SetFileName(path.c_str());
    if (!job.WriteFisresults()) abort();
  };
  auto readFile = [&] {
    CImportation job(nullptr, &db.base());
    if (!job.ImportXml(path.c_str())) abort();
  };
  auto emptied = [&] {
    Exec(db.db(), "Delete From Resultat Where Code_evenement > 1");
    Exec(db.db(), "Delete From Resultat_Manche Where Code_evenement > 1");
  };
  double write = 0, read = 0, floorWrite = 0, floorRead = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    writeFile();
    auto t1 = Clock::now();
    readFile();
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
    emptied();
    state.ResumeTiming();
  }
  // The memory of the road, from one more write and read outside the timing.
  MemoryMark mark;
  writeFile();
  readFile();
  state.counters["held_mb"] = mark.HeldMb();
  state.counters["peak_rss_mb"] = MemoryMark::PeakMb();
  emptied();
  const double n = static_cast<double>(state.iterations());
  state.counters["write_ms"] = write / n;
  state.counters["read_ms"] = read / n;
  state.counters["floor_write_ms"] = floorWrite / n;
  state.counters["floor_read_ms"] = floorRead / n;
  state.counters["write_ratio"] = write / floorWrite;
  state.counters["read_ratio"] = read / floorRead;
  state.counters["ratio"] = (write + read) / (floorWrite + floorRead);
  state.counters["write_rows_per_s"] = 5000 * 1000.0 / (write / n);
  state.counters["read_rows_per_s"] = 5000 * 1000.0 / (read / n);
}
BENCHMARK(BM_FisXmlWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
