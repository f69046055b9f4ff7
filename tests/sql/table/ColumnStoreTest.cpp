// The table's cells live in column arrays; the value objects that callers
// ask for stay theirs and stay the cells, whatever the table does next.
#include <gtest/gtest.h>

#include <climits>

#include "tests/sql/table/TableFixture.h"

namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<CSqlTable> Race() {
  auto t = MakeTable("T",
                     {CharField("Nom", 8), LongField("Dossard"), new CSqlField(new CSqlChrono, "Tps"),
                      new CSqlField(new CSqlClt, "Clt"), new CSqlField(new CSqlDouble, "Pts"),
                      new CSqlField(new CSqlNote, "Note"), StringField("Info")},
                     {{"Petit", "3", "61200", "~", "12.5", "8.5", "a"},
                      {"Durand", "1", "~", "2", "~", "~", "~"},
                      {"Martin", "2", "59000", "1", "0", "7", "c"}});
  return t;
}

}  // namespace

TEST(SqlColumnStore, HeldCellsFollowTheirRowAndStayTheCell) {
  auto t = Race();
  CSqlData* tps = t->GetValueAt(2, 0);   // Petit's time
  CSqlData* nom = t->GetValueAt(0, 2);   // Martin
  ASSERT_TRUE(tps && nom);
  // Set through the table, read through the object, and the other way.
  ASSERT_TRUE(t->SetLongAt(2, 0, 60000));
  EXPECT_EQ(tps->GetLong(), 60000);
  tps->Set(int32_t{58000});
  EXPECT_EQ(t->GetLongAt(2, 0), 58000);
  EXPECT_EQ(t->GetStringAt(2, 0), tps->Text());

  t->Sort("Tps");  // Petit 58.000 first, Martin, then Durand's null time
  EXPECT_EQ(Column(*t, 0), (Strings{"Petit", "Martin", "Durand"}));
  EXPECT_EQ(t->GetValueAt(2, 0), tps);
  EXPECT_EQ(t->GetValueAt(0, 1), nom);

  // Columns come and go around the held cells.
  t->InsertColumn(0, LongField("Avant"));
  t->AddColumn(LongField("Apres"));
  t->RemoveColumns(0, 1);
  EXPECT_EQ(t->GetValueAt(2, 0), tps);
  nom->Set("Marti");
  EXPECT_EQ(t->GetStringAt(0, 1), "Marti");

  // A copy of the table has cells of its own.
  CSqlTable copy(*t, true);
  copy.SetLongAt(2, 0, 1);
  EXPECT_EQ(tps->GetLong(), 58000);
  EXPECT_EQ(Column(copy, 0), Column(*t, 0));
}

TEST(SqlColumnStore, ACellOfAnotherClassIsReadByItsOwnClass) {
  auto t = Race();
  // A cell given a value of its own: a text in a number column.
  t->GetRow(1)->GetCell(1).SetValue(new CSqlChar(4, "x9"));
  EXPECT_EQ(t->GetStringAt(1, 1), "x9");
  t->SetStringAt(1, 1, "abcdef");
  EXPECT_EQ(t->GetStringAt(1, 1), "abcd");  // cut to the cell's own capacity
  EXPECT_EQ(t->GetLongAt(1, 0), 3);
  // The column's other cells are still read from its array.
  t->SetLongAt(1, 2, 12);
  EXPECT_EQ(t->GetStringAt(1, 2), "12");
  EXPECT_EQ(t->GetStringAt(1, 1), "abcd");
}

