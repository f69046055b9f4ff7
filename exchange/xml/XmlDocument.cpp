/*
 * Turns bytes into a tree of owned nodes through expat and writes that tree back as UTF-8. Parse
 * settles the character set, builds the header, then runs XmlParser, whose callbacks hang
 * elements, contents, comments and CDATA on a current element, or fill a flat node table for
 * elements the caller marks as lists. Names, values and contents stay entity-encoded in memory, so
 * Export copies them straight out while the getters decode on request. Interleaving of text and
 * children is kept through positions, which count the child elements already read. Parse
 * overwrites the header and root pointers without freeing them, so Clear has to run first.
 */
#include "exchange/xml/XmlDocument.h"

#include <expat.h>

#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/cp1252.h"

namespace {

constexpr const char* kDefaultDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that IsHex accepted; anything else falls into the upper-case branch and
// gives a meaningless number.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// A character XML 1.0 can carry.
bool IsXmlChar(unsigned long cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The sequence length follows the size of the code point, with six bits in each trailing byte.
// U+00E9 (233) takes the two-byte branch: 233 >> 6 is 3, giving C3, and 233 & 3F is 29 hex, giving
// A9.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A numeric character reference at text[i] ("&#" digits ";" or "&#x" hex
// digits ";") of an XML character: its length and code point, else 0.
size_t NumericReference(const char* text, size_t i, unsigned long* codePoint) {
  // The text must be null-terminated: each test reads one character further only after the one
  // before it matched, so the scan cannot pass the end.
  if (text[i] != '&' || text[i + 1] != '#') return 0;
  size_t j = i + 2;
  bool hex = text[j] == 'x' || text[j] == 'X';
  if (hex) ++j;
  unsigned long value = 0;
  size_t digits = 0;
  while (hex ? IsHex(text[j]) : (text[j] >= '0' && text[j] <= '9')) {
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(hex ? HexValue(text[j]) : text[j] - '0');
    // The value is checked after each digit, so it is at most 10FFFF hex before the next
    // multiplication and cannot overflow 32 bits. The digit count also bounds references padded
    // with leading zeros.
    if (++digits > 10 || value > 0x10FFFF) return 0;
    ++j;
  }
  if (digits == 0 || text[j] != ';' || !IsXmlChar(value)) return 0;
  if (codePoint) *codePoint = value;
  // The length covers the whole reference, semicolon included: for "&#233;" at i = 0, j stops at 5
  // and the result is 6.
  return j + 1 - i;
}

// Every markup character encoded, "&" included: the stored form of a text
// that came decoded from the parser.
CString EncodeAll(const char* text, size_t length) {
  // Unlike NormaliseStored, this leaves no reference as it stands. The parser has already decoded
  // the text, so an "&" here is a literal one and "&lt;" must become "&amp;lt;" to read back the
  // same.
  std::string out;
  out.reserve(length + 8);
  for (size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += text[i];
    }
  }
  return CString(std::move(out));
}

// Keeps the entity references a text already holds and encodes the rest:
// the stored form of an attribute value read from a tag text.
CString NormaliseStored(const char* text) {
  std::string out;
  for (size_t i = 0; text[i]; ++i) {
    char c = text[i];
    if (c == '&') {
      size_t n = NumericReference(text, i, nullptr);
      // Each name ends with its semicolon, so at most one can match at a given place and the loop
      // needs no early exit.
      static const char* const kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
      if (n == 0)
        for (const char* named : kNamed)
          if (std::strncmp(text + i, named, std::strlen(named)) == 0) n = std::strlen(named);
      if (n) {
        out.append(text + i, n);
        // The loop's own ++i steps over the last character of the reference, hence n - 1.
        i += n - 1;
      } else {
        out += "&amp;";
      }
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '\'') {
      out += "&apos;";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return CString(std::move(out));
}

template <typename T>
void DeleteAll(std::vector<T*>& items) {
  // Items are destroyed last to first, and the vector is emptied afterwards so that no dangling
  // pointer stays in it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) delete *it;
  items.clear();
}

template <typename T>
int RemoveAt(std::vector<T*>& items, int i) {
  // An index out of range, negative included, leaves the list alone and still answers the current
  // count, so the result alone does not tell whether something was removed.
  if (i < 0 || i >= static_cast<int>(items.size())) return static_cast<int>(items.size());
  delete items[i];
  items.erase(items.begin() + i);
  return static_cast<int>(items.size());
}

template <typename T>
T* ItemAt(const std::vector<T*>& items, int i) {
  return (i >= 0 && i < static_cast<int>(items.size())) ? items[i] : nullptr;
}

// A comment written so that its text cannot end it early.
void AppendComment(std::string& out, const CString& text) {
  // Works on a copy, so the stored comment keeps its text. The search restarts from the beginning
  // after each replacement because the second dash may pair with the next one: "---" becomes "-
  // --", then "- - -".
  std::string t = text.str();
  size_t at;
  while ((at = t.find("--")) != std::string::npos) t.replace(at, 2, "- -");
  // A final dash would touch the closing mark and form "--->", which XML does not allow.
  if (!t.empty() && t.back() == '-') t += ' ';
  out += "<!--";
  out += t;
  out += "-->\r\n";
}

// A CDATA text holding "]]>" is split between two sections.
void AppendCData(std::string& out, const CString& text) {
  std::string t = text.str();
  size_t at;
  size_t from = 0;
  while ((at = t.find("]]>", from)) != std::string::npos) {
    t.replace(at, 3, "]]]]><![CDATA[>");
    // The replacement is 15 characters long and itself holds "]]>", so the search must resume
    // after it or it would never end. "a]]>b" is written as "<![CDATA[a]]]]><![CDATA[>b]]>".
    from = at + 15;
  }
  out += "<![CDATA[";
  out += t;
  // The line end matters on reading: it is text between two sections, which makes the parser keep
  // separately stored sections apart, while the two halves of a split one touch and are joined
  // again.
  out += "]]>\r\n";
}

// UTF-16 text (after its byte-order mark) as UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  // The result starts with the UTF-8 mark, so it is non-empty even for a file holding nothing
  // else; Parse relies on that to know that a conversion took place.
  std::string out = "\xEF\xBB\xBF";
  // An odd last byte is left out by the division.
  size_t n = bytes.size() / 2;
  auto unit = [&](size_t k) -> unsigned long {
    unsigned char a = static_cast<unsigned char>(bytes[2 * k]);
    unsigned char b = static_cast<unsigned char>(bytes[2 * k + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // Starts at 1 because unit 0 is the byte-order mark.
  for (size_t k = 1; k < n; ++k) {
    unsigned long u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n) {
      unsigned long low = unit(k + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half of the pair brings ten bits: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600,
        // all in hex.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++k;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    AppendUtf8(out, u);
  }
  return out;
}

}  // namespace

// Expects decoded text: numeric references pass through, but a named one is encoded again, so
// "&amp;" becomes "&amp;amp;". A null text appends nothing. Without fromAnsi, bytes from 80 hex up
// are copied as they are, on the assumption that they are already UTF-8.
void AppendXmlEncoded(std::string& out, const char* text, bool fromAnsi) {
  if (!text) return;
  for (size_t i = 0; text[i]; ++i) {
    const char c = text[i];
    switch (c) {
      case '&': {
        // A reference is ASCII, so it reads the same in either character set.
        size_t n = NumericReference(text, i, nullptr);
        if (n) {
          out.append(text + i, n);
          i += n - 1;
        } else {
          out += "&amp;";
        }
        break;
      }
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          out += ' ';
        else if (fromAnsi && static_cast<unsigned char>(c) >= 0x80)
          AppendUtf8(out, cp1252::ToCodePoint(static_cast<unsigned char>(c)));
        else
          out += c;
    }
  }
}

void AppendXmlCData(std::string& out, const char* text) {
  AppendCData(out, CString(text ? text : ""));
}

CString XmlEncodeText(const char* text) {
  if (!text) return CString();
  std::string out;
  AppendXmlEncoded(out, text, false);
  return CString(std::move(out));
}

CString XmlDecodeText(const char* stored) {
  if (!stored) return CString();
  // Without an "&" there is nothing to decode, which spares most plain names and values the scan
  // below.
  if (!std::strchr(stored, '&')) return CString(stored);
  std::string out;
  // One pass from left to right, and what has been decoded is not looked at again: "&amp;lt;"
  // gives "&lt;", not "<".
  for (size_t i = 0; stored[i]; ++i) {
    if (stored[i] != '&') {
      out += stored[i];
      continue;
    }
    unsigned long cp = 0;
    if (size_t n = NumericReference(stored, i, &cp)) {
      AppendUtf8(out, cp);
      i += n - 1;
      continue;
    }
    static const struct {
      const char* name;
      char c;
    } kNamed[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    bool found = false;
    for (const auto& e : kNamed) {
      size_t len = std::strlen(e.name);
      if (std::strncmp(stored + i, e.name, len) == 0) {
        out += e.c;
        i += len - 1;
        found = true;
        break;
      }
    }
    // An unknown reference: the text is handed back as it is stored.
    if (!found) return CString(stored);
  }
  return CString(std::move(out));
}

// ---------------------------------------------------------------- items

CString XmlVariable::GetName(bool stored) const {
  return stored ? m_name : XmlDecodeText(m_name);
}
CString XmlVariable::GetElementName(bool stored) const {
  return stored ? m_value : XmlDecodeText(m_value);
}
CString XmlContent::GetElementName(bool stored) const {
  return stored ? m_text : XmlDecodeText(m_text);
}

// A null declaration becomes an empty one, which IntegrityTest refuses.
XmlHeader::XmlHeader(const char* declaration) : m_declaration(declaration ? declaration : "") {}
XmlHeader::~XmlHeader() { DeleteAll(m_comments); }

// Replaces the whole declaration, so a version or standalone value read from the file is lost.
void XmlHeader::SetEncoding(const char* name) {
  m_declaration.Format("<?xml version=\"1.0\" encoding=\"%s\" standalone=\"yes\" ?>", name ? name : "");
}
void XmlHeader::AddComment(const CString& text, int position) {
  // Header comments have no owning element; IntegrityTest checks that the owner is null.
  m_comments.push_back(new XmlComment(nullptr, text, position));
}
XmlComment* XmlHeader::GetComment(int i) const { return ItemAt(m_comments, i); }

bool XmlHeader::IntegrityTest() const {
  if (m_declaration.IsEmpty()) return false;
  for (const XmlComment* c : m_comments)
    if (!c || c->GetOwner() != nullptr) return false;
  return true;
}

// ---------------------------------------------------------------- element

XmlElement::XmlElement(XmlElement* parent, const char* tagText) : m_parent(parent) {
  // A null tag text gives an element without a name, which IntegrityTest refuses. A leading "<" is
  // skipped, so "<a b=\"1\"/>" and "a b=\"1\"" give the same element.
  const char* p = tagText ? tagText : "";
  std::string name;
  while (*p && !std::strchr(" \t\r\n/>\"", *p)) {
    if (*p != '<') name += *p;
    ++p;
  }
  m_name = XmlEncodeText(name.c_str());
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p || *p == '>' || *p == '/') break;
    const char* eq = std::strchr(p, '=');
    // A missing "=" or closing quote ends the reading; the attributes found before it are kept.
    if (!eq) break;
    std::string attrName(p, eq - p);
    const char* v = eq + 1;
    if (*v == '"') ++v;
    // The value runs to the next double quote whatever it holds, so a ">" or "/" inside it does
    // not end the tag.
    const char* close = std::strchr(v, '"');
    if (!close) break;
    std::string value(v, close - v);
    m_variables.push_back(
        new XmlVariable(this, NormaliseStored(attrName.c_str()), NormaliseStored(value.c_str())));
    p = close + 1;
  }
}

// The Raw tag selects this constructor over the one that parses a tag text: the name is already
// encoded and must be neither scanned nor encoded a second time.
XmlElement::XmlElement(Raw, XmlElement* parent, const CString& storedName)
    : m_name(storedName), m_parent(parent) {}

// Destroys the whole subtree, as each child does the same in turn. The element is not taken out of
// its parent's list; RemoveElement on the parent does both.
XmlElement::~XmlElement() {
  DeleteAll(m_variables);
  DeleteAll(m_children);
  DeleteAll(m_comments);
  DeleteAll(m_contents);
  DeleteAll(m_cdata);
}

CString XmlElement::GetElementName(bool stored) const {
  return stored ? m_name : XmlDecodeText(m_name);
}

void XmlElement::AddElement(XmlElement* child) {
  if (!child) return;
  // The child is owned from here on. It is not withdrawn from a former parent, so it must not be
  // in another element's list, or both would delete it.
  child->m_parent = this;
  m_children.push_back(child);
}

// Compares addresses among the direct children and does not search deeper.
XmlElement* XmlElement::FindElement(XmlElement* element) const {
  for (XmlElement* c : m_children)
    if (c == element) return c;
  return nullptr;
}

XmlElement* XmlElement::FindElementZ(const char* name, bool create) {
  CString wanted(name ? name : "");
  for (XmlElement* c : m_children)
    if (c->GetElementName().CompareNoCase(wanted) == 0) return c;
  if (!create) return nullptr;
  // The wanted name is read as a tag text here, so it has to be a plain name, without blanks, "/"
  // or quotes, for a later call to find the new child again.
  XmlElement* child = new XmlElement(this, wanted);
  AddElement(child);
  return child;
}

// Names are compared decoded and with case, whereas FindElementZ ignores case for elements. The
// answer belongs to the element and dies with RemoveVariable or RemoveAllVariables.
XmlVariable* XmlElement::FindVariableZ(const char* name, bool create) {
  CString wanted(name ? name : "");
  for (XmlVariable* v : m_variables)
    if (v->GetName().Compare(wanted) == 0) return v;
  if (!create) return nullptr;
  m_variables.push_back(new XmlVariable(this, XmlEncodeText(wanted), CString()));
  return m_variables.back();
}

// An absent attribute and one with an empty value both answer an empty string; FindVariableZ
// without create tells them apart.
CString XmlElement::GetVariable(const char* name) const {
  CString wanted(name ? name : "");
  for (XmlVariable* v : m_variables)
    if (v->GetName().Compare(wanted) == 0) return v->GetElementName();
  return CString();
}

// Does not look for an existing attribute of the same name: the new one goes last, and the lookups
// go on answering the first.
int XmlElement::AddVariable(const char* name, const char* value) {
  m_variables.push_back(new XmlVariable(this, XmlEncodeText(name), XmlEncodeText(value)));
  return GetVariableCount();
}

int XmlElement::AddContent(const char* text) {
  // Position 0 places the text ahead of the first child element when written, unless an earlier
  // content with a higher position holds it back.
  m_contents.push_back(new XmlContent(this, XmlEncodeText(text), 0));
  return GetContentCount();
}

int XmlElement::AddCData(const char* text, int position) {
  m_cdata.push_back(new XmlComment(this, CString(text ? text : ""), position));
  return GetCDataCount();
}

void XmlElement::AddStoredVariable(const CString& storedName, const CString& storedValue) {
  m_variables.push_back(new XmlVariable(this, storedName, storedValue));
}
void XmlElement::AddStoredContent(const CString& storedText, int position) {
  m_contents.push_back(new XmlContent(this, storedText, position));
}
void XmlElement::AddComment(const CString& text, int position) {
  m_comments.push_back(new XmlComment(this, text, position));
}

int XmlElement::RemoveElement(int i) { return RemoveAt(m_children, i); }
int XmlElement::RemoveVariable(int i) { return RemoveAt(m_variables, i); }
int XmlElement::RemoveContent(int i) { return RemoveAt(m_contents, i); }
int XmlElement::RemoveAllElements() {
  // Comments, contents and CDATA keep their positions when children go; Export writes those that
  // now lie beyond the last child after it.
  DeleteAll(m_children);
  return 0;
}
int XmlElement::RemoveAllVariables() {
  DeleteAll(m_variables);
  return 0;
}
void XmlElement::RemoveAllContents() { DeleteAll(m_contents); }

XmlElement* XmlElement::GetElement(int i) const { return ItemAt(m_children, i); }
XmlVariable* XmlElement::GetVariableAt(int i) const { return ItemAt(m_variables, i); }
XmlComment* XmlElement::GetComment(int i) const { return ItemAt(m_comments, i); }
XmlContent* XmlElement::GetContent(int i) const { return ItemAt(m_contents, i); }
XmlComment* XmlElement::GetCData(int i) const { return ItemAt(m_cdata, i); }

bool XmlElement::IntegrityTest() const { return IntegrityTest(0); }

bool XmlElement::IntegrityTest(int depth) const {
  // The depth bound ends the recursion in a tree nested beyond reason. It is far above
  // kMaxXmlDepth, which applies to parsed files and not to trees built by calls.
  if (m_name.IsEmpty() || depth > 100000) return false;
  for (const XmlComment* c : m_comments)
    if (!c || c->GetOwner() != this) return false;
  for (const XmlContent* c : m_contents)
    if (!c || c->GetOwner() != this) return false;
  for (const XmlVariable* v : m_variables)
    if (!v || v->m_name.IsEmpty() || v->GetOwner() != this) return false;
  // The back link is checked as well as the pointer, so a child placed in the list without its
  // parent set is reported.
  for (const XmlElement* c : m_children)
    if (!c || c->m_parent != this || !c->IntegrityTest(depth + 1)) return false;
  return true;
}

void XmlElement::Export(std::string& out, int depth) const {
  // The line break before each tag does not alter the contents when the file is read again, since
  // the parser trims text and drops runs of blanks.
  out += '\n';
  out += '<';
  out += m_name.str();
  for (const XmlVariable* v : m_variables) {
    out += ' ';
    out += v->m_name.str();
    out += "=\"";
    out += v->m_value.str();
    out += '"';
  }
  // An attribute-only element is closed at once. An empty content still counts as content and
  // gives a start and an end tag.
  if (m_children.empty() && m_comments.empty() && m_contents.empty() && m_cdata.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  // One cursor per kind moves forward through its list, which supposes positions in rising order:
  // an item with a lower position than the one before it waits for that one. For "<a>x<b/>y</a>",
  // x has position 0 and comes before b, y has position 1 and comes after the loop.
  size_t comment = 0, content = 0, cdata = 0;
  for (size_t i = 0; i < m_children.size(); ++i) {
    int at = static_cast<int>(i);
    for (; comment < m_comments.size() && m_comments[comment]->GetPosition() <= at; ++comment)
      AppendComment(out, m_comments[comment]->GetText());
    for (; content < m_contents.size() && m_contents[content]->GetPosition() <= at; ++content)
      out += m_contents[content]->GetElementName(true).str();
    for (; cdata < m_cdata.size() && m_cdata[cdata]->GetPosition() <= at; ++cdata)
      AppendCData(out, m_cdata[cdata]->GetText());
    m_children[i]->Export(out, depth + 1);
  }
  // What is left belongs after the last child. This is also where everything is written for an
  // element without children.
  for (; comment < m_comments.size(); ++comment) AppendComment(out, m_comments[comment]->GetText());
  for (; cdata < m_cdata.size(); ++cdata) AppendCData(out, m_cdata[cdata]->GetText());
  for (; content < m_contents.size(); ++content) out += m_contents[content]->GetElementName(true).str();
  out += "</";
  out += m_name.str();
  out += '>';
}

void XmlElement::ExportDocument(const XmlHeader* header, const XmlElement* root, std::string& out) {
  if (header) {
    out += header->GetDeclaration().str();
    out += "\r\n";
    // Position 0 means before the root; the second loop writes the others after it. Neither a
    // header nor a root is required.
    for (int i = 0; i < header->GetCommentCount(); ++i)
      if (header->GetComment(i)->GetPosition() == 0) AppendComment(out, header->GetComment(i)->GetText());
  }
  if (root) root->Export(out, 0);
  if (header)
    for (int i = 0; i < header->GetCommentCount(); ++i)
      if (header->GetComment(i)->GetPosition() != 0) AppendComment(out, header->GetComment(i)->GetText());
}

// ---------------------------------------------------------------- flat nodes

XmlFlatNodes::XmlFlatNodes() : m_nodes(1), m_text(1, '\0') {}

// Answers an offset and not a pointer because the buffer may move as it grows. For the same
// reason, pointers given by Name, Text and Attribute hold only until the next Store.
uint32_t XmlFlatNodes::Store(const char* text, size_t length) {
  const auto at = static_cast<uint32_t>(m_text.size());
  m_text.append(text, length);
  m_text += '\0';
  return at;
}

int XmlFlatNodes::Add(int parent, const char* name, const char** attributes) {
  Node node;
  node.parent = parent;
  node.name = Store(name, std::strlen(name));
  node.attributes = static_cast<uint32_t>(m_attributes.size());
  // The array is expat's: names and values in turn, ended by a null. A node's offsets are
  // contiguous, so with attributes = 4 and attributeCount = 2 the names are at 4 and 6 and the
  // values at 5 and 7.
  for (int i = 0; attributes[i]; i += 2) {
    m_attributes.push_back(Store(attributes[i], std::strlen(attributes[i])));
    m_attributes.push_back(Store(attributes[i + 1], std::strlen(attributes[i + 1])));
    ++node.attributeCount;
  }
  const int index = static_cast<int>(m_nodes.size());
  m_nodes.push_back(node);
  // This reference must be taken after the push_back, which may move the nodes.
  Node& up = m_nodes[parent];
  if (up.lastChild < 0)
    up.firstChild = index;
  else
    m_nodes[up.lastChild].next = index;
  // Keeping the last child makes an append immediate, without walking the siblings, even in a list
  // of thousands.
  up.lastChild = index;
  return index;
}

// The node index is not checked. Siblings are linked in document order, so the first match is the
// first in the file.
int XmlFlatNodes::FindChild(int node, const char* name) const {
  const CString wanted(name ? name : "");
  for (int c = m_nodes[node].firstChild; c >= 0; c = m_nodes[c].next)
    if (wanted.CompareNoCase(Name(c)) == 0) return c;
  return -1;
}

const char* XmlFlatNodes::Attribute(int node, const char* name) const {
  const Node& n = m_nodes[node];
  for (uint32_t i = 0; i < n.attributeCount; ++i) {
    const uint32_t at = n.attributes + 2 * i;
    // Compared with case, and the name must not be null. The answer points into the buffer,
    // already decoded.
    if (std::strcmp(m_text.data() + m_attributes[at], name) == 0) return m_text.data() + m_attributes[at + 1];
  }
  return nullptr;
}

// ---------------------------------------------------------------- parser

// Builds the element tree from expat's events.
class XmlParser {
 public:
  // The header is borrowed and receives the comments found outside the root; isList may be null.
  // One object serves one parse, as Run does not reset the state left by a former one.
  XmlParser(XmlHeader* header, bool (*isList)(const XmlElement&)) : m_header(header), m_isList(isList) {}
  // Frees the partial tree of a failed parse; after a success Run has already set m_root to null.
  ~XmlParser() { delete m_root; }

  // The root element (the caller takes it), or null with the error.
  XmlElement* Run(const std::string& text, bool forceUtf8, CString& error) {
    // An encoding named here overrides the file's declaration. That is needed for converted
    // UTF-16, whose declaration may still say UTF-16; otherwise expat relies on the byte-order
    // mark or the declaration.
    XML_Parser p = XML_ParserCreate(forceUtf8 ? "UTF-8" : nullptr);
    if (!p) {
      error = "Mémoire insuffisante pour lire le document XML"_w;
      return nullptr;
    }
    m_parser = p;
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &XmlParser::OnStart, &XmlParser::OnEnd);
    XML_SetCharacterDataHandler(p, &XmlParser::OnText);
    XML_SetCommentHandler(p, &XmlParser::OnComment);
    XML_SetProcessingInstructionHandler(p, &XmlParser::OnInstruction);
    XML_SetCdataSectionHandler(p, &XmlParser::OnCdataStart, &XmlParser::OnCdataEnd);
    XML_SetStartDoctypeDeclHandler(p, &XmlParser::OnDoctype);
    XML_SetEntityDeclHandler(p, &XmlParser::OnEntity);
    XML_SetUnknownEncodingHandler(p, &XmlParser::OnUnknownEncoding, nullptr);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    // A reason recorded by Stop is kept, as expat would report just that parsing was aborted. The
    // position and error code have to be read before the parser is freed.
    if (!ok && m_error.IsEmpty()) {
      m_error.Format("Document XML mal formé, ligne %lu colonne %lu : %s"_w,
                     static_cast<unsigned long>(XML_GetCurrentLineNumber(p)),
                     static_cast<unsigned long>(XML_GetCurrentColumnNumber(p)),
                     XML_ErrorString(XML_GetErrorCode(p)));
    }
    XML_ParserFree(p);
    m_parser = nullptr;
    if (!ok) {
      error = m_error;
      return nullptr;
    }
    XmlElement* root = m_root;
    m_root = nullptr;
    return root;
  }

 private:
  void Stop(const char* message) {
    // The first reason wins. Expat may still deliver a callback after a stop, so the handlers must
    // cope with that; XML_FALSE makes the stop final.
    if (m_error.IsEmpty()) m_error = message;
    XML_StopParser(m_parser, XML_FALSE);
  }

  // Below a list's own element, inside one of its flat nodes.
  bool InFlatNode() const { return m_flat && m_flatNode > 0; }

  // The text gathered since the last markup, as a content of the current
  // element (of a flat node, its first such text only, as the tree's first content).
  void FlushText() {
    // Returning before m_afterCdata is touched is essential: two sections with nothing between
    // them stay adjacent, whereas even a blank between them separates them.
    if (m_text.empty()) return;
    m_afterCdata = false;
    size_t b = m_text.find_first_not_of(" \t\r\n");
    if (InFlatNode()) {
      XmlFlatNodes::Node& node = m_flat->m_nodes[m_flatNode];
      // Later texts of the same flat node are dropped. From "  12.5\r\n", b is 2 and e is 5, so
      // the four characters "12.5" are stored.
      if (b != std::string::npos && !node.hasText) {
        size_t e = m_text.find_last_not_of(" \t\r\n");
        const uint32_t at = m_flat->Store(m_text.data() + b, e + 1 - b);
        m_flat->m_nodes[m_flatNode].text = at;
        m_flat->m_nodes[m_flatNode].hasText = true;
      }
    } else if (b != std::string::npos && m_current) {
      size_t e = m_text.find_last_not_of(" \t\r\n");
      // The number of children read so far becomes the position, which lets Export put the text
      // back between the same elements.
      m_current->AddStoredContent(EncodeAll(m_text.data() + b, e + 1 - b), m_current->GetElementCount());
    }
    m_text.clear();
  }

  static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* self = static_cast<XmlParser*>(data);
    // The pending text precedes this tag and belongs to the element still current, so it must be
    // flushed before anything below changes m_current or m_flatNode.
    self->FlushText();
    self->m_afterCdata = false;
    // Flat nodes count as levels too. The root is level 1, so the 257th level is refused.
    if (++self->m_depth > kMaxXmlDepth) {
      self->Stop("Document XML trop profond : plus de 256 niveaux d'éléments"_w);
      return;
    }
    // Inside a list everything becomes a flat node, and the list test is not asked again for
    // nested elements.
    if (self->m_flat) {
      self->m_flatNode = self->m_flat->Add(self->m_flatNode, name, attributes);
      return;
    }
    auto* element = new XmlElement(XmlElement::Raw{}, self->m_current,
                                   EncodeAll(name, std::strlen(name)));
    for (int i = 0; attributes[i]; i += 2)
      element->AddStoredVariable(EncodeAll(attributes[i], std::strlen(attributes[i])),
                                 EncodeAll(attributes[i + 1], std::strlen(attributes[i + 1])));
    if (self->m_current)
      self->m_current->AddElement(element);
    else
      self->m_root = element;
    self->m_current = element;
    // Asked after the attributes and the parent link are in place, so the test can use both; the
    // children are not read yet.
    if (self->m_isList && self->m_isList(*element)) {
      element->m_flat.reset(new XmlFlatNodes);
      self->m_flat = element->m_flat.get();
      self->m_flatNode = 0;
    }
  }

  static void OnEnd(void* data, const XML_Char*) {
    auto* self = static_cast<XmlParser*>(data);
    self->FlushText();
    self->m_afterCdata = false;
    --self->m_depth;
    if (self->InFlatNode()) {
      // A list with an entry holding one field moves m_flatNode 0, 1, 2 and back to 0. At 0, the
      // next end tag is the list element's own and goes on to the lines below.
      self->m_flatNode = self->m_flat->m_nodes[self->m_flatNode].parent;
      return;
    }
    self->m_flat = nullptr;
    if (self->m_current) self->m_current = self->m_current->GetParent();
  }

  // Expat may deliver one run of text in several calls, so the pieces are gathered until the next
  // markup.
  static void OnText(void* data, const XML_Char* s, int len) {
    auto* self = static_cast<XmlParser*>(data);
    if (self->m_inCdata)
      self->m_cdata.append(s, len);
    else
      self->m_text.append(s, len);
  }

  void AddComment(const CString& text) {
    // Text before the comment becomes a content of its own, so "ab<!--c-->de" gives two contents.
    FlushText();
    m_afterCdata = false;
    // A flat node keeps no comment, as a list entry has no use for one.
    if (InFlatNode()) return;
    if (m_current)
      m_current->AddComment(text, m_current->GetElementCount());
    else
      m_header->AddComment(text, m_root ? 1 : 0);
  }

  static void OnComment(void* data, const XML_Char* text) {
    static_cast<XmlParser*>(data)->AddComment(CString(text));
  }

  static void OnInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    // A processing instruction is kept as a comment made of its target and data, and is written
    // back as a comment.
    CString t(target);
    if (text && *text) {
      t += ' ';
      t += text;
    }
    static_cast<XmlParser*>(data)->AddComment(t);
  }

  static void OnCdataStart(void* data) {
    auto* self = static_cast<XmlParser*>(data);
    self->FlushText();
    self->m_inCdata = true;
    self->m_cdata.clear();
  }

  static void OnCdataEnd(void* data) {
    auto* self = static_cast<XmlParser*>(data);
    self->m_inCdata = false;
    // In a flat node the section is not kept.
    XmlElement* e = self->InFlatNode() ? nullptr : self->m_current;
    // Sections that follow one another directly are one text that the
    // writer split around a "]]>".
    if (e && self->m_afterCdata && e->GetCDataCount() > 0)
      e->GetCData(e->GetCDataCount() - 1)->m_text += self->m_cdata.c_str();
    else if (e)
      e->AddCData(self->m_cdata.c_str(), e->GetElementCount());
    // Set after a joined section too, so a text split in three or more pieces is rebuilt whole.
    // Any tag, comment or text in between clears it.
    self->m_afterCdata = true;
    self->m_cdata.clear();
  }

  // No document type: its entities could expand without end or read files.
  static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<XmlParser*>(data)->Stop(
        "Document XML refusé : les déclarations de type de document (DOCTYPE) ne sont pas acceptées"_w);
  }
  static void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<XmlParser*>(data)->Stop("Document XML refusé : les entités ne sont pas acceptées"_w);
  }

