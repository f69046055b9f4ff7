// The reference schema as each engine's schema reader sees it, and the
// reference set-up of the competition database object.
#include <cstring>

#include "frame/ReferenceSchema.h"
#include "platform/Profile.h"
#include "tests/frame/base/BaseFixture.h"

namespace {

// A column that does not exist gives "(none)", so a failed comparison shows the cause and the
// table is not indexed with -1.
std::string TypeName(CSqlTable& table, const char* column) {
  int i = table.FindColumn(column);
  return i < 0 ? "(none)" : table.GetTypeNameAt(i).str();
}

// On MySQL, race times and ranks are told from integers by their names.
TEST(ReferenceSchema, RaceColumnsCarryTheNamesMySqlReadsThemBy) {
  // The rule is checked both ways: a time or rank column must carry a matching prefix, and a plain
  // integer must not, or MySQL would read it as a time or a rank. Other column types are not
  // checked, so a date may be called Heure-something.
  for (const schema::Table& t : schema::ReferenceTables()) {
    for (const schema::Column& c : t.columns) {
      const std::string& n = c.name;
      // rfind with position 0 can match only at the start, which makes it a prefix test; it is
      // case-sensitive.
      bool timeName = n.rfind("Tps", 0) == 0 || n.rfind("Heure", 0) == 0 || n.rfind("Duree", 0) == 0;
      bool rankName = !timeName && n.rfind("Clt", 0) == 0;
      if (c.type == schema::ColumnType::Chrono) { EXPECT_TRUE(timeName) << t.name << "." << n; }
      if (c.type == schema::ColumnType::Rank) { EXPECT_TRUE(rankName) << t.name << "." << n; }
      if (c.type == schema::ColumnType::Long) { EXPECT_FALSE(timeName || rankName) << t.name << "." << n; }
    }
  }
}

TEST(ReferenceSchema, OneDefinitionGivesEachDialectItsTypes) {
  const schema::Table* t = schema::FindReferenceTable("Evenement");
  ASSERT_NE(t, nullptr);
  // A result of 0 means that the statement starts with this text. SQLite accepts autoincrement
  // only on a column declared integer primary key, so the key stands in the column itself; MySQL
  // gets a separate Primary Key clause at the end.
  EXPECT_EQ(schema::CreateTableSql(*t, schema::Dialect::Sqlite).rfind("Create Table Evenement (Code integer primary key autoincrement, Nom varchar(100)", 0), 0u);
  std::string my = schema::CreateTableSql(*t, schema::Dialect::MySql);
  EXPECT_EQ(my.rfind("Create Table Evenement (Code int not null auto_increment, Nom varchar(100)", 0), 0u);
  EXPECT_NE(my.find(", Primary Key (Code)) DEFAULT CHARSET=latin1"), std::string::npos);
  std::string manche = schema::CreateTableSql(*schema::FindReferenceTable("Resultat_Manche"), schema::Dialect::Sqlite);
  // SQLite keeps a declared type name as written, so int_chrono can mark a race time without
  // relying on the column's name.
  EXPECT_NE(manche.find("Tps_chrono int_chrono"), std::string::npos);
  EXPECT_NE(manche.find("Primary Key (Code_evenement, Code_coureur, Code_manche)"), std::string::npos);
}

using SchemaOnEngine = BaseTest;

TEST_P(SchemaOnEngine, EveryTableIsReadBackWithItsColumnsAndKeys) {
  // Compares the definitions with what the engine's schema reader found in the real database. An
  // ASSERT that fails ends the whole test at that table, not just this turn of the loop.
  for (const schema::Table& t : schema::ReferenceTables()) {
    CSqlTable* table = base().GetTable(t.name.c_str());
    ASSERT_NE(table, nullptr) << t.name;
    // The counts must agree before the loop below uses the definition's index on the table that
    // was read.
    ASSERT_EQ(table->GetNbColumns(), static_cast<int>(t.columns.size())) << t.name;
    std::string keys;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      EXPECT_EQ(table->GetColumnNameAt(static_cast<int>(i)).str(), t.columns[i].name) << t.name;
      // Builds the expected key list in column order, joined by a comma and a space, which is the
      // form KeyColumnNames returns.
      if (t.columns[i].key) keys += (keys.empty() ? "" : ", ") + t.columns[i].name;
    }
    EXPECT_EQ(table->KeyColumnNames().str(), keys) << t.name;
  }
}

