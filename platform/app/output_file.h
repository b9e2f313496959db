// The files that a recording writes, each one whole or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::app {

// Writes `bytes` as the file `path`, replacing what was there. On failure: false, the reason in
// `error` ("cannot write PATH: No space left on device"), and no file left under that name.
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// The same through a temporary file in the same folder that is renamed to `path` once it is
// whole: until then a file at `path` stays as it was, and on failure nothing new is left.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Whether `path` can be written, as far as can be known before: makes a file beside it and
// removes it again. False, with the reason in `error`, when its folder is missing or read-only.
bool CanWriteFile(const std::string& path, std::string& error);

}  // namespace platform::app
