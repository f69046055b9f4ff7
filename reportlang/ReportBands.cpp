// Bands: building their statements from the sections, running them, and the
// row bands with their group breaks.
#include <algorithm>

#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"

// What is carried from line to line while one band is built. The counter numbers Sql, Print, If
// and For objects in one series, the path names the blocks still open ("/1/3" is block 3 inside
// block 1), and the flag is true between Parameter and EndParameter.
struct BandBuildState {
  int counter = 0;
  CString path;
  bool parameter = false;
};

namespace {

CString Numbered(const char* format, int n) {
  CString s;
  s.Format(format, n);
  return s;
}

// "/1/3" gives "/1", and "/1" gives the empty path, which means no block is open.
CString DropLastPart(const CString& path) {
  const int cut = path.ReverseFind('/');
  return cut >= 0 ? path.Left(cut) : CString();
}

const CString& PathOf(CSqlReportVariable* v) {
  static const CString none;
  if (auto* i = dynamic_cast<CSqlReportIf*>(v)) return i->m_path;
  if (auto* f = dynamic_cast<CSqlReportFor*>(v)) return f->m_path;
  return none;
}

// Finds the If or For whose path is exactly the given one. Numbers are not reused within a band,
// so a path names one block at most, even after that block has been closed.
CSqlReportVariable* OpenBlock(const CSqlReportBand& band, const CString& path) {
  if (path.IsEmpty()) return nullptr;
  for (const auto& o : band.m_objects)
    if ((o->m_name.Find("If ") == 0 || o->m_name.Find("For ") == 0) && PathOf(o.get()) == path) return o.get();
  return nullptr;
}

}  // namespace

void CSqlReport::BuildBand(CSqlReportBand& band) {
  auto it = m_sections.find(band.m_name);
  if (it == m_sections.end()) return;
  // The lines are moved out of the section: those that become statements end up owned by the band,
  // and those in kept go back at the end. Building the same band again would therefore see just
  // the kept lines.
  std::vector<std::unique_ptr<CLineExpr>> lines = std::move(it->second);
  it->second.clear();
  std::vector<std::unique_ptr<CLineExpr>> kept;
  BandBuildState state;
  // The index goes by reference because an Sql block takes several lines in one call.
  for (size_t i = 0; i < lines.size(); ++i) BuildStatement(band, lines, i, state, kept);
  if (state.parameter) RecordError("'EndParameter' manquant !", &band);
  m_sections[band.m_name] = std::move(kept);
}

void CSqlReport::TakeSqlLines(CSqlReportBlocSql& block, std::vector<std::unique_ptr<CLineExpr>>& lines,
                              size_t& index, CSqlReportBand& band) {
  size_t j = index + 1;
  bool ended = false;
  for (; j < lines.size(); ++j) {
    // Between Sql and EndSql each line is one token.
    const CString raw = lines[j]->GetSize() == 1 ? (*lines[j])[0] : JoinTokens(*lines[j]);
    if (raw == "EndSql") {
      ended = true;
      break;
    }
    // Such a line sets a property of the block instead of adding to its text. "Command = select"
    // gives "SELECT"; without "=" the whole line is the value.
    if (raw.Find("Command") == 0 || raw.Find("Table") == 0) {
      const int eq = raw.Find('=');
      CString value = eq >= 0 ? raw.Mid(eq + 1) : raw;
      value.Trim(" \t");
      if (raw.Find("Command") == 0)
        block.m_command = value.MakeUpper();
      else
        block.m_table = value;
    } else {
      block.m_sql += raw + "\n";
    }
  }
  if (!ended) RecordError("Le Bloc Sql suivant n'a pas de fin (EndSql) ! " + block.m_sql, &band);
  // Leaves the index on the last line taken, as BuildBand's loop then adds 1. With 10 lines and no
  // EndSql, j stops at 10 and the index becomes 9, which ends the loop.
  index = ended ? j : j - 1;
}

