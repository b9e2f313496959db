// The Windows 3.1 API as the saver sees it: types, constants and functions with the values of
// Windows 3.1. Handles are 16-bit values of a distinct type per kind; integers that are 16 bits
// wide under Windows 3.1 (WORD, UINT, BOOL, WPARAM) keep that width here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winstyles.h"

// ---------------------------------------------------------------------------------------------
// Basic types

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using LONG = std::int32_t;
using BOOL = std::int16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT

// BOOL is a 16-bit integer, not bool. Narrowing a wider value to it drops the high bits, so
// 0x10000 becomes FALSE, and a nonzero result need not equal TRUE.
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

#ifndef NULL
// A fallback for when no standard header has defined NULL yet.
#define NULL 0
#endif

// A 16-bit handle of one kind. Converts from 0 (NULL), explicitly from and to WORD (as the
// saver does with GetWindowWord and with handles carried in wParam), and to HGDIOBJ when it
// is a GDI object.
template <class Tag>
struct Handle16 {
  WORD value = 0;

  constexpr Handle16() = default;
  // Implicit, so that 0 or NULL can be passed or assigned where a handle is expected. An int
  // variable needs an explicit conversion, even when it holds 0.
  constexpr Handle16(std::nullptr_t) {}
  constexpr explicit Handle16(WORD w) : value(w) {}
  // Matches a literal 0 exactly, where the other two constructors would be equally good and so
  // ambiguous. A wider value keeps its low 16 bits: 0x12345 gives 0x2345.
  constexpr explicit Handle16(int w) : value(static_cast<WORD>(w)) {}
  constexpr explicit operator WORD() const { return value; }
  // Explicit, so a handle works in a condition or after ! but doesn't slip into arithmetic as 0 or
  // 1.
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(Handle16 a, Handle16 b) = default;
};

struct GdiTag {};
// The GDI handle without a kind. It needs the inherited constructors, because GdiHandle builds one
// from a bare WORD.
struct HGDIOBJ : Handle16<GdiTag> {
  using Handle16::Handle16;
};

// Converts to HGDIOBJ by itself, so an HFONT can go straight to SelectObject, but back from it
// only by a cast such as HFONT(h). The cast keeps the number and changes only the compile-time
// type, so the caller must know which kind of object it holds.
template <class Tag>
struct GdiHandle : Handle16<Tag> {
  using Handle16<Tag>::Handle16;
  constexpr explicit GdiHandle(HGDIOBJ h) : Handle16<Tag>(h.value) {}
  constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value); }
};

using HWND = Handle16<struct HwndTag>;
using HINSTANCE = Handle16<struct HinstanceTag>;
using HMODULE = HINSTANCE;
using HMENU = Handle16<struct HmenuTag>;
using HICON = Handle16<struct HiconTag>;
using HCURSOR = Handle16<struct HcursorTag>;
using HDC = Handle16<struct HdcTag>;
using HBITMAP = GdiHandle<struct HbitmapTag>;
using HBRUSH = GdiHandle<struct HbrushTag>;
using HFONT = GdiHandle<struct HfontTag>;
using HRSRC = Handle16<struct HrsrcTag>;
using HGLOBAL = Handle16<struct HglobalTag>;

constexpr WORD LOWORD(DWORD l) { return static_cast<WORD>(l & 0xFFFF); }
// The parameter is unsigned, so a negative LPARAM shifts in zeros: -1 gives 0xFFFF. A signed
// coordinate has to be cast to std::int16_t to get its sign back.
constexpr WORD HIWORD(DWORD l) { return static_cast<WORD>(l >> 16); }
// Both halves are widened to DWORD before the shift, since a WORD would be promoted to a signed
// int. MAKELONG(0x34, 0x12) is 0x00120034.
constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// The casts cut each argument to 16 bits, so a -1 in the low half becomes 0xFFFF and doesn't spill
// into the high one.
#define MAKELPARAM(low, high) MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high))

