// The competition database's tables, defined once and created on each
// engine from that one definition. The database belongs to the host; this
// is the project's reference of what the library reads and writes, used by
// the tests, the main job and the later subsystems (which add their tables
// and columns here).
#pragma once

#include <string>
#include <vector>

class CSqlEngine;

namespace schema {

enum class ColumnType {
  Long,      // 32-bit integer
  Short,     // 16-bit integer (a long on SQLite)
  Chrono,    // race time in milliseconds
  Rank,      // ranking (CSqlClt)
  Double,
  Note,      // judges' mark (a double on MySQL)
  Char,      // variable text of a given length
  Text,      // long text
  Date,
  Datetime,
};

struct Column {
  std::string name;
  ColumnType type;
  int size = 0;  // length of a Char column
  bool key = false;
  bool autoIncrement = false;
  bool defaultNow = false;  // set by the database at insert
};

struct Table {
  std::string name;
  std::vector<Column> columns;
};

enum class Dialect { Sqlite, MySql };

// Every table of the reference schema, in creation order.
const std::vector<Table>& ReferenceTables();
const Table* FindReferenceTable(const std::string& name);
// Every table whose rows belong to one race of an event (an event's number
// and a race's number in it, Epreuve first): where the race goes, they go.
const std::vector<std::string>& RaceTables();
// The tables of the ski-school membership database (Adherent, Eleve,
// Pistara_, Pays), which a second connection of CBase holds.
const std::vector<Table>& MembershipTables();

// The declared SQL type of a column in a dialect.
std::string SqlType(const Column& column, Dialect dialect);
// CREATE TABLE of one table (the existing table is not dropped).
std::string CreateTableSql(const Table& table, Dialect dialect);

// The dialect of an engine: SQLite for SQLite engines, MySQL otherwise.
Dialect DialectOf(const CSqlEngine& engine);

// Creates every table through the engine, dropping an existing table of the
// same name first. False at the first statement that fails.
bool CreateReferenceSchema(CSqlEngine& engine);
// The same for the membership tables, on the membership connection.
bool CreateMembershipSchema(CSqlEngine& engine);

}  // namespace schema