TEST(SqlColumnStore, RemovedRowsLeaveNothingToTheRowsAfter) {
  auto t = Race();
  CSqlData* held = t->GetValueAt(3, 1);  // Durand's rank, held
  held->Set(int32_t{9});
  t->RemoveRows(1);
  // A new row in the freed place starts from the record, not from Durand.
  t->GetRecord().SetNullAll(true);
  t->AddRow(nullptr, 1);
  EXPECT_TRUE(t->IsNullAt(3, 1));
  EXPECT_EQ(t->GetStringAt(3, 1), "");
  EXPECT_EQ(Column(*t, 0), (Strings{"Petit", "~", "Martin"}));
  t->RemoveAllRows();
  EXPECT_EQ(t->GetNbRows(), 0);
  t->SetNbRows(2);
  EXPECT_TRUE(t->IsRowNull(0));
  EXPECT_TRUE(t->IsRowNull(1));
}

TEST(SqlColumnStore, RowsWiderThanTheColumnsKeepTheirExtraCells) {
  auto t = MakeTable("T", {LongField("A")}, {{"1"}});
  CSqlRecord wide;
  wide.AddField(LongField("A"));
  wide.AddField(CharField("B", 5));
  wide.GetField(0)->Set(int32_t{2});
  wide.GetField(1)->Set("bee");
  t->AddRow(&wide, 1);
  EXPECT_EQ(t->GetRow(1)->GetSize(), 2);
  EXPECT_EQ(t->GetRowText(1), "2|bee");
  EXPECT_EQ(t->GetRow(1)->GetValueAt(1)->Text(), "bee");
  EXPECT_FALSE(t->IsRowNull(1));
  // Cells of the table's columns are the table's to insert and remove.
  EXPECT_THROW(t->GetRow(1)->RemoveAt(0), CInvalidArgException);
  t->GetRow(1)->RemoveAt(1);
  EXPECT_EQ(t->GetRowText(1), "2");
}

TEST(SqlColumnStore, ARowComesAndGoesWithItsCells) {
  auto t = Race();
  // A row of no table joins with its values, and its objects stay its cells.
  auto* row = new CSqlRow(t->GetRecord());
  CSqlData* dossard = row->GetValueAt(1);
  dossard->Set(int32_t{7});
  t->GetRows().Add(row);
  EXPECT_EQ(t->GetLongAt(1, 3), 7);
  t->SetLongAt(1, 3, 8);
  EXPECT_EQ(dossard->GetLong(), 8);
  // Given back, it takes its cells along.
  std::unique_ptr<CSqlRow> out(t->GetRows().Detach(0));
  EXPECT_EQ(out->GetSize(), 7);
  EXPECT_EQ(out->GetValueAt(0)->Text(), "Petit");
  EXPECT_EQ(out->GetValueAt(2)->GetLong(), 61200);
  // The new row was a copy of the record, which held Martin's values.
  EXPECT_EQ(Column(*t, 0), (Strings{"Durand", "Martin", "Martin"}));
  EXPECT_EQ(t->GetLongAt(1, 2), 8);
}

// Sorting, ranking, grouping and filtering read the arrays where every
// cell is in them and the objects where some are held: the same answers.
TEST(SqlColumnStore, HeldCellsGiveTheAnswersOfTheArrays) {
  auto plain = Race();
  for (int r = 0; r < 40; ++r) {
    plain->GetRecord().SetNullAll(true);
    plain->AddRow(nullptr, plain->GetNbRows());
    const int row = plain->GetNbRows() - 1;
    plain->SetStringAt(0, row, r % 3 ? "Rossi" : "Bianchi");
    plain->SetLongAt(1, row, (r * 7) % 11);
    if (r % 5) plain->SetLongAt(2, row, 60000 + (r * 13) % 7 * 100);
    if (r % 4) plain->SetDoubleAt(4, row, (r % 6) * 1.5);
  }
  CSqlTable held(*plain, true);
  for (int r = 0; r < held.GetNbRows(); r += 2)
    for (int c = 0; c < held.GetNbColumns(); ++c) held.GetValueAt(c, r);
  for (const char* keys : {"Tps, Dossard", "Nom DESC, Pts", "Pts DESC, Nom", "Note, Clt DESC"}) {
    CSqlTable a(*plain, true), b(held, true);
    // The copies hold no objects: make b's hold them again.
    for (int r = 0; r < b.GetNbRows(); r += 2)
      for (int c = 0; c < b.GetNbColumns(); ++c) b.GetValueAt(c, r);
    a.Rank(3, keys);
    b.Rank(3, keys);
    for (int c = 0; c < a.GetNbColumns(); ++c) EXPECT_EQ(Column(a, c), Column(b, c)) << keys << " " << c;
  }
  std::unique_ptr<CSqlTable> sa(plain->Select("Nom = 'Rossi'")), sb(held.Select("Nom = 'Rossi'"));
  ASSERT_TRUE(sa && sb);
  EXPECT_EQ(Column(*sa, 1), Column(*sb, 1));
  std::unique_ptr<CSqlTable> da(plain->SelectDistinct(1)), db(held.SelectDistinct(1));
  EXPECT_EQ(Column(*da, 0), Column(*db, 0));
}

