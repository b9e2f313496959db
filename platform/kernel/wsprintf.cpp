// USER's wsprintf with the semantics of Windows 3.1:
//   %[-][#][0][width][.precision][l]type   with type d i u x X c s, and %% for a percent sign.
// Without 'l' a number is a 16-bit value, as the caller pushed it under Windows 3.1: the int that
// C++ passes is truncated to 16 bits, so "%u" of -1 gives "65535" and "%d" of 40000 gives
// "-25536". With 'l' it is a 32-bit LONG or DWORD. '#' puts "0x" or "0X" before a hexadecimal
// number; precision is the least number of digits of a number and the most characters of a
// string; '0' pads a right-aligned number with zeros after its sign. "%s" of NULL gives
// "(null)". A character after '%' that is none of these is copied as it is; a format that ends
// inside a specification ends the output there.
//
// Like Windows, the output buffer is taken to hold 1024 bytes: at most 1023 characters are
// written, then the terminating zero. The result is the number of characters written, without
// the zero.
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "windows.h"

namespace {

constexpr int kBufferSize = 1024;

class Output {
 public:
  explicit Output(char* buffer) : buffer_(buffer) {}

  void Put(char c) {
    if (count_ < kBufferSize - 1) buffer_[count_++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n && count_ < kBufferSize - 1; ++i) Put(c);
  }
  bool Full() const { return count_ >= kBufferSize - 1; }
  int Finish() {
    buffer_[count_] = '\0';
    return count_;
  }

 private:
  char* buffer_;
  int count_ = 0;
};

struct Spec {
  bool left = false;
  bool prefix = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none
  bool isLong = false;
};

// Digits of a number are at most 32 bits wide: 11 characters are enough, with room to spare.
std::string_view Digits(std::uint32_t value, unsigned base, bool capitals, char (&buf)[16]) {
  const char* set = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
  char* end = buf + sizeof buf;
  char* p = end;
  do {
    *--p = set[value % base];
    value /= base;
  } while (value != 0);
  return std::string_view(p, static_cast<std::size_t>(end - p));
}

void PutNumber(Output& out, const Spec& spec, std::string_view sign, std::string_view digits) {
  const int zeros = spec.precision > static_cast<int>(digits.size())
                        ? spec.precision - static_cast<int>(digits.size())
                        : 0;
  const int length = static_cast<int>(sign.size()) + zeros + static_cast<int>(digits.size());
  const int pad = spec.width > length ? spec.width - length : 0;
  if (spec.left) {
    out.Put(sign);
    out.Repeat('0', zeros);
    out.Put(digits);
    out.Repeat(' ', pad);
  } else if (spec.zero && spec.precision < 0) {
    out.Put(sign);
    out.Repeat('0', pad + zeros);
    out.Put(digits);
  } else {
    out.Repeat(' ', pad);
    out.Put(sign);
    out.Repeat('0', zeros);
    out.Put(digits);
  }
}

void PutText(Output& out, const Spec& spec, std::string_view text) {
  if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) {
    text = text.substr(0, static_cast<std::size_t>(spec.precision));
  }
  const int pad =
      spec.width > static_cast<int>(text.size()) ? spec.width - static_cast<int>(text.size()) : 0;
  if (!spec.left) out.Repeat(' ', pad);
  out.Put(text);
  if (spec.left) out.Repeat(' ', pad);
}

// Reads a decimal count of a width or precision; anything beyond the buffer is as good as
// infinite.
int ReadCount(const char*& p) {
  int n = 0;
  while (*p >= '0' && *p <= '9') {
    if (n < kBufferSize) n = n * 10 + (*p - '0');
    ++p;
  }
  return n;
}

}  // namespace

int wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
  if (!lpszOutput) return 0;
  Output out(lpszOutput);
  if (!lpszFormat) return out.Finish();

  va_list args;
  va_start(args, lpszFormat);
  const char* p = lpszFormat;
  while (*p && !out.Full()) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    ++p;
    Spec spec;
    for (;; ++p) {
      if (*p == '-') {
        spec.left = true;
      } else if (*p == '#') {
        spec.prefix = true;
      } else if (*p == '0') {
        spec.zero = true;
      } else {
        break;
      }
    }
    spec.width = ReadCount(p);
    if (*p == '.') {
      ++p;
      spec.precision = ReadCount(p);
    }
    if (*p == 'l') {
      spec.isLong = true;
      ++p;
    }
    const char type = *p;
    if (type == '\0') break;
    ++p;
    char buf[16];
    switch (type) {
      case 'd':
      case 'i': {
        const int arg = va_arg(args, int);
        const std::int32_t value =
            spec.isLong ? static_cast<std::int32_t>(arg) : static_cast<std::int16_t>(arg);
        const std::uint32_t magnitude =
            value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        PutNumber(out, spec, value < 0 ? "-" : "", Digits(magnitude, 10, false, buf));
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const unsigned arg = va_arg(args, unsigned);
        const std::uint32_t value =
            spec.isLong ? static_cast<std::uint32_t>(arg) : static_cast<std::uint16_t>(arg);
        if (type == 'u') {
          PutNumber(out, spec, "", Digits(value, 10, false, buf));
        } else {
          const std::string_view prefix = !spec.prefix ? "" : (type == 'x' ? "0x" : "0X");
          PutNumber(out, spec, prefix, Digits(value, 16, type == 'X', buf));
        }
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        PutText(out, spec, std::string_view(&c, 1));
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        PutText(out, spec, s ? std::string_view(s) : std::string_view("(null)"));
        break;
      }
      default:  // "%%" and every character that is no type: copied as it is
        out.Put(type);
        break;
    }
  }
  va_end(args);
  return out.Finish();
}
