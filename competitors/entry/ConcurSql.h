// What the entry dialog's files share to write their statements: numbers and
// quoted texts in SQL, and which engine the dialog is working on.
#pragma once

#include "platform/CString.h"
#include "sql/SqlData.h"
#include "sql/registry/SqlDriver.h"

namespace concur_sql {

inline CString Int(long n) {
  CString text;
  text.Format("%-ld", n);
  return text;
}

inline CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

inline bool IsCloudVsn() {
  CSqlEngine* e = theSqlDriver.GetCurrentEngine();
  return e && e == theSqlDriver.GetCloudVsn();
}
inline bool IsCloudKle() {
  CSqlEngine* e = theSqlDriver.GetCurrentEngine();
  return e && e == theSqlDriver.GetCloudKle();
}
inline bool IsLocal() {
  CSqlEngine* e = theSqlDriver.GetCurrentEngine();
  return !e || e == theSqlDriver.GetLocalEngine();
}

}  // namespace concur_sql