// The integer cells are read and written in their arrays without their
// value object: every class answers as an object of it does after the same
// set, a 0 race time being no time and a null rank -1.
TEST(SqlColumnStore, IntegerCellsInTheArraysAnswerAsTheirClass) {
  const std::vector<CSqlData*> classes = {new CSqlLong,  new CSqlClt,      new CSqlChrono,
                                          new CSqlChronoInv, new CSqlChronoOk0, new CSqlChronoEcart};
  for (CSqlData* prototype : classes) {
    CSqlTable t;
    t.AddColumn(new CSqlField(prototype, "V"));
    t.AddRow(nullptr, 0);
    const CString name = prototype->TypeName();
    // One object through the same sets as the cell: a null long keeps its
    // last number.
    std::unique_ptr<CSqlData> object(prototype->New());
    for (int step = 0; step < 5; ++step) {
      const int32_t value[] = {61230, 0, -500, -1, 0};
      if (step == 4) {
        ASSERT_TRUE(t.SetNullAt(0, 0));
        object->SetNull(true);
      } else {
        ASSERT_TRUE(t.SetLongAt(0, 0, value[step]));
        object->Set(value[step]);
      }
      const std::string where = std::string(name.GetString()) + " step " + std::to_string(step);
      EXPECT_EQ(t.IsNullAt(0, 0), object->IsNull()) << where;
      EXPECT_EQ(t.GetLongAt(0, 0), object->GetLong()) << where;
      EXPECT_EQ(t.GetLongAt(0, 0, -7), object->IsNull() ? -7 : object->GetLong()) << where;
      EXPECT_EQ(t.GetStringAt(0, 0), object->Text()) << where;
      // The cell's own object, asked for afterwards, holds the same.
      CSqlTable copy(t, true);
      const CSqlData* held = copy.GetValueAt(0, 0);
      EXPECT_EQ(held->IsNull(), object->IsNull()) << where;
      EXPECT_EQ(held->GetLong(), object->GetLong()) << where;
    }
  }
}

