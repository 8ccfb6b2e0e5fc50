#pragma once

#include <string>

// A configuration value held as text that reads back as text or as a number.
class MultiType {
public:
    MultiType(const std::string& text);
    // A null pointer gives the empty text.
    MultiType(const char* text);
    MultiType(const MultiType& other) = default;
    // The number formatted like a standard output stream: 6 significant digits.
    MultiType(double value);

    MultiType& operator=(const MultiType& other) = default;
    MultiType& operator=(const std::string& text);
    MultiType& operator=(double value);

    operator std::string() const { return _text; }
    const std::string& Text() const { return _text; }
    // The text read by the C atof rules; 0 when it does not start with a number.
    operator double() const;

private:
    std::string _text;
};
