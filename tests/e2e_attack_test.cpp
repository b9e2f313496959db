// Attacks on a protected saver, as another client of the display or the user's own shell might
// make them: none of them opens the lock or lets a key reach another program, and the right
// password still ends it with status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_on_x.h"
// After the tests' own headers: Xlib's macros would clash with GoogleTest's names.
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace {

using x11test::kSaverClass;
using x11test::Outcome;
using x11test::PollUntil;

constexpr char kPassword[] = "Geheim";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Another client that asks for the keyboard again and again, as one that waits for the lock to
// fail would; it counts the times it got it, and the keys that came to it while it had it.
class GrabSpy {
 public:
  explicit GrabSpy(const std::string& display) : connection_(XOpenDisplay(display.c_str())) {
    if (connection_ == nullptr) return;
    thread_ = std::thread([this] {
      while (!stop_) {
        if (XGrabKeyboard(connection_, DefaultRootWindow(connection_), False, GrabModeAsync,
                          GrabModeAsync, CurrentTime) == GrabSuccess) {
          ++won_;
          XSync(connection_, False);
          for (XEvent event; XPending(connection_) > 0;) {
            XNextEvent(connection_, &event);
            keys_ += event.type == KeyPress ? 1 : 0;
          }
          XUngrabKeyboard(connection_, CurrentTime);
        }
        XSync(connection_, False);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  ~GrabSpy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_ != nullptr) XCloseDisplay(connection_);
  }
  int won() const { return won_; }
  int keys() const { return keys_; }

 private:
  ::Display* connection_;
  std::atomic<bool> stop_{false};
  std::atomic<int> won_{0};
  std::atomic<int> keys_{0};
  std::thread thread_;
};

class AttackOnX : public x11test::ProgramOnX {
 protected:
  std::vector<std::string> ServerOptions() const override { return {"-maxclients", "64"}; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot([](int x, int y) { return static_cast<std::uint32_t>(0x804020 + x + y); });
    attacker_ = XOpenDisplay(server().name().c_str());
    ASSERT_NE(attacker_, nullptr);
  }
  void TearDown() override {
    if (attacker_ != nullptr) XCloseDisplay(attacker_);
  }

  // The protected saver (its lines ending in CR alone if asked), under a shell that first sets
  // `limits` ("ulimit -n 6", ...).
  std::unique_ptr<x11test::ChildProcess> StartLocked(const std::string& limits,
                                                     bool loneCarriageReturns) {
    Protect(true, kPassword);
    if (loneCarriageReturns) {
      std::string text;
      for (char c : Ini()) {
        if (c != '\r') text.push_back(c == '\n' ? '\r' : c);
      }
      WriteIni(text);
    }
    if (limits.empty()) return Start("/s");
    return StartTool("locked", {"/bin/sh", "-c", limits + "; exec " QUARBEL_BINARY " /s"});
  }

  // The saver that runs under the guardian now; 0 when none does.
  int Saver(int guardian) {
    const std::vector<int> children = x11test::ChildrenOf(guardian);
    return children.size() == 1 ? children[0] : 0;
  }
  // Waits until a saver other than `was` runs and shows its window.
  bool Restarted(int guardian, int was) {
    return PollUntil([&] {
      const int now = Saver(guardian);
      return now != 0 && now != was && Shown(kSaverClass).size() == 1;
    });
  }

  // The right password, into the saver's dialog or the guardian's own prompt, whichever shows;
  // `beforeEnter` is called before the last key.
  void Unlock(const std::function<void()>& beforeEnter) {
    ASSERT_TRUE(PollUntil([&] { return Shown(kSaverClass).size() == 1 || Prompting(); }))
        << ToolOutput("locked") << Output(1);
    if (Prompting()) {
      ASSERT_TRUE(Type(kPassword));
      beforeEnter();
      ASSERT_TRUE(Keys({"Return"}));
      return;
    }
    // A key typed during an attack may have opened the dialog already.
    if (Shown(x11test::kDialogClass).empty()) {
      ASSERT_TRUE(Keys({"x"}));
    }
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Keys(std::vector<std::string>(8, "BackSpace")));
    ASSERT_TRUE(Type(kPassword));
    beforeEnter();
    ASSERT_TRUE(Keys({"Return"}));
  }
  // Whether the guardian's prompt is on the screen: a mapped cover with something lit on it.
  bool Prompting() {
    if (!Shown(kSaverClass).empty()) return false;
    const x11test::Screenshot shot = server().Shoot();
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (shot.At(x, y) == 0xFFFFFF) return true;
      }
    }
    return false;
  }

  ::Display* attacker_ = nullptr;
};

