// The picture object's property dialog: the image file with a preview, the
// anchor and whether the height follows the image's proportions.
#pragma once

#include "editor/ReportPropertyDialog.h"
#include "platform/draw/Image.h"

enum : int {
  IDC_PICTURE_FILE = 1090,
  IDC_PICTURE_BROWSE = 1091,
  IDC_PICTURE_PREVIEW = 1092,
  IDC_PICTURE_ANCHOR = 1093,
  IDC_PICTURE_AUTO_HEIGHT = 1094,
};

// A static control showing an image file stretched over it, or a white box
// crossed in red when there is none.
class CPicturePreview : public CStatic {
 public:
  // Loads the file (a leading ".\" is the program folder); empty clears.
  void SetPicture(const CString& file);
  CString GetPicture() const { return m_file; }
  const Image& GetImage() const { return m_image; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  CString m_file;
  Image m_image;
};

class CReportPictureProperties : public CReportPropertyDialog {
 public:
  explicit CReportPictureProperties(CDiagramEntity* object);
  void SetValues() override;

  CString m_fileName;
  int m_autoHeight = 1;
  CPicturePreview m_preview;
  CComboBox m_anchorList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  DECLARE_MESSAGE_MAP()
};
