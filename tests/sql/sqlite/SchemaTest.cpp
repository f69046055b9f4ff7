/*
 * Follows a table's schema from value classes to SQL text and back: declared types become fields,
 * tables become Create Table statements, and a schema read from a live database must match the
 * table it was written from. EveryClass builds the sample table shared by the schema round trip
 * and by a snapshot file that also carries rows. The remaining tests cover a snapshot kept in
 * memory and the program store, which records its errors without showing them.
 */
#include <fstream>

#include "sql/SqlBase.h"
#include "sql/sqlite/SQLiteProgram.h"
#include "sql/sqlite/SqliteSnapshot.h"
#include "tests/sql/sqlite/SqliteFixture.h"

namespace {

// Flags are added to those the constructor set, so a caller can't clear one here; passing 0 only
// avoids adding the default nullable flag.
CSqlField* Field(CSqlData* value, const char* name, int32_t flags = SqlFieldNullable) {
  auto* f = new CSqlField(value, name);
  f->SetFlags(f->GetFlags() | flags);
  return f;
}

// A table with a column of every value class that can be stored.
std::unique_ptr<CSqlTable> EveryClass() {
  auto t = std::make_unique<CSqlTable>("Resultat");
  t->AddColumn(Field(new CSqlLong, "Code", SqlFieldPrimaryKey | SqlFieldAutoIncrement));
  t->AddColumn(Field(new CSqlChar(20), "Nom", 0));
  t->AddColumn(Field(new CSqlVarChar(8), "Club"));
  t->AddColumn(Field(new CSqlText, "Remarque"));
  t->AddColumn(Field(new CSqlString, "Prenom"));
  t->AddColumn(Field(new CSqlShort, "Annee"));
  t->AddColumn(Field(new CSqlChrono, "Tps"));
  t->AddColumn(Field(new CSqlClt, "Clt"));
  t->AddColumn(Field(new CSqlDouble, "Pts"));
  t->AddColumn(Field(new CSqlNote, "Note"));
  t->AddColumn(Field(new CSqlDate, "Naissance", SqlFieldNullable | SqlFieldDefaultDate));
  t->AddColumn(Field(new CSqlSmallDatetime, "Heure"));
  t->AddColumn(Field(new CSqlDatetime, "Saisie", SqlFieldNullable | SqlFieldDefaultTimestamp));
  t->AddColumn(Field(new CSqlPeriod, "Duree"));
  t->AddColumn(Field(new CSqlBlob, "Photo"));
  // The key list is derived from the column flags, so this comes after the last AddColumn.
  t->SetKeyColumnsFromFlags();
  return t;
}

std::string TypeNames(const CSqlTable& t) {
  std::string out;
  for (int c = 0; c < t.GetNbColumns(); ++c) out += std::string(t.GetTypeNameAt(c)) + " ";
  return out;
}

}  // namespace

