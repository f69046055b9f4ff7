/*
 * Reads a TrueType file's directory and metrics, then builds a smaller font file from the glyphs
 * asked for. Load must succeed before Advance or Subset, because it sets the table positions they
 * index with. The tables a subset copies stay in memory, but the outlines do not: Subset opens the
 * same path again, so the file must stay in place unchanged between the two calls. Subset adds the
 * parts of composite glyphs, rebuilds glyf and loca, and sets the whole file's check sum last.
 */
#include "platform/draw/TrueTypeFont.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace {

uint32_t Tag(const char* t) {
  return static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8 | static_cast<unsigned char>(t[3]);
}

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v >> 8 & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v >> 16);
  Put16(s, v & 0xFFFF);
}

// Overwrites four bytes already in the string, so at + 4 must not pass its end.
void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xFF);
}

// Adds big-endian 32-bit words, wrapping on overflow. A short last word is filled with zero bytes:
// 00 00 00 01 02 gives 1 + 0x02000000.
uint32_t CheckSum(const std::string& s, size_t at, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = word << 8 | (i + k < length ? static_cast<unsigned char>(s[at + i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// The tables a PDF reader draws TrueType glyphs with, in the order of
// their tags.
constexpr const char* kEmbedded[] = {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};

bool EmbeddedTable(uint32_t tag) {
  for (const char* t : kEmbedded)
    if (Tag(t) == tag) return true;
  return false;
}

}  // namespace

// Reads of the file's big-endian numbers; 0 past its end.
static uint32_t U16(const std::string& b, size_t at) {
  return at + 2 <= b.size() ? (static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1])) : 0;
}
// The cast to 16 bits restores the sign: 0xFFFF reads as -1.
static int S16(const std::string& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
static uint32_t U32(const std::string& b, size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }

// The pointer leads into m_tables and holds only while that vector is unchanged.
const TrueTypeFont::Table* TrueTypeFont::Find(const char* tag) const {
  const uint32_t t = Tag(tag);
  for (const Table& table : m_tables)
    if (table.tag == t) return &table;
  return nullptr;
}

bool TrueTypeFont::Load(const std::string& path, std::string& error) {
  m_path = path;
  m_tables.clear();
  // A pipe or a device named as a font would block the reading or never end.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "police illisible (pas un fichier ordinaire) : " + path;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  auto read = [&in](uint32_t offset, uint32_t length) {
    std::string bytes(length, '\0');
    in.seekg(offset);
    if (!in.read(bytes.data(), length)) bytes.clear();
    return bytes;
  };
  in.seekg(0, std::ios::end);
  const uint64_t size = in ? static_cast<uint64_t>(in.tellg()) : 0;
  const std::string header = in ? read(0, 12) : std::string();
  if (header.size() != 12) {
    error = "police illisible : " + path;
    return false;
  }
  const uint32_t version = U32(header, 0);
  if (version != 0x00010000 && version != Tag("true")) {
    error = "police TrueType attendue : " + path;
    return false;
  }
  const unsigned count = U16(header, 4);
  const std::string directory = read(12, 16 * count);
  if (directory.size() != 16 * count) {
    error = "police abîmée : " + path;
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    // A directory entry is 16 bytes: tag, check sum, offset, length. The check sum at byte 4 is
    // not read.
    Table t{U32(directory, 16 * i), U32(directory, 16 * i + 8), U32(directory, 16 * i + 12), {}};
    // Subtracting avoids a 32-bit wrap: offset 0xFFFFFFF0 plus length 0x20 would come to 0x10 and
    // pass. It also bounds the buffer read below by the file's size.
    if (t.offset > size || t.length > size - t.offset) {
      error = "police abîmée : " + path;
      return false;
    }
    if (t.tag != Tag("glyf")) {
      t.data = read(t.offset, t.length);
      if (t.data.size() != t.length) {
        error = "police illisible : " + path;
        return false;
      }
    }
    m_tables.push_back(std::move(t));
  }
  const Table *head = Find("head"), *hhea = Find("hhea"), *maxp = Find("maxp"), *hmtx = Find("hmtx"),
              *loca = Find("loca"), *glyf = Find("glyf");
  // The minimum lengths cover the fixed fields read below, such as the loca format at byte 50 of
  // head.
  if (!head || !hhea || !maxp || !hmtx || !loca || !glyf || head->length < 54 || hhea->length < 36 ||
      maxp->length < 6) {
    error = "police TrueType attendue : " + path;
    return false;
  }
  const std::string &h = head->data, &hh = hhea->data;
  // The floor keeps the value usable as a divisor when the file says 0.
  m_unitsPerEm = std::max<int>(16, U16(h, 18));
  for (int i = 0; i < 4; ++i) m_box[i] = S16(h, 36 + 2 * i);
  m_longLoca = S16(h, 50);
  m_glyphCount = U16(maxp->data, 4);
  m_ascender = S16(hh, 4);
  m_descender = S16(hh, 6);
  // A full hmtx entry takes 4 bytes, so the count is cut to what the table really holds.
  m_metricsCount = std::min<int>(U16(hh, 34), static_cast<int>(hmtx->length / 4));
  // loca has one entry more than there are glyphs, to mark the end of the last one: 100 glyphs
  // need 202 bytes in the short format, 404 in the long.
  if (loca->length < static_cast<uint32_t>(m_glyphCount + 1) * (m_longLoca ? 4 : 2) || m_metricsCount < 1) {
    error = "police abîmée : " + path;
    return false;
  }
  m_capHeight = m_ascender;
  if (const Table* os2 = Find("OS/2"); os2 && os2->length >= 90 && U16(os2->data, 0) >= 2)
    m_capHeight = S16(os2->data, 88);
  if (const Table* post = Find("post"); post && post->length >= 16) {
    // A signed 16.16 fixed-point number: 0xFFF40000 gives -12.
    m_italicAngle = static_cast<int32_t>(U32(post->data, 4)) / 65536.0;
    m_fixedPitch = U32(post->data, 12) != 0;
  }
  // The PostScript name (name 6), from the Macintosh or the Windows record.
  m_postScriptName.clear();
  if (const Table* name = Find("name"); name && name->length >= 6) {
    const std::string& b = name->data;
    const size_t strings = U16(b, 4);
    for (unsigned i = 0, n = U16(b, 2); i < n && m_postScriptName.empty(); ++i) {
      const size_t r = 6 + 12 * i;
      if (U16(b, r + 6) != 6) continue;
      const unsigned platform = U16(b, r), length = U16(b, r + 8);
      const size_t at = strings + U16(b, r + 10);
      if (at + length > b.size()) continue;
      const bool wide = platform == 0 || platform == 3;
      // Wide names are big-endian UTF-16, so starting at 1 and stepping by 2 takes the low byte of
      // each unit.
      for (unsigned k = wide ? 1 : 0; k < length; k += wide ? 2 : 1) {
        const char c = b[at + k];
        // Drops spaces, control characters and the delimiters that would end or break a name
        // written in a PDF. If nothing is left, the next record is tried.
        if (c > ' ' && c < 127 && c != '/' && c != '(' && c != ')' && c != '[' && c != ']' && c != '<' &&
            c != '>' && c != '{' && c != '}' && c != '%')
          m_postScriptName += c;
      }
    }
  }
  if (m_postScriptName.empty()) m_postScriptName = "Police";
  // Kept as indexes, which stay right if the font object is copied, where pointers would still
  // lead into the other object's tables.
  m_hmtx = static_cast<size_t>(hmtx - m_tables.data());
  m_loca = static_cast<size_t>(loca - m_tables.data());
  m_glyf = static_cast<size_t>(glyf - m_tables.data());
  // Only the tables a subset holds stay read.
  for (Table& t : m_tables)
    if (!EmbeddedTable(t.tag)) std::string().swap(t.data);
  return true;
}

int TrueTypeFont::Advance(unsigned glyph) const {
  // Glyphs beyond the last full entry share its advance: with 3 entries, glyph 10 reads entry 2.
  const unsigned i = std::min<unsigned>(glyph, static_cast<unsigned>(m_metricsCount - 1));
  return static_cast<int>(U16(m_tables[m_hmtx].data, 4 * i));
}

uint32_t TrueTypeFont::GlyphOffset(unsigned glyph) const {
  const std::string& loca = m_tables[m_loca].data;
  // Short entries store half the offset: 0x0100 stands for byte 512.
  return m_longLoca ? U32(loca, 4 * glyph) : 2 * U16(loca, 2 * glyph);
}

std::string TrueTypeFont::Subset(std::vector<bool> used) const {
  const Table* glyf = &m_tables[m_glyf];
  std::ifstream in(m_path, std::ios::binary);
  // A glyph's outline, read from the file; empty when it cannot be.
  auto outline = [&](uint32_t from, uint32_t to) {
    std::string bytes(to - from, '\0');
    // A failed read leaves the stream in error, and without this every later glyph would come back
    // empty.
    in.clear();
    in.seekg(glyf->offset + from);
    if (!in.read(bytes.data(), to - from)) bytes.clear();
    return bytes;
  };
  used.resize(m_glyphCount, false);
  if (m_glyphCount > 0) used[0] = true;
  auto extent = [&](unsigned g, uint32_t& from, uint32_t& to) {
    // The clamps ensure from <= to <= the table's length, so to - from cannot wrap. Offsets 500
    // then 300 give an empty outline.
    from = std::min(GlyphOffset(g), glyf->length);
    to = std::min(std::max(GlyphOffset(g + 1), from), glyf->length);
  };
  // A composite glyph brings the glyphs it is made of. Each outline is read
  // once, kept for the new table.
  std::unordered_map<unsigned, std::string> read;
  std::vector<unsigned> pending;
  for (unsigned g = 0; g < used.size(); ++g)
    if (used[g]) pending.push_back(g);
  while (!pending.empty()) {
    // A glyph is marked used before it is pushed, so each is handled once and composites that name
    // each other still end.
    const unsigned g = pending.back();
    pending.pop_back();
    uint32_t from, to;
    extent(g, from, to);
    const std::string& b = read[g] = outline(from, to);
    // A negative contour count marks a composite; simple glyphs and ones shorter than the 10-byte
    // header have no parts to follow.
    if (b.size() < 10 || S16(b, 0) >= 0) continue;
    size_t at = 10;
    const size_t end = b.size();
    // Bit 0x20 says another part follows; setting it at the start lets the first one in.
    for (unsigned flags = 0x20; (flags & 0x20) && at + 4 <= end;) {
      flags = U16(b, at);
      const unsigned part = U16(b, at + 2);
      // Steps over one part: 4 bytes of flags and glyph number, 2 or 4 of arguments, then 0, 2, 4
      // or 8 of scaling. Flags 0x0029 make 4 + 4 + 2 = 10 bytes.
      at += 4 + ((flags & 0x0001) ? 4 : 2);
      if (flags & 0x0008) at += 2;
      else if (flags & 0x0040) at += 4;
      else if (flags & 0x0080) at += 8;
      if (part < used.size() && !used[part]) {
        used[part] = true;
        pending.push_back(part);
      }
    }
  }
  std::string newGlyf, newLoca;
  // Runs one past the last glyph to write the closing offset. An unused glyph gets the same offset
  // as the next, which means no outline, so numbers do not shift. With glyph 0 of 10 bytes, 1
  // unused and 2 of 5 bytes, the offsets are 0, 12, 12, 20.
  for (unsigned g = 0; g <= used.size(); ++g) {
    Put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    if (g == used.size() || !used[g]) continue;
    newGlyf += read[g];
    while (newGlyf.size() % 4) newGlyf += '\0';
  }
  struct Out {
    const char* tag;
    std::string data;
  };
  std::vector<Out> out;
  for (const char* tag : kEmbedded) {
    std::string data;
    if (std::string(tag) == "glyf") data = newGlyf;
    else if (std::string(tag) == "loca") data = newLoca;
    else if (const Table* t = Find(tag)) data = t->data;
    else continue;
    if (std::string(tag) == "head") {
      Set32(data, 8, 0);          // the whole file's check sum, set below
      data[50] = 0, data[51] = 1;  // the offsets are long
    }
    out.push_back({tag, std::move(data)});
  }
  std::string file;
  const unsigned n = static_cast<unsigned>(out.size());
  // The header wants the largest power of two not above the table count: 10 tables give power 8
  // and log 3, written as 128, 3 and 32.
  unsigned power = 1, log = 0;
  while (power * 2 <= n) power *= 2, ++log;
  Put32(file, 0x00010000);
  Put16(file, n);
  Put16(file, power * 16);
  Put16(file, log);
  Put16(file, n * 16 - power * 16);
  // Table data starts right after the directory: at byte 172 for 10 tables.
  size_t offset = 12 + 16 * n, headAt = 0;
  for (const Out& o : out) {
    Put32(file, Tag(o.tag));
    Put32(file, CheckSum(o.data, 0, o.data.size()));
    Put32(file, static_cast<uint32_t>(offset));
    Put32(file, static_cast<uint32_t>(o.data.size()));
    if (std::string(o.tag) == "head") headAt = offset;
    // Must match the padding added below; the directory itself lists the unpadded length.
    offset += (o.data.size() + 3) / 4 * 4;
  }
  for (const Out& o : out) {
    file += o.data;
    while (file.size() % 4) file += '\0';
  }
  // Comes last, since it sums the finished file while this field is still zero. The value makes
  // the whole file add up to 0xB1B0AFBA.
  if (headAt) Set32(file, headAt + 8, 0xB1B0AFBAu - CheckSum(file, 0, file.size()));
  return file;
}