// Red is the lowest byte: RGB(0xFF, 0x80, 0) is 0x000080FF, which ToPixel turns into 0x00FF8000.
// Arguments are taken modulo 256, so 256 counts as 0.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource name is a text or a small integer in a pointer's place.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  // The result is a number dressed as a pointer and must not be dereferenced; test a name with
  // IS_INTRESOURCE before reading it as text.
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
// A WORD leaves all bits above the low 16 clear, so 32512 passes and the address of a real string
// is expected not to. A null name passes too, as id 0.
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// Coordinates hold -32768 to 32767, while the drawing functions take int, so a value is narrowed
// when it is stored here.
struct POINT {
  std::int16_t x;
  std::int16_t y;
};
using LPPOINT = POINT*;

// By the Windows convention right and bottom lie just outside the rectangle, so the width is right
// - left. The fields are 16 bits wide, unlike the Rect that the platform code draws with.
struct RECT {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
};
using LPRECT = RECT*;

// wParam has room for a handle but not for a pointer, and lParam's 32 bits can't hold a pointer on
// a 64-bit host. Hook procedures get their MSG through a real LPMSG parameter.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// Filled by BeginPaint and handed back to EndPaint, which ends the painting of the DC in hdc; the
// two calls belong in pairs.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

// bmBits is a pointer of the host, so the size and padding can differ from Windows 3.1. Pass
// sizeof(BITMAP) to GetObject, not a fixed number.
struct BITMAP {
  std::int16_t bmType;
  std::int16_t bmWidth;
  std::int16_t bmHeight;
  std::int16_t bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  std::int16_t lbHatch;
};

// By the Windows convention tmHeight is tmAscent + tmDescent and already includes the internal
// leading; the external leading is extra space to add between lines.
struct TEXTMETRIC {
  std::int16_t tmHeight;
  std::int16_t tmAscent;
  std::int16_t tmDescent;
  std::int16_t tmInternalLeading;
  std::int16_t tmExternalLeading;
  std::int16_t tmAveCharWidth;
  std::int16_t tmMaxCharWidth;
  std::int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  std::int16_t tmOverhang;
  std::int16_t tmDigitizedAspectX;
  std::int16_t tmDigitizedAspectY;
};

