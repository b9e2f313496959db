// WinHelp in the Windows build: Windows no longer has a viewer for help files, so the program
// shows the help text that it carries (a resource named like the file) in a window of its own:
// the topics in a list, the chosen one's text beside it.
#include <optional>
#include <string>

#include "help_text.h"
#include "win16.h"

namespace win16 {
namespace {

constexpr char kClassName[] = "QuarbelHelp";
constexpr int kTopicsId = 1;
constexpr int kTextId = 2;

// The one help window of the process and the text it shows. A non-null `window` means that it is
// open; HelpProc clears it when the window is destroyed.
struct HelpWindow {
  HWND window = nullptr;
  HWND topics = nullptr;
  HWND text = nullptr;
  HelpText help;
};
HelpWindow shown;

std::optional<std::string> ReadHelpResource(HINSTANCE instance, LPCSTR name) {
  const HRSRC found = FindResourceA(instance, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return std::nullopt;
  const HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  // A resource has no terminating zero, so its length has to come from SizeofResource.
  return std::string(static_cast<const char*>(bytes), SizeofResource(instance, found));
}

void ShowTopic(std::size_t index) {
  // With nothing selected the list box answers LB_ERR, -1, which becomes a huge index here and is
  // turned away.
  if (index >= shown.help.topics.size()) return;
  // Setting the selection from code sends no LBN_SELCHANGE, so this does not call ShowTopic again.
  SendMessageA(shown.topics, LB_SETCURSEL, index, 0);
  const HelpTopic& topic = shown.help.topics[index];
  const std::string text = topic.title + "\r\n\r\n" + topic.text;
  SetWindowTextA(shown.text, text.c_str());
}

void Layout(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const int topicsWidth = client.right / 3;
  MoveWindow(shown.topics, 0, 0, topicsWidth, client.bottom, TRUE);
  // The text takes what the list leaves rather than two thirds of its own, so rounding opens no
  // gap: 500 pixels split into 166 and 334.
  MoveWindow(shown.text, topicsWidth, 0, client.right - topicsWidth, client.bottom, TRUE);
}

LRESULT CALLBACK HelpProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kTopicsId && HIWORD(wParam) == LBN_SELCHANGE) {
        ShowTopic(static_cast<std::size_t>(SendMessageA(shown.topics, LB_GETCURSEL, 0, 0)));
      }
      return 0;
    case WM_DESTROY:
      // The child windows go with their parent; clearing the handle makes the next Open build a
      // new window.
      shown.window = nullptr;
      return 0;
  }
  return DefWindowProcA(window, msg, wParam, lParam);
}

bool Open(HINSTANCE instance, LPCSTR file) {
  // An open window is kept with the text it has, so the file is read only when a window has to be
  // made.
  if (shown.window) return true;
  const std::optional<std::string> text = ReadHelpResource(instance, file);
  if (!text) return false;
  shown.help = ParseHelpText(*text);
  // Checked before any window exists, so that text without topics leaves nothing to tear down.
  if (shown.help.topics.empty()) return false;

  WNDCLASSA wc{};
  wc.lpfnWndProc = HelpProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);  // fails harmlessly when the class is there from an earlier window

  // As Windows 3.x's help did: in the right half of the screen, beside the program.
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // On a work area of 1920 by 1040 the window is 960 wide and 780 high, starting 960 from the
  // left.
  const int width = (work.right - work.left) / 2;
  const int height = (work.bottom - work.top) * 3 / 4;
  const std::string title = shown.help.title.empty() ? std::string(file) : shown.help.title;
  shown.window =
      CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, work.left + width,
                      work.top, width, height, nullptr, nullptr, instance, nullptr);
  if (!shown.window) return false;
  // For a child window the menu argument carries its control number, which comes back in the low
  // word of WM_COMMAND.
  const HMENU topicsId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTopicsId));
  const HMENU textId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId));
  // The list has no LBS_SORT style, so its entries keep the order of the topics; ShowTopic uses
  // one index for both.
  shown.topics = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0, 0,
                                 0, 0, shown.window, topicsId, instance, nullptr);
  shown.text =
      CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                      0, 0, 0, 0, shown.window, textId, instance, nullptr);
  const WPARAM font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(shown.topics, WM_SETFONT, font, FALSE);
  SendMessageA(shown.text, WM_SETFONT, font, FALSE);
  for (const HelpTopic& topic : shown.help.topics) {
    SendMessageA(shown.topics, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(topic.title.c_str()));
  }
  // The controls were created with no size; this gives them their places.
  Layout(shown.window);
  return true;
}

}  // namespace

// Shows a topic of the named help text or closes the window. Only HELP_CONTEXT, HELP_INDEX and
// HELP_QUIT are served; other commands, and help that cannot be opened, return FALSE. Quitting
// succeeds even if no window is open.
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, ULONG_PTR dwData) {
  if (fuCommand == HELP_QUIT) {
    if (shown.window) DestroyWindow(shown.window);
    return TRUE;
  }
  if (fuCommand != HELP_CONTEXT && fuCommand != HELP_INDEX) return FALSE;
  // The help text is looked up in the module that owns the calling window, or in the program
  // itself when there is no window.
  const HINSTANCE instance =
      hwnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE))
           : GetModuleHandleA(nullptr);
  if (!lpszHelpFile || !Open(instance, lpszHelpFile)) return FALSE;
  // Open has to come first, as it fills the topics that Find searches. An unknown context number
  // leads to topic 0, the contents, just as HELP_INDEX does.
  ShowTopic(fuCommand == HELP_CONTEXT ? shown.help.Find(static_cast<std::uint32_t>(dwData)) : 0);
  ShowWindow(shown.window, SW_SHOWNORMAL);
  SetForegroundWindow(shown.window);
  return TRUE;
}

}  // namespace win16
