// Describes the dialog in front, for the tests under Wine, as linux_dialogs.cpp describes the
// Linux build's: its caption, the size of its client area and the id of the control with the
// focus, then each control in the order the dialog made them: id, class, rectangle in the
// dialog's client coordinates, enabled or not, check state, style and text. "no dialog" when the
// window in front is no dialog. It watches until it is ended, and writes the description anew
// whenever it changes.
//
//   dialog_probe.exe
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return Lower(name);
}

// Another process's control's text, edit fields' included, which GetWindowText leaves out; the
// control characters as \xNN, so that a description is one line.
std::string TextOf(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  std::string line;
  for (unsigned char c : std::string(text)) {
    char escaped[8];
    std::snprintf(escaped, sizeof(escaped), c < 0x20 ? "\\x%02X" : "%c", c);
    line += escaped;
  }
  return line;
}

// The style as Windows 3.1 has it: Win32 turns an edit field's WS_BORDER into the sunken edge of
// WS_EX_CLIENTEDGE, where Windows 3.1 keeps the border.
unsigned long StyleOf(HWND window, const std::string& cls) {
  auto style = static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE));
  if (cls == "edit" && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) {
    style |= WS_BORDER;
  }
  return style;
}

std::string Format(const char* format, auto... values) {
  char line[1024];
  std::snprintf(line, sizeof(line), format, values...);
  return line;
}

std::string Describe() {
  HWND dialog = GetForegroundWindow();
  if (!dialog || ClassOf(dialog) != "#32770") return "no dialog\n\n";
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  const int focus = thread.hwndFocus && GetParent(thread.hwndFocus) == dialog
                        ? GetDlgCtrlID(thread.hwndFocus) & 0xFFFF
                        : 0;
  RECT client;
  GetClientRect(dialog, &client);
  std::string text = Format("\"%s\" %ldx%ld focus %d\n", TextOf(dialog).c_str(), client.right,
                            client.bottom, focus);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const std::string cls = ClassOf(c);
    const int check = cls == "button" ? static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
    text +=
        Format("%d %s %ld %ld %ld %ld %s %d %08lX \"%s\"\n", GetDlgCtrlID(c) & 0xFFFF, cls.c_str(),
               r.left, r.top, r.right, r.bottom, IsWindowEnabled(c) ? "enabled" : "disabled", check,
               StyleOf(c, cls), TextOf(c).c_str());
  }
  return text + "\n";
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end as the Linux build's do
  std::string shown;
  for (;;) {
    const std::string now = Describe();
    if (now != shown) {
      std::fwrite(now.data(), 1, now.size(), stdout);
      std::fflush(stdout);
      shown = now;
    }
    Sleep(10);
  }
}
