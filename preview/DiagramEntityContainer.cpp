#include "preview/DiagramEntityContainer.h"

#include <algorithm>
#include <map>

namespace {

int g_groupCounter = 0;

CDiagramEntity* Entity(CObject* o) { return static_cast<CDiagramEntity*>(o); }

void DeleteAll(CObArray& items) {
  for (CObject* o : items) delete o;
  items.RemoveAll();
}

}  // namespace

int CDiagramEntityContainer::NextGroupNumber() { return ++g_groupCounter; }

CUndoItem::~CUndoItem() { DeleteAll(arr); }

// --------------------------------------------------------------- clipboard

CDiagramClipboardHandler::~CDiagramClipboardHandler() { ClearPaste(); }

void CDiagramClipboardHandler::Copy(CDiagramEntity* obj) {
  if (!obj) return;
  ClearPaste();
  CDiagramEntity* clone = obj->Clone();
  clone->Select(TRUE);
  clone->MoveRect(10, 10);
  m_paste.Add(clone);
}

void CDiagramClipboardHandler::CopyAllSelected(CDiagramEntityContainer* page) {
  ClearPaste();
  if (!page) return;
  for (int i = 0; i < page->GetSize(); ++i) {
    CDiagramEntity* obj = page->GetAt(i);
    if (!obj || !obj->IsSelected()) continue;
    CDiagramEntity* clone = obj->Clone();
    clone->Select(TRUE);
    clone->MoveRect(10, 10);
    clone->SetGroup(obj->GetGroup());
    m_paste.Add(clone);
  }
}

void CDiagramClipboardHandler::Paste(CDiagramEntityContainer* page) {
  if (!page) return;
  // Each paste gets fresh group numbers, so that the copies form groups of
  // their own.
  std::map<int, int> renumber;
  for (CObject* o : m_paste) {
    int g = Entity(o)->GetGroup();
    if (g != 0 && !renumber.count(g)) renumber[g] = CDiagramEntityContainer::NextGroupNumber();
  }
  for (CObject* o : m_paste) {
    CDiagramEntity* copy = Entity(o)->Clone();
    int g = copy->GetGroup();
    copy->SetGroup(g == 0 ? 0 : renumber[g]);
    copy->SetParent(page);
    page->Add(copy);
  }
}

int CDiagramClipboardHandler::ObjectsInPaste() { return m_paste.GetSize(); }

void CDiagramClipboardHandler::ClearPaste() {
  for (int i = m_paste.GetSize() - 1; i >= 0; --i) delete m_paste[i];
  m_paste.RemoveAll();
}

// -------------------------------------------------------------------- page

CDiagramEntityContainer::CDiagramEntityContainer(CDiagramEntityContainer* master, int pageNumber)
    : m_master(master), m_pageNumber(pageNumber) {}

CDiagramEntityContainer::~CDiagramEntityContainer() {
  RemoveAll();
  ClearUndo();
  ClearRedo();
}

CString CDiagramEntityContainer::GetString() const {
  CString s;
  s.Format("paper:%i,%i;", m_paperWidth, m_paperHeight);
  return s;
}

BOOL CDiagramEntityContainer::FromString(const CString& text) {
  CStringArray pieces;
  Tokenize(text, ":", pieces);
  if (pieces.GetSize() != 2) return FALSE;
  CString name = pieces[0], value = pieces[1];
  name.Trim();
  value.Trim();
  if (name != "paper") return FALSE;
  // Only the closing ";" goes: a line without it keeps its last digit.
  if (value.Right(1) == ";") value = value.Left(value.GetLength() - 1);
  Tokenize(value, ",", pieces);
  if (pieces.GetSize() != 2) return FALSE;
  m_paperWidth = LeadingInt(pieces[0]);
  m_paperHeight = LeadingInt(pieces[1]);
  return TRUE;
}

void CDiagramEntityContainer::Export(CStringArray& out, UINT) const {
  for (CObject* o : m_objects)
    if (o) out.Add(Entity(o)->Export());
}

CDiagramEntity* CDiagramEntityContainer::GetAt(int index) const {
  if (index < 0 || index >= m_objects.GetSize()) return nullptr;
  return Entity(m_objects[index]);
}

void CDiagramEntityContainer::Add(CDiagramEntity* obj) {
  if (!obj) return;
  if (m_master) {
    m_master->Add(obj);
    obj->SetParent(this);
  } else {
    obj->m_masterIndex = m_objects.GetSize();
  }
  m_objects.Add(obj);
  SetModified(TRUE);
}

void CDiagramEntityContainer::RemoveAt(int index) {
  CDiagramEntity* obj = GetAt(index);
  if (!obj) return;
  if (m_master) {
    m_master->RemoveAt(obj->m_masterIndex);
    m_objects.RemoveAt(index);
  } else {
    m_objects[index] = nullptr;
    delete obj;
  }
  SetModified(TRUE);
}

