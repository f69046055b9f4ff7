// The ODBC engine with the dialect and system catalogue of Microsoft SQL
// Server: the engine that the system creates for an ODBC data source.
#pragma once

#include "sql/odbc/SqlOdbc.h"

class CSqlOdbcMs : public CSqlOdbc {
 public:
  // Values as SQL literals; binary values as parameters.
  bool Insert(const char* head, CSqlRecord* record, const char* context = nullptr,
              bool includeNulls = false) override;
  // A "Select ... Into #name" first drops the earlier table of that name.
  bool Execute(const char* sql, const char* context = nullptr) override;
  // The user tables (or the one named) from sysobjects, syscolumns and
  // systypes, primary keys from sysindexes; the second name is not used.
  CSqlBase* ReadSchema(CSqlBase* base, const char* secondName = nullptr,
                       const char* table = nullptr) override;
  CString CreateTable(CSqlTable* table) override;
  // Switches explicit values in the table's IDENTITY column; the server's
  // answer is the result.
  bool SetIdentityInsert(CSqlTable* table, bool on) override;
  void ReadForeignKeys(CSqlBase* base) override;

 protected:
  explicit CSqlOdbcMs(const char* connectionName) : CSqlOdbc(connectionName) {}
  // The value of a column of the schema reader, or null for an empty type.
  virtual CSqlData* MakeSchemaValue(const CString& type, int size, const CString& column);
};

// Race columns, stored as plain integers, are read as race times and ranks
// by their names.
class CSqlOdbcMsChrono : public CSqlOdbcMs {
 public:
  explicit CSqlOdbcMsChrono(const char* connectionName = "SQL-SERVER") : CSqlOdbcMs(connectionName) {}
};
