/*
 * Fills the object's own rows with the instructors of Moniteur that match the criteria, and writes
 * the current one into the result and address records of an entry. Load must come first, as
 * CopyToResultat reads whatever GetRecord then holds. A free function reads one instructor by
 * number without going through the rows.
 */
#include "sources/VirtualMoniteur.h"

#include "frame/Base.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"

CVirtualMoniteur::CVirtualMoniteur(CBase* base) : CVirtualTableCoureur(base, base ? base->GetTable("Moniteur") : nullptr) {}

CVirtualMoniteur::~CVirtualMoniteur() = default;

int CVirtualMoniteur::Load() {
  RenameCodeCriterion("Matric", false, "");
  RemoveAllRows();
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  // The old rows are already gone here, so a missing engine or a refused criterion leaves an empty
  // table, not the previous list.
  if (!engine || HasUnsafeCriterion()) return 0;
  return engine->SelectInto(this, "Select * From Moniteur " + BuildCriteriaWhere(false) + " Order By Nom, Prenom ",
                            true, -1);
}

bool LoadMoniteurByMatric(CBase* base, const char* matric, CSqlRecord& record) {
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  record.SetNullAll(true);
  // The number is joined to the statement without quotes, so this test has to precede it. The
  // record was cleared just before, so a refusal never leaves an earlier instructor in it.
  if (!engine || !IsWholeNumber(matric)) return false;
  return engine->Select(CString("Select * from Moniteur Where Matric = ") + matric, &record);
}

void CVirtualMoniteur::CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) {
  const CSqlRecord& instructor = GetRecord();
  // Matric 1234 gives "MON1234", and both records must carry the same code.
  const CString code = "MON" + FieldText(instructor, "Matric");
  SetFieldText(resultat, "Code_coureur", code);
  SetFieldText(adresse, "Code_coureur", code);
  for (const char* name : {"Nom", "Prenom", "Sexe"}) SetFieldText(resultat, name, FieldText(instructor, name));
  const int naissance = instructor.Find("Naissance");
  if (naissance >= 0) {
    const CSqlData* value = instructor.GetValueAt(naissance);
    // A real date is cut to its four-digit year; any other type is copied as its text.
    SetFieldText(resultat, "An", value->IsDate() ? value->Text("%4Y") : FieldText(instructor, "Naissance"));
  }
  SetFieldText(resultat, "Centre", FieldText(instructor, "Kle"));
  SetFieldText(resultat, "Groupe", FieldText(instructor, "Diplome"));
  SetFieldText(resultat, "Equipe", FieldText(instructor, "Ecole"));
}

void CVirtualMoniteur::GetGridColumns(CObArray& columns) {
  for (const char* name : {"Matric", "Nom", "Prenom", "Sexe", "Naissance", "Kle", "Diplome", "Diplome_nordique", "Ecole"})
    AddGridColumn(columns, name);
  if (FindColumn("Diplome_nordique") >= 0) SetLabel("Diplome_nordique", "Diplome Nord.");
  if (FindColumn("Sexe") >= 0) SetLabel("Sexe", "S.");
  const std::pair<const char*, int> widths[] = {{"Matric", 6}, {"Nom", 15}, {"Prenom", 10}, {"Sexe", 2}, {"Naissance", 8}};
  for (const auto& [name, width] : widths) SetWidth(name, width);
}
