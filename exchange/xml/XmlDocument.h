// The system's XML document model: a file read into a tree of elements held
// in memory, inspected and changed, and written back. Every XML file of the
// system goes through it (the FIS results, the federation lists, the
// ski-school competitions, the scripts' xml library).
//
// Texts are bytes: the model hands out UTF-8 (whatever the file's encoding
// was) and expects UTF-8; the callers convert to and from Windows-1252.
//
// Element names, attribute names and values and contents are held in their
// stored (encoded) form, with the entity references of XML; the accessors
// decode them unless asked for the stored form. Comment and CDATA texts are
// held as they are.
//
// Files are parsed by expat. A document type declaration is refused (so no
// entity is ever expanded, and no external resource is read), nesting is
// limited to kMaxXmlDepth levels, and malformed markup leaves the document
// without a root, with the reason in GetError(). Writing keeps the output
// well-formed whatever the texts hold: a CDATA text holding "]]>" is split
// into two sections, and "--" in a comment is written "- -".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"

class XmlElement;

// Deepest nesting of elements a file may have.
inline constexpr int kMaxXmlDepth = 256;

// One attribute (the scripts call attributes variables).
class XmlVariable {
 public:
  XmlVariable(XmlElement* owner, const CString& storedName, const CString& storedValue)
      : m_name(storedName), m_value(storedValue), m_owner(owner) {}

  // The name, decoded unless stored is true.
  CString GetName(bool stored = false) const;
  // The value, decoded unless stored is true.
  CString GetElementName(bool stored = false) const;
  XmlElement* GetOwner() const { return m_owner; }

 private:
  friend class XmlElement;
  CString m_name;
  CString m_value;
  XmlElement* m_owner;
};

// One piece of text content; `position` is the number of child elements of
// its owner that precede it.
class XmlContent {
 public:
  XmlContent(XmlElement* owner, const CString& storedText, int position)
      : m_owner(owner), m_text(storedText), m_position(position) {}
  // The text, decoded unless stored is true.
  CString GetElementName(bool stored = false) const;
  XmlElement* GetOwner() const { return m_owner; }
  int GetPosition() const { return m_position; }

 private:
  XmlElement* m_owner;
  CString m_text;
  int m_position;
};

// One comment or one CDATA section, held unchanged. A header comment has
// no owner and position 0 before the root, 1 after it.
class XmlComment {
 public:
  XmlComment(XmlElement* owner, const CString& text, int position)
      : m_owner(owner), m_text(text), m_position(position) {}
  const CString& GetText() const { return m_text; }
  XmlElement* GetOwner() const { return m_owner; }
  int GetPosition() const { return m_position; }

 private:
  friend class XmlParser;
  XmlElement* m_owner;
  CString m_text;
  int m_position;
};

// The declaration line and the comments outside the root element.
class XmlHeader {
 public:
  explicit XmlHeader(const char* declaration);
  ~XmlHeader();
  XmlHeader(const XmlHeader&) = delete;
  XmlHeader& operator=(const XmlHeader&) = delete;

  // The declaration becomes
  // <?xml version="1.0" encoding="name" standalone="yes" ?>.
  void SetEncoding(const char* name);
  const CString& GetDeclaration() const { return m_declaration; }
  void AddComment(const CString& text, int position);
  int GetCommentCount() const { return static_cast<int>(m_comments.size()); }
  XmlComment* GetComment(int i) const;
  bool IntegrityTest() const;

 private:
  CString m_declaration;
  std::vector<XmlComment*> m_comments;
};

// The descendants of one element kept flat instead of as tree elements, for
// the long lists of an import (thousands of entries of a few fields, read
// once): names, attribute values and texts as the parser gave them
// (decoded UTF-8) in one buffer. Node 0 is the element itself.
class XmlFlatNodes {
 public:
  // The node's first child, then the next one; -1 after the last.
  int FirstChild(int node) const { return m_nodes[node].firstChild; }
  int Next(int node) const { return m_nodes[node].next; }
  // The first direct child named so regardless of case; -1 without one.
  int FindChild(int node, const char* name) const;
  const char* Name(int node) const { return m_text.data() + m_nodes[node].name; }
  // The node's first text, trimmed as the tree keeps a content; "" without one.
  const char* Text(int node) const { return m_text.data() + m_nodes[node].text; }
  // The value of the attribute named exactly so; null without one.
  const char* Attribute(int node, const char* name) const;

 private:
  friend class XmlParser;
  struct Node {
    int parent = -1, firstChild = -1, lastChild = -1, next = -1;
    uint32_t name = 0, text = 0, attributes = 0, attributeCount = 0;
    bool hasText = false;
  };
  XmlFlatNodes();
  uint32_t Store(const char* text, size_t length);
  int Add(int parent, const char* name, const char** attributes);

  std::vector<Node> m_nodes;
  std::vector<uint32_t> m_attributes;  // name and value offsets, by pairs
  std::string m_text;                  // every string, each ended by a null
};

class XmlElement {
 public:
  // An element whose name and attributes are read from the tag text (a
  // plain name is a tag text): the name runs to the first blank, tab, line
  // end, "/", ">" or double quote; then attributes name="value", separated
  // by blanks or tabs, are read up to ">", "/" or the end. The parent link
  // is set, but the element is not yet in the parent's children.
  XmlElement(XmlElement* parent, const char* tagText);
  ~XmlElement();
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  // The name, decoded unless stored is true.
  CString GetElementName(bool stored = false) const;
  XmlElement* GetParent() const { return m_parent; }

