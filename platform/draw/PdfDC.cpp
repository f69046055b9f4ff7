/*
 * Carries one PDF document from opening to commit. Drawing goes to a PdfWriter, whose finished
 * bytes come back through a callback to WriteChunk and on into a KeptFile's stream. Pages are
 * bracketed by StartPage and EndPage between Open and Close, and a step called early first ends
 * whatever is still open. The first failure recorded is the one GetError reports, and Close
 * commits the file only while none is recorded.
 */
#include "platform/draw/PdfDC.h"

#include <cerrno>
#include <cstring>

#include "platform/KeptFile.h"
#include "platform/cp1252.h"
#include "platform/draw/PdfWriter.h"

CPdfDC::CPdfDC(int pixelsPerInch) {
  m_pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : kScreenPixelsPerInch;
  // Points per pixel: 0.75 at 96 pixels per inch.
  m_targetScale = 72.0 / m_pixelsPerInch;
  SetPrinting(true);
}

CPdfDC::~CPdfDC() {
  if (m_writer) Close();
}

void CPdfDC::Fail(const CString& reason) {
  if (m_error.IsEmpty()) m_error = reason;
}

bool CPdfDC::WriteChunk(const unsigned char* data, unsigned int length) {
  if (m_writeFailed) return false;
  if (std::fwrite(data, 1, length, m_file->Stream()) != length) {
    m_writeFailed = true;
    Fail(CString("écriture impossible : "_w) + std::strerror(errno));
    return false;
  }
  return true;
}

bool CPdfDC::Open(const CString& path) {
  if (m_writer) Close();
  m_error.Empty();
  m_writeFailed = false;
  m_pages = 0;
  m_file = std::make_unique<KeptFile>(path);
  if (!m_file->IsOpen()) {
    Fail(m_file->Error());
    m_file.reset();
    return false;
  }
  m_writer = std::make_unique<PdfWriter>([this](const char* data, size_t length) {
    return WriteChunk(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned int>(length));
  });
  m_page = m_writer.get();
  return true;
}

void CPdfDC::StartPage(double widthPoints, double heightPoints) {
  if (!m_writer) return;
  if (m_inPage) EndPage();
  DropKept();
  m_writer->BeginPage(widthPoints, heightPoints);
  m_inPage = true;
}

void CPdfDC::EndPage() {
  if (!m_writer || !m_inPage) return;
  DropKept();
  m_writer->EndPage();
  m_inPage = false;
  ++m_pages;
}

bool CPdfDC::Close() {
  if (!m_writer) return false;
  if (m_inPage) EndPage();
  DropKept();
  std::string reason;
  if (!m_writer->Finish(reason)) Fail(cp1252::FromUtf8(reason).c_str());
  m_page = nullptr;
  // The writer goes before the file, because its sink writes into the file's stream.
  m_writer.reset();
  if (m_error.IsEmpty() && !m_file->Commit()) Fail(m_file->Error());
  m_file.reset();
  return m_error.IsEmpty();
}