// A null row is null in every column whether its slot is new, freed by a
// removed row or filled by a column added with a value, and it is then
// filled cell by cell like any other row.
TEST(SqlColumnStore, ANullRowIsNullWhateverItsSlotHeld) {
  auto t = Race();
  const int fresh = t->AddNullRow();
  EXPECT_EQ(fresh, 3);
  // What a row made from a record of nulls shows, column by column.
  t->GetRecord().SetNullAll(true);
  t->AddRow();
  std::vector<std::string> nulls;
  for (int c = 0; c < t->GetNbColumns(); ++c) nulls.emplace_back(t->GetStringAt(c, 4));
  t->RemoveRows(4);
  auto allNull = [&](int row) {
    for (int c = 0; c < t->GetNbColumns(); ++c)
      if (!t->IsNullAt(c, row) || std::string(t->GetStringAt(c, row)) != (c < 7 ? nulls[c] : "")) {
        ADD_FAILURE() << "column " << c << " of row " << row << ": '" << t->GetStringAt(c, row) << "'";
        return false;
      }
    return true;
  };
  EXPECT_TRUE(allNull(fresh));

  t->RemoveRows(0);  // Petit's slot, full of values, is the next one taken
  const int reused = t->AddNullRow();
  EXPECT_EQ(reused, 3);
  EXPECT_TRUE(allNull(reused));

  // A column added with a value fills the room of rows to come too.
  CSqlField* club = CharField("Club", 6);
  club->Set("ESF");
  t->AddColumn(club);
  for (int i = 0; i < 70; ++i) {  // past the room, into grown arrays
    const int row = t->AddNullRow();
    ASSERT_TRUE(allNull(row));
  }
  EXPECT_EQ(t->GetStringAt(7, 0), "ESF");  // the rows before keep it

  ASSERT_TRUE(t->SetStringAt(0, reused, "Roux"));
  ASSERT_TRUE(t->SetLongAt(2, reused, 62000));
  ASSERT_TRUE(t->SetStringAt(6, reused, "d"));
  EXPECT_EQ(t->GetStringAt(0, reused), "Roux");
  EXPECT_EQ(t->GetLongAt(2, reused), 62000);
  EXPECT_EQ(t->GetStringAt(6, reused), "d");
  EXPECT_TRUE(t->IsNullAt(1, reused));
  EXPECT_EQ(Column(*t, 0)[0], "Durand");
}

// A text column's cells are as wide as its longest text: a longer text
// widens them, whoever writes it (a set, a copy from a narrower or wider
// column of another table or of the same one, a column filled at once),
// and every text already there stays whole.
TEST(SqlColumnStore, ALongerTextWidensItsColumnAndLeavesTheOthersWhole) {
  auto t = MakeTable("T", {CharField("Nom", 12), CharField("Club", 12), LongField("Dossard")},
                     {{"Al", "A", "1"}, {"~", "B", "2"}, {"Bo", "~", "3"}});
  ASSERT_TRUE(t->SetStringAt(0, 1, "Dupont-Moret"));
  EXPECT_EQ(Column(*t, 0), (Strings{"Al", "Dupont-Moret", "Bo"}));
  ASSERT_TRUE(t->SetStringAt(0, 2, "Dupont-Moretti"));  // cut to the capacity
  EXPECT_EQ(Column(*t, 0), (Strings{"Al", "Dupont-Moret", "Dupont-Moret"}));
  ASSERT_TRUE(t->SetStringAt(0, 2, "Bo"));

  // Into a narrower column of the same table, then of another.
  ASSERT_TRUE(t->SetValueAt(1, 2, *t, 0, 1));
  EXPECT_EQ(Column(*t, 1), (Strings{"A", "B", "Dupont-Moret"}));
  auto narrow = MakeTable("N", {CharField("Nom", 12)}, {{"x"}, {"y"}, {"z"}});
  narrow->SetValuesAt(0, *t, 0, {{0, 1}, {1, 0}, {2, 1}});
  EXPECT_EQ(Column(*narrow, 0), (Strings{"Dupont-Moret", "Al", "Dupont-Moret"}));
  // A short text into a wide column leaves nothing of the text before.
  ASSERT_TRUE(t->SetValueAt(0, 1, *narrow, 0, 1));
  EXPECT_EQ(Column(*t, 0), (Strings{"Al", "Al", "Bo"}));

  // The sort reads the widened cells in place.
  t->SetStringAt(0, 0, "Zoe");
  t->SetStringAt(0, 1, "Anne-Sophie");
  t->Sort("Nom");
  EXPECT_EQ(Column(*t, 0), (Strings{"Anne-Sophie", "Bo", "Zoe"}));
  EXPECT_EQ(Column(*t, 2), (Strings{"2", "3", "1"}));

  // Rows added after the widening, and a column filled with one text.
  t->GetRecord().SetNullAll(true);
  t->AddRow(nullptr, 3);
  EXPECT_TRUE(t->IsNullAt(0, 3));
  t->GetRecord().GetValueAt(0)->FromString("Martin-Lopez");
  t->AddRow(nullptr, 4);
  EXPECT_EQ(Column(*t, 0), (Strings{"Anne-Sophie", "Bo", "Zoe", "~", "Martin-Lopez"}));
  CSqlChar filled(12, "Rossignol-Fi");
  ASSERT_TRUE(t->GetRows().GetStore().PutEverywhere(1, filled));
  EXPECT_EQ(Column(*t, 1), Strings(5, "Rossignol-Fi"));
  EXPECT_EQ(Column(*t, 0), (Strings{"Anne-Sophie", "Bo", "Zoe", "~", "Martin-Lopez"}));

  // The room cut to the rows, as after a whole read: the rows that come
  // next start null and the others stay as they were.
  t->GetRows().Fit();
  t->GetRecord().SetNullAll(true);
  t->AddRow(nullptr, 5);
  t->AddNullRow();
  EXPECT_EQ(Column(*t, 0), (Strings{"Anne-Sophie", "Bo", "Zoe", "~", "Martin-Lopez", "~", "~"}));
  EXPECT_EQ(Column(*t, 1), (Strings{"Rossignol-Fi", "Rossignol-Fi", "Rossignol-Fi", "Rossignol-Fi",
                                    "Rossignol-Fi", "~", "~"}));
  EXPECT_EQ(Column(*t, 2), (Strings{"2", "3", "1", "~", "~", "~", "~"}));
}

