/*
 * Exercises CSqlTable on small in-memory tables: cell access, row and column changes, sorting,
 * searching and copying, and finally SplitString on its own. Tests build their own table with
 * Competitors or MakeTable, change it, then mostly read a column back through Column, whose "~"
 * for null lets one comparison cover order, contents and nulls. New rows usually go through the
 * table's own record: its fields are filled, then AddRow(nullptr, position) stores them as a row.
 */
#include <climits>
#include <map>

#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

using Strings = std::vector<std::string>;

namespace {

// Columns are Nom 0, Dossard 1 and Club 2. The nulls sit at Dossard of row 1 and Club of row 2,
// and many tests rely on these exact positions, so a changed row here shifts their expected
// values.
std::unique_ptr<CSqlTable> Competitors() {
  return MakeTable("Coureur", {StringField("Nom"), LongField("Dossard"), CharField("Club", 8)},
                   {{"Durand", "12", "ESF"}, {"Martin", "~", "CS"}, {"Petit", "3", "~"}});
}

}  // namespace

TEST(SqlTableAccess, TypedGettersByNameAndNumber) {
  auto t = Competitors();
  EXPECT_EQ(t->GetNbRows(), 3);
  EXPECT_EQ(t->GetNbColumns(), 3);
  EXPECT_EQ(t->GetString("Nom", 0), "Durand");
  EXPECT_EQ(t->GetLong("Dossard", 0), 12);
  EXPECT_EQ(t->GetLongAt(1, 2), 3);
  EXPECT_TRUE(t->IsNull("Dossard", 1));
  EXPECT_FALSE(t->IsNullAt(0, 1));
  EXPECT_EQ(t->GetValue("Club", 0)->TypeName(), "char");
}

// Reads outside the table answer with a neutral value instead of raising: empty text, zero, null
// or a null pointer. Setters behave differently, as the next test shows.
TEST(SqlTableAccess, NeutralAnswersOutOfRange) {
  TestUser user;
  auto t = Competitors();
  t->SetLabelAt(0, "Nom du coureur");
  // A row one past the end is the header: the column's label.
  EXPECT_EQ(t->GetStringAt(0, 3), "Nom du coureur");
  EXPECT_EQ(t->GetStringAt(-1, 0), "");
  EXPECT_TRUE(t->IsNull("Inconnu", 0));
  EXPECT_TRUE(t->IsNullAt(1, 99));
  EXPECT_EQ(t->GetLong("Inconnu", 0), 0);
  EXPECT_EQ(t->GetLong("Dossard", -1), 0);
  EXPECT_EQ(t->GetDouble("Inconnu", 0), 0.0);
  EXPECT_EQ(t->GetValue("Nom", 7), nullptr);
  EXPECT_EQ(t->GetColumn(5), nullptr);
  // An out-of-range number gives the first column's name, not an empty text. It isn't a
  // wrap-around either: 17 % 3 is 2, which would be "Club".
  EXPECT_EQ(t->GetColumnNameAt(17), "Nom");
  // Row 3 counts as null here, although GetStringAt treats the same row number as the header.
  EXPECT_TRUE(t->IsRowNull(3));
  // A missing column has no display format (it raised before).
  EXPECT_EQ(t->GetFormat("Inconnu"), "");
  EXPECT_EQ(t->GetFormatAt(-1), "");
  EXPECT_EQ(t->GetFormatAt(3), "");
}

// A refused write reports in two ways: an unknown column returns false, while a known column with
// a row outside 0 to 2 raises. A caller has to handle both.
TEST(SqlTableAccess, SettersRefuseUnknownColumnsAndRaiseForRows) {
  auto t = Competitors();
  EXPECT_FALSE(t->SetString("Inconnu", 0, "x"));
  EXPECT_FALSE(t->SetLongAt(9, 0, 1));
  EXPECT_THROW(t->SetLong("Dossard", 3, 1), CInvalidArgException);
  EXPECT_THROW(t->SetNull("Nom", -1), CInvalidArgException);
  EXPECT_THROW(t->SetStringAt(0, 5, "x"), CInvalidArgException);
  EXPECT_EQ(t->GetLong("Dossard", 0), 12);

  // Row 1 held null, so a successful write must also clear the null state.
  EXPECT_TRUE(t->SetLong("Dossard", 1, 44));
  EXPECT_EQ(t->GetLong("Dossard", 1), 44);
  EXPECT_TRUE(t->SetNullAt(0, 0));
  EXPECT_TRUE(t->IsNull("Nom", 0));
}

