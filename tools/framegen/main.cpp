// Draws the walking man's three frames and the saver's icon and writes them into a folder:
//   framegen OUTPUT_DIR
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "dib_files.h"
#include "figure.h"
#include "smiley.h"

namespace {

// A failed stream stays failed, so the single test after closing covers the open, the write and
// the flush. The folder must exist already, because opening a file creates no directories.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered; an error that shows up only then, such as a full
  // disk, would otherwise be missed by the test below.
  file.close();
  if (!file) {
    std::cerr << "framegen: cannot write " << path << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: framegen OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    using framegen::Stride;
    const framegen::Smiley smiley = framegen::DrawSmiley();
    // The chain stops at the first file that cannot be written; files written before it stay in
    // the folder.
    const bool written =
        WriteFile(folder / "trakko.bmp",
                  framegen::EncodeBitmapFile(framegen::DrawWalkingMan(Stride::kFeetTogether))) &&
        WriteFile(folder / "trakko1.bmp",
                  framegen::EncodeBitmapFile(framegen::DrawWalkingMan(Stride::kLong))) &&
        WriteFile(folder / "trakko2.bmp",
                  framegen::EncodeBitmapFile(framegen::DrawWalkingMan(Stride::kMedium))) &&
        WriteFile(folder / "quarbel.ico", framegen::EncodeIconFile(smiley.picture, smiley.opaque));
    return written ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "framegen: " << error.what() << '\n';
    return 1;
  }
}
