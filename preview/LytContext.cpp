/*
 * Turns a style text such as "N B C Red" into drawing settings, and settings back into such a
 * text. The text is cut into words, the known tokens are looked up among them, and what they set
 * goes into a record of optional values. ParseStyle lays that record over the context, so a field
 * whose token is absent keeps its value. Records are shared through one cache behind a lock, with
 * the text as key, so a record may depend on nothing but the text. Tokens are matched with regard
 * to case, colour names without.
 */
#include "preview/LytContext.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CLytContext, CObject)

namespace {

struct NamedColour {
  const char* name;
  COLORREF colour;
};

// Serves both ways, name to colour and colour to name. The names follow a scale of their own: 255
// 0 0 is LtRed, while Red is 192 0 0. FormatStyle writes these names into style texts, so a
// changed entry also changes how texts written earlier are read.
const NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},        {"DkGray", RGB(128, 128, 128)},  {"Gray", RGB(192, 192, 192)},
    {"LtGray", RGB(230, 230, 230)}, {"White", RGB(255, 255, 255)},   {"DkRed", RGB(128, 0, 0)},
    {"Red", RGB(192, 0, 0)},        {"LtRed", RGB(255, 0, 0)},       {"DkOrange", RGB(255, 64, 0)},
    {"Orange", RGB(255, 128, 0)},   {"LtOrange", RGB(255, 192, 0)},  {"DkYellow", RGB(224, 224, 0)},
    {"Yellow", RGB(242, 242, 0)},   {"LtYellow", RGB(255, 255, 0)},  {"DkGreen", RGB(0, 128, 0)},
    {"Green", RGB(0, 192, 0)},      {"LtGreen", RGB(0, 255, 0)},     {"HiGreen", RGB(0, 255, 128)},
    {"BlueGreen", RGB(0, 128, 128)}, {"Olive", RGB(128, 128, 0)},    {"Brown", RGB(128, 80, 0)},
    {"DkBlue", RGB(0, 0, 128)},     {"Blue", RGB(0, 0, 255)},        {"LtBlue", RGB(0, 128, 255)},
    {"LtLtBlue", RGB(0, 160, 255)}, {"HiBlue", RGB(0, 192, 255)},    {"Cyan", RGB(0, 255, 255)},
    {"DkPurple", RGB(128, 0, 128)}, {"Purple", RGB(192, 0, 192)},    {"Magenta", RGB(255, 0, 255)},
};

// The style text as the reader sees it: one blank on each side, a token
// being found where it stands between two blanks. The text is cut into its
// words once: a style is read for every label printed, and a search of the
// whole text per token asked cost more than drawing the label.
class StyleReader {
 public:
  explicit StyleReader(const char* style) : m_text(CString(" ") + (style ? style : "") + " ") {
    const std::string& text = m_text.str();
    // The text ends in a blank, so find succeeds for each start inside it and the loop ends just
    // past that blank. Blanks in a row give empty stretches, which are not kept.
    for (size_t start = 1; start < text.size();) {
      const size_t blank = text.find(' ', start);
      if (blank > start) m_words.push_back({static_cast<int>(start), static_cast<int>(blank - start)});
      start = blank + 1;
    }
  }

  // Position just after the token and the blank that follows it, or -1.
  int After(const char* token) const {
    // Whole words are compared, so S is not found inside PS. The first match wins: "S 9 S 12"
    // gives size 9. In " S 12 " the word S starts at 1 and the result is 3, where 12 begins. For
    // the last word the result is the length of the text, with nothing left to read there.
    const int length = static_cast<int>(std::strlen(token));
    const char* text = m_text.GetString();
    for (const Span& w : m_words)
      if (w.length == length && std::memcmp(text + w.start, token, length) == 0) return w.start + length + 1;
    return -1;
  }
  bool Has(const char* token) const { return After(token) >= 0; }

  // The word from pos up to the next blank; false when no blank follows.
  bool Word(int pos, CString& word, int& next) const {
    int end = m_text.Find(' ', pos);
    if (end < 0) return false;
    word = m_text.Mid(pos, end - pos);
    next = end + 1;
    return true;
  }

