// Fields and records: description and copies, exact name lookup, null
// handling and the copies of values between records.
#include <memory>

#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

namespace {

// A small result row: Dossard, Nom, Tps, Heure_depart.
CSqlRecord ResultRow() {
  // Tests address these fields by position, 0 to 3, and check the count, so both the order and the
  // number of fields are part of what they rely on.
  CSqlRecord r;
  r.AddField(new CSqlField(new CSqlLong, "Dossard"));
  r.AddField(new CSqlField(new CSqlVarChar(20), "Nom", nullptr, "Nom du coureur", -1));
  // Tps has a display format and Heure_depart has none, which lets one row show both a formatted
  // and a default chrono text.
  r.AddField(new CSqlField(new CSqlChrono, "Tps", "[P10]%-1h%2m:%2s.%2f"));
  r.AddField(new CSqlField(new CSqlChrono, "Heure_depart"));
  return r;
}

}  // namespace

TEST(SqlField, DescriptionAndCopy) {
  // A null label falls back to the name and a null format reads as an empty text. A new field
  // starts with the created flag alone, so later flags are or-ed in to keep it.
  CSqlField f(new CSqlChar(20), "Nom", nullptr, nullptr, -1);
  EXPECT_EQ(f.GetLabel(), "Nom");
  EXPECT_EQ(f.GetFormat(), "");
  EXPECT_EQ(f.GetFlags(), SqlFieldCreated);
  EXPECT_EQ(f.GetTag(), 0);
  f.SetFlags(f.GetFlags() | SqlFieldPrimaryKey | SqlFieldNullable);
  f.SetTag(7);
  f.SetDefaultValue("'inconnu'");
  f.SetFormat("%-10s");
  f.Set("Durand");

  CSqlField copy(f);
  EXPECT_EQ(copy.GetName(), "Nom");
  EXPECT_EQ(copy.GetLabel(), "Nom");
  EXPECT_EQ(copy.GetFormat(), "%-10s");
  EXPECT_EQ(copy.GetFlags(), SqlFieldCreated | SqlFieldPrimaryKey | SqlFieldNullable);
  EXPECT_TRUE(copy.HasFlag(SqlFieldPrimaryKey));
  EXPECT_FALSE(copy.HasFlag(SqlFieldAutoIncrement));
  EXPECT_EQ(copy.GetTag(), 7);
  EXPECT_EQ(copy.GetWidth(), 21);          // a negative width takes the value's size
  EXPECT_EQ(copy.GetDefaultValue(), "");   // not copied
  // The copy holds a value object of its own, so a later write to one field does not reach the
  // other.
  EXPECT_NE(copy.GetValue(), f.GetValue());
  // The format pads the display text to ten characters, while the SQL text ignores the format and
  // keeps the six letters.
  EXPECT_EQ(copy.GetText(), "Durand    ");
  EXPECT_EQ(copy.GetSqlText(), "'Durand'");
  EXPECT_EQ(copy.GetTypeName(), "char");

  CSqlField wide(new CSqlLong, "N", "%-ld", "Numéro"_w, 8);
  EXPECT_EQ(CSqlField(wide).GetWidth(), 8);
  EXPECT_EQ(wide.GetLabel(), "Numéro"_w);
}

TEST(SqlField, SetParsesByTheDisplayFormat) {
  CSqlField t(new CSqlChrono, "Tps", "[P10]%-1h%2m:%2s.%2f");
  // The display format also drives the parsing: 12345 is split as 1, 23 and 45, that is 1 min
  // 23.45 s, or 60000 + 23450 = 83450 ms.
  t.Set("12345");
  EXPECT_EQ(t.GetValue()->GetLong(), 83450);
  EXPECT_EQ(t.GetText(), "01:23.45");
  CSqlField plain(new CSqlChrono, "Tps");
  // Without a format the same digits are taken as the stored number itself.
  plain.Set("12345");
  EXPECT_EQ(plain.GetValue()->GetLong(), 12345);
  CSqlField n(new CSqlLong, "N");
  n.Set(42);
  EXPECT_EQ(n.GetText(), "42");
  CSqlField s(new CSqlShort, "S");
  s.Set(int16_t(3));
  EXPECT_EQ(s.GetValue()->GetShort(), 3);
  CSqlField d(new CSqlDouble, "D");
  d.Set(1.5);
  EXPECT_EQ(d.GetText(), "1.50");
  CSqlField c(new CSqlString, "C");
  c.Set("ab");
  c.Concat("cd");
  EXPECT_EQ(c.GetText(), "abcd");
}

