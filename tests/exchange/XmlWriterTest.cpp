#include "exchange/xml/XmlWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/xml/XmlDocument.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "tests/support/TestSupport.h"

namespace {

// The writer's text is the text a saved tree of the same elements has: the
// FIS export went from the one to the other and its files must not change.
TEST(XmlWriter, WritesWhatASavedTreeOfTheSameElementsHolds) {
  const char* ansi = "Caf\xE9 & <\"Bar\"> l'\x80 &#233; &#1; \x01x";  // Windows-1252
  XmlDocument doc;
  doc.SetHeader(new XmlHeader(""));
  auto* root = new XmlElement(nullptr, "Fisresults");
  doc.SetRootElement(root);
  auto* entry = new XmlElement(root, "Entry");
  entry->AddVariable("Status", "Q&A \"1\"");
  root->AddElement(entry);
  auto* name = new XmlElement(entry, "Name");
  name->AddContent(cp1252::ToUtf8(ansi).c_str());
  entry->AddElement(name);
  auto* empty = new XmlElement(entry, "Empty");
  entry->AddElement(empty);
  auto* blank = new XmlElement(entry, "Blank");
  blank->AddContent("");
  entry->AddElement(blank);
  auto* copy = new XmlElement(root, "nivalo");
  copy->AddCData("a]]>b", 0);
  root->AddElement(copy);
  root->AddElement(new XmlElement(root, "Last"));
  TempDir dir;
  const std::string path = dir.file("tree.xml");
  ASSERT_TRUE(doc.Save(path.c_str()));
  std::string saved;
  ASSERT_TRUE(Files::ReadAll(path.c_str(), saved));

  std::string written;
  XmlWriter xml(written);
  xml.Declaration();
  xml.Open("Fisresults");
  xml.Open("Entry");
  xml.Attribute("Status", "Q&A \"1\"");
  xml.Leaf("Name", ansi);
  xml.Open("Empty");
  xml.Close();
  xml.Leaf("Blank", "");
  xml.Close();
  xml.Open("nivalo");
  xml.CData("a]]>b");
  xml.Close();
  xml.Open("Last");
  xml.Close();
  xml.Close();
  EXPECT_EQ(written, saved);
  // What the tree holds, worked out by hand: one pass gives UTF-8, the
  // entities, a numeric reference kept only where it names a character.
  EXPECT_NE(written.find("<Name>Caf\xC3\xA9 &amp; &lt;&quot;Bar&quot;&gt; l&apos;\xE2\x82\xAC &#233; &amp;#1;  x</Name>"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("<![CDATA[a]]]]><![CDATA[>b]]>"), std::string::npos) << written;
}

}  // namespace
