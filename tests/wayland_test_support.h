// What the end-to-end tests on Wayland need: a headless sway of their own, run as an ordinary
// user (sway refuses root), with a desktop picture, a keyboard and a pointer; programs run as
// that user in its session; screenshots through grim, keys typed through wtype.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "x11_test_support.h"

namespace waylandtest {

// The tools that the tests need and that are missing, for the message of a skipped test.
std::string MissingTools();

class HeadlessSway {
 public:
  // A sway with one headless output of width x height whose desktop is `desktop`, a PNG file,
  // as on every output that `swaymsg create_output` adds; `config`, lines added to its
  // configuration (bindings, say).
  HeadlessSway(int width, int height, const std::filesystem::path& desktop,
               const std::string& config = "");
  ~HeadlessSway();
  HeadlessSway(const HeadlessSway&) = delete;
  HeadlessSway& operator=(const HeadlessSway&) = delete;

  // False, with the reason in error(), when sway did not come up with its desktop shown.
  bool Running() const { return running_; }
  const std::string& error() const { return error_; }
  // The compositor's process.
  int pid() const { return sway_ ? sway_->pid() : -1; }
  // A directory that the session's user may write, removed with the compositor.
  const std::filesystem::path& home() const { return home_.path(); }

  // `argv` run as the session's user, in the session ($WAYLAND_DISPLAY, $XDG_RUNTIME_DIR; no
  // $DISPLAY) with `environment` changes, its output in `output`.
  std::unique_ptr<x11test::ChildProcess> Start(const std::vector<std::string>& argv,
                                               const std::vector<std::string>& environment,
                                               const std::filesystem::path& output);
  // The picture of the output (by its name; all outputs side by side by default); nullopt when
  // grim could not take one.
  std::optional<x11test::Screenshot> Shoot(const std::string& output = "");
  // Types the text, or presses the named key, through wtype; true when it succeeded.
  bool Type(const std::string& text);
  bool Key(const std::string& name);
  // The pointer, which stands at (100, 100) of the first output or 10 pixels right of it and
  // below, moves between the two; clicks its left button.
  void MovePointer();
  void Click();
  // A sway command through swaymsg; true when sway carried it out.
  bool Command(const std::string& command);
  // What `swaymsg -t type` answers (JSON), empty when it failed.
  std::string Query(const std::string& type);
  // Ends the compositor at once, as a crash would.
  void Kill();

 private:
  bool RunTool(const std::vector<std::string>& argv);
  std::filesystem::path IpcSocket() const;

  test_support::TempDir home_;
  std::filesystem::path runtime_;
  std::string socket_;
  std::unique_ptr<x11test::ChildProcess> sway_;
  std::unique_ptr<x11test::ChildProcess> keyboard_;
  std::unique_ptr<x11test::ChildProcess> pointer_;
  bool running_ = false;
  std::string error_;
  int shots_ = 0;
};

}  // namespace waylandtest
