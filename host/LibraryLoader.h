// The library as a host sees it: a file loaded with dlopen whose exported C
// functions are found by name. Nothing of the library's C++ is reachable.
#pragma once

#include <string>

#include "app/Exports.h"

class NivaloLibrary {
 public:
  NivaloLibrary() = default;
  ~NivaloLibrary() { Unload(); }
  NivaloLibrary(const NivaloLibrary&) = delete;
  NivaloLibrary& operator=(const NivaloLibrary&) = delete;

  // Loads the file and finds the connect functions; false, with the reason,
  // when the file cannot be loaded or lacks one of them.
  bool Load(const std::string& path, std::string& error);
  // Unloads the library: its objects are released. The host closes its own
  // database connections first, since the library has put its SQL
  // functions on them.
  void Unload();
  bool IsLoaded() const { return m_handle != nullptr; }
  // Whether the file is still mapped in the process (after Unload: false
  // when it was really unloaded).
  static bool IsMapped(const std::string& path);

  decltype(&::connectMySQL) connectMySQL = nullptr;
  decltype(&::connectSQLite) connectSQLite = nullptr;
  decltype(&::connectODBC) connectODBC = nullptr;
  decltype(&::connectWebVSN) connectWebVSN = nullptr;
  decltype(&::connectWebKLE) connectWebKLE = nullptr;
  decltype(&::connectWebPrivateKLE) connectWebPrivateKLE = nullptr;
  decltype(&::connectWebVSN_ODBC) connectWebVSN_ODBC = nullptr;
  decltype(&::connectWebKLE_ODBC) connectWebKLE_ODBC = nullptr;
  decltype(&::connectWebPrivateKLE_ODBC) connectWebPrivateKLE_ODBC = nullptr;

 private:
  void* m_handle = nullptr;
};
