/*
 * Copies records field by field and gives access to their values by name or by position. Access by
 * name resolves the name through Find and then does the same work as access by position. Some
 * methods work through the field, others on the value object inside it. The CopyValues family
 * writes into the value objects already here and leaves the list of fields as it is.
 */
#include "sql/SqlRecord.h"

#include <cstring>

CSqlRecord::CSqlRecord(const CSqlRecord& other) : CObArray() {
  for (int i = 0; i < other.GetSize(); ++i) Add(new CSqlField(*other.GetField(i)));
}

CSqlRecord& CSqlRecord::operator=(const CSqlRecord& other) {
  if (this == &other) return *this;
  // The fields stay the same objects: a dialog's controls and the engines'
  // cursors hold them, and a record given back its saved copy must not
  // leave them pointing at freed ones.
  const int n = other.GetSize();
  // Surplus fields go from the end, so the remaining ones keep their index. Given 3 fields, a
  // record of 5 deletes fields 4 and 3 and assigns 0 to 2; given 7, it assigns 0 to 4 and adds new
  // fields 5 and 6.
  while (GetSize() > n) {
    delete GetField(GetSize() - 1);
    RemoveAt(GetSize() - 1);
  }
  for (int i = 0; i < GetSize(); ++i) GetField(i)->Assign(*other.GetField(i));
  for (int i = GetSize(); i < n; ++i) Add(new CSqlField(*other.GetField(i)));
  return *this;
}

CSqlRecord::~CSqlRecord() { RemoveAll(); }

void CSqlRecord::RemoveAll() {
  // The array holds bare pointers, so the fields are deleted here before the base class forgets
  // them.
  for (CObject* field : m_data) delete field;
  CObArray::RemoveAll();
}

int CSqlRecord::Find(const char* name) const {
  // Every cell read or written by name comes here, over records of a
  // hundred fields: the first byte rules out nearly every field at once.
  if (!name) name = "";
  // A null name counts as empty and matches only a field whose name is empty.
  for (int i = 0; i < GetSize(); ++i) {
    const char* field = GetField(i)->GetName().GetString();
    if (field[0] == name[0] && std::strcmp(field, name) == 0) return i;
  }
  return -1;
}

CSqlData* CSqlRecord::GetValue(const char* name) const { return FieldByName(name)->GetValue(); }
CSqlData* CSqlRecord::GetValueAt(int i) const { return GetField(i)->GetValue(); }
int32_t CSqlRecord::GetLong(const char* name) const { return GetValue(name)->GetLong(); }
double CSqlRecord::GetDouble(const char* name) const { return GetValue(name)->GetDouble(); }
CString CSqlRecord::GetString(const char* name) const { return FieldByName(name)->GetText(); }
CString CSqlRecord::GetStringAt(int i) const { return GetField(i)->GetText(); }
CString CSqlRecord::GetSqlValueAt(int i) const { return GetValueAt(i)->SqlText(); }
int CSqlRecord::GetTypeAt(int i) const { return GetValueAt(i)->GetType(); }
CString CSqlRecord::GetTypeNameAt(int i) const { return GetValueAt(i)->TypeName(); }
CString CSqlRecord::GetFormatAt(int i) const { return GetField(i)->GetFormat(); }

void CSqlRecord::SetLong(const char* name, int32_t value) { FieldByName(name)->Set(value); }
void CSqlRecord::SetDouble(const char* name, double value) { FieldByName(name)->Set(value); }
void CSqlRecord::SetString(const char* name, const char* text) { FieldByName(name)->Set(text); }
bool CSqlRecord::SetChecked(const char* name, const char* text) { return FieldByName(name)->SetChecked(text); }

void CSqlRecord::SetNull(const char* name) {
  int i = Find(name);
  if (i >= 0) GetValueAt(i)->SetNull(true);
}

void CSqlRecord::SetNullAt(int i, bool flag) {
  if (i >= 0 && i < GetSize()) {
    GetValueAt(i)->SetNull(flag);
    return;
  }
  SetNullAll(flag);
}

void CSqlRecord::SetNullAll(bool flag) {
  for (int i = 0; i < GetSize(); ++i) GetValueAt(i)->SetNull(flag);
}

bool CSqlRecord::IsNullAt(int i) const {
  if (i >= 0 && i < GetSize()) return GetValueAt(i)->IsNull();
  // A record without fields counts as null here.
  for (int k = 0; k < GetSize(); ++k)
    if (!GetValueAt(k)->IsNull()) return false;
  return true;
}

void CSqlRecord::CopyValues(const CSqlRecord& other) {
  const int n = GetSize() < other.GetSize() ? GetSize() : other.GetSize();
  for (int i = 0; i < n; ++i) other.GetValueAt(i)->CopyTo(*GetValueAt(i));
}

// When the other record bears a name twice, both values land in this record's first field of that
// name and the later one stays.
void CSqlRecord::CopyValuesByName(const CSqlRecord& other) {
  for (int k = 0; k < other.GetSize(); ++k) {
    int i = Find(other.GetField(k)->GetName());
    if (i >= 0) other.GetValueAt(k)->CopyTo(*GetValueAt(i));
  }
}

void CSqlRecord::CopyValuesByNameAsText(const CSqlRecord& other) {
  for (int k = 0; k < other.GetSize(); ++k) {
    int i = Find(other.GetField(k)->GetName());
    if (i >= 0) GetValueAt(i)->FromString(other.GetValueAt(k)->StorageText());
  }
}

CString CSqlRecord::JoinTexts() const {
  CString joined;
  for (int i = 0; i < GetSize(); ++i) {
    // An empty text keeps its place: "a", "" and "c" give "a<><>c".
    if (i > 0) joined += "<>";
    joined += GetStringAt(i);
  }
  return joined;
}

void CSqlRecord::SetHeureDepartFormat() {
  FieldByName("Heure_depart")->SetFormat("[P1000]%ok0%2hh%2m:%2s");
}