  // The system's own code page, which expat does not know by itself.
  static int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    CString n(name);
    // Expat asks here for an encoding it does not support itself; an error answer makes the parse
    // fail.
    if (n.CompareNoCase("windows-1252") != 0 && n.CompareNoCase("cp1252") != 0) return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b) {
      char32_t cp = cp1252::ToCodePoint(static_cast<unsigned char>(b));
      info->map[b] = static_cast<int>(cp);
    }
    info->data = nullptr;
    // Each byte maps to a single code point, so no conversion function for longer sequences is
    // needed.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  XML_Parser m_parser = nullptr;
  XmlHeader* m_header;
  // Owned by the parser until Run hands it over.
  XmlElement* m_root = nullptr;
  // Null before the root and after its end, which is how AddComment recognises a header comment.
  // During a list it stays on the list element.
  XmlElement* m_current = nullptr;
  int m_depth = 0;
  std::string m_text;
  std::string m_cdata;
  bool m_inCdata = false;
  bool m_afterCdata = false;
  bool (*m_isList)(const XmlElement&);
  XmlFlatNodes* m_flat = nullptr;  // the nodes of the list being read, owned by its element
  int m_flatNode = -1;
  CString m_error;
};

// ---------------------------------------------------------------- document

XmlDocument::XmlDocument(const char* path) { Load(path); }
XmlDocument::~XmlDocument() { Clear(); }

