// Numbers in command-line options, read the same way by every command: the
// whole text is the number — an optional sign, decimal digits with an
// optional point and exponent — with nothing before or after it, no
// hexadecimal and no infinity.
#ifndef TAVREL_OPTION_NUMBERS_H
#define TAVREL_OPTION_NUMBERS_H

#include <string_view>
#include <vector>

namespace tavrel {

// A finite decimal number.
bool ParseNumber(std::string_view text, double* value);
// A whole decimal number from min to max.
bool ParseNumber(std::string_view text, long min, long max, long* value);
// The fields of a text such as "46.5,7.2" or "1024x768" between separators;
// an empty text is one empty field.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

}  // namespace tavrel

#endif
