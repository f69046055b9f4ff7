// The Print statement: parsed once when its band is built, evaluated and
// drawn every time the band runs.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"

namespace {

// Moves "\" and the anchor letter out of the list; the anchor or the default.
char TakeAnchor(CStringArray& list, char a, char b, char byDefault) {
  for (int i = 0; i + 1 < list.GetSize(); ++i) {
    if (list[i] != "\\") continue;
    // A copy, because RemoveAt shifts the tokens before the letter is returned.
    const CString w = list[i + 1];
    if (w == CString(a) || w == CString(b)) {
      list.RemoveAt(i, 2);
      return w[0];
    }
    break;
  }
  return byDefault;
}

// The bracketed list at `at`, moved out with its brackets; false when there
// is none or it is not closed.
bool TakeBracketed(CStringArray& tokens, int at, CStringArray& list) {
  if (at >= tokens.GetSize() || tokens[at] != "(") return false;
  int depth = 0;
  for (int k = at; k < tokens.GetSize(); ++k) {
    if (tokens[k] == "(") ++depth;
    // Depth picks the matching bracket: ( a ( b ) c ) yields a ( b ) c. Nothing is changed before
    // that bracket is found, so an unclosed list leaves both arrays as they were.
    if (tokens[k] == ")" && --depth == 0) {
      list.RemoveAll();
      for (int m = at + 1; m < k; ++m) list.Add(tokens[m]);
      tokens.RemoveAt(at, k - at + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

CString BuildMeasuredText(const CString& text, bool forWidth) {
  // Mid(1) drops the label's own '[' because a new one is put in front: "[N CE ]Total" becomes "[N
  // N CE ]TotalX" when measured for height. An empty text becomes "[N ]X", so the result always
  // holds a character to measure and the GetAt below stays in range.
  CString measured = "[N " + (text.IsEmpty() ? CString("]") : text.Mid(1));
  if (forWidth) {
    measured.TrimRight();
    if (measured.GetAt(measured.GetLength() - 1) == ']') measured += "M";
  } else {
    measured += "X";
  }
  return measured;
}

void CSqlReportCell::ParsePrint(CStringArray& tokens, CSqlReport& report, CSqlReportBand* band) {
  // The order of the statement is left, top, right, bottom, unlike the left, right, top, bottom
  // numbering that Evaluate uses for its fixed values.
  CStringArray* lists[4] = {&m_leftTokens, &m_topTokens, &m_rightTokens, &m_bottomTokens};
  int list = 0, depth = 0, i = 0;
  const int n = tokens.GetSize();
  for (; i < n && list < 4; ++i) {
    const CString& t = tokens[i];
    if (t == "(") ++depth;
    if (t == ")") --depth;
    // Commas inside brackets belong to an expression: in 10,0,f(1,2),20,"Total" the third list is
    // f(1,2). The loop ends just past the fourth comma, so removing i tokens leaves the text
    // expression and its options.
    if (t == "," && depth == 0) {
      ++list;
      continue;
    }
    lists[list]->Add(t);
  }
  tokens.RemoveAt(0, i);
  if (n < 2 || list < 4 || tokens.GetSize() == 0) {
    report.RecordError("Commande Print : Nombre de Paramètres insuffisant ! : Print "_w + JoinTokens(m_leftTokens) +
                           "," + JoinTokens(m_topTokens) + "," + JoinTokens(m_rightTokens) + "," +
                           JoinTokens(m_bottomTokens) + "," + JoinTokens(tokens),
                       band);
  }
  // The anchors must come out before the lists are evaluated, since what remains is read as a
  // plain expression.
  m_leftAnchor = TakeAnchor(m_leftTokens, 'R', 'L', 'L');
  m_rightAnchor = TakeAnchor(m_rightTokens, 'R', 'L', 'L');
  m_topAnchor = TakeAnchor(m_topTokens, 'B', 'T', 'T');
  m_bottomAnchor = TakeAnchor(m_bottomTokens, 'B', 'T', 'T');
  // Options are cut out wherever they stand, leaving the text expression in tokens. After a
  // removal k stays put, because the next token has moved into its place; an unknown word after
  // "\" is left in the expression.
  for (int k = 0; k + 1 < tokens.GetSize();) {
    if (tokens[k] != "\\") {
      ++k;
      continue;
    }
    const CString w = tokens[k + 1];
    CStringArray* bracketed = nullptr;
    if (w == "BOX") {
      m_box = 1;
    } else if (w == "C" || w == "L" || w == "R" || w == "J") {
      m_align = w[0];
    } else if (w == "T" || w == "B") {
      m_valign = w[0];
    } else if (w == "VC") {
      m_valign = 'C';
    } else if (w == "LINE" || w == "ELLIPSE" || w == "LOGO") {
      m_kind = w == "LINE" ? kLine : w == "ELLIPSE" ? kEllipse : kPicture;
    } else if (w == "BARCODE" || w == "CHART") {
      m_kind = w == "BARCODE" ? kBarcode : kChart;
      bracketed = &m_parameters;
    } else if (w == "CLICK") {
      m_click = 1;
      bracketed = &m_clickTokens;
    } else if (w == "REF") {
      m_ref = 1;
      bracketed = &m_refTokens;
    } else {
      ++k;
      continue;
    }
    tokens.RemoveAt(k, 2);
    // With the "\" and its word gone, k is where the opening bracket must be.
    if (bracketed && !TakeBracketed(tokens, k, *bracketed))
      report.RecordError("Commande Print : Paramètre \\"_w + w + " incorrect ! ", band);
  }
}

[[gnu::hot]] void CSqlReportCell::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  // A text or coordinate that cannot be evaluated leaves the member with the value it had before.
  if (ResultPtr r = report.Evaluate(band, tokens, kTypeString)) m_text = r->TakeString();
  auto value = [&](int k, const CLineExpr& list, int32_t& target) {
    if (m_fixed >> k & 1) {
      target = m_fixedValue[k];
      return true;
    }
    return EvaluateCoordinate(report, band, k, list, target);
  };
  int32_t v = 0;
  // Left comes before right because a negative right is a width counted from the left edge: left
  // 100 and right -50 give 150.
  if (value(0, m_leftTokens, v)) m_left = m_leftAnchor == 'R' ? WrapSub(report.LogicalPageWidth(), v) : v;
  if (value(1, m_rightTokens, v)) {
    if (m_rightAnchor == 'R')
      m_right = WrapSub(report.LogicalPageWidth(), v);
    else
      m_right = v < 0 ? WrapSub(m_left, v) : v;
  }
  // A bottom anchor counts up from the band's height: 10 in a band of 200 gives 190. Without a
  // band the height counts as 0.
  const int32_t height = band ? band->m_height : 0;
  if (value(2, m_topTokens, v)) m_top = m_topAnchor == 'B' ? WrapSub(height, v) : v;
  if (value(3, m_bottomTokens, v)) m_bottom = m_bottomAnchor == 'B' ? WrapSub(height, v) : v;
  report.m_lastLeft = m_left;
  report.m_lastRight = m_right;
  report.m_lastTop = m_top;
  report.m_lastBottom = m_bottom;
}

// Out of line: most coordinates are literals, kept after the first run.
[[gnu::noinline]] bool CSqlReportCell::EvaluateCoordinate(CSqlReport& report, CSqlReportBand* band, int k,
                                                          const CLineExpr& list, int32_t& target) {
  if (!report.EvaluateLong(band, list, target)) return false;
  const CString* t = list.GetSize() == 1 ? &list[0] : nullptr;
  // Only a single literal token can be kept, as anything longer may change between runs. The value
  // is stored before its anchor is applied, so the page width and band height are still read
  // afresh each time.
  if (t && (IsQuotedToken(*t) || (!t->IsEmpty() && IsDigitRun(*t)) || IsUnsignedDecimal(*t))) {
    m_fixed |= 1 << k;
    m_fixedValue[k] = target;
  }
  return true;
}

[[gnu::hot]] void CSqlReport::PrintCell(CSqlReportCell& cell, CSqlReportBand* band, int x, int y) {
  // The label is the alignment's opening, the style after its '[' (the
  // cell's own or the band's) and the text, put together once per cell.
  const std::string& full = cell.m_text.str();
  // With centred alignment, "[B ]Total" has close 3, style rest "B ]" and text "Total", giving the
  // label "[N CE B ]Total". A '[' that is never closed counts as ordinary text and the band's
  // style is used. The text view points into the cell's m_text, which must stay unchanged until
  // drawing is done.
  const int close = full.empty() || full[0] != '[' ? -1 : cell.m_text.Find(']', 1);
  std::string_view styleRest, text(full);
  if (close > 0) {
    styleRest = text.substr(1, close);
    text.remove_prefix(close + 1);
  } else {
    const std::string_view style = band && !band->m_style.IsEmpty() ? std::string_view(band->m_style.str()) : "[]";
    styleRest = style.substr(1);
  }
  const char* opening = cell.m_align == 'C' ? "[N CE " : cell.m_align == 'J' ? "[N J " : cell.m_align == 'R' ? "[N R " : "[N ";
  // Written into the report's own buffer, whose room stays from cell to cell.
  const size_t openingSize = std::strlen(opening);
  // The length is the exact sum of the three pieces, so the copies below must fill it completely.
  char* out = m_label.GetBufferSetLength(static_cast<int>(openingSize + styleRest.size() + text.size()));
  out = std::copy_n(opening, openingSize, out);
  out = std::copy_n(styleRest.data(), styleRest.size(), out);
  std::copy_n(text.data(), text.size(), out);
  // The event is added before DrawCell, which takes the size of m_clicks as its number, and before
  // the document test, so that clicks are collected even when nothing is drawn.
  if (cell.m_click) AddClick(cell, band, text);
  if (!m_document) return;
  // A text drawn from its top, the cell of nearly every line, is written at
  // once; the others are drawn apart.
  if (cell.m_kind == CSqlReportCell::kText && cell.m_valign == 'T' && !cell.m_click) {
    m_document->Write(cell.m_left + x, cell.m_top + y, cell.m_right + x, cell.m_bottom + y, m_label, cell.m_box != 0);
    return;
  }
  DrawCell(cell, band, x, y, text);
}

[[gnu::noinline]] void CSqlReport::AddClick(CSqlReportCell& cell, CSqlReportBand* band, std::string_view text) {
  auto click = std::make_unique<CSqlReportEventClick>();
  click->m_band = band;
  // A pointer into the cell, not a copy: the cell must outlive the entry in m_clicks.
  click->m_call = &cell.m_clickTokens;
  if (cell.m_ref) {
    ResultPtr r = Evaluate(band, cell.m_refTokens, kTypeString);
    click->m_reference = r ? r->Format(m_env.get()) : CString();
  } else {
    // The quotes make the plain text a string literal, in line with the formatted result of a REF
    // expression.
    click->m_reference = "\"" + CString(text) + "\"";
  }
  m_clicks.push_back(std::move(click));
}

[[gnu::noinline]] void CSqlReport::DrawCell(CSqlReportCell& cell, CSqlReportBand* band, int x, int y,
                                            std::string_view text) {
  const CString& label = m_label;
  // Numbers start at 1, the event just added being the last; 0 means no click.
  const int clickNumber = cell.m_click ? static_cast<int>(m_clicks.size()) : 0;
  int32_t left = cell.m_left, top = cell.m_top, right = cell.m_right, bottom = cell.m_bottom;
  switch (cell.m_kind) {
    case CSqlReportCell::kText: {
      if (cell.m_valign != 'T') {
        int w = 0, h = 0;
        m_document->Render(BuildMeasuredText(label, false), cell.m_box != 0, w, h);
        if (cell.m_valign == 'C') {
          // The rendered height places the text: between 100 and 200 a height of 40 gives top 130
          // and bottom 170 when centred, or top 160 with the bottom kept when set at the bottom.
          top = top + (bottom - top - h) / 2;
          bottom = top + h;
        } else {
          top = bottom - h;
        }
      }
      m_document->Write(left + x, top + y, right + x, bottom + y, label, cell.m_box != 0);
      break;
    }
    case CSqlReportCell::kLine:
      m_document->Line(left + x, top + y, right + x, bottom + y);
      break;
    case CSqlReportCell::kPicture:
      m_document->SetPictureFit(2);
      // A negative bottom, tested before y is added, leaves the height FREE; a right edge not
      // beyond the left then frees the width as well.
      if (bottom < 0) {
        if (right <= left)
          m_document->Picture(left + x, top + y, FREE, FREE, CString(text));
        else
          m_document->Picture(left + x, top + y, right + x, FREE, CString(text));
      } else {
        m_document->Picture(left + x, top + y, right + x, bottom + y, CString(text));
      }
      break;
    case CSqlReportCell::kBarcode:
    case CSqlReportCell::kChart:
      // The parameters are evaluated as a statement of their own, and the return skips the click
      // marking below.
      EvaluateInt(cell.m_parameters, band);
      return;
    default:
      return;
  }
  // What was drawn answers a click with the event's number.
  if (clickNumber > 0) m_document->MarkClickable(clickNumber);
}
