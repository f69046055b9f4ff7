// The MySQL engine's schema readers and CREATE TABLE text, on real tables.
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/SqlMySql.h"
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads schemas back from tables created on a MariaDB server and compares the column classes
// chosen, as one "name:type" string per table. The tables are made through db(), while the engine
// works on a connection it is given with Attach and fills a CSqlBase through ReadSchema. The same
// fixture serves two engines, because they map the same SQL types differently. The way back is
// covered too: the text of CreateTable is compared, executed and read again. Messages expected
// from the engine are announced to a TestUser before the call that shows them.
template <class Engine>
class SchemaTest : public MariaDbTest {
 protected:
  // A skip or fatal failure in the base SetUp returns from that function alone, so it is checked
  // again here before a connection is asked for.
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine = std::make_unique<Engine>("MySQL");
    engine->Attach(db().OpenConnection());
  }
  // GoogleTest calls this after a skipped SetUp as well; resetting an empty pointer does nothing.
  // The engine goes first, while the base fixture that opened its connection is still up.
  void TearDown() override {
    engine.reset();
    MariaDbTest::TearDown();
  }
  // Follows the column order, so a comparison fixes the order as well as the types. Blanks go
  // between entries only: two columns give "Code:long Nom:text", and a table without columns gives
  // an empty string.
  std::string Types(CSqlTable* t) {
    std::string s;
    for (int c = 0; c < t->GetNbColumns(); ++c) {
      if (c) s += " ";
      s += t->GetColumnNameAt(c).str() + ":" + t->GetTypeNameAt(c).str();
    }
    return s;
  }
  std::unique_ptr<Engine> engine;
};

using ChronoSchemaTest = SchemaTest<CSqlMySqlChrono>;
using GenericSchemaTest = SchemaTest<CSqlMySql>;

// Columns declared with the same SQL int come back as long, chrono or clt: Dossard stays long,
// Tps_chrono and Duree are chrono, Clt and Cltc are clt. Of the 14 columns declared, float and
// bigint are reported and left out, so 12 remain.
TEST_F(ChronoSchemaTest, RaceColumnsAreTimesAndRanks) {
  db().Run("Create Table Resultat (Code_coureur varchar(8) not null, Dossard int, Tps_chrono int, "
           "Clt int, Cltc int, Heure_depart int, Duree int, Rang smallint, Pts double, "
           "Nom char(30) default 'X', Date_naissance date, Cree timestamp, "
           "Note float, Compte bigint, Primary Key (Code_coureur)); "
           "Create Table Evenement (Code int auto_increment primary key, Nom text)");
  TestUser user;
  user.Expect(IDOK, "Table Resultat Colonne Note Type float non pris en compte ! ");
  // The message quotes the type as the server shows it, with the display width that MariaDB adds
  // to a plain bigint.
  user.Expect(IDOK, "Table Resultat Colonne Compte Type bigint(20) non pris en compte ! ");
  CSqlBase base;
  engine->ReadSchema(&base, "second");
  ASSERT_EQ(base.GetSize(), 2);
  CSqlTable* r = base.GetTable("Resultat");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Types(r),
            "Code_coureur:varchar Dossard:long Tps_chrono:chrono Clt:clt Cltc:clt Heure_depart:chrono "
            "Duree:chrono Rang:short Pts:double Nom:char Date_naissance:date Cree:smalldatetime");
  EXPECT_EQ(r->GetSecondName(), "second");
  // Types() prints "chrono" for Heure_depart just as for Tps_chrono, so its more precise class
  // needs a cast to be seen.
  EXPECT_NE(dynamic_cast<CSqlChronoOk0*>(r->GetColumn(r->FindColumn("Heure_depart"))->GetValue()), nullptr);
  EXPECT_EQ(r->GetColumn(0)->GetFlags(), SqlFieldCreated | SqlFieldPrimaryKey);
  EXPECT_EQ(r->GetColumn(1)->GetFlags(), SqlFieldCreated | SqlFieldNullable);
  EXPECT_EQ(r->GetColumn(r->FindColumn("Nom"))->GetDefaultValue(), "X");
  // The size is one more than the declared length: char(30) gives 31.
  EXPECT_EQ(r->GetColumn(r->FindColumn("Nom"))->GetValue()->GetSize(), 31);
  ASSERT_EQ(r->GetKeyColumns().GetSize(), 1);
  // Key columns are held as column indexes, not names; 0 is Code_coureur.
  EXPECT_EQ(r->GetKeyColumns()[0], 0u);
  CSqlTable* e = base.GetTable("Evenement");
  EXPECT_EQ(Types(e), "Code:long Nom:text");
  EXPECT_EQ(e->GetColumn(0)->GetFlags(), SqlFieldCreated | SqlFieldAutoIncrement | SqlFieldPrimaryKey);
}