// The list test given to SetFlatLists is kept, so it still applies to the next load.
void XmlDocument::Clear() {
  delete m_header;
  m_header = nullptr;
  delete m_root;
  m_root = nullptr;
  m_fileName.Empty();
  m_hasFileName = false;
  m_error.Empty();
}

void XmlDocument::SetRootElement(XmlElement* root) {
  // Setting the present root again must do nothing, or it would be deleted and then kept.
  if (root == m_root) return;
  // The whole old tree goes, so the new root must not still be one of its descendants.
  delete m_root;
  m_root = root;
  if (m_root) m_root->m_parent = nullptr;
}

void XmlDocument::SetHeader(XmlHeader* header) {
  if (header == m_header) return;
  delete m_header;
  m_header = header;
}

void XmlDocument::Load(const char* path) {
  Clear();
  // The path is recorded before reading, so a file that does not exist yet can be created by Save.
  // GetError stays empty in that case.
  m_fileName = path ? path : "";
  m_hasFileName = path != nullptr;
  std::string bytes;
  if (!path || !Files::ReadAll(m_fileName, bytes)) {
    m_header = new XmlHeader(kDefaultDeclaration);
    m_root = new XmlElement(nullptr, "root");
    return;
  }
  Parse(bytes);
}

void XmlDocument::LoadText(const std::string& bytes) {
  Clear();
  Parse(bytes);
}

