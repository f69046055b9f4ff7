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
  // Whether the text begins with the prefix as the database compares
  // (trailing blanks of the prefix count).
  bool HasPrefix(const char* text, const char* prefix) const;
  // Equal for two texts the database takes as equal; with pad, trailing
  // blanks count as the collation says, else they always count.
  std::string Key(const char* text, bool pad = true) const;

 private:
  std::array<std::string, 256> m_weights;
  bool m_padSpace;
};

// The collation that in-memory filters compare texts with: the current
// engine's, through the source the engine registry installs; null (bytes
// compared) without one.
using SqlCollationSource = const CSqlCollation* (*)();
void SetFilterCollationSource(SqlCollationSource source);
const CSqlCollation* FilterCollation();
// The text as the filters tell texts apart: its key in the filters'
// collation, or the text itself (bytes compared) without one.
std::string FilterTextKey(const char* text);
