// The platform's arrays and maps. Index errors raise CInvalidArgException,
// as the system's callers expect (getters of records, SetAt, RemoveAt).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "Exceptions.h"

template <class T>
class CArrayOf : public CObject {
 public:
  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }
  void SetSize(int n) { m_data.resize(n > 0 ? n : 0); }

  const T& GetAt(int i) const { Check(i); return m_data[i]; }
  T& GetAt(int i) { Check(i); return m_data[i]; }
  T& ElementAt(int i) { Check(i); return m_data[i]; }
  const T& operator[](int i) const { return GetAt(i); }
  T& operator[](int i) { return GetAt(i); }
  void SetAt(int i, const T& v) { Check(i); m_data[i] = v; }
  void SetAtGrow(int i, const T& v) {
    if (i < 0) AfxThrowInvalidArgException();
    if (i >= GetSize()) m_data.resize(i + 1);
    m_data[i] = v;
  }
  int Add(const T& v) { m_data.push_back(v); return GetSize() - 1; }
  int Append(const CArrayOf& o) {
    int first = GetSize();
    m_data.insert(m_data.end(), o.m_data.begin(), o.m_data.end());
    return first;
  }
  void Copy(const CArrayOf& o) { m_data = o.m_data; }
  void InsertAt(int i, const T& v, int count = 1) {
    if (i < 0 || count < 0) AfxThrowInvalidArgException();
    if (i > GetSize()) m_data.resize(i);
    m_data.insert(m_data.begin() + i, count, v);
  }
  void RemoveAt(int i, int count = 1) {
    if (i < 0 || count < 0 || count > GetSize() - i) AfxThrowInvalidArgException();
    m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
  }
  void RemoveAll() { m_data.clear(); }
  T* GetData() { return m_data.data(); }
  const T* GetData() const { return m_data.data(); }

  auto begin() { return m_data.begin(); }
  auto end() { return m_data.end(); }
  auto begin() const { return m_data.begin(); }
  auto end() const { return m_data.end(); }

 protected:
  void Check(int i) const {
    if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
  }
  std::vector<T> m_data;
};

// Arrays of pointers do not own what they point to.
class CObArray : public CArrayOf<CObject*> {};
class CPtrArray : public CArrayOf<void*> {};
class CStringArray : public CArrayOf<CString> {};
class CUIntArray : public CArrayOf<unsigned int> {};
class CDWordArray : public CArrayOf<unsigned int> {};
class CWordArray : public CArrayOf<unsigned short> {};
class CByteArray : public CArrayOf<unsigned char> {};

// A typed view over an array of pointers.
template <class Base, class T>
class CTypedPtrArray : public Base {
 public:
  T GetAt(int i) const { return static_cast<T>(Base::GetAt(i)); }
  T operator[](int i) const { return GetAt(i); }
  void SetAt(int i, T v) { Base::SetAt(i, v); }
  int Add(T v) { return Base::Add(v); }
  void InsertAt(int i, T v, int count = 1) { Base::InsertAt(i, v, count); }
};

// An array that owns its objects and deletes them when they leave it.
template <class T>
class COwnedArray : public CObject {
 public:
  COwnedArray() = default;
  COwnedArray(const COwnedArray&) = delete;
  COwnedArray& operator=(const COwnedArray&) = delete;
  ~COwnedArray() override { RemoveAll(); }

  int GetSize() const { return m_items.GetSize(); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.IsEmpty(); }
  T* GetAt(int i) const { return m_items.GetAt(i); }
  T* operator[](int i) const { return GetAt(i); }
  int Add(T* p) { return m_items.Add(p); }
  // The array owns p from the call on: refused, it is deleted, not leaked.
  void InsertAt(int i, T* p) {
    try {
      m_items.InsertAt(i, p);
    } catch (...) {
      delete p;
      throw;
    }
  }
  // Deletes the object at i.
  void RemoveAt(int i) {
    T* p = m_items.GetAt(i);
    m_items.RemoveAt(i);
    delete p;
  }
  // Gives the object at i back to the caller without deleting it.
  T* Detach(int i) {
    T* p = m_items.GetAt(i);
    m_items.RemoveAt(i);
    return p;
  }
  void RemoveAll() {
    for (T* p : m_items) delete p;
    m_items.RemoveAll();
  }

 private:
  CArrayOf<T*> m_items;
};

// Maps keyed by text. Iteration follows the keys' byte order, so that every
// run walks them the same way.
template <class V>
class CMapStringTo : public CObject {
 public:
  using POSITION = typename std::map<CString, V>::const_iterator;

  int GetCount() const { return static_cast<int>(m_map.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_map.empty(); }
  bool Lookup(const char* key, V& out) const {
    auto it = m_map.find(CString(key));
    if (it == m_map.end()) return false;
    out = it->second;
    return true;
  }
  void SetAt(const char* key, const V& v) { m_map[CString(key)] = v; }
  V& operator[](const char* key) { return m_map[CString(key)]; }
  bool RemoveKey(const char* key) { return m_map.erase(CString(key)) > 0; }
  void RemoveAll() { m_map.clear(); }

  auto begin() const { return m_map.begin(); }
  auto end() const { return m_map.end(); }

 private:
  std::map<CString, V> m_map;
};

class CMapStringToPtr : public CMapStringTo<void*> {};
class CMapStringToOb : public CMapStringTo<CObject*> {};
class CMapStringToString : public CMapStringTo<CString> {};
