/*
 * Ties a column's description to a value that the field alone owns. Copying clones that value,
 * while Assign reuses the existing one where it can; setters and text getters forward to the
 * value, so a field must hold one before they are called.
 */
#include "sql/SqlField.h"

#include <typeinfo>

IMPLEMENT_DYNAMIC(CSqlField, CObject)

CSqlField::CSqlField(CSqlData* value, const char* name, const char* format, const char* label,
                     int width)
    : m_name(name),
      m_label(label ? label : name),
      m_format(format),
      m_width(width),
      m_value(value) {}

CSqlField::CSqlField(const CSqlField& other)
    : CObject(other),
      m_name(other.m_name),
      m_label(other.m_label),
      m_format(other.m_format),
      m_flags(other.m_flags),
      m_tag(other.m_tag),
      m_width(other.m_width),
      m_value(other.m_value ? other.m_value->New() : nullptr) {
  // The width is fixed as a number here, so the copy keeps it even if its value is replaced later.
  if (m_width < 0 && other.m_value) m_width = other.m_value->GetSize();
}

CSqlField::~CSqlField() = default;

void CSqlField::Assign(const CSqlField& other) {
  if (&other == this) return;
  m_name = other.m_name;
  m_label = other.m_label;
  m_format = other.m_format;
  m_flags = other.m_flags;
  m_tag = other.m_tag;
  m_width = other.m_width;
  if (m_width < 0 && other.m_value) m_width = other.m_value->GetSize();
  const CSqlData* from = other.m_value.get();
  // Same class and size: the content is copied and pointers from GetValue stay valid. Otherwise
  // the old value is destroyed and such pointers dangle.
  if (from && m_value && typeid(*from) == typeid(*m_value) && from->GetSize() == m_value->GetSize())
    from->CopyTo(*m_value);
  else
    m_value.reset(from ? from->New() : nullptr);
}

void CSqlField::Set(double value) { m_value->Set(value, FormatOrNone()); }
void CSqlField::Set(int32_t value) { m_value->Set(value, FormatOrNone()); }
void CSqlField::Set(int16_t value) { m_value->Set(value, FormatOrNone()); }
void CSqlField::Set(const char* text) { m_value->Set(text, FormatOrNone()); }
void CSqlField::Concat(const char* text) { m_value->Concat(text); }
bool CSqlField::SetChecked(const char* text) { return m_value->SetChecked(text, FormatOrNone()); }

// The format is passed even when empty, whereas the setters turn an empty one into null.
CString CSqlField::GetText() const { return m_value->Text(m_format); }
CString CSqlField::GetSqlText() const { return m_value->SqlText(); }
CString CSqlField::GetTypeName() const { return m_value->TypeName(); }