TEST(SqlRecord, FindsByExactName) {
  CSqlRecord r = ResultRow();
  // The duplicate name is accepted and the field lands at index 4, behind the four of the row.
  r.AddField(new CSqlField(new CSqlLong, "Dossard"));  // a second field of the name
  EXPECT_EQ(r.Find("Dossard"), 0);
  // The lookup neither folds case nor trims blanks. A miss gives -1, and so does an empty name.
  EXPECT_EQ(r.Find("dossard"), -1);
  EXPECT_EQ(r.Find("Nom "), -1);
  EXPECT_EQ(r.Find("Tps"), 2);
  EXPECT_EQ(r.Find(""), -1);

  r.SetLong("Dossard", 12);
  EXPECT_EQ(r.GetLong("Dossard"), 12);
  EXPECT_TRUE(r.GetValueAt(4)->IsNull());  // only the first can be reached by name
  r.SetString("Nom", "l'Alpe");
  EXPECT_EQ(r.GetString("Nom"), "l'Alpe");
  EXPECT_EQ(r.GetSqlValueAt(1), "'l''Alpe'");
  r.SetString("Tps", "12345");
  EXPECT_EQ(r.GetString("Tps"), "01:23.45");
  EXPECT_EQ(r.GetStringAt(2), "01:23.45");
  // A chrono reports the storage type of a long, so the type code alone cannot tell the two apart;
  // the type name can.
  EXPECT_EQ(r.GetTypeAt(2), SqlTypeLong);
  EXPECT_EQ(r.GetTypeNameAt(2), "chrono");
  EXPECT_EQ(r.GetFormatAt(2), "[P10]%-1h%2m:%2s.%2f");
  EXPECT_EQ(r.GetField(1)->GetLabel(), "Nom du coureur");

  // A missing name raises the platform's invalid-argument error.
  EXPECT_THROW(r.GetLong("Clt"), CInvalidArgException);
  EXPECT_THROW(r.SetString("clt", "1"), CInvalidArgException);
  // The record has five fields, so index 9 is outside it. Reading a value there throws, whereas
  // IsNullAt and SetNullAt take an index out of range as the whole record.
  EXPECT_THROW(r.GetValueAt(9), CInvalidArgException);
  // Setting null through an unknown name is tolerated, unlike reading or writing a value through
  // one.
  EXPECT_NO_THROW(r.SetNull("Clt"));
  EXPECT_EQ(r.GetLong("Dossard"), 12);
}

TEST(SqlRecord, NullsOfFieldsAndOfTheRecord) {
  CSqlRecord empty;
  // Index -1 asks about the record as a whole, which is null when no field holds a value; a record
  // without fields therefore counts as null.
  EXPECT_TRUE(empty.IsNullAt(-1));
  CSqlRecord r = ResultRow();
  EXPECT_TRUE(r.IsNullAt(-1));
  r.SetLong("Dossard", 3);
  EXPECT_FALSE(r.IsNullAt(-1));
  EXPECT_FALSE(r.IsNullAt(0));
  EXPECT_TRUE(r.IsNullAt(1));
  r.SetNull("Dossard");
  EXPECT_TRUE(r.IsNullAt(0));
  r.SetNullAt(-1, false);  // out of range: every field
  // Clearing the flag makes Nom non-null although no text was ever set in it.
  EXPECT_FALSE(r.IsNullAt(1));
  r.SetNullAt(1, true);
  EXPECT_TRUE(r.IsNullAt(1));
  EXPECT_FALSE(r.IsNullAt(0));
  r.SetNullAll(true);
  EXPECT_TRUE(r.IsNullAt(99));
}

TEST(SqlRecord, CopiesOfValues) {
  CSqlRecord src = ResultRow();
  src.SetLong("Dossard", 7);
  src.SetString("Nom", "Killy");
  src.SetString("Tps", "12345");

  CSqlRecord deep(src);
  // Changing the source after the copy shows that the two records share no value.
  src.SetLong("Dossard", 8);
  EXPECT_EQ(deep.GetLong("Dossard"), 7);
  EXPECT_EQ(deep.GetString("Tps"), "01:23.45");
  CSqlRecord assigned;
  // Assigning to a record without fields creates them from the source.
  assigned = deep;
  EXPECT_EQ(assigned.GetString("Nom"), "Killy");

  // By position over the shorter count.
  CSqlRecord three;
  three.AddField(new CSqlField(new CSqlLong, "A"));
  three.AddField(new CSqlField(new CSqlVarChar(20), "B"));
  three.AddField(new CSqlField(new CSqlChrono, "C"));
  // The names differ and play no part here: A takes Dossard, B takes Nom and C takes Tps. The
  // fourth field of the source has no counterpart and is passed over.
  three.CopyValues(deep);
  EXPECT_EQ(three.GetLong("A"), 7);
  EXPECT_EQ(three.GetString("B"), "Killy");
  EXPECT_EQ(three.GetLong("C"), 83450);
  CSqlRecord five = ResultRow();
  five.AddField(new CSqlField(new CSqlLong, "Extra"));
  five.SetLong("Extra", 5);
  // Three values cover positions 0 to 2, so Extra at position 4 keeps its 5.
  five.CopyValues(three);
  EXPECT_EQ(five.GetLong("Dossard"), 7);
  EXPECT_EQ(five.GetLong("Extra"), 5);

  // By name, then by name through text between different classes.
  CSqlRecord byName;
  byName.AddField(new CSqlField(new CSqlChrono, "Tps"));
  byName.AddField(new CSqlField(new CSqlLong, "Dossard"));
  // The two fields stand in the reverse order of the source, so a copy by position would swap
  // them.
  byName.CopyValuesByName(deep);
  EXPECT_EQ(byName.GetLong("Tps"), 83450);
  EXPECT_EQ(byName.GetLong("Dossard"), 7);
  CSqlRecord asText;
  asText.AddField(new CSqlField(new CSqlString, "Dossard"));
  asText.AddField(new CSqlField(new CSqlDouble, "Tps"));
  asText.AddField(new CSqlField(new CSqlLong, "Absent"));
  // The text used between classes is the stored number, not the display text: Tps passes as 83450,
  // not as 01:23.45. Absent has no source field and stays null.
  asText.CopyValuesByNameAsText(deep);
  EXPECT_EQ(asText.GetString("Dossard"), "7");
  EXPECT_DOUBLE_EQ(asText.GetDouble("Tps"), 83450.0);
  EXPECT_TRUE(asText.GetValue("Absent")->IsNull());
}

