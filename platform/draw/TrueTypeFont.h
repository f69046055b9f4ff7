// Internal to the drawing layer: a TrueType font file as the PDF writer
// embeds it: its metrics, its glyphs' advances, and a subset of the file
// that keeps only the glyphs a document shows, each at its own number.
// The outlines stay in the file until the subset reads those it keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TrueTypeFont {
 public:
  // Reads the file; false (with the reason) when it is not a TrueType font
  // with outlines.
  bool Load(const std::string& path, std::string& error);

  int UnitsPerEm() const { return m_unitsPerEm; }
  int GlyphCount() const { return m_glyphCount; }
  // A glyph's advance, in font units.
  int Advance(unsigned glyph) const;
  const std::string& PostScriptName() const { return m_postScriptName; }
  int Ascender() const { return m_ascender; }
  int Descender() const { return m_descender; }
  int CapHeight() const { return m_capHeight; }
  const int* BoundingBox() const { return m_box; }
  double ItalicAngle() const { return m_italicAngle; }
  bool FixedPitch() const { return m_fixedPitch; }

  // The font file with the outlines of the glyphs marked used (and of the
  // glyphs they are made of, and glyph 0) and no other: the glyphs keep
  // their numbers, so a document's glyph numbers stand for themselves.
  std::string Subset(std::vector<bool> used) const;

 private:
  // A table's bytes, read; the outlines' table only placed in the file.
  struct Table {
    uint32_t tag = 0, offset = 0, length = 0;
    std::string data;
  };
  const Table* Find(const char* tag) const;
  uint32_t GlyphOffset(unsigned glyph) const;

  std::string m_path;
  std::vector<Table> m_tables;
  // The tables read for every glyph, by their place in m_tables.
  size_t m_hmtx = 0, m_loca = 0, m_glyf = 0;
  int m_unitsPerEm = 1000, m_glyphCount = 0, m_longLoca = 0, m_metricsCount = 0;
  int m_ascender = 0, m_descender = 0, m_capHeight = 0;
  int m_box[4] = {0, 0, 0, 0};
  double m_italicAngle = 0;
  bool m_fixedPitch = false;
  std::string m_postScriptName;
};
