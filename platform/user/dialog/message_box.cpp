// Message boxes, as Windows 3.1 showed them: a dialog in the system font, centred on the screen,
// with an icon at the left, the text word-wrapped beside it, and a row of buttons below, the
// first of them the default one. The buttons' texts are German, as the program's dialogs are.
// The box runs its own modal loop, which shows each message to the message-filter hook with
// MSGF_MESSAGEBOX.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "user/controls/control_paint.h"
#include "user/dialog/dialog_manager.h"
#include "user/system_icons.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr char kDefaultCaption[] = "Fehler";

struct ButtonText {
  int id;
  const char* text;
};

// The buttons of each type of box; another type shows OK.
std::vector<ButtonText> ButtonTextsOf(UINT type) {
  constexpr ButtonText kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Abbrechen"},
      kAbort{IDABORT, "&Abbrechen"}, kRetry{IDRETRY, "&Wiederholen"},
      kIgnore{IDIGNORE, "&Ignorieren"}, kYes{IDYES, "&Ja"}, kNo{IDNO, "&Nein"};
  switch (type) {
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
  }
  return {kOk};
}

// The icon control's id is the number of the system icon that it shows.
WORD IconIdOf(UINT iconStyle) {
  return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(MessageBoxIcon(iconStyle)));
}

HWND IconControlOf(HWND box) {
  for (UINT style = MB_ICONHAND; style <= MB_ICONASTERISK; style += MB_ICONHAND) {
    if (HWND c = GetDlgItem(box, IconIdOf(style))) return c;
  }
  return HWND();
}

kernel::DialogItemTemplate Item(const char* className, DWORD style, WORD id, std::string text) {
  kernel::DialogItemTemplate item;
  item.className = className;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.id = id;
  item.text = std::move(text);
  return item;
}

