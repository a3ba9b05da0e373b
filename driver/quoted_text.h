#ifndef DRIVER_QUOTED_TEXT_H_
#define DRIVER_QUOTED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes of what the user gave a message shows at most.
constexpr std::size_t kQuotedLimit = 40;

// `text` in double quotes as a message shows it: printable ASCII as it is, a
// quote or backslash after a backslash, any other byte as \xNN; "..." after
// the closing quote when `shortened` (the text went on).
std::string quoted(std::string_view text, bool shortened);

// The first kQuotedLimit bytes of `text`, quoted, marked if `text` went on.
std::string quoted_start(std::string_view text);

#endif  // DRIVER_QUOTED_TEXT_H_
