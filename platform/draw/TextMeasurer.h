// All text measurement goes through one measurer. The real one measures
// with the font files that render the text; the fixed one gives a metric
// that layout tests can compute by hand.
#pragma once

#include "platform/CString.h"
#include "platform/draw/Gdi.h"

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TEXTMETRIC Metrics(const LOGFONT& font) = 0;
  // Advance width of a line of Windows-1252 text, in pixels.
  virtual int TextWidth(const LOGFONT& font, const CString& text) = 0;
};

// The em size in pixels that a font description asks for (0 asks 13).
int FontEmPixels(const LOGFONT& font);

// Every character is half the em wide (rounded down, at least 1) and a line
// is exactly the em high, with the ascent at four fifths of it.
class FixedTextMeasurer : public TextMeasurer {
 public:
  TEXTMETRIC Metrics(const LOGFONT& font) override;
  int TextWidth(const LOGFONT& font, const CString& text) override;
};

// Measures with the fixed font files of FontTable.h through cairo.
class FontTextMeasurer : public TextMeasurer {
 public:
  TEXTMETRIC Metrics(const LOGFONT& font) override;
  int TextWidth(const LOGFONT& font, const CString& text) override;
};

// The measurer of device contexts that have none of their own: the font
// measurer until one is set.
TextMeasurer& DefaultTextMeasurer();
TextMeasurer* SetDefaultTextMeasurer(TextMeasurer* measurer);

// Puts a measurer in place for a scope (tests of layout arithmetic).
class ScopedTextMeasurer {
 public:
  explicit ScopedTextMeasurer(TextMeasurer* m) : m_previous(SetDefaultTextMeasurer(m)) {}
  ~ScopedTextMeasurer() { SetDefaultTextMeasurer(m_previous); }
  ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
  ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

 private:
  TextMeasurer* m_previous;
};