TEST(SqlTableAccess, DisplayFormatGovernsTextsBothWays) {
  auto t = MakeTable("T", {LongField("Pts")}, {{"7"}});
  t->SetFormat("Pts", "%03ld");
  EXPECT_EQ(t->GetString("Pts", 0), "007");
  t->SetFormat("Absente", "%d");  // nothing happens
  EXPECT_EQ(t->GetFormat("Pts"), "%03ld");
  // With the format removed, "42" is stored and shown plainly; "%03ld" would have shown "042".
  t->SetFormatAt(0, "");
  EXPECT_TRUE(t->SetString("Pts", 0, "42"));
  EXPECT_EQ(t->GetString("Pts", 0), "42");
}

TEST(SqlTableAccess, ValueClassWithoutOperationShowsMessageAndKeepsCell) {
  TestUser user;
  // The expected message is registered before the call that shows it.
  user.Expect(IDOK, "CSqlData::Set Fonction virtuelle pure !");
  auto t = MakeTable("T", {StringField("Nom")}, {{"Durand"}});
  // The return value is true even though a string column has no double setter and the cell keeps
  // "Durand", so true doesn't prove that the value was stored.
  EXPECT_TRUE(t->SetDoubleAt(0, 0, 1.5));
  EXPECT_EQ(t->GetStringAt(0, 0), "Durand");
}

TEST(SqlTableRows, AddRowPadsShortRecordsAndClampsPosition) {
  auto t = Competitors();
  // The record has two fields against the table's three columns, so Club is null in both rows
  // added from it.
  CSqlRecord two;
  two.AddField(StringField("Nom"));
  two.AddField(LongField("Dossard"));
  two.GetField(0)->Set("Haut");
  two.GetField(1)->Set(int32_t{1});
  // Position -5 is clamped to 0 and, below, 1000 to the end. The record is refilled between the
  // calls and "Haut" survives, so AddRow copies the values rather than keeping the record.
  EXPECT_TRUE(t->AddRow(&two, -5));
  two.GetField(0)->Set("Bas");
  EXPECT_TRUE(t->AddRow(&two, 1000));
  EXPECT_EQ(Column(*t, 0), (Strings{"Haut", "Durand", "Martin", "Petit", "Bas"}));
  EXPECT_TRUE(t->IsNull("Club", 0));
  EXPECT_TRUE(t->IsNull("Club", 4));
  EXPECT_EQ(t->GetLong("Dossard", 4), 1);
}

TEST(SqlTableRows, SetNbRowsShrinksAndGrowsWithNullRows) {
  auto t = Competitors();
  t->SetNbRows(5);
  EXPECT_EQ(t->GetNbRows(), 5);
  EXPECT_TRUE(t->IsRowNull(4));
  EXPECT_TRUE(t->GetRecord().IsNullAt(-1));
  t->SetNbRows(1);
  EXPECT_EQ(Column(*t, 0), (Strings{"Durand"}));
  t->SetNbRows(0);
  EXPECT_EQ(t->GetNbRows(), 0);
}

TEST(SqlTableRows, LoadRowCopyRowsAndRowText) {
  auto t = Competitors();
  // Copies row 2 into the table's current-row record, which GetRecord returns.
  t->LoadRow(2);
  EXPECT_EQ(t->GetRecord().GetString("Nom"), "Petit");
  EXPECT_THROW(t->LoadRow(3), CInvalidArgException);

  // A null cell leaves an empty piece between its separators, so later columns keep their place.
  // Row -1 gives the column names.
  EXPECT_EQ(t->GetRowText(1), "Martin||CS");
  EXPECT_EQ(t->GetRowText(-1), "Nom|Dossard|Club");

  // Into a wider table: the missing columns are null.
  auto wide = MakeTable("W", {StringField("Nom"), LongField("Dossard"), CharField("Club", 8),
                              LongField("Rang")},
                        {{"Seul", "1", "X", "9"}});
  // The second argument is the insertion position in the target. That table has one row, so 1
  // appends and 2 is refused with nothing copied.
  EXPECT_FALSE(t->CopyRowsTo(*wide, 2));
  EXPECT_TRUE(t->CopyRowsTo(*wide, 1));
  EXPECT_EQ(Column(*wide, 0), (Strings{"Seul", "Durand", "Martin", "Petit"}));
  EXPECT_EQ(Column(*wide, 3), (Strings{"9", "~", "~", "~"}));
  // The source's current-row buffer ends on its last row.
  EXPECT_EQ(t->GetRecord().GetString("Nom"), "Petit");
}

