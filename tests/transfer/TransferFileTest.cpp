/*
 * Exercises a line-based text format in which a section opens and closes with a bracketed number
 * and holds records of separated fields. The tests check the splitting and number helpers alone,
 * then the reader, the section walker, the writer and the format detection on small files in a
 * temporary folder. ReadAll joins reader and walker: the walker pulls lines from the reader and
 * hands each record to a callback, which flattens it to one text with its line number. A whole
 * file is thus compared as a list of strings, and a change in line counting shows there too.
 */
#include "transfer/TransferFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/support/TestSupport.h"

namespace {

// Binary mode keeps CR and LF as the case gives them. The temporary stream is destroyed at the end
// of its statement, so the file is flushed and closed before the path is returned. Reusing a name
// overwrites the old file, which the loops rely on.
std::string WriteFile(const TempDir& dir, const std::string& text, const char* name = "t.txt") {
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> Strings(const std::vector<CString>& fields) {
  return std::vector<std::string>(fields.begin(), fields.end());
}

// What the walker handed over, one text per record: "section.sub:f0|f1|...@line".
struct Walk {
  bool ok = false;
  std::vector<std::string> records;
  std::vector<long> opened;
  std::string error;
  int errorLine = 0;
};

// The handler stores a record before it compares the section, so the record that stops the reading
// is still in the result. The default -1000 is a section number no file here uses. The "t.txt"
// given to Read is the name expected in the message about an unclosed section.
Walk ReadAll(const std::string& path, long stopAtSection = -1000) {
  CTransferReader reader;
  EXPECT_TRUE(reader.Open(path.c_str()));
  CTransferSections sections;
  Walk walk;
  walk.ok = sections.Read(reader, "t.txt", [&](const TransferRecord& r) {
    std::string text = std::to_string(r.section) + "." + std::to_string(r.sub) + ":";
    for (size_t i = 0; i < r.fields.size(); ++i) text += (i ? "|" : "") + std::string(r.fields[i]);
    walk.records.push_back(text + "@" + std::to_string(r.line));
    return r.section != stopAtSection;
  });
  walk.opened = sections.GetSectionsOpened();
  walk.error = std::string(sections.GetError());
  walk.errorLine = sections.GetErrorLine();
  return walk;
}

}  // namespace

// One empty rest after the last separator is dropped, no more: "6;a;b;;" splits into 6, a, b,
// empty, empty and keeps four. By the same rule ";" gives one empty field, while an empty text
// gives none.
TEST(TransferFile, SplitFieldsKeepsPositionsAndDropsOnlyAnEmptyTail) {
  struct Case {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"6;a;b", {"6", "a", "b"}},
      {"6;a;b;", {"6", "a", "b"}},          // one separator at the end: no empty field
      {"6;a;b;;", {"6", "a", "b", ""}},     // two: the last field is empty
      {" 6 ; a  ;;b ", {"6", "a", "", "b"}},  // trimmed, empty middle field kept
      {"", {}},
      {";", {""}},
      {"x", {"x"}},
  };
  for (const Case& c : cases) {
    // The old content shows that SplitFields replaces what the vector holds instead of appending.
    std::vector<CString> fields{"left over"};
    SplitFields(c.text, fields, ';');
    EXPECT_EQ(Strings(fields), c.fields) << c.text;
  }
  std::vector<CString> fields;
  SplitFields("a,b", fields, ',');
  EXPECT_EQ(Strings(fields), (std::vector<std::string>{"a", "b"}));
}