  // True as soon as the token is there, even with no number behind it; the value is then 0.
  bool Number(const char* token, int& value) const {
    int pos = After(token);
    if (pos < 0) return false;
    CString word;
    int next;
    if (!Word(pos, word, next)) word.Empty();
    value = ToInt(word);
    return true;
  }

  // The colour is written only once all three numbers are read, so a text that ends early gives
  // false and leaves it alone. Each number keeps its low eight bits: 256 becomes 0 and -1 becomes
  // 255.
  bool Rgb(const char* token, COLORREF& colour) const {
    int pos = After(token);
    if (pos < 0) return false;
    int c[3];
    for (int& v : c) {
      CString word;
      // pos goes in as the start of this word and comes back as the start of the next one.
      if (!Word(pos, word, pos)) return false;
      v = ToInt(word) & 0xFF;
    }
    colour = RGB(c[0], c[1], c[2]);
    return true;
  }

  bool Named(const char* token, COLORREF& colour) const {
    int pos = After(token);
    if (pos < 0) return false;
    CString word;
    int next;
    // Reached when the token ends the text: the name is then empty and the colour white. An
    // unknown name is white as well, and the result is true in both cases.
    if (!Word(pos, word, next)) word = m_text.Mid(pos);
    word.Trim();
    colour = CLytContext::ColourFromName(word);
    return true;
  }

  // A colour in RGB form, else by name.
  bool Colour(const char* rgbToken, const char* nameToken, COLORREF& colour) const {
    // The presence of the RGB token decides. If its numbers are incomplete the result is false,
    // and the name token is not tried.
    if (Has(rgbToken)) return Rgb(rgbToken, colour);
    return Named(nameToken, colour);
  }

  // The word after a single letter, leading blanks skipped.
  bool LetterWord(const char* token, CString& word) const {
    int pos = After(token);
    if (pos < 0) return false;
    while (m_text[pos] == ' ') ++pos;
    int next;
    // A letter that ends the text gives an empty word, and still true.
    if (!Word(pos, word, next)) word = m_text.Mid(pos);
    return true;
  }

  // NOBORDER wins over BORDER, and both over PB, wherever they stand in the text. PB takes its
  // sides as letters of one word: "PB LT" gives 1 + 4 = 5, and no side letter gives 0. With none
  // of the three tokens, border stays as it was and the result is false.
  bool Border(BYTE& border) const {
    if (Has("NOBORDER")) border = 0;
    else if (Has("BORDER")) border = 255;
    else if (int pos = After("PB"); pos >= 0) {
      CString word;
      int next;
      if (!Word(pos, word, next)) word.Empty();
      border = (word.Find('L') >= 0 ? 1 : 0) | (word.Find('R') >= 0 ? 2 : 0) | (word.Find('T') >= 0 ? 4 : 0) |
               (word.Find('B') >= 0 ? 8 : 0);
    } else {
      return false;
    }
    return true;
  }

  const CString& Text() const { return m_text; }

  // Reads an optional sign, then digits up to the first other character: "12pt" gives 12, "abc"
  // and the empty word give 0.
  static int ToInt(const CString& word) {
    int i = 0;
    bool negative = false;
    if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(word[i]))) {
      v = v * 10 + (word[i++] - '0');
      // Capped after each digit, so v cannot overflow however long the word is. The lowest result
      // is therefore -2147483647.
      if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -v : v);
  }

 private:
  struct Span {
    int start, length;
  };
  CString m_text;
  std::vector<Span> m_words;
};

// The order of the list decides, not that of the text: with B listed before BO, the text "BO B"
// gives the value of B. The field is left alone when no token is found.
template <class T>
bool Choose(const StyleReader& r, std::initializer_list<std::pair<const char*, T>> tokens, T& field) {
  for (const auto& [token, value] : tokens)
    if (r.Has(token)) {
      field = value;
      return true;
    }
  return false;
}

void AppendRgb(CString& out, const char* token, COLORREF c) {
  out.AppendFormat("%s %-d %-d %-d ", token, GetRValue(c), GetGValue(c), GetBValue(c));
}

