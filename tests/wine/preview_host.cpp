// A stand-in for the Screen Saver settings' preview, for the tests under Wine: a white window at
// kLeft, kTop of kWidth x kHeight pixels starts "SAVER /p HWND", keeps its window for the given
// milliseconds, destroys it and ends with the saver's exit status once the saver has ended.
// Other statuses: 100 when the saver has not ended within 10 seconds, 105 when it has shown no
// window filling this one's as a child, 106 when it has shown a top-level window of its own.
//
// (Wine 8 does not show what a process draws into another process's windows, so the test sees
// the preview's window, not its picture.)
//
//   preview_host.exe SAVER MILLISECONDS
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr UINT_PTR kHoldTimer = 1;

DWORD saverProcess;
bool previewShown;
bool topLevelShown;

BOOL CALLBACK CheckChild(HWND child, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(child, &process);
  RECT rect;
  GetClientRect(child, &rect);
  if (process == saverProcess && IsWindowVisible(child) && rect.right == kWidth &&
      rect.bottom == kHeight) {
    previewShown = true;
  }
  return TRUE;
}

BOOL CALLBACK CheckTopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == saverProcess && IsWindowVisible(window)) topLevelShown = true;
  return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      EnumChildWindows(window, CheckChild, 0);
      EnumWindows(CheckTopLevel, 0);
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 101;
  const UINT hold = static_cast<UINT>(std::atoi(__argv[2]));

  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "PreviewHost";
  if (!RegisterClassA(&wc)) return 102;
  const HWND window =
      CreateWindowExA(0, "PreviewHost", "Preview host", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth,
                      kHeight, nullptr, nullptr, instance, nullptr);
  if (!window) return 103;
  UpdateWindow(window);

  char commandLine[MAX_PATH + 40];
  std::snprintf(commandLine, sizeof(commandLine), "\"%s\" /p %llu", __argv[1],
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return 104;
  }
  saverProcess = process.dwProcessId;
  SetTimer(window, kHoldTimer, hold, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  DWORD status = 100;
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    TerminateProcess(process.hProcess, 100);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!previewShown) return 105;
  if (topLevelShown) return 106;
  return static_cast<int>(status);
}
