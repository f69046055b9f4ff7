/*
 * Turns what the user typed in an official's field into a licensee's details and writes them into
 * the fields of the same slot. The focused window picks the slot and the kind of search: a licence
 * number loads one record, a name opens a picker over the same Coureur table. Both paths finish by
 * passing the name, validity date and committee through the shared formatting rules. The three
 * field lists run in parallel, so one index must mean the same official in each.
 */
#include "setup/OfficialSearch.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Wnd.h"
#include "sources/GridAdherent.h"
#include "sources/VirtualCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlTable.h"

namespace {

const char* const kTitle = "Information Recherche";

void Tell(const CString& text) { ShowMessageBox(text, kTitle, MB_OK | MB_ICONINFORMATION); }

CString TextOf(CWnd* w) {
  CString text;
  if (w) w->GetWindowText(text);
  return text;
}

// The handle must be non-null before it is compared: GetFocus can return null, which would
// otherwise match a field whose window is not created yet. Null entries, such as an absent nation
// field, are skipped.
int SlotOf(const std::vector<CWnd*>& list, HWND focus) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->m_hWnd && list[i]->m_hWnd == focus) return static_cast<int>(i);
  return -1;
}

// A negative row reads the table's current record, any other a cached row. A missing column, a
// null value or a value that is not a date gives -1, which NameOf leaves unmarked.
int DayOf(const CSqlTable& table, int row) {
  const int c = table.FindColumn("Date_validite");
  if (c < 0) return -1;
  const CSqlData* v = row < 0 ? table.GetRecord().GetValueAt(c) : table.GetValueAt(c, row);
  if (!v || v->IsNull()) return -1;
  const auto* date = dynamic_cast<const CSqlGenericDate*>(v);
  return date ? date->GetDayNumber() : -1;
}

}  // namespace

COfficialSearch::COfficialSearch(CWnd* owner, CBase* base, OfficialSearchOptions options)
    : m_owner(owner), m_base(base), m_options(options) {}

void COfficialSearch::AddSlot(CWnd* code, CWnd* name, CWnd* nation) {
  m_codes.push_back(code);
  m_names.push_back(name);
  m_nations.push_back(nation);
}

void COfficialSearch::Clear() {
  m_codes.clear();
  m_names.clear();
  m_nations.clear();
}

int COfficialSearch::MarkerLimitDay() const { return SeasonLimitDay(m_base, -1); }

// For committee "18" in a FIS event, Committee gives "18", ByEntity "AND" and ByEntityNoExceptions
// "FRA"; in any other event all three give "18". Without a base the event counts as not FIS.
CString COfficialSearch::NationOf(const CString& comite) const {
  const bool fis = m_base && m_base->GetEvenementText("Code_entite") == "FIS";
  switch (m_options.nation) {
    case OfficialNation::Committee:
      return comite;
    case OfficialNation::ByEntity:
      if (!fis) return comite;
      return comite == "18" ? CString("AND") : comite == "21" ? CString("MON") : CString("FRA");
    case OfficialNation::ByEntityNoExceptions:
      return fis ? CString("FRA") : comite;
  }
  return comite;
}

CString COfficialSearch::NameOf(const CString& nom, const CString& prenom, int validityDay) const {
  CString name = nom + " " + prenom;
  // A licensee without a validity date is not marked.
  if (m_options.validityMarker && validityDay >= 0 && validityDay < MarkerLimitDay()) name += " (D)";
  return name;
}

// The focus must still be in the field being searched, so this suits a key rather than a button
// that would take the focus. Licence-number fields are tried before name fields.
void COfficialSearch::OnSearchOfficial() {
  if (m_options.supportListRequired && m_base && m_base->GetEvenementText("Code_liste").IsEmpty()) {
    Tell("Aucune Liste Support Sélectionnée ! , Recherche impossible !!!"_w);
    return;
  }
  HWND focus = ::GetFocus();
  const int code = SlotOf(m_codes, focus);
  if (code >= 0) return SearchOfficialByCode(code);
  const int name = SlotOf(m_names, focus);
  if (name >= 0) return SearchOfficialByName(name);
  Tell("Zone de Recherche Incorrecte !");
}

void COfficialSearch::SearchOfficialByCode(int slot) {
  if (!m_base || slot < 0 || slot >= GetSlotCount()) return;
  const CString t = TextOf(m_codes[static_cast<size_t>(slot)]);
  if (t.IsEmpty()) {
    Tell("Zone de Recherche Vide , Recherche Annulée !"_w);
    return;
  }
  // The field holds the number without the "VSN" that begins the stored code: "1234" is looked up
  // as "VSN1234".
  m_base->LoadCoureur("VSN" + t);
  CSqlTable* coureur = m_base->GetTable("Coureur");
  const CSqlRecord& r = coureur->GetRecord();
  // The outcome is judged from the record: an absent or null code means nobody was found, and the
  // slot's fields keep their text.
  if (!r.GetValue("Code_coureur") || r.GetValue("Code_coureur")->IsNull()) {
    Tell("Aucun coureur n'existe avec le code " + t + " ! ");
    return;
  }
  if (CWnd* name = m_names[static_cast<size_t>(slot)])
    name->SetWindowText(NameOf(RecordText(r, "Nom"), RecordText(r, "Prenom"), DayOf(*coureur, -1)));
  if (CWnd* nation = m_nations[static_cast<size_t>(slot)]) nation->SetWindowText(NationOf(RecordText(r, "Code_comite")));
}

void COfficialSearch::SearchOfficialByName(int slot) {
  if (!m_base || slot < 0 || slot >= GetSlotCount()) return;
  const CString t = TextOf(m_names[static_cast<size_t>(slot)]);
  if (t.IsEmpty()) {
    Tell("Zone de Recherche Vide , Recherche Annulée !"_w);
    return;
  }
  CSqlTable* coureur = m_base->GetTable("Coureur");
  CGridAdherent picker(m_owner, coureur, "VSN", t);
  // Cancelling the picker leaves all three fields as they were.
  if (picker.DoModal() != IDOK) return;
  const int r = picker.GetSelectedRow();
  if (!coureur || r < 0 || r >= coureur->GetNbRows()) return;
  // Drops the three letters "VSN", so that the field holds what SearchOfficialByCode expects to
  // prefix again.
  if (CWnd* code = m_codes[static_cast<size_t>(slot)]) code->SetWindowText(coureur->GetString("Code_coureur", r).Mid(3));
  if (CWnd* nation = m_nations[static_cast<size_t>(slot)])
    nation->SetWindowText(NationOf(coureur->GetString("Code_comite", r)));
  if (CWnd* name = m_names[static_cast<size_t>(slot)])
    name->SetWindowText(NameOf(coureur->GetString("Nom", r), coureur->GetString("Prenom", r), DayOf(*coureur, r)));
}