// A colour of the table is written by name, any other by its numbers: 192 0 0 becomes "C Red", 10
// 20 30 becomes "RGB 10 20 30".
void AppendColour(CString& out, const char* nameToken, const char* rgbToken, COLORREF c) {
  CString name = CLytContext::ColourToName(c);
  if (!name.IsEmpty()) out += CString(nameToken) + " " + name + " ";
  else AppendRgb(out, rgbToken, c);
}

}  // namespace

CLytContext::CLytContext() { Reset(); }

// No Reset is needed first, as CopyTo writes every field. A new field has to be added there too,
// or copies would miss it.
CLytContext::CLytContext(const CLytContext& other) : CObject() { other.CopyTo(*this); }

CLytContext::CLytContext(const char* style) {
  Reset();
  ParseStyle(style);
}

void CLytContext::Reset() {
  m_marginLeft = m_marginRight = m_marginTop = m_marginBottom = 150;
  m_fontName = "Arial";
  m_fontFit = 0;
  m_fontSize = 9;
  m_bold = m_italic = m_underline = 0;
  m_rotation = 0;
  m_penSize = 1;
  m_penStyle = 0;
  m_penColor = 0;
  m_hatchStyle = -1;
  m_hatchColor = 0;
  m_bkColor = RGB(255, 255, 255);
  m_bkMode = 'T';
  m_gradientStart = m_gradientEnd = RGB(255, 255, 255);
  m_textColor = 0;
  m_hAlign = 'L';
  m_vAlign = 'C';
  m_border = 0;
  m_borderSpacingX = m_borderSpacingY = 8;
  m_spacingX = 10;
  m_spacingY = 0;
  m_pictureFit = 3;
  m_cursorMode = 2;
  m_xCode.Empty();
  m_yCode.Empty();
  m_wCode.Empty();
  m_hCode.Empty();
  m_objectType = 1;
}

void CLytContext::CopyTo(CLytContext& t) const {
  t.m_marginLeft = m_marginLeft;
  t.m_marginRight = m_marginRight;
  t.m_marginTop = m_marginTop;
  t.m_marginBottom = m_marginBottom;
  t.m_fontName = m_fontName;
  t.m_fontFit = m_fontFit;
  t.m_fontSize = m_fontSize;
  t.m_bold = m_bold;
  t.m_italic = m_italic;
  t.m_underline = m_underline;
  t.m_rotation = m_rotation;
  t.m_penSize = m_penSize;
  t.m_penStyle = m_penStyle;
  t.m_penColor = m_penColor;
  t.m_hatchStyle = m_hatchStyle;
  t.m_hatchColor = m_hatchColor;
  t.m_bkColor = m_bkColor;
  t.m_bkMode = m_bkMode;
  t.m_gradientStart = m_gradientStart;
  t.m_gradientEnd = m_gradientEnd;
  t.m_textColor = m_textColor;
  t.m_hAlign = m_hAlign;
  t.m_vAlign = m_vAlign;
  t.m_border = m_border;
  t.m_borderSpacingX = m_borderSpacingX;
  t.m_borderSpacingY = m_borderSpacingY;
  t.m_spacingX = m_spacingX;
  t.m_spacingY = m_spacingY;
  t.m_pictureFit = 3;
  t.m_cursorMode = m_cursorMode;
  t.m_xCode = m_xCode;
  t.m_yCode = m_yCode;
  t.m_wCode = m_wCode;
  t.m_hCode = m_hCode;
  t.m_objectType = m_objectType;
  t.m_section = m_section;
}

