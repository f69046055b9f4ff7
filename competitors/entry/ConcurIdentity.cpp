// The identity check of the selected competitors against the person base
// their code belongs to (instructors, pupils, licensed persons), with or
// without the update of the identity; and the search of a federation code
// for competitors entered under another one.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "competitors/CompetitorCodes.h"
#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "competitors/entry/ConcurSql.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sources/VirtualMoniteur.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/registry/SqlDriver.h"

namespace {

using concur_sql::Int;
using concur_sql::Quoted;

CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

CString Counted(const char* utf8, int count) {
  CString text;
  text.Format(U(utf8).GetString(), count);
  return text;
}

CString TrimmedRight(CString text) {
  text.TrimRight();
  return text;
}

// The year of a birth date as four digits; the text as it is otherwise.
CString YearOf(const CSqlRecord& person, const char* column) {
  const int c = person.Find(column);
  if (c < 0 || person.IsNullAt(c)) return CString();
  const CSqlData* value = person.GetValueAt(c);
  return value->IsDate() ? value->Text("%4Y") : RecordText(person, column);
}

// A person of a base as the check compares it.
struct Known {
  CString nom, prenom, sexe, an;
  CString ecole, diplome, kle;  // an instructor's
};
Known KnownPerson(const CSqlRecord& p) {
  return {RecordText(p, "Nom"),   RecordText(p, "Prenom"),  RecordText(p, "Sexe"), YearOf(p, "Naissance"),
          RecordText(p, "Ecole"), RecordText(p, "Diplome"), RecordText(p, "Kle")};
}
// The columns of an answer of persons, found once for its rows.
struct PersonColumns {
  int nom = -1, prenom = -1, sexe = -1, naissance = -1, ecole = -1, diplome = -1, kle = -1;
  PersonColumns() = default;
  explicit PersonColumns(const CSqlTable& t)
      : nom(t.FindColumn("Nom")),
        prenom(t.FindColumn("Prenom")),
        sexe(t.FindColumn("Sexe")),
        naissance(t.FindColumn("Naissance")),
        ecole(t.FindColumn("Ecole")),
        diplome(t.FindColumn("Diplome")),
        kle(t.FindColumn("Kle")) {}
};
Known KnownAt(const CSqlTable& t, const PersonColumns& c, int r) {
  CString an;
  if (c.naissance >= 0 && !t.IsNullAt(c.naissance, r)) {
    const CSqlData* value = t.ViewAt(c.naissance, r);
    an = value->IsDate() ? value->Text("%4Y") : t.GetStringAt(c.naissance, r);
  }
  return {t.GetStringAt(c.nom, r),   t.GetStringAt(c.prenom, r),  t.GetStringAt(c.sexe, r), an,
          t.GetStringAt(c.ecole, r), t.GetStringAt(c.diplome, r), t.GetStringAt(c.kle, r)};
}

// The persons of the selection's codes, read in a few statements whatever
// their number: the licensed persons by code, the instructors by number
// ("MON" + number), the pupils by code ("KLE" + code). Through the
// membership base a pupil is read one by one, as that base normalises its
// codes its own way.
struct KnownPersons {
  std::unordered_map<std::string, Known> licensees, pupils;
  std::unordered_map<long, Known> instructors;
};
KnownPersons LoadKnownPersons(CBase* base, CSqlEngine* engine, const CSqlTable& table, const CDWordArray& rows) {
  std::vector<CString> licences, matrics, pupils, membershipPupils;
  const int codeColumn = table.FindColumn("Code_coureur");
  for (unsigned row : rows) {
    const CString code = table.GetStringAt(codeColumn, static_cast<int>(row));
    const CString rest = code.Mid(3);
    if (code.Left(3) == "MON") {
      // Beyond nine digits no instructor's number is meant.
      if (IsWholeNumber(rest) && rest.GetLength() <= 9) matrics.push_back(Int(std::atol(rest)));
    } else if (code.Left(3) == "KLE") {
      (base->GetMembershipEngine() ? membershipPupils : pupils).push_back(rest);
    } else {
      licences.push_back(Quoted(code));
    }
  }
  for (CString& code : pupils) code = Quoted(code);
  // The instructors and pupils are the local base's, the licensees the current engine's.
  CSqlEngine* local = base->GetEngine();
  KnownPersons known;
  known.licensees.reserve(licences.size());
  // Each answer's columns are found at its first row.
  PersonColumns columns;
  auto person = [&](const CSqlTable& t, int r) {
    if (r == 0) columns = PersonColumns(t);
    return KnownAt(t, columns, r);
  };
  SelectByKeys(engine, "Select Code_coureur, Nom, Prenom, Sexe, Naissance From Coureur Where Code_coureur", licences,
               [&](const CSqlTable& t, int r) { known.licensees[t.GetStringAt(0, r).str()] = person(t, r); });
  SelectByKeys(local, "Select Matric, Nom, Prenom, Sexe, Naissance, Ecole, Diplome, Kle From Moniteur Where Matric",
               matrics, [&](const CSqlTable& t, int r) { known.instructors[t.GetLongAt(0, r)] = person(t, r); });
  SelectByKeys(local, "Select Code, Nom, Prenom, Sexe, Naissance From Pistara Where Code", pupils,
               [&](const CSqlTable& t, int r) { known.pupils[t.GetStringAt(0, r).str()] = person(t, r); });
  CSqlTable* pistara = base->GetTable("Pistara");
  for (const CString& code : membershipPupils)
    if (pistara && LoadPupilByCode(base, pistara->GetRecord(), code))
      known.pupils[code.str()] = KnownPerson(pistara->GetRecord());
  return known;
}

}  // namespace

