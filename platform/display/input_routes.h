// Where the guardian's cover hands the input that it holds: to the link of the saver on the
// monitor that holds the pointer, when a saver runs on each monitor, or all of it to one link.
#pragma once

#include <vector>

#include "base/region.h"

namespace platform::display {

class InputRoutes {
 public:
  // Everything to `link`; -1: nowhere.
  InputRoutes(int link) : whole_(link) {}  // NOLINT(google-explicit-constructor)
  // What happens at a point of `area` (root coordinates) goes to `link`.
  void Add(const Rect& area, int link) { routes_.push_back({area, link}); }

  // The link for what happens with the pointer at (x, y): the one of the area that holds it;
  // outside them all (between monitors), the one of the first.
  int For(int x, int y) const {
    for (const Route& route : routes_) {
      if (route.area.Contains(x, y)) return route.link;
    }
    return routes_.empty() ? whole_ : routes_.front().link;
  }

 private:
  struct Route {
    Rect area;
    int link;
  };
  int whole_;
  std::vector<Route> routes_;
};

}  // namespace platform::display
