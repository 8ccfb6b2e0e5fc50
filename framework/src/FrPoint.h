/*
 * Declares FrPoint, a mutable pair of int coordinates with public x and y. It offers named
 * mutators and value operators, and FrPoint.cpp makes their arithmetic wrap at 32 bits. Equality
 * compares both coordinates exactly.
 */
#pragma once

// An integer point, passed by value everywhere (positions, offsets, shadow offsets).
class FrPoint {
public:
    FrPoint() : x(0), y(0) {}
    FrPoint(int x, int y) : x(x), y(y) {}
    FrPoint(const FrPoint& other) = default;
    FrPoint& operator=(const FrPoint& other) = default;
    virtual ~FrPoint() = default;

    void Set(int newX, int newY);
    // Copy is plain assignment, so both fields are replaced.
    void Copy(const FrPoint& other);
    // Adds the offsets.
    void Move(int dx, int dy);
    void Add(const FrPoint& other);
    void Subtract(const FrPoint& other);
    void Scale(int factor);

    FrPoint& operator+=(const FrPoint& other);
    FrPoint& operator-=(const FrPoint& other);
    FrPoint& operator*=(int factor);
    // Integer division truncating toward zero; a divisor of 0 gives (0, 0).
    FrPoint& operator/=(int divisor);

    FrPoint operator-() const;
    FrPoint operator+() const { return *this; }
    FrPoint operator+(const FrPoint& other) const;
    FrPoint operator-(const FrPoint& other) const;
    FrPoint operator*(int factor) const;
    FrPoint operator/(int divisor) const;

    bool operator==(const FrPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const FrPoint& other) const { return !(*this == other); }

    int x;
    int y;
};

// Lets the factor come first: 3 * p gives the same point as p * 3.
FrPoint operator*(int factor, const FrPoint& point);
