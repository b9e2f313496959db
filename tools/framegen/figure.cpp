#include "figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>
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
  int heel;          // the shoe's leftmost column
  double heel_lift;  // how far the heel is raised off the ground, the toe staying down
};

Leg RearLeg(Stride stride) {
  switch (stride) {
    case Stride::kFeetTogether:
      return {{76, 95}, 53, 0};
    case Stride::kLong:
      return {{76, 95}, 30, 3};
    case Stride::kMedium:
      return {{76, 95}, 38, 7};
  }
  throw std::invalid_argument("unknown stride");
}

Leg FrontLeg(Stride stride) {
  switch (stride) {
    case Stride::kFeetTogether:
      return {{82, 97}, 67, 0};
    case Stride::kLong:
    case Stride::kMedium:
      return {{82, 97}, 75, 0};
  }
  throw std::invalid_argument("unknown stride");
}

// A big shoe standing flat: heel at x = 0, sole at y = 0, the round toe cap to the right.
std::vector<Point> ShoeOutline() {
  std::vector<Point> outline = {{1, 0}, {0, -10}, {5, -15}, {17, -15}, {25, -10.5}};
  for (int step = 0; step <= 10; ++step) {
    const double angle = std::numbers::pi * (-0.5 + 0.8 * step / 10);
    outline.push_back({30 + 10.9 * std::cos(angle), -4.5 + 5.2 * std::sin(angle)});
  }
  outline.push_back({35, 0});
  return outline;
}

// The shoe's outline and ankle tipped about the toe by heel_lift, its heel in column heel.
struct Shoe {
  std::vector<Point> outline;
  Point ankle;
};

Shoe PlaceShoe(int heel, double heel_lift) {
  const Point toe{35, 0};
  const double angle = std::asin(heel_lift / toe.x);
  const auto tip = [&](Point p) {
    return Point{toe.x + (p.x - toe.x) * std::cos(angle) - (p.y - toe.y) * std::sin(angle),
                 toe.y + (p.x - toe.x) * std::sin(angle) + (p.y - toe.y) * std::cos(angle)};
  };
  Shoe shoe{{}, tip({11, -14})};
  for (const Point& corner : ShoeOutline()) shoe.outline.push_back(tip(corner));
  const double left =
      std::min_element(shoe.outline.begin(), shoe.outline.end(), [](Point a, Point b) {
        return a.x < b.x;
      })->x;
  const auto place = [&](Point p) { return Point{p.x - left + heel - 0.5, p.y + kSoleRow + 0.5}; };
  for (Point& corner : shoe.outline) corner = place(corner);
  shoe.ankle = place(shoe.ankle);
  return shoe;
}

// A trouser leg from the hip down to a big brown shoe; the leg behind also wears the seat.
void DrawLeg(Canvas& canvas, const Leg& leg, const Mask& seat) {
  const Shoe placed = PlaceShoe(leg.heel, leg.heel_lift);
  const Mask shoe = P(placed.outline).Clipped({leg.heel, 0, leg.heel + kShoeLength - 1, kSoleRow});
  const Point knee = Knee(leg.hip, placed.ankle, 39, 37);
  const Mask trousers = (seat | L(leg.hip, knee, 10, 8) | L(knee, placed.ankle, 8, 8)) - shoe;
  canvas.FillOutlined(trousers, kDarkBlue);
  canvas.Fill(trousers - trousers.Shifted(3, 0), kDenimShadow);
  canvas.Fill(trousers.Edge(1, 0) - seat, kBlue);
  canvas.FillOutlined(shoe, kLeather);
  canvas.Fill(
      B({placed.ankle.x - 1, placed.ankle.y + 3}, {placed.ankle.x + 9, placed.ankle.y + 4}, 0.5) &
          shoe,
      kBlack);
}

// The bent back and belly, lit from the front, with a seam above the waistband.
void DrawTorso(Canvas& canvas) {
  // clang-format off
  const Mask body = P({{62, 66}, {63, 56}, {66, 49}, {72, 44}, {80, 40}, {90, 38}, {100, 37},
                       {110, 37}, {117, 39}, {121, 43}, {123, 49}, {124, 57}, {122, 66},
                       {116, 74}, {108, 81}, {100, 88}, {97, 95}, {66, 89}, {63, 82}});
  // clang-format on
  const Mask waistband = B({60, 84}, {100, 91}, 3);
  const Mask back = body.Edge(0, -1) - body.Edge(-1, 0);
  canvas.FillOutlined(body, kDarkMagenta);
  canvas.Fill(back, kMagenta);
  canvas.Fill((back.Shifted(0, 1) & body).Clipped({84, 0, kW - 1, kH - 1}),
              Paint::Checker(kMagenta, kDarkMagenta));
  canvas.Fill(body - body.Shifted(3, 0) - back - body.Edge(-1, 0), kWoolShadow);
  canvas.Fill(body - body.Shifted(0, -7) - waistband - body.Edge(-1, 0), kWoolShadow);
  canvas.Fill(B({60, 83}, {100, 90}, 0.5) & body, kBlack);
}