void CSqlReport::BuildStatement(CSqlReportBand& band, std::vector<std::unique_ptr<CLineExpr>>& lines, size_t& index,
                                BandBuildState& state, std::vector<std::unique_ptr<CLineExpr>>& kept) {
  std::unique_ptr<CLineExpr>& line = lines[index];
  m_position = line->m_position;
  // Copied now, since the line is cut and moved away below. The line must hold at least one token.
  // n stays the count before any cutting.
  const CString first = (*line)[0];
  const int n = line->GetSize();
  // Hands the line over to a new statement and returns that statement's index, which the blocks
  // store as a jump target. The line is null afterwards, so tokens must be removed before this
  // call and not read after it.
  auto add = [&](CSqlReportVariable* object, uint8_t kind) {
    band.m_statements.push_back(std::make_unique<CSqlReportExpr>(std::move(line), object, kind));
    return static_cast<int32_t>(band.m_statements.size() - 1);
  };
  auto keep = [&] { kept.push_back(std::move(line)); };

  if (IsDeclarationKeyword(first)) {
    if (n == 1) {
      RecordError("Déclaration Invalide ! : "_w + JoinTokens(*line), &band);
      return keep();
    }
    const CString name = (*line)[1];
    // Looks among the band's own objects, whereas assignments and For search with FindVariable.
    if (band.FindObject(name)) {
      RecordError("Déclaration multiple de la variable "_w + name + " ! ", &band);
      return keep();
    }
    band.m_objects.push_back(MakeReportVariable(first, name, state.parameter));
    CSqlReportVariable* v = band.m_objects.back().get();
    // "Int x" creates the variable and leaves nothing to run. "Int x = 5 + 1" also adds an
    // assignment whose tokens are just "5 + 1".
    if (n == 2) return;
    if (n > 3 && (*line)[2] == "=") {
      line->RemoveAt(0, 3);
      add(v, CSqlReportExpr::kAssign);
      return;
    }
    // The variable has already been added at this point, so a later declaration of the same name
    // is reported as a duplicate.
    RecordError("Déclaration Invalide ! : "_w + JoinTokens(*line), &band);
    return keep();
  }
  if (first == "Parameter" || first == "EndParameter") {
    const bool opening = first == "Parameter";
    // True for a Parameter inside another and for an EndParameter with none open. The flag still
    // follows the latest keyword.
    if (state.parameter == opening) RecordError("Imbrication 'Parameter' non valide !", &band);
    state.parameter = opening;
    return;
  }
  if (first == "Sql") {
    auto block = std::make_unique<CSqlReportBlocSql>(Numbered("Sql %d", ++state.counter), false);
    CSqlReportBlocSql* b = block.get();
    band.m_objects.push_back(std::move(block));
    // The Sql line itself becomes the statement's tokens, because RunBand reads the position of
    // every statement from them.
    auto sqlLine = std::move(line);
    TakeSqlLines(*b, lines, index, band);
    band.m_statements.push_back(std::make_unique<CSqlReportExpr>(std::move(sqlLine), b, CSqlReportExpr::kSql));
    return;
  }
  if (first == "Print") {
    auto cell = std::make_unique<CSqlReportCell>(Numbered("$Cell %d", ++state.counter), false);
    CSqlReportCell* c = cell.get();
    band.m_objects.push_back(std::move(cell));
    // The keyword goes first, so both the parsing here and the evaluation at run time see just
    // what follows Print.
    line->RemoveAt(0);
    c->ParsePrint(*line, *this, &band);
    add(c, CSqlReportExpr::kPrint);
    return;
  }
  if (first == "If") {
    const int number = ++state.counter;
    // One number serves both the name and the path: the third object, opened inside block 1, is
    // "If 3" with path "/1/3". The path stays longer until the matching EndIf.
    state.path += Numbered("/%d", number);
    band.m_objects.push_back(std::make_unique<CSqlReportIf>(Numbered("If %d", number), state.path));
    CSqlReportVariable* v = band.m_objects.back().get();
    line->RemoveAt(0);
    add(v, CSqlReportExpr::kIf);
    return;
  }
  if (first == "Else" || first == "EndIf" || first == "EndFor") {
    // The whole path names the innermost open block, which is the one block these keywords may
    // belong to.
    CSqlReportVariable* open = OpenBlock(band, state.path);
    const bool wantFor = first == "EndFor";
    auto* asIf = dynamic_cast<CSqlReportIf*>(open);
    auto* asFor = dynamic_cast<CSqlReportFor*>(open);
    if (!open) {
      RecordError(first + " invalide !", &band);
      return;
    }
    // After a mismatch the path is left alone, so the block stays open for its proper end.
    if (wantFor ? !asFor : !asIf) {
      RecordError(first + " : Imbrication invalide !", &band);
      return;
    }
    if (first == "Else") {
      asIf->m_else = add(open, CSqlReportExpr::kElse);
    } else if (first == "EndIf") {
      asIf->m_endIf = add(open, CSqlReportExpr::kEndIf);
      state.path = DropLastPart(state.path);
    } else {
      asFor->m_endFor = add(open, CSqlReportExpr::kEndFor);
      state.path = DropLastPart(state.path);
    }
    return;
  }
  if (first == "For") {
    const int number = ++state.counter;
    // The path grows before the line is checked, so that the EndFor of a faulty For still finds
    // its block and later nesting stays right.
    state.path += Numbered("/%d", number);
    band.m_objects.push_back(std::make_unique<CSqlReportFor>(Numbered("For %d", number), state.path));
    auto* loop = static_cast<CSqlReportFor*>(band.m_objects.back().get());
    // The shortest valid form, "For i = 1 , 10", has six tokens.
    if (n <= 5) {
      RecordError("For incorrect ! " + JoinTokens(*line), &band);
      return;
    }
    const CString name = (*line)[1];
    CSqlReportVariable* v = FindVariable(name, &band);
    if (!v || (*line)[2] != "=") {
      RecordError("For incorrect ! " + JoinTokens(*line) + " : " + name + " n'est pas une variable définie ! "_w, &band);
      return;
    }
    loop->m_variable = dynamic_cast<CSqlReportInt*>(v);
    if (!loop->m_variable) {
      RecordError("For incorrect ! " + JoinTokens(*line) + " : " + name + " n'est pas une variable Int ! ", &band);
      return;
    }
    // What remains is "start , end". Tokens are taken from the right into m_end until a comma
    // outside parentheses, and the start stays in the line. Going backwards, ")" lowers the depth
    // and "(" raises it: in "1 , Max ( a , b )" the inner comma is met at depth -1 and kept, and
    // the outer one at 0 splits.
    line->RemoveAt(0, 3);
    int depth = 0;
    bool split = false;
    while (line->GetSize() > 0) {
      const CString t = (*line)[line->GetSize() - 1];
      line->RemoveAt(line->GetSize() - 1);
      if (t == "," && depth == 0) {
        split = true;
        break;
      }
      if (t == ")") --depth;
      if (t == "(") ++depth;
      loop->m_end.InsertAt(0, t);
    }
    if (!split || line->GetSize() == 0) {
      RecordError("For incorrect ! " + JoinTokens(loop->m_end) + " : Valeur max absente ! ", &band);
      return;
    }
    loop->m_for = add(loop, CSqlReportExpr::kFor);
    return;
  }
  if (first == "Break" || first == "Continue") {
    CSqlReportFor* loop = nullptr;
    // Walks outwards past the Ifs to the nearest For. From "/1/3", with an If 3 inside a For 1,
    // the first step finds no loop and the second finds the one at "/1".
    for (CString path = state.path; !path.IsEmpty() && !loop; path = DropLastPart(path))
      loop = dynamic_cast<CSqlReportFor*>(OpenBlock(band, path));
    if (!loop) {
      RecordError(first + " : Imbrication invalide !", &band);
      return;
    }
    add(loop, first == "Break" ? CSqlReportExpr::kBreak : CSqlReportExpr::kContinue);
    return;
  }
  if (first == "Return") {
    line->RemoveAt(0);
    add(nullptr, CSqlReportExpr::kReturn);
    return;
  }
  if (first == "ExitRow" || first == "Exit") {
    add(nullptr, first == "Exit" ? CSqlReportExpr::kExit : CSqlReportExpr::kExitRow);
    return;
  }
  if (n >= 3 && (*line)[1] == "=") {
    // The variable is looked up while building, so it must be declared on an earlier line or in a
    // place FindVariable already reaches.
    CSqlReportVariable* v = FindVariable(first, &band);
    if (!v) {
      RecordError("La variable " + first + " n'a pas été déclarée ! "_w + JoinTokens(*line), &band);
      return keep();
    }
    line->RemoveAt(0, 2);
    add(v, CSqlReportExpr::kAssign);
    return;
  }
  if (n >= 3 && (*line)[1] == "(") {
    // The tokens stay whole: the run looks the function up by the first one.
    add(nullptr, CSqlReportExpr::kCall);
    return;
  }
  RecordError("La ligne suivante est ignorée ! "_w + JoinTokens(*line), &band);
  keep();
}

