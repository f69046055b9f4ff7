// The code transformations of the competitor tools: national, international,
// instructor's card and ski-school circuit numbers. Each competitor is
// renamed everywhere in the event, all or nothing, once its new code is
// found free.
#include <cstdlib>
#include <map>
#include <string>

#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

// Compares the activity code exactly with a short table; "FOND" and "ROL" share "IFO". Whatever
// the table lacks, an empty code included, gets "FIS", so the result is never empty and
// TransformVsnToFis can build its Like pattern on it.
CString COutilsConcur::InternationalPrefix(const CString& activite) {
  struct Prefix {
    const char* activite;
    const char* prefix;
  };
  static const Prefix kPrefixes[] = {{"FOND", "IFO"}, {"ROL", "IFO"}, {"FS", "IFS"},  {"TM", "ITM"},
                                     {"SB", "ISB"},   {"SS", "ISV"},  {"SAUT", "ISA"}, {"CN", "ICN"}};
  for (const Prefix& p : kPrefixes)
    if (activite == p.activite) return p.prefix;
  return "FIS";
}

void COutilsConcur::OnTransformCodes() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  // The numbers given here are the case labels of the switch below; the two must change together.
  // Any other result leaves the codes as they are.
  const UINT choice = ChooseFromMenu(
      m_btnCodes, {{1, "Transformation des codes VSN en codes FIS"},
                   {2, "Transformation des codes FIS en codes VSN"},
                   {3, "Transformation des Codes VSN en Numéros de Carte Syndicale KLE"_w},
                   {4, "Transformation des Numéros de Carte Syndicale KLE en codes VSN"_w}});
  switch (choice) {
    case 1: TransformVsnToFis(); break;
    case 2: TransformFisToVsn(); break;
    case 3: TransformVsnToUnionCard(); break;
    case 4: TransformUnionCardToVsn(); break;
    default: break;
  }
}

namespace {

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

// The common frame: once confirmed, the rule is made for the rows (reading
// what it needs once), then each row is given its new code (empty for none).
template <class MakeRule>
void Transform(COutilsConcur& tools, const char* question, MakeRule makeRule) {
  // Without a loaded list, or when the question is declined, nothing is read or renamed.
  CSqlTable* table = tools.Resultat();
  if (!table || !AskYesNo(question)) return;
  ToolWaitCursor wait;
  // The rule's queries run here, once, before the loop; after that each row costs only a lookup in
  // memory.
  auto rule = makeRule(*table);
  // Every new code first, then the renames as one: a few statements for
  // the whole list, all or nothing, instead of a dozen per competitor.
  std::vector<int> rows;
  // Filled in step with rows: the pair at index i belongs to the row number at index i.
  std::vector<std::pair<CString, CString>> renames;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    // The rule gets the code in three forms: "VSN00123" is passed as "VSN", "00123" and the whole
    // text.
    const CString newCode = rule(code.Left(3), code.Mid(3), code);
    // An empty result means the rule has no new code for this row. The row is then left out
    // without counting as refused, as is a code that would not change.
    if (!newCode.IsEmpty() && newCode != code) {
      rows.push_back(r);
      renames.emplace_back(code, newCode);
    }
    tools.Progress(r + 1);
  }
  std::vector<CString> refused;
  tools.RenameRows(rows, renames, refused);
  tools.Finish(refused);
}

using Correspondents = std::map<std::string, CString>;

// The licensee's code of each code ("VSN" + its number) to the first
// correspondent whose code starts with the prefix.
Correspondents CorrespondentsOfLicensees(CBase* base, const CSqlTable& table, const CString& prefix) {
  // Only licensees' codes are looked up; a list without them leaves the keys empty.
  std::vector<CString> keys;
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const CString code = table.GetString("Code_coureur", r);
    // The number goes through atoi, which drops leading zeros: "VSN00123" is searched as "VSN123".
    // The rules that read this map must build their key the same way, or they find nothing.
    if (code.Left(3) == "VSN") keys.push_back(Quoted(FormatInt("VSN%-d", std::atoi(code.Mid(3)))));
  }
  Correspondents out;
  // The condition stops at the column name because the keys are supplied separately. The map goes
  // from Code2 to Code1, and emplace keeps the first row returned for a Code2, ignoring later
  // ones.
  SelectByKeys(base->GetEngine(),
               "Select Code2, Code1 From Correspondance Where Code1 Like " + Quoted(prefix + "%") + " And Code2", keys,
               [&](const CSqlTable& t, int r) { out.emplace(t.GetStringAt(0, r).str(), t.GetStringAt(1, r)); });
  return out;
}

// Each code of the prefix to its first licensee's code.
Correspondents LicenseesOfCodes(CBase* base, const CSqlTable& table, const char* prefix) {
  std::vector<CString> keys;
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const CString code = table.GetString("Code_coureur", r);
    // A null prefix takes every code that is not a licensee's; otherwise only codes with that
    // prefix are taken. Here the code is searched exactly as stored, leading zeros included, so
    // the lookup must use the full code too.
    if (prefix ? code.Left(3) == prefix : code.Left(3) != "VSN") keys.push_back(Quoted(code));
  }
  Correspondents out;
  // The reverse direction: keyed by Code1, giving Code2.
  SelectByKeys(base->GetEngine(), "Select Code1, Code2 From Correspondance Where Code2 Like 'VSN%' And Code1", keys,
               [&](const CSqlTable& t, int r) { out.emplace(t.GetStringAt(0, r).str(), t.GetStringAt(1, r)); });
  return out;
}

// A missing key gives an empty code, which Transform reads as "leave this row alone".
CString Find(const Correspondents& found, const CString& key) {
  auto it = found.find(key.str());
  return it == found.end() ? CString() : it->second;
}

}  // namespace

