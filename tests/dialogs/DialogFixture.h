#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMemberDialog.h"
#include "DialogAttachListener.h"
#include "DialogItem.h"
#include "DialogListener.h"
#include "Font.h"
#include "Image.h"
#include "TestClock.h"

// Everything a dialog tells its owner and everything its cast tells the attach listener.
class DialogRecorder : public DialogListener, public DialogAttachListener {
public:
    struct Report {
        std::string what;
        int dialogId;
        int itemId;
        int value;
        bool state;
    };
    void DialogTimesUp(int dialogId) override { reports.push_back({"timesUp", dialogId, 0, 0, 0}); }
    void DialogButtonClicked(int dialogId, int itemId, int button) override {
        reports.push_back({"clicked", dialogId, itemId, button, false});
    }
    void DialogItemSet(int dialogId, int itemId, int value, bool state) override {
        reports.push_back({"itemSet", dialogId, itemId, value, state});
    }
    void DialogDetached(int dialogId) override {
        reports.push_back({"detached", dialogId, 0, 0, false});
    }
    void DialogAttached(CastMemberDialog*, int dialogId, bool over) override {
        attach.push_back({"attached", dialogId, 0, over ? 1 : 0, over});
    }
    void DialogDetached(CastMemberDialog*, int dialogId, bool over) override {
        attach.push_back({"detached", dialogId, 0, over ? 1 : 0, over});
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Report& r : reports) {
            n += r.what == what ? 1 : 0;
        }
        return n;
    }

    std::vector<Report> reports;
    std::vector<Report> attach;
};

// A dialog that also records what it reports to itself, as a derived dialog would see it.
class RecordingDialog : public CastMemberDialog {
public:
    RecordingDialog(Cast* cast, int id, DialogListener* listener)
        : CastMemberDialog(cast, id, nullptr, listener) {}
    void DialogButtonClicked(int, int itemId, int button) override {
        own.push_back({"clicked", GetID(), itemId, button, false});
    }
    void DialogTimesUp(int) override { own.push_back({"timesUp", GetID(), 0, 0, false}); }
    std::vector<DialogRecorder::Report> own;
};

// An 800x600x32 screen under the dummy driver, a manager over it (its default cast is current),
// the real frame loop on the test clock, a DejaVu font and images drawn by the test.
class DialogTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        _screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(_screen, nullptr) << SDL_GetError();
        _manager = std::make_unique<AnimationManager>(nullptr, _screen, false);
        _cast = _manager->GetCast();
        _cast->SetDialogAttachListener(&_recorder);
        _font = std::make_unique<Font>(std::string(ARVO_TEST_FONT_DIR) + "/DejaVuSans.ttf", 14);
        ASSERT_TRUE(_font->IsOpen());
        Frame();
    }

    void TearDown() override {
        _dialogs.clear();
        _manager.reset();
        _images.clear();
        _font.reset();
        TTF_Quit();
        SDL_Quit();
    }

    void Frame(Uint32 ms = 20) {
        _clock.Advance(ms);
        _manager->DoIt();
    }
    // Frames until the given game time has passed, ms at a time.
    void Run(Uint32 total, Uint32 ms = 20) {
        for (Uint32 done = 0; done < total; done += ms) {
            Frame(ms);
        }
    }
    // A press and release, delivered by the next frame.
    void Click(int x, int y) {
        _manager->MouseDown(x, y, 1);
        _manager->MouseUp(x, y, 1);
        Frame();
    }
    void Key(SDLKey key, Uint16 unicode = 0) {
        _manager->KeyDown(key, KMOD_NONE, unicode);
        _manager->KeyUp(key, KMOD_NONE, unicode);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            Key(letter ? static_cast<SDLKey>(c | 0x20) : static_cast<SDLKey>(c),
                static_cast<Uint16>(static_cast<unsigned char>(c)));
        }
    }

    // A strip of frames, each frame w x h filled with its colour; the top-left pixel is the
    // colour key the dialog gives its images.
    Image* Strip(int w, int h, const std::vector<Color>& frames) {
        const int count = static_cast<int>(frames.size());
        auto* canvas = new Canvas(w * count, h, _screen->format);
        for (int i = 0; i < count; ++i) {
            canvas->FillRect(Rectangle(static_cast<Sint16>(i * w), 0, static_cast<Sint16>(w),
                                       static_cast<Sint16>(h)),
                             frames[i]);
        }
        canvas->Lock();
        canvas->SetPixel(0, 0, Color(255, 0, 255));
        canvas->Unlock();
        _images.emplace_back(new Image(
            canvas, Rectangle(0, 0, static_cast<Sint16>(w * count), static_cast<Sint16>(h))));
        return _images.back().get();
    }
    Image* ButtonImage(int w, int h, const Color& normal) {
        return Strip(w, h, {normal, Color(0, 0, 200), Color(0, 200, 0), Color(90, 90, 90)});
    }

    RecordingDialog* NewDialog(int id = 7) {
        auto* dialog = new RecordingDialog(_cast, id, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        return dialog;
    }

    std::string Rgb(int x, int y) {
        const Color c = _manager->GetPixel(x, y);
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
               std::to_string(c.GetB());
    }
    static std::string Rgb(const Color& c) {
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
               std::to_string(c.GetB());
    }

    // Dialogs are deleted through their cast, as owners do.
    struct Deleter {
        Cast* cast;
        void operator()(CastMemberDialog* dialog) const { cast->SafeDelete(dialog); }
    };

    TestClock _clock{10000};
    SDL_Surface* _screen = nullptr;
    std::unique_ptr<AnimationManager> _manager;
    Cast* _cast = nullptr;
    DialogRecorder _recorder;
    std::unique_ptr<Font> _font;
    std::vector<std::unique_ptr<Image>> _images;
    std::vector<std::unique_ptr<CastMemberDialog, Deleter>> _dialogs;
};