// What every row runs (the bands, statements, expressions, calls, cells and
// field reads) is marked hot: laid out together, it leaves more of the
// instruction cache to the document's own writing.
[[gnu::hot]] void CSqlReport::RunBand(CSqlReportBand& band) {
  // The cancel offer comes before the test, so a run stopped there does not start this band.
  OfferCancel();
  if (!m_running) return;
  band.m_height = band.m_width = 0;
  // The counter is a member so that statements can jump by setting it. The loop still adds 1
  // afterwards, so a jump lands on the statement after its target: an Else whose EndIf is at 7
  // goes on at 8.
  m_counter = 0;
  while (m_counter >= 0 && m_counter < static_cast<int32_t>(band.m_statements.size())) {
    CSqlReportExpr& statement = *band.m_statements[m_counter];
    m_position = statement.m_tokens->m_position;
    bool ends = false;
    RunStatement(band, statement, ends);
    if (ends) break;
    ++m_counter;
  }
}

[[gnu::hot]] void CSqlReport::RunStatement(CSqlReportBand& band, CSqlReportExpr& statement, bool& ends) {
  const CLineExpr& tokens = *statement.m_tokens;
  switch (statement.m_kind) {
    case CSqlReportExpr::kAssign:
    case CSqlReportExpr::kIf:
    case CSqlReportExpr::kFor:
    case CSqlReportExpr::kSql:
      statement.m_object->Evaluate(*this, &band, tokens);
      break;
    case CSqlReportExpr::kElse: {
      auto* block = static_cast<CSqlReportIf*>(statement.m_object);
      // Reaching an Else in sequence means its part is to be skipped. A negative index means that
      // no EndIf was met while building.
      if (block->m_endIf >= 0)
        m_counter = block->m_endIf;
      else
        RecordError("EndIf Absent ! ", &band);
      break;
    }
    case CSqlReportExpr::kEndIf:
      break;
    case CSqlReportExpr::kEndFor:
    case CSqlReportExpr::kContinue:
      // Continue acts just as reaching EndFor does: the loop's Next decides what follows.
      static_cast<CSqlReportFor*>(statement.m_object)->Next(*this, &band);
      break;
    case CSqlReportExpr::kBreak: {
      auto* loop = static_cast<CSqlReportFor*>(statement.m_object);
      // Going on after the EndFor, and not at it, keeps Next from being called again.
      if (loop->m_endFor >= 0)
        m_counter = loop->m_endFor;
      else
        RecordError("EndFor absent !", &band);
      break;
    }
    case CSqlReportExpr::kReturn:
      // A bare Return also clears the result of an earlier one.
      m_return = tokens.GetSize() ? Evaluate(&band, tokens, kTypeAny) : nullptr;
      ends = true;
      break;
    case CSqlReportExpr::kExitRow: {
      // Stops the row band that this band belongs to, not just the band: RunRowBand tests m_active
      // between its steps. Where the name gives no row band, the current band simply ends.
      const CString part = RowBandPartOf(band.m_name);
      if (!part.IsEmpty())
        if (CSqlReportEveryRow* rows = FindRowBand(part)) rows->m_active = 0;
      ends = true;
      break;
    }
    case CSqlReportExpr::kExit:
      // With m_running cleared, later calls to RunBand return before their first statement.
      m_running = 0;
      ends = true;
      break;
    case CSqlReportExpr::kPrint: {
      auto& cell = *static_cast<CSqlReportCell*>(statement.m_object);
      // Must come before the cell's bottom and right edges are read below.
      cell.Evaluate(*this, &band, tokens);
      int x = 0, y = 0;
      if (m_localCoords) {
        const int32_t perRow = std::max<int32_t>(m_env->m_colPage, 1);
        // The first page has its own top margin. With no document the page counts as the first.
        const bool first = !m_document || m_document->GetCurrentPage() == 1;
        // The page's place among those of a sheet: the first asks for no size.
        const int32_t column = m_pageIndex % perRow, line = m_pageIndex / perRow;
        x = m_x + (column ? column * LogicalPageWidth() : 0) + m_env->m_leftMargin;
        y = m_y + (first ? m_env->m_topMargin : m_env->m_topMargin2) + (line ? line * LogicalPageHeight() : 0);
        // The band's size is the furthest edge of its cells, not the sum of their sizes.
        band.m_height = std::max(band.m_height, cell.m_bottom);
        band.m_width = std::max(band.m_width, cell.m_right);
      }
      // While measuring, the cell is still evaluated and still enlarges the band, but is not
      // drawn.
      if (!m_measuring) PrintCell(cell, &band, x, y);
      break;
    }
    case CSqlReportExpr::kCall: {
      // The line's first word does not change: its function is looked up once.
      if (!statement.m_functionLooked) {
        statement.m_function = FindReportFunction(tokens[0]);
        // Set even when nothing was found, so a failed search is not repeated and the line goes to
        // the general evaluation.
        statement.m_functionLooked = true;
      }
      if (const ReportFunctionRow* row = statement.m_function)
        EvaluateCallLine(&band, tokens, *row);
      else
        Evaluate(&band, tokens, kTypeAny);
      break;
    }
    default:
      break;
  }
}