// A text without leading digits gives 0, which the caller cannot tell from a real zero. A leading
// 0 does not mean octal, so "08" is 8, and a number too large for a long is held at LONG_MAX.
TEST(TransferFile, LeadingNumberReadsSignBlanksAndStopsAtTheFirstOther) {
  struct Case {
    const char* text;
    long value;
  } cases[] = {{"12]", 12}, {" 7 ]", 7}, {"-3]", -3}, {"+4", 4}, {"]", 0}, {"", 0},
               {"abc", 0}, {"08", 8}, {"2.5", 2}, {"99999999999999999999999]", LONG_MAX}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(LeadingNumber(nullptr), 0);
}

TEST(TransferFile, ReaderCountsEveryLineSkipsCommentsAndReplacesEscapeBytes) {
  TempDir dir;
  // cp1252 bytes stay as they are: "é" is 0xE9, "€" 0x80.
  const std::string path = WriteFile(dir,
                                     "# a comment\r\n"
                                     "\r\n"
                                     "   \t\n"
                                     "  [6]  \r\n"
                                     "1;Cr\xE9pin;Ligne1\x14Ligne2\x15;80\x80\n"
                                     "  # not a record\n"
                                     "[6]");
  CTransferReader reader;
  ASSERT_TRUE(reader.Open(path.c_str()));
  std::vector<int> seen;
  reader.onLine = [&](int n) { seen.push_back(n); };
  CString line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(std::string(line), "[6]");
  EXPECT_EQ(reader.GetLineNumber(), 4);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(std::string(line), "1;Cr\xE9pin;Ligne1\nLigne2\r;80\x80");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(std::string(line), "[6]");
  EXPECT_EQ(reader.GetLineNumber(), 7);
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The records a section announces, counted from the reader's place without
// moving it: only "sub;" lines up to the section's own closing line.
TEST(TransferFile, RecordsAheadAreCountedWithoutMovingTheReader) {
  TempDir dir;
  const std::string longLine = "1;" + std::string(200000, 'x') + "\r\n";  // past the read-ahead block
  // A line counts when its leading number is exactly the one asked for. In the first case "1;a"
  // and the indented "1;c" count, while the comment, "11;d" and the line after the closing "[6]"
  // do not.
  struct Case {
    std::string body;
    int count;
  } cases[] = {
      {"1;a\r\n2;b\r\n  1;c\r\n# 1;comment\r\n11;d\r\n[6]\r\n1;after\r\n", 2},
      {"1;a\r\n [6] \r\n1;after\r\n", 1},                 // the closing line trimmed
      {"1;a\r\n[06]\r\n1;b\r\n[6]\r\n", 2},               // "[06]" does not close it
      {"1;a\r\n1;b\r\n1;no line end", 3},                     // never closed: to the end
      {longLine + "1;b\r\n" + longLine + "[6]\r\n1;after\r\n", 3},
      {"[6]\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    const std::string path = WriteFile(dir, "[6]\r\n" + c.body);
    CTransferReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    CString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.CountRecordsAhead(6, 1), c.count);
    // The reader goes on from where it was.
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line).substr(0, 3), c.body.substr(0, 3));
    EXPECT_EQ(reader.GetLineNumber(), 2);
  }
}

// An opening line is read by its number, but a closing line must match the plain form of that
// number. So the first "[02]" opens section 2, and only "[2]" closes it; likewise "[]" opens
// section 0 and "[0]" closes it.
TEST(TransferFile, SectionsHandRecordsInFileOrder) {
  TempDir dir;
  // The literal is split before the "A" because a hex escape takes every hex digit that follows
  // it.
  const std::string path = WriteFile(dir,
                                     "# event\n"
                                     "[1]\n"
                                     "2;ALPIN;SL;x\n"
                                     "[1]\n"
                                     "[02]\n"        // closes only with "[2]"
                                     "1;F;SL;\n"
                                     "[02]\n"        // a record of sub-section 0
                                     "11;Beau;Dure;;\n"
                                     "[2]\n"
                                     "[ 3 ] ignored\n"
                                     "2; 1 ;Manche\x14" "A\n"
                                     "[3]\n"
                                     "[]\n"
                                     "[0]\n"
                                     "[1]\n"         // a section read twice is read twice
                                     "2;NORDIQUE\n"
                                     "[1]\n");
  const Walk walk = ReadAll(path);
  EXPECT_TRUE(walk.ok) << walk.error;
  EXPECT_EQ(walk.records, (std::vector<std::string>{
                              "1.2:2|ALPIN|SL|x@3", "2.1:1|F|SL@6", "2.0:[02]@7", "2.11:11|Beau|Dure|@8",
                              "3.2:2|1|Manche\nA@11", "1.2:2|NORDIQUE@16"}));
  EXPECT_EQ(walk.opened, (std::vector<long>{1, 2, 3, 0, 1}));
}

// Two errors are covered: a line outside any section that opens none, reported at its own line,
// and a file that ends inside a section, reported at its last line. Records handed over before the
// error are not taken back.
TEST(TransferFile, BrokenStructureIsReportedInFrenchWithItsLine) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* error;
    int line;
    std::vector<std::string> records;
  } cases[] = {
      {"# only comments\n\n#\n", "", 0, {}},
      {"", "", 0, {}},
      {"[1]\n2;A\n[1]\n\n1;stray\n[2]\n", "Erreur Début Section"_w, 5, {"1.2:2|A@2"}},
      {"[1\n", "Erreur Début Section"_w, 1, {}},
      {"[2]\n1;F\n[6]\n1;x\n[6]\n", "Section [2] non Fermée dans Fichier t.txt ! "_w, 5,
       {"2.1:1|F@2", "2.0:[6]@3", "2.1:1|x@4", "2.0:[6]@5"}},
      {"[ 5 ]\n1;a\n[ 5 ]\n", "Section [5] non Fermée dans Fichier t.txt ! "_w, 3, {"5.1:1|a@2", "5.0:[ 5 ]@3"}},
  };
  for (const Case& c : cases) {
    const Walk walk = ReadAll(WriteFile(dir, c.text));
    EXPECT_EQ(walk.ok, std::string(c.error).empty()) << c.text;
    EXPECT_EQ(walk.error, c.error) << c.text;
    EXPECT_EQ(walk.errorLine, c.line) << c.text;
    EXPECT_EQ(walk.records, c.records) << c.text;
  }
}

