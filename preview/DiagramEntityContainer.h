// One page of layout objects in drawing order (index 0 at the back), with
// its paper size, margins, undo and redo stacks and clipboard. The same
// class is the master registry that owns and numbers every object of every
// page: an object's number is its slot in the master, which never moves.
// A page of a master may hold labels kept compact in the master's label
// store (LabelStore.h): GetAt makes the object of such a label on first
// asking, ReadAt shows it without making one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/draw/Geometry.h"
#include "preview/DiagramEntity.h"

class CDiagramEditor;
class CDiagramEntityContainer;
class CLabelStore;
class CReportEntityLabel;

class CUndoItem : public CObject {
 public:
  ~CUndoItem() override;
  CObArray arr;  // clones, owned
  CSize pt;      // paper width and height
};

class CDiagramClipboardHandler {
 public:
  virtual ~CDiagramClipboardHandler();
  virtual void Copy(CDiagramEntity* obj);
  virtual void Paste(CDiagramEntityContainer* page);
  virtual void CopyAllSelected(CDiagramEntityContainer* page);
  virtual int ObjectsInPaste();
  virtual void ClearPaste();
  virtual CObArray* GetData() { return &m_paste; }

 private:
  CObArray m_paste;  // clones, owned
};

class CDiagramEntityContainer {
 public:
  explicit CDiagramEntityContainer(CDiagramEntityContainer* master = nullptr, int pageNumber = 1);
  virtual ~CDiagramEntityContainer();
  CDiagramEntityContainer(const CDiagramEntityContainer&) = delete;
  CDiagramEntityContainer& operator=(const CDiagramEntityContainer&) = delete;

  virtual CString GetString() const;
  virtual BOOL FromString(const CString& text);
  virtual void Export(CStringArray& out, UINT format = 0) const;
  virtual void SetClipboardHandler(CDiagramClipboardHandler* clipboard) { m_clipboard = clipboard; }
  virtual CDiagramClipboardHandler* GetClipboardHandler() const { return m_clipboard; }
  virtual CDiagramEntity* GetAt(int index) const;
  // The object at index for reading or drawing: a kept label is shown
  // through the store's reader until the next read, and no object is made.
  CDiagramEntity* ReadAt(int index) const;
  virtual void Add(CDiagramEntity* obj);
  // Adds a copy of the label, kept compact on a page of a master; answers
  // its number.
  int AddLabel(CReportEntityLabel& label);
  virtual void RemoveAt(int index);
  virtual void RemoveAll();
  virtual void RemoveAllSelected();
  virtual void Remove(CDiagramEntity* obj);
  virtual void SelectAll();
  virtual void UnselectAll();
  virtual void Select(CDiagramEntity* obj, BOOL selected);
  virtual void SelectAt(int index, BOOL selected);
  virtual void Undo();
  virtual void Redo();
  virtual void Snapshot();
  virtual void ClearUndo();
  virtual void ClearRedo();
  virtual void Group();
  virtual void Ungroup();
  virtual void Duplicate(CDiagramEntity* obj);
  virtual void Cut(CDiagramEntity* obj);
  virtual void Copy(CDiagramEntity* obj);
  virtual void Up(CDiagramEntity* obj);
  virtual void Down(CDiagramEntity* obj);
  virtual void ToFront(CDiagramEntity* obj);
  virtual void ToBack(CDiagramEntity* obj);
  virtual void Paste();
  virtual void CopyAllSelected();
  virtual int ObjectsInPaste();
  virtual void ClearPaste();
  virtual void PasteAt(CPoint point);
  virtual void SendMessageToObjects(int command, BOOL selectedOnly, CDiagramEntity* sender, CWnd* window,
                                    BOOL markModified = TRUE);

  int GetSize() const { return m_size; }
  int IndexOf(const CDiagramEntity* obj) const;
  int GetSelectCount() const;
  CSize GetExtent() const;
  CPoint GetObjectsOrigin() const;
  CSize GetObjectsSize() const;
  CDiagramEntity* FindFirstEditable() const;
  CDiagramEntity* FindLastEditable() const;
  CDiagramEntity* FindNextEditable(const CDiagramEntity* obj) const;
  CDiagramEntity* FindPreviousEditable(const CDiagramEntity* obj) const;

  BOOL IsModified() const { return m_modified; }
  void SetModified(BOOL modified) { m_modified = modified; }
  CSize GetVirtualSize() const { return CSize(m_paperWidth, m_paperHeight); }
  void SetVirtualSize(const CSize& size) {
    m_paperWidth = size.cx;
    m_paperHeight = size.cy;
  }
  int GetUndoDepth() const { return m_undoDepth; }
  void SetUndoDepth(int depth) { m_undoDepth = depth < 0 ? 0 : depth; }
  int GetUndoCount() const { return m_undo.GetSize(); }
  int GetRedoCount() const { return m_redo.GetSize(); }
  CDiagramEntityContainer* GetMaster() const { return m_master; }
  // What the objects need to know of the canvas that shows the page.
  bool CanvasInDesignMode() const;
  bool CanvasInMetricUnit() const;

  // The group numbers of the process, one counter for every page.
  static int NextGroupNumber();

  CDiagramEditor* m_canvas = nullptr;
  CDiagramEntityContainer* m_master;
  int m_pageNumber;
  int m_marginLeft = 150, m_marginRight = 150, m_marginTop = 150, m_marginBottom = 150;
  // The page's number in its master's label store.
  int m_keptLabelsPage = -1;

 protected:
  CUndoItem* TakeSnapshot() const;
  void Restore(CUndoItem* item);
  CDiagramClipboardHandler* Clipboard();
  // The slot holding object index, and the object's place in the slot's
  // run; -1 for no such object.
  int Locate(int index, int& offset) const;
  // Gives object index a slot of its own; answers that slot.
  int Isolate(int index);
  bool KeptAt(int index) const;
  int IndexOfNumber(uint32_t number) const;
  // A kept label's object made in both its page and the master.
  CDiagramEntity* MakeKept(int index) const;
  CDiagramEntity* CloneAt(int index) const;
  void SwapObjects(int a, int b);
  void Changed() { m_locatedSlot = -1; }

  // Slots in drawing order; a run of kept labels counts as many objects.
  CObArray m_objects;
  int m_size = 0;
  mutable int m_locatedSlot = -1, m_locatedFirst = 0;
  CObArray m_undo;
  CObArray m_redo;
  int m_undoDepth = 0;
  int m_paperWidth = 0, m_paperHeight = 0;
  CDiagramClipboardHandler* m_clipboard = nullptr;
  CDiagramClipboardHandler m_ownClipboard;
  BOOL m_modified = FALSE;
  // The master's: the labels its pages keep compact.
  std::unique_ptr<CLabelStore> m_labels;
};
