/*
 * Turns doubles and raw bytes into unambiguous text for failure messages.
 */
#include "testutil/runner/failure_text.h"

#include <cstdio>

std::string shown(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
  return text;
}

std::string escaped(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    // Where char is signed, byte 0xe9 would otherwise widen to 0xffffffe9 and be cut to \xff in
    // `code`.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || c == '[' || c == ']' || c == '\\' ||
        c == '"') {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      text += code;
    } else {
      text += c;
    }
  }
  return text + '"';
}
