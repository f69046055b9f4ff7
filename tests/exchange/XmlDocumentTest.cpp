/*
 * Checks the XML tree by loading texts, saving them and comparing the bytes or asking the
 * accessors. Saved() and Parsed() carry the layout cases through a file in a TempDir, while other
 * cases build elements by hand and hand them to the tree with the Add methods. Texts are stored
 * encoded and decoded by the accessors, which the round trips depend on. One XmlDocument is often
 * loaded several times, so a load has to replace what the previous one left. The last cases cover
 * lists read as flat nodes and input that must be refused with an error text.
 */
#include "exchange/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "tests/support/TestSupport.h"

namespace {

// The declaration that a save writes, whatever the text that was read declared. It ends in CRLF,
// and the "\n" in front of the root is added by the expectations.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";

std::string Saved(XmlDocument& doc, const TempDir& dir) {
  std::string path = dir.file("out.xml");
  EXPECT_TRUE(doc.Save(path.c_str()));
  std::string bytes;
  EXPECT_TRUE(Files::ReadAll(path.c_str(), bytes));
  return bytes;
}

// Loads and saves in one step, so the result shows the writer's layout and not the spacing of the
// input.
std::string Parsed(const std::string& text, XmlDocument& doc, const TempDir& dir) {
  doc.LoadText(text);
  return Saved(doc, dir);
}

TEST(XmlDocument, AMissingFileGivesAnEmptyRootBoundToThePath) {
  TempDir dir;
  std::string path = dir.file("new.xml");
  XmlDocument doc(path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr);
  EXPECT_EQ(doc.GetRootElement()->GetElementName(), CString("root"));
  // Save() without a path writes to the one given to the constructor, although no file was there
  // to load.
  ASSERT_TRUE(doc.Save());
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(path.c_str(), bytes));
  EXPECT_EQ(bytes, kDecl + "\n<root/>");
}

