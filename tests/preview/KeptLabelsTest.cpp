// Labels kept compact by their page behave, under every page operation, as
// the label objects they were written from: the same objects come out, in
// the same order, under the same numbers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/DC.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"

namespace {

// One document: a master and two pages. The kept one is written with
// AddLabel, the other with label objects, as documents were before.
struct Document {
  explicit Document(bool kept) : kept(kept) {}
  // Chooses how Label stores its text; apart from that both kinds of document are filled by the
  // same calls, which is what makes them comparable.
  bool kept;
  // Both pages hold the address of the master, so it is declared first: members are built in this
  // order and destroyed in reverse, and the master outlives its pages.
  CDiagramEntityContainer master{nullptr, -1};
  CDiagramEntityContainer first{&master, 1};
  CDiagramEntityContainer second{&master, 2};

  // The look, 0 to 3, changes several attributes at once. Look 0 is Sans at 8, look 1 Serif at 9,
  // look 2 bold at 10 with a section, and look 3 red at 11 with background mode 'S'. The look is
  // also the alignment.
  void Label(CDiagramEntityContainer& page, const CString& text, int look, int l, int t, int r, int b) {
    CReportEntityLabel label;
    // The edges go straight into the fields, past SetRect and its size limits, so values at the
    // ends of the int range arrive as given.
    label.m_left = l, label.m_top = t, label.m_right = r, label.m_bottom = b;
    label.SetText(text);
    label.SetFontName(look == 1 ? "Liberation Serif" : "Liberation Sans");
    label.m_fontSize = 8 + look;
    label.m_bold = look == 2;
    label.m_textColor = look == 3 ? RGB(200, 0, 0) : 0;
    label.m_align = look;
    label.SetSection(look == 2 ? "Entete" : "");
    label.m_bkMode = look == 3 ? 'S' : 'T';
    if (kept) {
      // The label is a local that is gone when this method returns, so the page has to keep its
      // content and not its address.
      page.AddLabel(label);
    } else {
      auto* copy = static_cast<CReportEntityLabel*>(label.Clone());
      // Clone leaves the section out, so it is set again here; otherwise the two documents would
      // differ for look 2.
      copy->SetSection(label.GetSection());
      page.Add(copy);
    }
  }
  void Box(CDiagramEntityContainer& page, int l, int t) {
    auto* box = new CReportEntityBox;
    box->SetRect(l, t, l + 10, t + 10);
    page.Add(box);
  }
  // Page first gets nine objects and page second five, added in turns so that a page's master
  // numbers have gaps: first holds 0 to 7 and 10, second holds 8, 9 and 11 to 13. The boxes
  // interrupt the runs of labels, so an index in a page is not simply an index among its labels.
  void Fill() {
    Label(first, "Slalom", 2, 10, 10, 500, 40);
    Box(first, 5, 5);
    for (int row = 0; row < 6; ++row) Label(first, CString("Coureur ") + CString(static_cast<char>('A' + row)), row % 2, 10, 50 + row * 20, 200, 68 + row * 20);
    Label(second, "", 0, -5, -5, 0, 0);
    // The explicit length of 3 keeps the zero character and the "b" behind it. The edges span more
    // than an int can hold as a width.
    Label(second, CString("a\0b", 3), 3, INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX);
    Label(first, "1'02.35", 3, 300, 50, 400, 68);
    // 70000 characters are more than a 16-bit length can count.
    Label(second, CString('x', 70000), 1, 0, 0, 100, 100);
    Box(second, 20, 20);
    Label(second, "Fin", 0, 10, 10, 40, 20);
  }
};

// Turns an object into one comparable text, so a mismatch shows the differing attribute. A null
// pointer, as an emptied master slot gives, becomes "none".
std::string Describe(CDiagramEntity* obj) {
  if (!obj) return "none";
  CString d;
  d.Format("%s #%d p%d z%.2f s%d e%d v%d [%s] ", obj->GetType().GetString(), obj->m_masterIndex,
           obj->GetParent() ? obj->GetParent()->m_pageNumber : 0, obj->GetZoom(), obj->IsSelected(),
           obj->IsEditable(), obj->IsVisible(), obj->GetSection().GetString());
  // The object's line is appended as a std::string and not through %s, which would stop at a zero
  // character inside a label's text.
  std::string text = d.str() + obj->GetString().str();
  if (auto* l = dynamic_cast<CReportEntityLabel*>(obj)) {
    d.Format(" %d %d %c %d %u %d", l->m_fitText, l->m_align, l->m_bkMode, l->m_propertyDialogId,
             static_cast<unsigned>(l->m_bkColor), l->GetText().GetLength());
    text += d.str();
  }
  return text;
}

// What the document shows: each page read without making objects, then
// with, and the master by number.
std::vector<std::string> Contents(Document& doc) {
  // The reading passes have to come before the GetAt loop. Once GetAt has made the objects,
  // reading would no longer show what the compact form gives.
  std::vector<std::string> out;
  for (CDiagramEntityContainer* page : {&doc.first, &doc.second})
    for (int i = 0; i < page->GetSize(); ++i) out.push_back("read " + Describe(page->ReadAt(i)));
  for (int n = 0; n < doc.master.GetSize(); ++n) out.push_back("number " + Describe(doc.master.ReadAt(n)));
  for (CDiagramEntityContainer* page : {&doc.first, &doc.second}) {
    for (int i = 0; i < page->GetSize(); ++i) {
      CDiagramEntity* obj = page->GetAt(i);
      out.push_back("object " + Describe(obj));
      // Asking by page index and by master number must give the same pointer, or a change made
      // through one would be missed by the other.
      if (obj) { EXPECT_EQ(doc.master.GetAt(obj->m_masterIndex), obj) << "one object under its number"; }
      if (obj) { EXPECT_EQ(page->IndexOf(obj), i); }
    }
    out.push_back("extent " + std::to_string(page->GetExtent().cx) + "," + std::to_string(page->GetExtent().cy));
  }
  return out;
}

// Each case fills two fresh documents, runs the same operation on both and compares all that can
// be read from them. The label objects serve as the expected result, so no case spells out values
// of its own.
TEST(KeptLabels, EveryPageOperationGivesWhatTheLabelObjectsGave) {
  using Operation = std::function<void(Document&)>;
  const std::vector<std::pair<const char*, Operation>> cases = {
      {"as written", [](Document&) {}},
      {"a label out of a run", [](Document& d) { d.first.RemoveAt(4); }},
      {"the last label", [](Document& d) { d.first.RemoveAt(d.first.GetSize() - 1); }},
      {"a made label, then removed", [](Document& d) { d.first.GetAt(3); d.first.RemoveAt(3); }},
      {"made by its number first", [](Document& d) { d.master.GetAt(5); d.master.GetAt(d.master.GetSize() - 1); }},
      {"a box moved up through labels",
       [](Document& d) {
         // The box starts at index 1 and two steps up bring it to 3, past the first two "Coureur"
         // labels. Index 0 is already the lowest, so moving it down changes nothing.
         CDiagramEntity* box = d.first.GetAt(1);
         d.first.Up(box);
         d.first.Up(box);
         d.first.Down(d.first.GetAt(0));
       }},
      {"a box to the front and back",
       [](Document& d) {
         // In first the box leaves index 1 for the end; in second "Fin" goes from the last index,
         // 4, to 0.
         d.first.ToFront(d.first.GetAt(1));
         d.second.ToBack(d.second.GetAt(4));
       }},
      {"all selected, then none", [](Document& d) { d.first.SelectAll(); d.first.UnselectAll(); }},
      {"the selected removed",
       [](Document& d) {
         d.first.SelectAt(2, TRUE);
         d.first.SelectAt(5, TRUE);
         // Unselecting a label that was not selected must not add it to the removal: only indexes
         // 2 and 5 go, and nine objects become seven.
         d.first.SelectAt(6, FALSE);
         d.first.RemoveAllSelected();
       }},
      {"undone and redone",
       [](Document& d) {
         // The depth comes first, since a page with depth zero records no snapshot. The page then
         // goes from 9 objects to 8, back to 9, to 8 and to 9 again.
         d.first.SetUndoDepth(4);
         d.first.Snapshot();
         d.first.RemoveAt(2);
         d.first.Undo();
         d.first.Redo();
         d.first.Undo();
       }},
      {"drawn at half size",
       [](Document& d) {
         CImageDC dc(300, 300);
         // Describe prints the zoom, so whatever drawing at 0.5 leaves in the objects is compared
         // as well.
         for (int i = 0; i < d.first.GetSize(); ++i) d.first.ReadAt(i)->DrawObject(&dc, 0.5);
       }},
      {"one page emptied", [](Document& d) { d.second.RemoveAll(); }},
  };
  for (const auto& [name, operation] : cases) {
    SCOPED_TRACE(name);
    Document kept(true), objects(false);
    kept.Fill();
    objects.Fill();
    operation(kept);
    operation(objects);
    EXPECT_EQ(Contents(kept), Contents(objects));
  }
}

TEST(KeptLabels, ManyLooksAndLabelsKeepTheirOrderAndNumbers) {
  Document kept(true), objects(false);
  for (Document* d : {&kept, &objects})
    for (int i = 0; i < 5000; ++i) {
      // Each third label goes to the second page. For i = 4 the first page gets "eeeee" in look 0
      // with edges 4, 8, 12, 16.
      d->Label(i % 3 ? d->first : d->second, CString(static_cast<char>('a' + i % 26), 1 + i % 40), i % 4, i, 2 * i, 3 * i, 4 * i);
      if (i % 700 == 0) d->Box(d->first, i, i);
    }
  // Colours enough to pass the store's table of looks.
  for (Document* d : {&kept, &objects})
    for (int i = 0; i < 4200; ++i) {
      // These labels have no section, so a bare Clone is enough here, unlike in Document::Label.
      CReportEntityLabel label;
      label.m_textColor = static_cast<COLORREF>(i);
      label.SetText("c");
      if (d->kept) d->second.AddLabel(label);
      else d->second.Add(label.Clone());
    }
  EXPECT_EQ(Contents(kept), Contents(objects));
}

}  // namespace
