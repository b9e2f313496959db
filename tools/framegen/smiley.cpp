#include "smiley.h"

#include "shapes.h"

namespace framegen {

Smiley DrawSmiley() {
  constexpr int kS = kIconSize;
  const auto ellipse = [](Point centre, double rx, double ry) {
    return Ellipse(kS, kS, centre, rx, ry);
  };
  const auto stroke = [](Point a, Point b) { return Band(kS, kS, a, b, 0.6); };
  const Box lower_half{0, 15, kS - 1, kS - 1};

  const Mask head = ellipse({15.5, 15.5}, 15.6, 15.6);
  const Mask eyes = ellipse({11, 10.5}, 1.6, 3.2) | ellipse({20, 10.5}, 1.6, 3.2);
  // The smile follows the lower half of a ring from cheek to cheek; the mouth opens below it.
  const Mask above_smile = ellipse({15.5, 11}, 10, 9);
  const Mask smile = (ellipse({15.5, 11}, 11, 10) - above_smile).Clipped(lower_half);
  const Mask cheeks = stroke({3.5, 14.5}, {6.5, 18}) | stroke({27.5, 14.5}, {24.5, 18});
  const Mask mouth = (ellipse({15.5, 14}, 8.5, 10.5) - above_smile).Clipped(lower_half);

  Canvas picture(kS, kS, kBlack);
  picture.Fill(head - head.Border(), kYellow);
  picture.Fill(eyes | smile | cheeks | mouth, kBlack);
  picture.Fill(mouth - mouth.Border(), kRed);
  return {picture, head};
}

}  // namespace framegen
