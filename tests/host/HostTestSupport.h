// What the host-side tests share: the library file, the sample on a host's
// own SQLite file, and what the library shows its user on standard error
// (it has no scripted user of its own inside a host).
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "host/SampleCompetition.h"
#include "sql/sqlite/SqlSqlite.h"

inline const char* kLibraryFile = NIVALO_LIBRARY;

// A SQLite file opened as the host opens it, with the sample or empty.
class HostSqliteFile {
 public:
  HostSqliteFile(const std::string& path, bool withSample) {
    sqlite3_open(path.c_str(), &m_db);
    if (withSample && m_db) {
      CSqlSqlite writer("SQLite");
      writer.AttachHandle(m_db);
      m_ok = sample::CreateSampleCompetition(writer);
    }
  }
  // Closed before the library is unloaded: the library puts its SQL
  // functions on the connection.
  ~HostSqliteFile() { Close(); }
  void Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
  HostSqliteFile(const HostSqliteFile&) = delete;
  HostSqliteFile& operator=(const HostSqliteFile&) = delete;
  sqlite3* handle() const { return m_db; }
  bool ok() const { return m_db && m_ok; }

 private:
  sqlite3* m_db = nullptr;
  bool m_ok = true;
};

// Standard error of the process, kept in a file while the object lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& file) : m_file(file) {
    std::fflush(stderr);
    m_saved = dup(2);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrCapture() { Stop(); }
  // What was written, in UTF-8.
  std::string Stop() {
    if (m_saved >= 0) {
      std::fflush(stderr);
      dup2(m_saved, 2);
      close(m_saved);
      m_saved = -1;
      std::ifstream in(m_file);
      std::stringstream s;
      s << in.rdbuf();
      m_text = s.str();
    }
    return m_text;
  }

 private:
  std::string m_file;
  int m_saved = -1;
  std::string m_text;
};

// How many times `part` occurs in `text`.
inline int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}
