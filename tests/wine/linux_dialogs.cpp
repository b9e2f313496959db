// The Linux build's dialogs described as dialog_probe.cpp describes the Windows build's, for the
// tests under Wine: runs the program with the command line in this process, on a headless
// screen, and describes the active dialog once the program has shown its first window and again
// after each of the keys, a blank line after each description. Keys are named as xdotool names
// them (Tab, shift+Tab, alt+w, Return, Escape, space); "type:TEXT" types a text. Ends with
// "status N" when the program has ended by itself, else with "running".
//
//   linux_dialogs COMMAND_LINE [KEY...]
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "display/headless/headless_display.h"
#include "skeleton.h"
#include "user/controls.h"
#include "user/message_queue.h"
#include "user/window.h"

namespace {

using platform::display::HeadlessDisplay;
using platform::display::InputEvent;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kStillRunning = 99;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A window's text, the control characters as \xNN, so that a description is one line.
std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowText(window, text, sizeof(text));
  std::string line;
  for (unsigned char c : std::string(text)) {
    char escaped[8];
    std::snprintf(escaped, sizeof(escaped), c < 0x20 ? "\\x%02X" : "%c", c);
    line += escaped;
  }
  return line;
}

void Describe() {
  const platform::user::WindowTable& table = platform::user::WindowTable::Get();
  const HWND dialog = GetActiveWindow();
  const platform::user::Window* w = table.Find(dialog);
  if (!w || w->cls->name != platform::user::kDialogClass) {
    std::printf("no dialog\n\n");
    return;
  }
  const HWND focused = GetFocus();
  const int focus = focused && GetParent(focused) == dialog ? GetDlgCtrlID(focused) & 0xFFFF : 0;
  RECT client;
  GetClientRect(dialog, &client);
  std::printf("\"%s\" %dx%d focus %d\n", TextOf(dialog).c_str(), client.right, client.bottom,
              focus);
  for (HWND c : w->children) {
    RECT r;
    GetWindowRect(c, &r);
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ScreenToClient(dialog, &topLeft);
    ScreenToClient(dialog, &bottomRight);
    const std::string cls = Lower(table.Find(c)->cls->name);
    const int check = cls == "button" ? static_cast<int>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
    std::printf("%d %s %d %d %d %d %s %d %08lX \"%s\"\n", GetDlgCtrlID(c) & 0xFFFF, cls.c_str(),
                topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                IsWindowEnabled(c) ? "enabled" : "disabled", check,
                static_cast<unsigned long>(GetWindowLong(c, GWL_STYLE)), TextOf(c).c_str());
  }
  std::printf("\n");
}

// A key pressed and let go, with its character.
void KeyPress(HeadlessDisplay& d, std::uint16_t vk, unsigned char ch) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.vk = vk;
  e.ch = ch;
  d.Inject(e);
  e.kind = InputEvent::Kind::KeyUp;
  e.ch = 0;
  d.Inject(e);
}

// A key as a user presses it, with its character.
void Press(HeadlessDisplay& d, std::string_view key) {
  if (key.substr(0, 5) == "type:") {
    for (unsigned char ch : key.substr(5)) {
      std::uint16_t vk = 0xDE;  // a key of the keyboard's own, for the characters beyond ASCII
      if (std::isalpha(ch) && ch < 0x80) vk = static_cast<std::uint16_t>(std::toupper(ch));
      if (std::isdigit(ch) || ch == ' ') vk = ch;
      KeyPress(d, vk, ch);
    }
    return;
  }
  std::uint16_t modifier = 0;
  if (key.substr(0, 4) == "alt+") modifier = VK_MENU;
  if (key.substr(0, 6) == "shift+") modifier = VK_SHIFT;
  if (modifier) key.remove_prefix(key.find('+') + 1);
  std::uint16_t vk = 0;
  unsigned char ch = 0;
  if (key == "Tab") {
    vk = VK_TAB, ch = '\t';
  } else if (key == "Return") {
    vk = VK_RETURN, ch = '\r';
  } else if (key == "Escape") {
    vk = VK_ESCAPE, ch = 0x1B;
  } else if (key == "space") {
    vk = VK_SPACE, ch = ' ';
  } else if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    ch = static_cast<unsigned char>(key[0]);
    vk = static_cast<std::uint16_t>(std::toupper(ch));
  } else {
    std::fprintf(stderr, "linux_dialogs: unknown key %.*s\n", static_cast<int>(key.size()),
                 key.data());
    platform::user::EndProgram(2);
    return;
  }
  InputEvent e;
  e.vk = modifier;
  if (modifier) {
    e.kind = InputEvent::Kind::KeyDown;
    d.Inject(e);
  }
  KeyPress(d, vk, ch);
  if (modifier) {
    e.kind = InputEvent::Kind::KeyUp;
    d.Inject(e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: linux_dialogs COMMAND_LINE [KEY...]\n");
    return 2;
  }
  const std::vector<std::string> keys(argv + 2, argv + argc);
  auto display = std::make_unique<HeadlessDisplay>(
      kWidth, kHeight, std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * kHeight));
  HeadlessDisplay& d = *display;
  platform::app::Session session(std::move(display));
  // One step every 100 ms of the program's clock, each once the one before has had its effect.
  for (std::size_t i = 0; i <= keys.size(); ++i) {
    d.At(static_cast<std::uint32_t>(500 + 100 * i), [&d, &keys, i] {
      Describe();
      if (i < keys.size()) {
        Press(d, keys[i]);
      } else {
        platform::user::EndProgram(kStillRunning);
      }
    });
  }
  const int status = session.Run(argv[1], WinMain);
  if (status == kStillRunning) {
    std::printf("running\n");
  } else {
    std::printf("status %d\n", status);
  }
  return 0;
}
