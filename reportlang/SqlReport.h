// The report-language engine: a report reads its template into sections,
// builds bands of statements from them, binds its parameters, opens a print
// document and prints the bands page by page. Errors are recorded, counted
// and written to the debug trace; they never stop the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Collections.h"
#include "platform/Files.h"
#include "reportlang/ExprPlan.h"
#include "reportlang/ReportDocument.h"
#include "reportlang/ReportEnv.h"
#include "reportlang/ReportFunctions.h"
#include "reportlang/ReportVariable.h"
#include "reportlang/ResultExpr.h"
#include "reportlang/TemplateText.h"
#include "sql/SqlBase.h"

class CSqlDriver;
class CSqlEngine;
struct HWND__;

// Expression types, as the function table codes them.
enum ReportExprType : int { kTypeNone = 0, kTypeLong = 1, kTypeDouble = 2, kTypeString = 4, kTypeCmp = 8, kTypeAny = 16 };

// One statement of a band.
class CSqlReportExpr : public CObject {
 public:
  enum Kind : uint8_t {
    kAssign = 1, kIf = 2, kElse = 3, kEndIf = 4, kFor = 5, kEndFor = 6, kReturn = 10,
    kExitRow = 11, kExit = 12, kBreak = 13, kContinue = 14, kSql = 15, kPrint = 16, kCall = 17,
  };
  CSqlReportExpr(std::unique_ptr<CLineExpr> tokens, CSqlReportVariable* object, uint8_t kind)
      : m_tokens(std::move(tokens)), m_object(object), m_kind(kind) {}

  std::unique_ptr<CLineExpr> m_tokens;
  CSqlReportVariable* m_object;  // owned by the band's objects
  uint8_t m_kind;
  bool m_functionLooked = false;  // a call line: m_function is its first word's
  const ReportFunctionRow* m_function = nullptr;
};

class CSqlReportBand : public CObject {
 public:
  explicit CSqlReportBand(const char* name) : m_name(name) {}
  // The band's own object of that name, or null.
  CSqlReportVariable* FindObject(const char* name) const;
  void Clear();

  std::vector<std::unique_ptr<CSqlReportExpr>> m_statements;
  std::vector<std::unique_ptr<CSqlReportVariable>> m_objects;
  CString m_name;
  int32_t m_height = 0;
  int32_t m_width = 0;
  CString m_style;  // the default style, set by Tag
};

class CSqlReportHeader : public CSqlReportBand { public: using CSqlReportBand::CSqlReportBand; };
class CSqlReportTrailer : public CSqlReportBand { public: using CSqlReportBand::CSqlReportBand; };
class CSqlReportLastRow : public CSqlReportBand { public: using CSqlReportBand::CSqlReportBand; };
class CSqlReportBeforeRow : public CSqlReportBand { public: using CSqlReportBand::CSqlReportBand; };
class CSqlReportAfterRow : public CSqlReportBand { public: using CSqlReportBand::CSqlReportBand; };

class CSqlReportRupture : public CSqlReportBand {
 public:
  CSqlReportRupture(const char* name, const CString& columns) : CSqlReportBand(name), m_columns(columns) {}
  CString m_columns;
  CString m_previousKey;
  // m_columns split into names, and the text they were split from.
  CStringArray m_names;
  CString m_namesOf;
};

class CSqlReportEveryRow : public CSqlReportBand {
 public:
  explicit CSqlReportEveryRow(const char* name);

  CString m_tableName;
  std::vector<std::unique_ptr<CSqlReportRupture>> m_before;
  std::vector<std::unique_ptr<CSqlReportRupture>> m_after;
  CSqlReportBeforeRow m_beforeBand;
  CSqlReportHeader m_headerBand;
  CSqlReportAfterRow m_afterBand;
  uint8_t m_active = 1;
  int8_t m_inner = -1;  // whether row bands are nested in it; -1 not yet looked at
};

