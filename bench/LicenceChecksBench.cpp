// The competitor list's identity check of 2,000 selected competitors
// against their licences and the pairing of an on-line licence reply of
// 2,000 elements, on an SQLite file, each beside a raw floor in the same
// run (thread CPU time, the database's own synchronisation):
// - the check's floor reads the entries and the licences of their codes
//   through the sqlite3 C API, compares each identity and updates the mark
//   of every entry with one prepared statement in one transaction;
// - the pairing's floor parses the same reply with cJSON, reads the entries
//   through the sqlite3 C API, indexes them by code once and builds each
//   element's two rows of texts (the entry's identity and the federation's).
// Half the competitors are entered under an outside code that the request
// sent as their federation code, so the reply's codes are mapped back.
// Counters: "<step>_ms", "<step>_floor_ms" and "<step>_ratio".
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchDatabases.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/VerifOnlineLicenceVsn.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlTable.h"

namespace {

constexpr int kCompetitors = 2000;

// Even competitors are licensees, odd ones outside persons whose licence is
// known by correspondence.
std::string Code(int i) { return i % 2 ? "EXT" + std::to_string(500000 + i) : BenchCode(i); }
std::string Licence(int i) { return BenchCode(i); }
std::string Sex(int i) { return i % 2 ? "M" : "F"; }

// The event, its race, the entries, the licences (one in five with another
// identity) and the correspondences, in one transaction.
void FillEvent(CSqlEngine& engine) {
  std::vector<std::string> sql = {
      "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', 'VSN', "
      "'2027')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', "
      "'*', 'T', 1)"};
  for (int first = 0; first < kCompetitors; first += 200) {
    std::string entries, licences, links;
    for (int i = first; i < first + 200 && i < kCompetitors; ++i) {
      const std::string sep = entries.empty() ? "" : ", ";
      const int year = 1990 + i % 20;
      entries += sep + "(1, '" + Code(i) + "', 'NOM" + std::to_string(i) + "', 'Prenom', '" + Sex(i) + "', " +
                 std::to_string(year) + ")";
      // Every fifth licence differs: by the first name, the year or the sex in turn.
      const int shift = i % 5 == 0 ? i / 5 % 3 : -1;
      std::vector<std::string> codes{Code(i)};
      if (i % 2) codes.push_back(Licence(i));
      for (const std::string& code : codes) {
        licences += (licences.empty() ? "" : ", ") + std::string("('") + code + "', 'NOM" + std::to_string(i) +
                    "', '" + (shift == 0 ? "Autre" : "Prenom") + "', '" + (shift == 2 ? (i % 2 ? "F" : "M") : Sex(i)) +
                    "', '" + std::to_string(shift == 1 ? year + 1 : year) + "-05-04')";
      }
      if (i % 2) links += (links.empty() ? "" : ", ") + std::string("('") + Code(i) + "', '" + Licence(i) + "')";
    }
    sql.push_back("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An) Values " + entries);
    sql.push_back("Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance) Values " + licences);
    sql.push_back("Insert Into Correspondance (Code1, Code2) Values " + links);
  }
  engine.Begin();
  for (const std::string& s : sql)
    if (!engine.Execute(s.c_str())) abort();
  engine.Commit();
}

// The federation's reply to the request of every competitor: one element a
// competitor under the code sent, a third of them with an error.
std::string Reply() {
  std::string reply = R"({"fichierValidite": 1, "fichierDonnees": [)";
  for (int i = 0; i < kCompetitors; ++i) {
    const bool wrong = i % 3 == 0;
    reply += std::string(i ? ", " : "") + R"({"fichierCode": ")" + Licence(i) + R"(", "validite": )" +
             (wrong ? "0" : "1") + R"(, "erreurCode": )" + (wrong ? "320" : "0") + R"(, "erreurChamp": )" +
             (wrong ? "8" : "0") + R"(, "licenceType": "CMP", "licenceNumero": ")" + Licence(i) +
             R"(", "vsnIdentites": [{"vsnNom": "NOM)" + std::to_string(i) + R"(", "vsnPrenom": ")" +
             (wrong ? "Autre" : "Prenom") + R"(", "vsnSexe": ")" + Sex(i) + R"(", "vsnDna": ")" +
             std::to_string(1990 + i % 20) + R"("}]})";
  }
  return reply + "]}";
}

