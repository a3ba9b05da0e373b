/*
 * Builds the quoted form byte by byte; quoted_start cuts first, so the limit counts input bytes,
 * not the longer escapes.
 */
#include "driver/quoted_text.h"

std::string quoted(std::string_view text, bool shortened) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string line = "\"";
  for (const char c : text) {
    // Unsigned, because where char is signed 0xff would be -1 and index before kHexDigits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      line += '\\';
      line += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      line += c;
    } else {
      line += "\\x";
      line += kHexDigits[byte >> 4];
      line += kHexDigits[byte & 0xf];
    }
  }
  line += '"';
  if (shortened) {
    line += "...";
  }
  return line;
}

std::string quoted_start(std::string_view text) {
  return quoted(text.substr(0, kQuotedLimit), text.size() > kQuotedLimit);
}
