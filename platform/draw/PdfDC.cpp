#include "platform/draw/PdfDC.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"
#include "platform/cp1252.h"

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
  if (m_target) Close();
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

static cairo_status_t WritePdfChunk(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<CPdfDC*>(closure)->WriteChunk(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool CPdfDC::Open(const CString& path) {
  if (m_target) Close();
  m_error.Empty();
  m_writeFailed = false;
  m_pages = 0;
  m_path = Paths::ForWriting(path);
  m_file = std::fopen(m_path.c_str(), "wb");
  if (!m_file) {
    Fail(CString("création impossible : "_w) + std::strerror(errno));
    return false;
  }
  // The size is set again by each page.
  m_target = cairo_pdf_surface_create_for_stream(&WritePdfChunk, this, 595.0, 842.0);
  if (cairo_surface_status(m_target) != CAIRO_STATUS_SUCCESS) {
    Fail(cairo_status_to_string(cairo_surface_status(m_target)));
    cairo_surface_destroy(m_target);
    m_target = nullptr;
    std::fclose(m_file);
    m_file = nullptr;
    RemovePartialFile(m_path);
    return false;
  }
  cairo_pdf_surface_restrict_to_version(m_target, CAIRO_PDF_VERSION_1_5);
  return true;
}

void CPdfDC::StartPage(double widthPoints, double heightPoints) {
  if (!m_target) return;
  if (m_inPage) EndPage();
  DropKept();
  cairo_pdf_surface_set_size(m_target, widthPoints, heightPoints);
  m_inPage = true;
}

void CPdfDC::EndPage() {
  if (!m_target || !m_inPage) return;
  DropKept();
  cairo_surface_show_page(m_target);
  m_inPage = false;
  ++m_pages;
}

bool CPdfDC::Close() {
  if (!m_target) return false;
  if (m_inPage) EndPage();
  DropKept();
  cairo_surface_finish(m_target);
  const cairo_status_t status = cairo_surface_status(m_target);
  cairo_surface_destroy(m_target);
  m_target = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) Fail(cairo_status_to_string(status));
  if (std::fflush(m_file) != 0 || std::ferror(m_file)) Fail(CString("écriture impossible : "_w) + std::strerror(errno));
  if (std::fclose(m_file) != 0) Fail(CString("écriture impossible : "_w) + std::strerror(errno));
  m_file = nullptr;
  if (!m_error.IsEmpty()) {
    RemovePartialFile(m_path);
    return false;
  }
  return true;
}
