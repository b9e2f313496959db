// A dialog from a template in memory, run as the whole program on a headless screen: the test
// builds the template, schedules input and looks at the dialog while it runs, then checks what
// its procedure saw and what DialogBox returned. The program's session lasts as long as the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/headless/headless_display.h"
#include "kernel/resources.h"
#include "scripted_input.h"
#include "temp_dir.h"
#include "windows.h"

namespace dialog_fixture {

// What Run gives when the program waited with nothing left to do: the headless screen then ends
// the program, with kStatusNoInput, which a dialog could return as well.
constexpr int kStuck = 98;

// Controls and a dialog in dialog units, as a resource script writes them.
platform::kernel::DialogItemTemplate Control(const char* className, const char* text, int id,
                                             DWORD style, int x, int y, int cx, int cy);
// 8-point "MS Sans Serif", a caption, a system menu and a modal frame.
platform::kernel::DialogTemplate Dialog(int x, int y, int cx, int cy,
                                        std::vector<platform::kernel::DialogItemTemplate> items);

struct Command {
  int id;
  WORD code;
  friend bool operator==(const Command&, const Command&) = default;
};

class DialogRun {
 public:
  explicit DialogRun(platform::kernel::DialogTemplate dialog);
  ~DialogRun();
  DialogRun(const DialogRun&) = delete;
  DialogRun& operator=(const DialogRun&) = delete;

  platform::display::HeadlessDisplay& Display() { return *display_; }

  // The dialog gets an owner: a plain window with this client area, made before the dialog.
  void WithOwner(int x, int y, int width, int height);
  // What the procedure returns for WM_INITDIALOG (TRUE unless set).
  void InitResult(BOOL result) { initResult_ = result; }
  // Runs before the procedure's own handling; a value is what the procedure then returns.
  void OnMessage(std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)> handler) {
    onMessage_ = std::move(handler);
  }

  // Schedules an action 100 ms after the previous one; the first comes once the dialog runs.
  void Then(std::function<void()> action) { steps_->Then(std::move(action)); }
  void Key(WORD vk, unsigned char ch = 0) { steps_->Key(vk, ch); }
  // A key with Alt, Shift or Ctrl held.
  void KeyWith(WORD modifier, WORD vk, unsigned char ch = 0) { steps_->KeyWith(modifier, vk, ch); }
  void Type(const std::string& text) { steps_->Type(text); }

  // Runs the program until the dialog has ended; returns DialogBox's result (kStuck when the
  // program waited with nothing left to do).
  int Run();

  HWND dialog() const { return dialog_; }
  HWND owner() const { return ownerWindow_; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  int FocusId() const { return GetDlgCtrlID(GetFocus()); }
  const std::vector<Command>& commands() const { return commands_; }
  // The commands of clicked buttons (BN_CLICKED), without the fields' notifications.
  std::vector<Command> Clicks() const;
  const std::vector<WPARAM>& sysCommands() const { return sysCommands_; }
  // The colour of a pixel of the screen as last shown, in client coordinates of a window.
  COLORREF ClientPixel(HWND hwnd, int x, int y) const;

 private:
  static int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int);
  static BOOL DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  platform::kernel::DialogTemplate template_;
  test_support::TempDir windir_;
  platform::display::HeadlessDisplay* display_;
  std::optional<platform::app::Session> session_;
  std::optional<scripted_input::Steps> steps_;
  bool ran_ = false;
  std::optional<RECT> owner_;
  BOOL initResult_ = TRUE;
  std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)> onMessage_;
  int result_ = 0;  // DialogBox's
  HWND dialog_;
  HWND ownerWindow_;
  std::vector<Command> commands_;
  std::vector<WPARAM> sysCommands_;
};

}  // namespace dialog_fixture