// Counts the terminating zero, so a face name has at most 31 characters.
constexpr int LF_FACESIZE = 32;
// Five 16-bit fields, eight bytes and the name make 50 bytes without padding. By the Windows
// convention a positive lfHeight is the height of the cell and a negative one that of the
// characters without internal leading. A nonzero lfUnderline makes PaintText underline each
// character.
struct LOGFONT {
  std::int16_t lfHeight;
  std::int16_t lfWidth;
  std::int16_t lfEscapement;
  std::int16_t lfOrientation;
  std::int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

// Procedures that Windows calls back. FARPROC is the untyped procedure address that
// MakeProcInstance and GetProcAddress deal in; callers cast it to the type they need.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(std::int16_t, WPARAM, LPMSG);

// By the Windows convention hbrBackground may carry a system colour index plus one instead of a
// brush, as in HBRUSH(COLOR_WINDOW + 1). The added one keeps COLOR_SCROLLBAR, which is 0, apart
// from a null brush.
struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  std::int16_t cbClsExtra;
  std::int16_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// ---------------------------------------------------------------------------------------------
// Window messages

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// GetMessage returns 0 for this message, which ends the usual loop, so it isn't dispatched to a
// window. PostQuitMessage asks for it.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
// One message serves all kinds of control in Windows 3.1: lParam has the control's handle in its
// low word and the kind in its high word, wParam has the DC, and the answer is a brush handle.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// This and the three button messages after it lie 0x160 below their client-area twins: 0x00A1 +
// 0x0160 is 0x0201, WM_LBUTTONDOWN.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// The three system key messages are the plain ones plus 4, so a handler for WM_KEYDOWN alone
// doesn't see keys pressed with Alt.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button has three consecutive values, down, up and double click, in the order left, right,
// middle. For a button message m, (m - WM_LBUTTONDOWN) % 3 is therefore 0 for a press: 0x0207
// gives 6 % 3.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The control and dialog messages below count from here and overlap: BM_GETCHECK, STM_SETICON,
// EM_GETSEL and DM_GETDEFID are all 0x0400. Only the class of the receiving window tells them
// apart.
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE
constexpr WPARAM WA_INACTIVE = 0;
// Both activating values are nonzero, so testing wParam against WA_INACTIVE is enough to see which
// way the change goes.
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Mouse key state in wParam
constexpr WPARAM MK_LBUTTON = 0x0001;
// These are single bits that combine: left button with Shift is 0x0005. Test them with &, not ==.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_NCHITTEST results
constexpr LRESULT HTERROR = -2;
// Hit-test codes include negative values, so keep them in a signed type such as LRESULT.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTBORDER = 18;

// System commands
constexpr WPARAM SC_SIZE = 0xF000;
// Windows uses the low four bits of wParam itself, so mask before comparing: 0xF012 & 0xFFF0 is
// SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_ARRANGE = 0xF110;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
// By the Windows convention a window that answers this itself, instead of passing it to
// DefWindowProc, keeps the screen saver from starting.
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

// ---------------------------------------------------------------------------------------------
// Window classes and styles

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this style the second press of a double click arrives as another button-down message.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_SAVEBITS = 0x0800;

// The cast makes this -32768, which stays -32768 when passed as an int to CreateWindow. A bare
// 0x8000 would arrive as 32768 and not compare equal.
constexpr std::int16_t CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// Dialog template styles

// Buttons

constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;

// In Windows 3.1 a notification is the high word of WM_COMMAND's lParam, with the control's handle
// in the low word. A menu command has lParam 0, so its high word also reads as BN_CLICKED; the low
// word tells the two apart.
constexpr WORD BN_CLICKED = 0;

// Static controls

constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT STM_GETICON = WM_USER + 1;

// Edit controls

constexpr UINT EM_GETSEL = WM_USER + 0;
// In Windows 3.1 lParam holds both ends of the selection, start low and end high, as
// MAKELPARAM(start, end) packs them.
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;

// Dialogs
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of a DM_GETDEFID answer that names a button: id 1 comes back as 0x534B0001.
// Without it the answer means that there is no default button.
constexpr WORD DC_HASDEFID = 0x534B;

constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so an answer can't distinguish the two.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Message boxes
constexpr UINT MB_OK = 0x0000;
// Button sets are numbers, not flags: 3 is MB_YESNOCANCEL, not a mix of 1 and 2. Use exactly one
// of them.
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Cuts the icon out of a style, as MB_TYPEMASK does the button set: MB_YESNO | MB_ICONQUESTION is
// 0x0024, which splits into 0x0020 and 0x0004. Compare the masked value with ==, because
// MB_ICONEXCLAMATION contains the bits of both MB_ICONHAND and MB_ICONQUESTION.
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_TYPEMASK = 0x000F;

// Menus
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
// Zero, like MF_BYCOMMAND, so it can't be tested as a bit: an item is enabled when neither
// MF_GRAYED nor MF_DISABLED is set.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// GetWindowWord and GetWindowLong
constexpr int GWL_WNDPROC = -4;
// Negative offsets name fields that each window has; offsets from 0 up address the extra bytes
// that its class asked for in cbWndExtra.
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
// The dialog offsets lie in the window's extra bytes, 4 apart, since each slot is a LONG. They
// mean this only for dialog windows.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_PENWINDOWS = 41;

// System icons and cursors
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// The same number as IDI_APPLICATION. Icons and cursors are separate resource types, so the choice
// of LoadIcon or LoadCursor decides which one it names.
#define IDC_ARROW MAKEINTRESOURCE(32512)

// System colours
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// Hooks
constexpr int WH_MSGFILTER = -1;
// The MSGF_ codes have the type of a hook procedure's first argument, which tells the hook whose
// message loop the message came from.
constexpr std::int16_t MSGF_DIALOGBOX = 0;
constexpr std::int16_t MSGF_MESSAGEBOX = 1;
constexpr std::int16_t MSGF_MENU = 2;

// Help engine
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// Virtual keys
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_CANCEL = 0x03;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
// The Alt key. Pressing it normally arrives as WM_SYSKEYDOWN, not as WM_KEYDOWN.
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
// The arrows are consecutive and run clockwise from the left: left, up, right, down.
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// Function keys are consecutive, so key n is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;

// ---------------------------------------------------------------------------------------------
// GDI constants

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
// A real object with a handle of its own that paints nothing, which is not the same as a null
// HBRUSH.
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
// Brushes and fonts share one range of numbers, as GetStockObject takes them all. This is the font
// that FontOf falls back on.
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;

// Ternary raster operations
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are the truth table of the operation, found by applying it to 0xF0 for the
// pattern, 0xCC for the source and 0xAA for the destination. Here 0xCC | 0xAA is 0xEE; for SRCAND
// 0xCC & 0xAA is 0x88.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
// Combines all three inputs: pattern, inverted source and destination, 0xF0 | 0x33 | 0xAA = 0xFB.
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
// The inverse of 0xAA is 0x55, so neither source nor pattern matters. The same is true of
// BLACKNESS and WHITENESS, whose tables are all zeros and all ones.
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

constexpr int TRANSPARENT = 1;
// TextOut fills the character cells with the background colour only in this mode; otherwise it
// leaves the pixels between the strokes as they are.
constexpr int OPAQUE = 2;

// In this mode a unit is one pixel and y grows downwards; by the Windows convention y grows
// upwards in the metric, English and twips modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

constexpr std::int16_t FW_NORMAL = 400;
constexpr std::int16_t FW_BOLD = 700;

// LOGFONT's lfPitchAndFamily: the pitch in the low bits, the family in the high ones.
constexpr BYTE FIXED_PITCH = 1;
// Combine one pitch with one family: VARIABLE_PITCH | FF_SWISS is 0x22.
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
// TEXTMETRIC's tmPitchAndFamily: this bit is set for proportional fonts, despite its name.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;

// GetDeviceCaps
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// Colour depth is BITSPIXEL times PLANES, so neither figure is enough alone: 1 bit on 4 planes
// makes 16 colours.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
// Pixels per logical inch, used to turn points into a font height: 10 points at 96 are 10 * 96 /
// 72, about 13 pixels.
constexpr int LOGPIXELSY = 90;

// DrawText
constexpr UINT DT_TOP = 0x0000;
// Zero, like DT_TOP, so these are the defaults when no other alignment bit is set and can't be
// tested with &.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// By the Windows convention this and DT_BOTTOM take effect only with DT_SINGLELINE. Centred both
// ways is 0x0001 | 0x0004 | 0x0020 = 0x0025.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
// Measures instead of drawing and writes the result to the rectangle, so the caller's RECT
// changes.
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// ---------------------------------------------------------------------------------------------
// KERNEL

// The program's entry, which the program defines and the start-up code calls.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpszProcName);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
// Takes the address that MakeProcInstance returned, not the procedure that was passed to it.
void FreeProcInstance(FARPROC lpProc);

int LoadString(HINSTANCE hInstance, UINT idResource, LPSTR lpszBuffer, int cbBuffer);

// The result is an unsigned 16-bit value, so a default of -1 reads as 65535.
UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename);
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename);