TEST_P(SchemaOnEngine, RaceTimesRanksAndDatesReadAsTheirValueClasses) {
  CSqlTable& manche = Table("Resultat_Manche");
  EXPECT_EQ(TypeName(manche, "Tps_chrono"), "chrono");
  EXPECT_EQ(TypeName(manche, "Clt_chrono"), "clt");
  EXPECT_EQ(TypeName(manche, "Code_manche"), "long");
  // Cltc counts as a rank because the prefix is Clt, without an underscore.
  EXPECT_EQ(TypeName(Table("Resultat"), "Cltc"), "clt");
  EXPECT_EQ(TypeName(Table("Resultat"), "Point"), "double");
  EXPECT_EQ(TypeName(Table("Epreuve"), "Date_epreuve"), "date");
  EXPECT_EQ(TypeName(Table("Evenement_Transfert"), "Date_transfert"), "datetime");
  // The identity of an event is drawn by the database.
  CSqlTable& evenement = Table("Evenement");
  EXPECT_TRUE(evenement.GetColumn(evenement.FindColumn("Code"))->HasFlag(SqlFieldAutoIncrement));
  EXPECT_FALSE(Table("Epreuve").GetColumn(0)->HasFlag(SqlFieldAutoIncrement));
}

NIVALO_BOTH_ENGINES(SchemaOnEngine);

TEST(BaseObject, NewObjectDefaults) {
  // No database is attached, so these values come from the object alone. The next season is the
  // base season plus one, given as text: 2021 leads to 2022.
  CBase base;
  EXPECT_EQ(base.GetCodeSaisonBase().str(), "2021");
  EXPECT_EQ(base.GetSaisonSuivante().str(), "2022");
  EXPECT_EQ(base.GetCodeOrigine().str(), "VSN");
  EXPECT_EQ(base.GetCodeCalendrier().str(), "LOCAL");
  EXPECT_EQ(base.GetNomProduit().str(), "VSN-Ski");
  EXPECT_EQ(base.GetNbManches(), 1);
  EXPECT_EQ(base.GetManche(), 1);
  EXPECT_EQ(base.GetDriver(), &theSqlDriver);
  // Without any cached table the accessors answer neutrally.
  EXPECT_EQ(base.GetCodeEvenement(), -1);
  EXPECT_EQ(base.GetCodeListe(), -1);
  EXPECT_TRUE(base.GetCodeActivite().IsEmpty());
}

TEST(BaseObject, TheBaseSeasonIsASetting) {
  TempDir dir;
  // The profile name is shared by the whole process, so it is kept here and put back before the
  // checks.
  CString previous = GetProfileName();
  // The order is essential: the profile must point to the temporary file before the setting is
  // written, and the setting must be there before the object is built. As the old profile is back
  // before the checks, the season must have been read during construction.
  SetProfileName(dir.file("nivalo.ini").c_str());
  WriteProfileString(CBase::kSeasonSection, CBase::kSeasonKey, "2027");
  CBase base;
  SetProfileName(previous);
  EXPECT_EQ(base.GetCodeSaisonBase().str(), "2027");
  EXPECT_EQ(base.GetSaisonSuivante().str(), "2028");
}

// Counts its own destructions in the caller's variable, which must therefore outlive the object.
class Owned : public CObject {
 public:
  explicit Owned(int* deaths) : m_deaths(deaths) {}
  ~Owned() override { ++*m_deaths; }
  int* m_deaths;
};

// Fills the owning members inherited from CBase and sets the flag that makes its destructor delete
// them; nothing is deleted in this class.
class OwningBase : public CBase {
 public:
  OwningBase(int* deaths) {
    m_owned1 = new Owned(deaths);
    m_owned2 = new Owned(deaths);
    m_owns = true;
  }
};

TEST(BaseObject, ACopyDoesNotDeleteTheOwnedObjects) {
  int deaths = 0;
  {
    // The copy dies first, at the inner brace, and must leave the count at 0. The owner dies at
    // the outer brace and brings it to 2, one for each object. A copy that also took ownership
    // would delete the same pointers before the owner does.
    OwningBase owner(&deaths);
    { CBase copy(owner); }
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 2);
}

using ReferenceSetUp = BaseTest;

TEST_P(ReferenceSetUp, LoadsTheCodeTablesTheSystemHandles) {
  // Thirteen of the sample's fourteen activities are handled.
  EXPECT_EQ(Table("Activite").GetNbRows(), 13);
  // FindRow gives -1 when no row matches: RAQ is the activity left out.
  EXPECT_EQ(Table("Activite").FindRow(Table("Activite").FindColumn("Code"), "RAQ"), -1);
  EXPECT_EQ(Table("Entite").GetNbRows(), 3);
  // The seasons shown: none or "A" in Affichage; 2019 is hidden.
  EXPECT_EQ(Table("Saison").GetNbRows(), 2);
  EXPECT_EQ(Table("Sexe").GetNbRows(), 3);
  EXPECT_EQ(Table("Comite").GetNbRows(), 4);
  EXPECT_EQ(Table("Club").GetNbRows(), 0);  // captions only
  EXPECT_EQ(Table("Type_Calendrier").GetString("Code", 0).str(), "FIS");  // by key

  // Lifting the restriction changes nothing until the table is loaded again; LoadActivites then
  // returns 14, RAQ included.
  base().SetRestrictCodes(false);
  EXPECT_EQ(base().LoadActivites(), 14);
}

