// The xml library: the system's XML document model for scripts. Documents,
// elements, attributes and contents reach the script as typed handles; a
// node freed by the script (a removed child, a deleted document, a
// replaced root) empties its handles and those of its subtree.
#include <memory>
#include <unordered_set>

#include "exchange/xml/XmlDocument.h"
#include "lua/LuaHandles.h"
#include "lua/LuaLibraries.h"
#include "lua/LuaMachine.h"
#include "platform/Utf8Text.h"

namespace {

// A document of a script, with the file it was opened on.
struct ScriptXml : LuaOwned {
  std::unique_ptr<XmlDocument> document;
  CString file;
};

// Elements made without a parent, owned by the machine until a document
// takes one as its root.
struct LooseElement : LuaOwned {
  std::unique_ptr<XmlElement> element;
};

ScriptXml* FindDocument(CLuaVirtualMachine* vm, const XmlDocument* doc) {
  for (auto& owned : vm->m_owned)
    if (auto* x = dynamic_cast<ScriptXml*>(owned.get()); x && x->document.get() == doc) return x;
  return nullptr;
}

void CollectSubtree(const XmlElement* e, std::unordered_set<const void*>& nodes) {
  if (!e) return;
  nodes.insert(e);
  for (int i = 0; i < e->GetVariableCount(); ++i) nodes.insert(e->GetVariableAt(i));
  for (int i = 0; i < e->GetContentCount(); ++i) nodes.insert(e->GetContent(i));
  for (int i = 0; i < e->GetElementCount(); ++i) CollectSubtree(e->GetElement(i), nodes);
}

// Empties the handles of a subtree about to be destroyed.
void Forget(lua_State* L, const XmlElement* e) {
  std::unordered_set<const void*> nodes;
  CollectSubtree(e, nodes);
  InvalidateHandlesIf(L, [&nodes](const void* p) { return nodes.count(p) != 0; });
}

XmlDocument* Doc(lua_State* L, int i) {
  return static_cast<XmlDocument*>(CheckHandle(L, i, LuaHandleKind::XmlDocument, "xml document"));
}
XmlElement* Element(lua_State* L, int i) {
  return static_cast<XmlElement*>(CheckHandle(L, i, LuaHandleKind::XmlElement, "xml element"));
}
XmlVariable* Variable(lua_State* L, int i) {
  return static_cast<XmlVariable*>(CheckHandle(L, i, LuaHandleKind::XmlVariable, "xml variable"));
}
XmlContent* Content(lua_State* L, int i) {
  return static_cast<XmlContent*>(CheckHandle(L, i, LuaHandleKind::XmlContent, "xml content"));
}

void PushElement(lua_State* L, XmlElement* e) { PushHandle(L, LuaHandleKind::XmlElement, e, nullptr); }

bool Raw(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER && lua_tonumber(L, i) != 0; }

// The document holds UTF-8 and the script Windows-1252: what a script
// hands in is converted on the way in, and repaired on the way out.
CString Repaired(const CString& utf8) {
  CString out;
  RepairUtf8Text(utf8, out);
  return out;
}
CString Utf8Arg(lua_State* L, int i) { return AnsiToUtf8Text(ArgText(L, i)); }

void Count(lua_State* L, bool ok) { CheckArgs(L, ok); }
int Args(lua_State* L) { return lua_gettop(L); }

int New(lua_State* L) {
  Count(L, Args(L) == 1);
  CLuaVirtualMachine* vm = GetMachine(L);
  auto owned = std::make_unique<ScriptXml>();
  owned->file = ArgText(L, 1);
  owned->document = std::make_unique<XmlDocument>();
  owned->document->Load(owned->file);
  // An empty or unreadable file starts a new document all the same.
  if (!owned->document->GetRootElement()) {
    owned->document->LoadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root/>");
  }
  XmlDocument* doc = owned->document.get();
  vm->m_owned.push_back(std::move(owned));
  PushHandle(L, LuaHandleKind::XmlDocument, doc, doc);
  return 1;
}

int Delete(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlDocument* doc = Doc(L, 1);
  if (!doc) return 0;
  CLuaVirtualMachine* vm = GetMachine(L);
  Forget(L, doc->GetRootElement());
  InvalidateHandles(L, doc);
  for (auto it = vm->m_owned.begin(); it != vm->m_owned.end(); ++it)
    if (auto* x = dynamic_cast<ScriptXml*>(it->get()); x && x->document.get() == doc) {
      vm->m_owned.erase(it);  // never written: only xml.Save writes
      break;
    }
  return 0;
}

int GetRootElement(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlDocument* doc = Doc(L, 1);
  PushElement(L, doc ? doc->GetRootElement() : nullptr);
  return 1;
}

int GetElementName(lua_State* L) {
  Count(L, Args(L) >= 1);
  XmlElement* e = Element(L, 1);
  if (!e) lua_pushnil(L);
  else PushText(L, Repaired(e->GetElementName(Raw(L, 2))));
  return 1;
}

template <class Item, class Get>
int PushList(lua_State* L, int count, Get get, LuaHandleKind kind) {
  lua_createtable(L, count, 0);
  for (int i = 0; i < count; ++i) {
    PushHandle(L, kind, get(i), nullptr);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

int GetChildrenNum(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) lua_pushnil(L);
  else lua_pushnumber(L, e->GetElementCount());
  return 1;
}

int GetChildren(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnil(L);
    return 1;
  }
  return PushList<XmlElement>(L, e->GetElementCount(), [e](int i) { return e->GetElement(i); },
                              LuaHandleKind::XmlElement);
}

int GetContentsNum(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) lua_pushnil(L);
  else lua_pushnumber(L, e->GetContentCount());
  return 1;
}

