// The placement of an edition's logos with the mouse: a preview window in
// "Mode Image" showing one empty page with the context's paper, orientation
// and margins and one picture per logo of a section of the context file;
// Save writes the pictures back as that section's "LOGO<n>" lines.
#pragma once

#include <map>

#include "editionfiles/EditionContext.h"
#include "print/ReportPreviewDialog.h"

// The notification code that tells the logo page the file was saved.
inline constexpr UINT kLogoSavedNotification = 0U - 138U;

class CReportPreviewLogoDialog : public CReportPreviewDialog {
  DECLARE_DYNAMIC(CReportPreviewLogoDialog)
 public:
  // A context file named relative to the program folder (".\Edition\..."
  // or "Edition\...") is found there: the current folder is never used.
  CReportPreviewLogoDialog(const char* contextFile, CWnd* parent, const char* section);
  ~CReportPreviewLogoDialog() override;

  BOOL OnInitDialog() override;
  void BuildLogos();
  void Save() override;
  void Close() override;
  // False when the context file could not be written (the page stays
  // modified and the parent is not told).
  bool SaveLogos();

  // The page position of a picture's edges (tenths of a millimetre) by
  // its anchor, on a page W by H.
  static void AnchorOffsets(int anchor, int left, int top, int right, int bottom, int W, int H, int& x, int& y);

  EditionContext m_context;
  CString m_section;

 private:
  // Each logo line as read, kept for its picture: the style is the line's
  // own, and a place or size the person did not change is written back as
  // the file had it ("12%" of the page stays a share of the page).
  struct LogoLine {
    CString style;
    CString x, y, width, height, anchorText;
    CRect placed;
    int anchor = 0;
  };
  std::map<const CDiagramEntity*, LogoLine> m_lines;
};
