// XML files as another program or a server sent them: the input is the
// file. The document model parses it (expat beneath, no document type, a
// depth limit); what it read is written, and the text written must read
// again into a document, which writes the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlDocument doc;
  doc.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  XmlElement* root = doc.GetRootElement();
  if (!root) return 0;
  root->IntegrityTest();
  doc.GetHeader()->SetEncoding("UTF-8");
  std::string first;
  XmlElement::ExportDocument(doc.GetHeader(), root, first);
  XmlDocument again;
  again.LoadText(first);
  if (!again.GetRootElement()) std::abort();
  again.GetHeader()->SetEncoding("UTF-8");
  std::string second;
  XmlElement::ExportDocument(again.GetHeader(), again.GetRootElement(), second);
  if (second != first) std::abort();
  return 0;
}
