/*
 * Runs a private sway session for a test and drives it through command-line tools. The constructor
 * writes the configuration, starts sway, finds its Wayland socket, waits until a screenshot equals
 * the desktop picture, and then starts the keyboard and pointer processes. Start puts a program
 * into the session; RunTool builds on it, and screenshots, typed keys and sway commands build on
 * RunTool. Pointer actions travel as signals to the pointer process instead. RunTool calls share
 * one output file, so an answer must be read before the next call.
 */
#include "wayland_test_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/png.h"

namespace waylandtest {
namespace {

// Both ids must match the numbers AsUser gives to setpriv, or the session would not own the files
// that OwnToUser hands over.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

bool AsRoot() { return geteuid() == 0; }

// Runs the command as the ordinary user nobody when this process is root.
std::vector<std::string> AsUser(std::vector<std::string> argv) {
  if (!AsRoot()) return argv;
  // setpriv replaces itself with the command, so a signal to the child process reaches the command
  // and not a wrapper.
  argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  return argv;
}

bool OwnToUser(const std::filesystem::path& path) {
  return !AsRoot() || chown(path.c_str(), kNobody, kNogroup) == 0;
}

}  // namespace

std::string MissingTools() {
  std::string missing;
  for (const char* tool : {"sway", "swaybg", "swaymsg", "grim", "wtype"}) {
    if (x11test::FindTool(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

HeadlessSway::HeadlessSway(int width, int height, const std::filesystem::path& desktop,
                           const std::string& config)
    : runtime_(home_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  // The XDG specification wants a runtime folder open to its owner alone, and create_directory
  // leaves the mode to the umask.
  chmod(runtime_.c_str(), 0700);
  const std::filesystem::path picture = home_.path() / "desktop.png";
  // A copy, so that the change of owner below does not touch the caller's file.
  std::filesystem::copy_file(desktop, picture);
  // The unnamed stream closes at the end of this statement, so the configuration is on disk before
  // sway reads it.
  std::ofstream(home_.path() / "config") << "xwayland disable\n"
                                         << "output * mode " << width << "x" << height
                                         << " bg " << picture.string() << " center\n"
                                         << config;
  if (!OwnToUser(home_.path()) || !OwnToUser(runtime_) || !OwnToUser(picture) ||
      !OwnToUser(home_.path() / "config")) {
    error_ = "cannot give the session's files to the user nobody";
    return;
  }
  sway_ = std::make_unique<x11test::ChildProcess>(
      AsUser({"sway", "-c", (home_.path() / "config").string()}),
      std::vector<std::string>{"HOME=" + home_.path().string(),
                               "XDG_RUNTIME_DIR=" + runtime_.string(), "WLR_BACKENDS=headless",
                               "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                               "WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"},
      home_.path() / "sway.txt");
  // Up once its socket is there and the desktop picture is on the output.
  const bool up = x11test::PollUntil([&] {
    // A dead sway ends the wait at once; the Running() check after the wait tells this from
    // success.
    if (!sway_->Running()) return true;
    if (socket_.empty()) {
      for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
        const std::string name = entry.path().filename().string();
        // A lock file lies beside the socket: of wayland-1 and wayland-1.lock only the first is
        // taken. Screenshots start with the next poll, as Shoot needs socket_.
        if (name.starts_with("wayland-") && !name.ends_with(".lock")) socket_ = name;
      }
      return false;
    }
    std::string problem;
    const auto wanted = platform::app::ReadPng(desktop.string(), problem);
    const std::optional<x11test::Screenshot> shot = Shoot();
    // Stays false while grim fails or the output does not yet show the picture, pixel for pixel.
    return wanted && shot && shot->pixels == wanted->pixels;
  });
  running_ = up && sway_->Running();
  if (!running_) {
    error_ = "headless sway did not come up with its desktop: " +
             x11test::ReadFile(home_.path() / "sway.txt");
    return;
  }
  // A keyboard that stays, as a real one does: without one, the seat has a keyboard only while
  // a wtype runs, and the keys it types at once may come before a client has taken it.
  keyboard_ = Start({"wtype", "-s", "3600000"}, {}, home_.path() / "keyboard.txt");
  pointer_ = Start({QUARBEL_VIRTUAL_POINTER}, {}, home_.path() / "pointer.txt");
  // The pointer program prints "ready" after installing its signal handlers and placing the
  // pointer. Before that, SIGUSR1 or SIGUSR2 would end it, so MovePointer and Click depend on this
  // wait.
  running_ = x11test::PollUntil([&] {
    return !pointer_->Running() ||
           x11test::ReadFile(home_.path() / "pointer.txt").find("ready") != std::string::npos;
  });
  running_ = running_ && pointer_->Running();
  if (!running_) error_ = "no pointer: " + x11test::ReadFile(home_.path() / "pointer.txt");
}

// Kill waits for sway before the members are destroyed, so home_ is not deleted under a running
// compositor.
HeadlessSway::~HeadlessSway() { Kill(); }

// The helpers go before the compositor they are connected to. sway_ is kept, so pid() still asks
// the same process object afterwards.
void HeadlessSway::Kill() {
  keyboard_.reset();
  pointer_.reset();
  if (!sway_) return;
  sway_->Signal(SIGKILL);
  sway_->Wait();
}

std::unique_ptr<x11test::ChildProcess> HeadlessSway::Start(
    const std::vector<std::string>& argv, const std::vector<std::string>& environment,
    const std::filesystem::path& output) {
  std::vector<std::string> env = {"HOME=" + home_.path().string(),
                                  "XDG_RUNTIME_DIR=" + runtime_.string(),
                                  "WAYLAND_DISPLAY=" + socket_, "DISPLAY"};
  env.insert(env.end(), environment.begin(), environment.end());
  return std::make_unique<x11test::ChildProcess>(AsUser(argv), env, output);
}

bool HeadlessSway::RunTool(const std::vector<std::string>& argv) {
  auto tool = Start(argv, {}, home_.path() / "tool.txt");
  const std::optional<int> status = tool->Wait();
  // A tool ended by a signal counts as failed, just like one with a nonzero exit status.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::optional<x11test::Screenshot> HeadlessSway::Shoot(const std::string& output) {
  const std::filesystem::path file = home_.path() / ("shot-" + std::to_string(++shots_) + ".png");
  std::vector<std::string> grim = {"grim"};
  if (!output.empty()) grim.insert(grim.end(), {"-o", output});
  grim.push_back(file.string());
  if (!RunTool(grim)) return std::nullopt;
  std::string error;
  std::optional<platform::app::Picture> picture = platform::app::ReadPng(file.string(), error);
  // Removed before the result is checked, so that an unreadable screenshot does not stay behind
  // either.
  std::filesystem::remove(file);
  if (!picture) return std::nullopt;
  return x11test::Screenshot{picture->width, picture->height, std::move(picture->pixels)};
}

bool HeadlessSway::Type(const std::string& text) { return RunTool({"wtype", text}); }
bool HeadlessSway::Key(const std::string& name) { return RunTool({"wtype", "-k", name}); }

void HeadlessSway::MovePointer() { pointer_->Signal(SIGUSR1); }
void HeadlessSway::Click() { pointer_->Signal(SIGUSR2); }

std::filesystem::path HeadlessSway::IpcSocket() const {
  // sway puts its user and process ids into the socket's name, so it is looked up by its prefix.
  for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
    if (entry.path().filename().string().starts_with("sway-ipc.")) return entry.path();
  }
  return {};
}

bool HeadlessSway::Command(const std::string& command) {
  const std::filesystem::path socket = IpcSocket();
  return !socket.empty() && RunTool({"swaymsg", "-s", socket, command});
}

std::string HeadlessSway::Query(const std::string& type) {
  const std::filesystem::path socket = IpcSocket();
  if (socket.empty() || !RunTool({"swaymsg", "-s", socket, "-r", "-t", type})) return "";
  // RunTool sent swaymsg's output to this file, and the next tool run writes there again.
  return x11test::ReadFile(home_.path() / "tool.txt");
}

}  // namespace waylandtest