class CSqlReportEventClick : public CObject {
 public:
  CSqlReportBand* m_band = nullptr;
  const CStringArray* m_call = nullptr;
  CString m_reference;
};

class CSqlReport : public CObject, private ReportDocumentEvents {
 public:
  // The engine registry and the outside tables are the caller's; a null
  // environment gives the initial values.
  CSqlReport(HWND__* parent, CSqlDriver* driver, CSqlBase* base, const char* title, bool subReport = false,
             const char* info = "", const CSqlReportEnv* env = nullptr);
  ~CSqlReport() override;
  CSqlReport(const CSqlReport&) = delete;
  CSqlReport& operator=(const CSqlReport&) = delete;

  virtual void Run(const char* templatePath);
  virtual void ResetPage();
  virtual void PrintHeader();
  virtual void PrintTrailer();
  virtual void PrintLastRow();
  virtual void PrintRows(const CString& prefix);
  virtual void OnClickObject(int number);
  virtual int32_t CallBeforeClose();
  virtual void CallAfterClose();

  // A batch run: the document has no window and is written as this PDF
  // file at the end of the run, then closed; empty for an interactive run.
  void SetPdfOutput(const CString& path) { m_pdfOutput = path; }
  const CString& GetPdfOutput() const { return m_pdfOutput; }

  // ---- template files
  // False only when the file cannot be opened.
  bool ReadTemplate(const char* path);
  // Removes the key line it reads.
  CString GetSectionValue(const char* section, const char* key);
  int32_t GetReportInt(const char* key, int32_t defaultValue);

  // ---- bands
  void BuildBand(CSqlReportBand& band);
  void RunBand(CSqlReportBand& band);
  void BuildRowBands(const CString& prefix);
  CSqlReportBand* FindFunctionBand(const CString& name) const;

  // ---- evaluation
  // A new result, or null; pos moves past the tokens read.
  ResultPtr Evaluate(CSqlReportBand* band, const CStringArray& tokens, int& pos,
                     const ReportFunctionRow* function, int type);
  ResultPtr Evaluate(CSqlReportBand* band, const CStringArray& tokens, int type);
  // A template line, evaluated as the array would be, through the plan
  // kept with the line (ExprPlan.h).
  ResultPtr Evaluate(CSqlReportBand* band, const CLineExpr& line, int type);
  // The line's value read as an integer (GetLong), as Evaluate with the
  // integer type gives it; false without a result.
  bool EvaluateLong(CSqlReportBand* band, const CLineExpr& line, int32_t& value);
  // A call line: the function named by the line's first token, called.
  ResultPtr EvaluateCallLine(CSqlReportBand* band, const CLineExpr& line, const ReportFunctionRow& row);
  int32_t EvaluateInt(const CStringArray& tokens, CSqlReportBand* band);
  CSqlReportVariable* FindVariable(const char* name, CSqlReportBand* band, bool further = true) const;

  // ---- printing
  void PrintCell(CSqlReportCell& cell, CSqlReportBand* band, int x, int y);
  // PrintCell's parts for a click and for what is not a text drawn from its top.
  void AddClick(CSqlReportCell& cell, CSqlReportBand* band, std::string_view text);
  void DrawCell(CSqlReportCell& cell, CSqlReportBand* band, int x, int y, std::string_view text);
  void PageBreak();
  int32_t LogicalPageWidth();
  int32_t LogicalPageHeight();
  int32_t SpaceLeft();
  void DrawBackgroundPicture();
  // The document's orientation, output rectangle and page edges from the
  // environment, as when the document opens.
  void ApplyPageSetup();

  // ---- errors and trace
  // Cold: the paths that record an error are laid out apart from the rows'.
  [[gnu::cold]] void RecordError(const CString& message, const CSqlReportBand* band = nullptr);
  void Trace(const CString& text);
  bool IsTraceOpen() const { return m_trace != nullptr; }
  // The error lines recorded in this run, as the trace writes them.
  const std::vector<CString>& GetErrors() const { return m_errors; }
  int32_t GetErrorCount() const { return m_errorCount; }

