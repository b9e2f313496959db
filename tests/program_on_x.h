// The ground of every end-to-end test: an Xvfb of the test's own, a Windows directory and a home
// folder of its own, the built program started there with what it writes kept, openbox when the
// test asks for a window manager, and the user's keys, typing and clicks through xdotool.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process_outcome.h"
#include "temp_dir.h"
#include "x11_test_support.h"

namespace x11test {

using test_support::Outcome;

// The window classes of the saver's window and of dialog boxes and message boxes.
constexpr char kSaverClass[] = "WindowsScreenSaverClass";
constexpr char kDialogClass[] = "#32770";

class ProgramOnX : public ::testing::Test {
 protected:
  // The screens of the test's X server, "WIDTHxHEIGHTxDEPTH" each; none: the test runs no server.
  virtual std::vector<std::string> Screens() const { return {"640x480x24"}; }
  // More options of the server's, such as "-maxclients 64".
  virtual std::vector<std::string> ServerOptions() const { return {}; }
  // Starts the server; a fixture of a kind of test paints the screen after it.
  void SetUp() override;

  XvfbServer& server() { return *server_; }
  const std::filesystem::path& home() const { return home_.path(); }

  // Every process that the test starts, the program, tools and window manager alike, has this
  // process's environment with the test's server as DISPLAY, QUARBEL_WINDIR and HOME in the
  // test's folders, and neither WAYLAND_DISPLAY, XSCREENSAVER_WINDOW, QUARBEL_MEMORY_SURFACES,
  // XDG_CONFIG_HOME nor GDK_SCALE; then `environment`'s changes ("NAME=value" sets, "NAME"
  // removes).
  //
  // The built program with `commandLine` as its one argument, or with `arguments`. What it writes
  // to standard output and error is Output(n) for the n-th program the test started, from 1.
  std::unique_ptr<ChildProcess> Start(const std::string& commandLine,
                                      const std::vector<std::string>& environment = {});
  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& arguments,
                                             const std::vector<std::string>& environment = {});
  std::string Output(int run) const;
  // Another program, whose output is ToolOutput(name).
  std::unique_ptr<ChildProcess> StartTool(const std::string& name,
                                          const std::vector<std::string>& argv,
                                          const std::vector<std::string>& environment = {});
  std::string ToolOutput(const std::string& name) const;
  // Runs a program to its end; true when it ended with status 0.
  bool RunTool(const std::vector<std::string>& argv,
               const std::vector<std::string>& environment = {});

  // Starts openbox and waits until it takes windows in; it ends before the server. A fatal
  // failure when it cannot.
  void Manage();
  // The same with twm, a manager that knows no hints of today's desktops.
  void ManageWithTwm();

  // The program's top-level windows of the class on the screen.
  std::vector<TopWindow> Shown(const std::string& windowClass);
  // Waits until the screen shows this many of them.
  bool WindowsShown(const std::string& windowClass, std::size_t count);
  bool SaverShown() { return WindowsShown(kSaverClass, 1); }
  bool DialogsShown(std::size_t count) { return WindowsShown(kDialogClass, count); }

  // The user's input: xdotool with the arguments; keys by their X names, pressed one after the
  // other; a text of Windows ANSI characters typed as a person types it, the characters beyond
  // ASCII on keys that the keyboard is given for them (shifted: their capitals).
  bool Xdotool(const std::vector<std::string>& arguments);
  bool Keys(const std::vector<std::string>& keys);
  bool Type(std::string_view text);

  // control.ini in the test's Windows directory.
  void WriteIni(const std::string& text);
  std::string Ini() const;
  bool IniWritten() const;
  // The value of the first line "key=..."; nullopt when there is none.
  std::optional<std::string> IniValue(const std::string& key) const;
  // Writes the password-protection flag and the stored form of `password`.
  void Protect(bool on, std::string_view password);

 private:
  std::vector<std::string> Environment(const std::vector<std::string>& changes) const;

  test_support::TempDir windir_;
  test_support::TempDir home_;
  test_support::TempDir output_;
  std::optional<XvfbServer> server_;
  std::unique_ptr<ChildProcess> manager_;  // ended before the server
  int started_ = 0;
};

}  // namespace x11test