TEST(SqliteSchema, DeclaredTypesToValueClasses) {
  // The size of a char is its capacity plus one: VARCHAR(40) gives 41, and an unreadable length,
  // as in "char(x", counts as 1 and gives 2. A type that settles nothing, such as decimal(10,2),
  // varchar without a length or an empty one, falls back on the class of the value read, so
  // varchar over an integer becomes long. A huge length is capped at kMaxCapacity.
  struct Case {
    const char* type;
    int valueClass;
    const char* typeName;
    int size;
  } cases[] = {
      {"VARCHAR(40)", SQLITE_TEXT, "char", 41}, {"char(3)", SQLITE_TEXT, "char", 4},
      {"long varchar(12)", SQLITE_TEXT, "char", 13}, {"char(x", SQLITE_TEXT, "char", 2},
      {"Text", SQLITE_TEXT, "string", -1}, {"smallint", SQLITE_TEXT, "long", 4},
      {"int(11)", SQLITE_TEXT, "long", 4}, {"REAL", SQLITE_TEXT, "double", 8},
      {"timestamp", SQLITE_TEXT, "datetime", 16}, {"long binary", SQLITE_TEXT, "blob", -1},
      {"int_chrono", SQLITE_TEXT, "chrono", 4}, {"int_clt", SQLITE_TEXT, "clt", 4},
      {"double_note", SQLITE_TEXT, "note", 8}, {"period", SQLITE_TEXT, "period", 8},
      {"decimal(10,2)", SQLITE_TEXT, "string", -1}, {"varchar", SQLITE_INTEGER, "long", 4},
      {"", SQLITE_FLOAT, "double", 8}, {"", SQLITE_BLOB, "blob", -1},
      {"varchar(2147483647)", SQLITE_TEXT, "char", CSqlChar::kMaxCapacity + 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CSqlField> f(MakeSqliteField(c.type, c.valueClass, "Col"));
    ASSERT_TRUE(f) << c.type;
    EXPECT_EQ(f->GetTypeName(), c.typeName) << c.type;
    // A size of -1 in the table marks the classes whose size is not compared.
    if (c.size >= 0) { EXPECT_EQ(f->GetValue()->GetSize(), c.size) << c.type; }
    EXPECT_EQ(f->GetLabel(), "Col");
    EXPECT_EQ(f->GetWidth(), -1);
  }
}

TEST(SqliteSchema, CreateTableTexts) {
  // No connection is opened: CreateTable only builds the text.
  CSqlSqlite engine("SQLite");
  auto t = std::make_unique<CSqlTable>("Club");
  t->AddColumn(Field(new CSqlLong, "Code", SqlFieldPrimaryKey | SqlFieldAutoIncrement));
  t->AddColumn(Field(new CSqlChar(30), "Nom"));
  t->AddColumn(Field(new CSqlDatetime, "Maj", SqlFieldNullable | SqlFieldDefaultTimestamp));
  t->SetKeyColumnsFromFlags();
  // SQLite accepts autoincrement only after primary key in the column's own definition, so this
  // key is written there and no Primary Key clause closes the statement.
  EXPECT_EQ(engine.CreateTable(t.get()),
            "Create Table Club\n(\n"
            "Code\tinteger\tnot null\t primary key autoincrement ,\n"
            "Nom\tchar(30)\t\t,\n"
            "Maj\tdatetime\t\t default current_timestamp \n"
            ")");

  auto r = std::make_unique<CSqlTable>("Resultat");
  r->AddColumn(Field(new CSqlLong, "Code_evenement", SqlFieldPrimaryKey));
  r->AddColumn(Field(new CSqlLong, "Code_club", 0));
  r->AddColumn(Field(new CSqlObject, "Lien"));
  r->SetKeyColumnsFromFlags();
  // Column 1 of Resultat points to column 0 of Club, which gives Foreign Key (Code_club)
  // References Club (Code).
  r->GetForeignKeys().Add(new CForeignKey(1, t.get(), 0));
  r->GetForeignKeys().Add(new CForeignKey(1, nullptr, 0));  // its table was not copied
  EXPECT_EQ(BuildSqliteCreateTable(*r, true),
            "Create Table Resultat\n(\n"
            "Code_evenement\tinteger\tnull\t,\n"
            "Code_club\tinteger\tnull\t,\n"
            "Lien\t???\tnull\t\n"
            ", Foreign Key (Code_club) References Club (Code) \n"
            ", Primary Key (Code_evenement)\n"
            ")");
}

TEST_F(SqliteTest, SchemaReadBackMatchesTheTableWritten) {
  auto club = std::make_unique<CSqlTable>("Club");
  club->AddColumn(Field(new CSqlLong, "Code", SqlFieldPrimaryKey | SqlFieldAutoIncrement));
  club->SetKeyColumnsFromFlags();
  ASSERT_TRUE(engine->Execute(engine->CreateTable(club.get())));
  auto written = EveryClass();
  written->GetForeignKeys().Add(new CForeignKey(0, club.get(), 0));
  ASSERT_TRUE(engine->Execute(engine->CreateTable(written.get())));

  CSqlBase base;
  engine->ReadSchema(&base, "locale");
  // Auto-increment makes SQLite add its own sqlite_sequence table, which must not be counted here.
  ASSERT_EQ(base.GetSize(), 2);
  CSqlTable* read = base.GetTable("Resultat");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetSecondName(), "locale");
  // SQLite has no classes such as chrono or note, so the declared type has to carry them through
  // the round trip.
  EXPECT_EQ(TypeNames(*read), TypeNames(*written));
  for (int c = 0; c < written->GetNbColumns(); ++c) {
    EXPECT_EQ(read->GetColumnNameAt(c), written->GetColumnNameAt(c));
    EXPECT_EQ(read->GetColumn(c)->GetValue()->GetSize(), written->GetColumn(c)->GetValue()->GetSize())
        << written->GetColumnNameAt(c).GetString();
    // Auto-increment is left out of the mask because the reader deduces it from the key; it is
    // checked separately below.
    int32_t mask = SqlFieldNullable | SqlFieldDefaultDate | SqlFieldDefaultTimestamp | SqlFieldPrimaryKey;
    EXPECT_EQ(read->GetColumn(c)->GetFlags() & mask, written->GetColumn(c)->GetFlags() & mask)
        << written->GetColumnNameAt(c).GetString();
  }
  EXPECT_EQ(read->KeyColumnNames(), "Code");
  // A single long key is taken as the auto-increment column.
  EXPECT_TRUE(read->GetColumn(0)->HasFlag(SqlFieldAutoIncrement));
  EXPECT_TRUE(base.GetTable("Club")->GetColumn(0)->HasFlag(SqlFieldAutoIncrement));
  ASSERT_EQ(read->GetForeignKeys().GetSize(), 1);
  // The reference is resolved to the table object held by the same base, hence the comparison of
  // pointers.
  EXPECT_EQ(read->GetForeignKeys().GetAt(0)->m_referencedTable, base.GetTable("Club"));
  EXPECT_EQ(read->GetForeignKeys().GetAt(0)->m_columns[0], 0u);
  EXPECT_EQ(read->GetForeignKeys().GetAt(0)->m_referencedColumns[0], 0u);
  // The table written again from what was read is the same statement.
  EXPECT_EQ(engine->CreateTable(read), engine->CreateTable(written.get()));

  CSqlBase one;
  engine->ReadSchema(&one, nullptr, "Club");
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_TRUE(one.GetTableAt(0)->GetKeyColumns().IsEmpty());  // keys come with the whole base
}

