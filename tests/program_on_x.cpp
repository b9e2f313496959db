/*
 * Runs the built program, its tools and a window manager as child processes around one test's X
 * server, and feeds them keys through xdotool. Every process is started with the list that
 * Environment builds, so all of them share one display, one Windows directory and one home folder.
 * What a process writes goes to a file named after its start number or its tool name, and is read
 * back from there. SetUp has to come first: the window managers, the window queries and Type with
 * characters beyond ASCII use server_ without asking whether it exists.
 */
#include "program_on_x.h"

#include <fstream>
#include <sstream>

#include "base/code_page_1252.h"
#include "stored_password.h"

namespace x11test {
namespace {

// UTF-8, as xdotool reads its text, of Windows ANSI text.
std::string Utf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    // char can be signed, so the byte 0xE4 could arrive as -28; the cast keeps it at 228.
    const char32_t u = platform::cp1252::ToUnicode(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | u >> 6);
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes are enough, as code page 1252 has no character above U+FFFF. The euro sign,
      // byte 0x80, is U+20AC and becomes E2 82 AC.
      out += static_cast<char>(0xE0 | u >> 12);
      out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// The keysym of a Windows ANSI character: Latin-1's own, else X's keysym for its Unicode value.
KeySym KeysymOf(unsigned char c) {
  const char32_t u = platform::cp1252::ToUnicode(c);
  // 0xE4 stays 0xE4, while the euro sign U+20AC becomes 0x10020AC.
  return u < 0x100 ? u : 0x1000000 | u;
}

}  // namespace

void ProgramOnX::SetUp() {
  ASSERT_FALSE(FindTool("xdotool").empty()) << "xdotool is not installed (Debian package xdotool)";
  const std::vector<std::string> screens = Screens();
  // Without screens server_ stays empty, so such a test must not call server() or wait for
  // windows.
  if (screens.empty()) return;
  server_.emplace(screens, ServerOptions());
  ASSERT_TRUE(server_->Running()) << server_->error();
}

std::vector<std::string> ProgramOnX::Environment(const std::vector<std::string>& changes) const {
  std::vector<std::string> environment = {"QUARBEL_WINDIR=" + windir_.path().string(),
                                          "HOME=" + home_.path().string(),
                                          "WAYLAND_DISPLAY",
                                          "XSCREENSAVER_WINDOW",
                                          "QUARBEL_MEMORY_SURFACES",
                                          "XDG_CONFIG_HOME",
                                          "GDK_SCALE"};
  // A bare name removes the variable: a test without a server must not reach the display of the
  // desktop it is run from.
  environment.push_back(server_ ? "DISPLAY=" + server_->name() : "DISPLAY");
  // The caller's changes come last so that they can override the entries above.
  environment.insert(environment.end(), changes.begin(), changes.end());
  return environment;
}

std::unique_ptr<ChildProcess> ProgramOnX::Start(const std::string& commandLine,
                                                const std::vector<std::string>& environment) {
  // The command line stays one argument, blanks included; nothing splits it.
  return StartProgram({commandLine}, environment);
}

std::unique_ptr<ChildProcess> ProgramOnX::StartProgram(
    const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {QUARBEL_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The counter goes up before it is used, so the first program writes quarbel-1.txt, which
  // Output(1) reads. A failed start uses up a number too.
  auto process = std::make_unique<ChildProcess>(
      argv, Environment(environment),
      output_.path() / ("quarbel-" + std::to_string(++started_) + ".txt"));
  // Not an ASSERT, which cannot be used in a function that returns a value; a caller that depends
  // on the process checks it again.
  EXPECT_TRUE(process->Started());
  return process;
}

std::string ProgramOnX::Output(int run) const {
  return ReadFile(output_.path() / ("quarbel-" + std::to_string(run) + ".txt"));
}

std::unique_ptr<ChildProcess> ProgramOnX::StartTool(const std::string& name,
                                                    const std::vector<std::string>& argv,
                                                    const std::vector<std::string>& environment) {
  // The name alone picks the file, so two tools started under one name share it.
  auto process = std::make_unique<ChildProcess>(argv, Environment(environment),
                                                output_.path() / (name + ".txt"));
  EXPECT_TRUE(process->Started()) << name;
  return process;
}

std::string ProgramOnX::ToolOutput(const std::string& name) const {
  return ReadFile(output_.path() / (name + ".txt"));
}

bool ProgramOnX::RunTool(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
  ChildProcess tool(argv, Environment(environment), "");
  // Blocks until the tool ends; any other status, or an end by a signal, gives false.
  return Outcome(tool.Wait()) == "exit status 0";
}

void ProgramOnX::Manage() {
  const std::string openbox = FindTool("openbox");
  ASSERT_FALSE(openbox.empty()) << "openbox is not installed (Debian package openbox)";
  // Kept in a member so that the manager outlives this call. The member is declared after server_,
  // and C++ destroys members in reverse order.
  manager_ = StartTool("openbox", {openbox, "--sm-disable"});
  ASSERT_TRUE(manager_->Started());
  // A failed ASSERT leaves only this function, so a test that calls it must check for a fatal
  // failure before it goes on.
  ASSERT_TRUE(PollUntil([&] { return server_->ManagerReady() && server_->ManagerTakesWindows(); }))
      << "openbox is not ready: " << ToolOutput("openbox");
}

void ProgramOnX::ManageWithTwm() {
  const std::string twm = FindTool("twm");
  ASSERT_FALSE(twm.empty()) << "twm is not installed (Debian package twm)";
  // An empty configuration: twm's own defaults, whatever the machine's system.twmrc says.
  manager_ = StartTool("twm", {twm, "-f", "/dev/null"});
  ASSERT_TRUE(manager_->Started());
  ASSERT_TRUE(PollUntil([&] { return server_->ManagerTakesWindows(); }))
      << "twm is not ready: " << ToolOutput("twm");
}

std::vector<TopWindow> ProgramOnX::Shown(const std::string& windowClass) {
  std::vector<TopWindow> out;
  for (const TopWindow& w : server_->MappedWindows()) {
    if (w.windowClass == windowClass) out.push_back(w);
  }
  return out;
}

bool ProgramOnX::WindowsShown(const std::string& windowClass, std::size_t count) {
  // The count must match exactly: 0 waits until the last window is gone, but is also met at once
  // when none has appeared yet.
  return PollUntil([&] { return Shown(windowClass).size() == count; });
}

bool ProgramOnX::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunTool(argv);
}

bool ProgramOnX::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return Xdotool(arguments);
}