  // ---- SQL
  // Replaces the references to variables and fields by their values.
  void ExpandSqlText(CString& sql, CSqlReportBand* band);
  CSqlEngine* GetEngine() const;
  // Outside tables first, then the report's own.
  CSqlTable* FindTable(const char* name) const;
  // The field of the table's current record, where it is found.
  CSqlField* FindField(const char* table, const char* field) const;

  // ---- access
  CSqlReportEnv& GetEnv() { return *m_env; }
  // The document drawn into, null before the first run and once the
  // document was closed.
  ReportDocument* GetDocument() const { return m_document && m_document->IsOpen() ? m_document.get() : nullptr; }
  std::shared_ptr<ReportDocument> GetDocumentPtr() const { return m_document; }
  CSqlBase& GetOwnTables() { return m_ownTables; }
  CSqlBase* GetBase() const { return m_base; }
  CSqlDriver* GetDriver() const { return m_driver; }
  HWND__* GetParent() const { return m_parent; }
  int32_t GetNumber() const { return m_number; }
  const CString& GetInfo() const { return m_info; }
  const CString& GetTitle() const { return m_title; }
  const CString& GetTemplatePath() const { return m_templatePath; }
  CStringArray& GetParameters() { return m_parameters; }
  bool IsRunning() const { return m_running != 0; }
  void SetRunning(bool on) { m_running = on ? 1 : 0; }
  bool IsMeasuring() const { return m_measuring != 0; }
  bool IsSubReport() const { return m_subReport != 0; }
  const CString& GetClickRef() const { return m_clickRef; }
  int GetClickCount() const { return static_cast<int>(m_clicks.size()); }
  const std::map<CString, CStringArray>& GetTextLists() const { return m_textLists; }
  const std::map<CString, std::vector<std::unique_ptr<CLineExpr>>>& GetSections() const { return m_sections; }
  const CStringArray& GetFileList() const { return m_files; }
  ResultPtr TakeReturnValue() { return std::move(m_return); }
  int32_t& StatementCounter() { return m_counter; }
  const CString& GetPosition() const { return m_position; }
  void SetPosition(const CString& position) { m_position = position; }
  CSqlReportEveryRow* FindRowBand(const CString& name) const;

  // Page state, in tenths of a millimetre, relative to the logical page.
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_lastLeft = 0, m_lastRight = 0, m_lastTop = 0, m_lastBottom = 0;
  int32_t m_pageIndex = 0;
  uint8_t m_localCoords = 1;
  // Nested calls of function sections, limited so that a section calling
  // itself for ever ends with an error instead of the stack.
  int m_callDepth = 0;
  static constexpr int kMaxCallDepth = 64;

  // Reports made by CreateReport, found by number; they live until the
  // process ends.
  static std::vector<std::unique_ptr<CSqlReport>>& CreatedReportList();
  static CSqlReport* FindCreatedReport(int32_t number);