TEST(SqlTableRows, RemoveRowsAndFindRow) {
  auto t = Competitors();
  EXPECT_EQ(t->FindRow(0, "Martin"), 1);
  EXPECT_EQ(t->FindRow(0, "martin"), -1);
  // The arguments are a first row and a count: rows 0 and 1 go and one remains, so the same call
  // raises when repeated.
  t->RemoveRows(0, 2);
  EXPECT_EQ(Column(*t, 0), (Strings{"Petit"}));
  EXPECT_THROW(t->RemoveRows(0, 2), CInvalidArgException);
  // A count that overflows the end is refused, not wrapped around.
  EXPECT_THROW(t->RemoveRows(1, INT_MAX), CInvalidArgException);
  EXPECT_THROW(t->RemoveColumns(1, INT_MAX), CInvalidArgException);
  EXPECT_THROW(t->GetRow(0)->RemoveAt(1, INT_MAX), CInvalidArgException);
  EXPECT_EQ(t->GetNbRows(), 1);
}

// Sizes 0 to 8 cover the empty table, a single row, and odd and even counts, with each row sought
// in turn, including the first and last, where a halving search easily slips.
TEST(SqlTableRows, FindRowSortedFindsEveryRowOfEverySize) {
  for (int n = 0; n <= 8; ++n) {
    auto t = MakeTable("T", {LongField("V")});
    for (int i = 0; i < n; ++i) {
      // Values 0, 10, 20 and so on are appended in ascending order, which the sorted search needs.
      t->GetRecord().GetField(0)->Set(int32_t{i * 10});
      t->AddRow(nullptr, i);
    }
    for (int i = 0; i < n; ++i) {
      CSqlLong v(i * 10);
      EXPECT_EQ(t->FindRowSorted(0, &v), i) << "n=" << n;
    }
    // 5 falls between the first two values once there are two rows, past the end with one, and in
    // an empty table with none.
    CSqlLong missing(5);
    EXPECT_EQ(t->FindRowSorted(0, &missing), -1) << "n=" << n;
    EXPECT_EQ(t->FindRowSorted(0, nullptr), -1) << "n=" << n;
  }
}

TEST(SqlTableColumns, AddInsertRemoveWhileRowsExist) {
  auto t = Competitors();
  auto* field = LongField("Rang");
  // The field's current value fills the rows that already exist, hence the three "5" cells.
  // AddColumn returns the new column's number.
  field->Set(int32_t{5});
  EXPECT_EQ(t->AddColumn(field), 3);
  EXPECT_EQ(Column(*t, 3), (Strings{"5", "5", "5"}));

  EXPECT_FALSE(t->InsertColumn(9, StringField("Loin")));
  EXPECT_TRUE(t->InsertColumn(0, StringField("Code")));
  EXPECT_EQ(t->GetColumnNameAt(0), "Code");
  EXPECT_EQ(t->GetString("Nom", 1), "Martin");
  EXPECT_EQ(t->GetRow(0)->GetSize(), 5);

  CSqlRecord extra;
  extra.AddField(LongField("Pts"));
  extra.AddField(LongField("Clt"));
  // Each new name is prefix, field name and suffix joined: "R1_" + "Pts" + "_x".
  EXPECT_TRUE(t->InsertColumns(2, extra, "R1_", "_x"));
  EXPECT_EQ(t->GetColumnNameAt(2), "R1_Pts_x");
  EXPECT_EQ(t->GetColumnNameAt(3), "R1_Clt_x");
  EXPECT_FALSE(t->InsertColumns(99, extra));

  t->RemoveColumns(2, 2);
  t->RemoveColumns(50, 1);  // beyond the columns: nothing
  EXPECT_EQ(t->GetNbColumns(), 5);
  EXPECT_EQ(t->GetRow(2)->GetSize(), 5);
  EXPECT_EQ(t->GetLong("Dossard", 2), 3);

  // The table's own columns as the source: each is copied once.
  EXPECT_TRUE(t->InsertColumns(5, t->GetRecord(), "M1_"));
  // Five columns become ten. A loop that reread the size of the growing record would go on to copy
  // its own copies.
  EXPECT_EQ(t->GetNbColumns(), 10);
  EXPECT_EQ(t->GetColumnNameAt(5), "M1_Code");
  EXPECT_EQ(t->GetColumnNameAt(9), "M1_" + t->GetColumnNameAt(4));
  EXPECT_EQ(t->GetRow(2)->GetSize(), 10);
}