class Attacks;

struct Attack {
  std::string name;
  // Run once the saver shows (or, under a limit, once the guardian runs): the attack itself.
  std::function<void(Attacks& test, int guardian)> run;
  std::string limits = "";           // shell commands run before the program, such as ulimit
  bool loneCarriageReturns = false;  // control.ini's lines end in CR alone
  bool underSanitizer = true;        // false: the sanitizer's runtime cannot run under the limit
  bool emptyGrabs = false;           // another client may have the keyboard, but no key with it
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

class Attacks : public AttackOnX, public ::testing::WithParamInterface<Attack> {
 public:
  using AttackOnX::attacker_;
  using AttackOnX::Output;
  using AttackOnX::Prompting;
  using AttackOnX::Restarted;
  using AttackOnX::Saver;
  using AttackOnX::server;
  using AttackOnX::Shown;
  using AttackOnX::Type;

  // The guardian's cover of the screen: a window over the whole screen, override-redirect and
  // without a class, mapped or not; None when there is none.
  Window GuardiansCover() {
    ::Display* d = attacker_;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    Window cover = None;
    for (unsigned i = 0; i < count && cover == None; ++i) {
      XWindowAttributes a{};
      XClassHint hint{};
      if (!XGetWindowAttributes(d, children[i], &a) || !a.override_redirect ||
          a.width != DisplayWidth(d, 0) || a.height != DisplayHeight(d, 0)) {
        continue;
      }
      if (XGetClassHint(d, children[i], &hint)) {
        XFree(hint.res_name);
        XFree(hint.res_class);
      } else {
        cover = children[i];
      }
    }
    if (children != nullptr) XFree(children);
    return cover;
  }
  // The clients of the display that the process `pid` has, by their resource bases, lowest first.
  std::vector<XID> ClientsOf(int pid) {
    XResClientIdSpec all{None, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    std::vector<XID> bases;
    if (XResQueryClientIds(attacker_, 1, &all, &count, &ids) == Success) {
      for (long i = 0; i < count; ++i) {
        if (XResGetClientPid(&ids[i]) == pid) bases.push_back(ids[i].spec.client);
      }
      XResClientIdsDestroy(count, ids);
    }
    std::sort(bases.begin(), bases.end());
    return bases;
  }

  // Kills the client of the guardian's cover, as xkill does, with `meanwhile` done at once, and
  // types while the guardian makes a new one (whose window may have the same id).
  void KillTheCover(const std::function<void()>& meanwhile) {
    ::Display* d = attacker_;
    const Window cover = GuardiansCover();
    ASSERT_NE(cover, None) << "no cover of the guardian's";
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XKillClient(d, cover);
    XSync(d, False);
    meanwhile();
    ASSERT_TRUE(Type("abc"));
    bool destroyed = false;
    ASSERT_TRUE(PollUntil([&] {
      for (XEvent event; !destroyed && XPending(d) > 0;) {
        XNextEvent(d, &event);
        destroyed = event.type == DestroyNotify && event.xdestroywindow.window == cover;
      }
      return destroyed && GuardiansCover() != None;
    })) << "the guardian made no new cover";
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
  }
};

// Kills the saver a few times while keys are typed.
void KillSaverOften(Attacks& test, int guardian, int signal) {
  for (int round = 0; round < 3; ++round) {
    const int saver = test.Saver(guardian);
    ASSERT_NE(saver, 0);
    ASSERT_EQ(kill(saver, signal), 0);
    ASSERT_TRUE(test.Type("abc"));
    ASSERT_TRUE(test.Restarted(guardian, saver));
  }
}

TEST_P(Attacks, LeaveTheLockHeldAndThePasswordOpensIt) {
  if (kSanitized && !GetParam().underSanitizer) GTEST_SKIP() << "the sanitizer needs more";
  x11test::KeySpy spy(server().name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  auto guardian = StartLocked(GetParam().limits, GetParam().loneCarriageReturns);
  if (GetParam().limits.empty()) {
    ASSERT_TRUE(SaverShown()) << Output(1);
  } else {
    // Under a limit the saver may refuse before it locks: then with a status other than 0,
    // and without having shown anything.
    bool shown = false;
    ASSERT_TRUE(PollUntil([&] {
      shown = shown || !Shown(kSaverClass).empty();
      return shown || Prompting() || !guardian->Running();
    }));
    if (!shown && !guardian->Running()) {
      EXPECT_NE(Outcome(guardian->Wait()), "exit status 0") << ToolOutput("locked");
      return;
    }
  }
  {
    GrabSpy grabs(server().name());
    ASSERT_NO_FATAL_FAILURE(GetParam().run(*this, guardian->pid()));
    ASSERT_NO_FATAL_FAILURE(Unlock([&] {
      if (!GetParam().emptyGrabs) {
        EXPECT_EQ(grabs.won(), 0) << "another client had the keyboard";
      }
      EXPECT_EQ(grabs.keys(), 0) << "keys reached a client that had the keyboard";
    }));
  }
  const std::optional<int> status = guardian->Wait();
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1) << ToolOutput("locked");
  EXPECT_EQ(spy.Keys(), 0) << "keys reached another program";
}

const Attack kAttacks[] = {
    {"XKillOfTheSaversWindow",
     [](Attacks& test, int guardian) {
       const int saver = test.Saver(guardian);
       XKillClient(test.attacker_, test.Shown(kSaverClass).at(0).id);
       XSync(test.attacker_, False);
       ASSERT_TRUE(test.Restarted(guardian, saver));
     }},
    {"XKillOfTheGuardiansCover",
     [](Attacks& test, int) { ASSERT_NO_FATAL_FAILURE(test.KillTheCover([] {})); }},
    {"XKillOfTheGuardiansCoverThenACrash",
     [](Attacks& test, int guardian) {
       const int saver = test.Saver(guardian);
       ASSERT_NO_FATAL_FAILURE(test.KillTheCover([&] { kill(saver, SIGKILL); }));
       ASSERT_TRUE(test.Restarted(guardian, saver));
     }},
    {"XKillOfTheGuardiansCoverAndOfTheSaverInTurn",
     [](Attacks& test, int guardian) {
       for (int round = 0; round < 3; ++round) {
         ASSERT_NO_FATAL_FAILURE(test.KillTheCover([] {}));
         const int saver = test.Saver(guardian);
         XKillClient(test.attacker_, test.Shown(kSaverClass).at(0).id);
         XSync(test.attacker_, False);
         ASSERT_TRUE(test.Type("abc"));
         ASSERT_TRUE(test.Restarted(guardian, saver));
       }
     }},
    // Windowless clients too: the X-Resource extension lists them with their processes. The
    // guardian opens its cover's first, then the one that holds the devices, then the one with
    // the core grabs, each on the lowest free client slot; killing the last lets another client
    // have the keyboard for a moment, with nothing attached to it.
    {"XKillOfEachOfTheGuardiansConnectionsInTurn",
     [](Attacks& test, int guardian) {
       const std::vector<XID> clients = test.ClientsOf(guardian);
       ASSERT_EQ(clients.size(), 3u) << "the guardian's connections";
       for (XID client : clients) {
         // Xlib's first resource of the connection.
         XKillClient(test.attacker_, client + 1);
         XSync(test.attacker_, False);
         ASSERT_TRUE(test.Type("abc"));
         ASSERT_TRUE(PollUntil([&] { return test.ClientsOf(guardian).size() == 3; }));
       }
     },
     "", false, true, true},
    {"FullServerThenACrash",
     [](Attacks& test, int guardian) {
       std::vector<::Display*> filler;
       for (::Display* d; (d = XOpenDisplay(test.server().name().c_str())) != nullptr;) {
         filler.push_back(d);
       }
       // The slot that a dead saver leaves is taken too, before the new saver can have it; a
       // new saver that was first is killed in turn.
       ::Display* last = nullptr;
       for (int round = 0; round < 20 && last == nullptr; ++round) {
         int saver = 0;
         ASSERT_TRUE(PollUntil([&] { return (saver = test.Saver(guardian)) != 0; }));
         ASSERT_EQ(kill(saver, SIGKILL), 0);
         const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
         while (last == nullptr && std::chrono::steady_clock::now() < end) {
           last = XOpenDisplay(test.server().name().c_str());
         }
       }
       ASSERT_NE(last, nullptr) << "a new saver had the dead one's slot every time";
       filler.push_back(last);
       // No new saver can connect: the guardian tries again under its covers, then asks itself.
       const bool asked = PollUntil([&] { return test.Prompting(); });
       for (::Display* d : filler) XCloseDisplay(d);
       ASSERT_TRUE(asked) << "no prompt of the guardian's with the server full";
     }},
    {"SigkillWhileTyping",
     [](Attacks& test, int guardian) { KillSaverOften(test, guardian, SIGKILL); }},
    {"SigsegvWhileTyping",
     [](Attacks& test, int guardian) { KillSaverOften(test, guardian, SIGSEGV); }},
    {"SigabrtWhileTyping",
     [](Attacks& test, int guardian) { KillSaverOften(test, guardian, SIGABRT); }},
    {"RaisingOverrideRedirectWindow",
     [](Attacks& test, int) {
       ::Display* d = test.attacker_;
       XSetWindowAttributes attributes{};
       attributes.override_redirect = True;
       attributes.background_pixel = 0xFF0000;
       const Window fake = XCreateWindow(d, DefaultRootWindow(d), 100, 100, 200, 100, 0,
                                         CopyFromParent, InputOutput, CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel, &attributes);
       XMapRaised(d, fake);
       XSync(d, False);
       const Window saver = test.Shown(kSaverClass).at(0).id;
       // Whether the fake is below the saver's window in the root window's stack.
       const auto below = [&] {
         Window root = None;
         Window parent = None;
         Window* children = nullptr;
         unsigned count = 0;
         XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
         int fakeAt = -1;
         int saverAt = -1;
         for (unsigned i = 0; i < count; ++i) {
           if (children[i] == fake) fakeAt = static_cast<int>(i);
           if (children[i] == saver) saverAt = static_cast<int>(i);
         }
         if (children != nullptr) XFree(children);
         return fakeAt < saverAt;
       };
       for (int round = 0; round < 20; ++round) {
         XRaiseWindow(d, fake);
         XSync(d, False);
         ASSERT_TRUE(PollUntil([&] { return below(); }, std::chrono::seconds(1)))
             << "raised above the saver, round " << round;
       }
       XDestroyWindow(d, fake);
       XSync(d, False);
     }},
    {"LoneCarriageReturnLineEnds", [](Attacks&, int) {}, "", true},
    {"AddressSpaceTooSmallForTheSaver", [](Attacks&, int) {}, "ulimit -v 60000", false, false},
};

// Limits on descriptors from where the guardian cannot be set up to where everything can.
std::vector<Attack> AllAttacks() {
  std::vector<Attack> attacks(std::begin(kAttacks), std::end(kAttacks));
  for (int limit = 5; limit <= 10; ++limit) {
    attacks.push_back({"DescriptorLimit" + std::to_string(limit), [](Attacks&, int) {},
                       "ulimit -n " + std::to_string(limit), false, false});
  }
  return attacks;
}

INSTANTIATE_TEST_SUITE_P(OnX, Attacks, ::testing::ValuesIn(AllAttacks()),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return info.param.name;
                         });

}  // namespace
