// Where a recording goes: the frames are handed in one after the other, from one thread, and
// written in that order while the program goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::app {

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;

  // Takes a copy of width x height XRGB pixels (row by row from the top) as the next frame,
  // waiting while too many frames are still being encoded. False once writing has failed; then
  // nothing more is written.
  virtual bool Add(int width, int height, const std::uint32_t* pixels) = 0;
  // Writes the frames still waiting and completes the recording. False, with the reason in
  // `error`, when any of it could not be written; no broken file is left then.
  virtual bool Finish(std::string& error) = 0;
  // How many frames have been written so far; it may be asked from any thread.
  virtual int Written() const = 0;
};

// The writer of `--record target`: an animated WebP file, or a folder of PNG frames. None, with
// the reason in `error`, when it cannot be written there.
std::unique_ptr<FrameWriter> OpenFrameWriter(const std::string& target, bool animation,
                                             std::string& error);

}  // namespace platform::app
