// CreateSolidBrush.
#include "gdi/brush.h"

#include "gdi/object_table.h"

using platform::gdi::ObjectTable;

// Registers a solid brush in the object table, its colour's top byte cleared.
HBRUSH CreateSolidBrush(COLORREF clrref) {
  return HBRUSH(ObjectTable::Get().Add(platform::gdi::Brush{BS_SOLID, clrref & 0x00FFFFFF}));
}
