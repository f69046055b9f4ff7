/*
 * Holds back the end of a start tag until the element gets content, so attributes can still be
 * added and an element closed at once becomes a self-closing tag. m_inTag marks that pending end,
 * and m_open stacks the names still to be closed.
 */
#include "exchange/xml/XmlWriter.h"

#include "exchange/xml/XmlDocument.h"

void XmlWriter::Declaration() {
  XmlHeader header("");
  header.SetEncoding("UTF-8");
  m_out += header.GetDeclaration().str();
  m_out += "\r\n";
}

void XmlWriter::Body() {
  if (!m_inTag) return;
  m_out += '>';
  m_inTag = false;
}

void XmlWriter::Open(const char* name) {
  Body();
  m_out += "\n<";
  m_out += name;
  m_open.emplace_back(name);
  m_inTag = true;
}

void XmlWriter::Attribute(const char* name, const char* ansiValue) {
  m_out += ' ';
  AppendXmlEncoded(m_out, name, false);
  m_out += "=\"";
  AppendXmlEncoded(m_out, ansiValue, true);
  m_out += '"';
}

void XmlWriter::Text(const char* ansi) {
  Body();
  AppendXmlEncoded(m_out, ansi, true);
}

void XmlWriter::CData(const char* utf8) {
  Body();
  AppendXmlCData(m_out, utf8);
}

void XmlWriter::Close() {
  // A Close with nothing open writes nothing.
  if (m_open.empty()) return;
  if (m_inTag) {
    m_out += "/>";
    m_inTag = false;
  } else {
    m_out += "</";
    m_out += m_open.back();
    m_out += '>';
  }
  m_open.pop_back();
}
