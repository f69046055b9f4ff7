/*
 * Keeps the ordered objects of a page and builds clipboard, grouping, stacking order and undo on
 * that list. A container with a master shares its objects with it: the master's list owns them
 * under fixed numbers, while the page's list gives their order. Labels may stay kept as marked
 * slots, which ReadAt looks at without changing the lists and GetAt turns into real objects in
 * both. Objects enter and leave through Add, AddLabel, RemoveAt and RemoveAll, which keep the
 * lists and m_size in step. Clipboard and undo items hold clones, so they outlive the objects they
 * were taken from.
 */
#include "preview/DiagramEntityContainer.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "preview/LabelStore.h"

namespace {

// Raised before use, so the first number handed out is 1 and 0 stays free to mean "no group".
int g_groupCounter = 0;

// The cast is unchecked: a slot of a page or master must pass the Kept test first, since a marked
// slot is not an address.
CDiagramEntity* Entity(CObject* o) { return static_cast<CDiagramEntity*>(o); }

// A slot holds an object, or kept labels marked by its lowest bit (no
// object's address has it): in a page a run of labels of consecutive
// numbers (the first number and the count), in the master one label's place
// in the label store.
bool Kept(const CObject* o) { return (reinterpret_cast<uintptr_t>(o) & 1) != 0; }
// The cast to 32 bits cuts off the run count stored above the value.
uint32_t KeptValue(const CObject* o) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o) >> 1); }
int RunCount(const CObject* o) { return Kept(o) ? static_cast<int>(reinterpret_cast<uintptr_t>(o) >> 33) : 1; }
// Bit 0 is the mark, bits 1 to 32 hold the value and the count starts at bit 33, so this needs
// 64-bit pointers. KeptSlot(5, 3) gives 0x60000000B.
CObject* KeptSlot(uint32_t value, int count = 1) {
  return reinterpret_cast<CObject*>((static_cast<uintptr_t>(count) << 33) | (static_cast<uintptr_t>(value) << 1) | 1);
}
// Thirty bits of count from bit 33 end at bit 62, so the longest run still fits the pointer.
constexpr int kLongestRun = 0x3FFFFFFF;

// Only for lists of real objects, such as undo items and their clones; a marked slot must not
// reach this delete.
void DeleteAll(CObArray& items) {
  for (CObject* o : items) delete o;
  items.RemoveAll();
}

}  // namespace

int CDiagramEntityContainer::NextGroupNumber() { return ++g_groupCounter; }

CUndoItem::~CUndoItem() { DeleteAll(arr); }

// --------------------------------------------------------------- clipboard

CDiagramClipboardHandler::~CDiagramClipboardHandler() { ClearPaste(); }

// A null object leaves the clipboard as it was. The clone is stored already shifted by 10, and
// PasteAt reckons with that shift.
void CDiagramClipboardHandler::Copy(CDiagramEntity* obj) {
  if (!obj) return;
  ClearPaste();
  CDiagramEntity* clone = obj->Clone();
  clone->Select(TRUE);
  clone->MoveRect(10, 10);
  m_paste.Add(clone);
}