namespace {

// What a style text sets, read once: the same few styles prefix every label
// of a document, and reading one costs a search per token the style language
// knows. The spacing is kept apart, its field depending on the border that
// the context has once the style is applied.
struct ReadStyle {
  // ParseStyle does not look at this one. It only reaches callers through StyleRestores, and
  // putting an earlier context back is up to them.
  bool restores = false;
  // An optional without a value means that the text does not mention the field. That differs from
  // one holding 0 or an empty text, which does overwrite the context.
  std::optional<CString> fontName;
  std::optional<int> fontSize, rotation, penSize, penStyle, hatchStyle, spacing;
  std::optional<BYTE> bold, italic, underline, border, objectType, cursorMode;
  std::optional<COLORREF> penColor, hatchColor, bkColor, gradientStart, gradientEnd, textColor;
  std::optional<char> bkMode, hAlign, vAlign;
  std::optional<CString> xCode, yCode, wCode, hCode;
};

// value has to stay a reference. In Keep(out.fontSize, r.Number("S", i), i) the call to Number
// fills i while the arguments are evaluated, in an order the language leaves open; a copy of i
// could be taken before that.
template <class T>
void Keep(std::optional<T>& field, bool found, const T& value) {
  if (found) field = value;
}

ReadStyle Read(const char* style) {
  ReadStyle out;
  const StyleReader r(style);
  const CString& text = r.Text();
  out.restores = r.Has("N");

  // The font name stands between single quotes because it may hold blanks, as in 'Times New
  // Roman'. Without a closing quote it runs to the end of the text, and a blank name leaves the
  // font alone.
  if (int open = text.Find('\''); open >= 0) {
    int close = text.Find('\'', open + 1);
    CString name = close < 0 ? text.Mid(open + 1) : text.Mid(open + 1, close - open - 1);
    name.Trim();
    if (!name.IsEmpty()) out.fontName = name;
  }
  // These are reused from token to token. A value left over from an earlier token does no harm, as
  // Keep ignores it unless the present token was found.
  int i = 0;
  BYTE b = 0;
  char c = 0;
  COLORREF colour = 0;
  Keep(out.fontSize, r.Number("S", i), i);
  Keep(out.bold, Choose<BYTE>(r, {{"B", 1}, {"BO", 0}}, b), b);
  Keep(out.italic, Choose<BYTE>(r, {{"I", 1}, {"IO", 0}}, b), b);
  Keep(out.underline, Choose<BYTE>(r, {{"U", 1}, {"UO", 0}}, b), b);
  Keep(out.rotation, r.Number("ROT", i), i);
  Keep(out.penSize, r.Number("PS", i), i);
  Keep(out.penStyle, Choose<int>(r, {{"PSS", 0}, {"PSDA", 1}, {"PSDO", 2}, {"PSDADO", 3}, {"PSDADODO", 4}}, i), i);
  Keep(out.penColor, r.Colour("PCRGB", "PC", colour), colour);
  Keep(out.hatchStyle,
       Choose<int>(r, {{"HSN", -1}, {"HSH", 0}, {"HSV", 1}, {"HSFD", 2}, {"HSBD", 3}, {"HSC", 4}, {"HSDC", 5}}, i), i);
  Keep(out.hatchColor, r.Colour("HCRGB", "HC", colour), colour);
  Keep(out.bkColor, r.Colour("BCRGB", "BC", colour), colour);
  // The stored letters are the ones FormatStyle switches on, TO being 'S' for instance, so the two
  // places have to change together.
  Keep(out.bkMode, Choose<char>(r, {{"T", 'T'}, {"TO", 'S'}, {"GRDL", 'L'}, {"GRDR", 'R'}, {"GRDE", 'E'}}, c), c);
  Keep(out.gradientStart, r.Colour("GRDSCRGB", "GRDSC", colour), colour);
  Keep(out.gradientEnd, r.Colour("GRDECRGB", "GRDEC", colour), colour);
  Keep(out.textColor, r.Colour("RGB", "C", colour), colour);
  Keep(out.hAlign, Choose<char>(r, {{"L", 'L'}, {"R", 'R'}, {"CE", 'C'}, {"J", 'J'}}, c), c);
  Keep(out.vAlign, Choose<char>(r, {{"TOP", 'T'}, {"BOT", 'B'}, {"VCE", 'C'}}, c), c);
  Keep(out.border, r.Border(b), b);
  Keep(out.spacing, r.Number("SPACING", i), i);
  Keep(out.objectType,
       Choose<BYTE>(r,
                    {{"TEXT", 1}, {"IMAGE", 2}, {"LOGO", 2}, {"LINE", 3}, {"CONTEXT", 4}, {"BARCODE", 6}, {"ELLIPSE", 5},
                     {"CHART", 7}, {"PAGENEXT", 8}},
                    b),
       b);
  Keep(out.cursorMode,
       Choose<BYTE>(r,
                    {{"CM_LEFTTOP", 1}, {"CM_RIGHTTOP", 2}, {"CM_LEFTBOTTOM", 3}, {"CM_RIGHTBOTTOM", 4},
                     {"CM_NEWLN", 5}, {"CM_FREE", 255}},
                    b),
       b);
  // A position code has three forms, tried in this order: a fixed word kept as itself (XL gives
  // "XL"), a word that stands for no code (YMAX), and the letter with its value ("X 120" gives
  // "120"). A fixed word wins even when the letter stands before it.
  auto code = [&r](std::initializer_list<const char*> words, std::initializer_list<const char*> empties,
                   const char* letter, std::optional<CString>& field) {
    for (const char* w : words)
      if (r.Has(w)) {
        field = CString(w);
        return;
      }
    for (const char* w : empties)
      if (r.Has(w)) {
        // An empty text rather than no value: ParseStyle then clears the code the context had
        // instead of leaving it.
        field = CString();
        return;
      }
    CString word;
    if (r.LetterWord(letter, word)) field = word;
  };
  code({"XL", "XR", "XC", "XLM", "XRM", "XCM", "XMAX"}, {}, "X", out.xCode);
  code({"YT", "YB", "YC", "YTM", "YBM", "YCM"}, {"YMAX", "YCUR"}, "Y", out.yCode);
  code({"WFREE", "WCUR", "WMAX"}, {}, "W", out.wCode);
  code({"HFREE", "HCUR", "HMAX"}, {}, "H", out.hCode);
  return out;
}

// The styles read so far; a document uses a handful, the bound only keeps
// a run of ever new styles from growing it without end.
std::shared_ptr<const ReadStyle> Styled(const char* style) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::shared_ptr<const ReadStyle>> styles;
  // A null style and an empty one share an entry.
  const std::string key = style ? style : "";
  std::lock_guard<std::mutex> guard(lock);
  auto it = styles.find(key);
  if (it != styles.end()) return it->second;
  // All entries go at once. A caller still working with one keeps it alive through its shared_ptr.
  if (styles.size() >= 512) styles.clear();
  return styles.emplace(key, std::make_shared<const ReadStyle>(Read(style))).first->second;
}