TEST_P(ReferenceSetUp, SetsCaptionsWidthsAndFormats) {
  CSqlTable& comite = Table("Comite");
  EXPECT_EQ(comite.GetLabelAt(comite.FindColumn("Numero")).str(), CString("Numéro"_w).str());
  EXPECT_EQ(comite.GetFormat("Numero").str(), "%#02d");
  CSqlTable& club = Table("Club");
  EXPECT_EQ(club.GetLabelAt(club.FindColumn("Nom_reduit")).str(), CString("Nom Réduit"_w).str());
  CSqlTable& resultat = Table("Resultat");
  EXPECT_EQ(resultat.GetLabelAt(resultat.FindColumn("Dossard")).str(), "Dos.");
  EXPECT_EQ(resultat.GetColumn(resultat.FindColumn("Nom"))->GetWidth(), 18);
  EXPECT_EQ(resultat.GetFormat("Point").str(), "%-.2lf");
  EXPECT_EQ(resultat.GetLabelAt(resultat.FindColumn("Cltc_best")).str(), "Clt Cat Meill.");
  CSqlTable& epreuve = Table("Epreuve");
  EXPECT_EQ(epreuve.GetFormat("Date_epreuve").str(), "%2D/%2M/%4Y");
  EXPECT_EQ(epreuve.GetLabelAt(epreuve.FindColumn("Info")).str(), "Circuit");
  // The forerunners' base time is shown as a race time, in its place.
  CSqlTable& ouvreur = Table("Epreuve_Alpine_Manche_Ouvreur");
  int b = ouvreur.FindColumn("Base");
  // The column must stand directly after Handicap, so code that walks the columns by position
  // depends on this place.
  EXPECT_EQ(b, ouvreur.FindColumn("Handicap") + 1);
  EXPECT_EQ(TypeName(ouvreur, "Base"), "chrono");
  EXPECT_EQ(ouvreur.GetFormat("Base").str(), "[P10]%-1m%2s.%2f");
  CSqlTable& chrono = Table("Resultat_Chrono");
  EXPECT_EQ(chrono.GetLabelAt(chrono.FindColumn("Reserve")).str(), "Id");
}

TEST_P(ReferenceSetUp, SqliteTextsTakeTheirSizes) {
  CSqlTable& resultat = Table("Resultat");
  CSqlData* equipe = resultat.GetRecord().GetValue("Equipe");
  // Equipe is a varchar(50) in the table the next test writes out, and the size is one more. It is
  // known from the record even though no row is loaded.
  EXPECT_EQ(equipe->GetSize(), 51);
  EXPECT_EQ(resultat.GetNbRows(), 0);
  CSqlData* commentaire = Table("Epreuve_Transfert").GetRecord().GetValue("Commentaire");
  EXPECT_EQ(commentaire->GetSize(), 1025);
}

TEST_P(ReferenceSetUp, ADatabaseWithoutBestTimesNeedsNoBestCaptions) {
  // Rebuilds Resultat without Tps_best. The fixture's own object has already taken in the old
  // tables, hence the new CBase, whose schema must be read before its reference tables are loaded.
  Run({"Drop Table Resultat",
       "Create Table Resultat (Code_evenement int, Code_coureur varchar(20), Dossard int, Nom varchar(50), "
       "Prenom varchar(50), Sexe varchar(1), An int, Categ varchar(10), Point double, Modif_manuel "
       "varchar(10), Code_mon varchar(20), Equipe varchar(50), Distance varchar(12), Critere varchar(15))"});
  CBase other;
  engine().ReadSchema(&other);
  EXPECT_TRUE(other.LoadReferenceTables()) << other.GetSchemaError().str();
  CSqlTable* resultat = other.GetTable("Resultat");
  EXPECT_EQ(resultat->FindColumn("Tps_best"), -1);
}

TEST_P(ReferenceSetUp, ADatabaseWithoutAReferenceTableIsRefused) {
  // Epreuve is needed twice on SQLite (for its columns of every engine and
  // for those of SQLite): it is named once.
  Run({"Drop Table Kle", "Drop Table Epreuve", "Alter Table Resultat_Chrono Rename To Resultat_Chronos"});
  CBase other;
  engine().ReadSchema(&other);
  EXPECT_FALSE(other.LoadReferenceTables());
  // The exact text is compared, so the order of the names and the separator count. The renamed
  // table is reported under the name that was expected.
  EXPECT_EQ(other.GetSchemaError().str(), "Kle, Epreuve, Resultat_Chrono");
  // Activite itself exists, and its being empty shows that the check for missing tables comes
  // before the loading of rows.
  EXPECT_EQ(other.GetTable("Activite")->GetNbRows(), 0);  // nothing loaded
}

NIVALO_BOTH_ENGINES(ReferenceSetUp);

}  // namespace
