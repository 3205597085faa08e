// The date banner planted into the grass cells, followed by a rebuild of the field.
#include "environment/date_glyphs.h"
#include "environment/grass_field.h"

void GrassField::PlantDigit(IDirect3DDevice8* device, int digit, int column, int row,
                            bool deferRebuild) {
  WriteDigitGlyph(cells.empty() ? nullptr : cells.data(), columns, Rows(), digit, column, row);
  if (!deferRebuild) Build(device);
}

void GrassField::PlantMonth(IDirect3DDevice8* device, int month, bool deferRebuild) {
  WriteMonthGlyphs(cells.empty() ? nullptr : cells.data(), columns, Rows(), month);
  if (!deferRebuild) Build(device);
}