// ---------------------------------------------------------------- floors

std::string ColumnText(sqlite3_stmt* s, int c) {
  const unsigned char* text = sqlite3_column_text(s, c);
  return text ? reinterpret_cast<const char*>(text) : "";
}

struct RawEntry {
  std::string code, nom, prenom, sexe, an;
};

std::vector<RawEntry> ReadEntries(sqlite3* db) {
  std::vector<RawEntry> entries;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "Select Code_coureur, Nom, Prenom, Sexe, An From Resultat Where Code_evenement = 1", -1,
                     &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW)
    entries.push_back({ColumnText(select, 0), ColumnText(select, 1), ColumnText(select, 2), ColumnText(select, 3),
                       ColumnText(select, 4)});
  sqlite3_finalize(select);
  return entries;
}

// The check's floor: entries and licences read, compared, each mark updated.
void CheckFloor(sqlite3* db) {
  const std::vector<RawEntry> entries = ReadEntries(db);
  std::unordered_map<std::string, RawEntry> licences;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db,
                     "Select c.Code_coureur, c.Nom, c.Prenom, c.Sexe, substr(c.Naissance, 1, 4) From Coureur c Join "
                     "Resultat r On r.Code_coureur = c.Code_coureur And r.Code_evenement = 1",
                     -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW)
    licences[ColumnText(select, 0)] = {ColumnText(select, 0), ColumnText(select, 1), ColumnText(select, 2),
                                       ColumnText(select, 3), ColumnText(select, 4)};
  sqlite3_finalize(select);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "Update Resultat Set Modif_manuel = ? Where Code_evenement = 1 And Code_coureur = ?", -1,
                     &update, nullptr);
  Exec(db, "Begin Immediate");
  for (const RawEntry& e : entries) {
    const auto found = licences.find(e.code);
    const char* mark = "?";
    if (found != licences.end()) {
      const RawEntry& p = found->second;
      mark = e.nom != p.nom || e.prenom != p.prenom ? "I" : e.sexe != p.sexe ? "S" : e.an != p.an ? "A" : "";
    }
    if (*mark)
      sqlite3_bind_text(update, 1, mark, -1, SQLITE_STATIC);
    else
      sqlite3_bind_null(update, 1);
    sqlite3_bind_text(update, 2, e.code.c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(update) != SQLITE_DONE) abort();
    sqlite3_reset(update);
  }
  Exec(db, "Commit");
  sqlite3_finalize(update);
}

std::string Member(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItem(object, name);
  return cJSON_IsString(item) ? item->valuestring : std::to_string(cJSON_IsNumber(item) ? item->valueint : 0);
}

// The pairing's floor: each element's two rows of texts (out of line, so
// that a profile shows it apart).
__attribute__((noinline)) size_t PairFloor(sqlite3* db, const std::string& reply,
                                           const std::unordered_map<std::string, std::string>& sentFor) {
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> doc(cJSON_Parse(reply.c_str()), &cJSON_Delete);
  const std::vector<RawEntry> entries = ReadEntries(db);
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < entries.size(); ++i) index.try_emplace(entries[i].code, i);
  std::vector<std::vector<std::string>> rows;
  const cJSON* element = nullptr;
  cJSON_ArrayForEach(element, cJSON_GetObjectItem(doc.get(), "fichierDonnees")) {
    const std::string sent = Member(element, "fichierCode");
    const auto own = sentFor.find(sent);
    const std::string code = own == sentFor.end() ? sent : own->second;
    const auto entry = index.find(code);
    const RawEntry e = entry == index.end() ? RawEntry{code, "", "", "", ""} : entries[entry->second];
    rows.push_back({"NIVALO", e.code, e.nom, e.prenom, e.sexe, e.an, Member(element, "validite"),
                    Member(element, "erreurCode"), Member(element, "licenceType")});
    const cJSON* identity = cJSON_GetArrayItem(cJSON_GetObjectItem(element, "vsnIdentites"), 0);
    rows.push_back({"VSN-WEB", Member(element, "licenceNumero"), Member(identity, "vsnNom"),
                    Member(identity, "vsnPrenom"), Member(identity, "vsnSexe"), Member(identity, "vsnDna"),
                    Member(element, "erreurChamp")});
  }
  return rows.size();
}

