// The dialogs of higher layers that the editions open, through makers those
// layers register when the library loads: the combined-edition parameters
// (race set-up), the alpine combined ranking and the ski-school
// qualification counts (start lists). A maker not registered opens nothing
// and its edition prints nothing.
#pragma once

#include <functional>

#include "documents/EditionCourse.h"
#include "platform/CString.h"

class CBase;
class CSqlTableChrono;
class CWnd;

struct CombineEditionValues {
  CString bestMen = "2";
  CString bestWomen = "1";
  CString order = "Equipe";
};

struct QualifEditionValues {
  int run1 = 8, run2 = 8, total = 16;
  int suite = 0;
};

struct EditionMakers {
  // True on OK, the values chosen.
  std::function<bool(CWnd* parent, CombineEditionValues& values)> paramEditionCombine;
  // Runs the combined dialog modally; it computes and prints itself.
  std::function<void(CWnd* parent, CSqlTableChrono* table, CBase* base, ReportRunOptions* options)> combineAlpin;
  // True on OK, the counts chosen.
  std::function<bool(CWnd* parent, QualifEditionValues& values)> qualifKle;
};

EditionMakers& GetEditionMakers();
