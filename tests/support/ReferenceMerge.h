#pragma once

#include <list>
#include <vector>

#include "Rectangle.h"

// The dirty-rectangle merge as first designed: whole passes over the list, each rectangle
// absorbing every later one it touches, until a pass merges nothing. The frame loop's faster merge
// must give exactly the same rectangles; tests compare the two and the benchmark times both.
inline void MergeByPasses(std::list<Rectangle*>& rects) {
    std::vector<Rectangle*> work(rects.begin(), rects.end());
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i + 1 < work.size(); ++i) {
            for (size_t j = i + 1; j < work.size();) {
                if (!work[i]->QuickIntersects(*work[j])) {
                    ++j;
                    continue;
                }
                work[i]->Union(*work[j]);
                rects.remove(work[j]);
                delete work[j];
                work.erase(work.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
}