TEST(XmlDocument, WritesItemsBackAtTheirPlaces) {
  TempDir dir;
  XmlDocument doc;
  // In the saved layout a child element is preceded by "\n" and a comment is followed by "\r\n",
  // while a closing tag gets no line break of its own.
  EXPECT_EQ(Parsed("<?xml version=\"1.0\"?><a x=\"1\"><b>t</b><!--c--></a>", doc, dir),
            kDecl + "\n<a x=\"1\">\n<b>t</b><!--c-->\r\n</a>");
  // Contents keep their place between the children, trimmed.
  EXPECT_EQ(Parsed("<?xml version=\"1.0\"?><a>\n x <b/> y\n</a>", doc, dir),
            kDecl + "\n<a>x\n<b/>y</a>");
  XmlElement* a = doc.GetRootElement();
  ASSERT_EQ(a->GetContentCount(), 2);
  // A content's position is tied to the child elements before it: "x" has none and gets 0, "y"
  // follows <b/> and gets 1.
  EXPECT_EQ(a->GetContent(0)->GetPosition(), 0);
  EXPECT_EQ(a->GetContent(1)->GetPosition(), 1);
  // Header comments before and after the root.
  EXPECT_EQ(Parsed("<?xml version=\"1.0\"?><!--before--><r/><!--after-->", doc, dir),
            kDecl + "<!--before-->\r\n\n<r/><!--after-->\r\n");
  // The declaration is kept as read until a save rebuilds it.
  doc.LoadText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>");
  EXPECT_EQ(doc.GetHeader()->GetDeclaration(), CString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
}

TEST(XmlDocument, BuiltDocumentHasTheSystemLayout) {
  TempDir dir;
  XmlDocument doc;
  doc.SetHeader(new XmlHeader(""));
  doc.SetRootElement(new XmlElement(nullptr, "Fisresults"));
  // Naming the parent in the constructor does not replace AddElement: the season is added below
  // and appears once in the saved text.
  XmlElement* season = new XmlElement(doc.GetRootElement(), "Season");
  season->AddContent("2011");
  doc.GetRootElement()->AddElement(season);
  EXPECT_EQ(Saved(doc, dir), kDecl + "\n<Fisresults>\n<Season>2011</Season></Fisresults>");
  // A tag text gives the name and the attributes.
  XmlElement race(nullptr, "Race Sector=\"AL\"\tSex=\"M\" /");
  // A tab separates attributes as a space does, and the closing slash ends up in neither the name
  // nor a value.
  EXPECT_EQ(race.GetElementName(), CString("Race"));
  EXPECT_EQ(race.GetVariable("Sector"), CString("AL"));
  EXPECT_EQ(race.GetVariable("Sex"), CString("M"));
}

TEST(XmlDocument, EncodesOnEntryAndDecodesInTheAccessors) {
  XmlElement e(nullptr, "e");
  e.AddContent("a<b & c");
  // With true the accessor returns the stored, encoded text; without it, the decoded one.
  EXPECT_EQ(e.GetContent(0)->GetElementName(true), CString("a&lt;b &amp; c"));
  EXPECT_EQ(e.GetContent(0)->GetElementName(), CString("a<b & c"));
  // Two cases of "&" in one text: "&#D" is no reference, so its "&" is stored as "&amp;" and comes
  // back as typed. "&#65;" is one, is stored untouched and reads as "A".
  e.AddVariable("q", "\"x'y\" R&#D &#65;");
  EXPECT_EQ(e.GetVariableAt(0)->GetElementName(true), CString("&quot;x&apos;y&quot; R&amp;#D &#65;"));
  EXPECT_EQ(e.GetVariableAt(0)->GetElementName(), CString("\"x'y\" R&#D A"));

  // Decoding gives UTF-8: 233 is 0xE9 and becomes C3 A9. An unknown name leaves the whole text as
  // stored, even the "&amp;" beside it, and so does a number beyond the Unicode range.
  struct Case {
    const char* stored;
    const char* decoded;
  } cases[] = {
      {"&#233;", "\xC3\xA9"},
      {"&#xE9;", "\xC3\xA9"},
      {"&#65;", "A"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"a &amp; &nbsp; b", "a &amp; &nbsp; b"},  // an unknown reference: as stored
      {"&#99999999999;", "&#99999999999;"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlDecodeText(c.stored), CString(c.decoded)) << c.stored;
}

TEST(XmlDocument, FindsElementsRegardlessOfCaseAndAttributesExactly) {
  XmlDocument doc;
  doc.LoadText("<?xml version=\"1.0\"?><Fisresults><Raceheader Sector=\"AL\"/></Fisresults>");
  XmlElement* root = doc.GetRootElement();
  ASSERT_NE(root, nullptr);
  XmlElement* header = root->FindElementZ("raceheader");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetElementName(), CString("Raceheader"));
  EXPECT_EQ(header->FindVariableZ("sector"), nullptr);
  ASSERT_NE(header->FindVariableZ("Sector"), nullptr);
  EXPECT_EQ(header->FindVariableZ("Sector")->GetElementName(), CString("AL"));
  EXPECT_EQ(root->FindElementZ("Season"), nullptr);
  // With true a child that is not found is created and appended, which is why the count rises to 2
  // and the new element knows its parent.
  XmlElement* season = root->FindElementZ("Season", true);
  EXPECT_EQ(root->GetElementCount(), 2);
  EXPECT_EQ(root->GetElement(1), season);
  EXPECT_EQ(season->GetParent(), root);
  // Searches by pointer among the element's own children: the root finds the season, its sibling
  // the header does not.
  EXPECT_EQ(root->FindElement(season), season);
  EXPECT_EQ(header->FindElement(season), nullptr);
  EXPECT_TRUE(root->IntegrityTest());
  EXPECT_TRUE(doc.GetHeader()->IntegrityTest());
}

TEST(XmlDocument, RemovesItemsInRangeOnly) {
  XmlElement e(nullptr, "e");
  for (int i = 0; i < 5; ++i) e.AddElement(new XmlElement(nullptr, "c"));
  // The remove methods return the number of items left. With five children index 5 is just past
  // the end, so it and -1 change nothing and return 5.
  EXPECT_EQ(e.RemoveElement(5), 5);
  EXPECT_EQ(e.RemoveElement(-1), 5);
  EXPECT_EQ(e.RemoveElement(0), 4);
  e.AddVariable("a", "1");
  e.AddVariable("b", "2");
  EXPECT_EQ(e.RemoveVariable(2), 2);
  EXPECT_EQ(e.RemoveVariable(0), 1);
  // Items after the removed one move down, so "b" now has index 0.
  EXPECT_EQ(e.GetVariableAt(0)->GetName(), CString("b"));
  e.AddContent("x");
  EXPECT_EQ(e.RemoveContent(0), 0);
  EXPECT_EQ(e.RemoveAllElements(), 0);
  EXPECT_EQ(e.RemoveAllVariables(), 0);
  EXPECT_EQ(e.GetElementCount() + e.GetVariableCount(), 0);
}

TEST(XmlDocument, ReadsUtf16AndTheSystemCodePageAsUtf8) {
  std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a n=\"\xC3\xA9t\xC3\xA9\">\xE2\x82\xAC</a>";
  // The same text in UTF-16 little-endian with its mark.
  std::string utf16 = "\xFF\xFE";
  // Decodes UTF-8 sequences of one to three bytes, which is enough for é and €, and writes each
  // code point as two bytes, low byte first. E2 82 AC gives 0x20AC and goes out as AC 20; C3 A9
  // gives 0xE9 and goes out as E9 00.
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned cp;
    if (c < 0x80) { cp = c; i += 1; }
    else if (c < 0xE0) { cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F); i += 2; }
    else { cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F); i += 3; }
    utf16 += static_cast<char>(cp & 0xFF);
    utf16 += static_cast<char>(cp >> 8);
  }
  XmlDocument doc;
  doc.LoadText(utf16);
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  EXPECT_EQ(doc.GetRootElement()->GetVariable("n"), CString("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(doc.GetRootElement()->GetContent(0)->GetElementName(), CString("\xE2\x82\xAC"));

  // Byte 80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so it tells
  // the two code pages apart.
  doc.LoadText("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xE9\x80</a>");
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  EXPECT_EQ(doc.GetRootElement()->GetContent(0)->GetElementName(), CString("\xC3\xA9\xE2\x82\xAC"));
}

TEST(XmlDocument, ParsedTextsSurviveASaveUnchanged) {
  TempDir dir;
  XmlDocument doc;
  // A processing instruction is kept as a comment, whose "--" cannot end it.
  doc.LoadText("<?xml version=\"1.0\"?><r><?pi a -- b -?></r>");
  XmlElement* r = doc.GetRootElement();
  ASSERT_NE(r, nullptr) << doc.GetError();
  r->AddVariable("v", "<\"&amp;'>");
  // Text that looks encoded has to come back literally. If its "&" were stored as it is,
  // "&amp;#65;" would be read back as "&#65;".
  r->AddContent("a &amp;#65; b");
  // A CDATA section ends at its first "]]>", so this text cannot be written as one section.
  r->AddCData("x ]]> y ]]>", 0);
  r->AddElement(new XmlElement(nullptr, "c"));
  std::string path = dir.file("t.xml");
  ASSERT_TRUE(doc.Save(path.c_str()));

  XmlDocument back(path.c_str());
  ASSERT_NE(back.GetRootElement(), nullptr) << back.GetError();
  XmlElement* b = back.GetRootElement();
  EXPECT_EQ(b->GetVariable("v"), CString("<\"&amp;'>"));
  ASSERT_EQ(b->GetContentCount(), 1);
  EXPECT_EQ(b->GetContent(0)->GetElementName(), CString("a &amp;#65; b"));
  // The CDATA text comes back in pieces that join to the text written.
  CString joined;
  for (int i = 0; i < b->GetCDataCount(); ++i) joined += b->GetCData(i)->GetText();
  EXPECT_EQ(joined, CString("x ]]> y ]]>"));
  ASSERT_EQ(b->GetCommentCount(), 1);
  // Each "--" is parted by a space, and the hyphen at the end gets one too, so that it does not
  // run into the closing "-->".
  EXPECT_EQ(b->GetComment(0)->GetText(), CString("pi a - - b - "));
  // Saving what was read gives the same file again.
  std::string first, second;
  ASSERT_TRUE(Files::ReadAll(path.c_str(), first));
  std::string again = dir.file("again.xml");
  ASSERT_TRUE(back.Save(again.c_str()));
  ASSERT_TRUE(Files::ReadAll(again.c_str(), second));
  EXPECT_EQ(first, second);
}

// A list read flat answers what its tree would: the first child of a name
// regardless of case, the first text trimmed (a comment splits it, a CDATA
// section is none), attributes by exact name; around it the tree stays.
TEST(XmlDocument, AListReadFlatGivesWhatItsTreeWould) {
  XmlDocument doc;
  // The function picks the elements whose children go into flat nodes instead of the tree. Here
  // that is "list" alone, so "after" is still an ordinary element.
  doc.SetFlatLists([](const XmlElement& e) { return e.GetElementName() == CString("list"); });
  doc.LoadText("<?xml version=\"1.0\"?><r><list> lead <e Status=\"Q&amp;A\"><Name> x <!--c--> y </Name>"
               "<name>second</name><Sub><Deep>d&lt;</Deep></Sub><Empty/><Cd><![CDATA[raw]]>t</Cd></e><e/></list>"
               "<after>z</after></r>");
  XmlElement* r = doc.GetRootElement();
  ASSERT_NE(r, nullptr) << doc.GetError();
  ASSERT_EQ(r->GetElementCount(), 2);
  XmlElement* list = r->GetElement(0);
  // The tree element has no children of its own, though its text "lead" is still a content.
  EXPECT_EQ(list->GetElementCount(), 0);
  ASSERT_EQ(list->GetContentCount(), 1);
  EXPECT_EQ(list->GetContent(0)->GetElementName(), CString("lead"));
  EXPECT_EQ(r->GetElement(1)->GetContent(0)->GetElementName(), CString("z"));
  EXPECT_EQ(r->GetFlatNodes(), nullptr);

  const XmlFlatNodes* f = list->GetFlatNodes();
  ASSERT_NE(f, nullptr);
  // Nodes are addressed by index: 0 is the list itself, and -1 stands for no such node.
  const int e = f->FirstChild(0);
  ASSERT_GE(e, 0);
  EXPECT_STREQ(f->Name(e), "e");
  ASSERT_NE(f->Attribute(e, "Status"), nullptr);
  EXPECT_STREQ(f->Attribute(e, "Status"), "Q&A");
  EXPECT_EQ(f->Attribute(e, "status"), nullptr);
  EXPECT_STREQ(f->Text(f->FindChild(e, "NAME")), "x");
  // Next goes to the following sibling whatever its name. FindChild stops at the first match,
  // "Name", so the second entry is reached from there.
  EXPECT_STREQ(f->Text(f->Next(f->FindChild(e, "Name"))), "second");
  EXPECT_STREQ(f->Text(f->FindChild(f->FindChild(e, "sub"), "Deep")), "d<");
  EXPECT_STREQ(f->Text(f->FindChild(e, "Empty")), "");
  EXPECT_STREQ(f->Text(f->FindChild(e, "Cd")), "t");
  EXPECT_EQ(f->FindChild(e, "Missing"), -1);
  const int second = f->Next(e);
  ASSERT_GE(second, 0);
  EXPECT_EQ(f->FirstChild(second), -1);
  // The siblings end with the list: "after" lies outside it and is no flat node.
  EXPECT_EQ(f->Next(second), -1);
}

TEST(XmlDocument, HostileOrBrokenInputGivesNoRootAndAReason) {
  // 10000 open elements go beyond kMaxXmlDepth. The entity text below would grow tenfold at each
  // level, from 10 characters to 100 to 1000, and is refused as well.
  std::string deep = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  for (int i = 0; i < 10000; ++i) deep += "</a>";
  std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<l>&c;</l>";
  const char* cases[] = {
      "<?xml version=\"1.0\"?><a><b></a>",
      "<?xml version=\"1.0\"?><a></a><b></b>",
      "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<?xml version=\"1.0\"?><a>&nbsp;</a>",
      "<?xml version=\"1.0\"?><a x=1/>",
  };
  XmlDocument doc;
  for (const std::string& text : {deep, laughs}) {
    doc.LoadText(text);
    EXPECT_EQ(doc.GetRootElement(), nullptr);
    EXPECT_FALSE(doc.GetError().IsEmpty());
  }
  for (const char* text : cases) {
    doc.LoadText(text);
    EXPECT_EQ(doc.GetRootElement(), nullptr) << text;
    EXPECT_FALSE(doc.GetError().IsEmpty()) << text;
  }
  // Nesting up to the limit is read.
  std::string limit = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < kMaxXmlDepth; ++i) limit += "<a>";
  for (int i = 0; i < kMaxXmlDepth; ++i) limit += "</a>";
  doc.LoadText(limit);
  EXPECT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  // A document without any element forgets its file name.
  TempDir dir;
  std::string path = dir.file("empty.xml");
  ASSERT_TRUE(Files::WriteAll(path.c_str(), "<?xml version=\"1.0\"?>"));
  doc.Load(path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr);
  // Load still supplies a root but no longer keeps the path, so Save() has no target and fails. A
  // path where no file exists stays bound, as the first test shows.
  EXPECT_FALSE(doc.Save());
}

}  // namespace
