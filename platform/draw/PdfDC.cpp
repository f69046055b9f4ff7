#include "platform/draw/PdfDC.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/PdfWriter.h"

// Only a regular file is removed: a device or anything else named as the
// output stays as it was.
static void RemovePartialFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
}

CPdfDC::CPdfDC(int pixelsPerInch) {
  m_pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : kScreenPixelsPerInch;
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
  if (std::fwrite(data, 1, length, m_file) != length) {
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
  m_path = Paths::ForWriting(path);
  m_file = std::fopen(m_path.c_str(), "wb");
  if (!m_file) {
    Fail(CString("création impossible : "_w) + std::strerror(errno));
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
  m_writer.reset();
  if (std::fflush(m_file) != 0 || std::ferror(m_file)) Fail(CString("écriture impossible : "_w) + std::strerror(errno));
  if (std::fclose(m_file) != 0) Fail(CString("écriture impossible : "_w) + std::strerror(errno));
  m_file = nullptr;
  if (!m_error.IsEmpty()) {
    RemovePartialFile(m_path);
    return false;
  }
  return true;
}
