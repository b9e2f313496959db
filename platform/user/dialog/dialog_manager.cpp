// Modal dialog boxes: made from their templates, run in a loop of their own, ended by EndDialog.
#include "user/dialog/dialog_manager.h"

#include <algorithm>

#include "user/controls.h"
#include "user/dialog/dialog_font.h"
#include "user/dialog/dialog_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

// Builds a dialog from its template and runs it until it ends. CreateDialogFromTemplate converts
// dialog units to pixels, makes the window and its controls, and ties a DialogState to the window
// with the font, the units, the procedure and the result. EndDialog just marks that state;
// RunModalLoop sees the mark, and DialogBoxFromTemplate then destroys the window. A message can
// destroy the dialog and its state with it, so the state is looked up again after messages have
// run.
Rect PixelRect(int x, int y, int cx, int cy, const BaseUnits& units) {
  int left = HorizontalPixels(x, units);
  int top = VerticalPixels(y, units);
  return Rect{left, top, left + HorizontalPixels(cx, units), top + VerticalPixels(cy, units)};
}

// The window around a client area: the frame and the caption that its styles give it.
Rect AroundClient(const Rect& client, DWORD style, DWORD exStyle) {
  // With a border of 1 and a caption of 20, a client area from (100, 100) to (300, 200) gets a
  // frame from (99, 79) to (301, 201).
  FrameMetrics f = FrameOf(style, exStyle);
  return Rect{client.left - f.border, client.top - f.border - f.caption, client.right + f.border,
              client.bottom + f.border};
}

// Windows moves a dialog that would stand partly off the screen back onto it.
Rect OnScreen(Rect r) {
  int cx = GetSystemMetrics(SM_CXSCREEN);
  int cy = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 640 wide, a dialog from 500 to 700 moves left by 60. The left and top edges are
  // corrected last, so a dialog larger than the screen keeps its top left corner in view.
  r = r.Offset(std::min(0, cx - r.right), std::min(0, cy - r.bottom));
  return r.Offset(std::max(0, -r.left), std::max(0, -r.top));
}

bool CreateControls(HWND dialog, HINSTANCE instance, const kernel::DialogTemplate& dialogTemplate,
                    const DialogState& state) {
  for (const kernel::DialogItemTemplate& item : dialogTemplate.items) {
    Rect r = PixelRect(item.x, item.y, item.cx, item.cy, state.units);
    // For a child window the menu argument carries the control's id.
    HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(),
                                  item.style | WS_CHILD, r.left, r.top, r.Width(), r.Height(),
                                  dialog, HMENU(static_cast<WORD>(item.id)), instance, nullptr);
    // The controls made so far stay; the caller destroys them along with the dialog.
    if (!control) return false;
    if (state.font.font) SendMessage(control, WM_SETFONT, state.font.font.value, FALSE);
  }
  return true;
}

// The first push button that the template makes the default one.
WORD TemplateDefaultId(HWND dialog) {
  Window* w = WindowTable::Get().Find(dialog);
  if (w == nullptr) return 0;
  for (HWND c : w->children) {
    if ((SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      return static_cast<WORD>(GetDlgCtrlID(c));
    }
  }
  // 0 stands for no default button.
  return 0;
}

}  // namespace

DialogState::DialogState(DialogFont dialogFont, BaseUnits baseUnits)
    : font(dialogFont), units(baseUnits) {}

DialogState::~DialogState() {
  if (font.owned) DeleteObject(font.font);
}

DialogState* FindDialogState(HWND dialog) { return FindData<DialogState>(dialog); }

