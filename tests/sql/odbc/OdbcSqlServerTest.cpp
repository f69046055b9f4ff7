// The SQL Server dialect: its statement texts, and its catalogue reader run
// over stand-in system tables (sysobjects, syscolumns, systypes,
// sysindexes, sysforeignkeys and index_col) made on the MariaDB server.
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "tests/sql/odbc/OdbcStandIn.h"
#include "tests/support/TestSupport.h"

namespace {

// The collected error text serves as the probe here. MariaDB refuses these statements and the
// drops sent ahead of them, so the text shows what was sent and in which order.
TEST_F(OdbcTest, TemporaryTablesAreDroppedFirstAndStatementsSentUnchanged) {
  // Inside a transaction every error text is kept, so the hidden drops show.
  ASSERT_TRUE(engine->Begin());
  // The drop names the table in lower case, #tmp, while the statement itself goes out with #Tmp as
  // written.
  EXPECT_FALSE(engine->Execute("SELECT a INTO #Tmp FROM t"));
  // Here the into stands before the select, so it names an existing table to fill, and dropping
  // that table would lose its rows.
  EXPECT_FALSE(engine->Execute("insert into #t select a from u"));
  // The table name is taken up to the next blank, so the column list comes along and the drop
  // reads #t(x).
  EXPECT_FALSE(engine->Execute("select a into #t(x) from y"));
  const CString e = engine->GetErrorText();
  const int drop = e.Find("Drop table #tmp\n");
  const int statement = e.Find("SELECT a INTO #Tmp FROM t\n");
  EXPECT_GE(drop, 0) << e.GetString();
  EXPECT_GT(statement, drop);
  // The newline in the searched text matters: without it, "Drop table #t" would also be found
  // inside "Drop table #t(x)".
  EXPECT_LT(e.Find("Drop table #t\n"), 0) << "no drop before an insert-select";
  EXPECT_GE(e.Find("Drop table #t(x)\n"), 0);
  EXPECT_TRUE(engine->Rollback());

  // A failed drop before a statement that succeeds shows nothing and stays
  // in the error text.
  TestUser user;
  // MariaDB skips the comment and runs the select, but the search for "into #" does look inside
  // comments, so a drop is still tried.
  EXPECT_TRUE(engine->Execute("select 1 from dual /* into #z */"));
  EXPECT_GE(engine->GetErrorText().Find("Drop table #z\n"), 0);
  // An "into #" inside a quoted text or name is data: nothing is dropped.
  engine->ClearErrorText();
  EXPECT_TRUE(engine->Execute("select 1 from dual where 'into #z' = '' Or \"x into #y\" = ''"));
  EXPECT_EQ(engine->GetErrorText().str(), "");
}

// One record goes through four inserts and is changed between them. A blob that holds bytes
// travels as a parameter, and the column list in the statement has to match the fields that Insert
// writes.
TEST_F(OdbcTest, InsertSendsBlobsAsParametersAndNullBlobsAsNull) {
  db().Run("Create Table b (id int, nom varchar(10), data blob)");
  CSqlRecord r;
  r.AddField(new CSqlField(new CSqlLong(1), "id"));
  r.AddField(new CSqlField(new CSqlVarChar(10, "a'b"), "nom"));
  auto* blob = new CSqlBlob();
  // The bytes include a zero, a quote (0x27) and a backslash (0x5C), which could end or change a
  // text literal if they were not sent as a parameter.
  const unsigned char bytes[] = {0x00, 0x01, 0x27, 0x5C, 0xFF};
  blob->SetBytes(5, bytes);
  // The field holds this very object, so the later calls through blob change what the record
  // inserts.
  r.AddField(new CSqlField(blob, "data"));
  EXPECT_TRUE(engine->Insert("Insert Into b (id, nom, data)", &r));
  EXPECT_EQ(OtherValue("Select Hex(data) From b Where id = 1"), "0001275CFF");
  EXPECT_EQ(OtherValue("Select nom From b Where id = 1"), "a'b");

  r.GetValueAt(0)->Set(static_cast<int32_t>(2));
  blob->SetSize(0);
  blob->SetNull(true);
  // With the last argument true the null blob keeps its place among the values, so the three named
  // columns still get three values.
  EXPECT_TRUE(engine->Insert("Insert Into b (id, nom, data)", &r, nullptr, true));
  EXPECT_EQ(OtherValue("Select IsNull(data) From b Where id = 2"), "1");

  // Without a blob the values are written as literals; nulls are left out.
  r.GetValueAt(0)->Set(static_cast<int32_t>(3));
  engine->sent.clear();
  // The blob is still null from the insert before and is left out, which is why the column list
  // names only id and nom.
  EXPECT_TRUE(engine->Insert("Insert Into b (id, nom)", &r));
  EXPECT_EQ(engine->sent, std::vector<std::string>{"Insert Into b (id, nom) VALUES (3,'a''b')"});

  // A blob read back whole, in pieces.
  std::string big(5000, '\0');
  // The pattern repeats every 251 bytes, out of step with block sizes that are powers of two: byte
  // 256 holds 5, not 0. A piece that is lost, doubled or misplaced therefore changes the
  // comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  // Setting bytes also ends the null state left by the second insert; otherwise the data column
  // would get no value below.
  blob->SetBytes(static_cast<int>(big.size()), big.data());
  r.GetValueAt(0)->Set(static_cast<int32_t>(4));
  EXPECT_TRUE(engine->Insert("Insert Into b (id, nom, data)", &r));
  CSqlRecord back;
  back.AddField(new CSqlField(new CSqlLong(), "id"));
  back.AddField(new CSqlField(new CSqlBlob(), "data"));
  ASSERT_TRUE(engine->SelectBlob("Select id, data From b Where id = 4", &back));
  auto* read = static_cast<CSqlBlob*>(back.GetValueAt(1));
  ASSERT_EQ(read->GetLength(), 5000);
  EXPECT_EQ(std::string(static_cast<const char*>(read->GetData()), 5000), big);
  // The record still holds the 5000 bytes of the previous read, so this checks that a null column
  // replaces an old value.
  ASSERT_TRUE(engine->SelectBlob("Select id, data From b Where id = 2", &back));
  EXPECT_TRUE(back.IsNullAt(1));
}

// The flags of the table's columns decide whether anything is sent. Without an auto-increment
// column the answer is false and the server is not asked.
TEST_F(OdbcTest, IdentityInsertAnswersWhatTheServerSaid) {
  CSqlTable plain("P");
  plain.AddColumn(new CSqlField(new CSqlLong(), "Code"));
  engine->sent.clear();
  EXPECT_FALSE(engine->SetIdentityInsert(&plain, true));
  EXPECT_TRUE(engine->sent.empty());

  CSqlTable evenement("Evenement");
  CSqlField* code = new CSqlField(new CSqlLong(), "Code");
  code->SetFlags(code->GetFlags() | SqlFieldAutoIncrement);
  evenement.AddColumn(code);
  TestUser user;
  user.Expect(IDOK, "SET IDENTITY_INSERT Evenement ON");  // MariaDB refuses it
  EXPECT_FALSE(engine->SetIdentityInsert(&evenement, true));
  // The statement is recorded before it runs, so it is listed even though the server refused it.
  EXPECT_EQ(engine->sent, std::vector<std::string>{"SET IDENTITY_INSERT Evenement ON"});
}

// The texts are only compared, not run, so types that MariaDB lacks, such as image, can be checked
// here.
TEST_F(OdbcTest, CreateTableTexts) {
  CSqlTable t("T");
  CSqlField* id = new CSqlField(new CSqlLong(), "Id");
  // Each flag shows in the text: auto-increment gives IDENTITY(1,1), the primary key flag gives
  // the PRIMARY KEY clause, and the absence of the nullable flag gives "not null".
  id->SetFlags(SqlFieldCreated | SqlFieldAutoIncrement | SqlFieldPrimaryKey);
  t.AddColumn(id);
  CSqlField* nom = new CSqlField(new CSqlChar(30), "Nom");
  nom->SetFlags(SqlFieldCreated | SqlFieldNullable);
  t.AddColumn(nom);
  t.SetKeyColumnsFromFlags();
  EXPECT_EQ(engine->CreateTable(&t).str(),
            "Create Table T\n(\n\"Id\"\tint\tnot null\tIDENTITY(1,1) ,\n\"Nom\"\tchar(30)\t\t\n, PRIMARY KEY (Id)\n)");

  CSqlTable u("U");
  // Each value type is paired with the column type expected for it. The CSqlVarChar of 20000 is
  // held to varchar(8000), while the growing CSqlText becomes varchar(MAX).
  const std::vector<std::pair<CSqlData*, const char*>> columns = {
      {new CSqlShort(), "varchar(MAX)"}, {new CSqlVarChar(20000), "varchar(8000)"}, {new CSqlText(), "varchar(MAX)"},
      {new CSqlChrono(), "int"},         {new CSqlClt(), "int"},                    {new CSqlNote(), "varchar(MAX)"},
      {new CSqlDouble(), "float"},       {new CSqlDate(), "smalldatetime"},         {new CSqlDatetime(), "datetime"},
      {new CSqlBlob(), "image"},         {new CSqlPeriod(), "varchar(MAX)"}};
  std::string expected = "Create Table U\n(\n";
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string name = "c" + std::to_string(i);
    CSqlField* f = new CSqlField(columns[i].first, name.c_str());
    // Index 8 is the CSqlDatetime column, the one that gets a default.
    f->SetFlags(SqlFieldCreated | SqlFieldNullable | (i == 8 ? SqlFieldDefaultTimestamp : 0));
    u.AddColumn(f);
    // The last column takes no comma, because the foreign key clause that follows brings its own.
    expected += "\"" + name + "\"\t" + columns[i].second + "\t\t" + (i == 8 ? "DEFAULT CURRENT_TIMESTAMP " : "") +
                (i + 1 < columns.size() ? "," : "") + "\n";
  }
  // Both numbers are column positions counted from 0: column 3 of U is c3, and column 0 of T is
  // Id.
  u.GetForeignKeys().Add(new CForeignKey(3, &t, 0));
  expected += ", FOREIGN KEY (c3) REFERENCES T (Id) )";
  EXPECT_EQ(engine->CreateTable(&u).str(), expected);
}

