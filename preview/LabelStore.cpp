/*
 * Keeps labels as packed bytes in fixed-size chunks, with the formatting they share held once as a
 * look. Add finds the look and page number and writes an entry; Decode reads it back for Make,
 * which builds a new object, and for Read, which refills one shared reader. Entries refer to looks
 * and pages by index, so neither list is ever reordered or shortened here. The reader's zoom is
 * carried back to its page before the reader is used again.
 */
#include "preview/LabelStore.h"

#include <cstring>
#include <functional>
#include <string>

#include "preview/DiagramEntityContainer.h"

namespace {

// An entry: look, page, left, top, width, height and the text's length as
// base-128 numbers (the signed ones zigzagged), then the text's bytes.
constexpr size_t kLongestHead = 7 * 10;

// Writes seven bits at a time, lowest first, with the top bit set on every byte but the last: 300
// becomes 0xAC 0x02.
void PutUnsigned(char*& p, uint64_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<char>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<char>(v);
}

// Zigzag keeps small negative numbers short by interleaving the signs: 0, -1, 1, -2 become 0, 1,
// 2, 3.
void PutSigned(char*& p, int64_t v) { PutUnsigned(p, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }

uint64_t GetUnsigned(const char*& p) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(*p++);
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
}

int64_t GetSigned(const char*& p) {
  const uint64_t v = GetUnsigned(p);
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Covers only part of the look; SameLook settles the rest. A member added here must also be one
// SameLook compares, or equal looks would land under different hashes and be stored twice.
size_t LookHash(const CReportEntityLabel& l) {
  const std::hash<std::string> text;
  size_t h = text(l.m_fontName.str()) ^ (text(l.GetSection().str()) << 1);
  for (long long v : {static_cast<long long>(l.m_fontSize), static_cast<long long>(l.m_bold),
                      static_cast<long long>(l.m_italic), static_cast<long long>(l.m_textColor),
                      static_cast<long long>(l.m_align), static_cast<long long>(l.m_bkColor),
                      static_cast<long long>(l.m_fitText)})
    h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

// The target takes the look: every member but the rectangle, the text and
// the object's place. Copy leaves the section and the dialog's number out.
void TakeLook(CReportEntityLabel& target, const CReportEntityLabel& look) {
  target.Copy(const_cast<CReportEntityLabel*>(&look));
  target.SetSection(look.GetSection());
  target.m_propertyDialogId = look.m_propertyDialogId;
}

}  // namespace

CLabelStore::CLabelStore() = default;
CLabelStore::~CLabelStore() = default;

uint32_t CLabelStore::LookOf(const CReportEntityLabel& label) {
  if (!m_looks.empty() && m_looks[m_lastLook]->SameLook(label)) return m_lastLook;
  const size_t hash = LookHash(label);
  const auto [first, last] = m_looksByHash.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (m_looks[it->second]->SameLook(label)) return m_lastLook = it->second;
  if (m_looks.size() >= kMaxLooks) return kRefused;
  auto look = std::make_unique<CReportEntityLabel>();
  TakeLook(*look, label);
  look->SetParent(nullptr);
  look->SetText(CString());
  look->m_left = look->m_top = look->m_right = look->m_bottom = 0;
  // Checks that the copied look still matches its source; otherwise a kept label would come back
  // looking different, so it is refused.
  if (!look->SameLook(label)) return kRefused;
  m_lastLook = static_cast<uint32_t>(m_looks.size());
  m_looks.push_back(std::move(look));
  m_looksByHash.emplace(hash, m_lastLook);
  return m_lastLook;
}

// The number stored in the page counts only if that slot still points back to the page. A page
// that was forgotten, or numbered by another store, gets a new slot.
uint32_t CLabelStore::PageNumber(CDiagramEntityContainer* page) {
  const int n = page->m_keptLabelsPage;
  if (n >= 0 && static_cast<size_t>(n) < m_pages.size() && m_pages[n].page == page) return static_cast<uint32_t>(n);
  page->m_keptLabelsPage = static_cast<int>(m_pages.size());
  m_pages.push_back({page, 1.0});
  return static_cast<uint32_t>(m_pages.size() - 1);
}

CLabelStore::Place CLabelStore::Add(const CReportEntityLabel& label, CDiagramEntityContainer* page) {
  // An entry has no room for a selection or a dialog, so a label with either is refused.
  if (!page || label.IsSelected() || label.m_propertyDialog || label.m_ownPropertyDialog) return kRefused;
  const size_t length = static_cast<size_t>(label.m_text.GetLength());
  // Head and text must fit in one chunk, because Decode reads an entry as one continuous run.
  if (length > kChunkSize - kLongestHead) return kRefused;
  const uint32_t look = LookOf(label);
  if (look == kRefused) return kRefused;
  char head[kLongestHead];
  char* p = head;
  PutUnsigned(p, look);
  PutUnsigned(p, PageNumber(page));
  PutSigned(p, label.m_left);
  PutSigned(p, label.m_top);
  // Subtracted in 64 bits, so edges far apart cannot overflow.
  PutSigned(p, static_cast<int64_t>(label.m_right) - label.m_left);
  PutSigned(p, static_cast<int64_t>(label.m_bottom) - label.m_top);
  PutUnsigned(p, length);
  const size_t headLength = static_cast<size_t>(p - head);
  if (m_used + headLength + length > kChunkSize) {
    // Places are 32 bits: a chunk number and an offset in the chunk.
    if (m_chunks.size() >= (size_t{1} << (32 - kChunkBits))) return kRefused;
    // Not zeroed: only the bytes written are ever touched.
    m_chunks.emplace_back(new char[kChunkSize]);
    m_used = 0;
  }
  char* at = m_chunks.back().get() + m_used;
  std::memcpy(at, head, headLength);
  std::memcpy(at + headLength, label.m_text.GetString(), length);
  const Place place = static_cast<Place>(((m_chunks.size() - 1) << kChunkBits) | m_used);
  m_used += headLength + length;
  return place;
}

CLabelStore::Entry CLabelStore::Decode(Place at) const {
  const char* p = m_chunks[at >> kChunkBits].get() + (at & (kChunkSize - 1));
  Entry e;
  e.look = static_cast<uint32_t>(GetUnsigned(p));
  e.page = static_cast<uint32_t>(GetUnsigned(p));
  e.left = static_cast<int>(GetSigned(p));
  e.top = static_cast<int>(GetSigned(p));
  e.right = static_cast<int>(e.left + GetSigned(p));
  e.bottom = static_cast<int>(e.top + GetSigned(p));
  e.length = static_cast<int>(GetUnsigned(p));
  // Points into the chunk without a terminator, so it is only usable together with length.
  e.text = p;
  return e;
}

CDiagramEntityContainer* CLabelStore::PageOf(Place at) const { return m_pages[Decode(at).page].page; }

// The reader's zoom may change while it stands for a label. Saving it to the page before each Make
// or Read lets the page's next label start from it.
void CLabelStore::KeepReaderZoom() const {
  if (m_readerPage >= 0 && m_pages[m_readerPage].page) m_pages[m_readerPage].zoom = m_reader.GetZoom();
}

// The caller owns the new object; the entry stays in the store.
CReportEntityLabel* CLabelStore::Make(Place at) const {
  KeepReaderZoom();
  const Entry e = Decode(at);
  auto* label = new CReportEntityLabel;
  TakeLook(*label, *m_looks[e.look]);
  label->m_left = e.left;
  label->m_top = e.top;
  label->m_right = e.right;
  label->m_bottom = e.bottom;
  label->SetText(CString(e.text, e.length));
  label->SetParent(m_pages[e.page].page);
  label->m_zoom = m_pages[e.page].zoom;
  return label;
}

CReportEntityLabel* CLabelStore::Read(Place at) const {
  KeepReaderZoom();
  const Entry e = Decode(at);
  // Consecutive labels often share a look, so the full copy is made only when it changes.
  if (m_readerLook != e.look) {
    TakeLook(m_reader, *m_looks[e.look]);
    m_readerLook = e.look;
  }
  m_reader.m_left = e.left;
  m_reader.m_top = e.top;
  m_reader.m_right = e.right;
  m_reader.m_bottom = e.bottom;
  m_reader.m_text.Empty();
  m_reader.m_text.Append(e.text, e.length);
  m_reader.SetParent(m_pages[e.page].page);
  m_reader.m_masterIndex = -1;
  m_reader.m_zoom = m_pages[e.page].zoom;
  m_readerPage = e.page;
  return &m_reader;
}

void CLabelStore::ForgetPage(CDiagramEntityContainer* page) {
  const int n = page->m_keptLabelsPage;
  if (n < 0 || static_cast<size_t>(n) >= m_pages.size() || m_pages[n].page != page) return;
  // The slot is emptied, not erased, because entries hold page numbers as indices; PageOf then
  // answers null for that page's labels.
  m_pages[n].page = nullptr;
  if (m_readerPage == n) m_readerPage = -1;
}
