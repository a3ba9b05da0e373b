#ifndef DRIVER_QUOTED_TEXT_H_
#define DRIVER_QUOTED_TEXT_H_

#include <string>
#include <string_view>

// `text` in double quotes, as a message line shows what the user gave:
// printable ASCII as it is, a double quote or backslash after a backslash,
// every other byte as \xNN. When `shortened` (the text went on), "..."
// follows the closing quote.
std::string quoted(std::string_view text, bool shortened);

#endif  // DRIVER_QUOTED_TEXT_H_