void CDiagramEntityContainer::RemoveAll() {
  if (m_master) {
    while (m_objects.GetSize() > 0) RemoveAt(m_objects.GetSize() - 1);
  } else {
    // The master owns what its pages have not removed yet: without pages (a
    // canvas on a page of its own) that is every object, which would leak.
    for (CObject*& o : m_objects) {
      delete o;
      o = nullptr;
    }
  }
  m_objects.RemoveAll();
  SetModified(TRUE);
}

void CDiagramEntityContainer::RemoveAllSelected() {
  for (int i = m_objects.GetSize() - 1; i >= 0; --i)
    if (GetAt(i) && GetAt(i)->IsSelected()) RemoveAt(i);
}

void CDiagramEntityContainer::Remove(CDiagramEntity* obj) {
  int index = IndexOf(obj);
  if (index >= 0) RemoveAt(index);
}

void CDiagramEntityContainer::SelectAll() {
  for (int i = 0; i < GetSize(); ++i) SelectAt(i, TRUE);
}

void CDiagramEntityContainer::UnselectAll() {
  for (int i = 0; i < GetSize(); ++i) SelectAt(i, FALSE);
}

void CDiagramEntityContainer::Select(CDiagramEntity* obj, BOOL selected) {
  if (obj) obj->Select(selected);
}

void CDiagramEntityContainer::SelectAt(int index, BOOL selected) {
  if (index < GetSize()) Select(GetAt(index), selected);
}

CUndoItem* CDiagramEntityContainer::TakeSnapshot() const {
  auto* item = new CUndoItem;
  item->pt = CSize(m_paperWidth, m_paperHeight);
  for (CObject* o : m_objects)
    if (o) item->arr.Add(Entity(o)->Clone());
  return item;
}

void CDiagramEntityContainer::Restore(CUndoItem* item) {
  RemoveAll();
  for (CObject* o : item->arr) Add(Entity(o)->Clone());
  m_paperWidth = item->pt.cx;
  m_paperHeight = item->pt.cy;
}

void CDiagramEntityContainer::Snapshot() {
  if (m_undoDepth == 0) return;
  ClearRedo();
  if (m_undo.GetSize() >= m_undoDepth) {
    delete m_undo[0];
    m_undo.RemoveAt(0);
  }
  m_undo.Add(TakeSnapshot());
}

void CDiagramEntityContainer::Undo() {
  if (m_undoDepth == 0 || m_undo.IsEmpty()) return;
  m_redo.Add(TakeSnapshot());
  auto* item = static_cast<CUndoItem*>(m_undo[m_undo.GetUpperBound()]);
  Restore(item);
  m_undo.RemoveAt(m_undo.GetUpperBound());
  delete item;
}

void CDiagramEntityContainer::Redo() {
  if (m_undoDepth == 0 || m_redo.IsEmpty()) return;
  m_undo.Add(TakeSnapshot());
  auto* item = static_cast<CUndoItem*>(m_redo[m_redo.GetUpperBound()]);
  Restore(item);
  m_redo.RemoveAt(m_redo.GetUpperBound());
  delete item;
}

void CDiagramEntityContainer::ClearUndo() { DeleteAll(m_undo); }
void CDiagramEntityContainer::ClearRedo() { DeleteAll(m_redo); }

void CDiagramEntityContainer::Group() {
  const int group = NextGroupNumber();
  for (CObject* o : m_objects)
    if (o && Entity(o)->IsSelected()) Entity(o)->SetGroup(group);
}

void CDiagramEntityContainer::Ungroup() {
  for (CObject* o : m_objects)
    if (o && Entity(o)->IsSelected()) Entity(o)->SetGroup(0);
}

void CDiagramEntityContainer::Duplicate(CDiagramEntity* obj) {
  if (IndexOf(obj) < 0) return;
  CDiagramEntity* copy = obj->Clone();
  copy->SetRect(obj->m_left + 10, obj->m_top + 10, obj->m_right + 10, obj->m_bottom + 10);
  Add(copy);
}

void CDiagramEntityContainer::Cut(CDiagramEntity* obj) {
  Copy(obj);
  Remove(obj);
}

void CDiagramEntityContainer::Copy(CDiagramEntity* obj) {
  if (obj) Clipboard()->Copy(obj);
}

void CDiagramEntityContainer::Up(CDiagramEntity* obj) {
  int a = IndexOf(obj), b = a + 1;
  if (a < 0 || b >= GetSize()) return;
  std::swap(m_objects[a], m_objects[b]);
  SetModified(TRUE);
}

void CDiagramEntityContainer::Down(CDiagramEntity* obj) {
  int a = IndexOf(obj), b = a - 1;
  if (a < 0 || b < 0) return;
  std::swap(m_objects[a], m_objects[b]);
  SetModified(TRUE);
}

void CDiagramEntityContainer::ToFront(CDiagramEntity* obj) {
  int a = IndexOf(obj);
  if (a < 0) return;
  m_objects.RemoveAt(a);
  m_objects.Add(obj);
  SetModified(TRUE);
}