// Servers from MySQL 8.0.19 on report integer types without their display
// width ("int", not "int(11)"). MariaDB keeps the width, so this engine reads
// the columns as such a server shows them.
class MySql8Chrono : public CSqlMySqlChrono {
 public:
  using CSqlMySqlChrono::CSqlMySqlChrono;
  // Replaces just the statement that lists columns; any other SQL goes to the base class
  // unchanged. The rfind from position 0 is a test of the prefix.
  int OpenCursor(const char* sql, CSqlRecord* record, int option) override {
    const std::string s = sql;
    const std::string head = "Show Columns From `";
    if (s.rfind(head, 0) != 0) return CSqlMySqlChrono::OpenCursor(sql, record, option);
    // Drops the head and the closing backquote: "Show Columns From `Resultat`" leaves Resultat.
    const std::string table = s.substr(head.size(), s.size() - head.size() - 1);
    // Gives six columns in the order of Show Columns: field, type, null, key, default, extra. The
    // default is always Null here, so this class can't be used to check default values.
    const std::string columns =
        "Select column_name, Regexp_Replace(column_type, '^([a-z]*int)[(][0-9]+[)]', '\\1'), is_nullable, "
        "column_key, Null, extra From information_schema.columns "
        "Where table_schema = Database() And table_name = '" + table + "' Order By ordinal_position";
    return CSqlMySqlChrono::OpenCursor(columns.c_str(), record, option);
  }
};

// Built on the base fixture because it brings its own engine class. Clt is unsigned, so a word
// that follows the type must not keep it from being read as clt.
TEST_F(MariaDbTest, PlainIntColumnsOfNewerServersAreRead) {
  db().Run("Create Table Resultat (Code int auto_increment primary key, Dossard int, Tps_chrono int, "
           "Clt int unsigned, Heure_depart int, Rang smallint, Nom varchar(20))");
  MySql8Chrono engine("MySQL");
  engine.Attach(db().OpenConnection());
  TestUser user;  // nothing is reported
  CSqlBase base;
  engine.ReadSchema(&base);
  CSqlTable* r = base.GetTable("Resultat");
  ASSERT_NE(r, nullptr);
  std::string types;
  // Unlike Types(), this puts a blank after the last column too, hence the one that ends the
  // expected text.
  for (int c = 0; c < r->GetNbColumns(); ++c) types += r->GetColumnNameAt(c).str() + ":" + r->GetTypeNameAt(c).str() + " ";
  EXPECT_EQ(types, "Code:long Dossard:long Tps_chrono:chrono Clt:clt Heure_depart:chrono Rang:short Nom:varchar ");
  EXPECT_EQ(r->KeyColumnNames(), "Code");
}

// "Epr%" matches Epreuve and not Evenement. Code is a primary key on the server, yet the key list
// stays empty when a pattern is given.
TEST_F(ChronoSchemaTest, APatternReadsOneTableWithoutKeys) {
  db().Run("Create Table Epreuve (Code int primary key); Create Table Evenement (Code int primary key)");
  CSqlBase base;
  engine->ReadSchema(&base, nullptr, "Epr%");
  ASSERT_EQ(base.GetSize(), 1);
  EXPECT_EQ(base.GetTableAt(0)->GetName(), "Epreuve");
  EXPECT_EQ(base.GetTableAt(0)->GetKeyColumns().GetSize(), 0);
  // A quote in the pattern stays inside its literal.
  CSqlBase none;
  engine->ReadSchema(&none, nullptr, "x' Or 1=1 Or Tables_in_x Like '");
  EXPECT_EQ(none.GetSize(), 0);
}

