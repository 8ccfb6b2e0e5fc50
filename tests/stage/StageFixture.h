#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMember.h"
#include "CastMemberDialog.h"
#include "CueListener.h"
#include "Receiver.h"
#include "RemoveListener.h"
#include "TestClock.h"

// A member that fills its rectangle with one colour and records what happens to it.
class PaintedMember : public CastMember {
public:
    PaintedMember(Cast* cast, int x, int y, int w, int h, int priority, Color color)
        : CastMember(cast, x, y, priority), _color(color) {
        SetDimensions(w, h);
    }
    ~PaintedMember() override {
        if (_destroyed) {
            *_destroyed = true;
        }
    }

    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        canvas->FillRect(*GetRect(), _color);
        canvas->SetClipRect(clip);
        ++paints;
    }
    // Hit only inside the rectangle, so that tracking can leave the member.
    bool OnPixel(int x, int y) override { return Contains(x, y); }
    bool Dragged(Receiver* receiver) override {
        CastMember::Dragged(receiver);
        ++drops;
        return acceptDrops && receiver != nullptr;
    }
    bool Clicked(Receiver* receiver, int button) override {
        CastMember::Clicked(receiver, button);
        ++clicks;
        return true;
    }
    void OnMouseDown(int, int, int) override { ++downs; }
    void OnMouseEnter(int, int) override { ++enters; }
    void OnMouseExit(int, int) override { ++exits; }
    void OnMouseOver(int, int, bool inside) override { overs.push_back(inside); }
    void OnMouseHover(int, int) override { ++hovers; }
    void OnMouseHoverEnded() override { ++hoverEnds; }
    bool KeyDown(SDLKey, SDLMod, unsigned short, bool) override {
        ++keyDowns;
        return takesKeys;
    }
    bool KeyUp(SDLKey, SDLMod, unsigned short, bool) override {
        ++keyUps;
        return takesKeys;
    }
    void Animate(unsigned time) override {
        ++animations;
        CastMember::Animate(time);
        if (leaveCastOnAnimate) {
            SetCast(nullptr);
        }
    }

    // Makes the member answer every kind of mouse input.
    void AcceptInput(bool dragging) {
        AllowInput(true);
        AllowClicks(true);
        AllowDragging(dragging);
    }
    void WatchDestruction(bool* destroyed) { _destroyed = destroyed; }

    bool acceptDrops = false;
    bool takesKeys = false;
    bool leaveCastOnAnimate = false;
    int paints = 0, drops = 0, clicks = 0, downs = 0, enters = 0, exits = 0;
    int hovers = 0, hoverEnds = 0, keyDowns = 0, keyUps = 0, animations = 0;
    std::vector<bool> overs;

private:
    Color _color;
    bool* _destroyed = nullptr;
};

// A dialog without items standing in a cast at a fixed rectangle, for the cast's slot rules: it
// takes presses by tracking (no dragging) and records what reaches it.
class SlotDialog : public CastMemberDialog {
public:
    SlotDialog(Cast* cast, int x, int y, int w, int h, int priority)
        : CastMemberDialog(cast, 0, nullptr, nullptr) {
        SetCast(cast);
        Move(x, y, false);
        SetDimensions(w, h);
        SetPriority(priority);
        AllowDragging(false);
        AllowClicks(true);
    }
    bool Clicked(Receiver* receiver, int button) override {
        CastMember::Clicked(receiver, button);
        ++clicks;
        return true;
    }
    void OnMouseDown(int, int, int) override { ++downs; }
    void OnMouseOver(int, int, bool inside) override { overs.push_back(inside); }

    int clicks = 0, downs = 0;
    std::vector<bool> overs;
};

// A drop target over a fixed screen area.
class AreaReceiver : public Receiver {
public:
    AreaReceiver(int x, int y, int w, int h, bool accepts = true)
        : _area(x, y, w, h), _accepts(accepts) {}
    bool ReceiverContains(int x, int y) override { return _area.Contains(x, y); }
    bool ReceiverAccepts(CastMember*, bool) override { return _accepts; }

private:
    Rectangle _area;
    bool _accepts;
};