 private:
  void Reset();
  bool OpenTrace();
  void CloseTrace();
  void ReadReportKeys();
  void BindParameters();
  void BuildTextLists();
  bool OpenDocument();
  void OfferCancel();
  // Asks whether to stop the run; yes clears the running flag.
  void AskStop();
  void OnDocumentClick(int number) override;
  bool OnDocumentClosing() override;
  void OnDocumentClosed() override;
  bool ReadOneTemplate(const CString& path);
  void ProcessLine(CString text, struct TemplateReading& reading, int fileIndex, int lineNumber);
  CString ResolveTemplatePath(const CString& path, bool& allowed);
  void RunRowBand(CSqlReportEveryRow& rows, const CString& prefix, int n);
  CString GroupKey(CSqlReportRupture& rupture, CSqlReportEveryRow& rows, CSqlTable& table, int row);
  // The statement builder.
  void BuildStatement(CSqlReportBand& band, std::vector<std::unique_ptr<CLineExpr>>& lines, size_t& index,
                      struct BandBuildState& state, std::vector<std::unique_ptr<CLineExpr>>& kept);
  void TakeSqlLines(CSqlReportBlocSql& block, std::vector<std::unique_ptr<CLineExpr>>& lines, size_t& index,
                    CSqlReportBand& band);
  void RunStatement(CSqlReportBand& band, CSqlReportExpr& statement, bool& ends);
  // The scan of an expression into token lists.
  void Scan(CSqlReportBand* band, const CStringArray& tokens, int& pos, bool call,
            std::vector<CStringArray>& lists);
  ResultPtr SingleToken(CSqlReportBand* band, const CString* token, int type);
  // With a cache, the list's interpreter is kept there for the next list.
  ResultPtr EvaluateList(CSqlReportBand* band, const CStringArray& list, int type, ListCache* cache = nullptr);
  ResultPtr EvaluateKept(CSqlReportBand* band, const CStringArray& list, int type, ListCache& cache);
  ResultPtr CallFunction(CSqlReportBand* band, const CStringArray& tokens, int& pos, const ReportFunctionRow& row);
  ResultPtr VariableResult(CSqlReportBand* band, const CString& name, const CSqlReportVariable& variable);
  // Argument k of a call from its token list, as the call types it; an
  // empty list is passed over.
  void AddArgument(CSqlReportBand* band, const ReportFunctionRow& row, const CStringArray& list, int& k,
                   ReportArgs& args, ListCache* cache = nullptr);
  // The plan's side of the scan and of a call (ReportEvaluate.cpp).
  const CExprPlan& PlanOf(CSqlReportBand* band, const CLineExpr& line, const ReportFunctionRow* callLine);
  // The plan's first making, apart from the runs that find it made.
  const CExprPlan& MakePlan(CSqlReportBand* band, const CLineExpr& line, const ReportFunctionRow* callLine);
  bool PlanList(CSqlReportBand* band, const CStringArray& tokens, int& pos, bool call,
                std::vector<std::vector<PlanItem>>& lists);
  void RunList(CSqlReportBand* band, const CStringArray& tokens, const std::vector<PlanItem>& items,
               CStringArray& list, bool& stopped) {
    RunList(band, tokens, items.data(), items.data() + items.size(), list, stopped);
  }
  void RunList(CSqlReportBand* band, const CStringArray& tokens, const PlanItem* begin, const PlanItem* end,
               CStringArray& list, bool& stopped);
  // RunList for a list evaluated as integers: true with the value in `out`
  // when the list's kept tree took the operands as values; false with the
  // tokens that RunList makes in `list` otherwise.
  bool RunLongList(CSqlReportBand* band, const CStringArray& tokens, const std::vector<PlanItem>& items,
                   ListCache& cache, CStringArray& list, bool& stopped, ResultPtr& out);
  ResultPtr RunCall(CSqlReportBand* band, const CStringArray& tokens, const PlanItem& call, bool& stopped);
  // RunCall for a call whose arguments are not all literals.
  ResultPtr RunScannedCall(CSqlReportBand* band, const CStringArray& tokens, const PlanItem& call, bool& stopped);
  // A planned list's evaluation through its tokens; `called` is the result
  // of a lone call already run (its literal is the list).
  ResultPtr EvaluatePlannedList(CSqlReportBand* band, const CLineExpr& line, int type, const CResultExpr* called);
  void AddLiteral(CStringArray& list, const CString& literal);
  int ExpandOneReference(CString& sql, int from, CSqlReportBand* band, bool& stop);
  void ExpandOption(CString& option, CSqlReportBand* band, int depth);
  void ExpandSqlText(CString& sql, CSqlReportBand* band, int depth);