// Differs from the chrono engine on several types: float is read as double instead of being
// refused, smallint becomes long instead of short, and timestamp becomes datetime instead of
// smalldatetime.
TEST_F(GenericSchemaTest, GenericTypeRules) {
  db().Run("Create Table t (a int, b float, c double, d time, e varbinary(10), f timestamp, g tinyint, h smallint)");
  CSqlBase base;
  engine->ReadSchema(&base);
  EXPECT_EQ(Types(base.GetTable("t")),
            "a:long b:double c:double d:period e:text f:datetime g:long h:long");
}

TEST_F(GenericSchemaTest, CreateTableOfTheExample) {
  CSqlTable t("T");
  CSqlField* id = new CSqlField(new CSqlLong(), "Id");
  id->SetFlags(SqlFieldCreated | SqlFieldAutoIncrement | SqlFieldPrimaryKey);
  t.AddColumn(id);
  CSqlField* nom = new CSqlField(new CSqlChar(30), "Nom");
  nom->SetFlags(SqlFieldCreated | SqlFieldNullable);
  t.AddColumn(nom);
  // Builds the key list from the column flags, so it has to follow the flags and the AddColumn
  // calls.
  t.SetKeyColumnsFromFlags();
  const CString sql = engine->CreateTable(&t);
  // Tabs separate name, type, null rule and extra. A nullable column leaves the last two empty but
  // keeps their tabs, so the line of Nom ends in two.
  EXPECT_EQ(sql.str(),
            "Create Table T\n(\nId\tint\tnot null\tauto_increment,\nNom\tchar(30)\t\t\n"
            ", Primary Key (Id)\n) ENGINE = InnoDB");
  ASSERT_TRUE(engine->Execute(sql));
  EXPECT_EQ(db().Value("Select Engine From information_schema.tables Where table_schema = Database() And table_name = 'T'"),
            "InnoDB");
  // A table that it creates keeps the transactions; one made MyISAM before
  // is still read and written.
  ASSERT_TRUE(engine->Begin());
  ASSERT_TRUE(engine->Execute("Insert Into T (Nom) Values ('annule')"));
  ASSERT_TRUE(engine->Rollback());
  // In a MyISAM table the row would outlive the rollback and the count would be 1.
  EXPECT_EQ(db().Value("Select count(*) From T"), "0");
  db().Run("Create Table Ancienne (Id int primary key, Nom char(30)) ENGINE = MyISAM");
  CSqlBase base;
  engine->ReadSchema(&base);
  CSqlTable* old = base.GetTable("Ancienne");
  ASSERT_NE(old, nullptr);
  old->GetRecord().SetLong("Id", 1);
  old->GetRecord().SetString("Nom", "Dupont");
  // The first Save adds the row. The second, with the same Id, has to change it, since the primary
  // key allows no second row 1.
  EXPECT_TRUE(engine->Save(old, -1));
  old->GetRecord().SetString("Nom", "Durand");
  EXPECT_TRUE(engine->Save(old, -1));
  EXPECT_EQ(db().Value("Select Nom From Ancienne Where Id = 1"), "Durand");
}

TEST_F(ChronoSchemaTest, CreateTableTextsReadBackAsTheSameClasses) {
  CSqlTable t("Tout");
  const std::vector<CSqlData*> values = {new CSqlChar(12),  new CSqlVarChar(40), new CSqlText(),
                                         new CSqlString(),  new CSqlLong(),      new CSqlShort(),
                                         new CSqlDouble(),  new CSqlDate(),      new CSqlDatetime(),
                                         new CSqlSmallDatetime()};
  // Paired with the values by index, so both lists must keep the same length and order.
  const std::vector<const char*> names = {"Ch", "Va", "Te", "St", "Lo", "Sh", "Do", "Da", "Dt", "Sd"};
  for (size_t i = 0; i < values.size(); ++i) {
    CSqlField* f = new CSqlField(values[i], names[i]);
    f->SetFlags(SqlFieldCreated | SqlFieldNullable);
    t.AddColumn(f);
  }
  ASSERT_TRUE(engine->Execute(engine->CreateTable(&t))) << engine->CreateTable(&t).GetString();
  CSqlBase base;
  engine->ReadSchema(&base);
  EXPECT_EQ(Types(base.GetTable("Tout")),
            "Ch:char Va:varchar Te:text St:text Lo:long Sh:short Do:double Da:date Dt:datetime Sd:smalldatetime");
  // Again one more than declared: varchar(40) gives 41.
  EXPECT_EQ(base.GetTable("Tout")->GetColumn(1)->GetValue()->GetSize(), 41);
}

}  // namespace
