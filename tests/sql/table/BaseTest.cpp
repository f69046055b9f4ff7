/*
 * Checks how a CSqlBase keeps its two ways to a table, by position and by name, in step through
 * adding, removing, renaming and copying. Each test builds its own base and hands it tables by raw
 * pointer, without deleting them itself.
 */
#include "sql/SqlBase.h"
#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

TEST(SqlBase, SameNameMapsTheLastAndRemoveUnmaps) {
  CSqlBase base;
  auto* first = new CSqlTable("Club");
  auto* second = new CSqlTable("Club");
  EXPECT_EQ(base.AddTable(first), 0);
  EXPECT_EQ(base.AddTable(second), 1);
  EXPECT_EQ(base.GetTable("Club"), second);
  // Of the two tables named Club, the one at index 0 leaves the list and the name is unmapped, so
  // second moves from 1 to 0 and is reached by index alone.
  EXPECT_TRUE(base.RemoveTable("Club"));
  EXPECT_EQ(base.GetTable("Club"), nullptr);
  ASSERT_EQ(base.GetSize(), 1);
  EXPECT_EQ(base.GetTableAt(0), second);
  EXPECT_FALSE(base.RemoveTable("club"));
}

TEST(SqlBase, RenameAndLookups) {
  CSqlBase base;
  base.AddTable(MakeTable("Coureur", {StringField("Nom")}).release());
  EXPECT_FALSE(base.RenameTable("Absente", "X"));
  EXPECT_NE(base.GetTable("Coureur"), nullptr);
  EXPECT_TRUE(base.RenameTable("Coureur", "Concurrent"));
  EXPECT_EQ(base.GetTable("Coureur"), nullptr);
  ASSERT_NE(base.GetTable("Concurrent"), nullptr);
  // The rename must reach the table's own name as well as the lookup key.
  EXPECT_EQ(base.GetTable("Concurrent")->GetName(), "Concurrent");
  EXPECT_NE(base.GetTableRecord("Concurrent"), nullptr);
  EXPECT_EQ(base.GetTableRecord("Coureur"), nullptr);
  EXPECT_NE(base.GetTableField("Concurrent", "Nom"), nullptr);
  EXPECT_EQ(base.GetTableField("Concurrent", "Prenom"), nullptr);
  EXPECT_EQ(base.GetTableField("Absente", "Nom"), nullptr);
}

TEST(SqlBase, CopySkipsWorkTablesAndRelinksForeignKeys) {
  CSqlBase base;
  CSqlTable* club = MakeTable("Club", {StringField("Code")}, {{"C1"}}).release();
  CSqlTable* resultat = MakeTable("Resultat", {StringField("Club")}, {{"C1"}, {"C2"}}).release();
  CSqlTable* work = MakeTable("rListe", {StringField("Code")}).release();
  base.AddTable(club);
  base.AddTable(resultat);
  base.AddTable(work);
  base.AddTable(MakeTable("fTemp", {StringField("Code")}).release());
  base.AddTable(MakeTable("VSNListe", {StringField("Code")}).release());
  base.AddTable(MakeTable("Parcours", {StringField("Code")}).release());
  resultat->GetForeignKeys().Add(new CForeignKey(0, club, 0));
  // This key points to a table that the copy leaves out.
  resultat->GetForeignKeys().Add(new CForeignKey(0, work, 0));

  CSqlBase copy(base);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.GetTableAt(0)->GetName(), "Club");
  EXPECT_EQ(copy.GetTableAt(1)->GetName(), "Resultat");
  // Parcours was at 5 and closes up to 2, the order being kept.
  EXPECT_EQ(copy.GetTableAt(2)->GetName(), "Parcours");
  CSqlTable* copied = copy.GetTable("Resultat");
  EXPECT_NE(copied, resultat);
  EXPECT_EQ(copied->GetNbRows(), 2);
  // Linked by the copy's own Club, not the source's, which may be destroyed first.
  EXPECT_EQ(copied->GetForeignKeys().GetAt(0)->m_referencedTable, copy.GetTable("Club"));
  // The key itself stays at its index, with no table behind it, so readers of a copied base must
  // expect null here.
  EXPECT_EQ(copied->GetForeignKeys().GetAt(1)->m_referencedTable, nullptr);
}