// Date cells live in the arrays too: read, set, copied, sorted and held as
// a date object would be.
TEST(SqlColumnStore, DateCellsInTheArraysAnswerAsTheirClass) {
  auto t = MakeTable("T", {CharField("Nom", 8), new CSqlField(new CSqlDate, "Ne"),
                           new CSqlField(new CSqlDatetime, "Arrivee")},
                     {{"Petit", "2011/03/04", "2027/01/12 10:02:03.5"},
                      {"Durand", "~", "~"},
                      {"Martin", "2009/12/31", "2027/01/12 09:58:00.25"}});
  EXPECT_EQ(Column(*t, 1), (Strings{"04/03/2011", "~", "31/12/2009"}));
  EXPECT_EQ(Column(*t, 2), (Strings{"12/01/2027 10:02:03.5", "~", "12/01/2027 09:58:00.25"}));
  t->Sort("Arrivee");  // the null last
  EXPECT_EQ(Column(*t, 0), (Strings{"Martin", "Petit", "Durand"}));
  t->Sort("Ne");
  EXPECT_EQ(Column(*t, 0), (Strings{"Martin", "Petit", "Durand"}));

  CSqlData* held = t->GetValueAt(1, 1);  // Petit's birth date, held
  ASSERT_TRUE(held && held->IsDate());
  ASSERT_TRUE(t->SetStringAt(1, 0, "15/06/2012"));
  EXPECT_EQ(static_cast<CSqlGenericDate*>(t->GetValueAt(1, 0))->GetYear(), 2012);
  static_cast<CSqlGenericDate*>(held)->SetDate(2010, 5, 6);
  EXPECT_EQ(t->GetStringAt(1, 1), "06/05/2010");
  t->SetNullAt(2, 0);
  EXPECT_EQ(Column(*t, 2), (Strings{"~", "12/01/2027 10:02:03.5", "~"}));

  auto other = MakeTable("O", {new CSqlField(new CSqlDate, "Ne")}, {{"~"}, {"2001/01/01"}});
  other->SetValuesAt(0, *t, 1, {{0, 0}, {1, 2}});
  EXPECT_EQ(Column(*other, 0), (Strings{"15/06/2012", "~"}));
  ASSERT_TRUE(other->SetValueAt(0, 1, *t, 1, 1));
  EXPECT_EQ(Column(*other, 0), (Strings{"15/06/2012", "06/05/2010"}));
}

