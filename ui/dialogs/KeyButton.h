// A command button whose caption names its key between "@" marks
// ("Valider (@F2@)"): the key is drawn in bold and the marks are not shown.
#pragma once

#include <vector>

#include "ui/dialogs/FooButton.h"

class CKeyButton : public CFooButton {
  DECLARE_DYNAMIC(CKeyButton)
 public:
  CKeyButton();
  void EnableButton(BOOL enable);

  struct Segment {
    CString text;
    bool key;
  };
  // The caption cut at its marks; empty segments are dropped.
  static std::vector<Segment> SplitCaption(const CString& caption);

 protected:
  void DrawButtonText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled) override;
};