struct Arm {
  Point shoulder;
  Point elbow;
  Point wrist;
  Point fist;
  double shoulder_radius;  // where the sleeve joins the torso without an outline; 0 for none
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
  const Mask shoulder = (E(arm.shoulder, arm.shoulder_radius, arm.shoulder_radius) & sleeve)
                            .Clipped({0, 0, kW - 1, static_cast<int>(arm.shoulder.y)});
  canvas.FillOutlined(sleeve - shoulder, kDarkMagenta);
  canvas.Fill(shoulder, kDarkMagenta);
  canvas.Fill(sleeve.Edge(1, 0) - cuff, kMagenta);
  const Point inward{along.y, -along.x};
  for (const double offset : {-2.0, 2.0}) {
    const Point edge{arm.elbow.x - 6.5 * inward.x + offset * along.x,
                     arm.elbow.y - 6.5 * inward.y + offset * along.y};
    canvas.Fill(B(edge, {edge.x + 3 * inward.x, edge.y + 3 * inward.y}, 0.5) & sleeve, kBlack);
  }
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

// The arm beyond the body holds the grip above the near one.
Arm FarArm() {
  return {.shoulder = {112, 48},
          .elbow = {127, 84},
          .wrist = {140, 112},
          .fist = {144, 123},
          .shoulder_radius = 0,
          .sleeve_openings = {{141, 97, 141, 99}, {142, 101, 142, 102}},
          .hand_openings = {{150, 119, 150, 126}, {147, 128, 148, 128}}};
}

Arm NearArm() {
  return {.shoulder = {106, 50},
          .elbow = {120, 86},
          .wrist = {135, 118},
          .fist = {141, 133},
          .shoulder_radius = 9,
          .sleeve_openings = {{115, 92, 116, 93},
                              {117, 96, 118, 97},
                              {122, 103, 123, 105},
                              {124, 110, 125, 111}},
          .hand_openings = {{147, 131, 147, 133}, {140, 138, 142, 138}}};
}

// Grey hair, an ear, and the face in profile with a round nose, mouth open with effort.
void DrawHead(Canvas& canvas) {
  const Mask skull = E({126, 56}, 13, 14.6);
  // clang-format off
  const Mask face = P({{122, 48}, {133, 46.5}, {137, 49}, {138, 52}, {137, 54.5}, {139, 56},
                       {141, 58}, {139, 62}, {139, 63}, {137, 65}, {139, 66}, {138.5, 68},
                       {137, 69.5}, {133, 71}, {124, 70}, {120, 61}}) |
                    E({140.5, 59.5}, 2.6, 2.4);
  // clang-format on
  const Mask head = skull | face;
  const Mask ear = E({124, 58}, 2.5, 3.5);
  const Mask hair = (skull - face - ear.Grown()).Clipped({0, 0, kW - 1, 67});
  canvas.FillOutlined(head, kSkin);
  canvas.Fill((head - head.Shifted(0, -2)).Clipped({0, 0, 134, kH - 1}), kYellow);
  canvas.Fill(hair, kLightGrey);
  canvas.Fill(hair.Edge(-1, 0) & R({114, 53, 118, 65}), kBlack);
  for (const auto& [from, to] : {std::pair<Point, Point>{{117, 49}, {122, 45.5}},
                                 {{116, 55}, {121, 50}},
                                 {{124, 45}, {129, 43.5}}}) {
    canvas.Fill(B(from, to, 0.5) & hair, kBlack);
  }
  canvas.Fill(ear.Border() - ear.Edge(1, 0), kBlack);
  canvas.Fill(R({124, 58, 124, 58}), kBlack);
  canvas.Fill(R({134, 52, 134, 53}), kBlack);
  canvas.Fill(B({131.5, 49.5}, {136, 50.5}, 0.5), kLightGrey);
  canvas.Fill(R({140, 63, 140, 67}), kRed);
  Pierce(canvas, head,
         {{137, 48, 139, 50}, {139, 53, 140, 54}, {143, 58, 144, 61}, {139, 68, 140, 70}});
}

// The bracket by which he holds the picture's edge, just beyond the right border.
void DrawGrip(Canvas& canvas) {
  const Mask bracket = R({141, 115, 147, 151}) | R({141, 115, 167, 120}) | R({141, 146, 167, 151});
  canvas.FillOutlined(bracket, kYellow);
  canvas.Fill(bracket.Edge(0, 1) | bracket.Edge(1, 0), kDarkYellow);
}

// The crescent in front of his head; its horns end at column 141, just before his nose.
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
  DrawLeg(canvas, RearLeg(stride), /*seat=*/E({73, 93}, 11.5, 9.5));
  DrawGrip(canvas);
  DrawArm(canvas, FarArm());
  DrawTorso(canvas);
  DrawLeg(canvas, FrontLeg(stride), /*seat=*/Mask(kW, kH));
  DrawHead(canvas);
  DrawArm(canvas, NearArm());
  DrawCrescent(canvas);
  if (canvas.Where(kKeyColour).Count() != kKeyPixels) {
    throw std::logic_error("the walking man must have exactly 41 key-coloured pixels");
  }
  return canvas;
}

}  // namespace framegen