void XmlDocument::Parse(const std::string& input) {
  bool forceUtf8 = false;
  std::string converted;
  const std::string* text = &input;
  if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFF &&
      static_cast<unsigned char>(input[1]) == 0xFE) {
    converted = Utf16ToUtf8(input, false);
  } else if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFE &&
             static_cast<unsigned char>(input[1]) == 0xFF) {
    converted = Utf16ToUtf8(input, true);
  }
  if (!converted.empty()) {
    text = &converted;
    forceUtf8 = true;
  }

  // The declaration as the file has it.
  size_t start = text->compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  size_t declEnd = std::string::npos;
  if (text->compare(start, 5, "<?xml") == 0) declEnd = text->find("?>", start);
  if (declEnd != std::string::npos) {
    m_header = new XmlHeader(text->substr(start, declEnd + 2 - start).c_str());
  } else {
    m_header = new XmlHeader(kDefaultDeclaration);
    // With the path forgotten, Save without an argument answers false and cannot overwrite the
    // file that was read.
    m_hasFileName = false;
    m_fileName.Empty();
  }
  // The search starts after the declaration, whose own "<" would otherwise count. Without any
  // markup the result is an empty root, not an error.
  if (text->find('<', declEnd == std::string::npos ? start : declEnd + 2) == std::string::npos) {
    m_root = new XmlElement(nullptr, "root");
    m_hasFileName = false;
    m_fileName.Empty();
    return;
  }
  // The header must exist by now, because the parser adds comments to it. When the parse fails,
  // the header stays and the root is null.
  XmlParser parser(m_header, m_isList);
  m_root = parser.Run(*text, forceUtf8, m_error);
}

bool XmlDocument::Save(const char* path) {
  CString target;
  if (path)
    target = path;
  else if (m_hasFileName)
    target = m_fileName;
  else
    return false;
  if (target.IsEmpty()) return false;
  if (!m_header) m_header = new XmlHeader(kDefaultDeclaration);
  // The texts in memory are UTF-8, so a declaration read from a file in another encoding would
  // misdescribe the output.
  m_header->SetEncoding("UTF-8");
  std::string out;
  XmlElement::ExportDocument(m_header, m_root, out);
  return Files::WriteAll(target, out);
}