// A column of numbers or dates whose cells are all zeros, as a column of
// nulls is, keeps no array until a cell takes other bytes; it reads, sorts,
// copies and hands out its cells as the same column with an array does.
TEST(SqlColumnStore, AColumnOfZerosKeepsNoArrayAndAnswersAsOne) {
  auto t = MakeTable("T", {LongField("Dossard"), new CSqlField(new CSqlChrono, "Tps"),
                           new CSqlField(new CSqlDouble, "Pts"), new CSqlField(new CSqlDate, "Ne")});
  constexpr int kRows = 1000;
  for (int r = 0; r < kRows; ++r) t->AddNullRow();
  const CSqlColumnStore& store = t->GetRows().GetStore();
  // Each column's null bits alone, beside a single column of longs.
  EXPECT_LT(store.GetBytes(), static_cast<size_t>(kRows) * 4);
  EXPECT_TRUE(t->IsNullAt(1, 7));
  EXPECT_EQ(t->GetLongAt(0, 7), 0);
  EXPECT_EQ(t->GetLongAt(0, 7, -7), -7);
  EXPECT_EQ(t->GetDoubleAt(2, 7), -9999.99);  // a null real's number
  EXPECT_EQ(t->GetStringAt(3, 7), "");

  // A null real keeps no number, whatever its value object held.
  CSqlDouble stale(12.5);
  stale.SetNull(true);
  for (int r = 0; r < kRows; r += 3) ASSERT_TRUE(t->SetValueAt(2, r, stale));
  EXPECT_LT(store.GetBytes(), static_cast<size_t>(kRows) * 4);
  EXPECT_TRUE(t->IsNullAt(2, 3));
  EXPECT_EQ(t->GetDoubleAt(2, 3), -9999.99);

  // A zero that is a value is no null, and still takes no array.
  ASSERT_TRUE(t->SetLongAt(0, 3, 0));
  CSqlDouble zero(0.0);
  ASSERT_TRUE(t->GetRows().GetStore().PutEverywhere(2, zero));
  EXPECT_LT(store.GetBytes(), static_cast<size_t>(kRows) * 4);
  EXPECT_FALSE(t->IsNullAt(0, 3));
  EXPECT_EQ(t->GetStringAt(0, 3), "0");
  EXPECT_FALSE(t->IsNullAt(2, 999));
  EXPECT_EQ(t->GetStringAt(2, 999), zero.Text());

  // The first other value makes the array; the zeros stay zeros.
  ASSERT_TRUE(t->SetLongAt(0, 10, 42));
  ASSERT_TRUE(t->SetLongAt(1, 11, 61230));
  ASSERT_TRUE(t->SetStringAt(3, 12, "04/03/2011"));
  EXPECT_EQ(t->GetLongAt(0, 10), 42);
  EXPECT_EQ(t->GetLongAt(1, 11), 61230);
  EXPECT_EQ(t->GetStringAt(3, 12), "04/03/2011");
  EXPECT_EQ(t->GetLongAt(0, 3), 0);
  EXPECT_FALSE(t->IsNullAt(0, 3));
  EXPECT_TRUE(t->IsNullAt(0, 4));
  EXPECT_TRUE(t->IsNullAt(1, 3));
  EXPECT_TRUE(t->IsNullAt(3, 3));

  // Sorted on the zeros, then on the numbers: the bibs 42, then 0, then the nulls.
  t->Sort("Pts, Dossard DESC");
  EXPECT_EQ(t->GetLongAt(0, 0), 42);
  EXPECT_EQ(t->GetStringAt(0, 1), "0");
  EXPECT_TRUE(t->IsNullAt(0, 2));

  // Copied from a column of zeros into one of values and back.
  auto other = MakeTable("O", {LongField("Dossard"), new CSqlField(new CSqlChrono, "Tps")},
                         {{"5", "60000"}, {"6", "61000"}, {"7", "62000"}});
  auto fresh = MakeTable("F", {LongField("Dossard"), new CSqlField(new CSqlChrono, "Tps")}, {{"~", "~"}, {"~", "~"}});
  other->SetValuesAt(1, *fresh, 1, {{0, 0}, {2, 1}});
  EXPECT_EQ(Column(*other, 1), (Strings{"~", other->GetStringAt(1, 1).GetString(), "~"}));
  EXPECT_EQ(other->GetLongAt(1, 1), 61000);
  ASSERT_TRUE(other->SetValueAt(0, 1, *fresh, 0, 1));
  EXPECT_EQ(Column(*other, 0), (Strings{"5", "~", "7"}));
  fresh->SetValuesAt(0, *other, 0, {{1, 2}});
  EXPECT_EQ(Column(*fresh, 0), (Strings{"~", "7"}));

  // A cell handed out as an object, then set through it.
  CSqlData* held = fresh->GetValueAt(1, 0);
  ASSERT_TRUE(held && held->IsNull());
  held->Set(int32_t{59000});
  EXPECT_EQ(fresh->GetLongAt(1, 0), 59000);
  EXPECT_TRUE(fresh->IsNullAt(1, 1));
}