// ---- row bands

void CSqlReport::BuildRowBands(const CString& prefix) {
  // Tries prefix 1, 2, 3 and so on, and stops at the first section without a Table: if "ROW:2" has
  // none, "ROW:3" is not looked for.
  for (int n = 1;; ++n) {
    const CString name = prefix + Numbered("%d", n);
    const CString table = GetSectionValue(name, "Table");
    if (table.IsEmpty()) return;
    m_rowBandList.push_back(std::make_unique<CSqlReportEveryRow>(name));
    CSqlReportEveryRow& rows = *m_rowBandList.back();
    // The list owns the band and the map just points to it. Since the list holds pointers, this
    // address and the reference above stay valid while the recursion below adds more bands.
    m_rowBands[name] = &rows;
    rows.m_tableName = table;
    BuildBand(rows);
    BuildBand(rows.m_beforeBand);
    BuildBand(rows.m_headerBand);
    for (int k = 1;; ++k) {
      // For band "ROW:1" the first of these is "BEFORE_RUPTURE:1:ROW:1". The numbers must follow
      // on here too, as the first one without Columns ends the search.
      const CString section = Numbered("BEFORE_RUPTURE:%d:", k) + name;
      const CString columns = GetSectionValue(section, "Columns");
      if (columns.IsEmpty()) break;
      rows.m_before.push_back(std::make_unique<CSqlReportRupture>(section, columns));
      BuildBand(*rows.m_before.back());
    }
    for (int k = 1;; ++k) {
      const CString section = Numbered("AFTER_RUPTURE:%d:", k) + name;
      const CString columns = GetSectionValue(section, "Columns");
      if (columns.IsEmpty()) break;
      rows.m_after.push_back(std::make_unique<CSqlReportRupture>(section, columns));
      BuildBand(*rows.m_after.back());
    }
    BuildBand(rows.m_afterBand);
    // Builds the bands nested in this one, such as "ROW:1:1" under "ROW:1".
    BuildRowBands(name + ":");
  }
}

