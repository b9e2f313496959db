/*
 * Turns the frames it is given into numbered PNG files on a pool of threads. Add pushes into the
 * queue; a pool thread pops a frame, encodes it without the lock, and waits until the count of
 * written files reaches the frame's index. mutex_ guards the failure flag and its message, and the
 * first failure stops the queue and sends the waiting threads home. Finish closes the queue and
 * joins the pool before it looks at the outcome.
 */
#include "app/png_frames.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/output_file.h"
#include "app/png.h"

namespace platform::app {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxThreads = 8;

// As many threads as this process may run on at once, at most kMaxThreads.
int EncodingThreads() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  // Counts the CPUs of the affinity mask: a process pinned to 2 of 16 gets 2 threads, and a
  // failing call counts as 1.
  const int count = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return std::clamp(count, 1, kMaxThreads);
}

// Removes the frames of an earlier recording: regular files and links of a frame's name.
bool RemoveEarlierFrames(const std::string& folder, std::string& error) {
  // Gathered first and removed afterwards, since it is unspecified whether a directory iterator
  // sees changes made during its walk.
  std::vector<fs::path> frames;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_type type = it->symlink_status(ec).type();
    if (!ec && (type == fs::file_type::regular || type == fs::file_type::symlink) &&
        IsFrameFileName(it->path().filename().string())) {
      frames.push_back(it->path());
    }
  }
  if (ec) {
    error = "cannot read the folder " + folder + ": " + ec.message();
    return false;
  }
  for (const fs::path& frame : frames) {
    // A file that is already gone gives false without an error, and that is no failure.
    if (!fs::remove(frame, ec) && ec) {
      error = "cannot remove the earlier frame " + frame.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

std::string FrameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof(name), "frame-%04d.png", index);
  return name;
}

bool IsFrameFileName(std::string_view name) {
  constexpr std::string_view kPrefix = "frame-";
  constexpr std::string_view kSuffix = ".png";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  // The prefix and the suffix cannot overlap, as no '.' occurs in the prefix, so this length does
  // not wrap below zero.
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // A leading zero is right at four digits only: 0012 and 10000 pass, 00012 does not.
  return digits.size() >= 4 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         (digits.size() == 4 || digits[0] != '0');
}

std::unique_ptr<PngFrameFolder> PngFrameFolder::Open(const std::string& folder,
                                                     std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder + ": " + ec.message();
    return nullptr;
  }
  // The probe comes first, so a folder that cannot be written keeps its earlier frames.
  if (!CanWriteFile((fs::path(folder) / FrameFileName(0)).string(), error) ||
      !RemoveEarlierFrames(folder, error)) {
    return nullptr;
  }
  return std::make_unique<PngFrameFolder>(folder, EncodingThreads());
}

// Every thread has a frame to encode and one more waits, as far as FrameQueue::kMaxBytes allows.
PngFrameFolder::PngFrameFolder(std::string folder, int threads)
    : folder_(std::move(folder)), queue_(static_cast<std::size_t>(threads) + 1) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Encode(); });
}

PngFrameFolder::~PngFrameFolder() {
  queue_.Stop();
  Join();
}

bool PngFrameFolder::Add(int width, int height, const std::uint32_t* pixels) {
  return queue_.Push(width, height, pixels);
}

bool PngFrameFolder::Finish(std::string& error) {
  queue_.Close();
  Join();
  // Read without mutex_, since the joined threads can no longer change it.
  if (!failed_) return true;
  error = error_;
  return false;
}

void PngFrameFolder::Join() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void PngFrameFolder::Encode() {
  while (std::optional<QueuedFrame> frame = queue_.Pop()) {
    const auto png = EncodePng(frame->width, frame->height, frame->pixels.data());
    // Given back before the wait for the turn, so a waiting thread holds just the encoded bytes.
    queue_.GiveBack(std::move(frame->pixels));
    const std::string path = (fs::path(folder_) / FrameFileName(frame->index)).string();
    std::unique_lock lock(mutex_);
    // written_ is also the index of the next frame due: with 3 written, frame 3 goes on and frame
    // 5 waits.
    turn_.wait(lock, [&] { return failed_ || written_ == frame->index; });
    if (failed_) return;
    lock.unlock();
    // This text stands when the encoding gave nothing; a failing WriteFile puts its own reason
    // here.
    std::string error = "cannot write " + path + ": out of memory";
    const bool written = png && WriteFile(path, *png, error);
    lock.lock();
    if (written) {
      ++written_;
    } else {
      failed_ = true;
      error_ = error;
      queue_.Stop();
    }
    lock.unlock();
    // Wakes all, because a single wake could reach a thread whose turn it is not.
    turn_.notify_all();
  }
}

}  // namespace platform::app
