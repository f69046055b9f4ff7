/*
 * Turns drawing calls into PDF objects and hands the bytes to a sink in blocks. A page's operators
 * gather as text in m_content until EndPage packs them into a stream, while pictures and gradients
 * go out as objects as soon as they are first drawn. m_states mirrors the caller's save and
 * restore stack, and m_written remembers what the content already set, so that colours, pens and
 * fonts are written only when they change. Fonts collect the glyphs shown and are embedded in
 * Finish, which then writes the shared resources, the page list and the cross-reference table from
 * the recorded offsets.
 */
#include "platform/draw/PdfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/cp1252.h"
#include "platform/draw/CairoFonts.h"
#include "platform/draw/TrueTypeFont.h"

namespace {

// Page contents are written once and read once: the fastest compression
// keeps them small for a fraction of the default's time.
constexpr int kContentLevel = 1;
// For what is stored once for the whole document: pictures, font subsets and their character maps.
constexpr int kFileLevel = Z_DEFAULT_COMPRESSION;
// Output gathers to 65536 bytes before it goes to the sink.
constexpr size_t kFlushAt = 1 << 16;

// The buffer starts at zlib's worst case and is cut to the length compress2 reports. An empty
// result means failure, since even empty input packs to a few bytes of header and checksum.
std::string Deflate(const std::string& data, int level) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), level) != Z_OK)
    return std::string();
  out.resize(length);
  return out;
}

// to_chars ignores the locale and writes no terminator; 24 characters hold the longest 64-bit
// value with its sign.
void AppendInt(std::string& s, long long v) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  s.append(buffer, r.ptr);
}

// Thousandths are finer than any device draws.
void AppendNumber(std::string& s, double v) {
  // Works in whole thousandths, because PDF numbers have no exponent form and need a point in
  // every locale. 12.3456 becomes 12346 and is written 12.346; -0.0001 rounds to 0 and so gets no
  // sign.
  long long m = std::llround(v * 1000);
  if (m < 0) {
    s += '-';
    m = -m;
  }
  AppendInt(s, m / 1000);
  int frac = static_cast<int>(m % 1000);
  if (!frac) return;
  char digits[4] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                    static_cast<char>('0' + frac % 10), 0};
  // frac is not zero here, so the loop stops at a digit: 250 is written .25 and 40 is written .04.
  int n = 3;
  while (digits[n - 1] == '0') --n;
  s += '.';
  s.append(digits, n);
}

// Numbers each followed by a space, as an operator's operands are written.
void AppendNumbers(std::string& s, const double* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    AppendNumber(s, values[i]);
    s += ' ';
  }
}
void AppendNumbers(std::string& s, std::initializer_list<double> values) {
  AppendNumbers(s, values.begin(), values.size());
}

// Writes the low 16 bits; anything above them is dropped.
void AppendHex4(std::string& s, unsigned v) {
  static const char hex[] = "0123456789ABCDEF";
  s += hex[v >> 12 & 15];
  s += hex[v >> 8 & 15];
  s += hex[v >> 4 & 15];
  s += hex[v & 15];
}

}  // namespace

// A font file, embedded once for all its sizes.
struct PdfWriter::Font {
  std::string file;
  // A font that failed to load keeps its entry with this false, so the file is not tried again and
  // text in it is skipped.
  bool loaded = false;
  std::unique_ptr<TrueTypeFont> ttf;
  int index = 0;  // its name, /F<index>
  int id = 0;     // its object, reserved at first use
  std::vector<int> widths;        // thousandths of the em by glyph; -1 for a glyph not shown
  std::vector<char32_t> letters;  // what each shown glyph reads as
};

// A font at one size. The layout advances each letter by its advance at
// that size rounded to whole pixels; the file keeps the font's own widths
// (a reader finds the words by them), so each glyph is written with the
// shift from its own advance to the layout's, made once for the size.
struct PdfWriter::Sized {
  // Not owned: m_fonts holds each Font through a pointer, so its address stays valid as the list
  // grows.
  Font* font = nullptr;
  double em = 0;
  std::vector<int> advances;        // whole pixels by glyph; -1 until shown
  std::vector<std::string> pieces;  // its code, then its shift if any
  std::vector<double> written;      // how far the file moves past it, in pixels
};

// A picture written, known by two independent digests of its pixels rather
// than a copy of them: a page picture would otherwise stay in memory twice.
struct PdfWriter::Picture {
  int width = 0, height = 0;
  // Part of the identity, since the flag goes into the image's dictionary: the same pixels
  // smoothed and unsmoothed are two pictures.
  bool smooth = false;
  uint64_t hash = 0, check = 0;
  int index = 0, id = 0;
};

