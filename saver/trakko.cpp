/* The walk: the captured screen slides back in from the right, pulled by a man who walks
   backwards along the bottom of the screen, beside a blinking DOS prompt. */
#include "trakko.h"

#include <cstring>

#include "qombix.h"
#include "skeleton.h"

#define ID_TIMER 200
#define STEP_WIDTH 5

static WORD wElapse = 1;
static UINT wTimer;
static std::int16_t mx;
static std::int16_t my;
static std::int16_t ic;
static HDC hDC;
static HDC hdcDummy;
static HBITMAP hDummy;
static HBITMAP hOldDummy;

static void DoGraphic(HWND hWnd);

LRESULT FAR PASCAL EXPORT ScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      GetIniEntries();
      GetIniSettings();
      wTimer = SetTimer(hWnd, ID_TIMER, wElapse, NULL);
      mx = (std::int16_t)GetSystemMetrics(SM_CXSCREEN);
      my = (std::int16_t)GetSystemMetrics(SM_CYSCREEN);
      ic = mx;
      hDC = GetDC(hWnd);
      hdcDummy = CreateCompatibleDC(hDC);
      hDummy = CreateCompatibleBitmap(hDC, mx, my);
      hOldDummy = (HBITMAP)SelectObject(hdcDummy, hDummy);
      StretchBlt(hdcDummy, 0, 0, mx, my, hDC, 0, 0, mx, my, SRCCOPY);
      DoGraphic(hWnd);
      break;

    case WM_TIMER:
      DoGraphic(hWnd);
      break;

    case WM_DESTROY:
      DeleteObject(SelectObject(hdcDummy, hOldDummy));
      DeleteDC(hdcDummy);
      ReleaseDC(hWnd, hDC);
      if (wTimer) KillTimer(hWnd, ID_TIMER);
      break;
  }
  return DefScreenSaverProc(hWnd, msg, wParam, lParam);
}

/* One step of the walk. */
static void DoGraphic(HWND hWnd) {
  HDC hdcMem;
  HBITMAP hBitmap, hOldBitmap;
  HBITMAP hBmp, hBmp1, hBmp2, hFrame;
  HINSTANCE hInstance;
  BITMAP Bmp;
  RECT myRECT;
  LPCSTR lpszPrompt;

  hdcMem = CreateCompatibleDC(hDC);
  hBitmap = CreateCompatibleBitmap(hDC, mx, my);

  hInstance = (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE);
  hBmp = LoadBitmap(hInstance, "TRAKKO");
  hBmp1 = LoadBitmap(hInstance, "TRAKKO1");
  hBmp2 = LoadBitmap(hInstance, "TRAKKO2");

  std::memset(&Bmp, 0, sizeof(Bmp));
  GetObject(hBmp, sizeof(BITMAP), &Bmp);

  if (hBitmap) {
    hOldBitmap = (HBITMAP)SelectObject(hdcMem, hBitmap);

    SetStretchBltMode(hDC, COLORONCOLOR);
    SetRect(&myRECT, 5, 10, 100, 50);
    SetBkColor(hDC, RGB(0, 0, 0));
    SetTextColor(hDC, RGB(255, 255, 255));

    ic -= STEP_WIDTH;

    /* A frame that could not be loaded is left out; the step goes on without it. */
    switch (ic % 4) {
      case 1:
        hFrame = hBmp1;
        lpszPrompt = "C:\\DOS> _";
        break;
      case 2:
        hFrame = hBmp2;
        lpszPrompt = "C:\\DOS>   ";
        break;
      case 3:
        hFrame = hBmp;
        lpszPrompt = NULL;
        break;
      default:
        hFrame = NULL;
        lpszPrompt = NULL;
        break;
    }
    if (hFrame && Bmp.bmWidth)
      DrawTransparentBitmap(hDC, hFrame, (std::int16_t)(ic - Bmp.bmWidth),
                            (std::int16_t)(my - Bmp.bmHeight), RGB(128, 128, 128));
    if (lpszPrompt) DrawText(hDC, lpszPrompt, lstrlen(lpszPrompt), &myRECT, DT_WORDBREAK);

    StretchBlt(hDC, ic, 0, mx - ic, my, hdcDummy, 0, 0, mx - ic, my, SRCCOPY);

    if (ic < 0) {
      BitBlt(hDC, 0, 0, mx, my, hDC, 0, 0, BLACKNESS);
      ic = mx;
    }

    DeleteObject(SelectObject(hdcMem, hOldBitmap));
  }

  DeleteDC(hdcMem);
  DeleteObject(hBmp);
  DeleteObject(hBmp1);
  DeleteObject(hBmp2);
}

void DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, std::int16_t xStart, std::int16_t yStart,
                           COLORREF cTransparentColor) {
  BITMAP bm;
  COLORREF cColor;
  HBITMAP bmAndBack, bmAndObject, bmAndMem, bmSave;
  HBITMAP bmBackOld, bmObjectOld, bmMemOld, bmSaveOld;
  HDC hdcMem, hdcBack, hdcObject, hdcTemp, hdcSave;
  POINT ptSize;

  hdcTemp = CreateCompatibleDC(hdc);
  SelectObject(hdcTemp, hBitmap);

  GetObject(hBitmap, sizeof(BITMAP), &bm);
  ptSize.x = bm.bmWidth;
  ptSize.y = bm.bmHeight;
  DPtoLP(hdcTemp, &ptSize, 1);

  hdcBack = CreateCompatibleDC(hdc);
  hdcObject = CreateCompatibleDC(hdc);
  hdcMem = CreateCompatibleDC(hdc);
  hdcSave = CreateCompatibleDC(hdc);

  bmAndBack = CreateBitmap(ptSize.x, ptSize.y, 1, 1, NULL);
  bmAndObject = CreateBitmap(ptSize.x, ptSize.y, 1, 1, NULL);
  bmAndMem = CreateCompatibleBitmap(hdc, ptSize.x, ptSize.y);
  bmSave = CreateCompatibleBitmap(hdc, ptSize.x, ptSize.y);

  bmBackOld = (HBITMAP)SelectObject(hdcBack, bmAndBack);
  bmObjectOld = (HBITMAP)SelectObject(hdcObject, bmAndObject);
  bmMemOld = (HBITMAP)SelectObject(hdcMem, bmAndMem);
  bmSaveOld = (HBITMAP)SelectObject(hdcSave, bmSave);

  SetMapMode(hdcTemp, GetMapMode(hdc));

  /* Keep the bitmap as it is: the drawing below changes it. */
  BitBlt(hdcSave, 0, 0, ptSize.x, ptSize.y, hdcTemp, 0, 0, SRCCOPY);

  /* The mask: 1 where the bitmap has the transparent colour. */
  cColor = SetBkColor(hdcTemp, cTransparentColor);
  BitBlt(hdcObject, 0, 0, ptSize.x, ptSize.y, hdcTemp, 0, 0, SRCCOPY);
  SetBkColor(hdcTemp, cColor);

  BitBlt(hdcBack, 0, 0, ptSize.x, ptSize.y, hdcObject, 0, 0, NOTSRCCOPY);
  BitBlt(hdcMem, 0, 0, ptSize.x, ptSize.y, hdc, xStart, yStart, SRCCOPY);
  BitBlt(hdcMem, 0, 0, ptSize.x, ptSize.y, hdcObject, 0, 0, SRCAND);
  BitBlt(hdcTemp, 0, 0, ptSize.x, ptSize.y, hdcBack, 0, 0, SRCAND);
  BitBlt(hdcMem, 0, 0, ptSize.x, ptSize.y, hdcTemp, 0, 0, SRCPAINT);
  BitBlt(hdc, xStart, yStart, ptSize.x, ptSize.y, hdcMem, 0, 0, SRCCOPY);
  BitBlt(hdcTemp, 0, 0, ptSize.x, ptSize.y, hdcSave, 0, 0, SRCCOPY);

  DeleteObject(SelectObject(hdcBack, bmBackOld));
  DeleteObject(SelectObject(hdcObject, bmObjectOld));
  DeleteObject(SelectObject(hdcMem, bmMemOld));
  DeleteObject(SelectObject(hdcSave, bmSaveOld));

  DeleteDC(hdcMem);
  DeleteDC(hdcBack);
  DeleteDC(hdcObject);
  DeleteDC(hdcSave);
  DeleteDC(hdcTemp);
}