CString CSqlReport::GroupKey(CSqlReportRupture& rupture, CSqlReportEveryRow& rows, CSqlTable& table, int row) {
  // The row's values joined by commas: columns "Country,City" may give "France,Paris". Two rows
  // belong to the same group when these texts are equal.
  CString key;
  // Split once per text of the columns, not once per row.
  if (rupture.m_names.IsEmpty() || rupture.m_namesOf != rupture.m_columns) {
    rupture.m_names.RemoveAll();
    SplitString(rupture.m_columns, rupture.m_names, ',', true);
    rupture.m_namesOf = rupture.m_columns;
  }
  bool first = true;
  for (const CString& name : rupture.m_names) {
    const int column = table.FindColumn(name);
    // An unknown column ends the key there. If it is the first, the key is empty for every row and
    // the group never changes.
    if (column < 0) break;
    if (!first) key += ',';
    key += table.GetStringAt(column, row);
    first = false;
  }
  return key;
}

void CSqlReport::PrintRows(const CString& prefix) {
  for (int n = 1;; ++n) {
    // Asked for every row of an enclosing band: the number without printf.
    CSqlReportEveryRow* rows = FindRowBand(prefix + DecimalText(n));
    if (!rows) return;
    RunRowBand(*rows, prefix, n);
  }
}