// Slot 0 of the offsets belongs to the free entry of the cross-reference table. The page list and
// the resources get their numbers now because each page refers to them, though both are written in
// Finish. The four high bytes in the header's comment line mark the file as binary.
PdfWriter::PdfWriter(Sink sink) : m_sink(std::move(sink)) {
  m_offsets.push_back(0);
  Out("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
  m_pagesId = NewObject();
  m_resourcesId = NewObject();
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::Out(const std::string& s) {
  m_out += s;
  // Counts bytes handed to Out, flushed or not; the offsets in the cross-reference table come from
  // it.
  m_offset += s.size();
  if (m_out.size() >= kFlushAt) Flush();
}

// After the first refusal the sink is not called again. The buffer is still emptied, so drawing
// can go on to the end without memory filling up.
void PdfWriter::Flush() {
  if (!m_out.empty() && !m_failed && !m_sink(m_out.data(), m_out.size())) m_failed = true;
  m_out.clear();
}

// Records where the object starts, so nothing else may go out between this call and the object's
// body. Numbers can be reserved long before and written in any order.
void PdfWriter::BeginObject(int id) {
  if (static_cast<size_t>(id) >= m_offsets.size()) m_offsets.resize(id + 1, 0);
  m_offsets[id] = m_offset;
  std::string head;
  AppendInt(head, id);
  head += " 0 obj\n";
  Out(head);
}

// If packing fails, the data goes in as it is, without the filter entry. The dictionary text is
// appended after the length and must bring its own leading space.
void PdfWriter::WriteStream(int id, const std::string& dictionary, const std::string& data, int level) {
  const std::string packed = Deflate(data, level);
  const bool deflated = !packed.empty() || data.empty();
  const std::string& body = deflated ? packed : data;
  BeginObject(id);
  std::string head = "<< /Length ";
  // The length covers the body alone, not the line break before endstream.
  AppendInt(head, static_cast<long long>(body.size()));
  if (deflated) head += " /Filter /FlateDecode";
  head += dictionary;
  head += " >>\nstream\n";
  Out(head);
  Out(body);
  Out("\nendstream\nendobj\n");
}

// ------------------------------------------------------------------ pages

void PdfWriter::BeginPage(double widthPoints, double heightPoints) {
  if (m_inPage) EndPage();
  m_inPage = true;
  m_pageWidth = widthPoints;
  m_pageHeight = heightPoints;
  m_content.clear();
  // The page's own units: points, y down from the top.
  m_content += "1 0 0 -1 0 ";
  // Sends y to height - y: on a page 842 points high, y = 10 lands at 832. This flip is not
  // entered in the state's ctm, so the tracked clip boxes stay in points from the top.
  AppendNumber(m_content, heightPoints);
  m_content += " cm\n";
  m_states.assign(1, State());
  State& page = m_states.back();
  // Marked as saved so that EnsureSaved writes no q for the page's base state, which Restore does
  // not pop.
  page.saved = true;
  page.clip[2] = widthPoints;
  page.clip[3] = heightPoints;
  // Each page's content starts from the PDF defaults, so nothing written on the page before still
  // holds.
  m_written = Written();
  NewPath();
}

void PdfWriter::EndPage() {
  // Restoring down to the base state writes the Q for each q still open, so that they balance
  // within the page.
  if (!m_inPage) return;
  while (m_states.size() > 1) Restore();
  m_inPage = false;
  const int content = NewObject(), page = NewObject();
  WriteStream(content, "", m_content, kContentLevel);
  m_content.clear();
  m_content.shrink_to_fit();
  BeginObject(page);
  std::string d = "<< /Type /Page /Parent ";
  AppendInt(d, m_pagesId);
  d += " 0 R /MediaBox [0 0 ";
  AppendNumber(d, m_pageWidth);
  d += ' ';
  AppendNumber(d, m_pageHeight);
  d += "] /Resources ";
  AppendInt(d, m_resourcesId);
  d += " 0 R /Contents ";
  AppendInt(d, content);
  d += " 0 R >>\nendobj\n";
  Out(d);
  m_pageIds.push_back(page);
}

// ------------------------------------------------------------------ state

void PdfWriter::OpenContext() {
  if (!m_inPage) return;
  m_content += "q\n";
  State fresh;
  fresh.saved = true;
  fresh.context = true;
  std::copy(m_states.front().clip, m_states.front().clip + 4, fresh.clip);
  // q carries the current colours, pen and font inside, so m_written itself stays; the copy is
  // what Restore puts back when Q undoes them.
  fresh.written = m_written;
  m_states.push_back(std::move(fresh));
  NewPath();
}

void PdfWriter::CloseContext() {
  // Drops any saves left open inside the context, then the context's own state, and stops there.
  // The page's base state remains in any case.
  while (m_states.size() > 1) {
    const bool context = m_states.back().context;
    Restore();
    if (context) break;
  }
  NewPath();
}

// Writes nothing yet: EnsureSaved adds the q at the first change of matrix or clip. A save around
// mere colour or pen changes therefore costs no operators, as those are compared with m_written at
// painting time.
void PdfWriter::Save() {
  if (m_states.empty()) return;
  State copy = m_states.back();
  copy.saved = false;
  copy.context = false;
  m_states.push_back(std::move(copy));
}

void PdfWriter::Restore() {
  if (m_states.size() <= 1) return;
  State& top = m_states.back();
  // Q is written only against a q that was. Without one, what the content last set still applies,
  // so m_written must stay as it is.
  if (top.saved) {
    m_content += "Q\n";
    m_written = std::move(top.written);
  }
  m_states.pop_back();
}

// Must come before a matrix or clip operator, whose effect only Q can take back. Callers make sure
// that m_states is not empty.
void PdfWriter::EnsureSaved() {
  State& top = m_states.back();
  if (top.saved) return;
  m_content += "q\n";
  top.saved = true;
  top.written = m_written;
}

// The new matrix acts on points before the current one, as cm does. After a scale by 2, a move by
// 10 gives e = 10 * 2 = 20, so x = 1 lands at 22.
void PdfWriter::Apply(const Matrix& m) {
  if (m_states.empty()) return;
  EnsureSaved();
  Matrix& t = m_states.back().ctm;
  const Matrix r{m.a * t.a + m.b * t.c,       m.a * t.b + m.b * t.d,       m.c * t.a + m.d * t.c,
                 m.c * t.b + m.d * t.d,       m.e * t.a + m.f * t.c + t.e, m.e * t.b + m.f * t.d + t.f};
  t = r;
  AppendNumbers(m_content, {m.a, m.b, m.c, m.d, m.e, m.f});
  m_content += "cm\n";
}

void PdfWriter::Scale(double sx, double sy) { Apply(Matrix{sx, 0, 0, sy, 0, 0}); }
void PdfWriter::Translate(double dx, double dy) {
  // A move by nothing is left out, and with it the q it would bring.
  if (dx != 0 || dy != 0) Apply(Matrix{1, 0, 0, 1, dx, dy});
}
// A quarter turn takes (1, 0) to (0, 1), which is down the page, so positive angles turn
// clockwise.
void PdfWriter::Rotate(double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  Apply(Matrix{c, s, -s, c, 0, 0});
}

void PdfWriter::SetColour(COLORREF colour) {
  // Only noted here; the operator is written when something is painted. The high byte is masked
  // off so that it cannot make equal colours compare as different.
  if (!m_states.empty()) m_states.back().source = colour & 0xFFFFFF;
}

void PdfWriter::SetPen(double width, const double* dashes, int count) {
  if (m_states.empty()) return;
  State& s = m_states.back();
  s.width = width;
  // A count of zero or less leaves the list empty, which PDF draws as a solid line.
  s.dash.assign(dashes, dashes + std::max(0, count));
}

// Writes the three components from 0 to 1 (128 becomes 0.502) and leaves the operator to the
// caller: rg for filling, RG for stroking.
void PdfWriter::Colour(COLORREF c) {
  AppendNumber(m_content, GetRValue(c) / 255.0);
  m_content += ' ';
  AppendNumber(m_content, GetGValue(c) / 255.0);
  m_content += ' ';
  AppendNumber(m_content, GetBValue(c) / 255.0);
}

void PdfWriter::SetFillColour() {
  const COLORREF c = m_states.back().source;
  // PDF keeps separate fill and stroke colours while the state has one source, so each is compared
  // with its own record.
  if (m_written.fill == c) return;
  Colour(c);
  m_content += " rg\n";
  m_written.fill = c;
}

// ------------------------------------------------------------------- paths

void PdfWriter::PathPoint(double x, double y) {
  // Grows the path's box, in the units the path is given in. The first point sets both corners, so
  // the values left from an earlier path do not count.
  if (m_pathEmpty) {
    m_pathBox[0] = m_pathBox[2] = x;
    m_pathBox[1] = m_pathBox[3] = y;
    m_pathEmpty = false;
    return;
  }
  m_pathBox[0] = std::min(m_pathBox[0], x);
  m_pathBox[1] = std::min(m_pathBox[1], y);
  m_pathBox[2] = std::max(m_pathBox[2], x);
  m_pathBox[3] = std::max(m_pathBox[3], y);
}

void PdfWriter::Rectangle(double x, double y, double width, double height) {
  AppendNumbers(m_path, {x, y, width, height});
  m_path += "re\n";
  PathPoint(x, y);
  // Opposite corners are enough even for a negative width or height, since the box takes minimum
  // and maximum.
  PathPoint(x + width, y + height);
}

void PdfWriter::MoveTo(double x, double y) {
  AppendNumbers(m_path, {x, y});
  m_path += "m\n";
  PathPoint(x, y);
}

void PdfWriter::LineTo(double x, double y) {
  AppendNumbers(m_path, {x, y});
  m_path += "l\n";
  PathPoint(x, y);
}

void PdfWriter::ClosePath() {
  if (!m_pathEmpty) m_path += "h\n";
}

void PdfWriter::NewPath() {
  m_path.clear();
  // m_pathBox keeps its old values and means nothing while this is true.
  m_pathEmpty = true;
}

void PdfWriter::Ellipse(double cx, double cy, double rx, double ry) {
  // Four quarter arcs, each a cubic with its handles at k of the radius.
  const double k = 0.5522847498;
  MoveTo(cx + rx, cy);
  const double p[4][6] = {{cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry},
                          {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy},
                          {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry},
                          {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy}};
  for (const auto& q : p) {
    AppendNumbers(m_path, q, 6);
    m_path += "c\n";
  }
  m_path += "h\n";
  // The arcs are appended directly, so the box learns of them through two opposite corners of the
  // ellipse's bounds.
  PathPoint(cx - rx, cy - ry);
  PathPoint(cx + rx, cy + ry);
}

void PdfWriter::Fill() {
  FillPreserve();
  NewPath();
}

void PdfWriter::FillPreserve() {
  if (m_pathEmpty || m_states.empty()) return;
  SetFillColour();
  // The path goes in after the colour because PDF allows no colour operator between a path and the
  // operator that paints it. m_path is kept, so a Stroke can follow on the same outline.
  m_content += m_path;
  m_content += "f\n";
}

void PdfWriter::Stroke() {
  if (m_pathEmpty || m_states.empty()) return NewPath();
  const State& s = m_states.back();
  if (m_written.stroke != s.source) {
    Colour(s.source);
    m_content += " RG\n";
    m_written.stroke = s.source;
  }
  if (m_written.width != s.width) {
    AppendNumber(m_content, s.width);
    m_content += " w\n";
    m_written.width = s.width;
  }
  // Dash lengths are compared as a whole list; an empty one writes "[] 0 d", which returns to a
  // solid line.
  if (m_written.dash != s.dash) {
    m_content += '[';
    AppendNumbers(m_content, s.dash.data(), s.dash.size());
    m_content += "] 0 d\n";
    m_written.dash = s.dash;
  }
  m_content += m_path;
  m_content += "S\n";
  NewPath();
}

namespace {

// The box of a box's corners taken through a matrix.
template <typename M>
void Through(const M& m, const double in[4], double out[4]) {
  // All four corners are needed because a turn can make any of them the extreme one: a box from
  // (0, 0) to (10, 10) turned by a quarter comes out from (-10, 0) to (0, 10). At slanted angles
  // the result is larger than the turned shape.
  const double xs[2] = {in[0], in[2]}, ys[2] = {in[1], in[3]};
  bool first = true;
  for (double x : xs)
    for (double y : ys) {
      const double X = m.a * x + m.c * y + m.e, Y = m.b * x + m.d * y + m.f;
      if (first) {
        out[0] = out[2] = X;
        out[1] = out[3] = Y;
        first = false;
      } else {
        out[0] = std::min(out[0], X);
        out[1] = std::min(out[1], Y);
        out[2] = std::max(out[2], X);
        out[3] = std::max(out[3], Y);
      }
    }
}

}  // namespace

void PdfWriter::ClipToPath(bool keep) {
  if (m_states.empty()) return;
  // A PDF clip can only shrink, so the q must be in place before it for Restore to bring the wider
  // one back.
  EnsureSaved();
  State& s = m_states.back();
  if (m_pathEmpty) {
    // Nothing to show through: an empty clip.
    m_content += "0 0 0 0 re W n\n";
    s.clip[2] = s.clip[0];
    s.clip[3] = s.clip[1];
  } else {
    m_content += m_path;
    m_content += "W n\n";
    double box[4];
    // The reader clips to the exact path; the state tracks only its bounding box, taken through
    // the ctm into page points.
    Through(s.ctm, m_pathBox, box);
    s.clip[0] = std::max(s.clip[0], box[0]);
    s.clip[1] = std::max(s.clip[1], box[1]);
    // Keeps the box from turning inside out when the two do not meet: a clip from 0 to 100 cut
    // with a path from 150 to 200 becomes 150 to 150, which is empty.
    s.clip[2] = std::max(s.clip[0], std::min(s.clip[2], box[2]));
    s.clip[3] = std::max(s.clip[1], std::min(s.clip[3], box[3]));
  }
  if (!keep) NewPath();
}

void PdfWriter::Clip() { ClipToPath(false); }
void PdfWriter::ClipPreserve() { ClipToPath(true); }

void PdfWriter::ClipExtents(double& x0, double& y0, double& x1, double& y1) {
  x0 = y0 = x1 = y1 = 0;
  if (m_states.empty()) return;
  const State& s = m_states.back();
  const Matrix& m = s.ctm;
  // Takes the tracked clip back into the caller's units: 600 points under a scale of 0.75 are 800
  // units. With no state, or a matrix that has no inverse, the answer stays all zero.
  const double det = m.a * m.d - m.b * m.c;
  if (det == 0) return;
  const Matrix inverse{m.d / det,  -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.d * m.e) / det,
                       (m.b * m.e - m.a * m.f) / det};
  double out[4];
  Through(inverse, s.clip, out);
  x0 = out[0], y0 = out[1], x1 = out[2], y1 = out[3];
}

void PdfWriter::FillExtents(double& x0, double& y0, double& x1, double& y1) {
  if (m_pathEmpty) {
    x0 = y0 = x1 = y1 = 0;
    return;
  }
  x0 = m_pathBox[0], y0 = m_pathBox[1], x1 = m_pathBox[2], y1 = m_pathBox[3];
}

// Paints everything the clip lets through by filling its bounding box with the current colour; the
// clip itself trims the fill to its real shape.
void PdfWriter::Paint() {
  double x0, y0, x1, y1;
  ClipExtents(x0, y0, x1, y1);
  if (x1 <= x0 || y1 <= y0) return;
  // Rectangle and Fill use and clear the current path, so the caller's path and its box are set
  // aside and put back afterwards.
  const std::string path = std::exchange(m_path, std::string());
  const bool empty = std::exchange(m_pathEmpty, true);
  const double box[4] = {m_pathBox[0], m_pathBox[1], m_pathBox[2], m_pathBox[3]};
  Rectangle(x0, y0, x1 - x0, y1 - y0);
  Fill();
  m_path = path;
  m_pathEmpty = empty;
  std::copy(box, box + 4, m_pathBox);
}

// -------------------------------------------------------------------- text

PdfWriter::Sized* PdfWriter::FontFor(const LOGFONT& logFont) {
  // Successive calls in the same font skip the face lookup. The result is null when the font could
  // not be loaded or its size is not positive.
  if (m_lastSized && m_lastFont == logFont) return m_lastSized;
  const FontFace face = FontFaceOf(logFont);
  // A reference into the map, so storing the new Font below also files it under its path.
  Font*& font = m_fontsByFile[face.file];
  if (!font) {
    m_fonts.push_back(std::make_unique<Font>());
    font = m_fonts.back().get();
    font->file = face.file;
    font->ttf = std::make_unique<TrueTypeFont>();
    std::string error;
    font->loaded = font->ttf->Load(face.file, error);
    // The first font error is kept, and Finish then reports failure even if every byte was
    // written.
    if (!font->loaded && m_error.empty()) m_error = error;
    if (font->loaded) {
      // Counts from 1 and includes fonts that failed to load, so the names in the file can have
      // gaps.
      font->index = static_cast<int>(m_fonts.size());
      font->id = NewObject();
      font->widths.assign(font->ttf->GlyphCount(), -1);
      font->letters.assign(font->ttf->GlyphCount(), 0);
    }
  }
  Sized* sized = nullptr;
  if (font->loaded && face.em > 0) {
    std::unique_ptr<Sized>& s = m_sized[{font, face.em}];
    if (!s) {
      s = std::make_unique<Sized>();
      s->font = font;
      s->em = face.em;
      s->advances.assign(font->ttf->GlyphCount(), -1);
      s->pieces.resize(font->ttf->GlyphCount());
      s->written.resize(font->ttf->GlyphCount());
    }
    sized = s.get();
  }
  m_lastFont = logFont;
  m_lastSized = sized;
  return sized;
}

namespace {

// A glyph's number as the two bytes of a literal string.
void AppendCode(std::string& s, unsigned glyph) {
  // High byte first, as the Identity-H encoding reads codes. Parentheses and backslashes would end
  // or alter the string, and a raw carriage return would be read as a line feed. Glyph 40 is
  // written as a zero byte followed by \(.
  for (const unsigned char b : {static_cast<unsigned char>(glyph >> 8), static_cast<unsigned char>(glyph & 0xFF)}) {
    switch (b) {
      case '(': s += "\\("; break;
      case ')': s += "\\)"; break;
      case '\\': s += "\\\\"; break;
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      default: s += static_cast<char>(b); break;
    }
  }
}

}  // namespace

// Works in two passes: the first prepares the text piece of each glyph new to this size, the
// second places the glyphs on the page. A glyph number beyond the font's count is skipped in both.
void PdfWriter::ShowGlyphs(const LOGFONT& logFont, const cairo_glyph_t* glyphs, int count) {
  if (count <= 0 || m_states.empty()) return;
  Sized* sized = FontFor(logFont);
  if (!sized) return;
  Font& font = *sized->font;
  const double em = sized->em;
  for (int i = 0; i < count; ++i) {
    const unsigned g = static_cast<unsigned>(glyphs[i].index);
    if (g >= sized->advances.size() || sized->advances[g] >= 0) continue;
    const double own = font.ttf->Advance(g) * 1000.0 / font.ttf->UnitsPerEm();
    // The width and the letter belong to the font, so whichever size shows the glyph first records
    // them for the others. A width of 0 or more also marks the glyph for embedding.
    if (font.widths[g] < 0) {
      font.widths[g] = static_cast<int>(std::lround(own));
      font.letters[g] = cp1252::ToCodePoint(LetterOfGlyph(logFont, g));
    }
    // Say a glyph advances 1139 of 2048 units, at an em of 13. Its own width is 556 thousandths;
    // the layout moves 7.23 rounded to 7 pixels, which is 538.46 thousandths. The shift is 18, and
    // the file moves (556 - 18) * 13 / 1000 = 6.994 pixels, leaving 0.006 for ShowGlyphs to make
    // up later.
    const int pixels = static_cast<int>(std::lround(own * em / 1000.0));
    sized->advances[g] = pixels;
    std::string& piece = sized->pieces[g];
    AppendCode(piece, g);
    // In whole thousandths of the em; what that leaves over is taken up
    // once it grows.
    const long long shift = std::llround(font.widths[g] - pixels * 1000.0 / em);
    if (shift != 0) {
      // Closes the string, puts the number in the TJ array and opens the next string, so pieces
      // can be joined as they are.
      piece += ')';
      AppendInt(piece, shift);
      piece += '(';
    }
    sized->written[g] = (font.widths[g] - shift) * em / 1000.0;
  }
  SetFillColour();
  std::string& c = m_content;
  c += "BT\n";
  // The selected font outlasts ET, so it is repeated only when it or its size changes.
  if (m_written.font != font.index || m_written.fontSize != em) {
    c += "/F";
    AppendInt(c, font.index);
    c += ' ';
    AppendNumber(c, em);
    c += " Tf\n";
    m_written.font = font.index;
    m_written.fontSize = em;
  }
  // Each line of glyphs one run from where it starts, each glyph where the
  // layout put it; a glyph set apart from the one before on the same line
  // (the next label) is shifted to its place. The first line is placed,
  // the others moved to from the line before.
  const double unit = em / 1000.0;
  // BT resets the text position, so each call has to place its first run anew.
  bool inRun = false, placed = false;
  double pen = 0, x0 = 0, y = 0;
  for (int i = 0; i < count; ++i) {
    const cairo_glyph_t& g = glyphs[i];
    const unsigned index = static_cast<unsigned>(g.index);
    if (index >= sized->advances.size()) continue;
    // How far the glyph lies from where the reader's pen will be, in thousandths of the em. A new
    // run starts on another line, beyond four ems forward, or more than a hundredth of an em back.
    const double gap = (g.x - pen) / unit;
    if (!inRun || g.y != y || gap > 4000 || gap < -10) {
      if (inRun) c += ")] TJ\n";
      if (!placed) {
        // The second flip undoes the page's, so that letters stand upright.
        c += "1 0 0 -1 ";
        AppendNumbers(c, {g.x, g.y});
        c += "Tm [(";
        placed = true;
      } else {
        // Td counts from the start of the line before, hence x0 and not pen, and its y goes up.
        // Going from y = 100 to y = 112 writes -12.
        AppendNumbers(c, {g.x - x0, y - g.y});
        c += "Td [(";
      }
      inRun = true;
      pen = x0 = g.x;
      y = g.y;
    } else if (std::abs(gap) >= 3) {
      // The next label, or the thousandths left over from the shifts
      // grown past three (three hundredths of a pixel at ten).
      const long long shift = std::llround(-gap);
      c += ')';
      AppendInt(c, shift);
      c += '(';
      // TJ subtracts its numbers, so a gap of 1200 is written as -1200 and moves the pen 12 pixels
      // on at an em of 10.
      pen -= shift * unit;
    }
    c += sized->pieces[index];
    // pen follows what the file moves, not what the layout intended, so the rounding left by each
    // piece shows up in the next gap instead of being lost.
    pen += sized->written[index];
  }
  if (inRun) c += ")] TJ\n";
  c += "ET\n";
}

// ------------------------------------------------------- gradients, images

void PdfWriter::FillGradient(double x, double y, double width, double height, bool horizontal,
                             const double* from, const double* to) {
  if (m_states.empty() || width == 0 || height == 0) return;
  // The shading can go out in the middle of a page because the page's own content is still held in
  // m_content.
  const int id = NewObject();
  m_shadings.push_back(id);
  std::string d = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [";
  // The axis runs from x to x + width, or from y to y + height, so a negative size reverses the
  // colours while the rectangle below is put the right way round.
  const double coords[4] = {horizontal ? x : 0, horizontal ? 0 : y, horizontal ? x + width : 0,
                            horizontal ? 0 : y + height};
  AppendNumbers(d, coords, 4);
  d += "] /Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /N 1 /C0 [";
  AppendNumbers(d, from, 3);
  d += "] /C1 [";
  AppendNumbers(d, to, 3);
  d += "] >> >>\nendobj\n";
  BeginObject(id);
  Out(d);
  // sh paints the whole clip, so the rectangle serves as a clip of its own. Q takes it back at
  // once, and the tracked states need no change.
  m_content += "q\n";
  const std::string path = std::exchange(m_path, std::string());
  const bool empty = std::exchange(m_pathEmpty, true);
  Rectangle(std::min(x, x + width), std::min(y, y + height), std::abs(width), std::abs(height));
  m_content += m_path;
  m_content += "W n\n/Sh";
  // The name is the shading's place in m_shadings counted from 1; Finish numbers them the same
  // way.
  AppendInt(m_content, static_cast<long long>(m_shadings.size()));
  m_content += " sh\nQ\n";
  m_path = path;
  m_pathEmpty = empty;
}

int PdfWriter::PictureFor(const uint32_t* pixels, int width, int height, int stride, bool smooth) {
  // Pictures are known by their pixels: a logo read again for every page
  // is still one picture of the file.
  uint64_t hash = 1469598103934665603ull, check = 0x9E3779B97F4A7C15ull;
  // stride is in bytes, hence the step through a char pointer; any padding after a row stays out
  // of the digests.
  for (int row = 0; row < height; ++row) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pixels) + row * stride);
    for (int x = 0; x < width; ++x) {
      hash = (hash ^ p[x]) * 1099511628211ull;
      check = (check + p[x] + 1) * 0xBF58476D1CE4E5B9ull;
      check ^= check >> 29;
    }
  }
  auto same = [&](const Picture& k) {
    return k.width == width && k.height == height && k.smooth == smooth && k.hash == hash && k.check == check;
  };
  // A match returns the earlier picture's number and writes nothing; two pictures would have to
  // agree in size, flag and both digests to be taken for one.
  for (const auto& k : m_pictures)
    if (same(*k)) return k->index;
  auto k = std::make_unique<Picture>();
  k->width = width;
  k->height = height;
  k->smooth = smooth;
  k->hash = hash;
  k->check = check;
  const size_t count = static_cast<size_t>(width) * height;
  // PDF images carry no alpha among their colours, so it is collected apart for a soft mask.
  std::string rgb, alpha;
  rgb.reserve(count * 3);
  alpha.reserve(count);
  bool clear = false;
  for (int row = 0; row < height; ++row) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pixels) + row * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = p[x];
      const unsigned a = v >> 24;
      // Premultiplied: the colour is brought back to its full value.
      for (int shift : {16, 8, 0}) {
        const unsigned c = v >> shift & 0xFF;
        // Rounded to the nearest: alpha 128 with a stored 64 gives (16320 + 64) / 128 = 128. The
        // limit of 255 catches a colour larger than its alpha, and alpha 0 must not divide.
        rgb += static_cast<char>(a == 0 ? 0 : a == 255 ? c : std::min(255u, (c * 255 + a / 2) / a));
      }
      alpha += static_cast<char>(a);
      clear = clear || a != 255;
    }
  }
  k->index = static_cast<int>(m_pictures.size()) + 1;
  k->id = NewObject();
  std::string d = " /Type /XObject /Subtype /Image /Width ";
  AppendInt(d, width);
  d += " /Height ";
  AppendInt(d, height);
  d += " /BitsPerComponent 8";
  // Taken before the colour space is added, because the mask shares the size and depth but is
  // grey.
  const std::string common = d;
  d += " /ColorSpace /DeviceRGB";
  if (smooth) d += " /Interpolate true";
  if (clear) {
    const int mask = NewObject();
    // The mask is written whole before the picture is begun, as one object cannot be opened inside
    // another.
    WriteStream(mask, common + " /ColorSpace /DeviceGray", alpha, kFileLevel);
    d += " /SMask ";
    AppendInt(d, mask);
    d += " 0 R";
  }
  WriteStream(k->id, d, rgb, kFileLevel);
  m_pictures.push_back(std::move(k));
  return m_pictures.back()->index;
}

