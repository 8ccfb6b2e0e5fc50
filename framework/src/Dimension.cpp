/*
 * Sets a size and classifies it by which side is longer.
 */
#include "Dimension.h"

void Dimension::Set(int newW, int newH) {
    w = newW;
    h = newH;
}

int Dimension::Shape() const {
    // Zero or negative sides count as empty before any comparison.
    if (IsEmpty()) {
        return 0;
    }
    if (w > h) {
        return 1;
    }
    // Here w <= h, so 3x5 gives 2 and 4x4 gives 3.
    return w < h ? 2 : 3;
}
