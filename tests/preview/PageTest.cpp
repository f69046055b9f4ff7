/*
 * Checks how a page keeps its objects and how it shares them with a master registry. Adding an
 * object to a page puts it into the page's drawing order and gives it a number in the master.
 * These are two separate indexes: reordering changes only the first, and removal leaves an empty
 * slot in the second. The tests then follow objects through group selection, the clipboard and the
 * undo stacks, where copies are made that need numbers and groups of their own. One test uses a
 * page without a master, which deletes its objects itself.
 */
#include <gtest/gtest.h>

#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntityBox.h"

namespace {

// A master registry and one page on it, as the report editor keeps them.
struct Pages {
  // Declared before the pages that point to it, so it is destroyed after them.
  CDiagramEntityContainer master{nullptr, -1};
  CDiagramEntityContainer page{&master, 1};
  CDiagramEntityContainer other{&master, 2};

  // The page takes over the new box. The returned pointer is only for looking at it and must not
  // be used once the box has been removed.
  CDiagramEntity* Box(CDiagramEntityContainer& on, int l, int t, int r, int b, int group = 0) {
    auto* box = new CReportEntityBox;
    box->SetRect(l, t, r, b);
    box->SetGroup(group);
    on.Add(box);
    return box;
  }
};

TEST(Page, ObjectsAreNumberedInTheMaster) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 0, 0, 10, 10);
  CDiagramEntity* b = p.Box(p.other, 0, 0, 10, 10);
  CDiagramEntity* c = p.Box(p.page, 0, 0, 10, 10);
  EXPECT_EQ(a->m_masterIndex, 0);
  EXPECT_EQ(b->m_masterIndex, 1);
  EXPECT_EQ(c->m_masterIndex, 2);
  EXPECT_EQ(a->GetParent(), &p.page);
  EXPECT_TRUE(p.page.IsModified());

  p.Box(p.page, 5, 5, 6, 6);
  // RemoveAt takes the index in the page, not the number in the master: index 1 of this page is c,
  // whose number is 2.
  p.page.RemoveAt(1);  // c
  EXPECT_EQ(p.master.GetAt(2), nullptr) << "an empty slot where it was";
  // The emptied slot still counts, because closing it would shift the numbers of the objects
  // behind it. The last box therefore keeps number 3 although it moves to index 1 of its page.
  EXPECT_EQ(p.master.GetSize(), 4);
  ASSERT_EQ(p.page.GetSize(), 2);
  EXPECT_EQ(p.page.GetAt(0), a);
  EXPECT_EQ(p.page.GetAt(1)->m_masterIndex, 3);
}

TEST(Page, DrawingOrder) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 0, 0, 1, 1);
  CDiagramEntity* b = p.Box(p.page, 0, 0, 1, 1);
  CDiagramEntity* c = p.Box(p.page, 0, 0, 1, 1);
  // c is already the topmost and a the lowest, so both calls must leave the order as it is.
  p.page.Up(c);
  p.page.Down(a);
  EXPECT_EQ(p.page.IndexOf(c), 2);
  EXPECT_EQ(p.page.IndexOf(a), 0);
  p.page.Up(a);
  EXPECT_EQ(p.page.IndexOf(a), 1);
  EXPECT_EQ(p.page.IndexOf(b), 0);
  // The order is now b, a, c. Moving c back gives c, b, a, and moving it to the front again
  // restores b, a, c.
  p.page.ToBack(c);
  EXPECT_EQ(p.page.GetAt(0), c);
  p.page.ToFront(c);
  EXPECT_EQ(p.page.GetAt(2), c);
  EXPECT_EQ(p.master.GetAt(c->m_masterIndex), c) << "order changes keep the registry";
}

TEST(Page, SelectingAGroupMemberSelectsItsPageGroup) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 0, 0, 1, 1, 5);
  CDiagramEntity* b = p.Box(p.page, 0, 0, 1, 1, 5);
  CDiagramEntity* c = p.Box(p.page, 0, 0, 1, 1, 0);
  CDiagramEntity* elsewhere = p.Box(p.other, 0, 0, 1, 1, 5);
  // Adding the boxes marked the page as modified. The flag is cleared here so that the check below
  // shows that selecting does not set it.
  p.page.SetModified(FALSE);
  a->Select(TRUE);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(c->IsSelected());
  // Group numbers count within one page only: the box on the other page has number 5 too and stays
  // unselected.
  EXPECT_FALSE(elsewhere->IsSelected());
  EXPECT_FALSE(p.page.IsModified());
  p.page.UnselectAll();
  c->Select(TRUE);
  EXPECT_EQ(p.page.GetSelectCount(), 1);
}

