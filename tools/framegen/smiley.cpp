/*
 * Builds the face from masks and lays the colours on last, each fill covering the ones before. The
 * left eye and cheek are drawn once and mirrored about x = 15.5, the middle of the 32 columns. The
 * head's mask is returned with the picture as its opaque area.
 */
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
  const Mask left_eye = ellipse({11, 10.5}, 1.6, 3.2);
  const Mask eyes = left_eye | left_eye.Mirrored();
  // The smile follows the lower half of a ring from cheek to cheek; the mouth opens below it.
  const Mask above_smile = ellipse({15.5, 11}, 10, 9);
  const Mask smile = (ellipse({15.5, 11}, 11, 10) - above_smile).Clipped({0, 16, kS - 1, kS - 1});
  const Mask left_cheek = stroke({5.6, 13.8}, {3.6, 17.8});
  const Mask cheeks = left_cheek | left_cheek.Mirrored();
  const Mask mouth = (ellipse({15.5, 14}, 8.5, 11.2) - above_smile).Clipped(lower_half);
  // Growing the area outside the mouth by one pixel and keeping what falls inside the mouth gives
  // a rim that includes diagonal contacts, which Border would leave out.
  const Mask lips = mouth & (Rectangle(kS, kS, {0, 0, kS - 1, kS - 1}) - mouth).Grown();

  Canvas picture(kS, kS, kBlack);
  picture.Fill(head - head.Border(), kYellow);
  picture.Fill(eyes | smile | cheeks | mouth, kBlack);
  picture.Fill(mouth - lips, kRed);
  return {picture, head};
}

}  // namespace framegen