int GetContents(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnil(L);
    return 1;
  }
  return PushList<XmlContent>(L, e->GetContentCount(), [e](int i) { return e->GetContent(i); },
                              LuaHandleKind::XmlContent);
}

int GetContentValue(lua_State* L) {
  Count(L, Args(L) >= 1);
  XmlContent* c = Content(L, 1);
  if (!c) lua_pushnil(L);
  else PushText(L, Repaired(c->GetElementName(Raw(L, 2))));
  return 1;
}

int GetVariableNum(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) lua_pushnil(L);
  else lua_pushnumber(L, e->GetVariableCount());
  return 1;
}

int GetVariables(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnil(L);
    return 1;
  }
  return PushList<XmlVariable>(L, e->GetVariableCount(), [e](int i) { return e->GetVariableAt(i); },
                               LuaHandleKind::XmlVariable);
}

int GetVariableName(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlVariable* v = Variable(L, 1);
  if (!v) lua_pushnil(L);
  else PushText(L, Repaired(v->GetName()));
  return 1;
}

int GetVariableValue(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlVariable* v = Variable(L, 1);
  if (!v) lua_pushnil(L);
  else PushText(L, Repaired(v->GetElementName()));
  return 1;
}

int FindElementZ(lua_State* L) {
  Count(L, Args(L) >= 2);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnil(L);
    return 1;
  }
  if (ToHandle(L, 2, LuaHandleKind::XmlElement)) {
    PushElement(L, e->FindElement(Element(L, 2)));
    return 1;
  }
  PushElement(L, e->FindElementZ(Utf8Arg(L, 2), Raw(L, 3)));
  return 1;
}

int FindVariableZ(lua_State* L) {
  Count(L, Args(L) >= 2);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnil(L);
    return 1;
  }
  if (ToHandle(L, 2, LuaHandleKind::XmlVariable)) {
    XmlVariable* v = Variable(L, 2);
    XmlVariable* found = nullptr;
    for (int i = 0; i < e->GetVariableCount() && !found; ++i)
      if (e->GetVariableAt(i) == v) found = v;
    PushHandle(L, LuaHandleKind::XmlVariable, found, nullptr);
    return 1;
  }
  PushHandle(L, LuaHandleKind::XmlVariable, e->FindVariableZ(Utf8Arg(L, 2), Raw(L, 3)), nullptr);
  return 1;
}

int Save(lua_State* L) {
  Count(L, Args(L) >= 1);
  XmlDocument* doc = Doc(L, 1);
  CLuaVirtualMachine* vm = GetMachine(L);
  ScriptXml* owned = doc ? FindDocument(vm, doc) : nullptr;
  if (owned && !owned->file.IsEmpty()) doc->Save(owned->file);
  return 0;
}

int IntegrityTest(lua_State* L) {
  Count(L, Args(L) == 1);
  XmlDocument* doc = Doc(L, 1);
  lua_pushboolean(L, doc && doc->GetHeader() && doc->GetHeader()->IntegrityTest() && doc->GetRootElement() &&
                         doc->GetRootElement()->IntegrityTest());
  return 1;
}

// A loose element's owner, or null when the element belongs to a tree.
std::vector<std::unique_ptr<LuaOwned>>::iterator FindLoose(CLuaVirtualMachine* vm, const XmlElement* e) {
  for (auto it = vm->m_owned.begin(); it != vm->m_owned.end(); ++it)
    if (auto* l = dynamic_cast<LooseElement*>(it->get()); l && l->element.get() == e) return it;
  return vm->m_owned.end();
}

int SetRootElement(lua_State* L) {
  Count(L, Args(L) == 2);
  XmlDocument* doc = Doc(L, 1);
  XmlElement* e = Element(L, 2);
  if (!doc) return 0;
  CLuaVirtualMachine* vm = GetMachine(L);
  auto loose = e ? FindLoose(vm, e) : vm->m_owned.end();
  // Only an element of no tree can become a root: one that a tree holds
  // would then be owned twice.
  if (e && loose == vm->m_owned.end()) RaiseLibraryError("element already in a document", L);
  Forget(L, doc->GetRootElement());
  XmlElement* root = e;
  if (e) {
    static_cast<LooseElement*>(loose->get())->element.release();
    vm->m_owned.erase(loose);
  }
  doc->SetRootElement(root);
  return 0;
}