TEST(Clipboard, PastedGroupsGetFreshNumbers) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 0, 0, 10, 10, 4);
  p.Box(p.page, 20, 0, 30, 10, 4);
  // Only a is selected by hand; its group brings the second box along, so two objects are copied.
  a->Select(TRUE);
  p.page.CopyAllSelected();
  ASSERT_EQ(p.page.ObjectsInPaste(), 2);
  p.page.Paste();
  p.page.Paste();
  ASSERT_EQ(p.page.GetSize(), 6);
  // The originals are at 0 and 1, the first paste at 2 and 3 and the second at 4 and 5. Each paste
  // needs a group number of its own, or selecting one pasted pair would select the other too.
  const int g1 = p.page.GetAt(2)->GetGroup(), g2 = p.page.GetAt(4)->GetGroup();
  EXPECT_NE(g1, 4);
  EXPECT_NE(g2, 4);
  EXPECT_NE(g1, g2);
  EXPECT_EQ(p.page.GetAt(3)->GetGroup(), g1);
  EXPECT_EQ(p.page.GetAt(5)->GetGroup(), g2);
  EXPECT_EQ(p.page.GetAt(2)->GetRect(), CRect(10, 10, 20, 20)) << "shifted by 10";
  EXPECT_TRUE(p.page.GetAt(2)->IsSelected());
}

TEST(Clipboard, CutLeavesOneShiftedClone) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 5, 5, 15, 15);
  // The number is read before the cut, because the original object must not be used afterwards.
  const int number = a->m_masterIndex;
  p.page.Cut(a);
  EXPECT_EQ(p.page.GetSize(), 0);
  EXPECT_EQ(p.master.GetAt(number), nullptr);
  ASSERT_EQ(p.page.ObjectsInPaste(), 1);
  auto* clone = static_cast<CDiagramEntity*>(p.page.GetClipboardHandler()->GetData()->GetAt(0));
  EXPECT_TRUE(clone->IsSelected());
  EXPECT_EQ(clone->GetRect(), CRect(15, 15, 25, 25));
}

TEST(Clipboard, PasteAtPlacesRegisteredCopiesAtThePoint) {
  Pages p;
  CDiagramEntityContainer untouched(&p.master, 3);
  untouched.PasteAt(CPoint(1, 1));
  EXPECT_EQ(untouched.GetSize(), 0) << "no clipboard yet";

  CDiagramEntity* a = p.Box(p.page, 100, 50, 120, 70, 4);
  CDiagramEntity* b = p.Box(p.page, 130, 80, 150, 100, 4);
  a->Select(TRUE);
  b->Select(TRUE);
  p.page.CopyAllSelected();
  p.page.SetModified(FALSE);
  // The copies move as one block whose upper left corner lands on the point. That corner is 100,
  // 50, so both shift by 200 and 150, and the second box goes from 130, 80 to 330, 230. The shift
  // by 10 of a plain paste does not apply.
  p.page.PasteAt(CPoint(300, 200));
  ASSERT_EQ(p.page.GetSize(), 4);
  CDiagramEntity* c = p.page.GetAt(2);
  CDiagramEntity* d = p.page.GetAt(3);
  EXPECT_EQ(c->GetRect(), CRect(300, 200, 320, 220));
  EXPECT_EQ(d->GetRect(), CRect(330, 230, 350, 250));
  EXPECT_EQ(p.master.GetAt(c->m_masterIndex), c) << "registered, found by number";
  EXPECT_EQ(p.master.GetAt(d->m_masterIndex), d);
  EXPECT_TRUE(p.page.IsModified());
  EXPECT_EQ(c->GetGroup(), d->GetGroup());
  EXPECT_NE(c->GetGroup(), 4) << "the copies do not join the originals' group";
}

