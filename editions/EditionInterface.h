// The edition list generator: a layout report that prints an edition
// definition band by band (headers, column titles, group bands, the rows of
// its subclasses, the last band and the trailer), with the small reference
// language of its cells and the unit language of their positions.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editionfiles/EditionContext.h"
#include "editionfiles/EditionDefinition.h"
#include "editionfiles/EditionTranslation.h"
#include "print/LytReport.h"

class CBase;

// The list-report base: a layout report that knows the competition database.
class CEditionMain : public CLytReport {
 public:
  explicit CEditionMain(CBase* base);
  CBase* GetBase() const { return m_base; }

 protected:
  CBase* m_base = nullptr;
};

class CEditionInterface : public CEditionMain {
 public:
  explicit CEditionInterface(CBase* base);
  ~CEditionInterface() override;

  // Reads the definition: bands, context, title. Called once, by the
  // subclass's constructor, so that its file-name choices apply.
  void Load(const char* fileName, const char* sectionName);
  // The page set-up and title into env, then the run.
  bool Print(CLytReportEnv& env);

  void Header() override;
  void PageTrailer() override;
  void LastRow() override;
  void BeforeRun() override;
  void Finish() override;

  virtual CString GetContextFileName();
  // The edition's own page values are kept in its definition file rather
  // than in the context file's sections of its code.
  virtual bool KeepsOwnContextValues() const { return false; }
  virtual CString GetHeaderFileName();
  virtual CString GetFirstHeaderFileName();
  virtual CString GetTrailerFileName();
  virtual void PrintRupture(EditionRupture& band);
  // Resolves a reference to its text; false when it cannot be resolved
  // (the output then holds the reference itself unless a rule says otherwise).
  virtual bool ExpandVariables(const CString& reference, const CString& format, EditionDefinition& band,
                               CString& output);
  virtual CString GetLabelText(const CString& reference);
  virtual bool EvalExpression(CString& text, EditionDefinition& band);
  virtual bool BuildExpression(CString& text, EditionDefinition& band);

  void RegisterBandContexts();
  void RegisterBandContext(EditionDefinition& band, const char* name);
  void PrintBand(EditionDefinition& band, const char* name, bool roomCheck);
  void LayoutBand(EditionDefinition& band);
  int GetBandHeight(EditionDefinition& band);
  void DrawBand(EditionDefinition& band);
  void EvaluateConditions(EditionDefinition& band);
  bool IsCellVisible(const EditionDefinition& band, int cell) const;
  void CheckRuptures(int before, bool print);
  CString GetRuptureKey(EditionRupture& band);
  void PrintPageLogos();
  void DeferPageVariable(const CString& reference, int x, int y, int x2, int y2, const CString& context,
                         const CString& format);

  // The label grid of label sheets.
  void GetLabelCellSize(int& width, int& height);
  void GetLabelRect(int index, int& left, int& top, int& right, int& bottom);
  void MoveToLabel(int index);

  int GetPrintableWidth();
  int GetPrintableHeight();
  bool IsMarginBound() const { return m_engine && m_engine->m_relative; }
  void SelectEngineContext(const CLytContext& context);
  CString GetTitle() const { return m_title; }

  // The condition statement of "IF ..." for an engine kind.
  static CString BuildConditionStatement(const CString& text, int engineKind);
  // The unit language of positions.
  static int EvalPositionText(const CString& text, int unit, int bandUnit, int body, int spacing,
                              int bandSpacing);

  EditionDefinition m_main;
  EditionDefinition m_label;
  EditionDefinition m_last;
  std::vector<std::unique_ptr<EditionRupture>> m_ruptures;
  EditionDefinition m_header;
  EditionDefinition m_firstHeader;
  EditionDefinition m_trailer;
  EditionContext m_context;
  EditionTranslation m_translation;
  CSqlTable m_pageNumbers;
  CString m_title;
  int m_labelRows = 5;
  int m_labelCols = 2;
  int m_currentRow = -1;

 protected:
  void ResolveCellText(EditionDefinition& band, int cell);
  void ComputeCellX(EditionDefinition& band, int cell);
  void ComputeCellX2(EditionDefinition& band, int cell);
  void ComputeCellY(EditionDefinition& band, int cell);
  void ComputeCellY2(EditionDefinition& band, int cell);
  bool ApplyPositionKeyword(EditionDefinition& band, int cell, const char* target, const CString& text);
  int PreviousVisibleCell(const EditionDefinition& band, int cell) const;
  // The cell's text as the output engine is given it.
  CString DrawnText(EditionDefinition& band, int cell);
  // The text's width or height in the cell's context.
  int MeasureCellText(EditionDefinition& band, int cell, bool height);
  // The "{...}" references of a text replaced by their values; false when a
  // "{" has no "}" or the passes do not end.
  bool SubstituteBraces(CString& text, EditionDefinition& band, bool sql);
  // A key of the main band's section.
  CString Key(const char* key, const char* defaultValue = "") const { return m_main.GetValue(key, defaultValue); }
  int KeyInt(const char* key, int defaultValue) const {
    return m_main.GetStore().GetInt(m_main.m_section, key, defaultValue);
  }

  // The first value of a statement; false when the engine gave no row set.
  // A statement text already run in this run takes the answer it had, so
  // a condition shared by the rows costs one statement, not one a row.
  bool RunStatement(const CString& sql, CString& first);

  // Nesting of ":" keys and expansions, stopped at a limit.
  int m_depth = 0;
  // The printable size of the page, taken at the start of a band's layout.
  int m_layoutWidth = 0, m_layoutHeight = 0;
  std::map<std::string, std::optional<CString>> m_statements;
};
