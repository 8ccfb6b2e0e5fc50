/*
 * Draws the mouse pointer as a cast sprite whose top-left corner is the mouse point minus a hot
 * spot scaled by the sprite's scale. Move stores the mouse point in _pointer and places the
 * picture. SetCursor and Animate recompute the scaled hot spot and call PlaceAtPointer, so the hot
 * spot stays on that point when the picture or the scale changes. SetCursor switches among the
 * owned arrow, hand and wait pictures and the caller's custom one, falling back to the arrow when
 * the wanted picture is missing. SetPriority pins the sprite at -99 and re-adds it to the cast.
 */
#include "CastMemberCursor.h"

#include "Cast.h"
#include "Image.h"
#include "Rectangle.h"

namespace {

constexpr int kCursorMemberType = 5;
// Each frame of a cursor picture shows this long.
constexpr int kCursorFrameTime = 32;

}  // namespace

// The sprite starts at (-100, -100), the same point _pointer starts at, so nothing shows on screen
// until the first Move.
CastMemberCursor::CastMemberCursor(Cast* cast, Image* arrow, FrPoint arrowHotspot, Image* hand,
                                   FrPoint handHotspot, Image* wait, FrPoint waitHotspot,
                                   int arrowDelay, int handDelay, int waitDelay)
    : CastMemberImage(cast, arrow, -100, -100, 1, false),
      _arrowImage(arrow),
      _handImage(hand),
      _waitImage(wait),
      _arrowHotspot(arrowHotspot),
      _handHotspot(handHotspot),
      _waitHotspot(waitHotspot),
      _arrowDelay(arrowDelay),
      _handDelay(handDelay),
      _waitDelay(waitDelay) {
    SetName("CastMemberCursor");
    _cursorKind = kArrow;
    _hotspot = arrowHotspot;
    // Re-inserted with its real kind, the sprite becomes the cast's cursor.
    SetPriority(kCursorPriority);
    // With input and dragging off, clicks and drags go to the members under the pointer and not to
    // the pointer itself.
    AllowInput(false);
    AllowDragging(false);
    SetHighestPriorityOnDrag(false);
    Show();
    Loop(kCursorFrameTime, -1, 0, arrowDelay);
}

// The custom picture is not deleted here: it stays with the caller.
CastMemberCursor::~CastMemberCursor() {
    // The picture shown is a copy on the standard pictures' sheets: it goes first.
    DeleteImage();
    delete _handImage;
    delete _waitImage;
    delete _arrowImage;
}

int CastMemberCursor::GetClassMemberType() {
    return kCursorMemberType;
}

// Example: hot spot (5, 3) and mouse at (100, 50) put the sprite at (95, 47).
void CastMemberCursor::Move(int x, int y, bool notify) {
    _pointer.Set(x, y);
    CastMemberImage::Move(x - _hotspot.x, y - _hotspot.y, notify);
}

// Moves only when the place differs, and without notifying, because Animate calls this on every
// frame.
void CastMemberCursor::PlaceAtPointer() {
    const int x = _pointer.x - _hotspot.x;
    const int y = _pointer.y - _hotspot.y;
    if (x != GetX() || y != GetY()) {
        CastMemberImage::Move(x, y, false);
    }
}

void CastMemberCursor::SetDirtyRect() {}

void CastMemberCursor::Hide() {
    // The cast repaints the area of a visible cursor only, so the last one is queued here.
    if (IsVisible() && _cast) {
        auto* area = new Rectangle(GetTotalScreenRect());
        if (!_cast->AddDirtyRect(area)) {
            delete area;
        }
    }
    CastMemberImage::Hide();
}

// Both the priority and the previous priority are pinned, so nothing that restores an earlier
// priority can take the pointer out of front; taking it out and adding it again makes the cast
// file it anew.
void CastMemberCursor::SetPriority(int /*priority*/, bool /*allowBelowOne*/) {
    _priority = kCursorPriority;
    _prevPriority = kCursorPriority;
    if (_cast) {
        _cast->Remove(this, true);
        _cast->Add(this);
    }
    Repaint();
}

// The base step may change the frame or scale, so the hot spot is rescaled from the current kind's
// unscaled one and the picture is moved back under the mouse point.
void CastMemberCursor::Animate(unsigned time) {
    CastMemberImage::Animate(time);
    SetOriginToScale(UnscaledHotspot());
    PlaceAtPointer();
    Repaint();
}

void CastMemberCursor::UseTransparentBackground() {
    _transparentBackground = true;
    // The shown copy in _image and every original, custom included, get the key, so pictures set
    // later by SetCursor carry it too.
    for (Image* image : {_customImage, _arrowImage, _handImage, _waitImage, _image}) {
        if (image) {
            image->UseTransparency(true, false);
        }
    }
}

int CastMemberCursor::GetScaledX() {
    return GetX();
}

int CastMemberCursor::GetScaledY() {
    return GetY();
}

// A missing picture or an unknown kind falls back to the arrow and records kind 1: SetCursor(4)
// with no custom picture makes GetCursor return 1.
void CastMemberCursor::SetCursor(int kind) {
    Image* picture = _arrowImage;
    FrPoint hotspot = _arrowHotspot;
    int delay = _arrowDelay;
    if (kind == kHand && _handImage) {
        picture = _handImage;
        hotspot = _handHotspot;
        delay = _handDelay;
    } else if (kind == kWait && _waitImage) {
        picture = _waitImage;
        hotspot = _waitHotspot;
        delay = _waitDelay;
    } else if (kind == kCustom && _customImage) {
        picture = _customImage;
        hotspot = _customHotspot;
        delay = _customDelay;
    } else {
        kind = kArrow;
    }
    _cursorKind = kind;
    SetImage(picture);
    // The copy has a frame canvas of its own, which needs the key of the originals.
    if (_transparentBackground && _image) {
        _image->UseTransparency(true, false);
    }
    SetOriginToScale(hotspot);
    PlaceAtPointer();
    // Pictures of several frames run for ever, with the kind's delay between passes.
    Loop(kCursorFrameTime, -1, 0, delay);
}

int CastMemberCursor::GetCursor() {
    return _cursorKind;
}

// Only stores the picture and its settings; the picture shown does not change.
void CastMemberCursor::InitCustomCursor(Image* image, FrPoint hotspot, int delay) {
    _customImage = image;
    _customHotspot = hotspot;
    _customDelay = delay;
}

// The product is truncated: hot spot x 5 at scale 1.5 gives 7.
void CastMemberCursor::SetOriginToScale(FrPoint hotspot) {
    _hotspot.Set(static_cast<int>(static_cast<float>(hotspot.x) * GetScaleX()),
                 static_cast<int>(static_cast<float>(hotspot.y) * GetScaleY()));
}

void CastMemberCursor::SetScale(float /*scale*/) {}

// Kind 4 with no custom picture can occur when InitCustomCursor clears the picture after it was
// shown; the arrow's hot spot is used then.
FrPoint CastMemberCursor::UnscaledHotspot() {
    switch (_cursorKind) {
        case kHand:
            return _handHotspot;
        case kWait:
            return _waitHotspot;
        case kCustom:
            return _customImage ? _customHotspot : _arrowHotspot;
        default:
            return _arrowHotspot;
    }
}
