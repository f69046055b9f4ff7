/*
 * Checks the MFC-style runtime classes, arrays and maps. The two small classes declared first
 * differ in one point, that only Derived can be created by its runtime class; the other tests use
 * a counter of live objects to follow ownership.
 */
#include <climits>
#include <gtest/gtest.h>

#include "platform/Collections.h"

namespace {
class Base : public CObject {
  DECLARE_DYNAMIC(Base)
};
class Derived : public Base {
  DECLARE_DYNCREATE(Derived)
};
IMPLEMENT_DYNAMIC(Base, CObject)
IMPLEMENT_DYNCREATE(Derived, Base)
}  // namespace

TEST(Collections, RuntimeClasses) {
  Derived d;
  EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(Base)));
  EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_STREQ(d.GetRuntimeClass()->m_lpszClassName, "Derived");
  Base b;
  EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(Derived)));
  std::unique_ptr<CObject> made(RUNTIME_CLASS(Derived)->CreateObject());
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Derived)));
  // DECLARE_DYNAMIC gives type information but no factory, so creation yields null.
  EXPECT_EQ(RUNTIME_CLASS(Base)->CreateObject(), nullptr);
}

TEST(Collections, IndexErrorsRaiseInvalidArgument) {
  CStringArray a;
  a.Add("x");
  a.InsertAt(0, "w");
  EXPECT_EQ(a.GetAt(0), "w");
  EXPECT_THROW(a.GetAt(2), CInvalidArgException);
  EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(1, 2), CInvalidArgException);
  // The range check must not compute 1 + INT_MAX, which overflows an int and could pass as a small
  // number.
  EXPECT_THROW(a.RemoveAt(1, INT_MAX), CInvalidArgException);
  // Growing from two elements to index 3 makes four, with the gap at index 2 filled by an empty
  // text.
  a.SetAtGrow(3, "z");
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[2], "");
}

TEST(Collections, OwnedArrayDeletesAndMapsIterateInKeyOrder) {
  // Static because a local class cannot use the automatic variables of its function.
  static int alive = 0;
  struct Counted : CObject {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  {
    COwnedArray<Counted> owned;
    owned.Add(new Counted);
    owned.Add(new Counted);
    owned.Add(new Counted);
    owned.RemoveAt(0);
    EXPECT_EQ(alive, 2);
    // Detach hands the object over without deleting it: one is still in the array and one is here,
    // so two live.
    std::unique_ptr<Counted> kept(owned.Detach(0));
    EXPECT_EQ(alive, 2);
    // The array takes ownership even when the insertion fails: the new object is deleted and the
    // count stays at 2.
    EXPECT_THROW(owned.InsertAt(-1, new Counted), CInvalidArgException);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);

  CMapStringToPtr map;
  int one = 1, two = 2;
  map.SetAt("Epreuve", &two);
  map.SetAt("Coureur", &one);
  void* p = nullptr;
  EXPECT_TRUE(map.Lookup("Coureur", p));
  EXPECT_EQ(p, &one);
  EXPECT_FALSE(map.Lookup("coureur", p));
  EXPECT_EQ(map.begin()->first, "Coureur");
}
