// The common object base with its run-time class, as the system's classes
// expect it (IsKindOf, RUNTIME_CLASS, dynamic creation).
#pragma once

// Gives each class one static descriptor linked to its base's descriptor, so type tests and
// creation work at run time. The DECLARE macros go in the class body and the matching IMPLEMENT
// macros in one source file.
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  const CRuntimeClass* m_pBaseClass;
  CObject* (*m_pfnCreateObject)();

  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // Null for classes declared without dynamic creation.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

class CArchive;

// The constructors and assignment are protected, so a plain CObject can't be built or copied on
// its own, only as part of a derived object.
class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive&) {}
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

// Leaves the access level at public, so members written after it are public until another
// specifier.
#define DECLARE_DYNAMIC(cls)                                  \
 public:                                                     \
  static const CRuntimeClass class##cls;                     \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();

// The base is stored by address, so descriptors in different source files don't depend on each
// other's initialization order.
#define IMPLEMENT_DYNAMIC(cls, base)                                                      \
  const CRuntimeClass cls::class##cls = {#cls, sizeof(cls), RUNTIME_CLASS(base), nullptr}; \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// The class needs a default constructor. The object comes from new, and the caller owns it.
#define IMPLEMENT_DYNCREATE(cls, base)                                                          \
  CObject* cls::CreateObject() { return new cls; }                                             \
  const CRuntimeClass cls::class##cls = {#cls, sizeof(cls), RUNTIME_CLASS(base), cls::CreateObject}; \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }
