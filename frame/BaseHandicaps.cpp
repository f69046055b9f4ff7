// Handicaps and medals, the checks of race codes, the unique counter, the
// techniques of cross-country races, the point grids and challenges of an
// event, the age matrix and the condition of a race's category.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "frame/Base.h"
#include "frame/Counters.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "platform/UserInterface.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"

using loader::Int;
using loader::Text;

namespace {

CString CellText(const CSqlTable& table, const char* column, int row) {
  return table.FindColumn(column) >= 0 ? table.GetString(column, row) : CString();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- handicaps and medals

int CBase::ComputeHandicaps(CSqlTable& table, bool percentage, int& bestRow) {
  // Recomputes Base for each row from its time and handicap and returns the smallest positive one,
  // with its row in bestRow. When no row has a usable time the answer is 0 and bestRow stays -1.
  bestRow = -1;
  int best = 0;
  table.SetFormat("Handicap", percentage ? "%-.2lf" : "%-.4lf");
  const bool hasBase = table.FindColumn("Base") >= 0;
  CSqlEngine* engine = GetEngine();
  for (int r = 0; r < table.GetNbRows(); ++r) {
    int base = 0;
    // A null or sub-1 time, or a null handicap, leaves the base at 0, which clears a value stored
    // earlier.
    if (!table.IsNull("Tps", r) && table.GetLong("Tps", r) >= 1 && !table.IsNull("Handicap", r)) {
      double h = table.GetDouble("Handicap", r);
      double t = table.GetLong("Tps", r);
      // A percentage divides the time and a factor multiplies it. For a time of 65432, 10 percent
      // gives 6543200 / 110 = 59483.6, cut to 59483 and then 59480; a factor of 0.9 gives 58888.8,
      // then 58880.
      double raw = percentage ? t * 100.0 / (h + 100.0) : t * h;
      // A handicap that gives no time (-100 percent, or out of range) gives
      // no base rather than an undefined conversion.
      if (std::isfinite(raw) && raw > 0 && raw < 2147483647.0) {
        int ms = static_cast<int>(raw);
        // Whole hundredths of a second.
        base = ms - ms % 10;
      }
    }
    // A null Base reads as 0, so a row without a base that still has none is not written to the
    // database.
    int current = hasBase && !table.IsNull("Base", r) ? table.GetLong("Base", r) : 0;
    if (base != current) {
      if (hasBase) table.SetLong("Base", r, base);
      if (engine) engine->Update(&table, r);
    }
    // The strict comparison keeps the earliest row when two bases are equal.
    if (base > 0 && (best == 0 || base < best)) {
      best = base;
      bestRow = r;
    }
  }
  // The best row is also copied to the current record, so callers can read the reference
  // competitor there.
  if (bestRow >= 0) table.GetRow(bestRow)->CopyTo(table.GetRecord());
  return best;
}

// Loads the medals of a discipline, then adjusts them in memory: bounds replaced for older
// seasons, labels split and bounds rounded. None of this is written back to the database.
int CBase::LoadMedailles(const char* discipline, const char* saison) {
  int count = LoadRows("Medaille", "Select * From Medaille Where code_discipline = '" + Text(discipline) +
                                       "' Order By Borne_sup");
  CSqlTable* table = GetTable("Medaille");
  if (!table) return count;
  // A null or non-numeric season converts to 0 and so falls under the older bounds. The test for
  // five rows protects the five assignments below.
  if (CString(discipline) == "F" && std::atoi(saison ? saison : "") <= 2011 && table->GetNbRows() >= 5) {
    const double bornes[] = {17, 30, 45, 60, 65};
    for (int r = 0; r < 5; ++r) table->SetDouble("Borne_sup", r, bornes[r]);
  }
  for (int r = 0; r < table->GetNbRows(); ++r) {
    CString libelle = table->GetString("Libelle", r);
    int open = libelle.Find('[');
    int close = open > 0 ? libelle.Find(']', open + 1) : -1;
    // A label without a bracketed part, or starting with the bracket, stays as it is, and its
    // bound is not rounded either.
    if (open <= 0 || close < 0) continue;
    // "Bronze [B]" gives Info "B" and Libelle "Bronze ", with the space before the bracket kept.
    // Text after the closing bracket is dropped. Info must be taken before Libelle is shortened.
    table->SetString("Info", r, libelle.Mid(open + 1, close - open - 1));
    table->SetString("Libelle", r, libelle.Left(open));
    // A bound too large for whole thousandths, or no number at all, is
    // kept as read rather than converted out of range.
    const double thousandths = table->GetDouble("Borne_sup", r) * 1000.0;
    // Written as a negation so that NaN, for which every comparison is false, is skipped too.
    if (!(std::fabs(thousandths) < 2147483647.0)) continue;
    int m = static_cast<int>(thousandths);
    // Rounds to a whole number with halves going up: 17.5 becomes 17500 thousandths and then 18,
    // while 17.4 becomes 17.
    table->SetDouble("Borne_sup", r, m / 1000 + (m % 1000 >= 500 ? 1 : 0));
  }
  return count;
}

bool CBase::LoadMedaillesZdor() {
  return LoadRecord("Medaille", "Select * From Medaille Where code_discipline = '" + Text("ZDOR") +
                                    "' Order By Borne_sup");
}

// ---- race codes

CString MakeCodexT0(const char* code) {
  CString text(code);
  // Positions 3 and 7 are written below, so a text under eight characters gives an empty result.
  // "FNAM0123" becomes "FNAT0120".
  if (text.GetLength() < 8) return CString();
  text.SetAt(3, 'T');
  text.SetAt(7, '0');
  return text;
}

// Searches the rows already held by the Activite table and runs no query; an unknown activity
// gives an empty letter.
CString CBase::GetLettreIdentification(const char* activite) {
  CSqlTable* table = GetTable("Activite");
  if (!table) return CString();
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (table->GetString("Code", r) == activite) return table->GetString("Lettre_identification", r);
  return CString();
}

// Returns the message for the first fault found, or an empty string when the code is acceptable.
// An empty code is acceptable. The layout is letter, two-character committee key, sex letter and
// four-character number, as in "FNAM0123".
CString CBase::CodexVsnFault(const char* code, const char* activite, const char* discipline) {
  CString codex(code);
  if (codex.IsEmpty()) return CString();
  // Checking the length first keeps the fixed positions read below inside the text.
  if (codex.GetLength() != 8) return "Longueur Codex VSN Invalide !";
  CString lettre = GetLettreIdentification(activite);
  CString first = codex.Left(1);
  CString disc(discipline);
  // In the two combined disciplines the letter C is accepted in addition to the letter of the
  // activity.
  bool combine = first == "C" && (disc == "FCN" || disc == "SCN");
  if (first != lettre && !combine) return "Codex VSN Invalide : Lettre Activité incorrecte ..."_w;
  CString cle = codex.Mid(1, 2);
  cle.MakeUpper();
  // The key NA stands without a committee and skips the lookup. Any other key is loaded, which
  // changes the current record of Comite.
  if (cle != "NA") {
    LoadComite(cle);
    CSqlTable* comite = GetTable("Comite");
    if (!comite || comite->GetRecord().GetValue("Code")->IsNull())
      return CString("Codex VSN Invalide , Clé Comité "_w) + cle + " Incorrecte ! ";
  }
  // Unlike the committee key, the sex letter is not put in upper case first, so 'm' is refused.
  char sexe = codex[3];
  if (sexe != 'T' && sexe != 'M' && sexe != 'F') return "Codex VSN Invalide : Lettre Sexe Incorrecte ...";
  // Both "0000" and a text that does not begin with a number convert to 0 and are refused.
  if (std::atoi(codex.Mid(4, 4)) == 0) return "Codex VSN Invalide : Numero incorrecte ...";
  return CString();
}

// Shows the fault in a message box and waits for the user; code that must not open a dialog can
// call CodexVsnFault instead.
bool CBase::CheckCodexVsn(const char* code, const char* activite, const char* discipline) {
  const CString fault = CodexVsnFault(code, activite, discipline);
  if (fault.IsEmpty()) return true;
  AfxMessageBox(fault, MB_OK);
  return false;
}

// Accepts an empty code, or a nation of three letters, four digits, a dot and three or four
// digits. The first fault is shown to the user and ends the check. The current record of Nation is
// changed by the lookup.
bool CBase::CheckCodexFis(const char* codexText) {
  CString codex(codexText);
  if (codex.IsEmpty()) return true;
  const CString exemples = "Exemple Codex : FRA1234.123 ou FRA1234.1234";
  CString nation = codex.Left(3);
  LoadNation(nation);
  CSqlTable* nations = GetTable("Nation");
  if (!nations || nations->GetRecord().GetValue("Code")->IsNull()) {
    CString message;
    message.Format("CodeX Invalide , Code Nation %s Incorrect ! ", nation.GetString());
    AfxMessageBox(message + "\n" + exemples, MB_OK);
    return false;
  }
  // "FRA1234.123" has 11 characters and the four-digit form 12. This test must come before the
  // reads at fixed positions below.
  if (codex.GetLength() < 11 || codex.GetLength() > 12) {
    AfxMessageBox(CString("CodeX Invalide ! (Longueur Incorrecte) ") + "\n" + exemples, MB_OK);
    return false;
  }
  bool digits = true;
  for (int i = 3; i < 7; ++i) digits = digits && IsDigit(codex[i]);
  if (!digits || codex[7] != '.') {
    AfxMessageBox(CString("CodeX Invalide ! ") + "\n" + "Exemple Codex : FRA1234.123", MB_OK);
    return false;
  }
  for (int i = 8; i < codex.GetLength(); ++i) {
    if (!IsDigit(codex[i])) {
      AfxMessageBox(CString("CodeX Invalide ! ") + "\n" + exemples, MB_OK);
      return false;
    }
  }
  return true;
}

// Gives each race a transfer code made from the common base, its sex letter and a final character
// counted separately per sex. A first pass finds where each count stands, and a second writes the
// codes, so no code is overwritten before it has been read.
void SetFichiersTransfert(CSqlTable& epreuves, const char* codexText) {
  CString codex(codexText);
  const int n = epreuves.GetNbRows();
  // A code too short to serve as a base clears the transfer code of every race.
  if (codex.GetLength() < 8) {
    for (int r = 0; r < n; ++r) epreuves.SetNull("Fichier_transfert", r);
    return;
  }
  const char sexes[] = {'M', 'F', 'T'};
  signed char counters[] = {'1', '1', '1'};
  auto indexOf = [&](const CString& sexe) {
    for (int i = 0; i < 3; ++i)
      if (sexe.GetLength() == 1 && sexe[0] == sexes[i]) return i;
    return -1;
  };
  for (int r = 0; r < n; ++r) {
    CString code = CellText(epreuves, "Fichier_transfert", r);
    int i = indexOf(CellText(epreuves, "Sexe", r));
    // Only codes of exactly eight characters on races with a known sex take part in the count.
    if (code.GetLength() != 8 || i < 0) continue;
    signed char last = static_cast<signed char>(code[7]);
    if (last > counters[i]) counters[i] = last;
  }
  const CString base = MakeCodexT0(codex);
  for (int r = 0; r < n; ++r) {
    int i = indexOf(CellText(epreuves, "Sexe", r));
    // A race whose sex is not exactly M, F or T cannot be given a letter, so its code is cleared.
    if (i < 0) {
      epreuves.SetNull("Fichier_transfert", r);
      continue;
    }
    // The count advances before use, so numbering starts at 2 when no earlier code exists: with
    // base "FNAT0120", two men's races get "FNAM0122" and "FNAM0123". If the highest final
    // character found was 3, the next is 4.
    ++counters[i];
    CString code = base;
    code.SetAt(3, sexes[i]);
    code.SetAt(7, static_cast<char>(counters[i]));
    epreuves.SetString("Fichier_transfert", r, code);
  }
}

// ---- counter, sender and schema version

int CBase::NewCompteur() {
  CSqlEngine* engine = GetEngine();
  if (!engine) return -1;
  // Without the insert the identity read next would be an old one.
  if (!engine->Execute("Insert Into Compteur (Info) Values (1)")) return -1;
  // The new number is the identity of the row just inserted, so nothing else may be inserted on
  // this engine between the two calls.
  int n = engine->GetAutoincrement();
  if (n <= 0) return -1;
  // Older rows are removed to keep the table small, while row n itself remains. The result of this
  // cleanup does not affect the number returned.
  engine->Execute("Delete From Compteur Where Id < " + Int(n));
  return n;
}

// Returns up to `count` new numbers. The list is shorter, or empty, when the database fails, so
// callers must check its size.
std::vector<int> NewCompteurs(CBase& base, int count) {
  std::vector<int> numbers;
  CSqlEngine* engine = base.GetEngine();
  if (!engine || count <= 0) return numbers;
  // A single number goes straight to the loop at the end. For a block, the mark drawn lies between
  // -1 and -2147483646, so it cannot equal the 1 of NewCompteur and does not overflow.
  if (count > 1) {
    // The block's rows carry a mark of their own (NewCompteur writes 1) so
    // that they are read back whatever other machines insert meanwhile.
    const int mark = -1 - static_cast<int>(std::random_device{}() % 0x7ffffffeu);
    bool inserted = true;
    for (int done = 0; done < count && inserted;) {
      // Rows go in by statements of at most 500: a count of 1200 takes 500, 500 and 200. A failed
      // statement stops the loop, but rows written by earlier ones are still read back below.
      const int rows = std::min(count - done, 500);
      CString sql = "Insert Into Compteur (Info) Values ";
      for (int i = 0; i < rows; ++i) sql += (i ? ",(" : "(") + Int(mark) + ")";
      inserted = engine->Execute(sql);
      if (inserted) done += rows;
    }
    std::unique_ptr<CSqlTable> ids(
        engine->SelectTable("Select Id From Compteur Where Info = " + Int(mark) + " Order By Id"));
    // More rows than written: another block drew the same mark, none of
    // them is known to be ours. Fewer: a machine's NewCompteur deleted some
    // before they were read; those numbers are lost, never given twice.
    if (ids && ids->GetNbRows() <= count) {
      for (int r = 0; r < ids->GetNbRows(); ++r) numbers.push_back(ids->GetLongAt(0, r));
    }
    // The rows were read in order of Id, so the last number is the highest and its row is the one
    // kept.
    if (!numbers.empty()) engine->Execute("Delete From Compteur Where Id < " + Int(numbers.back()));
  }
  // Tops up whatever the block did not deliver, one number at a time, and gives up at the first
  // failure.
  while (static_cast<int>(numbers.size()) < count) {
    const int n = base.NewCompteur();
    if (n <= 0) break;
    numbers.push_back(n);
  }
  return numbers;
}

bool CBase::LoadExpediteurKle() {
  return LoadRecord("Expediteur", "Select * from Expediteur Where Nation = 'KLE'");
}

CString CBase::GetVersionBase() {
  CSqlEngine* engine = GetEngine();
  // Without the version table or an engine, the base is taken to be at version 1.
  if (!GetTable("Base_Version") || !engine) return "1";
  CSqlRecord record;
  // The maximum is not a column of a cached table, so a record with a single numeric field is
  // built to receive it.
  record.AddField(new CSqlField(new CSqlLong, "Max"));
  engine->Select("Select Max(Version) From Base_Version ", &record);
  return record.GetField(0)->GetText();
}

// ---- techniques

CString GetStyleLibelle(const char* code) {
  CString c(code);
  if (c == "C") return "Classique";
  if (c == "L") return "Libre";
  if (c == "X") return "CL + L";
  if (c == "Y") return "L + CL";
  return CString();
}

// Inverse of GetStyleCode for C, L, X and Y. Any other code gives 0 and would come back as "C",
// whereas GetStyleLibelle answers an empty label for it.
int GetStyleIndex(const char* code) {
  CString c(code);
  if (c == "L") return 1;
  if (c == "X") return 2;
  if (c == "Y") return 3;
  return 0;
}

CString GetStyleCode(int index) {
  switch (index) {
    case 1: return "L";
    case 2: return "X";
    case 3: return "Y";
    default: return "C";
  }
}

// ---- points per place and challenges

bool CBase::LoadGrillePointPlace(const char* code, const char* saison, const char* activite,
                                 const char* entite) {
  // All four parts of the key are needed, since the same grid code may exist in several seasons,
  // activities or entities. The string values pass through Text before they are quoted.
  return LoadRecord("Grille_Point_Place",
                    "Select * From Grille_Point_Place Where Code_activite = '" + Text(activite) +
                        "' And Code_entite = '" + Text(entite) + "' And Code_saison = '" + Text(saison) +
                        "' And Code = '" + Text(code) + "' ");
}

// Finds the grid through the event: its challenge names the grid code, and the event's own season
// selects the version of that grid. Selecting a.* keeps the columns to those of
// Grille_Point_Place.
bool CBase::LoadGrillePointPlaceChallenge(int code) {
  return LoadRecord("Grille_Point_Place",
                    "Select a.* From Grille_Point_Place a, Evenement_Challenge b, Evenement c "
                    "Where b.Code_evenement = " +
                        Int(code) +
                        " And b.Code_evenement = c.Code "
                        " And a.Code = b.Code_grille_point_place "
                        " And a.Code_saison = c.Code_saison ");
}

// Activity and entity are fixed here; only the season varies.
int CBase::LoadGrillesPointPlace(const char* saison) {
  return LoadRows("Grille_Point_Place", "Select * From Grille_Point_Place Where Code_activite = '" +
                                            Text("FOND") + "' And Code_entite = '" + Text("VSN") +
                                            "' And Code_saison = '" + Text(saison) + "' Order By Ordre ");
}

int CBase::LoadPlaceValeur(const char* saison, const char* activite, const char* grille) {
  return LoadRows("Place_Valeur", "Select * From Place_Valeur Where Code_activite = '" + Text(activite) +
                                      "' And Code_entite = '" + Text("VSN") + "' And Code_saison = '" +
                                      Text(saison) + "' And Code_grille = '" + Text(grille) +
                                      "' Order By Place ");
}

// Uses the same join as LoadGrillePointPlaceChallenge, for the values of each place. The table
// returned is the one held by the base, so the caller must not delete it, and a later load
// replaces its rows. Null means the base has no such table.
CSqlTable* CBase::LoadPlaceValeurChallenge(int code) {
  if (!GetTable("Place_Valeur")) return nullptr;
  LoadRows("Place_Valeur",
           "Select a.* From Place_Valeur a, Evenement_Challenge b, Evenement c "
           "Where b.Code_evenement = " +
               Int(code) +
               " And b.Code_evenement = c.Code "
               " And a.Code_grille = b.Code_grille_point_place "
               " And a.Code_saison = c.Code_saison "
               " Order By a.Place ");
  return GetTable("Place_Valeur");
}

bool CBase::LoadEvenementContact(int code) {
  return LoadRecord("Evenement_Contact", "Select * From Evenement_Contact Where Code_evenement = " + Int(code));
}

bool CBase::LoadEvenementChallenge(int code) {
  return LoadRecord("Evenement_Challenge", "Select * from Evenement_Challenge Where Code_evenement = " + Int(code));
}

int CBase::LoadEvenementChallenges(int code) {
  return LoadRows("Evenement_Challenge", "Select * From Evenement_Challenge Where Code_evenement = " + Int(code));
}

int CBase::LoadEpreuvesEvenementChallenge(int code) {
  return LoadRows("EpreuveEvenement_Challenge", "Select * From EpreuveEvenement_Challenge Where Code_evenement = " +
                                                    Int(code) + " Order By Code_epreuve ");
}

// ---- the age matrix and the category condition

CSqlTable* CBase::LoadMatrixTeenAg() {
  // The file is read on the first call only; later calls return the table held by the base.
  if (CSqlTable* cached = GetTable("MatrixTeenAg")) return cached;
  auto* table = new CSqlTable("MatrixTeenAg");
  AddTable(table);
  CStdioFile file;
  // The table is already registered at this point, so a file that cannot be opened leaves an empty
  // table that later calls return without trying again.
  if (!file.Open(GetAppFolder() + "MatrixTeenAg.txt", CFile::modeRead | CFile::typeText)) return table;
  CString line;
  bool first = true;
  while (file.ReadString(line)) {
    std::vector<CString> pieces;
    int start = 0;
    // Splits the line at its tabs. The part after the last tab is added after the loop, so even an
    // empty line gives one piece.
    for (int tab; (tab = line.Find('\t', start)) >= 0; start = tab + 1)
      pieces.push_back(line.Mid(start, tab - start).Trim());
    pieces.push_back(line.Mid(start).Trim());
    if (first) {
      first = false;
      // The first line only decides how many columns there are, eight at most. Their names come
      // from the position, "10", "20" and so on, not from the text read.
      int n = static_cast<int>(pieces.size()) < 8 ? static_cast<int>(pieces.size()) : 8;
      for (int i = 0; i < n; ++i) table->AddColumn(new CSqlField(new CSqlDouble, Int((i + 1) * 10)));
      continue;
    }
    CSqlRecord& record = table->GetRecord();
    record.SetNullAll(true);
    for (int i = 0; i < table->GetNbColumns(); ++i) {
      CSqlData* value = record.GetValueAt(i);
      value->Set(0.0);
      // Values sit in every second piece: column "10" takes piece 1, column "20" piece 3, and
      // column "80" piece 15. A line that ends too early leaves 0 in the remaining columns.
      size_t piece = static_cast<size_t>(2 * i + 1);
      if (pieces.size() > piece) value->Set(std::strtod(pieces[piece], nullptr));
    }
    table->AddRow();
  }
  return table;
}

// Builds the condition that selects the competitors of a race's category. It reloads the Epreuve
// record and the Categorie rows. An empty result means no restriction, or a category that was not
// found.
CString CBase::BuildFiltreCategorie(int code, int epreuve) {
  LoadEpreuve(code, epreuve);
  CSqlTable* races = GetTable("Epreuve");
  CSqlTable* categories = GetTable("Categorie");
  if (!races || !categories) return CString();
  const CSqlRecord& race = races->GetRecord();
  CString categorie = race.GetString("Code_categorie");
  CString sexe = race.GetString("Sexe");
  LoadCategoriesEpreuve(race);
  int row = -1;
  for (int r = 0; r < categories->GetNbRows() && row < 0; ++r)
    if (categories->GetString("Code", r) == categorie) row = r;
  if (row < 0) return CString();

  CString filtre;
  auto append = [&filtre](const CString& part) {
    if (!filtre.IsEmpty()) filtre += " And ";
    filtre += part;
  };
  // Type C compares the category code itself; other types use the range of birth years, and "*"
  // adds no condition. Years 2000 to 2001 in a women's race give An >= 2000 And An <= 2001 And
  // Sexe = 'F', apart from spacing.
  if (categories->GetString("Type", row) == "C")
    append(" Categ = '" + Text(categorie) + "' ");
  else if (categorie != "*")
    append(" An >= " + categories->GetString("An_min", row) + " And An <= " +
           categories->GetString("An_max", row));
  // Any other sex value, such as T, leaves both sexes in.
  if (sexe == "M") append(" Sexe = 'M' ");
  if (sexe == "F") append(" Sexe = 'F' ");
  return filtre;
}

// Gives the table's own record, not a copy, so the next load of that table changes what the
// pointer shows. A null base or an unknown table gives null.
CSqlRecord* RecordOf(CBase* base, const char* table) {
  CSqlTable* t = base ? base->GetTable(table) : nullptr;
  return t ? &t->GetRecord() : nullptr;
}