class OdbcCatalogTest : public OdbcTest {
 protected:
  void SetUp() override {
    OdbcTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // index_col finds a column name by table name, index and key position. For ('Epreuve', 2, 2)
    // it goes through the sysindexkeys row (2, 2, 2, 2) to colid 2 and answers Code.
    db().Run(
        "Create Table sysobjects (id int, name varchar(128), type char(2));"
        "Create Table syscolumns (id int, colid int, name varchar(128), usertype int, length int, status int);"
        "Create Table systypes (usertype int, name varchar(128));"
        "Create Table sysindexes (id int, indid int, keycnt int, status int);"
        "Create Table sysindexkeys (id int, indid int, keyno int, colid int);"
        "Create Table sysforeignkeys (constid int, fkeyid int, fkey int, rkeyid int, rkey int, keyno int);"
        "Create Function index_col(t varchar(128), i int, k int) Returns varchar(128) Reads Sql Data "
        "Return (Select c.name From sysobjects o, sysindexkeys x, syscolumns c Where o.name = t "
        "And x.id = o.id And x.indid = i And x.keyno = k And c.id = o.id And c.colid = x.colid);"
        "Insert Into systypes Values (1, 'int'), (2, 'smallint'), (3, 'varchar'), (4, 'nvarchar'), (5, 'char'), "
        "(6, ''), (7, 'datetime'), (8, 'image');"
        "Insert Into sysobjects Values (1, 'Resultat', 'U'), (2, 'Epreuve', 'U'), (3, 'Vue', 'V');"
        "Insert Into syscolumns Values "
        "(1, 1, 'Code', 1, 4, 136), (1, 2, 'Tps_chrono', 1, 4, 8), (1, 3, 'Heure_depart', 1, 4, 8), "
        "(1, 4, 'Clt', 1, 4, 8), (1, 5, 'Cltc', 1, 4, 8), (1, 6, 'Dossard', 1, 4, 8), (1, 7, 'Rang', 2, 2, 8), "
        "(1, 8, 'Nom', 3, -1, 8), (1, 9, 'Prenom', 4, -1, 8), (1, 10, 'Sexe', 5, 1, 0), (1, 11, 'Bizarre', 6, 4, 8), "
        "(1, 12, 'Code_evenement', 1, 4, 0), (1, 13, 'Code_epreuve', 1, 4, 0), (1, 14, 'Photo', 8, 16, 8), "
        "(2, 1, 'Code_evenement', 1, 4, 0), (2, 2, 'Code', 1, 4, 0), (2, 3, 'Date', 7, 8, 8), "
        "(3, 1, 'x', 1, 4, 0);"
        "Insert Into sysindexes Values (1, 1, 1, 2048), (1, 3, 1, 0), (2, 2, 3, 2050);"
        "Insert Into sysindexkeys Values (1, 1, 1, 1), (2, 2, 1, 1), (2, 2, 2, 2), (2, 2, 3, 3);"
        "Insert Into sysforeignkeys Values (50, 1, 12, 2, 1, 1), (50, 1, 13, 2, 2, 2)");
  }
};

