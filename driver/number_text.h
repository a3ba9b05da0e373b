#ifndef DRIVER_NUMBER_TEXT_H_
#define DRIVER_NUMBER_TEXT_H_

#include <string>

// `value` in the shortest text that reads back as the same double: plain or
// with an exponent, whichever is shorter (plain on a tie), so 20 is "20" and
// 1e16 "1e+16". For a finite value.
std::string shortest_text(double value);

#endif  // DRIVER_NUMBER_TEXT_H_