bool ProgramOnX::Type(std::string_view text) {
  // The keyboard has a key for every character beyond ASCII before xdotool types.
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    // Both cases go on one key: for 0xE4 the pair is 0xE4 and 0xC4, and a capital in the text
    // gives the same pair. When a key cannot be added, nothing has been typed yet.
    if (ch >= 0x80 && !server_->AddKey(KeysymOf(platform::cp1252::ToLower(ch)),
                                       KeysymOf(platform::cp1252::ToUpper(ch)))) {
      return false;
    }
  }
  return Xdotool({"type", "--delay", "30", Utf8(text)});
}

void ProgramOnX::WriteIni(const std::string& text) {
  // Replaces the whole file. The temporary stream closes at the end of the statement, so a program
  // started next reads the complete text.
  std::ofstream(windir_.path() / "control.ini", std::ios::binary) << text;
}

std::string ProgramOnX::Ini() const { return ReadFile(windir_.path() / "control.ini"); }

bool ProgramOnX::IniWritten() const {
  return std::filesystem::exists(windir_.path() / "control.ini");
}

std::optional<std::string> ProgramOnX::IniValue(const std::string& key) const {
  std::istringstream lines(Ini());
  for (std::string line; std::getline(lines, line);) {
    // getline cuts at the line feed only, so a line ended by CR LF still carries its CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A match at position 0 only, with case and the equals sign counting. Sections are ignored:
    // the first such line in the file wins, whichever section it is in.
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

void ProgramOnX::Protect(bool on, std::string_view password) {
  std::string stored = test_support::StoredForm(password);
  // Reading a value takes one pair of quotes away, as the program's writing knows.
  if (stored.size() >= 2 && stored.front() == stored.back() &&
      (stored.front() == '"' || stored.front() == '\'')) {
    // A stored form that begins and ends with the same quote would lose that pair on reading, so
    // it gets an outer pair to lose instead. A lone quote character is no pair, hence the size
    // check.
    stored = '"' + stored + '"';
  }
  // The flag and the password belong to different sections.
  WriteIni(std::string("[ScreenSaver.Quarbel]\nPWProtected=") + (on ? "1" : "0") +
           "\n[ScreenSaver]\nPassword=" + stored + "\n");
}

}  // namespace x11test
