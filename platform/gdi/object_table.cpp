/*
 * Keeps GDI objects in an array indexed directly by their 16-bit handles; the current GdiState
 * owns it, and the first Get builds it together with the stock objects. Add and AddStock both go
 * through Insert, which searches for a free slot, and Remove empties one again. Insert and Remove
 * keep the counts by kind in step, both leaving stock objects out.
 */
#include "gdi/object_table.h"

#include <cstring>

#include "gdi/font_catalog.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

constexpr std::size_t kHandles = 0x10000;

LOGFONT StockLogFont(std::int16_t height, std::int16_t weight, BYTE pitch, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitch;
  // The structure starts zeroed and its last byte is never written, so the name stays terminated.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

Font StockFont(const LOGFONT& lf) { return Font{lf, MatchFace(lf)}; }

}  // namespace

ObjectTable& ObjectTable::Get() {
  std::unique_ptr<ObjectTable>& table = GdiState::Current().objects;
  // The pointer is set only after the constructor returns, so nothing the constructor runs may
  // call Get: that would start building another table.
  if (!table) table.reset(new ObjectTable());
  return *table;
}

// Handles follow the order of these calls: the white brush gets 1, the light grey one 2. Stock
// numbers not set here keep handle 0.
ObjectTable::ObjectTable() : entries_(kHandles) {
  stock_[WHITE_BRUSH] = AddStock(Brush{BS_SOLID, RGB(255, 255, 255)});
  stock_[LTGRAY_BRUSH] = AddStock(Brush{BS_SOLID, RGB(192, 192, 192)});
  stock_[GRAY_BRUSH] = AddStock(Brush{BS_SOLID, RGB(128, 128, 128)});
  stock_[DKGRAY_BRUSH] = AddStock(Brush{BS_SOLID, RGB(64, 64, 64)});
  stock_[BLACK_BRUSH] = AddStock(Brush{BS_SOLID, RGB(0, 0, 0)});
  stock_[NULL_BRUSH] = AddStock(Brush{BS_NULL, 0});
  const WORD terminal = AddStock(StockFont(StockLogFont(13, FW_BOLD, FIXED_PITCH, "Terminal")));
  stock_[OEM_FIXED_FONT] = terminal;
  stock_[ANSI_FIXED_FONT] =
      AddStock(StockFont(StockLogFont(13, FW_NORMAL, FIXED_PITCH, "Courier")));
  stock_[ANSI_VAR_FONT] = AddStock(StockFont(StockLogFont(13, FW_NORMAL, VARIABLE_PITCH, "Helv")));
  const WORD system = AddStock(StockFont(StockLogFont(16, FW_BOLD, VARIABLE_PITCH, "System")));
  stock_[SYSTEM_FONT] = system;
  stock_[DEVICE_DEFAULT_FONT] = system;
  stock_[SYSTEM_FIXED_FONT] =
      AddStock(StockFont(StockLogFont(13, FW_BOLD, FIXED_PITCH, "Fixedsys")));
  defaultBitmap_ = AddStock(Bitmap(1, 1, Bitmap::Format::Mono));
}

WORD ObjectTable::Add(GdiObject object) { return Insert(std::move(object), false); }

WORD ObjectTable::AddStock(GdiObject object) { return Insert(std::move(object), true); }

WORD ObjectTable::Insert(GdiObject object, bool stock) {
  // Handles are handed out in turn through the whole 16-bit space, so that the handle of a
  // deleted object is not soon given to a new one.
  for (std::size_t tried = 0; tried < kHandles - 1; ++tried) {
    const WORD h = next_;
    // After 0xFFFF comes 1, not 0, so handle 0 is never given out and can mean "no object".
    next_ = next_ == kHandles - 1 ? 1 : next_ + 1;
    if (!entries_[h]) {
      // Entries are allocated singly, so a pointer from Find stays valid until that handle is
      // removed.
      entries_[h] = std::make_unique<Entry>(Entry{std::move(object), stock});
      if (!stock) Count(*entries_[h], +1);
      return h;
    }
  }
  return 0;
}

// There is a slot for every WORD value, so no range check is needed; a free handle gives nullptr.
ObjectTable::Entry* ObjectTable::Find(WORD handle) { return entries_[handle].get(); }

// Ignores free handles and stock objects, but does not look at `selections`; DeleteObject checks
// that before it calls. The count must drop first, while the entry still tells its kind.
void ObjectTable::Remove(WORD handle) {
  if (Entry* e = Find(handle); e && !e->stock) {
    Count(*e, -1);
    entries_[handle].reset();
  }
}

WORD ObjectTable::Stock(int index) const {
  return index >= 0 && index < static_cast<int>(stock_.size()) ? stock_[index] : 0;
}

void ObjectTable::Count(const Entry& e, int delta) {
  std::visit(
      [&](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, Dc>) counts_.dcs += delta;
        if constexpr (std::is_same_v<T, Bitmap>) counts_.bitmaps += delta;
        if constexpr (std::is_same_v<T, Brush>) counts_.brushes += delta;
        if constexpr (std::is_same_v<T, Font>) counts_.fonts += delta;
      },
      e.object);
}

ObjectCounts LiveObjects() { return ObjectTable::Get().Counts(); }

}  // namespace platform::gdi