template <class T, class F>
void Set(const std::optional<T>& value, F& field) {
  if (value) field = *value;
}

}  // namespace

// Uses the same cached record as ParseStyle, so asking here first and parsing afterwards normally
// costs one reading.
bool CLytContext::StyleRestores(const char* style) { return Styled(style)->restores; }

void CLytContext::ParseStyle(const char* style) {
  // Held until the method ends, as another thread may empty the cache meanwhile.
  const std::shared_ptr<const ReadStyle> read = Styled(style);
  const ReadStyle& r = *read;
  Set(r.fontName, m_fontName);
  Set(r.fontSize, m_fontSize);
  Set(r.bold, m_bold);
  Set(r.italic, m_italic);
  Set(r.underline, m_underline);
  Set(r.rotation, m_rotation);
  Set(r.penSize, m_penSize);
  Set(r.penStyle, m_penStyle);
  Set(r.penColor, m_penColor);
  Set(r.hatchStyle, m_hatchStyle);
  Set(r.hatchColor, m_hatchColor);
  Set(r.bkColor, m_bkColor);
  Set(r.bkMode, m_bkMode);
  Set(r.gradientStart, m_gradientStart);
  Set(r.gradientEnd, m_gradientEnd);
  Set(r.textColor, m_textColor);
  Set(r.hAlign, m_hAlign);
  Set(r.vAlign, m_vAlign);
  Set(r.border, m_border);
  // Must come after the border is set, since the new border picks the field. "BORDER SPACING 12"
  // sets both box insets to 12; the same spacing on a context without a border sets m_spacingX
  // only.
  if (r.spacing) {
    if (m_border == 255) m_borderSpacingX = m_borderSpacingY = *r.spacing;
    else m_spacingX = *r.spacing;
  }
  Set(r.objectType, m_objectType);
  Set(r.cursorMode, m_cursorMode);
  Set(r.xCode, m_xCode);
  Set(r.yCode, m_yCode);
  Set(r.wCode, m_wCode);
  Set(r.hCode, m_hCode);
}