// A column whose rows, set in their order, all take the same bytes (null
// ranks, -1) keeps them once; the rows after them start as every new row
// does, and another value makes the array with every cell as it was.
TEST(SqlColumnStore, AColumnOfOneValueSetRowByRowKeepsItOnce) {
  auto t = MakeTable("T", {new CSqlField(new CSqlClt, "Clt"), LongField("Dossard")});
  constexpr int kRows = 1000;
  for (int r = 0; r < kRows; ++r) {
    const int row = t->AddNullRow();
    ASSERT_TRUE(t->SetNullAt(0, row));
    ASSERT_TRUE(t->SetLongAt(1, row, 7));
  }
  const CSqlColumnStore& store = t->GetRows().GetStore();
  EXPECT_LT(store.GetBytes(), static_cast<size_t>(kRows) * 4);
  CSqlClt nullRank;
  nullRank.SetNull(true);
  EXPECT_TRUE(t->IsNullAt(0, 999));
  EXPECT_EQ(t->GetLongAt(0, 999), nullRank.GetLong());
  EXPECT_EQ(t->GetLongAt(1, 999), 7);
  // A row added after them holds what a new row's cells hold.
  const int added = t->AddNullRow();
  EXPECT_EQ(t->GetLongAt(0, added), 0);
  EXPECT_EQ(t->GetLongAt(1, added), 0);
  EXPECT_TRUE(t->IsNullAt(1, added));

  ASSERT_TRUE(t->SetLongAt(0, 500, 3));
  ASSERT_TRUE(t->SetLongAt(1, 2, 9));
  EXPECT_GE(store.GetBytes(), static_cast<size_t>(kRows) * 8);
  EXPECT_EQ(t->GetLongAt(0, 500), 3);
  EXPECT_EQ(t->GetLongAt(0, 499), nullRank.GetLong());
  EXPECT_EQ(t->GetLongAt(0, 501), nullRank.GetLong());
  EXPECT_EQ(t->GetLongAt(0, added), 0);
  EXPECT_EQ(t->GetLongAt(1, 2), 9);
  EXPECT_EQ(t->GetLongAt(1, 3), 7);
  EXPECT_TRUE(t->IsNullAt(1, added));

  // Copied into another table and sorted there: the rank first, the nulls after.
  auto copy = MakeTable("C", {new CSqlField(new CSqlClt, "Clt"), LongField("Dossard")});
  for (int r = 0; r < 3; ++r) copy->AddNullRow();
  copy->SetValuesAt(0, *t, 0, {{0, 499}, {1, 500}, {2, added}});
  copy->SetValuesAt(1, *t, 1, {{0, 2}, {1, 3}, {2, 4}});
  EXPECT_EQ(Column(*copy, 0), (Strings{"~", "3", "~"}));
  copy->Sort("Clt");
  EXPECT_EQ(Column(*copy, 0), (Strings{"3", "~", "~"}));
  EXPECT_EQ(copy->GetLongAt(1, 0), 7);
}
