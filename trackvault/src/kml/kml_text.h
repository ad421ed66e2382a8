// Texts of the store (OEM code page) as KML element text or attribute
// values: converted whole to UTF-8 and escaped, so that any name gives a
// well-formed document.
#ifndef TRACKVAULT_KML_KML_TEXT_H
#define TRACKVAULT_KML_KML_TEXT_H

#include <string>
#include <string_view>

namespace tv {

// Appends text (bytes in the OEM code page) to out as UTF-8 with '&', '<'
// and '>' escaped, and '"' too when the text is an attribute value.
// Characters XML does not allow (control characters other than tab, line
// feed and carriage return) become U+FFFD.
void AppendKmlText(std::string& out, std::string_view text, bool attribute = false);

}  // namespace tv

#endif
