#include "figure.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "shapes.h"

namespace framegen {
namespace {

constexpr int kW = kFrameWidth;
constexpr int kH = kFrameHeight;

constexpr Paint kSkin = Paint::Checker(kYellow, kWhite);
constexpr Paint kLeather = Paint::Checker(kDarkRed, kDarkYellow);
constexpr Paint kWoolShadow = Paint::Checker(kBlack, kDarkMagenta);
constexpr Paint kDenimShadow = Paint::Checker(kBlack, kDarkBlue);

// The pullover's back, hem and sleeve cuffs reach the edges of this box and no further.
constexpr Box kPullover{62, 37, 143, 123};
constexpr int kSoleRow = 185;
constexpr int kShoeLength = 41;
// The pixels through which the screen behind the frame shows.
constexpr int kKeyPixels = 41;

Mask E(Point centre, double rx, double ry) { return Ellipse(kW, kH, centre, rx, ry); }
Mask P(const std::vector<Point>& corners) { return Polygon(kW, kH, corners); }
Mask L(Point a, Point b, double ra, double rb) { return Limb(kW, kH, a, b, ra, rb); }
Mask B(Point a, Point b, double half_width) { return Band(kW, kH, a, b, half_width); }
Mask R(const Box& box) { return Rectangle(kW, kH, box); }

// Opens the outline of a part to the screen behind, within the windows.
void Pierce(Canvas& canvas, const Mask& part, const std::vector<Box>& windows) {
  const Mask outline =
      (part.Shifted(-1, 0) | part.Shifted(1, 0) | part.Shifted(0, -1) | part.Shifted(0, 1)) - part;
  for (const Box& window : windows) canvas.Fill(outline.Clipped(window), kKeyColour);
}

// The knee of a leg from hip to ankle, bent forward; the leg is straight when it cannot reach.
Point Knee(Point hip, Point ankle, double thigh, double shin) {
  const double dx = ankle.x - hip.x;
  const double dy = ankle.y - hip.y;
  const double reach = std::hypot(dx, dy);
  const double along = (thigh * thigh - shin * shin + reach * reach) / (2 * reach);
  const double across = std::sqrt(std::max(0.0, thigh * thigh - along * along));
  return {hip.x + (along * dx + across * dy) / reach, hip.y + (along * dy - across * dx) / reach};
}

struct Leg {
  Point hip;
  int heel;  // the shoe's leftmost column
};

Leg RearLeg(Stride stride) {
  switch (stride) {
    case Stride::kFeetTogether:
      return {{76, 95}, 53};
    case Stride::kLong:
      return {{76, 95}, 30};
    case Stride::kMedium:
      return {{76, 95}, 38};
  }
  throw std::invalid_argument("unknown stride");
}

Leg FrontLeg(Stride stride) {
  switch (stride) {
    case Stride::kFeetTogether:
      return {{82, 97}, 67};
    case Stride::kLong:
    case Stride::kMedium:
      return {{82, 97}, 75};
  }
  throw std::invalid_argument("unknown stride");
}

// A trouser leg from the hip (and the seat, for the leg behind) down to a big brown shoe.
void DrawLeg(Canvas& canvas, const Leg& leg, const Mask& seat) {
  const double heel = leg.heel;
  const Point ankle{heel + 11, 171};
  const Point knee = Knee(leg.hip, ankle, 39, 37);
  const Mask shoe = (P({{heel, 175},
                        {heel + 5, 170},
                        {heel + 17, 170},
                        {heel + 27, 176},
                        {heel + 27, kSoleRow},
                        {heel + 1, kSoleRow}}) |
                     E({heel + 30, 180.5}, 10.4, 5.2))
                        .Clipped({leg.heel, 0, leg.heel + kShoeLength - 1, kSoleRow});
  const Mask trousers = (seat | L(leg.hip, knee, 10, 8) | L(knee, ankle, 8, 8)) - shoe;
  canvas.FillOutlined(trousers, kDarkBlue);
  canvas.Fill(trousers - trousers.Shifted(3, 0), kDenimShadow);
  canvas.Fill(trousers.Edge(1, 0) - seat, kBlue);
  canvas.FillOutlined(shoe, kLeather);
  canvas.Fill(R({leg.heel + 10, 174, leg.heel + 20, 174}) & shoe, kBlack);
}

// The bent back and belly, with a seam above the waistband.
void DrawTorso(Canvas& canvas) {
  const Mask body = P({{62, 66},
                       {63, 56},
                       {66, 49},
                       {72, 44},
                       {80, 40},
                       {90, 38},
                       {100, 37},
                       {110, 37},
                       {117, 39},
                       {121, 43},
                       {123, 49},
                       {124, 57},
                       {122, 66},
                       {116, 74},
                       {108, 81},
                       {100, 88},
                       {97, 95},
                       {66, 89},
                       {63, 82}});
  const Mask waistband = B({60, 84}, {100, 91}, 3);
  canvas.FillOutlined(body, kDarkMagenta);
  canvas.Fill(body.Edge(0, -1) - body.Edge(-1, 0), kMagenta);
  canvas.Fill(body - body.Shifted(0, -7) - body.Edge(-1, 0) - waistband, kWoolShadow);
  canvas.Fill(B({60, 83}, {100, 90}, 0.5) & body, kBlack);
}

struct Arm {
  Point shoulder;
  Point elbow;
  Point wrist;
  Point fist;
  std::vector<Box> sleeve_openings;
  std::vector<Box> hand_openings;
};

// A sleeve with a cuff seam, and the fist closed around the grip.
void DrawArm(Canvas& canvas, const Arm& arm) {
  const Mask sleeve =
      (L(arm.shoulder, arm.elbow, 7.5, 6.5) | L(arm.elbow, arm.wrist, 6.5, 5.5)).Clipped(kPullover);
  const double forearm = std::hypot(arm.wrist.x - arm.elbow.x, arm.wrist.y - arm.elbow.y);
  const Point along{(arm.wrist.x - arm.elbow.x) / forearm, (arm.wrist.y - arm.elbow.y) / forearm};
  const Point seam{arm.wrist.x - 2 * along.x, arm.wrist.y - 2 * along.y};
  const Mask cuff = B(seam, {seam.x + 9 * along.x, seam.y + 9 * along.y}, 8) & sleeve;
  canvas.FillOutlined(sleeve, kDarkMagenta);
  canvas.Fill(sleeve.Edge(1, 0) - cuff, kMagenta);
  Pierce(canvas, sleeve, arm.sleeve_openings);
  canvas.Fill(B({seam.x - 0.5 * along.x, seam.y - 0.5 * along.y},
                {seam.x + 0.5 * along.x, seam.y + 0.5 * along.y}, 8) &
                  sleeve,
              kBlack);

  const Mask hand = E(arm.fist, 5.5, 5) | E({arm.fist.x - 1, arm.fist.y - 4}, 3, 2);
  canvas.FillOutlined(hand, kSkin);
  for (const double finger : {-1.0, 2.0}) {
    canvas.Fill(
        B({arm.fist.x + 1, arm.fist.y + finger}, {arm.fist.x + 6, arm.fist.y + finger}, 0.5) & hand,
        kBlack);
  }
  Pierce(canvas, hand, arm.hand_openings);
}

// Grey hair, an ear, and the face in profile, mouth open with effort.
void DrawHead(Canvas& canvas) {
  const Mask skull = E({126, 56}, 13, 14.6);
  const Mask face = P({{122, 48},
                       {134, 46},
                       {137, 49},
                       {138, 53},
                       {137, 55},
                       {138, 56},
                       {142, 60},
                       {139, 62},
                       {139, 63},
                       {137, 65},
                       {139, 67},
                       {138, 70},
                       {134, 71},
                       {124, 69},
                       {120, 61}});
  const Mask ear = E({124, 58}, 2.5, 3.5);
  const Mask hair = (skull - face - ear.Grown()).Clipped({0, 0, kW - 1, 67});
  canvas.FillOutlined(skull | face, kSkin);
  canvas.Fill(hair, kLightGrey);
  canvas.Fill(hair.Edge(-1, 0) & R({114, 53, 118, 65}), kBlack);
  canvas.Fill(ear.Border(), kBlack);
  canvas.Fill(R({133, 52, 134, 53}), kBlack);
  canvas.Fill(R({131, 50, 135, 50}), kLightGrey);
  canvas.Fill(R({140, 63, 140, 67}), kRed);
  Pierce(canvas, skull | face,
         {{137, 48, 139, 50}, {139, 53, 140, 54}, {141, 58, 143, 61}, {139, 68, 140, 70}});
}

// The bracket by which he holds the picture's edge, just beyond the right border.
void DrawGrip(Canvas& canvas) {
  const Mask bracket = R({141, 115, 147, 151}) | R({141, 115, 167, 120}) | R({141, 146, 167, 151});
  canvas.FillOutlined(bracket, kYellow);
  canvas.Fill(bracket.Edge(0, 1) | bracket.Edge(1, 0), kDarkYellow);
}

void DrawCrescent(Canvas& canvas) {
  const Mask crescent =
      (E({141, 53.5}, 26.7, 26.8) - E({130, 53.5}, 28, 28)).Clipped({141, 0, kW - 1, kH - 1});
  const Mask inner_edge = crescent.Edge(-1, 0);
  canvas.FillOutlined(crescent, kYellow);
  canvas.Fill(inner_edge | inner_edge.Shifted(1, 0), kDarkYellow);
  canvas.Fill(crescent.Edge(0, -1).Clipped({0, 0, kW - 1, 28}), kKeyColour);
}

}  // namespace

Canvas DrawWalkingMan(Stride stride) {
  Canvas canvas(kW, kH, kBlack);
  DrawLeg(canvas, RearLeg(stride), E({73, 93}, 11.5, 9.5));
  DrawGrip(canvas);
  DrawArm(canvas, {{112, 48},
                   {127, 84},
                   {140, 112},
                   {144, 123},
                   {{141, 97, 141, 99}, {142, 101, 142, 102}},
                   {{150, 119, 150, 126}, {147, 128, 148, 128}}});
  DrawTorso(canvas);
  DrawLeg(canvas, FrontLeg(stride), canvas.Area());
  DrawHead(canvas);
  DrawArm(canvas,
          {{106, 50},
           {120, 86},
           {135, 118},
           {141, 133},
           {{115, 92, 116, 93}, {117, 96, 118, 97}, {122, 103, 123, 105}, {124, 110, 125, 111}},
           {{147, 131, 147, 133}, {140, 138, 142, 138}}});
  DrawCrescent(canvas);
  if (canvas.Where(kKeyColour).Count() != kKeyPixels) {
    throw std::logic_error("the walking man must have exactly 41 key-coloured pixels");
  }
  return canvas;
}

}  // namespace framegen