// A column added null to a table with rows is null in every row, whatever
// its class: not the zero of its number or date.
TEST(SqlTableColumns, AColumnAddedNullIsNullInEveryRow) {
  // Captureless lambdas convert to plain function pointers, but only if their return type matches
  // exactly, hence the casts to CSqlData*. A factory is needed because each class supplies two
  // separate values, one per added field.
  const struct {
    const char* label;
    CSqlData* (*make)();
  } classes[] = {
      {"long", [] { return static_cast<CSqlData*>(new CSqlLong); }},
      {"short", [] { return static_cast<CSqlData*>(new CSqlShort); }},
      {"double", [] { return static_cast<CSqlData*>(new CSqlDouble); }},
      {"date", [] { return static_cast<CSqlData*>(new CSqlDate); }},
      {"datetime", [] { return static_cast<CSqlData*>(new CSqlDatetime); }},
      {"char", [] { return static_cast<CSqlData*>(new CSqlChar(8)); }},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.label);
    auto t = Competitors();
    CSqlField* added = new CSqlField(c.make(), "Ajout");
    added->GetValue()->SetNull(true);
    ASSERT_EQ(t->AddColumn(added), 3);
    CSqlField* inserted = new CSqlField(c.make(), "Avant");
    inserted->GetValue()->SetNull(true);
    ASSERT_TRUE(t->InsertColumn(0, inserted));
    // Inserting at 0 moves the appended column from 3 to 4, and Dossard from 1 to 2.
    for (int column : {0, 4}) {
      EXPECT_EQ(Column(*t, column), (Strings{"~", "~", "~"})) << column;
      for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(t->GetValueAt(column, r)->IsNull()) << column << " " << r;
        EXPECT_EQ(t->GetStringAt(column, r), "") << column << " " << r;
        // The third argument is the answer for a null cell; -1 tells a null apart from a stored 0.
        EXPECT_EQ(t->GetLongAt(column, r, -1), -1) << column << " " << r;
      }
    }
    // The row's neighbours keep their cells.
    EXPECT_EQ(Column(*t, 2), (Strings{"12", "~", "3"}));
  }
}

// A row's object, once asked for, stays the object of its row, with that
// row's cells, through sorts, reorders, insertions and removals.
TEST(SqlTableRows, RowObjectsFollowTheirRows) {
  auto single = MakeTable("T", {StringField("Nom"), LongField("Z"), CharField("V", 4)}, {{"Seul", "4", "a"}});
  CSqlRow* only = single->GetRow(0);
  single->Sort("Z DESC, V");
  EXPECT_EQ(single->GetRow(0), only);
  EXPECT_EQ(only->GetValueAt(0)->StorageText(), "Seul");
  EXPECT_EQ(only->GetValueAt(1)->GetLong(), 4);

  auto t = MakeTable("T", {StringField("Nom"), LongField("Z"), CharField("V", 4)},
                     {{"A", "1", "x"}, {"B", "3", "y"}, {"C", "2", "z"}, {"D", "3", "w"}});
  std::map<std::string, CSqlRow*> held;
  // Objects for some rows only: the others are made when asked for later.
  held["B"] = t->GetRow(1);
  held["C"] = t->GetRow(2);
  // Checks the row order, then that each row still has the object held under its name, and that
  // object and table agree on every cell. Objects seen for the first time are added to held, so
  // later calls check more rows. A failing ASSERT_EQ leaves only this lambda, not the test.
  auto check = [&](const Strings& names) {
    ASSERT_EQ(Column(*t, 0), names);
    for (int r = 0; r < t->GetNbRows(); ++r) {
      CSqlRow* row = t->GetRow(r);
      const std::string name = t->GetStringAt(0, r).str();
      if (held.count(name)) {
        EXPECT_EQ(row, held[name]) << name;
      }
      held[name] = row;
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(row->GetValueAt(c)->StorageText(), t->GetValueAt(c, r)->StorageText()) << name << " " << c;
    }
  };
  // B and D tie at Z = 3, so V decides: "w" sorts before "y" and D comes first, followed by C with
  // 2 and A with 1.
  t->Sort("Z DESC, V");
  check({"D", "B", "C", "A"});
  t->ReorderRows({3, 2, 1, 0});
  check({"A", "C", "B", "D"});
  t->GetRecord().GetField(0)->Set("E");
  t->GetRecord().GetField(1)->Set(int32_t{9});
  t->GetRecord().GetField(2)->Set("v");
  ASSERT_TRUE(t->AddRow(nullptr, 1));
  check({"A", "E", "C", "B", "D"});
  t->RemoveRows(0, 2);
  // Rows A and E are gone, so their pointers must leave the map too; a later row of the same name
  // would be compared with a dead object.
  held.erase("A");
  held.erase("E");
  check({"C", "B", "D"});
  // A cell written through the row's object is the table's cell.
  held["B"]->GetValueAt(1)->Set(int32_t{0});
  EXPECT_EQ(t->GetLong("Z", 1), 0);
  t->Sort("Z");
  check({"B", "C", "D"});
}