void CConcur::CheckIdentities(int update) {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine || !m_base) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne d'inscription sélectionnée !"), U("Information Vérification"));
    return;
  }
  const char* question = update ? "Confirmation de la mise à jour des Identités pour les %-d concurrents sélectionnés ? "
                                : "Confirmation de la vérification des Identités pour les %-d concurrents sélectionnés ? ";
  if (AfxMessageBox(Counted(question, rows.GetSize()), MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

  const KnownPersons known = LoadKnownPersons(m_base, engine, *table, rows);

  ConcurCellChanges changes(table);
  const int codeColumn = table->FindColumn("Code_coureur"), nomColumn = table->FindColumn("Nom");
  const int prenomColumn = table->FindColumn("Prenom"), sexeColumn = table->FindColumn("Sexe");
  const int anColumn = table->FindColumn("An"), markColumn = table->FindColumn("Modif_manuel");
  for (unsigned u : rows) {
    const int row = static_cast<int>(u);
    const CString code = table->GetStringAt(codeColumn, row);
    const CString nom = table->GetStringAt(nomColumn, row), prenom = table->GetStringAt(prenomColumn, row);
    const CString sexe = table->GetStringAt(sexeColumn, row), an = table->GetStringAt(anColumn, row);
    CString mark = table->GetStringAt(markColumn, row);
    auto identity = [&](const CString& pNom, const CString& pPrenom, const CString& pSexe, const CString& pAn) {
      changes.SetText(row, "Nom", pNom);
      changes.SetText(row, "Prenom", pPrenom);
      changes.SetText(row, "Sexe", pSexe);
      changes.SetText(row, "An", pAn);
    };
    if (code.Left(3) == "MON" || code.Left(3) == "KLE") {
      const bool instructor = code.Left(3) == "MON";
      const Known* person = nullptr;
      if (instructor) {
        const auto it = known.instructors.find(std::atol(code.Mid(3)));
        if (it != known.instructors.end() && IsWholeNumber(code.Mid(3))) person = &it->second;
      } else {
        const auto it = known.pupils.find(code.Mid(3).str());
        if (it != known.pupils.end()) person = &it->second;
      }
      // A person the base does not know is not compared, nor copied.
      if (!person) {
        mark = "?";
      } else {
        const Known& p = *person;
        mark = TrimmedRight(nom + " " + prenom) != TrimmedRight(p.nom + " " + p.prenom) ? "I" : "";
        if (an != p.an) mark = "A";
        if (sexe != p.sexe) mark = "S";
        if (update) {
          identity(p.nom, p.prenom, p.sexe, p.an);
          if (instructor) {
            changes.SetText(row, "Equipe", p.ecole);
            changes.SetText(row, "Groupe", p.diplome);
            changes.SetText(row, "Centre", p.kle);
          }
        }
      }
    } else {
      const auto found = known.licensees.find(code.str());
      const bool kept = mark == "D" || mark == "d";
      if (found == known.licensees.end()) {
        if (!kept) mark = "?";
      } else {
        const Known& p = found->second;
        if (!kept) {
          if (nom + " " + prenom != p.nom + " " + p.prenom) {
            mark = "I";
          } else {
            mark = "";
            if (an != p.an) mark = "A";
            if (sexe != p.sexe) mark = "S";
          }
        }
        if (update) identity(p.nom, p.prenom, p.sexe, p.an);
      }
    }
    changes.SetText(row, "Modif_manuel", mark);
  }
  CString error;
  if (!WriteConcurStatements(engine, changes.Writes(std::atoi(m_codeEvenement), engine), &error)) {
    ShowMessageBox(U("Ecriture impossible, rien n'a été modifié !\n") + error, "Erreur", MB_ICONEXCLAMATION);
    return;
  }
  changes.Apply();
  m_grid.Refresh();
}

void CConcur::FindVsnLicensees() {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !engine) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne sélectionnée !"), "Information Concurrent");
    return;
  }
  if (rows.GetSize() > 1 &&
      AfxMessageBox(U("Confirmation de la recherche des licenciés VSN ?"), MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  // The identity is matched by the engine, as its collation compares names,
  // in one statement for a block of competitors: each competitor's licensees
  // tagged with its row, the lowest code first. A missing year matches none.
  std::vector<int> wanted;
  for (unsigned u : rows) {
    const int row = static_cast<int>(u);
    if (table->GetString("Code_coureur", row).Left(3) == "VSN") continue;
    if (table->IsNull("An", row)) continue;
    wanted.push_back(row);
  }
  if (wanted.empty()) return;
  std::map<int, CString> licensee;
  constexpr size_t kBlock = 100;
  for (size_t first = 0; first < wanted.size(); first += kBlock) {
    CString sql;
    for (size_t i = first; i < wanted.size() && i < first + kBlock; ++i) {
      const int row = wanted[i];
      sql += CString(sql.IsEmpty() ? "" : " Union All ") + "Select " + Int(row) +
             " r, Code_coureur From Coureur Where Code_coureur Like 'VSN%' And Nom = " +
             Quoted(table->GetString("Nom", row)) + " And Prenom = " + Quoted(table->GetString("Prenom", row)) +
             " And Sexe = " + Quoted(table->GetString("Sexe", row)) +
             " And Year(Naissance) = " + Int(table->GetLong("An", row));
    }
    std::unique_ptr<CSqlTable> found(engine->SelectTable(sql + " Order By 1, 2"));
    for (int f = 0; found && f < found->GetNbRows(); ++f)
      licensee.emplace(static_cast<int>(found->GetLongAt(0, f)), found->GetStringAt(1, f));
  }
  CString refused;
  const int event = std::atoi(m_codeEvenement);
  std::vector<int> renamedRows;
  std::vector<std::pair<CString, CString>> renames;
  for (int row : wanted) {
    auto it = licensee.find(row);
    if (it == licensee.end()) continue;
    renamedRows.push_back(row);
    renames.emplace_back(table->GetString("Code_coureur", row), it->second);
  }
  // Every result table of the competitors follows, or none, in a few
  // statements for them all; a licensee who is in the event already is not
  // merged with this one.
  const std::vector<CodeRename> done = RenameCompetitorCodes(engine, event, renames);
  for (size_t i = 0; i < renames.size(); ++i) {
    const int row = renamedRows[i];
    const CString& found = renames[i].second;
    if (done[i].outcome != CodeRename::Renamed) {
      refused += "\n" + CompetitorLabel(*table, row) + " -> " + found + " : " + done[i].Message(found);
      continue;
    }
    table->SetString("Code_coureur", row, found);
  }
  m_grid.Refresh();
  if (!refused.IsEmpty()) ShowMessageBox(U("Concurrents non recodés :") + refused, "Information Concurrent");
}