void CDiagramEntityContainer::ToBack(CDiagramEntity* obj) {
  int a = IndexOf(obj);
  if (a < 0) return;
  m_objects.RemoveAt(a);
  m_objects.InsertAt(0, obj);
  SetModified(TRUE);
}

CDiagramClipboardHandler* CDiagramEntityContainer::Clipboard() {
  if (!m_clipboard) m_clipboard = &m_ownClipboard;
  return m_clipboard;
}

void CDiagramEntityContainer::Paste() { Clipboard()->Paste(this); }
void CDiagramEntityContainer::CopyAllSelected() { Clipboard()->CopyAllSelected(this); }
int CDiagramEntityContainer::ObjectsInPaste() { return Clipboard()->ObjectsInPaste(); }
void CDiagramEntityContainer::ClearPaste() { Clipboard()->ClearPaste(); }

void CDiagramEntityContainer::PasteAt(CPoint point) {
  if (!m_clipboard) return;
  CObArray* clones = m_clipboard->GetData();
  if (!clones || clones->IsEmpty()) return;
  int originX = Entity((*clones)[0])->m_left - 10, originY = Entity((*clones)[0])->m_top - 10;
  for (CObject* o : *clones) {
    CDiagramEntity* clone = Entity(o);
    clone->SetParent(this);
    originX = std::min(originX, clone->m_left - 10);
    originY = std::min(originY, clone->m_top - 10);
  }
  const int dx = point.x - originX - 10, dy = point.y - originY - 10;
  // Placed copies take the same road as every object (registered in the
  // master, page marked modified) and form groups of their own, as a paste.
  std::map<int, int> renumber;
  for (CObject* o : *clones) {
    int g = Entity(o)->GetGroup();
    if (g != 0 && !renumber.count(g)) renumber[g] = NextGroupNumber();
  }
  for (CObject* o : *clones) {
    CDiagramEntity* copy = Entity(o)->Clone();
    const CRect r = copy->GetRect();
    copy->SetRectNormalized(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    int g = copy->GetGroup();
    copy->SetGroup(g == 0 ? 0 : renumber[g]);
    Add(copy);
  }
}

void CDiagramEntityContainer::SendMessageToObjects(int command, BOOL selectedOnly, CDiagramEntity* sender,
                                                   CWnd* window, BOOL markModified) {
  bool stop = false;
  for (int i = 0; i < GetSize() && !stop; ++i) {
    CDiagramEntity* obj = GetAt(i);
    if (!obj || (selectedOnly && !obj->IsSelected())) continue;
    if (obj->DoCommand(command, sender, window)) stop = true;
    if (markModified) SetModified(TRUE);
  }
}

int CDiagramEntityContainer::IndexOf(const CDiagramEntity* obj) const {
  int found = -1;
  if (!obj) return -1;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) == obj) found = i;
  return found;
}

int CDiagramEntityContainer::GetSelectCount() const {
  int n = 0;
  for (CObject* o : m_objects)
    if (o && Entity(o)->IsSelected()) ++n;
  return n;
}

CSize CDiagramEntityContainer::GetExtent() const {
  CSize s(0, 0);
  for (CObject* o : m_objects)
    if (o) {
      s.cx = std::max(s.cx, Entity(o)->m_right);
      s.cy = std::max(s.cy, Entity(o)->m_bottom);
    }
  return s;
}

CPoint CDiagramEntityContainer::GetObjectsOrigin() const {
  CPoint p(2000, 2000);
  for (CObject* o : m_objects)
    if (o) {
      const CDiagramEntity* e = Entity(o);
      p.x = std::min({p.x, e->m_left, e->m_right});
      p.y = std::min({p.y, e->m_top, e->m_bottom});
    }
  return p;
}

CSize CDiagramEntityContainer::GetObjectsSize() const {
  CSize s(0, 0);
  for (CObject* o : m_objects)
    if (o) {
      const CDiagramEntity* e = Entity(o);
      s.cx = std::max({s.cx, e->m_left, e->m_right});
      s.cy = std::max({s.cy, e->m_top, e->m_bottom});
    }
  const CPoint origin = GetObjectsOrigin();
  return CSize(s.cx - origin.x, s.cy - origin.y);
}

CDiagramEntity* CDiagramEntityContainer::FindFirstEditable() const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) && GetAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

CDiagramEntity* CDiagramEntityContainer::FindLastEditable() const {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (GetAt(i) && GetAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

CDiagramEntity* CDiagramEntityContainer::FindNextEditable(const CDiagramEntity* obj) const {
  int at = IndexOf(obj);
  if (at < 0) return nullptr;
  for (int i = at + 1; i < GetSize(); ++i)
    if (GetAt(i) && GetAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

CDiagramEntity* CDiagramEntityContainer::FindPreviousEditable(const CDiagramEntity* obj) const {
  int at = IndexOf(obj);
  if (at < 0) return nullptr;
  for (int i = at - 1; i >= 0; --i)
    if (GetAt(i) && GetAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}
