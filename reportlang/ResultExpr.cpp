#include "reportlang/ResultExpr.h"

#include <charconv>

#include "platform/DataFormat.h"
#include "reportlang/ReportEnv.h"

namespace {

// The blocks of the results, the size of the largest; a thread's freed
// blocks are kept for it, up to a bound, and given back when it ends.
constexpr size_t kBlockSize = 64;
constexpr int kKeptBlocks = 256;
static_assert(sizeof(CResultStringExpr) <= kBlockSize && sizeof(CResultDoubleExpr) <= kBlockSize &&
              sizeof(CResultCmpExpr) <= kBlockSize);

// Trivially destroyed: still usable by results freed while the thread ends.
struct FreeBlocks {
  void* blocks[kKeptBlocks];
  int count;
  bool closing;
};
thread_local FreeBlocks freeBlocks;

struct FreeBlocksCloser {
  ~FreeBlocksCloser() {
    freeBlocks.closing = true;
    while (freeBlocks.count > 0) ::operator delete(freeBlocks.blocks[--freeBlocks.count]);
  }
};

}  // namespace

void* CResultExpr::operator new(size_t size) {
  if (size > kBlockSize) return ::operator new(size);
  FreeBlocks& kept = freeBlocks;
  return kept.count > 0 ? kept.blocks[--kept.count] : ::operator new(kBlockSize);
}

void CResultExpr::operator delete(void* block, size_t size) {
  if (!block) return;
  FreeBlocks& kept = freeBlocks;
  if (size > kBlockSize || kept.closing || kept.count == kKeptBlocks) {
    ::operator delete(block);
    return;
  }
  if (kept.count == 0) {
    // Made on the first block kept, so that the thread's end frees them.
    static thread_local FreeBlocksCloser closer;
  }
  kept.blocks[kept.count++] = block;
}

CString CResultLongExpr::Format(const CSqlReportEnv*) const { return DecimalText(m_value); }

CString DecimalText(int32_t value) {
  // What "%d" writes, without the C library's format reading.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return CString(digits, static_cast<int>(end - digits));
}

CString FormatReportDouble(const CSqlReportEnv* env, double value) {
  CString out;
  if (env && TryFormatDouble(out, env->GetNumberFormat(), value)) return out;
  TryFormatDouble(out, "%-.3lf", value);
  return out;
}

CString CResultDoubleExpr::Format(const CSqlReportEnv* env) const { return FormatReportDouble(env, m_value); }

CString CResultStringExpr::GetString() const {
  if (m_plain) return m_text;
  return m_text.GetLength() > 2 ? m_text.Mid(1, m_text.GetLength() - 2) : CString();
}

CString CResultStringExpr::TakeString() { return m_plain ? std::move(m_text) : GetString(); }

std::string_view CResultStringExpr::View() const {
  if (m_plain) return m_text.str();
  return m_text.GetLength() > 2 ? std::string_view(m_text.str()).substr(1, m_text.GetLength() - 2)
                                : std::string_view();
}

CString CResultStringExpr::Format(const CSqlReportEnv*) const {
  if (!m_plain) return m_text;
  std::string quoted;
  quoted.reserve(m_text.GetLength() + 2);
  quoted += '"';
  quoted += m_text.str();
  quoted += '"';
  return CString(std::move(quoted));
}

ResultPtr MakeStringResult(CString text) {
  auto result = std::make_unique<CResultStringExpr>(std::move(text));
  result->m_plain = true;
  return result;
}

ResultPtr MakeQuotedResult(const CString& token) {
  const int n = token.GetLength();
  // A token not closed by a quote keeps its text: its literal is itself.
  if (n < 2 || token.GetAt(n - 1) != '"') return std::make_unique<CResultStringExpr>(token);
  return MakeStringResult(CString(std::string_view(token.str()).substr(1, n - 2)));
}
