// The host program: what an organiser runs. It is not part of the library:
// it loads libnivalo_dll.so, opens the database itself and works with it.
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/SampleCompetition.h"
#include "sql/SqlValues.h"

namespace {

struct Options {
  std::string library;
  std::string work = ".";
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--library" && i + 1 < argc) o.library = argv[++i];
    else if (a == "--work" && i + 1 < argc) o.work = argv[++i];
    else {
      std::fprintf(stderr, "usage: nivalo_host [--library libnivalo_dll.so] [--work folder]\n");
      return false;
    }
  }
  return true;
}

// The system's texts are Windows-1252; the terminal speaks UTF-8.
std::string Out(const CString& s) { return cp1252::ToUtf8(s.str()); }
std::string Out(const CSqlData& v, const char* format = nullptr) { return Out(v.Text(format)); }

// Pads in Windows-1252, where one character is one byte, then converts.
std::string Cell(const CString& s, int width) {
  CString padded = s;
  int fill = (width < 0 ? -width : width) - s.GetLength();
  if (fill > 0) padded = width < 0 ? s + CString(' ', fill) : CString(' ', fill) + s;
  return Out(padded);
}

CString Column(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return CString(t ? reinterpret_cast<const char*>(t) : "");
}

struct Entry {
  CSqlLong bib;
  CSqlString name;
  CSqlString club;
  CSqlString category;
  CSqlString sex;
  CSqlShort year;
  CSqlChrono run[2];
  CSqlChrono total;
  CSqlClt rank;
};

// The total of the two runs, or the status that ends the competitor's race.
void ComputeTotal(Entry& e) {
  int32_t a = e.run[0].GetLong(), b = e.run[1].GetLong();
  if (a > 0 && b > 0) e.total.Compute('+', e.run[0], e.run[1]);
  else e.total.Set(a <= 0 ? (a == 0 ? int32_t(ChronoAbs) : a) : (b == 0 ? int32_t(ChronoAbd) : b));
}

const char* kTimeFormat = "[P10]%-1h%2m:%2s.%2f";

int PrintCompetition(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT Nom, Station, Date_debut, Date_fin FROM Evenement WHERE Code = 1", -1, &st, nullptr);
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_finalize(st);
    std::fprintf(stderr, "nivalo_host: the sample event cannot be read\n");
    return 1;
  }
  CSqlString name(Column(st, 0)), station(Column(st, 1));
  CSqlDate first, last;
  first.FromString(Column(st, 2));
  last.FromString(Column(st, 3));
  sqlite3_finalize(st);
  std::printf("%s - %s\n", Out(name).c_str(), Out(station).c_str());
  std::printf("du %s au %s\n\n", Out(first, "%aD %2D %aM %4Y").c_str(), Out(last, "%aD %2D %aM %4Y").c_str());

  sqlite3_prepare_v2(db, "SELECT Code_epreuve, Code_discipline, Nombre_de_manche, Date_epreuve, Heure_depart "
                         "FROM Epreuve WHERE Code_evenement = 1 ORDER BY Code_epreuve", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    CSqlDate day;
    day.FromString(Column(st, 3));
    CSqlChrono start(sqlite3_column_int(st, 4));
    std::printf("%s %d : %s, %d manches, %s, %s %s\n", Out(CString("Épreuve"_w)).c_str(), sqlite3_column_int(st, 0),
                Out(Column(st, 1)).c_str(), sqlite3_column_int(st, 2), Out(day, "%a3D %2D/%2M").c_str(),
                Out(CString("départ"_w)).c_str(), Out(start, "[P1000]%ok0%2hh%2m:%2s").c_str());
  }
  sqlite3_finalize(st);

  std::map<std::string, Entry> entries;
  sqlite3_prepare_v2(db, "SELECT Code_coureur, Dossard, Nom, Prenom, Club, Categ, Sexe, An FROM Resultat "
                         "WHERE Code_evenement = 1", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    Entry& e = entries[Out(Column(st, 0))];
    e.bib.Set(static_cast<int32_t>(sqlite3_column_int(st, 1)));
    e.name.Set(Column(st, 2) + " " + Column(st, 3));
    e.club.Set(Column(st, 4));
    e.category.Set(Column(st, 5));
    e.sex.Set(Column(st, 6));
    e.year.Set(static_cast<int16_t>(sqlite3_column_int(st, 7)));
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT Code_coureur, Code_manche, Tps_chrono FROM Resultat_Manche WHERE Code_evenement = 1",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto it = entries.find(Out(Column(st, 0)));
    int run = sqlite3_column_int(st, 1);
    if (it != entries.end() && run >= 1 && run <= 2) it->second.run[run - 1].Set(int32_t(sqlite3_column_int(st, 2)));
  }
  sqlite3_finalize(st);

  // Ranks by category and sex on the total; ties share a rank.
  std::map<std::string, std::vector<Entry*>> groups;
  for (auto& [code, e] : entries) {
    ComputeTotal(e);
    groups[Out(e.category) + " " + (e.sex.Text() == "F" ? "Dames" : "Hommes")].push_back(&e);
  }
  for (auto& [title, list] : groups) {
    std::stable_sort(list.begin(), list.end(), [](Entry* a, Entry* b) {
      int c = a->total.Compare(b->total);
      return c != 0 ? c < 0 : a->bib.Compare(b->bib) < 0;
    });
    std::printf("\n%s\n", title.c_str());
    for (size_t i = 0; i < list.size(); ++i) {
      Entry& e = *list[i];
      if (e.total.GetLong() <= 0) e.rank.SetNull();
      else if (i > 0 && list[i - 1]->total.Compare(e.total) == 0) e.rank.Set(list[i - 1]->rank.GetLong());
      else e.rank.Set(static_cast<int32_t>(i + 1));
      std::printf("%s %s  %s %s %s  %s %s %s\n", Cell(e.rank.Text(), 4).c_str(), Cell(e.bib.Text(), 4).c_str(),
                  Cell(e.name.Text(), -24).c_str(), Cell(e.club.Text(), -20).c_str(), Cell(e.year.Text(), 5).c_str(),
                  Cell(e.run[0].Text(kTimeFormat), 9).c_str(), Cell(e.run[1].Text(kTimeFormat), 9).c_str(),
                  Cell(e.total.Text(kTimeFormat), 10).c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;
  if (!o.library.empty()) {
    void* lib = dlopen(o.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "nivalo_host: cannot load %s: %s\n", o.library.c_str(), dlerror());
      return 1;
    }
    std::printf("library %s loaded\n", o.library.c_str());
  }
  std::filesystem::create_directories(o.work);
  std::string path = o.work + "/sample.db";
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "nivalo_host: cannot open %s\n", path.c_str());
    return 1;
  }
  std::string why = host::CreateSampleCompetition(db);
  if (!why.empty()) {
    std::fprintf(stderr, "nivalo_host: sample competition not created: %s\n", why.c_str());
    sqlite3_close(db);
    return 1;
  }
  std::printf("database %s\n\n", path.c_str());
  int rc = PrintCompetition(db);
  sqlite3_close(db);
  return rc;
}
