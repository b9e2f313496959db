// The Windows build's start-up: the command line that Windows gives a screen saver, the previous
// instance, and then the saver's own WinMain.
#include <windows.h>

#include <string>

#include "command_line.h"
#include "saver_entry.h"
#include "start_state.h"

namespace {

constexpr char kTitle[] = "Quarbel";

// Instances of one user's session: a saver counts only another saver as a previous instance
// (it covers the screen already), a configuration counts any other instance. The mutexes go with
// the process.
bool AnotherInstance(bool saver) {
  const char* own = saver ? "Local\\Quarbel.Saver" : "Local\\Quarbel.Configuration";
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, own);
  const bool another = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  if (saver || another) return another;
  const HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, "Local\\Quarbel.Saver");
  if (!running) return false;
  CloseHandle(running);
  return true;
}

bool IsSaverLine(const std::string& line) {
  for (const char* text : {"/s", "-s", "s"}) {
    if (lstrcmpiA(line.c_str(), text) == 0) return true;
  }
  return false;
}

// A window named on the command line, when it is one.
HWND WindowOf(std::uintptr_t number) {
  const HWND window = reinterpret_cast<HWND>(number);
  return IsWindow(window) ? window : nullptr;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  const win16::CommandLine command = win16::ParseCommandLine(lpCmdLine ? lpCmdLine : "");
  using Kind = win16::CommandLine::Kind;
  std::string line = command.saverLine;
  HINSTANCE previous = nullptr;

  switch (command.kind) {
    case Kind::kBad:
      MessageBoxA(nullptr,
                  (command.problem +
                   "\n\nQuarbel understands /s (run), /c or /c:HWND (settings), /p HWND (preview) "
                   "and /a HWND (change password).")
                      .c_str(),
                  kTitle, MB_OK | MB_ICONHAND);
      return 2;

    case Kind::kPreview: {
      // Without its window there is nothing to show: the preview ends quietly.
      const HWND parent = WindowOf(command.window);
      if (!parent) return 0;
      win16::SetPreviewParent(parent);
      break;
    }

    case Kind::kChangePassword:
      AnotherInstance(false);  // it counts as a configuration
      return RunChangePassword(hInstance, WindowOf(command.window));

    case Kind::kConfigure:
      // A settings window that has gone leaves the dialog without an owner.
      win16::SetOwnerWindow(WindowOf(command.window));
      [[fallthrough]];

    case Kind::kSaver:
      if (AnotherInstance(IsSaverLine(line))) previous = hInstance;
      break;
  }
  return SaverWinMain(hInstance, previous, line.data(), nCmdShow);
}