  // Appends the child as the last element and makes this its parent.
  void AddElement(XmlElement* child);
  // The element itself when it is a direct child of this one, else null.
  XmlElement* FindElement(XmlElement* element) const;
  // The first direct child named `name` regardless of case; with create, a
  // new last child of that name when there is none.
  XmlElement* FindElementZ(const char* name, bool create = false);
  // The first attribute named `name` exactly; with create, a new last
  // attribute of that name and an empty value when there is none.
  XmlVariable* FindVariableZ(const char* name, bool create = false);
  // The value of the attribute named `name`, decoded; empty when absent.
  CString GetVariable(const char* name) const;

  // Append an attribute, a content (both encoded on entry) or a CDATA
  // section (held as it is); they answer the new count.
  int AddVariable(const char* name, const char* value);
  int AddContent(const char* text);
  int AddCData(const char* text, int position);

  // Item i destroyed and the later ones moved down; an index out of range
  // changes nothing. They answer the new count.
  int RemoveElement(int i);
  int RemoveVariable(int i);
  int RemoveContent(int i);
  int RemoveAllElements();
  int RemoveAllVariables();
  void RemoveAllContents();

  int GetElementCount() const { return static_cast<int>(m_children.size()); }
  int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
  int GetCommentCount() const { return static_cast<int>(m_comments.size()); }
  int GetContentCount() const { return static_cast<int>(m_contents.size()); }
  int GetCDataCount() const { return static_cast<int>(m_cdata.size()); }
  // Item i, null out of range.
  XmlElement* GetElement(int i) const;
  XmlVariable* GetVariableAt(int i) const;
  XmlComment* GetComment(int i) const;
  XmlContent* GetContent(int i) const;
  XmlComment* GetCData(int i) const;

  bool IntegrityTest() const;

  // The children read flat (see XmlDocument::SetFlatLists); null when they
  // are tree elements.
  const XmlFlatNodes* GetFlatNodes() const { return m_flat.get(); }

  // Writes the whole document text (declaration, header comments, root)
  // to the string; the root may be null.
  static void ExportDocument(const XmlHeader* header, const XmlElement* root, std::string& out);

 private:
  friend class XmlParser;
  friend class XmlDocument;
  struct Raw {};
  // An element whose name is already in stored form (the parser's).
  XmlElement(Raw, XmlElement* parent, const CString& storedName);
  void AddStoredVariable(const CString& storedName, const CString& storedValue);
  void AddStoredContent(const CString& storedText, int position);
  void AddComment(const CString& text, int position);
  void Export(std::string& out, int depth) const;
  bool IntegrityTest(int depth) const;

  CString m_name;
  XmlElement* m_parent = nullptr;
  std::vector<XmlElement*> m_children;
  std::vector<XmlVariable*> m_variables;
  std::vector<XmlComment*> m_comments;
  std::vector<XmlContent*> m_contents;
  std::vector<XmlComment*> m_cdata;
  std::unique_ptr<XmlFlatNodes> m_flat;
};

class XmlDocument {
 public:
  XmlDocument() = default;
  // An empty document, then Load(path).
  explicit XmlDocument(const char* path);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Replaces the content by the file's. A file that cannot be opened gives
  // a new document (the default declaration and an empty root "root")
  // bound to the path, so that Save creates it. A file without
  // declaration, or without any element, forgets the path. Malformed
  // markup gives no root, with the reason in GetError().
  void Load(const char* path);
  // The same from bytes in memory; no path is remembered.
  void LoadText(const std::string& bytes);
  // The later loads keep the children of the elements that the test
  // accepts (given each new element, its parents linked) as flat nodes of
  // that element rather than as elements.
  void SetFlatLists(bool (*isList)(const XmlElement& element)) { m_isList = isList; }
  // Writes to the path, or to the document's file name without one; false
  // when there is neither or the file cannot be written. The declaration
  // is rebuilt for UTF-8 first.
  bool Save(const char* path = nullptr);
  void Clear();

  // Destroys the root and takes the element (which may be null).
  void SetRootElement(XmlElement* root);
  // Destroys the header and takes the given one.
  void SetHeader(XmlHeader* header);

  XmlElement* GetRootElement() const { return m_root; }
  XmlHeader* GetHeader() const { return m_header; }
  const CString& GetFileName() const { return m_fileName; }
  bool HasFileName() const { return m_hasFileName; }
  // Why the last load gave no root; empty otherwise.
  const CString& GetError() const { return m_error; }

 private:
  void Parse(const std::string& bytes);

  CString m_fileName;
  bool m_hasFileName = false;
  XmlHeader* m_header = nullptr;
  XmlElement* m_root = nullptr;
  CString m_error;
  bool (*m_isList)(const XmlElement& element) = nullptr;
};

// Entity encoding of a text handed in by a caller: "&", "<", ">", the
// double quote and "'" become entity references; a well-formed numeric
// character reference ("&#233;", "&#xE9;") passes unchanged. Control
// characters that XML cannot hold become blanks.
CString XmlEncodeText(const char* text);
// The same encoding appended to out; with fromAnsi the text is Windows-1252
// and is converted to UTF-8 in the same pass.
void AppendXmlEncoded(std::string& out, const char* text, bool fromAnsi);
// A CDATA section of the text as a document writes it ("]]>" split between
// two sections).
void AppendXmlCData(std::string& out, const char* text);
// Decoding of a stored text: the five entities and numeric references
// (as UTF-8). Any other "&" leaves the whole text as it is stored.
CString XmlDecodeText(const char* stored);
