/*
 * Words a file error from its path and errno, a zero errno giving "erreur", and throws each of the
 * platform's exceptions by value.
 */
#include "Exceptions.h"

#include <cstring>

CString CFileException::GetErrorMessage() const {
  CString s;
  s.Format("Fichier %s : %s", m_path.GetString(), m_errno ? std::strerror(m_errno) : "erreur");
  return s;
}

void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowFileException(const CString& path, int errnoValue) { throw CFileException(path, errnoValue); }