// The font is needed just for the measuring; the units are plain numbers and outlive it.
BaseUnits DialogBaseUnitsOf(const kernel::DialogTemplate& dialog) {
  DialogFont font = CreateDialogFont(dialog);
  BaseUnits units = MeasureBaseUnits(font.font);
  if (font.owned) DeleteObject(font.font);
  return units;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const kernel::DialogTemplate& dialogTemplate,
                              HWND owner, DLGPROC proc, LPARAM initParam) {
  WindowTable& table = WindowTable::Get();
  DialogFont font = CreateDialogFont(dialogTemplate);
  BaseUnits units = MeasureBaseUnits(font.font);
  DWORD style = dialogTemplate.style;
  DWORD exStyle = dialogTemplate.exStyle;
  if ((style & DS_MODALFRAME) != 0) exStyle |= WS_EX_DLGMODALFRAME;

  // The template places the client area, relative to the owner's client area unless
  // DS_ABSALIGN places it on the screen.
  owner = owner ? TopLevelOf(owner) : HWND();
  Rect client =
      PixelRect(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy, units);
  // Without an owner window the position counts from the screen's corner, as with DS_ABSALIGN.
  if (Window* o = table.Find(owner); o != nullptr && (style & DS_ABSALIGN) == 0) {
    Rect origin = table.ClientRect(*o);
    client = client.Offset(origin.left, origin.top);
  }
  Rect frame = OnScreen(AroundClient(client, style, exStyle));

  const char* className =
      dialogTemplate.className.empty() ? kDialogClass : dialogTemplate.className.c_str();
  // WS_VISIBLE is held back so that the dialog does not appear before its controls are made and
  // WM_INITDIALOG has been handled.
  HWND dialog = CreateWindowEx(exStyle, className, dialogTemplate.caption.c_str(),
                               style & ~WS_VISIBLE, frame.left, frame.top, frame.Width(),
                               frame.Height(), owner, HMENU(), instance, nullptr);
  if (!dialog) {
    // No DialogState owns the font yet. Once the window holds one, its destructor deletes the
    // font.
    if (font.owned) DeleteObject(font.font);
    return HWND();
  }
  Window* w = table.Find(dialog);
  auto made = std::make_unique<DialogState>(font, units);
  // Stays valid after the move below, which hands over the pointer and leaves the object where it
  // is.
  DialogState& state = *made;
  w->data = std::move(made);
  if (!CreateControls(dialog, instance, dialogTemplate, state)) {
    DestroyWindow(dialog);
    return HWND();
  }
  state.defaultId = TemplateDefaultId(dialog);
  // Set after the controls are made, so the dialog procedure does not see the messages of their
  // creation.
  state.proc = proc;

  if (font.font) SendMessage(dialog, WM_SETFONT, font.font.value, FALSE);
  HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
  LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, first.value, initParam);
  DialogState* s = FindDialogState(dialog);
  // The dialog procedure may have destroyed the window during WM_INITDIALOG; `state` would then
  // refer to a deleted object.
  if (s == nullptr) return HWND();
  // 0 from WM_INITDIALOG means that the procedure has placed the focus itself.
  if (focusFirst != 0 && !s->ended) {
    // What WM_INITDIALOG left enabled decides which tab stop is the first.
    first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    if (first) FocusDialogControl(dialog, first);
  }
  if ((style & WS_VISIBLE) != 0 && !s->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : HWND();
}

int RunModalLoop(HWND dialog, int filterCode) {
  for (;;) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) return 0;
    if (state->ended) return state->result;
    MSG msg;
    if (!GetMessage(&msg, HWND(), 0, 0)) {
      // Posted again so that the program's own message loop, outside this one, gets WM_QUIT too.
      PostQuitMessage(msg.wParam);
      if ((state = FindDialogState(dialog)) == nullptr) return 0;
      state->ended = true;
      return state->result;
    }
    // A message that the hook has used goes no further.
    if (CallMsgFilter(&msg, filterCode)) continue;
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

int DialogBoxFromTemplate(HINSTANCE instance, const kernel::DialogTemplate& dialogTemplate,
                          HWND owner, DLGPROC proc, int filterCode) {
  HWND dialog = CreateDialogFromTemplate(instance, dialogTemplate, owner, proc, 0);
  if (!dialog) return -1;
  HWND ownerWindow = GetParent(dialog);
  // An owner that was already disabled, perhaps by an outer dialog, is left disabled at the end.
  bool disabled = ownerWindow && IsWindowEnabled(ownerWindow);
  if (disabled) EnableWindow(ownerWindow, FALSE);
  DialogState* state = FindDialogState(dialog);
  // A modal dialog is shown even when its template lacks WS_VISIBLE, since the user could not end
  // it otherwise. One that ended during WM_INITDIALOG stays hidden, and the loop returns its
  // result at once.
  if (state != nullptr && !state->ended && !IsWindowVisible(dialog)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
  }
  int result = RunModalLoop(dialog, filterCode);
  // The owner must be enabled before the dialog goes: a disabled window cannot be activated, and
  // the activation would pass to some other window.
  if (disabled) EnableWindow(ownerWindow, TRUE);
  ShowWindow(dialog, SW_HIDE);
  DestroyWindow(dialog);
  return result;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
  std::optional<kernel::DialogTemplate> dialog = kernel::LoadDialogTemplate(lpszDlgTemp);
  // The same -1 as for a dialog that could not be made.
  if (!dialog) return -1;
  return DialogBoxFromTemplate(hinst, *dialog, hwndOwner, dlgprc, MSGF_DIALOGBOX);
}

// The dialog ends once its procedure has returned to the loop: the result is kept until then.
// A message wakes the loop up, should it be waiting.
void EndDialog(HWND hwndDlg, int nResult) {
  DialogState* state = FindDialogState(hwndDlg);
  if (state == nullptr) return;
  state->ended = true;
  state->result = nResult;
  PostMessage(hwndDlg, WM_NULL, 0, 0);
}