int NewElement(lua_State* L) {
  XmlElement* parent = ToHandle(L, 1, LuaHandleKind::XmlElement) ? Element(L, 1) : nullptr;
  const CString name = Utf8Arg(L, 2);
  if (parent) {
    auto* e = new XmlElement(parent, name);
    parent->AddElement(e);
    PushElement(L, e);
    return 1;
  }
  auto loose = std::make_unique<LooseElement>();
  loose->element = std::make_unique<XmlElement>(nullptr, name);
  XmlElement* e = loose->element.get();
  GetMachine(L)->m_owned.push_back(std::move(loose));
  PushElement(L, e);
  return 1;
}

int AddVariable(lua_State* L) {
  Count(L, Args(L) >= 3);
  if (XmlElement* e = Element(L, 1)) e->AddVariable(Utf8Arg(L, 2), Utf8Arg(L, 3));
  return 0;
}

int AddContent(lua_State* L) {
  Count(L, Args(L) >= 2);
  if (XmlElement* e = Element(L, 1)) e->AddContent(Utf8Arg(L, 2));
  return 0;
}

// The Remove family over the three kinds of items an element holds: the
// items freed lose their handles first (an element's whole subtree).
struct Elements {
  static int Count(const XmlElement* e) { return e->GetElementCount(); }
  static XmlElement* At(const XmlElement* e, int i) { return e->GetElement(i); }
  static void Forget(lua_State* L, const XmlElement* child) { ::Forget(L, child); }
  static int Remove(XmlElement* e, int i) { return e->RemoveElement(i); }
  static void RemoveAll(XmlElement* e) { e->RemoveAllElements(); }
};
struct Contents {
  static int Count(const XmlElement* e) { return e->GetContentCount(); }
  static XmlContent* At(const XmlElement* e, int i) { return e->GetContent(i); }
  static void Forget(lua_State* L, const XmlContent* c) { InvalidateHandles(L, c); }
  static int Remove(XmlElement* e, int i) { return e->RemoveContent(i); }
  static void RemoveAll(XmlElement* e) { e->RemoveAllContents(); }
};
struct Variables {
  static int Count(const XmlElement* e) { return e->GetVariableCount(); }
  static XmlVariable* At(const XmlElement* e, int i) { return e->GetVariableAt(i); }
  static void Forget(lua_State* L, const XmlVariable* v) { InvalidateHandles(L, v); }
  static int Remove(XmlElement* e, int i) { return e->RemoveVariable(i); }
  static void RemoveAll(XmlElement* e) { e->RemoveAllVariables(); }
};

// (element, index): the new count; 0 for a nil element.
template <class Items>
int RemoveItem(lua_State* L) {
  Count(L, Args(L) == 2);
  XmlElement* e = Element(L, 1);
  if (!e) {
    lua_pushnumber(L, 0);
    return 1;
  }
  const int at = ArgInt(L, 2, -1);
  if (auto* item = Items::At(e, at)) Items::Forget(L, item);
  lua_pushnumber(L, Items::Remove(e, at));
  return 1;
}

// (element): 0.
template <class Items>
int RemoveAllItems(lua_State* L) {
  Count(L, Args(L) == 1);
  if (XmlElement* e = Element(L, 1)) {
    for (int i = 0; i < Items::Count(e); ++i) Items::Forget(L, Items::At(e, i));
    Items::RemoveAll(e);
  }
  lua_pushnumber(L, 0);
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"New", New},
    {"Delete", Delete},
    {"GetRootElement", GetRootElement},
    {"GetElementName", GetElementName},
    {"GetChildrenNum", GetChildrenNum},
    {"GetChildren", GetChildren},
    {"GetContentsNum", GetContentsNum},
    {"GetContents", GetContents},
    {"GetContentValue", GetContentValue},
    {"GetVariableNum", GetVariableNum},
    {"GetVariables", GetVariables},
    {"GetVariableName", GetVariableName},
    {"GetVariableValue", GetVariableValue},
    {"FindElementZ", FindElementZ},
    {"FindVariableZ", FindVariableZ},
    {"Save", Save},
    {"IntegrityTest", IntegrityTest},
    {"SetRootElement", SetRootElement},
    {"NewElement", NewElement},
    {"AddVariable", AddVariable},
    {"AddContent", AddContent},
    {"RemoveElement", RemoveItem<Elements>},
    {"RemoveAllElements", RemoveAllItems<Elements>},
    {"RemoveContent", RemoveItem<Contents>},
    {"RemoveAllContents", RemoveAllItems<Contents>},
    {"RemoveVariable", RemoveItem<Variables>},
    {"RemoveAllVariables", RemoveAllItems<Variables>},
    {nullptr, nullptr},
};

}  // namespace

void OpenXmlLibrary(lua_State* L) {
  luaL_newlib(L, kFunctions);
  lua_setglobal(L, "xml");
}
