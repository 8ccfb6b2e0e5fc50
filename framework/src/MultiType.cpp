/*
 * Holds every value as text. Numbers are formatted in the classic locale on the way in and parsed
 * with atof on the way out.
 */
#include "MultiType.h"

#include <cstdlib>
#include <locale>
#include <sstream>

namespace {

std::string FormatDouble(double value) {
    std::ostringstream out;
    // Independent of the global locale, so the text reads back with atof.
    out.imbue(std::locale::classic());
    // For example, 1234567.0 becomes "1.23457e+06" and 0.5 becomes "0.5".
    out << value;
    return out.str();
}

}  // namespace

MultiType::MultiType(const std::string& text) : _text(text) {}

MultiType::MultiType(const char* text) : _text(text ? text : "") {}

MultiType::MultiType(double value) : _text(FormatDouble(value)) {}

MultiType& MultiType::operator=(const std::string& text) {
    _text = text;
    return *this;
}

MultiType& MultiType::operator=(double value) {
    _text = FormatDouble(value);
    return *this;
}

MultiType::operator double() const {
    return std::atof(_text.c_str());
}
