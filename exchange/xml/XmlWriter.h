// A document written as it goes into a string, for the exports too large
// to build as a tree first: the text is the one XmlDocument::Save writes of
// the same elements (a line end before each start tag, "<name/>" for an
// element left empty, the end tag right after the last child).
#pragma once

#include <string>
#include <vector>

class XmlWriter {
 public:
  explicit XmlWriter(std::string& out) : m_out(out) {}

  // The UTF-8 declaration line, as a saved document starts.
  void Declaration();
  void Open(const char* name);
  // An attribute of the element just opened, before anything inside it; its
  // Windows-1252 value in UTF-8 and encoded, as a text.
  void Attribute(const char* name, const char* ansiValue);
  // A Windows-1252 text inside the current element, in UTF-8 and encoded.
  void Text(const char* ansi);
  // A UTF-8 text kept as a CDATA section.
  void CData(const char* utf8);
  void Close();
  // An element holding the text (an empty text still gives a start and an end tag).
  void Leaf(const char* name, const char* ansi) {
    Open(name);
    Text(ansi);
    Close();
  }

 private:
  // The start tag of the current element ended, now that it has a body.
  void Body();

  std::string& m_out;
  std::vector<std::string> m_open;
  bool m_inTag = false;  // the current start tag still takes attributes
};
