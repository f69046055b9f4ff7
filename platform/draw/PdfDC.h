// A device context that writes its drawing as a PDF file: the same drawing
// calls as the screen and the PNG pictures, with the fonts embedded. The context's pixels are given at a resolution
// of its own (LOGPIXELSX), so a page drawn at a printer's resolution and a
// page drawn at the screen's come out the same size on paper.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/draw/DC.h"

class KeptFile;
class PdfWriter;

class CPdfDC : public CDC {
 public:
  // Pixels per inch of the drawing calls.
  explicit CPdfDC(int pixelsPerInch = kScreenPixelsPerInch);
  ~CPdfDC() override;

  // Creates the file; false (with the reason in GetError) when it cannot be.
  bool Open(const CString& path);
  // Pages are sized in points (1/72 inch) before anything is drawn on them.
  void StartPage(double widthPoints, double heightPoints);
  void EndPage();
  // Finishes the file and puts it under its name; false when anything could
  // not be written, and the file of that name is then left as it was.
  bool Close();
  const CString& GetError() const { return m_error; }
  int GetPageCount() const { return m_pages; }
  // Writes a chunk of the file; false once anything failed.
  bool WriteChunk(const unsigned char* data, unsigned int length);

 private:
  void Fail(const CString& reason);
  std::unique_ptr<PdfWriter> m_writer;
  std::unique_ptr<KeptFile> m_file;
  CString m_error;
  bool m_inPage = false;
  bool m_writeFailed = false;
  int m_pages = 0;
};
