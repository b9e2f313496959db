// What a window keeps of its own goes with it: the data of a window, of a control and of a
// dialog is freed when the window is destroyed, also when its parent or owner goes first, and a
// control paints the same pixels however often it paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_test_support.h"
#include "gdi/object_table.h"
#include "user/dialog/dialog_manager.h"
#include "user/window.h"

namespace {

using dialog_fixture::Control;
using dialog_fixture::DialogRun;
using platform::user::WindowTable;

int WindowsUnder(HWND hwnd) {
  int count = 1;
  for (HWND child : WindowTable::Get().Find(hwnd)->children) count += WindowsUnder(child);
  return count;
}

int LiveWindows() {
  int count = 0;
  for (HWND top : WindowTable::Get().TopLevels()) count += WindowsUnder(top);
  return count;
}

// A window class whose windows each keep a probe that counts the probes alive.
int liveProbes = 0;

struct Probe : platform::user::WindowData {
  Probe() { ++liveProbes; }
  ~Probe() override { --liveProbes; }
};

constexpr char kProbeClass[] = "Probe";

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  platform::user::DataOf<Probe>(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterProbeClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = kProbeClass;
  RegisterClass(&wc);
}

HWND MakeProbe(HWND parent, DWORD style) {
  return CreateWindow(kProbeClass, "", style, 0, 0, 50, 50, parent, HMENU(), HINSTANCE(), nullptr);
}

// A top-level window with a child and a grandchild, and a window that it owns.
struct Family {
  HWND top;
  HWND child;
  HWND grandchild;
  HWND owned;
};

struct Destruction {
  const char* name;
  std::vector<HWND Family::*> destroyed;  // in this order
};

class WindowDataFreed : public testing::TestWithParam<Destruction> {};

TEST_P(WindowDataFreed, WithEachWindow) {
  DialogRun run(dialog_fixture::Dialog(10, 10, 100, 60, {}));
  int windowsBefore = 0;
  int probesMade = 0;
  int windowsAfter = 0;
  int probesAfter = 0;
  run.Then([&] {
    RegisterProbeClass();
    windowsBefore = LiveWindows();
    Family family;
    family.top = MakeProbe(HWND(), WS_OVERLAPPED);
    family.child = MakeProbe(family.top, WS_CHILD);
    family.grandchild = MakeProbe(family.child, WS_CHILD);
    family.owned = MakeProbe(family.top, WS_POPUP);
    probesMade = liveProbes;
    for (HWND Family::*member : GetParam().destroyed) DestroyWindow(family.*member);
    windowsAfter = LiveWindows();
    probesAfter = liveProbes;
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(probesMade, 4);
  EXPECT_EQ(probesAfter, 0);
  EXPECT_EQ(windowsAfter, windowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WindowDataFreed,
    testing::Values(Destruction{"TopFirst", {&Family::top}},
                    Destruction{"ChildFirst", {&Family::child, &Family::top}},
                    Destruction{"GrandchildFirst", {&Family::grandchild, &Family::top}},
                    Destruction{"OwnedFirst", {&Family::owned, &Family::top}}),
    [](const testing::TestParamInfo<Destruction>& info) { return std::string(info.param.name); });

// A control of each class and kind, made in a running dialog with the dialog's font.
struct ControlKind {
  const char* name;
  const char* className;
  const char* text;
  DWORD style;
};

class EachControl : public testing::TestWithParam<ControlKind> {};

// Each control is made, painted twice, destroyed and made again in the same place: every
// painting shows the same pixels, and once it is gone the GDI objects and the windows are as
// many as before it.
TEST_P(EachControl, PaintsAlikeAndLeavesNothingBehind) {
  DialogRun run(dialog_fixture::Dialog(10, 10, 160, 80, {}));
  const ControlKind kind = GetParam();
  HWND control;
  auto make = [&] {
    control = CreateWindow(kind.className, kind.text, WS_CHILD | WS_VISIBLE | kind.style, 10, 10,
                           120, 24, run.dialog(), HMENU(200), HINSTANCE(), nullptr);
    SendMessage(control, WM_SETFONT, SendMessage(run.dialog(), WM_GETFONT, 0, 0), TRUE);
    if (std::string(kind.className) == "button") SendMessage(control, BM_SETCHECK, 1, 0);
    UpdateWindow(control);
  };
  auto shown = [&] {
    return dialog_test::ScreenPixels(run.Display(), dialog_test::ClientOnScreen(control));
  };
  platform::gdi::ObjectCounts objectsBefore;
  platform::gdi::ObjectCounts objectsAfter;
  int windowsBefore = 0;
  int windowsAfter = 0;
  std::vector<std::vector<std::uint32_t>> paintings;
  run.Then([&] {
    objectsBefore = platform::gdi::LiveObjects();
    windowsBefore = LiveWindows();
    make();
  });
  run.Then([&] {
    paintings.push_back(shown());
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  });
  run.Then([&] {
    paintings.push_back(shown());
    DestroyWindow(control);
    make();
  });
  run.Then([&] {
    paintings.push_back(shown());
    DestroyWindow(control);
    objectsAfter = platform::gdi::LiveObjects();
    windowsAfter = LiveWindows();
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  ASSERT_EQ(paintings.size(), 3u);
  EXPECT_FALSE(paintings[0].empty());
  EXPECT_EQ(paintings[1], paintings[0]) << "painted again";
  EXPECT_EQ(paintings[2], paintings[0]) << "made again";
  EXPECT_EQ(objectsAfter, objectsBefore);
  EXPECT_EQ(windowsAfter, windowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachControl,
    testing::Values(ControlKind{"PushButton", "button", "&Los", BS_PUSHBUTTON},
                    ControlKind{"DefaultPushButton", "button", "OK", BS_DEFPUSHBUTTON},
                    ControlKind{"DisabledPushButton", "button", "Aus", BS_PUSHBUTTON | WS_DISABLED},
                    ControlKind{"CheckBox", "button", "&Merken", BS_AUTOCHECKBOX},
                    ControlKind{"GroupBox", "button", "Gruppe", BS_GROUPBOX},
                    ControlKind{"Text", "static", "Bezeichnung", SS_LEFT},
                    ControlKind{"Icon", "static", "", SS_ICON},
                    ControlKind{"Edit", "edit", "Text", WS_BORDER},
                    ControlKind{"Password", "edit", "geheim", WS_BORDER | ES_PASSWORD}),
    [](const testing::TestParamInfo<ControlKind>& info) { return std::string(info.param.name); });

BOOL CALLBACK InnerDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A dialog with a font of its own and controls, destroyed with the window that owns it: its
// font, its controls and its state go with it.
TEST(DialogData, GoesWithTheDialogWhenItsOwnerIsDestroyed) {
  DialogRun run(dialog_fixture::Dialog(10, 10, 100, 60, {}));
  platform::gdi::ObjectCounts objectsBefore;
  platform::gdi::ObjectCounts objectsAfter;
  int windowsBefore = 0;
  int windowsWithDialog = 0;
  int windowsAfter = 0;
  bool dialogGone = false;
  run.Then([&] {
    RegisterProbeClass();
    objectsBefore = platform::gdi::LiveObjects();
    windowsBefore = LiveWindows();
    HWND owner = MakeProbe(HWND(), WS_OVERLAPPED);
    HWND inner = platform::user::CreateDialogFromTemplate(
        HINSTANCE(),
        dialog_fixture::Dialog(0, 0, 80, 40,
                               {Control("button", "OK", IDOK, BS_DEFPUSHBUTTON, 4, 4, 30, 14),
                                Control("edit", "", 100, WS_BORDER, 4, 20, 60, 12)}),
        owner, InnerDialogProc, 0);
    windowsWithDialog = LiveWindows();
    DestroyWindow(owner);
    dialogGone = IsWindow(inner) == FALSE;
    objectsAfter = platform::gdi::LiveObjects();
    windowsAfter = LiveWindows();
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(windowsWithDialog, windowsBefore + 4);
  EXPECT_TRUE(dialogGone);
  EXPECT_EQ(objectsAfter, objectsBefore);
  EXPECT_EQ(windowsAfter, windowsBefore);
}

}  // namespace