// ---------------------------------------------------------------- rounds

void BM_LicenceChecksSqlite(benchmark::State& state) {
  SqliteBench bench("nivalo_licence_bench");
  sqlite3* db = bench.db();
  CSqlEngine* engine = bench.engine();
  FillEvent(*engine);
  const std::string reply = Reply();
  CBase base;
  engine->ReadSchema(&base);
  base.SetCodeSaisonBase("2027");
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  ScriptedUser user;
  double check = 0, checkFloor = 0, pair = 0, pairFloor = 0;
  int pairs = 0;
  const int rounds = static_cast<int>(state.max_iterations);
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    auto& dialog = *static_cast<CConcur*>(CWnd::FromHandlePermanent(w));
    CSqlTable* entries = dialog.Resultat();
    if (!entries || entries->GetNbRows() != kCompetitors) abort();
    const int mark = entries->FindColumn("Modif_manuel");
    CDWordArray all;
    for (int r = 0; r < kCompetitors; ++r) all.Add(static_cast<unsigned>(r));
    std::unordered_map<std::string, std::string> sentFor;
    for (int i = 1; i < kCompetitors; i += 2) sentFor[Licence(i)] = Code(i);
    for (auto _ : state) {
      // Every round finds the marks cleared.
      engine->Execute("Update Resultat Set Modif_manuel = null");
      for (int r = 0; r < kCompetitors; ++r) entries->SetNullAt(mark, r);
      dialog.m_grid.SetSelectedRange(2, 1, dialog.m_grid.GetRowCount() - 1, dialog.m_grid.GetColumnCount() - 1);
      Stopwatch watch;
      dialog.CheckIdentities(0);
      check += LapMs(watch.Elapsed(), false);
      engine->Execute("Update Resultat Set Modif_manuel = null");
      watch.Restart();
      CheckFloor(db);
      checkFloor += LapMs(watch.Elapsed(), false);

      // The request's mapping is made as the command makes it, untimed.
      std::unique_ptr<CSqlTable> mapping = NewLicenceMapping();
      BuildLicenceRequest(&base, *entries, all, *mapping);
      watch.Restart();
      std::unique_ptr<CSqlTable> table = BuildLicenceCheckTable(*mapping, *entries, "GS", reply.c_str());
      pair += LapMs(watch.Elapsed(), false);
      if (!table) abort();
      pairs = table->GetNbRows();
      watch.Restart();
      benchmark::DoNotOptimize(PairFloor(db, reply, sentFor));
      pairFloor += LapMs(watch.Elapsed(), false);
    }
    DialogDriver(w).Press(VK_ESCAPE);
  });
  for (int i = 0; i < rounds; ++i) user.Expect(IDYES, "Confirmation de la v");
  user.AllowAny();
  CConcur dialog(nullptr, &base);
  dialog.DoModal();
  if (pairs != 2 * kCompetitors) abort();
  const double n = static_cast<double>(state.iterations());
  state.counters["check_ms"] = check / n;
  state.counters["check_floor_ms"] = checkFloor / n;
  state.counters["check_ratio"] = check / checkFloor;
  state.counters["pair_ms"] = pair / n;
  state.counters["pair_floor_ms"] = pairFloor / n;
  state.counters["pair_ratio"] = pair / pairFloor;
}
BENCHMARK(BM_LicenceChecksSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