TEST_F(SqliteTest, SchemaDefaultsAndDanglingForeignKeys) {
  Raw("Create Table Journal (Id integer, Texte text default 'vide', Quand datetime default CURRENT_TIMESTAMP,"
      " Jour date default current_date, Club integer references Absente(Code), Code integer not null,"
      " Primary Key (Id, Code))");
  CSqlBase base;
  engine->ReadSchema(&base);
  CSqlTable* t = base.GetTable("Journal");
  ASSERT_TRUE(t);
  // An ordinary default is kept as SQL text, quotes included, whereas current_timestamp and
  // current_date, in upper or lower case, become flags.
  EXPECT_EQ(t->GetColumn(1)->GetDefaultValue(), "'vide'");
  EXPECT_TRUE(t->GetColumn(2)->HasFlag(SqlFieldDefaultTimestamp));
  EXPECT_EQ(t->GetColumn(2)->GetDefaultValue(), "");
  EXPECT_TRUE(t->GetColumn(3)->HasFlag(SqlFieldDefaultDate));
  EXPECT_FALSE(t->GetColumn(5)->HasFlag(SqlFieldNullable));
  EXPECT_EQ(t->KeyColumnNames(), "Id, Code");
  EXPECT_FALSE(t->GetColumn(0)->HasFlag(SqlFieldAutoIncrement));  // two key columns
  // Absente is not in the database, so the reference is dropped rather than kept with a null
  // table.
  EXPECT_EQ(t->GetForeignKeys().GetSize(), 0);
}