  // The tables a name finds outside and among the report's own, with the
  // generations of both sets they were found in.
  struct TablesOfName {
    CString name;
    CSqlTable* outside = nullptr;
    CSqlTable* own = nullptr;
    uint64_t outsideGeneration = 0;
    uint64_t ownGeneration = 0;
    bool known = false;
  };
  const TablesOfName& TablesNamed(const char* name) const;
  static constexpr int kTablesNamed = 4;
  mutable TablesOfName m_tablesNamed[kTablesNamed];
  mutable int m_nextTablesNamed = 0;

  int32_t m_number;
  std::shared_ptr<ReportDocument> m_document;
  CString m_pdfOutput;
  CString m_info;
  uint8_t m_subReport;
  CString m_title;
  HWND__* m_parent;
  CSqlDriver* m_driver;
  CSqlBase* m_base;
  CSqlBase m_ownTables;
  std::unique_ptr<CSqlReportEnv> m_env;
  int32_t m_runCount = 0;
  CString m_templatePath;
  uint8_t m_running = 0;
  uint8_t m_measuring = 0;
  // While the trailer prints at the foot of its page, nothing in it breaks
  // the page (its Skip moves down within it).
  uint8_t m_printingTrailer = 0;
  std::unique_ptr<CStdioFile> m_trace;
  int32_t m_errorCount = 0;
  std::vector<CString> m_errors;

  CSqlReportBand m_reportBand{"REPORT"};
  CSqlReportHeader m_firstPageHeader{"FIRST_PAGE_HEADER"};
  CSqlReportHeader m_header{"HEADER"};
  CSqlReportTrailer m_trailer{"TRAILER"};
  CSqlReportLastRow m_lastRow{"LAST_ROW"};
  std::vector<std::unique_ptr<CSqlReportEveryRow>> m_rowBandList;
  std::map<CString, CSqlReportEveryRow*> m_rowBands;
  std::vector<std::unique_ptr<CSqlReportBand>> m_functionBands;

  std::vector<std::unique_ptr<CSqlReportEventClick>> m_clicks;
  // The arguments of a planned call, one array per depth of nested calls,
  // kept from call to call; sized once, before any is in use.
  std::vector<ReportArgs> m_argumentArrays;
  std::vector<std::vector<CStringArray>> m_argumentLists;  // the arguments' scanned tokens, the same way
  // The scanned tokens of a planned line, one array per depth of calls,
  // with whether an evaluation holds it.
  std::vector<std::pair<CStringArray, bool>> m_lineLists;
  CString m_clickRef;
  CString m_label;  // the text of the cell being drawn
  ResultPtr m_return;
  CSqlReportEveryRow* m_currentRow = nullptr;
  CStringArray m_parameters;
  int32_t m_counter = 0;
  CString m_position;

  std::map<CString, std::vector<std::unique_ptr<CLineExpr>>> m_sections;
  std::map<CString, CString> m_defines;
  std::map<CString, CStringArray> m_textLists;
  CStringArray m_files;
  // The template files being read, outermost first: an include of one of
  // them is a cycle. The root is the folder of the template the run began
  // with, which no include may leave.
  std::vector<std::string> m_reading;
  std::string m_templateRoot;
  int m_filesOpened = 0;

  friend class CSqlReportCell;
};

// A band name's row band part: the text from "ROW:" on when "ROW:" stands
// after the first character, else empty.
CString RowBandPartOf(const CString& bandName);

// The text that the measuring functions hand to the document: "[N " and the
// text after its first character, then "M" after a bare style (width) or
// "X" (height).
CString BuildMeasuredText(const CString& text, bool forWidth);

// Letters, digits, "_", "#" and "." and not beginning with a digit: what a
// table or column name may be when it is put into SQL unquoted.
bool IsName(const CString& text);

// Whether a template may write the file: it must land inside the data
// folder (the program folder's files land there too).
bool IsWritableByTemplates(const CString& path);