int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrlen(LPCSTR lpszString);
// Neither this nor lstrcat is told the size of the destination, so the caller must leave room for
// the text and its terminating zero.
LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR AnsiUpper(LPSTR lpszString);
int wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);

// ---------------------------------------------------------------------------------------------
// USER: classes, windows, messages

ATOM RegisterClass(const WNDCLASS* lpwc);

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hwndParent, HMENU hmenu,
                    HINSTANCE hinst, void* lpvCreateParams);
HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                  void* lpvCreateParams);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int nCmdShow);
void UpdateWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
void MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint);
// Gives screen coordinates, whereas GetClientRect gives the window's own, with left and top 0.
void GetWindowRect(HWND hwnd, LPRECT lprc);
void GetClientRect(HWND hwnd, LPRECT lprc);
void ScreenToClient(HWND hwnd, LPPOINT lppt);
void SetWindowText(HWND hwnd, LPCSTR lpsz);
int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
int GetWindowTextLength(HWND hwnd);
// A handle read this way needs an explicit conversion, as in HINSTANCE(GetWindowWord(hwnd,
// GWW_HINSTANCE)).
WORD GetWindowWord(HWND hwnd, int nOffset);
LONG GetWindowLong(HWND hwnd, int nOffset);
HWND GetParent(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL fEnable);
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax);
BOOL TranslateMessage(const MSG* lpmsg);
LONG DispatchMessage(const MSG* lpmsg);
// Returns once the message is queued, so the handler's result is not available; SendMessage waits
// for it and returns it.
BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(LPCSTR lpsz);

