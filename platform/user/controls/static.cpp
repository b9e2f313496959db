// The "static" class: text (left, centred or right, broken between words, & marking the
// mnemonic) and icons.
#include "user/classic_style.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_paint.h"
#include "user/window.h"

namespace platform::user {
namespace {

// Made at the first message, freed with the window.
struct StaticState : WindowData {
  // While this is 0, SelectedFont draws with the system font.
  HFONT font;
  HICON icon;
};

// The low four bits of the style hold the kind; flags such as SS_NOPREFIX lie above them and must
// be masked off before comparing.
DWORD KindOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

// An icon control takes the icon's size, whatever its template says.
void SizeToIcon(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  POINT origin{rc.left, rc.top};
  // GetWindowRect answers in screen coordinates while MoveWindow places a child in its parent's,
  // so without this step the control would jump when resized.
  ScreenToClient(GetParent(hwnd), &origin);
  MoveWindow(hwnd, origin.x, origin.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
             TRUE);
}

// Turns the style into DrawText flags. SS_CENTER with SS_NOPREFIX, for example, gives
// DT_EXPANDTABS, DT_CENTER, DT_WORDBREAK and DT_NOPREFIX; only SS_LEFTNOWORDWRAP goes without word
// breaks.
UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (style & 0x0F) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_LEFTNOWORDWRAP:
      break;
    default:
      format |= DT_WORDBREAK;
      break;
  }
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  return format;
}

void Paint(HWND hwnd, const StaticState& s) {
  Painting p(hwnd);
  // WM_ERASEBKGND is answered without erasing, so this fill is what removes the previous text or
  // icon.
  FillSolid(p.dc(), p.client(), GetSysColor(COLOR_WINDOW));
  if (KindOf(hwnd) == SS_ICON) {
    if (s.icon) DrawIcon(p.dc(), 0, 0, s.icon);
    return;
  }
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return;
  // Declared after the Painting, so the old font is selected back before EndPaint releases the DC.
  SelectedFont font(p.dc(), s.font);
  SetBkMode(p.dc(), TRANSPARENT);
  SetTextColor(p.dc(), GetSysColor(w->Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  RECT rc;
  SetRect(&rc, 0, 0, p.client().right, p.client().bottom);
  DrawText(p.dc(), w->text.c_str(), static_cast<int>(w->text.size()), &rc, TextFormat(w->style));
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  StaticState* state = DataOf<StaticState>(hwnd);
  if (state == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  StaticState& s = *state;
  switch (msg) {
    case WM_CREATE:
      if (KindOf(hwnd) == SS_ICON) SizeToIcon(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      s.font = HFONT(wParam);
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return s.font.value;
    case STM_SETICON: {
      // The previous icon's handle goes back to the sender; the control does not destroy it.
      HICON old = s.icon;
      s.icon = HICON(wParam);
      SizeToIcon(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old.value;
    }
    case STM_GETICON:
      return s.icon.value;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      // The default procedure runs first because it stores the new text, which the repaint then
      // reads from the window.
      LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass("static", StaticProc); }

}  // namespace platform::user