// Records cues and removals.
class RecordingListener : public CueListener, public RemoveListener {
public:
    void Cue(CastMember* member, int code, int value) override {
        cues.push_back({member, code, value});
    }
    void Remove(CastMember* member, bool deleting) override {
        removals.push_back({member, deleting ? 1 : 0, 0});
    }
    struct Record {
        CastMember* member;
        int code;
        int value;
    };
    std::vector<Record> cues;
    std::vector<Record> removals;
};

// An 800x600x32 screen under the dummy driver, an animation manager over it, a cast of our own
// and a separate 32-bit canvas that frames are painted into.
class StageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        SDL_Surface* screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        _manager = std::make_unique<AnimationManager>(nullptr, screen, false);
        _cast = std::make_unique<Cast>(_manager.get(), _manager->GetFadeCanvas());
        _paint = std::make_unique<Canvas>(SDL_CreateRGBSurface(
            SDL_SWSURFACE, kWidth, kHeight, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
    }

    void TearDown() override {
        _cast.reset();
        _paint.reset();
        _manager.reset();
        SDL_Quit();
    }

    // One frame as the animation manager runs it: animate, collect the cast's queued areas and
    // the dirty members' areas, mark the members under them, paint and release removed
    // members. Returns the areas painted.
    std::vector<Rectangle> RunFrame(unsigned time, bool doubleBuffered = false) {
        _cast->Animate(time, false, 0);
        _cast->AddCursorDirty();
        for (Rectangle* rect : _cast->GetDirtyRects()) {
            Offer(new Rectangle(rect));
        }
        for (CastMember* member : _cast->GetCastMembers()) {
            if (!member->IsDirty() || member->DirtyAreaTaken()) {
                continue;
            }
            member->SetDirtyAreaTaken(true);
            Rectangle* area = member->GetDirtyRect();
            if (!area->OnScreen()) {
                continue;
            }
            if (doubleBuffered) {
                auto* again = new Rectangle(area);
                if (!_cast->AddDirtyRect(again)) {
                    delete again;
                }
            }
            Offer(new Rectangle(area));
        }
        _cast->ClearDirtyRects(!doubleBuffered);
        for (Rectangle* rect : _paint->GetDirtyRects()) {
            _cast->MarkMoreDirty(rect);
        }
        for (Rectangle* rect : _paint->GetDirtyRects()) {
            _cast->PaintBackground(_paint.get(), rect);
        }
        _cast->Paint(_paint.get(), false);
        std::vector<Rectangle> painted;
        for (Rectangle* rect : _paint->GetDirtyRects()) {
            painted.push_back(*rect);
        }
        _paint->ClearDirtyRects();
        _cast->EndAnimationCycle();
        return painted;
    }

    Color PixelAt(int x, int y) {
        _paint->Lock();
        Color color = _paint->GetPixel(x, y);
        _paint->Unlock();
        return color;
    }

    // Whether any painted area covers the point.
    static bool Covers(const std::vector<Rectangle>& areas, int x, int y) {
        for (const Rectangle& area : areas) {
            if (area.Contains(x, y)) {
                return true;
            }
        }
        return false;
    }

    // Press, drag by (dx, dy) after ms milliseconds of ticks, release there.
    void DragAndRelease(int x, int y, int dx, int dy, Uint32 ms) {
        _cast->MouseDown(x, y, 1);
        _cast->MouseDrag(x + dx, y + dy);
        _clock.Advance(ms);
        _cast->MouseUp(x + dx, y + dy, 1);
    }

    TestClock _clock{10000};
    std::unique_ptr<AnimationManager> _manager;
    std::unique_ptr<Cast> _cast;
    std::unique_ptr<Canvas> _paint;

private:
    void Offer(Rectangle* rect) {
        if (!_paint->AddDirtyRect(rect)) {
            delete rect;
        }
    }
};

inline bool SameColor(const Color& a, const Color& b) {
    return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
}
