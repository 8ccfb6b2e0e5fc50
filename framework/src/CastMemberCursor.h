#pragma once

#include "CastMemberImage.h"
#include "FrPoint.h"

class Cast;
class Image;

// The software mouse pointer: a sprite that keeps its hot spot on the mouse point at every
// scale, shows an arrow, a hand, a wait picture or one custom picture, and always stays in
// front (priority -99). The cast holds it apart from its members and paints it last.
class CastMemberCursor : public CastMemberImage {
public:
    enum Kind { kArrow = 1, kHand = 2, kWait = 3, kCustom = 4 };
    static constexpr int kCursorPriority = -99;

    // Takes ownership of the three pictures and shows the arrow, off screen until the first
    // move.
    CastMemberCursor(Cast* cast, Image* arrow, FrPoint arrowHotspot, Image* hand,
                     FrPoint handHotspot, Image* wait, FrPoint waitHotspot, int arrowDelay,
                     int handDelay, int waitDelay);
    ~CastMemberCursor() override;

    using CastMember::SetScale;

    int GetClassMemberType() override;
    // (x, y) is the mouse point: the hot spot is placed on it.
    void Move(int x, int y, bool notify) override;
    // The cast repaints the cursor's area itself.
    void SetDirtyRect() override;
    // The area last painted is repainted without the pointer.
    void Hide() override;
    // Always -99.
    void SetPriority(int priority, bool allowBelowOne = false) override;
    void Animate(unsigned time) override;
    void UseTransparentBackground() override;
    // The picture's top-left: the sprite's place already has the hot spot taken off.
    int GetScaledX() override;
    int GetScaledY() override;

    // 1 arrow, 2 hand, 3 wait, 4 custom (the arrow while there is no custom picture).
    virtual void SetCursor(int kind);
    virtual int GetCursor();
    // The custom picture stays with the caller; it is shown only after SetCursor (4).
    virtual void InitCustomCursor(Image* image, FrPoint hotspot, int delay);
    virtual void SetOriginToScale(FrPoint hotspot);
    // Does nothing: a cursor keeps its scale.
    virtual void SetScale(float scale);

    FrPoint GetHotspot() const { return _hotspot; }

protected:
    FrPoint UnscaledHotspot();
    // Puts the hot spot back on the last mouse point.
    void PlaceAtPointer();

    int _cursorKind = kArrow;
    FrPoint _hotspot;
    Image* _arrowImage = nullptr;
    Image* _handImage = nullptr;
    Image* _waitImage = nullptr;
    Image* _customImage = nullptr;
    FrPoint _arrowHotspot;
    FrPoint _handHotspot;
    FrPoint _waitHotspot;
    FrPoint _customHotspot;
    int _arrowDelay = 32;
    int _handDelay = 32;
    int _waitDelay = 32;
    int _customDelay = 32;
    // The last mouse point; the cursor starts off screen.
    FrPoint _pointer{-100, -100};
};