// The box's controls without their places, which WM_INITDIALOG gives them once it can measure.
kernel::DialogTemplate BoxTemplate(LPCSTR text, LPCSTR caption, UINT style) {
  kernel::DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
  box.caption = caption != nullptr ? caption : kDefaultCaption;
  if (WORD icon = IconIdOf(style & MB_ICONMASK))
    box.items.push_back(Item("static", SS_ICON, icon, ""));
  box.items.push_back(
      Item("static", SS_LEFT | SS_NOPREFIX | WS_GROUP, kTextId, text != nullptr ? text : ""));
  bool first = true;
  for (const ButtonText& b : ButtonTextsOf(style & MB_TYPEMASK)) {
    const DWORD kind = first ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON;
    box.items.push_back(Item("button", kind | WS_TABSTOP, static_cast<WORD>(b.id), b.text));
    first = false;
  }
  return box;
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The box's buttons, in their order: the controls that say they are buttons.
std::vector<HWND> ButtonsOf(HWND box) {
  std::vector<HWND> buttons;
  if (Window* w = WindowTable::Get().Find(box)) {
    for (HWND c : w->children) {
      if ((SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0) buttons.push_back(c);
    }
  }
  return buttons;
}

constexpr UINT kTextFormat = DT_EXPANDTABS | DT_NOPREFIX;

// The width of the text's widest line as it stands, before any word wrap.
int WidestLine(HDC hdc, std::string_view text) {
  int widest = 0;
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    RECT rc{0, 0, 0, 0};
    DrawText(hdc, text.data() + pos, static_cast<int>(end - pos), &rc,
             kTextFormat | DT_SINGLELINE | DT_CALCRECT);
    widest = std::max<int>(widest, rc.right);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return widest;
}

// Places the box and its controls: the text at most 5/8 of the screen wide and as high as its
// lines, the icon beside it, the buttons of one width in a row centred below, the box wide
// enough for them and for its caption, and centred on the screen.
void Arrange(HWND box) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const HWND iconControl = IconControlOf(box);
  const HWND textControl = GetDlgItem(box, kTextId);
  const std::string text = TextOf(textControl);

  HDC hdc = GetDC(box);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  const int cx = tm.tmAveCharWidth;
  const int cy = tm.tmHeight;
  RECT textRect{0, 0,
                static_cast<std::int16_t>(std::min(WidestLine(hdc, text), screenWidth * 5 / 8)), 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
           kTextFormat | DT_WORDBREAK | DT_CALCRECT);
  const std::vector<HWND> buttons = ButtonsOf(box);
  int buttonWidth = 0;
  for (HWND b : buttons) {
    buttonWidth = std::max(buttonWidth, TextBounds(hdc, TextOf(b).c_str(), true).Width());
  }
  const int captionWidth = TextBounds(hdc, TextOf(box).c_str(), false).Width();
  ReleaseDC(box, hdc);

  const int margin = 2 * cx;
  const int icon = iconControl ? GetSystemMetrics(SM_CXICON) : 0;
  const int textWidth = textRect.right;
  const int textHeight = textRect.bottom;
  const int textLeft = margin + (icon != 0 ? icon + margin : 0);
  const int top = cy;
  const int block = std::max(textHeight, icon);
  buttonWidth = std::max(buttonWidth + 4 * cx, 8 * cx);
  const int buttonHeight = cy * 3 / 2;
  const int buttonGap = 2 * cx;
  const int row = static_cast<int>(buttons.size()) * (buttonWidth + buttonGap) - buttonGap;
  const int clientWidth = std::max({textLeft + textWidth + margin, row + 2 * margin,
                                    captionWidth + GetSystemMetrics(SM_CYCAPTION) + 2 * margin});
  const int buttonTop = top + block + cy;
  const int clientHeight = buttonTop + buttonHeight + cy * 3 / 4;

  if (iconControl) {
    const WORD id = static_cast<WORD>(GetDlgCtrlID(iconControl));
    SendMessage(iconControl, STM_SETICON, LoadIcon(HINSTANCE(), MAKEINTRESOURCE(id)).value, 0);
    MoveWindow(iconControl, margin, top, icon, GetSystemMetrics(SM_CYICON), FALSE);
  }
  MoveWindow(textControl, textLeft, top + (block - textHeight) / 2, textWidth, textHeight, FALSE);
  int x = (clientWidth - row) / 2;
  for (HWND b : buttons) {
    MoveWindow(b, x, buttonTop, buttonWidth, buttonHeight, FALSE);
    x += buttonWidth + buttonGap;
  }
  RECT window;
  RECT client;
  GetWindowRect(box, &window);
  GetClientRect(box, &client);
  const int width = clientWidth + (window.right - window.left) - client.right;
  const int height = clientHeight + (window.bottom - window.top) - client.bottom;
  MoveWindow(box, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, FALSE);
}

BOOL CALLBACK MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      Arrange(box);
      // Only a box that can be cancelled, or has only OK, can be closed.
      if (!GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDOK)) {
        EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      }
      return TRUE;
    case WM_COMMAND:
      // Esc and Close mean Cancel; a box without a Cancel button takes them for its OK, and one
      // that has neither for nothing.
      if (wParam == IDCANCEL && !GetDlgItem(box, IDCANCEL)) {
        if (GetDlgItem(box, IDOK)) EndDialog(box, IDOK);
        return TRUE;
      }
      EndDialog(box, static_cast<int>(wParam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
  MessageBeep(fuStyle & MB_ICONMASK);
  HINSTANCE instance(GetWindowWord(hwndParent, GWW_HINSTANCE));
  const kernel::DialogTemplate box = BoxTemplate(lpszText, lpszTitle, fuStyle);
  int result = DialogBoxFromTemplate(instance, box, hwndParent, MessageBoxProc, MSGF_MESSAGEBOX);
  return result > 0 ? result : 0;
}

// There is no loudspeaker to sound: the beep is silent.
void MessageBeep(UINT) {}
