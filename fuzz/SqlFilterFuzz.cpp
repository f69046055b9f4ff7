// The filter language of in-memory tables, as lists, settings and files
// write it: parsed against a small table of every kind of column, then
// evaluated on each row and used to select and mark.
#include <memory>

#include "fuzz/FuzzInput.h"
#include "sql/SqlFilter.h"
#include "sql/SqlValues.h"

namespace {

std::unique_ptr<CSqlTable> MakeTable() {
  auto table = std::make_unique<CSqlTable>("Resultat");
  table->AddColumn(new CSqlField(new CSqlString, "Nom"));
  table->AddColumn(new CSqlField(new CSqlChar(3), "Sexe"));
  table->AddColumn(new CSqlField(new CSqlLong, "Dossard"));
  table->AddColumn(new CSqlField(new CSqlChrono, "Tps"));
  table->AddColumn(new CSqlField(new CSqlDouble, "Pts"));
  table->AddColumn(new CSqlField(new CSqlDate, "Naissance"));
  const char* rows[][6] = {{"Dupont", "F", "12", "83450", "12.5", "2010-03-04"},
                           {"L'Alpe", "M", "-3", "-500", "0", "1999-12-31"},
                           {"", "", "", "", "", ""}};
  for (const auto& row : rows) {
    CSqlRecord& record = table->GetRecord();
    for (int c = 0; c < record.GetSize(); ++c) {
      if (*row[c])
        record.GetValueAt(c)->FromString(row[c]);
      else
        record.GetValueAt(c)->SetNull(true);
    }
    table->AddRow(nullptr, table->GetNbRows());
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<CSqlTable> table = MakeTable();
  const CString text = InputText(data, size);
  CSqlFilterArray filters;
  if (table->ParseFilter(text, filters))
    for (int r = 0; r < table->GetNbRows(); ++r) table->EvaluateFilter(r, filters);
  delete table->Select(text);
  table->MarkRows(text);
  return 0;
}
