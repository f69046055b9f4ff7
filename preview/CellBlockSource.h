// A grid control as a bound grid object of the report canvas sees it: it
// draws a block of its cells (with its fixed rows and columns) into a
// rectangle, scaled from the block's size in its own measure to the target
// size. The control lies in the toolkit above this layer, so it comes in
// through this interface.
#pragma once

#include "platform/draw/Geometry.h"

class CDC;

class CCellBlockSource {
 public:
  virtual void PrintCellBlock(CDC* dc, const CRect& rect, int targetWidth, int blockWidth, int targetHeight,
                              int blockHeight, int firstCol, int lastCol, int firstRow, int lastRow) = 0;

 protected:
  ~CCellBlockSource() = default;
};