// The old content goes even when the page is null or nothing is selected. ReadAt is enough here
// because a kept label is never selected.
void CDiagramClipboardHandler::CopyAllSelected(CDiagramEntityContainer* page) {
  ClearPaste();
  if (!page) return;
  for (int i = 0; i < page->GetSize(); ++i) {
    CDiagramEntity* obj = page->ReadAt(i);
    if (!obj || !obj->IsSelected()) continue;
    CDiagramEntity* clone = obj->Clone();
    clone->Select(TRUE);
    clone->MoveRect(10, 10);
    // Paste and PasteAt tell from this number which copies belong together.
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
    // A second clone is placed and the stored one stays, so the same content can be pasted again.
    // With stored groups 3, 3, 0 and the counter at 7, the copies get 8, 8, 0.
    CDiagramEntity* copy = Entity(o)->Clone();
    int g = copy->GetGroup();
    copy->SetGroup(g == 0 ? 0 : renumber[g]);
    // Add sets the parent only in a container that has a master, so one standing alone needs it
    // set here.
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

// RemoveAll goes through the master to delete the page's objects, so the master must outlive its
// pages.
CDiagramEntityContainer::~CDiagramEntityContainer() {
  RemoveAll();
  ClearUndo();
  ClearRedo();
  if (m_master && m_master->m_labels) m_master->m_labels->ForgetPage(this);
}

CString CDiagramEntityContainer::GetString() const {
  CString s;
  s.Format("paper:%i,%i;", m_paperWidth, m_paperHeight);
  return s;
}

// Reads what GetString writes: "paper:800,600;" sets 800 and 600. Every check comes before the
// first assignment, so a refused line leaves the paper size unchanged.
BOOL CDiagramEntityContainer::FromString(const CString& text) {
  CStringArray pieces;
  Tokenize(text, ":", pieces);
  if (pieces.GetSize() != 2) return FALSE;
  // Both are copied out first because pieces is filled again when the value is split.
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

// Lines are appended to what the array already holds. Empty slots of a master are skipped, and
// kept labels are written without becoming objects.
void CDiagramEntityContainer::Export(CStringArray& out, UINT) const {
  for (int i = 0; i < GetSize(); ++i)
    if (CDiagramEntity* obj = ReadAt(i)) out.Add(obj->Export());
}

// Turns an object index into a slot and the offset inside its run, or -1 when out of range. With a
// run of 3, one object and a run of 2, the runs start at 0, 3 and 4, so index 5 gives slot 2,
// offset 1.
int CDiagramEntityContainer::Locate(int index, int& offset) const {
  offset = 0;
  if (index < 0 || index >= m_size) return -1;
  // Without runs every object has its slot.
  if (m_size == m_objects.GetSize()) return index;
  int slot = 0, first = 0;
  // A walk with rising indexes goes on from the last slot found instead of counting from the start
  // again. The remembered pair must not outlive a change to the slots before it.
  if (m_locatedSlot >= 0 && m_locatedFirst <= index) {
    slot = m_locatedSlot;
    first = m_locatedFirst;
  }
  for (; slot < m_objects.GetSize(); first += RunCount(m_objects[slot]), ++slot)
    if (index < first + RunCount(m_objects[slot])) {
      m_locatedSlot = slot;
      m_locatedFirst = first;
      offset = index - first;
      return slot;
    }
  return -1;
}

// Gives the object at the index a slot of its own and returns that slot. A run of 5 from number
// 10, split at offset 2, becomes 10-11, 12 and 13-14. Indexes and m_size stay the same, but later
// slots move, so slot numbers found earlier are stale.
int CDiagramEntityContainer::Isolate(int index) {
  int offset = 0;
  const int slot = Locate(index, offset);
  if (slot < 0) return -1;
  CObject* o = m_objects[slot];
  const int count = RunCount(o);
  if (count == 1) return slot;
  const uint32_t first = KeptValue(o);
  m_objects[slot] = KeptSlot(first + static_cast<uint32_t>(offset));
  int at = slot;
  if (offset > 0) m_objects.InsertAt(at++, KeptSlot(first, offset));
  if (offset + 1 < count) m_objects.InsertAt(at + 1, KeptSlot(first + static_cast<uint32_t>(offset) + 1, count - offset - 1));
  Changed();
  return at;
}

bool CDiagramEntityContainer::KeptAt(int index) const {
  int offset = 0;
  const int slot = Locate(index, offset);
  return slot >= 0 && Kept(m_objects[slot]);
}

// For callers that will change the object or hold on to it: a kept label becomes a real object
// here, which may split a run. Use ReadAt for a mere look.
CDiagramEntity* CDiagramEntityContainer::GetAt(int index) const {
  int offset = 0;
  const int slot = Locate(index, offset);
  if (slot < 0) return nullptr;
  if (Kept(m_objects[slot])) return MakeKept(index);
  return Entity(m_objects[slot]);
}

// The slot stays kept, so the label returned for it is not in the list: IndexOf does not find it,
// and changing it does not change the page.
CDiagramEntity* CDiagramEntityContainer::ReadAt(int index) const {
  int offset = 0;
  const int slot = Locate(index, offset);
  if (slot < 0) return nullptr;
  CObject* o = m_objects[slot];
  if (!Kept(o)) return Entity(o);
  if (m_master) {
    const uint32_t number = KeptValue(o) + static_cast<uint32_t>(offset);
    // A page's slot gives the number in the master, and the master's slot there gives the place in
    // the store. If the master's slot has been emptied, the result is null.
    CObject* at = m_master->m_objects[static_cast<int>(number)];
    if (!Kept(at) || !m_master->m_labels) return nullptr;
    CDiagramEntity* label = m_master->m_labels->Read(KeptValue(at));
    label->m_masterIndex = static_cast<int>(number);
    return label;
  }
  if (!m_labels) return nullptr;
  CDiagramEntity* label = m_labels->Read(KeptValue(o));
  label->m_masterIndex = index;
  return label;
}

// The test for number >= the run's first comes before the unsigned subtraction, which would
// otherwise wrap round.
int CDiagramEntityContainer::IndexOfNumber(uint32_t number) const {
  int first = 0;
  for (CObject* o : m_objects) {
    const int count = RunCount(o);
    if (Kept(o) && number >= KeptValue(o) && number - KeptValue(o) < static_cast<uint32_t>(count))
      return first + static_cast<int>(number - KeptValue(o));
    first += count;
  }
  return -1;
}

CDiagramEntity* CDiagramEntityContainer::MakeKept(int index) const {
  // Making the object changes only how the label is held, not the page's count or order, so const
  // callers may cause it.
  auto* self = const_cast<CDiagramEntityContainer*>(this);
  if (!m_master) {
    // The master hands the making to the page, which holds the label too.
    CDiagramEntityContainer* page = m_labels ? m_labels->PageOf(KeptValue(m_objects[index])) : nullptr;
    const int at = page ? page->IndexOfNumber(static_cast<uint32_t>(index)) : -1;
    return at >= 0 ? page->GetAt(at) : nullptr;
  }
  const int slot = self->Isolate(index);
  const uint32_t number = KeptValue(m_objects[slot]);
  // Master and page must receive the same pointer: the master will delete it, and the page finds
  // its master slot through m_masterIndex.
  CObject*& at = m_master->m_objects[static_cast<int>(number)];
  if (!Kept(at) || !m_master->m_labels) return nullptr;
  CReportEntityLabel* label = m_master->m_labels->Make(KeptValue(at));
  label->m_masterIndex = static_cast<int>(number);
  label->SetParent(self);
  at = label;
  self->m_objects[slot] = label;
  return label;
}

CDiagramEntity* CDiagramEntityContainer::CloneAt(int index) const {
  CDiagramEntity* obj = ReadAt(index);
  return obj ? obj->Clone() : nullptr;
}

// Returns the label's number in the master. Without a master, or when the store refuses the label,
// a clone is added as an ordinary object instead.
int CDiagramEntityContainer::AddLabel(CReportEntityLabel& label) {
  CLabelStore::Place place = CLabelStore::kRefused;
  if (m_master) {
    if (!m_master->m_labels) m_master->m_labels = std::make_unique<CLabelStore>();
    place = m_master->m_labels->Add(label, this);
  }
  if (place == CLabelStore::kRefused) {
    CDiagramEntity* copy = label.Clone();
    copy->SetSection(label.GetSection());
    copy->m_propertyDialogId = label.m_propertyDialogId;
    copy->m_zoom = label.m_zoom;
    Add(copy);
    return copy->m_masterIndex;
  }
  const int number = m_master->m_objects.Add(KeptSlot(place));
  ++m_master->m_size;
  m_master->SetModified(TRUE);
  // The labels a page is written with in a row make one run.
  CObject* last = m_objects.IsEmpty() ? nullptr : m_objects[m_objects.GetUpperBound()];
  // A run grows only if the new number follows its last one: 7 to 9 plus 10 becomes a run of 4. If
  // another page took a number in between, a new run starts.
  if (Kept(last) && KeptValue(last) + static_cast<uint32_t>(RunCount(last)) == static_cast<uint32_t>(number) &&
      RunCount(last) < kLongestRun)
    m_objects[m_objects.GetUpperBound()] = KeptSlot(KeptValue(last), RunCount(last) + 1);
  else
    m_objects.Add(KeptSlot(static_cast<uint32_t>(number)));
  ++m_size;
  Changed();
  SetModified(TRUE);
  return number;
}

// Takes ownership: the object is deleted through the container at the root, the master if there is
// one. A null object is ignored.
void CDiagramEntityContainer::Add(CDiagramEntity* obj) {
  if (!obj) return;
  if (m_master) {
    m_master->Add(obj);
    obj->SetParent(this);
  } else {
    // Removal leaves an empty slot in this list rather than closing the gap, so its length is the
    // next unused number and the numbers of other objects stay valid.
    obj->m_masterIndex = m_objects.GetSize();
  }
  m_objects.Add(obj);
  ++m_size;
  Changed();
  SetModified(TRUE);
}

// In a page the entry disappears and later indexes move down by one; in a master the slot is only
// emptied. The object is deleted, so pointers to it end here.
void CDiagramEntityContainer::RemoveAt(int index) {
  int offset = 0;
  int slot = Locate(index, offset);
  if (slot < 0) return;
  if (Kept(m_objects[slot])) {
    // A kept label goes without its object being made; its bytes stay in
    // the store until the document is emptied.
    if (m_master) {
      // The number is worked out from slot and offset before Isolate, which may move both.
      m_master->m_objects[static_cast<int>(KeptValue(m_objects[slot])) + offset] = nullptr;
      m_master->SetModified(TRUE);
      slot = Isolate(index);
      m_objects.RemoveAt(slot);
      --m_size;
    } else {
      m_objects[slot] = nullptr;
    }
    Changed();
    SetModified(TRUE);
    return;
  }
  CDiagramEntity* obj = Entity(m_objects[slot]);
  if (!obj) return;
  if (m_master) {
    // This deletes the object, so the page then drops its entry by slot without touching obj
    // again.
    m_master->RemoveAt(obj->m_masterIndex);
    m_objects.RemoveAt(slot);
    --m_size;
  } else {
    m_objects[slot] = nullptr;
    delete obj;
  }
  Changed();
  SetModified(TRUE);
}

// A page removes its objects one by one so that the master's slots are emptied too. A master
// deletes everything at once, so its pages must be emptied before it.
void CDiagramEntityContainer::RemoveAll() {
  if (m_master) {
    while (m_size > 0) RemoveAt(m_size - 1);
  } else {
    // The master owns what its pages have not removed yet: without pages (a
    // canvas on a page of its own) that is every object, which would leak.
    for (CObject*& o : m_objects) {
      if (!Kept(o)) delete o;
      o = nullptr;
    }
    m_labels.reset();
  }
  m_objects.RemoveAll();
  m_size = 0;
  Changed();
  SetModified(TRUE);
}

void CDiagramEntityContainer::RemoveAllSelected() {
  // Going backwards keeps the indexes still to be visited valid after a removal.
  for (int i = m_size - 1; i >= 0; --i)
    if (!KeptAt(i) && GetAt(i) && GetAt(i)->IsSelected()) RemoveAt(i);
}

void CDiagramEntityContainer::Remove(CDiagramEntity* obj) {
  int index = IndexOf(obj);
  if (index >= 0) RemoveAt(index);
}

// Selection lives in the object, so this makes a real object of each kept label; UnselectAll
// leaves them kept.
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
  // A kept label is never selected: only selecting makes its object.
  if (!selected && KeptAt(index)) return;
  if (index < GetSize()) Select(GetAt(index), selected);
}

// The caller owns the item. Cloning through ReadAt leaves kept labels kept.
CUndoItem* CDiagramEntityContainer::TakeSnapshot() const {
  auto* item = new CUndoItem;
  item->pt = CSize(m_paperWidth, m_paperHeight);
  for (int i = 0; i < m_size; ++i)
    if (CDiagramEntity* clone = CloneAt(i)) item->arr.Add(clone);
  return item;
}

// Adds clones because the item still owns, and will delete, its own objects. The page's previous
// objects are deleted, and labels return as full objects with new master numbers.
void CDiagramEntityContainer::Restore(CUndoItem* item) {
  RemoveAll();
  for (CObject* o : item->arr) Add(Entity(o)->Clone());
  m_paperWidth = item->pt.cx;
  m_paperHeight = item->pt.cy;
}

// Call it before a change. A new step makes the redo list meaningless, so that is dropped; at full
// depth the oldest item makes room. Depth 0 turns undo off.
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
  // The present state must be saved before Restore removes it, and the item can be deleted only
  // after Restore has read it.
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
  // A fresh number each time, so selected objects leave any group they were in.
  const int group = NextGroupNumber();
  for (CObject* o : m_objects)
    if (o && !Kept(o) && Entity(o)->IsSelected()) Entity(o)->SetGroup(group);
}

void CDiagramEntityContainer::Ungroup() {
  for (CObject* o : m_objects)
    if (o && !Kept(o) && Entity(o)->IsSelected()) Entity(o)->SetGroup(0);
}

// A null object or one from another page is not found and gives no copy.
void CDiagramEntityContainer::Duplicate(CDiagramEntity* obj) {
  if (IndexOf(obj) < 0) return;
  CDiagramEntity* copy = obj->Clone();
  copy->SetRect(obj->m_left + 10, obj->m_top + 10, obj->m_right + 10, obj->m_bottom + 10);
  Add(copy);
}

// The copy must come first, since Remove deletes the object.
void CDiagramEntityContainer::Cut(CDiagramEntity* obj) {
  Copy(obj);
  Remove(obj);
}

void CDiagramEntityContainer::Copy(CDiagramEntity* obj) {
  if (obj) Clipboard()->Copy(obj);
}

void CDiagramEntityContainer::SwapObjects(int a, int b) {
  // Splitting b's run may move a's slot, so a is looked up afterwards. Index a must be a real
  // object, as it is in Up and Down: splitting a run there could make second stale.
  const int second = Isolate(b);
  const int first = Isolate(a);
  std::swap(m_objects[first], m_objects[second]);
  Changed();
  SetModified(TRUE);
}

// Moves the object one place towards the end of the list, which ToFront treats as the front. In a
// page the master's order and numbers do not change.
void CDiagramEntityContainer::Up(CDiagramEntity* obj) {
  int a = IndexOf(obj), b = a + 1;
  if (a < 0 || b >= GetSize()) return;
  SwapObjects(a, b);
}

void CDiagramEntityContainer::Down(CDiagramEntity* obj) {
  int a = IndexOf(obj), b = a - 1;
  if (a < 0 || b < 0) return;
  SwapObjects(a, b);
}

// The object only changes its slot, so m_size stays and Add, which would register it in the master
// again, is not used.
void CDiagramEntityContainer::ToFront(CDiagramEntity* obj) {
  int offset = 0;
  const int slot = Locate(IndexOf(obj), offset);
  if (slot < 0) return;
  m_objects.RemoveAt(slot);
  m_objects.Add(obj);
  Changed();
  SetModified(TRUE);
}

void CDiagramEntityContainer::ToBack(CDiagramEntity* obj) {
  int offset = 0;
  const int slot = Locate(IndexOf(obj), offset);
  if (slot < 0) return;
  m_objects.RemoveAt(slot);
  m_objects.InsertAt(0, obj);
  Changed();
  SetModified(TRUE);
}

// A handler already set is used, which lets pages share one; otherwise the container settles on
// its own at first use.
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
  // The origin had 10 taken off, so this puts the smallest left and top at the point. Stored lefts
  // 60 and 110 give origin 50; for x = 200 the shift is 140 and they land at 200 and 250.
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

// The first object whose DoCommand returns nonzero ends the round. Unless only selected objects
// are asked, each kept label reached becomes a real object.
void CDiagramEntityContainer::SendMessageToObjects(int command, BOOL selectedOnly, CDiagramEntity* sender,
                                                   CWnd* window, BOOL markModified) {
  bool stop = false;
  // The size is read again on each turn because a command may add or remove objects.
  for (int i = 0; i < GetSize() && !stop; ++i) {
    if (selectedOnly && KeptAt(i)) continue;
    CDiagramEntity* obj = GetAt(i);
    if (!obj || (selectedOnly && !obj->IsSelected())) continue;
    if (obj->DoCommand(command, sender, window)) stop = true;
    if (markModified) SetModified(TRUE);
  }
}

// Counts objects, not slots: after a run of 3 the next object has index 3. Null is refused at
// once, as it would match an emptied slot of a master.
int CDiagramEntityContainer::IndexOf(const CDiagramEntity* obj) const {
  int found = -1, first = 0;
  if (!obj) return -1;
  // A kept label has no object yet: no slot of one can be the object asked.
  for (CObject* o : m_objects) {
    if (o == obj) found = first;
    first += RunCount(o);
  }
  return found;
}

int CDiagramEntityContainer::GetSelectCount() const {
  int n = 0;
  for (CObject* o : m_objects)
    if (o && !Kept(o) && Entity(o)->IsSelected()) ++n;
  return n;
}

// Starts at 0, so objects lying wholly at negative coordinates do not count.
CSize CDiagramEntityContainer::GetExtent() const {
  CSize s(0, 0);
  for (int i = 0; i < GetSize(); ++i)
    if (const CDiagramEntity* e = ReadAt(i)) {
      s.cx = std::max(s.cx, e->m_right);
      s.cy = std::max(s.cy, e->m_bottom);
    }
  return s;
}

CPoint CDiagramEntityContainer::GetObjectsOrigin() const {
  CPoint p(2000, 2000);
  for (int i = 0; i < GetSize(); ++i)
    if (const CDiagramEntity* e = ReadAt(i)) {
      // Both edges are compared because a line keeps its end points as they are, so its right may
      // be less than its left.
      p.x = std::min({p.x, e->m_left, e->m_right});
      p.y = std::min({p.y, e->m_top, e->m_bottom});
    }
  return p;
}

// The span from the objects' origin to their farthest edge: objects at 50-150 and 200-300 give a
// width of 250.
CSize CDiagramEntityContainer::GetObjectsSize() const {
  CSize s(0, 0);
  for (int i = 0; i < GetSize(); ++i)
    if (const CDiagramEntity* e = ReadAt(i)) {
      s.cx = std::max({s.cx, e->m_left, e->m_right});
      s.cy = std::max({s.cy, e->m_top, e->m_bottom});
    }
  const CPoint origin = GetObjectsOrigin();
  return CSize(s.cx - origin.x, s.cy - origin.y);
}

// The search only reads, so labels passed over stay kept; GetAt makes a real object of the one
// found alone.
CDiagramEntity* CDiagramEntityContainer::FindFirstEditable() const {
  for (int i = 0; i < GetSize(); ++i)
    if (ReadAt(i) && ReadAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

CDiagramEntity* CDiagramEntityContainer::FindLastEditable() const {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (ReadAt(i) && ReadAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

// Does not wrap round: null after the last editable object, and also when obj is not in this list.
CDiagramEntity* CDiagramEntityContainer::FindNextEditable(const CDiagramEntity* obj) const {
  int at = IndexOf(obj);
  if (at < 0) return nullptr;
  for (int i = at + 1; i < GetSize(); ++i)
    if (ReadAt(i) && ReadAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}

CDiagramEntity* CDiagramEntityContainer::FindPreviousEditable(const CDiagramEntity* obj) const {
  int at = IndexOf(obj);
  if (at < 0) return nullptr;
  for (int i = at - 1; i >= 0; --i)
    if (ReadAt(i) && ReadAt(i)->IsEditable()) return GetAt(i);
  return nullptr;
}