TEST(Undo, DepthKeepsTheNewestSnapshots) {
  Pages p;
  p.page.SetUndoDepth(2);
  p.Box(p.page, 0, 0, 1, 1);
  p.page.Snapshot();  // 1 object
  p.Box(p.page, 0, 0, 1, 1);
  p.page.Snapshot();  // 2 objects
  p.Box(p.page, 0, 0, 1, 1);
  p.page.Snapshot();  // 3 objects
  p.Box(p.page, 0, 0, 1, 1);
  // Three snapshots were taken at a depth of 2, so the one with a single object is gone. The page
  // itself now has four objects, and undoing leads to 3, then 2, then no further.
  EXPECT_EQ(p.page.GetUndoCount(), 2);
  p.page.Undo();
  EXPECT_EQ(p.page.GetSize(), 3);
  p.page.Undo();
  EXPECT_EQ(p.page.GetSize(), 2);
  p.page.Undo();
  EXPECT_EQ(p.page.GetSize(), 2) << "the oldest snapshot was dropped";
  p.page.Redo();
  EXPECT_EQ(p.page.GetSize(), 3);
  p.page.Snapshot();
  EXPECT_EQ(p.page.GetRedoCount(), 0) << "a new snapshot empties the redo stack";
  // Undo and redo bring objects back into the page; each must also be found in the master under
  // the number it carries.
  for (int i = 0; i < p.page.GetSize(); ++i)
    EXPECT_EQ(p.master.GetAt(p.page.GetAt(i)->m_masterIndex), p.page.GetAt(i));
}

// Counts the objects alive, to see who deletes them.
struct Counted : CDiagramEntity {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  // Without this override a snapshot would hold objects of the base class, which the counter does
  // not see.
  CDiagramEntity* Clone() override {
    auto* c = new Counted;
    c->Copy(this);
    return c;
  }
};

// Without a master the page is the sole owner of its objects, so the counter shows both leaks and
// early deletions. The inner block ends the page's life before the final check.
TEST(Page, APageWithoutMasterOwnsItsObjectsThroughUndoAndDestruction) {
  {
    CDiagramEntityContainer page(nullptr, 1);  // as a canvas of its own keeps it
    page.SetUndoDepth(4);
    page.Add(new Counted);
    page.Snapshot();
    page.Add(new Counted);
    EXPECT_EQ(Counted::alive, 3) << "two objects and one snapshot clone";
    page.Undo();
    EXPECT_EQ(page.GetSize(), 1);
    EXPECT_EQ(Counted::alive, 3) << "one object and the two of the redo snapshot";
    page.RemoveAll();
    // Emptying the page deletes its one object but leaves the redo snapshot with its two.
    EXPECT_EQ(Counted::alive, 2);
    // Leaves one object in the page and two in the redo stack, so the destructor has both to
    // clear: the count must go from 3 to 0.
    page.Add(new Counted);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Undo, DepthZeroRecordsNothing) {
  Pages p;
  p.Box(p.page, 0, 0, 1, 1);
  // No depth was set, and a page starts with zero, so this call stores nothing and the undo below
  // finds nothing to restore.
  p.page.Snapshot();
  p.page.Undo();
  EXPECT_EQ(p.page.GetSize(), 1);
  EXPECT_EQ(p.page.GetUndoCount() + p.page.GetRedoCount(), 0);
}

TEST(Page, ExtentsAndEditableWalk) {
  Pages p;
  CDiagramEntity* a = p.Box(p.page, 10, 20, 30, 40);
  CDiagramEntity* b = p.Box(p.page, 50, 5, 70, 25);
  CDiagramEntity* c = p.Box(p.page, 0, 0, 1, 1);
  // The right edge 70 comes from b and the bottom edge 40 from a, so the extent is the largest of
  // each and not one object's corner.
  EXPECT_EQ(p.page.GetExtent(), CSize(70, 40));
  EXPECT_EQ(p.page.GetObjectsOrigin(), CPoint(0, 0));
  EXPECT_EQ(p.page.GetObjectsSize(), CSize(70, 40));
  a->SetEditable(TRUE);
  c->SetEditable(TRUE);
  EXPECT_EQ(p.page.FindFirstEditable(), a);
  EXPECT_EQ(p.page.FindLastEditable(), c);
  EXPECT_EQ(p.page.FindNextEditable(a), c);
  // The walk may start at an object that is not editable itself, as b is, and goes on from its
  // place in the drawing order.
  EXPECT_EQ(p.page.FindPreviousEditable(b), a);
  // There is no wrap to the beginning: behind the last editable object the result is null.
  EXPECT_EQ(p.page.FindNextEditable(c), nullptr);
}

}  // namespace