// A record given back a saved copy keeps its field objects, which a
// dialog's controls hold; a field of another class or capacity takes the
// copy's value class, and the field count follows the copy's.
TEST(SqlRecord, AssignmentKeepsTheFieldsOthersHold) {
  CSqlRecord record = ResultRow();
  record.SetLong("Dossard", 7);
  record.SetString("Nom", "Killy");
  const CSqlRecord saved(record);
  // The addresses are taken before the assignments, so that the checks compare the identity of the
  // fields and not just their contents.
  CSqlField* dossard = record.GetField(0);
  CSqlField* nom = record.GetField(1);
  record.SetLong("Dossard", 9);
  record.SetNull("Nom");
  record = saved;
  EXPECT_EQ(record.GetField(0), dossard);
  EXPECT_EQ(record.GetField(1), nom);
  EXPECT_EQ(record.GetLong("Dossard"), 7);
  EXPECT_EQ(record.GetString("Nom"), "Killy");
  EXPECT_EQ(record.GetField(1)->GetLabel(), "Nom du coureur");

  CSqlRecord other;
  other.AddField(new CSqlField(new CSqlVarChar(5), "Code"));
  other.AddField(new CSqlField(new CSqlVarChar(40), "Nom"));
  other.SetString("Code", "AB12");
  // This text has 27 characters. It would be cut if the field kept its value of capacity 20
  // instead of taking the one of capacity 40.
  other.SetString("Nom", "Une longue suite de lettres");
  // Going from four fields to two keeps the first two objects: the one that was Dossard is renamed
  // Code and now holds a text.
  record = other;
  ASSERT_EQ(record.GetSize(), 2);
  EXPECT_EQ(record.GetField(0), dossard);
  EXPECT_EQ(record.GetField(0)->GetName(), "Code");
  EXPECT_EQ(record.GetString("Code"), "AB12");
  EXPECT_EQ(record.GetString("Nom"), "Une longue suite de lettres") << "the wider text whole";
  // Going back to four fields adds the last two again from the copy, with their formats and null
  // values.
  record = saved;
  ASSERT_EQ(record.GetSize(), 4);
  EXPECT_EQ(record.GetField(1), nom);
  EXPECT_TRUE(record.GetValue("Tps")->IsNull());
  EXPECT_EQ(record.GetField(2)->GetFormat(), "[P10]%-1h%2m:%2s.%2f");
}

TEST(SqlRecord, JoinTextsAndStartTimeFormat) {
  CSqlRecord r = ResultRow();
  r.SetLong("Dossard", 3);
  r.SetString("Tps", "12345");
  // 10 h 30 is 10 * 3600000 + 30 * 60000 = 37800000 ms.
  r.SetLong("Heure_depart", 37800000);
  // A null field still takes its place as an empty text between two separators, so positions stay
  // aligned.
  EXPECT_EQ(r.JoinTexts(), "3<><>01:23.45<>1030:00.000");
  r.SetHeureDepartFormat();
  EXPECT_EQ(r.GetString("Heure_depart"), "10h30:00");
  r.SetNull("Heure_depart");
  // With this format a null start time shows as zero hours, not as an empty text, so the display
  // does not tell null from midnight.
  EXPECT_EQ(r.GetString("Heure_depart"), "00h00:00");
  CSqlRecord noStart;
  // The format is set on the field of that name, so a record without it throws.
  EXPECT_THROW(noStart.SetHeureDepartFormat(), CInvalidArgException);
  r.RemoveAll();
  EXPECT_EQ(r.GetFieldCount(), 0);
}
