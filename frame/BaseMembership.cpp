// The ski-school membership database attached to the competition database
// object as a second connection.
#include <memory>

#include "frame/Base.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

struct CBase::Membership {
  std::unique_ptr<CSqlEngine> engine;
  CSqlBase tables;
};

bool CBase::AttachMembership(std::unique_ptr<CSqlEngine> engine) {
  if (!engine) return false;
  auto membership = std::make_shared<Membership>();
  engine->ReadSchema(&membership->tables);
  for (const char* name : {"Adherent", "Eleve", "Pistara_", "Pays"})
    if (!membership->tables.GetTable(name)) return false;
  membership->engine = std::move(engine);
  m_membership = std::move(membership);
  return true;
}

void CBase::DetachMembership() { m_membership.reset(); }

CSqlEngine* CBase::GetMembershipEngine() const { return m_membership ? m_membership->engine.get() : nullptr; }

CSqlTable* CBase::GetMembershipTable(const char* name) const {
  return m_membership ? m_membership->tables.GetTable(name) : nullptr;
}
