// The layout of a help topic: where its pieces stand, where its jumps are, and how much of a
// huge topic is laid out.
#include "user/help/help_topic_view.h"

#include <gtest/gtest.h>

#include <string>

#include "gdi_test_support.h"
#include "user/help/help_file.h"

namespace {

using platform::user::HelpFile;
using platform::user::HelpParagraph;
using platform::user::JumpAt;
using platform::user::LayOutTopic;
using platform::user::ParseHelpFile;
using platform::user::TopicFonts;
using platform::user::TopicLayout;
using Kind = HelpParagraph::Kind;

constexpr int kWidth = 380;

class TopicLayoutTest : public testing::Test {
 protected:
  // The pieces of a layout have a paragraph pointer, so the parsed file is kept in a member that
  // outlives the layout. A second call replaces that file.
  TopicLayout LayOut(const std::string& text) {
    file_ = ParseHelpFile(text);
    return LayOutTopic(screen_.dc(), fonts_, file_.topics.at(0), kWidth);
  }

  gdi_test::MemoryBitmap screen_{kWidth, 100, RGB(255, 255, 255)};
  TopicFonts fonts_;
  HelpFile file_;
};

TEST_F(TopicLayoutTest, PiecesFollowEachOtherDownTheWidth) {
  const TopicLayout layout =
      LayOut(":topic 1 Titel\n" + std::string(50, 'a') + " " + std::string(50, 'b') +
             "\n:heading Kopf\n- Punkt\n1. Schritt\n:jump 2 Weiter\n");
  // The title and five paragraphs: 1 is the text, 2 the heading, 3 the list item, 4 the step and 5
  // the jump. The checks below use these indexes.
  ASSERT_EQ(layout.pieces.size(), 6u);
  EXPECT_EQ(layout.pieces[0].paragraph, nullptr) << "the title first";
  int bottom = 0;
  for (const auto& piece : layout.pieces) {
    // Starting from 0, this asks for a gap above the first piece as well as between neighbours.
    EXPECT_GT(piece.rc.top, bottom);
    EXPECT_GT(piece.rc.bottom, piece.rc.top);
    EXPECT_LE(piece.rc.right, kWidth);
    bottom = piece.rc.bottom;
  }
  EXPECT_GT(layout.height, bottom);
  // The two words of 50 letters do not fit side by side, so the text must be at least twice as
  // high as the one-line list item.
  const RECT& text = layout.pieces[1].rc;
  EXPECT_GE(text.bottom - text.top, 2 * (layout.pieces[3].rc.bottom - layout.pieces[3].rc.top))
      << "the long paragraph wraps";
  EXPECT_GT(layout.pieces[2].rc.top - layout.pieces[1].rc.bottom,
            layout.pieces[3].rc.top - layout.pieces[2].rc.bottom)
      << "more room above a heading";
  EXPECT_GT(layout.pieces[3].rc.left, text.left) << "list items are indented";
  EXPECT_EQ(layout.pieces[4].rc.left, layout.pieces[3].rc.left) << "and so are steps";
  EXPECT_LT(layout.pieces[5].rc.right, kWidth / 2) << "a jump is as wide as its text";
}

TEST_F(TopicLayoutTest, AJumpIsFoundWhereItStands) {
  const TopicLayout layout = LayOut(":topic 1 T\nText\n:jump 9000 Kennwort einstellen\n");
  const RECT& jump = layout.pieces.back().rc;
  // The casts are needed because the sums are int, and braces do not allow narrowing to the 16-bit
  // fields of POINT.
  const POINT inside{static_cast<std::int16_t>((jump.left + jump.right) / 2),
                     static_cast<std::int16_t>((jump.top + jump.bottom) / 2)};
  EXPECT_EQ(JumpAt(layout, inside), 9000u);
  const RECT& text = layout.pieces[1].rc;
  EXPECT_EQ(JumpAt(layout, POINT{text.left, text.top}), std::nullopt);
  // Just right of the jump at the same height: the rest of its line is not clickable.
  EXPECT_EQ(JumpAt(layout, POINT{static_cast<std::int16_t>(jump.right + 5), inside.y}),
            std::nullopt);
}

// Coordinates are 16-bit: a huge topic is laid out as far as they reach, in order.
TEST_F(TopicLayoutTest, OfAHugeTopicTheBeginningIsLaidOut) {
  std::string text = ":topic 1 T\n" + std::string(700000, 'w') + "\n";
  for (int i = 0; i < 30000; ++i) text += "- Punkt\n";
  const TopicLayout layout = LayOut(text);
  int bottom = 0;
  for (const auto& piece : layout.pieces) {
    // A coordinate that wrapped past 32767 would turn negative and break this order.
    ASSERT_GE(piece.rc.top, bottom);
    bottom = piece.rc.bottom;
  }
  // The lower bound rules out a layout that gives up early, the upper one is the 16-bit limit.
  EXPECT_GT(layout.height, 20000);
  EXPECT_LT(layout.height, 32768);
  // Title, long paragraph and 30000 list items would make 30002 pieces, so fewer means that the
  // layout stopped before the end.
  EXPECT_LT(layout.pieces.size(), 30002u);
}

}  // namespace