[[gnu::hot]] void CSqlReport::RunRowBand(CSqlReportEveryRow& rows, const CString& prefix, int n) {
  // Kept because this method calls itself through PrintRows; it is put back once the rows are
  // done.
  CSqlReportEveryRow* enclosing = m_currentRow;
  m_currentRow = &rows;
  // Runs before the table is looked up, so even when there is no table.
  if (rows.m_active) RunBand(rows.m_beforeBand);
  CSqlTable* table = FindTable(rows.m_tableName);
  if (table) {
    if (rows.m_active) RunBand(rows.m_headerBand);
    // m_active is tested again before each stage because an ExitRow in the band just run may have
    // cleared it.
    for (int i = 0; i < table->GetNbRows() && rows.m_active; ++i) {
      table->LoadRow(i);
      if (i == 0) {
        // Columns written as "$name" take the value of that variable. This waits for the first row
        // to be loaded and comes before any key is made from them.
        for (auto* list : {&rows.m_before, &rows.m_after})
          for (auto& r : *list)
            if (r->m_columns.GetAt(0) == '$')
              if (CSqlReportVariable* v = FindVariable(r->m_columns.Mid(1), &rows)) r->m_columns = v->Format();
      }
      if (rows.m_active)
        for (auto& r : rows.m_before) {
          const CString key = GroupKey(*r, rows, *table, i);
          // The first row always opens a group. Keys A, A, B run the band before rows 0 and 2.
          // Each break compares its own columns alone, so a change in one does not force the
          // others.
          if (i == 0 || key != r->m_previousKey) {
            r->m_previousKey = key;
            RunBand(*r);
          }
        }
      if (rows.m_active) RunBand(rows);
      if (rows.m_active) {
        // The bands are built before the run: whether one is nested is asked once.
        if (rows.m_inner < 0) rows.m_inner = FindRowBand(rows.m_name + ":1") ? 1 : 0;
        if (rows.m_inner) PrintRows(rows.m_name + ":");
      }
      if (rows.m_active)
        for (auto it = rows.m_after.rbegin(); it != rows.m_after.rend(); ++it) {
          CSqlReportRupture& r = **it;
          // The first row's key starts the comparison; later it is replaced when a group closes.
          if (i == 0) r.m_previousKey = GroupKey(r, rows, *table, 0);
          // The last row closes every group, as there is no next row to compare with. A table of
          // one row takes this branch at once.
          if (i == table->GetNbRows() - 1) {
            RunBand(r);
            r.m_previousKey.Empty();
          } else {
            // Looks ahead without loading the next row, so the closing band still runs with the
            // current row loaded. Keys A, A, B close a group after rows 1 and 2.
            const CString next = GroupKey(r, rows, *table, i + 1);
            if (next != r.m_previousKey) {
              RunBand(r);
              r.m_previousKey = next;
            }
          }
        }
      // Progress follows the outermost bands alone. Four rows give 0, 25, 50 and 75; the division
      // is reached only when there is at least one row.
      if (prefix == "ROW:" && m_document) m_document->SetProgress(100 * i / table->GetNbRows());
    }
  }
  // Restored before the closing band, which therefore runs with the enclosing row band as the
  // current one. That band also runs for an empty table, but not after an ExitRow.
  m_currentRow = enclosing;
  if (rows.m_active) RunBand(rows.m_afterBand);
}