TEST(TransferFile, AHandlerStopsTheReadingWithoutAnErrorOfTheWalker) {
  TempDir dir;
  const Walk walk = ReadAll(WriteFile(dir, "[1]\n1;a\n1;b\n[1]\n[7]\n1;c\n1;d\n[7]\n[8]\n[8]\n"), 7);
  EXPECT_FALSE(walk.ok);
  EXPECT_EQ(walk.error, "");
  EXPECT_EQ(walk.records, (std::vector<std::string>{"1.1:1|a@2", "1.1:1|b@3", "7.1:1|c@6"}));
  EXPECT_EQ(walk.opened, (std::vector<long>{1, 7}));
}

TEST(TransferFile, WrittenFileReadsBackTheSameValues) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  CTransferWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  writer.Comment("Fichier de transfert\nsur deux lignes");
  writer.OpenSection(6);
  writer.Record(1, {"Cr\xE9pin", "Ligne1\nLigne2\r\nfin", "", "12,5"});
  writer.Record(1, {"dernier vide", ""});
  writer.Record(2, {});
  writer.Record(3, {"a;b"});  // the format has no escape for the separator
  writer.CloseSection(6);
  writer.OpenSection(-2);
  writer.CloseSection(-2);
  ASSERT_TRUE(writer.Close());

  const Walk walk = ReadAll(path);
  EXPECT_TRUE(walk.ok) << walk.error;
  EXPECT_EQ(walk.records, (std::vector<std::string>{"6.1:1|Cr\xE9pin|Ligne1\nLigne2\r\nfin||12,5@3",
                                                    "6.1:1|dernier vide|@4", "6.2:2@5", "6.3:3|a,b@6"}));
  EXPECT_EQ(walk.opened, (std::vector<long>{6, -2}));
}

// The device /dev/full can be opened but refuses data, so the failure appears only once buffered
// output is flushed. Close is where the caller learns of it, also after an Open that failed.
TEST(TransferFile, AWriteThatFailsIsReported) {
  CTransferWriter full;
  ASSERT_TRUE(full.Open("/dev/full"));
  full.OpenSection(1);
  for (int i = 0; i < 2000; ++i) full.Record(1, {"une valeur assez longue pour remplir le tampon"});
  full.CloseSection(1);
  EXPECT_FALSE(full.Close());

  TempDir dir;
  CTransferWriter missing;
  EXPECT_FALSE(missing.Open(dir.file("no/such/folder.txt").c_str()));
  missing.OpenSection(1);
  EXPECT_FALSE(missing.Close());
}

// DetectFormat stops at the line holding the marker, so "x", marker, "more" counts 2 lines. An XML
// declaration does not end the search, which is why both flags can be set together.
TEST(TransferFile, FormatIsRecognisedByContent) {
  TempDir dir;
  const std::string marker = kSavMarker;
  struct Case {
    std::string text;
    int flags;
    int lines;  // counted by the detection
    bool sav;   // IsSavFile
  } cases[] = {
      {"", 0, 0, false},
      {"[1]\n2;ALPIN\n[1]\n", 0, 3, false},
      {"<?xml version=\"1.0\"?>\n<a/>\n", kFormatXml, 2, false},
      {"<?XML\n<a/>\n", 0, 2, false},  // five characters only: no declaration
      {marker + "\n[1]\n", kFormatSav, 1, true},
      {"x\n" + marker + "\nmore\n", kFormatSav, 2, false},
      {"<?xml version=\"1.0\"?>\n" + marker + "\n", kFormatXml | kFormatSav, 2, false},
      {" " + marker + "\n", kFormatSav, 1, false},  // IsSavFile wants the whole line
  };
  for (const Case& c : cases) {
    const std::string path = WriteFile(dir, c.text);
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    int counter = 0;
    EXPECT_EQ(DetectFormat(file, counter), c.flags) << c.text;
    EXPECT_EQ(counter, c.lines) << c.text;
    EXPECT_EQ(IsSavFile(path.c_str()), c.sav) << c.text;
  }
  EXPECT_FALSE(IsSavFile(dir.file("absent").c_str()));
}