TEST_F(OdbcCatalogTest, ReadsTablesKeysAndForeignKeys) {
  TestUser user;
  // The reader reports a column whose type it does not know, leaves it out and goes on with the
  // next one.
  user.Expect(IDOK, "Table Resultat Colonne Bizarre Type  non pris en compte ! ");
  CSqlBase base;
  engine->sent.clear();
  engine->ReadSchema(&base);
  // Vue has type 'V' and is not read, which leaves two tables out of three objects.
  ASSERT_EQ(base.GetSize(), 2);
  CSqlTable* r = base.GetTable("Resultat");
  ASSERT_NE(r, nullptr);
  std::string types;
  for (int c = 0; c < r->GetNbColumns(); ++c)
    types += r->GetColumnNameAt(c).str() + ":" + r->GetTypeNameAt(c).str() + " ";
  // The first six columns are all int in the catalogue. Tps_chrono, Heure_depart, Clt and Cltc
  // become chrono or clt by their names, while Code and Dossard stay long.
  EXPECT_EQ(types,
            "Code:long Tps_chrono:chrono Heure_depart:chrono Clt:clt Cltc:clt Dossard:long Rang:text Nom:text "
            "Prenom:text Sexe:char Code_evenement:long Code_epreuve:long Photo:blob ");
  // Both chrono columns give the same type name, so only the cast tells that Heure_depart has the
  // class CSqlChronoOk0.
  EXPECT_NE(dynamic_cast<CSqlChronoOk0*>(r->GetColumn(2)->GetValue()), nullptr);
  EXPECT_EQ(r->GetColumn(6)->GetValue()->GetSize(), 10001);  // smallint: a text of 10000
  // varchar(MAX) and nvarchar(MAX): texts that grow, not cut at 8000.
  EXPECT_FALSE(r->GetColumn(7)->GetValue()->IsFixedSize());
  EXPECT_FALSE(r->GetColumn(8)->GetValue()->IsFixedSize());
  // The flags come from the column status: Code has 136, which is 128 + 8, where 128 gives
  // auto-increment and 8 gives nullable. Sexe has 0 and gets neither.
  EXPECT_EQ(r->GetColumn(0)->GetFlags(), SqlFieldCreated | SqlFieldAutoIncrement | SqlFieldPrimaryKey | SqlFieldNullable);
  EXPECT_EQ(r->GetColumn(9)->GetFlags(), SqlFieldCreated);
  ASSERT_EQ(r->GetKeyColumns().GetSize(), 1);

  CSqlTable* e = base.GetTable("Epreuve");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->GetColumn(0)->HasFlag(SqlFieldPrimaryKey));
  EXPECT_TRUE(e->GetColumn(1)->HasFlag(SqlFieldPrimaryKey));
  // Position 3 of that index is Date, so a third lookup would wrongly make it part of the key.
  EXPECT_FALSE(e->GetColumn(2)->HasFlag(SqlFieldPrimaryKey));

  // A key kept in an index of indid 2 and keycnt 3 asks for two columns.
  std::vector<std::string> lookups;
  for (const std::string& s : engine->sent)
    if (s.rfind("Select index_col(", 0) == 0) lookups.push_back(s);
  EXPECT_EQ(lookups, (std::vector<std::string>{"Select index_col('Resultat',1,1)", "Select index_col('Epreuve',2,1)",
                                               "Select index_col('Epreuve',2,2)"}));
  EXPECT_EQ(engine->sent.front(),
            "Select sysobjects.name tableName,syscolumns.name columnName,systypes.name columnType,"
            "syscolumns.length columnSize, syscolumns.status columnStatus From sysobjects, syscolumns, systypes "
            "Where sysobjects.id = syscolumns.id And syscolumns.usertype = systypes.usertype And sysobjects.type = 'U' "
            "Order By syscolumns.id, syscolumns.colid");
  // The list holds the engine's own wording, not the translation that MariaDB receives.
  EXPECT_EQ(engine->sent.back(), "SET DATEFORMAT ymd");

  // One key per column pair of the two-column constraint.
  ASSERT_EQ(r->GetForeignKeys().GetSize(), 2);
  EXPECT_EQ(r->GetForeignKeys().GetAt(0)->m_referencedTable, e);
  // Catalogue column 12 becomes index 10: colid counts from 1, and Bizarre, colid 11, was left out
  // before it.
  EXPECT_EQ(r->GetForeignKeys().GetAt(0)->m_columns[0], 10u);
  EXPECT_EQ(r->GetForeignKeys().GetAt(1)->m_referencedColumns[0], 1u);
}

