/*
 * Turns each text into a key, its bytes' weights joined in order, so that ordering, prefix tests
 * and filter equality all become plain comparisons of keys.
 */
#include "sql/SqlCollation.h"

#include <cstring>

namespace {
SqlCollationSource g_source = nullptr;
}  // namespace

CSqlCollation::CSqlCollation(const std::array<std::string, 256>& weights, bool padSpace)
    : m_weights(weights), m_padSpace(padSpace) {}

std::string CSqlCollation::Key(const char* text, bool pad) const {
  size_t n = std::strlen(text);
  if (m_padSpace && pad)
    while (n > 0 && text[n - 1] == ' ') --n;
  std::string key;
  // Unsigned, since a byte above 127 could otherwise give a negative index.
  for (size_t i = 0; i < n; ++i) key += m_weights[static_cast<unsigned char>(text[i])];
  return key;
}

int CSqlCollation::Compare(const char* a, const char* b) const {
  const int r = Key(a).compare(Key(b));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool CSqlCollation::HasPrefix(const char* text, const char* prefix) const {
  // Unpadded: a prefix "a " cut to "a" would also match "ab".
  const std::string key = Key(text, false), start = Key(prefix, false);
  return key.compare(0, start.size(), start) == 0;
}

void SetFilterCollationSource(SqlCollationSource source) { g_source = source; }

// Asks the source at each call, so no collation pointer is kept here.
const CSqlCollation* FilterCollation() { return g_source ? g_source() : nullptr; }

std::string FilterTextKey(const char* text) {
  const CSqlCollation* collation = FilterCollation();
  // A null text gets the key of an empty one.
  return collation ? collation->Key(text ? text : "") : std::string(text ? text : "");
}
