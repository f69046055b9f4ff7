// The platform's exceptions. They are thrown by value and caught by reference.
#pragma once

#include "CObject.h"
#include "CString.h"

class CException : public CObject {
 public:
  // The text that the platform would show for this error.
  virtual CString GetErrorMessage() const { return "Erreur inconnue"; }
};

// Raised for a row, column or index out of range, as the platform's arrays do.
class CInvalidArgException : public CException {
 public:
  CString GetErrorMessage() const override { return "Argument invalide"; }
};

class CMemoryException : public CException {
 public:
  CString GetErrorMessage() const override { return "Mémoire insuffisante"_w; }
};

// A file that cannot be opened, read or written; carries the path.
class CFileException : public CException {
 public:
  explicit CFileException(CString path = CString(), int errnoValue = 0)
      : m_path(std::move(path)), m_errno(errnoValue) {}
  CString GetErrorMessage() const override;
  CString m_path;
  int m_errno;
};

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(const CString& path, int errnoValue);
