// Every GDI object lives in one table under a 16-bit handle. Stock objects are made once and
// never deleted; the others are counted by kind.
#pragma once

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/dc.h"
#include "gdi/font.h"
#include "gdi/screen_dc.h"

namespace platform::gdi {

using GdiObject = std::variant<Dc, Bitmap, Brush, Font>;

class ObjectTable {
 public:
  struct Entry {
    GdiObject object;
    bool stock = false;
    // How many DCs have the object selected; a bitmap can be in one DC at most.
    int selections = 0;
  };

  static ObjectTable& Get();

  // The new object's handle, or 0 when every handle is in use.
  WORD Add(GdiObject object);

  Entry* Find(WORD handle);
  template <class T>
  T* Find(WORD handle) {
    Entry* e = Find(handle);
    return e ? std::get_if<T>(&e->object) : nullptr;
  }

  // Frees the handle; the object is gone.
  void Remove(WORD handle);

  // The handle of a stock object by its GetStockObject number; 0 for an unknown number.
  WORD Stock(int index) const;
  // The stock 1 x 1 monochrome bitmap that every new memory DC holds.
  HBITMAP DefaultBitmap() const { return HBITMAP(defaultBitmap_); }

  ObjectCounts Counts() const { return counts_; }

 private:
  ObjectTable();
  WORD AddStock(GdiObject object);
  WORD Insert(GdiObject object, bool stock);
  void Count(const Entry& e, int delta);

  std::vector<std::unique_ptr<Entry>> entries_;
  WORD next_ = 1;
  ObjectCounts counts_;
  std::array<WORD, SYSTEM_FIXED_FONT + 1> stock_{};
  WORD defaultBitmap_ = 0;
};

}  // namespace platform::gdi
