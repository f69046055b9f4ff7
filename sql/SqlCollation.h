// How a database compares texts, so that an in-memory filter selects the
// rows its SQL selects: MariaDB's collations ignore case, some accents and
// trailing blanks, where SQLite compares bytes.
#pragma once

#include <array>
#include <string>

class CSqlCollation {
 public:
  // The weights of each Windows-1252 byte as the database gives them (an
  // empty weight: a character the comparison ignores); with padSpace,
  // trailing blanks do not count.
  CSqlCollation(const std::array<std::string, 256>& weights, bool padSpace);

  // Below 0, 0 or above 0, as the database orders the two texts.
  int Compare(const char* a, const char* b) const;

 private:
  std::string Key(const char* text) const;
  std::array<std::string, 256> m_weights;
  bool m_padSpace;
};

// The collation that in-memory filters compare texts with: the current
// engine's, through the source the engine registry installs; null (bytes
// compared) without one.
using SqlCollationSource = const CSqlCollation* (*)();
void SetFilterCollationSource(SqlCollationSource source);
const CSqlCollation* FilterCollation();
