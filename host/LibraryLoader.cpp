/*
 * Opens a shared library with dlopen and turns nine of its exported C names into callable function
 * pointers. Load first drops what an earlier Load held, then opens the file and looks up each name
 * with Find. One missing name unloads the library again, so the object ends with all its pointers
 * set or all null. Unload may be repeated, since it nulls the handle.
 */
#include "host/LibraryLoader.h"

#include <dlfcn.h>

namespace {

template <class F>
bool Find(void* handle, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(dlsym(handle, name));
  if (!function && error.empty()) error = std::string("the library has no function ") + name;
  return function != nullptr;
}

}  // namespace

bool NivaloLibrary::Load(const std::string& path, std::string& error) {
  Unload();
  error.clear();
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = dlerror();
    error = why ? why : "cannot load " + path;
    return false;
  }
  bool ok = Find(m_handle, "connectMySQL", connectMySQL, error);
  // Find stands before && so the lookup runs even after a miss; error keeps the first missing
  // name.
  ok = Find(m_handle, "connectSQLite", connectSQLite, error) && ok;
  ok = Find(m_handle, "connectODBC", connectODBC, error) && ok;
  ok = Find(m_handle, "connectWebVSN", connectWebVSN, error) && ok;
  ok = Find(m_handle, "connectWebKLE", connectWebKLE, error) && ok;
  ok = Find(m_handle, "connectWebPrivateKLE", connectWebPrivateKLE, error) && ok;
  ok = Find(m_handle, "connectWebVSN_ODBC", connectWebVSN_ODBC, error) && ok;
  ok = Find(m_handle, "connectWebKLE_ODBC", connectWebKLE_ODBC, error) && ok;
  ok = Find(m_handle, "connectWebPrivateKLE_ODBC", connectWebPrivateKLE_ODBC, error) && ok;
  if (!ok) Unload();
  return ok;
}

void NivaloLibrary::Unload() {
  if (m_handle) dlclose(m_handle);
  m_handle = nullptr;
  connectMySQL = nullptr;
  connectSQLite = nullptr;
  connectODBC = nullptr;
  connectWebVSN = nullptr;
  connectWebKLE = nullptr;
  connectWebPrivateKLE = nullptr;
  connectWebVSN_ODBC = nullptr;
  connectWebKLE_ODBC = nullptr;
  connectWebPrivateKLE_ODBC = nullptr;
}

bool NivaloLibrary::IsMapped(const std::string& path) {
  // RTLD_NOLOAD maps nothing, but a handle it returns counts as a reference, hence the dlclose.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}
