/*
 * Checks the value types Color, Rectangle, FrPoint and Dimension with tables of cases. The Show
 * helpers print a value as a tuple string, so each EXPECT_EQ compares and reports every channel or
 * coordinate at once without needing operators or printers on the types. Color cases cover
 * saturating, wrapping and alpha-keeping operators and its SDL_Color views; Rectangle cases cover
 * union, intersection, the life field, containment, clipping, wrapping, 16-bit truncation and the
 * screen check against the size set by SetScreenWH; FrPoint and Dimension cover arithmetic and
 * shape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Color.h"
#include "Dimension.h"
#include "FrPoint.h"
#include "Rectangle.h"

namespace {

// Channels print in r,g,b,a order.
std::string Show(const Color& c) {
    return "(" + std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
           std::to_string(c.GetB()) + "," + std::to_string(c.GetA()) + ")";
}

std::string Show(const Rectangle& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + ")";
}

std::string Show(const FrPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

}  // namespace

TEST(ColorTest, ArithmeticSaturatesWrapsOrZeroesAsEachOperatorDefines) {
    const Color low(10, 20, 30, 40);
    const Color high(250, 250, 250, 250);
    const Color mixed(200, 100, 50, 7);
    struct Case {
        const char* what;
        std::function<Color()> compute;
        Color expected;
    };
    // Worked numbers: *= 2 keeps the low 8 bits, so 200 × 2 = 400 becomes 144, while alpha 7 is
    // left alone; /= 3 truncates 200, 100, 50 to 66, 33, 16; *= Color scales each channel by the
    // other over 255, so 255 × 128 / 255 = 128; a zero multiplier or a negative divisor clears
    // alpha as well; the bitwise operators keep the left alpha, so 1|2, 2|2, 4|2 give 3, 2, 6 with
    // alpha 9.
    const Case cases[] = {
        {"+= saturates all four", [&] { return Color(low) += high; }, Color(255, 255, 255, 255)},
        {"-= saturates all four", [&] { return Color(low) -= high; }, Color(0, 0, 0, 0)},
        {"*= int keeps low 8 bits", [&] { return Color(mixed) *= 2; }, Color(144, 200, 100, 7)},
        {"*= 0 clears alpha too", [&] { return Color(mixed) *= 0; }, Color(0, 0, 0, 0)},
        {"/= -1 clears alpha too", [&] { return Color(mixed) /= -1; }, Color(0, 0, 0, 0)},
        {"/= 3 truncates", [&] { return Color(mixed) /= 3; }, Color(66, 33, 16, 7)},
        {"*= colour scales by /255",
         [&] { return Color(255, 128, 10, 9) *= Color(128, 255, 0, 1); }, Color(128, 128, 0, 9)},
        {"or keeps alpha", [&] { return Color(1, 2, 4, 9) | Color(2, 2, 2, 200); },
         Color(3, 2, 6, 9)},
        {"and keeps alpha", [&] { return Color(3, 2, 6, 9) & Color(1, 255, 4, 0); },
         Color(1, 2, 4, 9)},
        {"xor keeps alpha", [&] { return Color(3, 2, 6, 9) ^ Color(1, 2, 4, 0); },
         Color(2, 0, 2, 9)},
        {"~ keeps alpha", [&] { return ~Color(0, 15, 255, 33); }, Color(255, 240, 0, 33)},
        {"free + copies the left", [&] { return low + Color(1, 1, 1, 1); }, Color(11, 21, 31, 41)},
        {"free * int", [&] { return mixed * 2; }, Color(144, 200, 100, 7)},
        {"free / int", [&] { return mixed / 2; }, Color(100, 50, 25, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.compute()), Show(c.expected)) << c.what;
    }
    // The free operators work on a copy of the left operand, so low still holds its constructed
    // channels.
    EXPECT_EQ(Show(low), "(10,20,30,40)") << "free operators leave their operands alone";
}

TEST(ColorTest, EqualsIgnoresAlphaWhileEqualityOperatorsCompareIt) {
    const Color opaque(1, 2, 3, 255);
    const Color faint(1, 2, 3, 10);
    // Equals compares only r, g and b, while == and != also compare alpha.
    EXPECT_TRUE(opaque.Equals(faint));
    EXPECT_FALSE(opaque == faint);
    EXPECT_TRUE(opaque != faint);
    EXPECT_FALSE(opaque.Equals(Color(1, 2, 4, 255)));
}

TEST(ColorTest, NamedColoursTakeTheirIntensitiesAndAreOpaque) {
    // A single intensity fills the lit channels. In the two-argument light colours the unlit
    // channels take the first argument and the lit ones come out 255, which is both the sum and
    // the OR of 0x0F and 0xF0.
    EXPECT_EQ(Show(Color::Yellow(7)), "(7,7,0,255)");
    EXPECT_EQ(Show(Color::DarkMagenta(90)), "(90,0,90,255)");
    EXPECT_EQ(Show(Color::Black(0)), "(0,0,0,255)");
    EXPECT_EQ(Show(Color::LightRed(0x0F, 0xF0)), "(255,15,15,255)");
    EXPECT_EQ(Show(Color::LightCyan(0xF0, 0x0F)), "(240,255,255,255)");
}

TEST(ColorTest, ChannelBytesReadAsAnSdlColorWithAlphaInTheFourthByte) {
    Color color(1, 2, 3, 4);
    // The by-value conversion carries alpha in SDL_Color's unused field.
    const SDL_Color value = color;
    EXPECT_EQ(value.unused, 4);
    // The pointer conversion views the colour's own bytes, so writing through it changes the
    // colour, and A() writes the same byte.
    SDL_Color* view = color;
    view->g = 77;
    EXPECT_EQ(color.GetG(), 77);
    color.A() = 9;
    EXPECT_EQ(static_cast<SDL_Color*>(color)->unused, 9);
}

TEST(RectangleTest, UnionAndIntersection) {
    struct Case {
        Rectangle a, b;
        const char* united;
        const char* common;
    };
    // Union is the bounding box, and an empty rectangle at the origin is not skipped: (0,0,0,0) +
    // (10,10,5,5) gives (0,0,15,15). An empty or edge-touching intersection comes back as
    // (0,0,0,0).
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 0, 10, 10}, "(0,0,30,10)", "(0,0,0,0)"},
        {{0, 0, 0, 0}, {10, 10, 5, 5}, "(0,0,15,15)", "(0,0,0,0)"},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, "(0,0,15,15)", "(5,5,5,5)"},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, "(0,0,15,10)", "(0,0,0,0)"},
        {{-5, -5, 10, 10}, {0, 0, 2, 2}, "(-5,-5,10,10)", "(0,0,2,2)"},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, "(0,0,0,0)", "(0,0,0,0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.a + c.b), c.united) << Show(c.a) << " + " << Show(c.b);
        EXPECT_EQ(Show(c.a - c.b), c.common) << Show(c.a) << " - " << Show(c.b);
    }
}

// Copy construction copies life; assignment copies x, y, w, h but leaves life at 2, the same value
// that SetEmpty and an intersection give.
TEST(RectangleTest, LifeFollowsCopyButNotAssignmentAndUnionTakesTheLonger) {
    Rectangle old(0, 0, 10, 10);
    old.life = 7;
    Rectangle copied(old);
    EXPECT_EQ(copied.life, 7);
    Rectangle assigned(1, 1, 1, 1);
    assigned = old;
    EXPECT_EQ(assigned.life, 2);
    EXPECT_EQ(Show(assigned), "(0,0,10,10)");

    const Rectangle fresh(20, 0, 10, 10);
    // A union keeps the larger life of the two (7 over fresh's), and an intersection always gives
    // 2.
    EXPECT_EQ((old + fresh).life, 7);
    EXPECT_EQ((old - fresh).life, 2) << "an empty intersection";
    EXPECT_EQ((old - Rectangle(5, 5, 10, 10)).life, 2);
    EXPECT_EQ((old + FrPoint(1, 1)).life, 7) << "a moved copy keeps life";

    Rectangle target(0, 0, 1, 1);
    target.life = 1;
    // += widens the geometry of target but keeps its own life of 1.
    target += old;
    EXPECT_EQ(target.life, 1) << "+= changes x, y, w, h only";
    EXPECT_EQ(Show(target), "(0,0,10,10)");
    target.SetEmpty();
    EXPECT_EQ(target.life, 2);
}

TEST(RectangleTest, QuickIntersectsCountsTouchingButIntersectsDoesNot) {
    struct Case {
        Rectangle a, b;
        bool quick;
        bool exact;
    };
    // QuickIntersects counts the right and bottom edges as inside, so touching at x = 10 counts;
    // Intersects treats them as outside and needs a shared pixel such as (9,9).
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true, false},   // edge contact
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true, false},  // corner contact
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true, true},     // one shared pixel
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false, false},  // a gap
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, true},     // contained
        {{2, 2, 3, 3}, {0, 0, 10, 10}, true, true},     // containing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.QuickIntersects(c.b), c.quick) << Show(c.a) << " " << Show(c.b);
        EXPECT_EQ(c.a.Intersects(c.b), c.exact) << Show(c.a) << " " << Show(c.b);
    }
}

// The insets run left, top, right, bottom for this rectangle, then the same four for the other.
// With a right inset of 1, a spans x 0 to 8 and misses b at 9; a top inset of 4 on b still leaves
// a y overlap with a.
TEST(RectangleTest, IntersectsShrinksEachRectangleByItsInsets) {
    const Rectangle a(0, 0, 10, 10);
    const Rectangle b(9, 0, 5, 5);
    EXPECT_TRUE(a.Intersects(b));
    EXPECT_FALSE(a.Intersects(b, 0, 0, 1, 0)) << "a's right inset";
    EXPECT_FALSE(a.Intersects(b, 0, 0, 0, 0, 1, 0, 0, 0)) << "b's left inset";
    EXPECT_TRUE(a.Intersects(b, 0, 0, 0, 0, 0, 4, 0, 0)) << "b's top inset keeps the y overlap";
    EXPECT_FALSE(a.Intersects(Rectangle(0, 9, 5, 5), 0, 0, 0, 1)) << "a's bottom inset";

    const Rectangle unrelated(500, 500, 1, 1);
    // The two-rectangle form tests its arguments against each other and ignores the object it is
    // called on, which lies far away here.
    EXPECT_TRUE(unrelated.Intersects(a, b));
    EXPECT_FALSE(unrelated.Intersects(a, Rectangle(10, 0, 5, 5)));
}

TEST(RectangleTest, ContainsClipAndWrapPoints) {
    const Rectangle box(0, 0, 10, 10);
    EXPECT_FALSE(box.Contains(10, 5));
    EXPECT_TRUE(box.Contains(9, 9));
    EXPECT_TRUE(box.Contains(0, 0));
    EXPECT_FALSE(box.Contains(-1, 0));
    // Contains includes x and excludes x + w. The distance 65541 is cut to 16 bits, leaving 5,
    // which lies inside 0 to 9.
    EXPECT_TRUE(box.Contains(65536 + 5, 5)) << "distances are reduced to 16 bits";

    struct Case {
        Rectangle r;
        FrPoint p;
        const char* clipped;
        const char* wrapped;
    };
    // Clip clamps into x to x + w - 1, so -1 gives 0 and 25 gives 9. Wrap takes the offset modulo
    // the size, so 25 gives 5, -1 gives 9 and 10 gives 0. For (5,5,10,10), 4 wraps to 14. A
    // zero-sized rectangle clips to x - 1 and wraps to the origin.
    const Case cases[] = {
        {box, {-1, 25}, "(0,9)", "(9,5)"},
        {box, {5, 5}, "(5,5)", "(5,5)"},
        {box, {10, 10}, "(9,9)", "(0,0)"},
        {box, {-1000001, 3}, "(0,3)", "(9,3)"},
        {{5, 5, 10, 10}, {4, 15}, "(5,14)", "(14,5)"},
        {{3, 3, 0, 0}, {10, 10}, "(2,2)", "(0,0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.r.Clip(c.p)), c.clipped) << Show(c.r) << " " << Show(c.p);
        EXPECT_EQ(Show(c.r.Wrap(c.p)), c.wrapped) << Show(c.r) << " " << Show(c.p);
    }
}

TEST(RectangleTest, OnScreenNeedsAnOverlapWithTheScreenAndASize) {
    // OnScreen reads this screen size. A rectangle needs a positive size and an overlap with 0 to
    // 639 by 0 to 479, so (-20,0,20,5), which ends at x = -1, is off.
    Rectangle::SetScreenWH(640, 480);
    struct Case {
        Rectangle r;
        bool on;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, true},    {{-5, 10, 20, 20}, true}, {{639, 479, 5, 5}, true},
        {{640, 0, 5, 5}, false}, {{0, 480, 5, 5}, false},  {{-20, 0, 20, 5}, false},
        {{10, 10, 0, 5}, false}, {{10, 10, 5, -1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.OnScreen(), c.on) << Show(c.r);
    }
}

TEST(RectangleTest, PointsAndDimensionsMoveAndResizeWithSixteenBitTruncation) {
    const Rectangle r(10, 20, 30, 40);
    EXPECT_EQ(Show(r + FrPoint(1, 2)), "(11,22,30,40)");
    EXPECT_EQ(Show(r - FrPoint(1, 2)), "(9,18,30,40)");
    // A point on the left gives the same result as on the right: p - r moves r by -p, just as r -
    // p does.
    EXPECT_EQ(Show(FrPoint(1, 2) + r), "(11,22,30,40)");
    EXPECT_EQ(Show(FrPoint(1, 2) - r), "(9,18,30,40)");
    EXPECT_EQ(Show(r + Dimension(5, 6)), "(10,20,35,46)");
    EXPECT_EQ(Show(r - Dimension(5, 6)), "(10,20,25,34)");
    EXPECT_EQ(Show(static_cast<FrPoint>(r)), "(10,20)");

    Rectangle moved(r);
    // Move sets the position rather than adding to it, and 70000 cut to 16 bits is 70000 - 65536 =
    // 4464; Offset then adds.
    moved.Move(FrPoint(70000, -1));
    EXPECT_EQ(Show(moved), "(4464,-1,30,40)");
    moved.Offset(-4464, 1);
    EXPECT_EQ(Show(moved), "(0,0,30,40)");

    Rectangle fromSdl(SDL_Rect{1, 2, 3, 4});
    EXPECT_EQ(Show(fromSdl), "(1,2,3,4)");
    // SdlRect gives an SDL_Rect that holds the rectangle's current values.
    const SDL_Rect* cache = fromSdl.SdlRect();
    EXPECT_EQ(cache->w, 3);
}

TEST(FrPointTest, ArithmeticAndDivisionTruncatingTowardZero) {
    // Division truncates toward zero, so 7 / 2 = 3 and -7 / 2 = -3.
    EXPECT_EQ(Show(FrPoint(7, -7) / 2), "(3,-3)");
    EXPECT_EQ(Show(-FrPoint(7, -7)), "(-7,7)");
    EXPECT_EQ(Show(3 * FrPoint(1, -2)), "(3,-6)");
    EXPECT_EQ(Show(FrPoint(1, 2) + FrPoint(10, 20) - FrPoint(1, 1)), "(10,21)");
    EXPECT_EQ(Show(FrPoint(5, 6) / 0), "(0,0)") << "a zero divisor gives the origin";
    FrPoint p(1, 1);
    p.Move(2, 3);
    EXPECT_EQ(Show(p), "(3,4)");
    EXPECT_TRUE(FrPoint(3, 4) == p);
    EXPECT_TRUE(FrPoint(3, 5) != p);
}

TEST(DimensionTest, ShapeTellsEmptyWideTallOrSquare) {
    struct Case {
        Dimension d;
        int shape;
    };
    // Shape gives 0 when either side is not positive, 1 for wider, 2 for taller and 3 for square;
    // IsEmpty matches shape 0.
    const Case cases[] = {{{0, 5}, 0}, {{5, -1}, 0}, {{6, 5}, 1}, {{5, 6}, 2}, {{4, 4}, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.d.Shape(), c.shape) << c.d.w << "x" << c.d.h;
        EXPECT_EQ(c.d.IsEmpty(), c.shape == 0);
    }
}
