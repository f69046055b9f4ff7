// One foreign key of a table: which of its columns refer to which columns of
// another table of the same set. The referenced table is not owned, so the
// key is valid while both tables live in the same set.
#pragma once

#include "platform/Collections.h"

class CSqlTable;

class CForeignKey : public CObject {
  DECLARE_DYNAMIC(CForeignKey)

 public:
  CForeignKey() = default;
  // A key of one column pair; further pairs are appended to both lists.
  CForeignKey(unsigned column, CSqlTable* referencedTable, unsigned referencedColumn);
  // The referenced table stays the same object.
  CForeignKey(const CForeignKey& other);
  CForeignKey& operator=(const CForeignKey&) = delete;
  ~CForeignKey() override;

  CUIntArray m_columns;             // of the owning table, in key order
  CSqlTable* m_referencedTable = nullptr;
  CUIntArray m_referencedColumns;   // same order as m_columns
  int m_reserved = 0;
  CUIntArray m_thirdColumns;
};
