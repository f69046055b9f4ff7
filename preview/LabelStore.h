// The labels a document writes, kept compact: each is a few bytes in the
// document's arena (the number of its look in a table of the distinct looks,
// its page, its rectangle, its text), and becomes a CReportEntityLabel only
// when something asks for the object itself (an edit, a selection, a
// script). A long document is drawn from here through one reader object
// instead of holding an object of some 400 bytes per text.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "preview/ReportEntityLabel.h"

class CDiagramEntityContainer;

class CLabelStore {
 public:
  // A label's place in the arena.
  using Place = uint32_t;
  static constexpr Place kRefused = 0xFFFFFFFFu;

  CLabelStore();
  ~CLabelStore();
  CLabelStore(const CLabelStore&) = delete;
  CLabelStore& operator=(const CLabelStore&) = delete;

  // Keeps the label for a page; kRefused for one this store does not keep
  // (selected, with a dialog, a text too long, too many looks), which the
  // caller keeps as an object.
  Place Add(const CReportEntityLabel& label, CDiagramEntityContainer* page);
  // The page the label was kept for; null once that page is gone.
  CDiagramEntityContainer* PageOf(Place at) const;
  // A new object equal to the kept label, on its page.
  CReportEntityLabel* Make(Place at) const;
  // The kept label through the reader object, which shows it until the next
  // read: for reading and drawing only, as nothing done to it is kept.
  CReportEntityLabel* Read(Place at) const;
  void ForgetPage(CDiagramEntityContainer* page);

 private:
  struct Entry {
    uint32_t look = 0;
    uint32_t page = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    const char* text = nullptr;
    int length = 0;
  };
  // The zoom a page's kept labels were last drawn at, which an object made
  // from one of them takes, as the object itself would have kept it.
  struct PageInfo {
    CDiagramEntityContainer* page = nullptr;
    double zoom = 1.0;
  };
  uint32_t LookOf(const CReportEntityLabel& label);
  uint32_t PageNumber(CDiagramEntityContainer* page);
  Entry Decode(Place at) const;
  // The reader's zoom goes back to the page it last showed.
  void KeepReaderZoom() const;

  static constexpr int kChunkBits = 16;
  static constexpr size_t kChunkSize = size_t{1} << kChunkBits;
  static constexpr size_t kMaxLooks = 4096;
  std::vector<std::unique_ptr<char[]>> m_chunks;
  size_t m_used = kChunkSize;  // in the last chunk
  std::vector<std::unique_ptr<CReportEntityLabel>> m_looks;
  std::unordered_multimap<size_t, uint32_t> m_looksByHash;
  uint32_t m_lastLook = 0;
  mutable std::vector<PageInfo> m_pages;
  mutable CReportEntityLabel m_reader;
  mutable long long m_readerLook = -1;
  mutable long long m_readerPage = -1;
};
