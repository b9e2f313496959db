// Password protection with the built program on a real X server of the test's own, typed with
// xdotool as a user would: the saver asks for the password, and a new user sets, changes and
// clears it in the configuration dialog.
#include <gtest/gtest.h>

#include <optional>

#include "program_on_x.h"
#include "stored_password.h"

namespace {

using test_support::StoredForm;
using x11test::kDialogClass;
using x11test::Outcome;
using x11test::Screenshot;

class ProtectionOnX : public x11test::ProgramOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot([](int x, int y) { return static_cast<std::uint32_t>(0x204060 + x + y); });
  }

  // What the dialog box on the screen shows.
  std::optional<Screenshot> DialogPicture() {
    for (const x11test::TopWindow& w : Shown(kDialogClass)) {
      const Screenshot shot = server().Shoot();
      Screenshot part{.width = w.width, .height = w.height, .pixels = {}};
      for (int y = w.y; y < w.y + w.height; ++y) {
        for (int x = w.x; x < w.x + w.width; ++x) part.pixels.push_back(shot.At(x, y));
      }
      return part;
    }
    return std::nullopt;
  }
};

TEST_F(ProtectionOnX, TheSaverAsksForThePasswordRefusesAWrongOneAndEndsOnTheRightOne) {
  Protect(true, "Geheim");
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());

  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
  ASSERT_TRUE(Type("falsch"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(2)) << "no wrong-password box over the password dialog";
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(0));
  EXPECT_TRUE(saver->Running()) << "a wrong password ended the saver";

  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "the next input does not ask again";
  ASSERT_TRUE(Type("gEHEIM"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

// Letters beyond ASCII reach the saver as their Windows ANSI characters, in either letter case.
TEST_F(ProtectionOnX, APasswordWithUmlautsTypedInTheOtherLetterCaseEndsTheSaver) {
  Protect(true,
          "Gr\xFC\xDF"
          "e");
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
  ASSERT_TRUE(
      Type("gR\xDC\xDF"
           "E"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

TEST_F(ProtectionOnX, ANewUserSetsChangesAndClearsThePassword) {
  // Tick "Kennwortschutz", then "Kennwort einstellen": a first password, typed twice.
  auto config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+w"}));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2)) << "no change-password dialog";
  ASSERT_TRUE(Type("Geheim"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(IniValue("PWProtected"), "1") << Ini();
  EXPECT_EQ(IniValue("Password"), StoredForm("GEHEIM")) << Ini();

  // The saver now asks for it; any letter case will do.
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Type("GeHeIm"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");

  // Changing it takes the old one first.
  config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2));
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("Neu1"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("neu1"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(IniValue("Password"), StoredForm("NEU1")) << Ini();

  // Clearing it: the old one, and the new fields left empty.
  config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2));
  ASSERT_TRUE(Type("NEU1"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(IniValue("Password"), "") << Ini();
  EXPECT_EQ(IniValue("PWProtected"), "1") << Ini();

  // With protection on and no password, an empty entry lets the saver end.
  saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

TEST_F(ProtectionOnX, ThePasswordDialogOverTheWalkLooksTheSameWithEverythingDrawnInMemory) {
  Protect(true, "Geheim");
  std::optional<Screenshot> drawnByServer;
  for (const char* setting : {"QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"}) {
    auto saver = Start("/s", {setting});
    ASSERT_TRUE(SaverShown()) << setting;
    ASSERT_TRUE(Keys({"x"}));
    ASSERT_TRUE(DialogsShown(1)) << setting;
    // The caret blinks: the second dialog must come to look as the first did at some moment.
    std::optional<Screenshot> picture;
    ASSERT_TRUE(x11test::PictureSettles([&] { return DialogPicture(); }, drawnByServer, picture))
        << setting;
    if (!drawnByServer) drawnByServer = picture;
    ASSERT_TRUE(Type("Geheim"));
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << setting;
  }
}

}  // namespace