TEST(SqliteSnapshot, WrittenOverAnOldFileAndReadBack) {
  TestUser user;
  TempDir dir;
  std::string file = dir.file("snapshot.db");
  {
    // The inner scope closes the stream, so its bytes are in the file before the snapshot is
    // written over it.
    std::ofstream old(file);
    old << "not a database";
  }
  auto resultat = EveryClass();
  // This is the table's own record, and AddRow stores what it holds at that moment. SetNullAll
  // before the second row keeps the first row's values out of it, so that row tests nulls in the
  // columns other than Code and Nom.
  CSqlRecord& row = resultat->GetRecord();
  row.SetLong("Code", 1);
  row.SetString("Nom", "Dupont");
  row.SetString("Club", "ESF #1");
  row.SetString("Prenom", "Éloïse"_w);
  row.GetField(row.Find("Annee"))->Set("2003");
  row.GetField(row.Find("Tps"))->Set(int32_t{61230});
  row.SetDouble("Pts", 12.5);
  row.SetString("Naissance", "01/02/2003");
  resultat->AddRow();
  row.SetNullAll(true);
  row.SetLong("Code", 2);
  row.SetString("Nom", "Durand");
  resultat->AddRow();
  auto objects = std::make_unique<CSqlTable>("Liens");
  objects->AddColumn(new CSqlField(new CSqlObject, "Lien"));
  CSqlBase tables;
  // release() empties the two pointers, so from here on the tables are reached through the base.
  tables.AddTable(resultat.release());
  tables.AddTable(objects.release());

  // The table whose column has no SQL type is not created; the other is.
  user.Expect(IDOK, "Execution Impossible de la Requete !");
  // The save still answers true when one of the tables can't be created.
  ASSERT_TRUE(SaveSqliteSnapshot(file.c_str(), tables));

  CSqlSqlite reader("SQLite");
  ASSERT_TRUE(reader.Connect(nullptr, file.c_str(), nullptr, nullptr));
  CSqlBase base;
  reader.ReadSchema(&base);
  ASSERT_EQ(base.GetSize(), 1);
  CSqlTable* read = base.GetTable("Resultat");
  ASSERT_TRUE(read);
  EXPECT_EQ(TypeNames(*read), TypeNames(*tables.GetTable("Resultat")));
  // Rows are compared by index below, so Order By Code must give the order in which they were
  // added.
  EXPECT_EQ(reader.SelectInto(read, "Select * From Resultat Order By Code"), 2);
  const CSqlTable& written = *tables.GetTable("Resultat");
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < written.GetNbColumns(); ++c)
      EXPECT_EQ(read->GetStringAt(c, r), written.GetStringAt(c, r)) << r << " " << c;
  // Compared with a literal and not with the written table, so that a change to the accents made
  // on both sides would show.
  EXPECT_EQ(read->GetString("Prenom", 0), "Éloïse"_w);
}

TEST(SqliteSnapshot, OneTableStrictInMemory) {
  auto t = std::make_unique<CSqlTable>("Ini");
  t->AddColumn(Field(new CSqlLong, "Id"));
  t->AddColumn(Field(new CSqlString, "Data"));
  // The array receives plain pointers, so t still owns the table.
  std::unique_ptr<CSqlSqlite> engine(CreateSqliteSnapshot([&] {
    CObArray a;
    a.Add(t.get());
    return a;
  }(), ":memory:", false));
  // An in-memory database lives only as long as its connection, so this snapshot can be examined
  // only through the engine returned here.
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->GetConnectionName(), "Snapshot");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlString, "sql"));
  // Mid(12) below drops the twelve characters of "Create Table" before comparing. Both columns are
  // nullable, and this snapshot leaves the place after their type blank instead of writing null.
  ASSERT_TRUE(engine->Select("Select sql From sqlite_master Where name = 'Ini'", &record));
  // SQLite keeps the text as written, but for the case of its first words.
  EXPECT_EQ(record.GetString("sql").Mid(12), " Ini\n(\nId\tinteger\t\t,\nData\ttext\t\t\n)");
}

TEST(SqliteProgram, TablesAndSilentErrors) {
  TestUser user;  // no message box may be shown
  CSQLiteEdition store;
  EXPECT_EQ(store.GetConnectionName(), "CSQLiteProgram");
  EXPECT_EQ(store.GetKind(), SqlEngineSqlite);
  // The working tables checked below exist before any connection is made, while the handle is
  // still null.
  EXPECT_EQ(store.GetHandle(), nullptr);
  EXPECT_EQ(store.GetSourceLines().GetRecord().JoinTexts(), "<>");
  EXPECT_EQ(store.GetSourceLines().GetColumnNameAt(1), "Row_Source");
  EXPECT_EQ(store.GetVariables().GetTypeNameAt(2), "long");
  EXPECT_EQ(store.GetMessages().GetColumnNameAt(2), "Level");
  EXPECT_EQ(store.GetBlocks().GetNbColumns(), 2);
  ASSERT_TRUE(store.Connect(nullptr, ":memory:", nullptr, nullptr));
  EXPECT_TRUE(store.GetShowErrors());
  // GetShowErrors is true, yet the failed statement must open no box. The text is recorded all the
  // same: its first 25 characters are the 23 of "CSQLiteProgram::Execute", the newline and the E
  // that starts the message.
  EXPECT_FALSE(store.Execute("Selct"));
  EXPECT_EQ(store.GetErrorText().Left(25), "CSQLiteProgram::Execute\nE");
  store.GetObjects().Add(new CSqlTable("objet"));
}
