// What the race set-up tests share: the reference codes of an alpine and a
// Nordic event of the federation (entities, committees, clubs, stations,
// grids, disciplines ...), an event of three races, and a host window that
// keeps the messages it is sent.
#pragma once

#include <string>
#include <vector>

#include "frame/Base.h"
#include "platform/window/Wnd.h"
#include "tests/sources/SourcesFixture.h"

// The host's window: it keeps the event messages (0x466, 0x467) it gets.
class HostWindow : public CWnd {
 public:
  // The style has no WS_VISIBLE, so the window exists to receive messages but is not shown.
  HostWindow() { CreateEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr); }
  // The handle may already be gone if the window was destroyed earlier, hence the test.
  ~HostWindow() override {
    if (m_hWnd) DestroyWindow();
  }
  // In order of arrival, duplicates kept: 0x466 sent twice gives two entries. Nothing here empties
  // it, so a test that counts in stages clears it itself.
  std::vector<UINT> messages;

 protected:
  // Recording does not consume the message: it still goes to the base class, whose result is
  // returned unchanged.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x466 || message == 0x467) messages.push_back(message);
    return CWnd::DefWindowProc(message, wParam, lParam);
  }
};

// SetUp writes the reference rows and loads them, Event then adds an event that refers to those
// codes and loads it, and Rows reads the database itself rather than the cached tables, so a test
// sees what was really written.
class SetupTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked about here before anything is written.
    if (IsSkipped() || HasFatalFailure()) return;
    // Must be the season used in the rows below and in Event, '2027'.
    base().SetCodeSaisonBase("2027");
    std::vector<std::string> rows = {
        "Insert Into Activite (Code, Libelle, Lettre_identification) Values ('ALP', 'Alpin', 'A')",
        "Insert Into Activite (Code, Libelle, Lettre_identification) Values ('FOND', 'Fond', 'N')",
        "Insert Into Entite (Code, Libelle) Values ('VSN', 'Fédération')",
        "Insert Into Entite (Code, Libelle) Values ('FIS', 'Internationale')",
        "Insert Into Nation (Code, Libelle) Values ('FRA', 'France')",
        "Insert Into Comite (Code, Nom) Values ('MB', 'Mont-Blanc')",
        "Insert Into Comite (Code, Nom) Values ('SA', 'Savoie')",
        "Insert Into Club (Matric, Code_comite, Nom_reduit, Nom_complet) Values (1, 'MB', 'CS VAL', 'Club des Sports')",
        "Insert Into Station (Nom, Nation) Values ('VAL THORENS', 'FRA')",
        "Insert Into Sexe (Code, Libelle) Values ('M', 'Hommes')",
        "Insert Into Sexe (Code, Libelle) Values ('F', 'Dames')",
        "Insert Into Sexe (Code, Libelle) Values ('T', 'Tous')",
    };
    // Two activities by two entities with five rows each give 20 rows, on top of the 12 above.
    for (const char* activite : {"ALP", "FOND"})
      for (const char* entite : {"VSN", "FIS"}) {
        // For example 'ALP', 'VSN', '2027': the values of the first three columns in each of the
        // five inserts, so those columns must stay first and in this order.
        const std::string keys = std::string("'") + activite + "', '" + entite + "', '2027'";
        rows.push_back("Insert Into Grille_Categorie (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
                       "Values (" + keys + ", 'G', 'Grille', 1)");
        rows.push_back("Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
                       "Values (" + keys + ", 'SL', 'Slalom', 1)");
        rows.push_back("Insert Into Regroupement (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
                       "Values (" + keys + ", 'A', 'Regroupement A', 1)");
        rows.push_back("Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
                       "Values (" + keys + ", 'N1', 'Niveau 1', 1)");
        rows.push_back("Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, "
                       "Ordre) Values (" + keys + ", 'G', 'U16', 'Moins de 16', 1)");
      }
    // Some labels have accents, as in 'Fédération'. Every row goes through W before it is run, and
    // Rows turns what it reads back into UTF-8.
    for (std::string& r : rows) r = W(r.c_str());
    Run(rows);
    // Comes after the inserts, so that the loaded tables contain them.
    ASSERT_TRUE(base().LoadReferenceTables());
  }

  // Event 1 of the activity with its races, numbered from 1, of the given
  // codexes (one race each).
  void Event(const std::string& activite, const std::vector<std::string>& codexes) {
    // The event code is fixed at 1, so a second call in one test needs the earlier rows deleted
    // first. Callers wrap the call in ASSERT_NO_FATAL_FAILURE because the assertion at its end
    // leaves only this method.
    Run({"Insert Into Evenement (Code, Nom, Organisateur, Station, Club, Code_comite, Code_activite, Code_entite, "
         "Code_saison, Code_origine) Values (1, 'Coupe', 'CS Val', 'VAL THORENS', 'CS VAL', 'MB', '" + activite +
         "', 'VSN', '2027', 'VSN')"});
    for (size_t i = 0; i < codexes.size(); ++i) {
      // The fourth character of the codex gives the sex: "AMBM0123" gives M, "AMBF0124" gives F,
      // and an empty codex falls back to M. The length is tested first because substr throws when
      // the start lies beyond the end of the string.
      const std::string sexe = codexes[i].size() >= 4 ? codexes[i].substr(3, 1) : "M";
      // An empty codex is stored as null, not as an empty string. Race numbers are the index plus
      // one.
      Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_discipline, Code_regroupement, Code_niveau, Code_grille_categorie, Code_categorie, Sexe, "
           "Nombre_de_manche, Date_epreuve, Fichier_transfert, Codex_obligatoire, Code_gestion) Values (1, " +
           std::to_string(i + 1) + ", '" + activite + "', 'VSN', '2027', 'SL', 'A', 'N1', 'G', 'U16', '" + sexe +
           "', 1, '2027/01/12', " + (codexes[i].empty() ? std::string("null") : "'" + codexes[i] + "'") + ", 'N', 11)"});
    }
    // The rows were written straight to the database, so the cached event and races are loaded
    // from it afterwards, the event first.
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  // The cached event and race emptied as the export does for a new event.
  void NewEvent() {
    // The current record is emptied separately from the rows. The database keeps its event and
    // races.
    for (const char* name : {"Evenement", "Epreuve"}) {
      base().GetTable(name)->RemoveAllRows();
      base().GetTable(name)->GetRecord().SetNullAll();
    }
  }
  // The rows of a query, columns joined by ",", rows by "|".
  std::string Rows(const std::string& sql) {
    // The pointer takes ownership of the result. A query that gives no table fails the test but
    // does not stop it: the loop is skipped and the text is empty.
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      // Separators go before every item but the first, so one row of four columns reads "1,0,0,0"
      // and a query without rows gives "".
      out += r ? "|" : "";
      for (int c = 0; c < t->GetNbColumns(); ++c) out += (c ? "," : "") + cp1252::ToUtf8(t->GetStringAt(c, r).str());
    }
    return out;
  }
};
