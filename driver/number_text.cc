#include "driver/number_text.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// `value` written by `format` with the smallest precision from 0 to `most`
// that reads back as the same double.
std::string fewest_digits(const char* format, int most, double value) {
  std::string text;
  for (int precision = 0; precision <= most; ++precision) {
    text.resize(static_cast<std::size_t>(
        std::snprintf(nullptr, 0, format, precision, value)));
    std::snprintf(text.data(), text.size() + 1, format, precision, value);
    if (std::strtod(text.c_str(), nullptr) == value) {
      break;
    }
  }
  return text;
}

}  // namespace

std::string shortest_text(double value) {
  constexpr int kMostExponentDigits = 16;  // 17 digits tell any double
  constexpr int kMostDecimals = 340;       // past the smallest subnormal
  const std::string exponent =
      fewest_digits("%.*e", kMostExponentDigits, value);
  const std::string plain = fewest_digits("%.*f", kMostDecimals, value);
  return exponent.size() < plain.size() ? exponent : plain;
}
