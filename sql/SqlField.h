// A named, typed column value: the column's description (name, label,
// display format, width, flags) and the owned value of its content.
#pragma once

#include <memory>

#include "sql/SqlData.h"

// The bits of a field's flags, set by the engines' schema readers.
enum SqlFieldFlag : int32_t {
  SqlFieldCreated = 0x01,           // set by the constructor
  SqlFieldAutoIncrement = 0x02,     // the database fills the column itself
  SqlFieldDefaultTimestamp = 0x04,  // default: the current time stamp
  SqlFieldDefaultDate = 0x08,       // default: the current date
  SqlFieldPrimaryKey = 0x10,
  SqlFieldNullable = 0x40,
};

class CSqlField : public CObject {
  DECLARE_DYNAMIC(CSqlField)

 public:
  // Takes ownership of the value. A null label is the name; a null format
  // is empty. A negative width means the value's size.
  CSqlField(CSqlData* value, const char* name, const char* format = nullptr,
            const char* label = nullptr, int width = -1);
  // Copies the description and clones the value; the default value text is
  // not copied.
  CSqlField(const CSqlField& other);
  CSqlField& operator=(const CSqlField&) = delete;
  // Takes the other's description and value, staying the same object: a
  // value of the same class and capacity is copied into the one it has.
  void Assign(const CSqlField& other);
  ~CSqlField() override;

  // Forwarded to the value with the field's display format (none when empty).
  virtual void Set(double value);
  virtual void Set(int32_t value);
  virtual void Set(int16_t value);
  virtual void Set(const char* text);
  virtual void Concat(const char* text);
  // Set (text) refused as the value's SetChecked refuses it.
  bool SetChecked(const char* text);

  // The value's display text by the field's format.
  CString GetText() const;
  CString GetSqlText() const;
  CString GetTypeName() const;

  CSqlData* GetValue() const { return m_value.get(); }
  // Replaces the owned value (a column switched to another class).
  void SetValue(CSqlData* value) { m_value.reset(value); }

  const CString& GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name; }
  const CString& GetLabel() const { return m_label; }
  void SetLabel(const char* label) { m_label = label; }
  const CString& GetFormat() const { return m_format; }
  void SetFormat(const char* format) { m_format = format; }
  const CString& GetDefaultValue() const { return m_defaultValue; }
  void SetDefaultValue(const char* text) { m_defaultValue = text; }
  int32_t GetFlags() const { return m_flags; }
  void SetFlags(int32_t flags) { m_flags = flags; }
  bool HasFlag(int32_t flag) const { return (m_flags & flag) != 0; }
  int32_t GetTag() const { return m_tag; }
  void SetTag(int32_t tag) { m_tag = tag; }
  int32_t GetWidth() const { return m_width; }
  void SetWidth(int32_t width) { m_width = width; }

 private:
  const char* FormatOrNone() const { return m_format.IsEmpty() ? nullptr : m_format.GetString(); }

  CString m_name;
  CString m_label;
  CString m_format;
  CString m_defaultValue;
  int32_t m_flags = SqlFieldCreated;
  int32_t m_tag = 0;
  int32_t m_width;
  std::unique_ptr<CSqlData> m_value;
};