TEST(SqlTableColumns, CopyColumnNullColumnAndFlags) {
  auto t = MakeTable("T", {LongField("A"), LongField("B")}, {{"1", "2"}, {"3", "~"}});
  // The target column comes first and the source second. Source 2 doesn't exist, so column 0 stays
  // as it was.
  EXPECT_FALSE(t->CopyColumn(0, 2));
  EXPECT_EQ(Column(*t, 0), (Strings{"1", "3"}));
  EXPECT_TRUE(t->CopyColumn(0, 1));
  EXPECT_EQ(Column(*t, 0), (Strings{"2", "~"}));
  // The result counts rows, not changes: it is 2 although B was already null in row 1.
  EXPECT_EQ(t->SetColumnNull(1), 2);
  EXPECT_TRUE(t->IsNull("B", 0));

  t->SetColumnFlags("A", 0x01, SqlFieldPrimaryKey | SqlFieldNullable);
  EXPECT_EQ(t->GetColumn(0)->GetFlags(), SqlFieldPrimaryKey | SqlFieldNullable);
  t->SetColumnFlags("Z", 0, 0x10);  // absent: nothing
}

TEST(SqlTableColumns, ChangeColumnTypeKeepsValuesThroughStorageText) {
  auto t = MakeTable("T", {LongField("Code")}, {{"12"}, {"~"}});
  EXPECT_FALSE(t->ChangeColumnType(0, nullptr));
  // A refused value remains the caller's, so it is deleted here. The accepted one further down is
  // left to the table.
  CSqlString* outOfRange = new CSqlString;
  EXPECT_FALSE(t->ChangeColumnType(4, outOfRange));
  delete outOfRange;
  EXPECT_TRUE(t->ChangeColumnType(0, new CSqlString));
  EXPECT_EQ(t->GetTypeNameAt(0), "string");
  EXPECT_EQ(t->GetValueAt(0, 0)->TypeName(), "string");
  EXPECT_EQ(t->GetString("Code", 0), "12");
  EXPECT_TRUE(t->IsNull("Code", 1));
}

TEST(SqlTableColumns, SetColumnSizeEmptiesTheTable) {
  auto t = Competitors();
  EXPECT_TRUE(t->SetColumnSize("Club", 3));
  EXPECT_EQ(t->GetNbRows(), 0);
  // The size reported is one more than the 3 asked for.
  EXPECT_EQ(t->GetColumn(2)->GetValue()->GetSize(), 4);
  // An absent column raises here, whereas SetFormat and SetColumnFlags ignore it.
  EXPECT_THROW(t->SetColumnSize("Absente", 3), CInvalidArgException);
}