// The timeout is a 16-bit count of milliseconds, 65535 at most: 70000 would be passed as 4464.
UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, FARPROC tmprc);
BOOL KillTimer(HWND hwnd, UINT idTimer);

int GetSystemMetrics(int nIndex);
COLORREF GetSysColor(int nIndex);

void GetCursorPos(LPPOINT lppt);
void SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR hcur);
HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR pszCursor);
// Moves a counter up or down, and the cursor shows while it is 0 or more. Each hiding call needs
// one showing call to undo it.
int ShowCursor(BOOL fShow);
HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps);
HDC GetDC(HWND hwnd);
// Gives back a DC from GetDC; one from CreateCompatibleDC goes to DeleteDC instead.
int ReleaseDC(HWND hwnd, HDC hdc);

FARPROC SetWindowsHook(int idHook, HOOKPROC hkprc);
BOOL UnhookWindowsHook(int idHook, HOOKPROC hkprc);
// The last argument points to the variable in which the caller keeps the procedure that
// SetWindowsHook returned.
LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPMSG lParam, FARPROC* lplpfnNextHook);
BOOL CallMsgFilter(LPMSG lpmsg, int nCode);

// Dialogs, controls, menus, message boxes, help
int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
// nResult becomes the return value of the DialogBox call that opened the dialog.
void EndDialog(HWND hwndDlg, int nResult);
LRESULT DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// When this returns nonzero the message has been dealt with and must not go on to TranslateMessage
// or DispatchMessage.
BOOL IsDialogMessage(HWND hwndDlg, LPMSG lpmsg);
HWND GetDlgItem(HWND hwndDlg, int idControl);
int GetDlgCtrlID(HWND hwnd);
int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax);
void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz);
LRESULT SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam);
UINT IsDlgButtonChecked(HWND hwndDlg, int idButton);
void CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck);
HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
HMENU GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);
int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);
void MessageBeep(UINT uAlert);
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData);

// Rectangles
void SetRect(LPRECT lprc, int nLeft, int nTop, int nRight, int nBottom);
void SetRectEmpty(LPRECT lprc);
void OffsetRect(LPRECT lprc, int x, int y);
BOOL IsRectEmpty(const RECT* lprc);
// The left and top edges count as inside, the right and bottom ones don't: in {0, 0, 10, 10} the
// point (10, 5) is outside.
BOOL PtInRect(const RECT* lprc, POINT pt);

// ---------------------------------------------------------------------------------------------
// GDI

HGDIOBJ GetStockObject(int fnObject);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, since an object must not be deleted while a DC uses it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hgdiobj);
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject);

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Pass a screen DC to get a colour bitmap: by the Windows convention a new memory DC holds a
// monochrome one, and a bitmap compatible with it is monochrome too.
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits, const void* lpvBits);
HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);
HBRUSH CreateSolidBrush(COLORREF clrref);
HFONT CreateFontIndirect(const LOGFONT* lplf);

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop);
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);

int SetStretchBltMode(HDC hdc, int fnStretchMode);
COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
int SetBkMode(HDC hdc, int fnBkMode);
int SetMapMode(HDC hdc, int fnMapMode);
int GetMapMode(HDC hdc);
// Converts the points in place, overwriting the caller's array.
BOOL DPtoLP(HDC hdc, POINT* lppt, int cPoints);
int GetDeviceCaps(HDC hdc, int iCapability);

// Exactly cbString characters are drawn, so the text needs no terminating zero; a negative count
// fails.
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
// Take the width with LOWORD and the height with HIWORD. An unknown DC, a negative count or a null
// text with a positive count gives 0.
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm);
int DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT* lprc, UINT fuFormat);