// Margins, position codes, cursor mode and object type are not written. The opening bracket
// touches the N, so the brackets have to be turned into blanks, as CReportEditor::ApplyStylePrefix
// does, before a reader finds N as a word.
CString CLytContext::FormatStyle() const {
  CString s = "[N ";
  s += "'" + m_fontName + "' ";
  s.AppendFormat("S %-d ", m_fontSize);
  s += m_bold ? "B " : "BO ";
  s += m_italic ? "I " : "IO ";
  s += m_underline ? "U " : "UO ";
  s.AppendFormat("ROT %-d PS %-d ", m_rotation, m_penSize);
  static const char* const penStyles[] = {"PSS ", "PSDA ", "PSDO ", "PSDADO ", "PSDADODO "};
  // The range test guards the table index. A pen style outside it is written as PSS, and a hatch
  // style outside its own table, such as the default -1, as HSN.
  s += (m_penStyle >= 0 && m_penStyle <= 4) ? penStyles[m_penStyle] : "PSS ";
  AppendColour(s, "PC", "PCRGB", m_penColor);
  static const char* const hatches[] = {"HSH ", "HSV ", "HSFD ", "HSBD ", "HSC ", "HSDC "};
  s += (m_hatchStyle >= 0 && m_hatchStyle <= 5) ? hatches[m_hatchStyle] : "HSN ";
  AppendRgb(s, "HCRGB", m_hatchColor);
  AppendRgb(s, "BCRGB", m_bkColor);
  switch (m_bkMode) {
    case 'E': s += "GRDE "; break;
    case 'L': s += "GRDL "; break;
    case 'R': s += "GRDR "; break;
    case 'S': s += "TO "; break;
    default: s += "T "; break;
  }
  AppendRgb(s, "GRDSCRGB", m_gradientStart);
  AppendRgb(s, "GRDECRGB", m_gradientEnd);
  AppendColour(s, "C", "RGB", m_textColor);
  switch (m_hAlign) {
    case 'C': s += "CE "; break;
    case 'J': s += "J "; break;
    case 'R': s += "R "; break;
    default: s += "L "; break;
  }
  s += m_vAlign == 'B' ? "BOT " : (m_vAlign == 'C' ? "VCE " : "TOP ");
  if (m_border == 0) s += "NOBORDER ";
  else if (m_border == 255) s += "BORDER ";
  else {
    // The sides go out as the letters StyleReader::Border looks for: 5 gives "PB LT ".
    s += "PB ";
    if (m_border & 1) s += 'L';
    if (m_border & 2) s += 'R';
    if (m_border & 4) s += 'T';
    if (m_border & 8) s += 'B';
    s += ' ';
  }
  s.AppendFormat("SPACING %-d ", m_border != 0 ? m_borderSpacingX : m_spacingX);
  s += "]";
  return s;
}

bool CLytContext::StyleHasBorder(const char* style) {
  // Border leaves this alone when the style names no border, so the 0 makes that case false.
  BYTE border = 0;
  StyleReader(style).Border(border);
  return border != 0;
}

COLORREF CLytContext::ColourFromName(const char* name) {
  // The result does not tell an unknown name from White.
  for (const NamedColour& c : kColours)
    if (CString(c.name).CompareNoCase(name ? name : "") == 0) return c.colour;
  return RGB(255, 255, 255);
}

CString CLytContext::ColourToName(COLORREF colour) {
  // Only an exact match counts: 192 0 1 has no name, though 192 0 0 is Red.
  for (const NamedColour& c : kColours)
    if (c.colour == colour) return c.name;
  return CString();
}