TEST_F(OdbcCatalogTest, OneNamedTable) {
  CSqlBase base;
  engine->ReadSchema(&base, nullptr, "Epreuve");
  ASSERT_EQ(base.GetSize(), 1);
  EXPECT_EQ(base.GetTableAt(0)->GetNbColumns(), 3);
  EXPECT_EQ(base.GetTableAt(0)->GetKeyColumns().GetSize(), 0);  // keys are set for a whole read only
  // The flag is set on the column even though the table's list of key columns stays empty.
  EXPECT_TRUE(base.GetTableAt(0)->GetColumn(1)->HasFlag(SqlFieldPrimaryKey));
  // The name stays inside its literal.
  CSqlBase none;
  // If the quotes were not doubled, the condition would be true for each table and the base would
  // not stay empty.
  engine->ReadSchema(&none, nullptr, "x' Or 'a' = 'a");
  EXPECT_EQ(none.GetSize(), 0);
}

// A varchar(MAX) column of the catalogue, read into the table that the
// schema reader made, keeps a text of 20000 characters whole.
TEST_F(OdbcCatalogTest, AVarcharMaxColumnIsReadWhole) {
  std::string text;
  // Running numbers never repeat as a block, so a lost or repeated piece shows. The loop can pass
  // 20000 characters, hence the resize.
  for (int i = 0; text.size() < 20000; ++i) text += std::to_string(i) + ",";
  text.resize(20000);
  // The length -1 is what marks Texte as varchar(MAX) for the reader. The real table uses longtext
  // so that MariaDB can hold the whole value.
  db().Run("Insert Into sysobjects Values (4, 'Commentaire', 'U');"
           "Insert Into syscolumns Values (4, 1, 'Id', 1, 4, 0), (4, 2, 'Texte', 3, -1, 8);"
           "Create Table Commentaire (Id int, Texte longtext);"
           "Insert Into Commentaire Values (1, '" + text + "')");
  CSqlBase base;
  engine->ReadSchema(&base, nullptr, "Commentaire");
  CSqlTable* t = base.GetTable("Commentaire");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(engine->SelectInto(t, "Select Id, Texte From Commentaire"), 1);
  EXPECT_EQ(t->GetString("Texte", 0).str(), text);
}

}  // namespace
