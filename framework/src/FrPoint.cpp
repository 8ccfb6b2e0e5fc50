/*
 * Implements FrPoint arithmetic so every result wraps modulo 2^32, like 32-bit integer math. Each
 * operation widens to long long, computes, and passes the result through Wrap32. The compound
 * operators call Move, Subtract and Scale. The binary operators copy the point and apply the
 * compound operator to the copy.
 */
#include "FrPoint.h"

namespace {

// Wraps like the 32-bit arithmetic it stands for instead of overflowing.
int Wrap32(long long value) {
    // Example: 2147483647 + 1 is 2147483648 as a long long, 2147483648 as unsigned, and
    // -2147483648 as int.
    return static_cast<int>(static_cast<unsigned int>(value));
}

}  // namespace

void FrPoint::Set(int newX, int newY) {
    x = newX;
    y = newY;
}

void FrPoint::Copy(const FrPoint& other) {
    *this = other;
}

void FrPoint::Move(int dx, int dy) {
    x = Wrap32(static_cast<long long>(x) + dx);
    y = Wrap32(static_cast<long long>(y) + dy);
}

void FrPoint::Add(const FrPoint& other) {
    Move(other.x, other.y);
}

void FrPoint::Subtract(const FrPoint& other) {
    x = Wrap32(static_cast<long long>(x) - other.x);
    y = Wrap32(static_cast<long long>(y) - other.y);
}

void FrPoint::Scale(int factor) {
    x = Wrap32(static_cast<long long>(x) * factor);
    y = Wrap32(static_cast<long long>(y) * factor);
}

FrPoint& FrPoint::operator+=(const FrPoint& other) {
    Add(other);
    return *this;
}

FrPoint& FrPoint::operator-=(const FrPoint& other) {
    Subtract(other);
    return *this;
}

FrPoint& FrPoint::operator*=(int factor) {
    Scale(factor);
    return *this;
}

FrPoint& FrPoint::operator/=(int divisor) {
    if (divisor == 0) {
        Set(0, 0);
    } else {
        // Dividing in long long means INT_MIN / -1 gives 2147483648, and Wrap32 turns that back
        // into INT_MIN instead of trapping.
        x = Wrap32(static_cast<long long>(x) / divisor);
        y = Wrap32(static_cast<long long>(y) / divisor);
    }
    return *this;
}

FrPoint FrPoint::operator-() const {
    // Negation is a multiply by -1, so it wraps the same way: negating INT_MIN leaves INT_MIN.
    return *this * -1;
}

FrPoint FrPoint::operator+(const FrPoint& other) const {
    FrPoint result(*this);
    return result += other;
}

FrPoint FrPoint::operator-(const FrPoint& other) const {
    FrPoint result(*this);
    return result -= other;
}

FrPoint FrPoint::operator*(int factor) const {
    FrPoint result(*this);
    return result *= factor;
}

FrPoint FrPoint::operator/(int divisor) const {
    FrPoint result(*this);
    return result /= divisor;
}

FrPoint operator*(int factor, const FrPoint& point) {
    return point * factor;
}