TEST(SqlTableCopy, CopyWithAndWithoutRows) {
  auto t = Competitors();
  t->SetSecondName("base");
  t->SetTag(7);
  // Column lists end with -1, so this one names column 1 alone, Dossard.
  const int keys[] = {1, -1};
  t->SetKeyColumns(keys);
  auto* other = new CSqlTable("Club");
  // The key only points at the other table: a copy shares the same pointer, and the test itself
  // deletes the table at the end.
  t->GetForeignKeys().Add(new CForeignKey(2, other, 0));
  // Sets a current row and a grouping before copying, to show that the copy takes over the first
  // but not the second.
  t->LoadRow(1);
  t->GroupBy(keys);

  CSqlTable copy(*t, true);
  EXPECT_EQ(copy.GetName(), "Coureur");
  EXPECT_EQ(copy.GetSecondName(), "base");
  EXPECT_EQ(copy.GetTag(), 7);
  EXPECT_EQ(Column(copy, 0), Column(*t, 0));
  EXPECT_EQ(copy.GetRecord().GetString("Nom"), "Martin");
  EXPECT_EQ(copy.KeyColumnNames(), "Dossard");
  ASSERT_EQ(copy.GetForeignKeys().GetSize(), 1);
  EXPECT_EQ(copy.GetForeignKeys().GetAt(0)->m_referencedTable, other);
  EXPECT_EQ(copy.GetGroupIndexes().GetSize(), 0);
  // Deep: changing the copy leaves the source alone.
  copy.SetString("Nom", 0, "Autre");
  EXPECT_EQ(t->GetString("Nom", 0), "Durand");

  CSqlTable empty(*t, false);
  EXPECT_EQ(empty.GetNbRows(), 0);
  EXPECT_EQ(empty.GetNbColumns(), 3);

  std::unique_ptr<CSqlTable> clone(t->CloneStructure());
  EXPECT_EQ(clone->GetName(), "");
  EXPECT_EQ(clone->GetNbColumns(), 3);
  EXPECT_EQ(clone->GetNbRows(), 0);

  // The order of the list becomes the order of the result: Club first, then Nom, with the rows
  // included.
  const int pick[] = {2, 0, -1};
  std::unique_ptr<CSqlTable> picked(t->SelectColumns(pick));
  EXPECT_EQ(picked->GetColumnNameAt(0), "Club");
  EXPECT_EQ(Column(*picked, 1), Column(*t, 0));
  delete other;
}

// A rank or a mark without a value is written back as null, whatever copied
// it: a row added from the record, a copy of the table, a selection, a record.
TEST(SqlTableCopy, ANullRankStaysNullInEveryCopy) {
  auto t = MakeTable("Resultat",
                     {StringField("Nom"), new CSqlField(new CSqlClt, "Clt"), new CSqlField(new CSqlNote, "Note")},
                     {{"A", "~", "~"}, {"B", "2", "12"}});
  // Nullness is asked of the table before the number is read, so a null rank can't pass for a
  // number.
  auto rank = [](const CSqlTable& table, int row) {
    return table.IsNullAt(1, row) ? std::string("null") : std::to_string(table.GetLongAt(1, row));
  };
  EXPECT_EQ(rank(*t, 0), "null");
  EXPECT_EQ(rank(*t, 1), "2");
  CSqlTable copy(*t, true);
  EXPECT_EQ(rank(copy, 0), "null");
  std::unique_ptr<CSqlTable> chosen(t->Select("Nom = A"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(rank(*chosen, 0), "null");
  t->LoadRow(0);
  CSqlRecord record(t->GetRecord());
  EXPECT_TRUE(record.IsNullAt(1));
  EXPECT_TRUE(record.IsNullAt(2));
  EXPECT_EQ(BuildInsertValues(record, true).str(), " VALUES ('A',null,null)");
}

// Empty pieces are kept in the middle but dropped at the end: "a,,b" gives three pieces and "a,b,"
// two. Trimming comes before that decision, so "a,   " loses its blank last piece only when trim
// is on.
TEST(SplitString, PiecesSeparatorsAndTrim) {
  struct Case {
    const char* text;
    bool trim;
    Strings pieces;
  } cases[] = {
      {"a, b ,c", true, {"a", "b", "c"}},
      {"a, b ,c", false, {"a", " b ", "c"}},
      {"a,,b", false, {"a", "", "b"}},
      {"a,b,", false, {"a", "b"}},
      {"a,   ", true, {"a"}},
      {"a,   ", false, {"a", "   "}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    CStringArray pieces;
    SplitString(c.text, pieces, ',', c.trim);
    Strings got;
    for (int i = 0; i < pieces.GetSize(); ++i) got.push_back(pieces[i].GetString());
    EXPECT_EQ(got, c.pieces) << c.text;
  }
}
