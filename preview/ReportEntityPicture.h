// Pictures of the report canvas: an image file drawn into the object's
// rectangle by one of four fitting modes.
#pragma once

#include "platform/draw/Image.h"
#include "preview/DiagramEntity.h"

enum : int {
  ADJUST_PICTURE_NIL = 0,     // natural size
  ADJUST_PICTURE_WIDTH = 1,   // the width follows the height
  ADJUST_PICTURE_HEIGHT = 2,  // the height follows the width
  ADJUST_PICTURE_ALL = 3,     // stretched to the rectangle
};

class CReportEntityPicture : public CDiagramEntity {
  DECLARE_DYNAMIC(CReportEntityPicture)
 public:
  CReportEntityPicture();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;

  // Drops a loaded image: it is read again at the next draw.
  void SetFileName(const CString& name);
  CString GetFileName() const { return m_fileName; }
  void FitHeightToImage();
  const Image& GetImage() const { return m_image; }

  int m_border;
  int m_borderThickness;
  int m_borderStyle;
  COLORREF m_borderColor;
  CString m_fileName;  // a leading ".\" is the program folder
  int m_anchor = 1;    // 1 to 9, the page position the written offsets refer to
  int m_adjust = ADJUST_PICTURE_ALL;

 private:
  bool LoadImage();
  Image m_image;
};

// The x and y offsets, width and height written for an outside reader: the
// rectangle in whole centimetres times 100 on an A4 portrait page, measured
// from the page position of the anchor.
struct PictureOffsets {
  int x, y, width, height;
};
PictureOffsets ComputePictureOffsets(const CRect& pixels, int anchor);