void PdfWriter::PaintPixels(const uint32_t* pixels, int width, int height, int stride, double x, double y,
                            double w, double h, bool smooth) {
  if (!pixels || width <= 0 || height <= 0 || w == 0 || h == 0 || m_states.empty()) return;
  const int index = PictureFor(pixels, width, height, stride, smooth);
  // The picture's rows from the top of the rectangle down.
  std::string& c = m_content;
  c += "q\n";
  // A PDF image fills the unit square with its top row at 1. Here 1 maps to y and 0 to y + h,
  // which in units running down the page puts the top row at the top.
  AppendNumbers(c, {w, 0, 0, -h, x, y + h});
  c += "cm\n/Im";
  AppendInt(c, index);
  c += " Do\nQ\n";
}

// ------------------------------------------------------------------ fonts

void PdfWriter::WriteFont(Font& font) {
  const TrueTypeFont& ttf = *font.ttf;
  // The subset's tag: six capitals of its own, from the glyphs it holds.
  uint32_t h = 2166136261u;
  for (char ch : font.file) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  for (size_t g = 0; g < font.widths.size(); ++g)
    if (font.widths[g] >= 0) h = (h ^ static_cast<uint32_t>(g)) * 16777619u;
  std::string name;
  for (int i = 0; i < 6; ++i, h /= 26) name += static_cast<char>('A' + h % 26);
  name += '+' + ttf.PostScriptName();
  const double scale = 1000.0 / ttf.UnitsPerEm();
  // Reserved together, so that each object can refer to the others whatever order they are written
  // in.
  const int fileId = NewObject(), descriptorId = NewObject(), cidId = NewObject(), unicodeId = NewObject();

  std::vector<bool> used(font.widths.size());
  for (size_t g = 0; g < used.size(); ++g) used[g] = font.widths[g] >= 0;
  // The pages hold the font's own glyph numbers and the CIDToGIDMap is Identity, so the subset has
  // to keep each glyph at its number.
  const std::string file = ttf.Subset(used);
  std::string extra = " /Length1 ";
  // Length1 is the font's size before packing, unlike the stream's Length.
  AppendInt(extra, static_cast<long long>(file.size()));
  WriteStream(fileId, extra, file, kFileLevel);

  std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
  // PDF's flags: 1 for fixed pitch, 32 for nonsymbolic, 64 for italic.
  AppendInt(d, 32 | (ttf.FixedPitch() ? 1 : 0) | (ttf.ItalicAngle() != 0 ? 64 : 0));
  d += " /FontBBox [";
  for (int i = 0; i < 4; ++i) {
    AppendInt(d, std::lround(ttf.BoundingBox()[i] * scale));
    d += i < 3 ? " " : "";
  }
  d += "] /ItalicAngle ";
  AppendNumber(d, ttf.ItalicAngle());
  d += " /Ascent ";
  AppendInt(d, std::lround(ttf.Ascender() * scale));
  d += " /Descent ";
  AppendInt(d, std::lround(ttf.Descender() * scale));
  d += " /CapHeight ";
  AppendInt(d, std::lround(ttf.CapHeight() * scale));
  d += " /StemV 80 /FontFile2 ";
  AppendInt(d, fileId);
  d += " 0 R >>\nendobj\n";
  BeginObject(descriptorId);
  Out(d);

  // The widths of the glyphs shown, in runs of consecutive glyphs.
  d = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
  AppendInt(d, descriptorId);
  d += " 0 R /CIDToGIDMap /Identity /W [";
  const std::vector<int>& w = font.widths;
  // Glyphs 5, 6 and 9 with widths 500, 600 and 250 give "5 [500 600] 9 [250]".
  for (size_t g = 0; g < w.size();) {
    if (w[g] < 0) {
      ++g;
      continue;
    }
    AppendInt(d, static_cast<long long>(g));
    d += " [";
    for (bool first = true; g < w.size() && w[g] >= 0; ++g, first = false) {
      if (!first) d += ' ';
      AppendInt(d, w[g]);
    }
    d += "] ";
  }
  d += "] >>\nendobj\n";
  BeginObject(cidId);
  Out(d);

  // What each glyph reads as, for copying and searching the text.
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) "
      "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<unsigned> mapped;
  for (size_t g = 0; g < font.widths.size(); ++g)
    if (font.widths[g] >= 0 && font.letters[g]) mapped.push_back(static_cast<unsigned>(g));
  // A CMap block holds at most 100 entries, so 250 glyphs go out as 100, 100 and 50. Glyphs
  // without a letter were left out above.
  for (size_t i = 0; i < mapped.size(); i += 100) {
    const size_t n = std::min<size_t>(100, mapped.size() - i);
    AppendInt(cmap, static_cast<long long>(n));
    cmap += " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      cmap += '<';
      AppendHex4(cmap, mapped[k]);
      cmap += "> <";
      const char32_t u = font.letters[mapped[k]];
      if (u < 0x10000) {
        AppendHex4(cmap, u);
      } else {
        // Beyond 16 bits the map takes a UTF-16 surrogate pair: U+1F600 becomes D83D DE00.
        AppendHex4(cmap, 0xD800 + ((u - 0x10000) >> 10));
        AppendHex4(cmap, 0xDC00 + ((u - 0x10000) & 0x3FF));
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  WriteStream(unicodeId, "", cmap, kFileLevel);

  d = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
  AppendInt(d, cidId);
  d += " 0 R] /ToUnicode ";
  AppendInt(d, unicodeId);
  d += " 0 R >>\nendobj\n";
  // The number FontFor reserved, under which the resources list the font.
  BeginObject(font.id);
  Out(d);
}

bool PdfWriter::Finish(std::string& error) {
  if (m_inPage) EndPage();
  // Fonts wait until here because the subset, the widths and the letter map depend on the glyphs
  // shown on all pages.
  for (auto& font : m_fonts)
    if (font->loaded) WriteFont(*font);
  std::string d = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
  // A resource kind's names ("/F1 12 0 R" ...), as the pages' contents call them.
  auto names = [&d](const char* kind, const char* prefix, const std::vector<std::pair<long long, int>>& named) {
    d += " /";
    d += kind;
    d += " <<";
    for (const auto& [index, id] : named) {
      d += " /";
      d += prefix;
      AppendInt(d, index);
      d += ' ';
      AppendInt(d, id);
      d += " 0 R";
    }
    d += " >>";
  };
  std::vector<std::pair<long long, int>> named;
  if (!m_fonts.empty()) {
    for (auto& font : m_fonts)
      if (font->loaded) named.emplace_back(font->index, font->id);
    names("Font", "F", named);
  }
  if (!m_pictures.empty()) {
    named.clear();
    for (auto& k : m_pictures) named.emplace_back(k->index, k->id);
    names("XObject", "Im", named);
  }
  if (!m_shadings.empty()) {
    named.clear();
    for (size_t i = 0; i < m_shadings.size(); ++i) named.emplace_back(static_cast<long long>(i + 1), m_shadings[i]);
    names("Shading", "Sh", named);
  }
  d += " >>\nendobj\n";
  // One dictionary serves every page, which is why fonts, pictures and shadings are numbered
  // across the whole file.
  BeginObject(m_resourcesId);
  Out(d);

  d = "<< /Type /Pages /Count ";
  AppendInt(d, static_cast<long long>(m_pageIds.size()));
  d += " /Kids [";
  for (int id : m_pageIds) {
    AppendInt(d, id);
    d += " 0 R ";
  }
  d += "] >>\nendobj\n";
  BeginObject(m_pagesId);
  Out(d);
  const int catalog = NewObject();
  BeginObject(catalog);
  d = "<< /Type /Catalog /Pages ";
  AppendInt(d, m_pagesId);
  d += " 0 R >>\nendobj\n";
  Out(d);

  // Taken before the table goes out, since startxref must give the table's own first byte.
  const uint64_t xref = m_offset;
  m_offsets.resize(m_nextObject, 0);
  d = "xref\n0 ";
  AppendInt(d, m_nextObject);
  d += "\n0000000000 65535 f \n";
  char entry[24];
  for (int id = 1; id < m_nextObject; ++id) {
    // An entry must be exactly 20 bytes, with the space before the line feed included, as readers
    // find entries by multiplication. Offset 15 gives "0000000015 00000 n".
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(m_offsets[id]));
    d += entry;
  }
  d += "trailer\n<< /Size ";
  AppendInt(d, m_nextObject);
  d += " /Root ";
  AppendInt(d, catalog);
  d += " 0 R >>\nstartxref\n";
  AppendInt(d, static_cast<long long>(xref));
  d += "\n%%EOF\n";
  Out(d);
  Flush();
  // An earlier font error keeps its place as the reason given.
  if (m_failed && m_error.empty()) m_error = "écriture impossible";
  error = m_error;
  return !m_failed && m_error.empty();
}
