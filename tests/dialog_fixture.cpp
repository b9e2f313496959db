/*
 * Runs one in-memory dialog template as a complete program and records what happens to it. The
 * constructor prepares a windows directory, a 640 x 480 headless display, a session and the
 * scripted input; Run then starts the session with WinMain, which makes the optional owner and the
 * dialog. WinMain and DialogProc are static, so they find their fixture through the one pointer,
 * current, which Run has to set first. DialogProc fills the command logs that the test compares
 * after Run has returned.
 */
#include "dialog_fixture.h"

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "dialog_test_support.h"
#include "pictures.h"
#include "user/dialog/dialog_manager.h"
#include "user/message_queue.h"

namespace dialog_fixture {
namespace {

constexpr std::uint32_t kDesktop = 0x008080;

DialogRun* current = nullptr;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

platform::kernel::DialogItemTemplate Control(const char* className, const char* text, int id,
                                             DWORD style, int x, int y, int cx, int cy) {
  platform::kernel::DialogItemTemplate item;
  item.className = className;
  item.text = text;
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

platform::kernel::DialogTemplate Dialog(int x, int y, int cx, int cy,
                                        std::vector<platform::kernel::DialogItemTemplate> items) {
  platform::kernel::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.x = x;
  dialog.y = y;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = "Test";
  dialog.pointSize = 8;
  dialog.faceName = "MS Sans Serif";
  dialog.items = std::move(items);
  return dialog;
}

DialogRun::DialogRun(platform::kernel::DialogTemplate dialog) : template_(std::move(dialog)) {
  setenv("QUARBEL_WINDIR", windir_.path().c_str(), 1);
  auto display = std::make_unique<platform::display::HeadlessDisplay>(
      640, 480, std::vector<std::uint32_t>(640 * 480, kDesktop));
  // The plain pointer has to be taken before the move below, which leaves the unique_ptr empty.
  display_ = display.get();
  session_.emplace(std::move(display));
  steps_.emplace(*display_);
}

DialogRun::~DialogRun() {
  // The session goes while current is still set, so a message that its end might send to
  // DialogProc would find its run.
  session_.reset();
  current = nullptr;
}

void DialogRun::WithOwner(int x, int y, int width, int height) {
  owner_ = RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + width), static_cast<std::int16_t>(y + height)};
}

int DialogRun::Run() {
  if (std::exchange(ran_, true)) throw std::logic_error("a dialog runs once");
  current = this;
  // WinMain hands back result_, so after a normal end the status equals it. If the program is
  // ended first, result_ is still 0, and a status other than 0 gives kStuck.
  const int status = session_->Run("", &DialogRun::WinMain);
  pictures::Take(*display_);
  // The platform ended the program before the dialog did.
  return status == result_ ? result_ : kStuck;
}

int DialogRun::WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  DialogRun& run = *current;
  if (run.owner_) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "TestOwner";
    RegisterClass(&wc);
    // A bare WS_POPUP window has no frame or caption, so this rectangle is its client area as
    // well.
    const RECT& r = *run.owner_;
    run.ownerWindow_ =
        CreateWindow("TestOwner", "Owner", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, HWND(), HMENU(), instance, nullptr);
  }
  run.result_ = platform::user::DialogBoxFromTemplate(instance, run.template_, run.ownerWindow_,
                                                      &DialogRun::DialogProc, MSGF_DIALOGBOX);
  return run.result_;
}

BOOL DialogRun::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogRun& run = *current;
  // Noted before onMessage_ runs, so a handler for WM_INITDIALOG can already use dialog() and
  // Item().
  if (msg == WM_INITDIALOG) run.dialog_ = hwnd;
  if (run.onMessage_) {
    // Any value ends the handling here, FALSE included, and a command answered this way is missing
    // from commands_. Only an empty optional goes on to the switch.
    if (std::optional<BOOL> result = run.onMessage_(hwnd, msg, wParam, lParam)) return *result;
  }
  switch (msg) {
    case WM_INITDIALOG:
      return run.initResult_;
    case WM_COMMAND:
      run.commands_.push_back(
          {static_cast<std::int16_t>(wParam), HIWORD(static_cast<DWORD>(lParam))});
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hwnd, wParam);
      return TRUE;
    case WM_SYSCOMMAND:
      run.sysCommands_.push_back(wParam);
      return FALSE;
  }
  return FALSE;
}

std::vector<Command> DialogRun::Clicks() const {
  std::vector<Command> clicks;
  for (const Command& c : commands_) {
    if (c.code == BN_CLICKED) clicks.push_back(c);
  }
  return clicks;
}

COLORREF DialogRun::ClientPixel(HWND hwnd, int x, int y) const {
  const RECT client = dialog_test::ClientOnScreen(hwnd);
  std::uint32_t p =
      display_->Shown()[static_cast<size_t>(client.top + y) * display_->Width() + client.left + x];
  // The display keeps red in bits 16 to 23, a COLORREF in its low byte: 0x008080 becomes RGB(0,
  // 0x80, 0x80).
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

}  // namespace dialog_fixture