void COutilsConcur::TransformVsnToFis() {
  CBase* base = Base();
  if (!base) return;
  const CString prefix = InternationalPrefix(base->GetCodeActivite());
  Transform(*this, "Confirmation Transformation des codes VSN en FIS ?"_w, [&](const CSqlTable& table) {
    // The rule owns its map through the capture, so it stays valid after the function that made it
    // has returned.
    return [found = CorrespondentsOfLicensees(base, table, prefix)](const CString& p, const CString& number,
                                                                     const CString&) {
      return p == "VSN" ? Find(found, FormatInt("VSN%-d", std::atoi(number))) : CString();
    };
  });
}

void COutilsConcur::TransformFisToVsn() {
  CBase* base = Base();
  if (!base) return;
  Transform(*this, "Confirmation Transformation des Codes FIS en VSN ?"_w, [&](const CSqlTable& table) {
    // With no prefix given, codes of every international prefix are converted, not only those
    // starting with "FIS".
    return [found = LicenseesOfCodes(base, table, nullptr)](const CString& p, const CString&, const CString& code) {
      if (p == "VSN") return CString();
      const CString vsn = Find(found, code);
      // SQLite's Like ignores ASCII case by default, so the query alone does not guarantee an
      // uppercase "VSN". This exact test does, and it also turns a missing correspondent into an
      // empty code.
      return vsn.Left(3) == "VSN" ? vsn : CString();
    };
  });
}

void COutilsConcur::TransformVsnToUnionCard() {
  CBase* base = Base();
  if (!base) return;
  Transform(*this, "Confirmation Transformation des Codes VSN en Numéros de Carte Syndicale KLE ?"_w,
            [&](const CSqlTable& table) {
              return [found = CorrespondentsOfLicensees(base, table, "MON")](
                         const CString& p, const CString& number, const CString&) {
                if (p != "VSN") return CString();
                // The card is rebuilt from its number: a correspondent "MON00456" gives 456, then
                // "MON456". With no correspondent, or no digits after the prefix, atoi gives 0 and
                // the row keeps its code.
                const int card = std::atoi(Find(found, FormatInt("VSN%-d", std::atoi(number))).Mid(3));
                return card > 0 ? FormatInt("MON%-d", card) : CString();
              };
            });
}

void COutilsConcur::TransformUnionCardToVsn() {
  CBase* base = Base();
  if (!base) return;
  Transform(*this, "Confirmation Transformation des Numéros de Carte Syndicale KLE en codes VSN ?"_w,
            [&](const CSqlTable& table) {
              return [found = LicenseesOfCodes(base, table, "MON")](const CString& p, const CString&,
                                                                   const CString& code) {
                if (p != "MON") return CString();
                const CString vsn = Find(found, code);
                return vsn.Left(3) == "VSN" ? vsn : CString();
              };
            });
}

// Unlike the menu's transformations, this one renames row by row, since each row draws its own
// number. A refused row does not stop the following ones, and the loop does not undo earlier
// renames.
void COutilsConcur::OnTransformExtToKle() {
  CBase* base = Base();
  CSqlTable* table = Resultat();
  if (!base || !table || !AskYesNo("Confirmation Transformation des codes EXT (et LCN) en KLE ?")) return;
  // Must come before the sender's record is read below.
  base->LoadExpediteurKle();
  CSqlTable* sender = base->GetTable("Expediteur");
  // An empty, zero or non-numeric "Comite" stops everything here, before a number is drawn or a
  // row changed.
  if (!sender || std::atoi(RecordText(sender->GetRecord(), "Comite")) < 1) {
    ShowMessageBox(CString("Le Code de l'K.L.E. n'a pas été renseigné (Menu Configuration K.L.E. / Discipline et "
                           "Medaille ...) \n"_w) +
                       "Attribution de Numéro de Pistara Impossible !"_w,
                   "Information Concurrent");
    return;
  }
  ToolWaitCursor wait;
  std::vector<CString> refused;
  struct Needed {
    const char* column;
    const char* text;
  };
  // Checked in this order, and only the first empty column of a competitor is reported.
  static const Needed kNeeded[] = {{"Nom", "Le Nom associé au code "_w},
                                   {"Prenom", "Le Prénom associé au code "_w},
                                   {"Sexe", "La zone Sexe associée au code "_w},
                                   {"An", "La zone Année de Naissance associée au code "_w}};
  for (int r = 0; r < table->GetNbRows(); ++r) {
    Progress(r + 1);
    const CString code = table->GetString("Code_coureur", r);
    // Other codes are skipped without being listed as refused.
    if (code.Left(3) != "EXT" && code.Left(3) != "LCN") continue;
    bool complete = true;
    for (const Needed& n : kNeeded) {
      if (!table->GetString(n.column, r).IsEmpty()) continue;
      ShowMessageBox(CString(n.text) + code + " est vide !\nTransformation non acceptée"_w, "Erreur");
      complete = false;
      break;
    }
    if (!complete) {
      refused.push_back(code);
      continue;
    }
    // Reached only by complete rows, so an incomplete one uses up no number.
    CImportation job(m_hWnd, base);
    bool fromServer = false;
    const CString number = FormatUnsigned(CEchange::GetNumeroPistara(&job, fromServer));
    // The flag set by the call above decides the form: number 57 becomes "KLE57" when it came from
    // the server, "KLE***57" otherwise.
    const CString newCode = CString("KLE") + (fromServer ? "" : "***") + number;
    // Any outcome but Done lists the old code among the refused, beside the incomplete rows.
    if (RenameRow(r, newCode) != Rename::Done) refused.push_back(code);
  }
  Finish(refused);
  if (m_concur) m_concur->ReloadGrid();
}
