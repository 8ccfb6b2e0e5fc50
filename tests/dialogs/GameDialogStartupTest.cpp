/*
 * Starts a whole framework game through Application::Execute and checks that the dialog look the
 * game builds in SetDialogAttributes is used to draw a real dialog. The game's DoIt counts frames:
 * frame 1 creates and shows the dialog, frame 3 samples the screen and deletes it, and frame 5
 * quits. The results are kept in the game's fields, so the test reads them only after Execute
 * returns. Afterwards the framework's exit checks run and the debug log is searched for errors and
 * for objects that were never cleaned up.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "../shell/ShellFixture.h"
#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberDialog.h"
#include "DialogAttributes.h"
#include "DialogItem.h"
#include "Font.h"
#include "Framework.h"
#include "TestFolders.h"

namespace {

// A game that builds its dialog look when the framework asks for it, at start-up, from the
// framework's own dialog font, and shows a dialog with it on the first frames.
class GameWithDialogs : public Framework {
public:
    void SetDialogAttributes() override {
        Font* font = GetFrameworkFont(kDialogFont);
        attributes = std::make_unique<DialogAttributes>(font, font, GetSWPixelFormat());
        attributes->InitColors(Color(255, 255, 0), Color(0, 0, 0), Color(0, 255, 0),
                               Color(0, 0, 255), Color(0, 0, 0));
        attributes->InitOtherAttributes(3, 0);
        // Recorded for the test, since a missing or closed dialog font would leave the dialog
        // without text.
        fontReady = font && font->IsOpen();
    }

    void DoIt() override {
        // The base frame runs first, so on frame 1 the cast already exists and the dialog is shown
        // on a frame that has been set up.
        Framework::DoIt();
        ++frames;
        Cast* cast = GetAnimationManager()->GetCast();
        if (frames == 1) {
            dialog = new CastMemberDialog(cast, 1, attributes.get(), nullptr);
            text = dialog->AddText("Ready?", 10, 10);
            shown = dialog->Show(0, 0, 100, 100, false);
        } else if (frames == 3) {
            SDL_Surface* screen = SDL_GetVideoSurface();
            // Sampled on frame 3, which leaves two frames after the show for the dialog to be
            // painted.
            border = Pixel(screen, 100, 105);
            textLit = LitPixels(screen, text);
            dialog->DetachDialog();
            // Deletion goes through the cast, so the dialog is removed safely while the cast still
            // holds it. Frames 4 and 5 then run with no dialog.
            cast->SafeDelete(dialog);
        } else if (frames >= 5) {
            Application::Quit(0);
        }
    }

    static Uint32 Pixel(SDL_Surface* screen, int x, int y) {
        SDL_LockSurface(screen);
        // Reads the screen as 32-bit pixels: a row holds pitch / 4 of them, so the pixel at x, y
        // is at y * pitch / 4 + x.
        const Uint32 pixel = static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x];
        SDL_UnlockSurface(screen);
        return pixel;
    }
    int LitPixels(SDL_Surface* screen, DialogItem* item) {
        int lit = 0;
        for (int y = 0; y < item->GetTextSize().h; ++y) {
            for (int x = 0; x < item->GetTextSize().w; ++x) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(Pixel(screen, item->GetScreenX() + x, item->GetScreenY() + y),
                           screen->format, &r, &g, &b);
                // Counts pixels with strong red and green and little blue, that is yellow, inside
                // the text's box on screen.
                lit += (r > 128 && g > 128 && b < 64) ? 1 : 0;
            }
        }
        return lit;
    }

    std::unique_ptr<DialogAttributes> attributes;
    CastMemberDialog* dialog = nullptr;
    DialogItem* text = nullptr;
    bool fontReady = false;
    bool shown = false;
    int frames = 0;
    Uint32 border = 0;
    int textLit = 0;
};

TEST(GameDialogStartup, TheGamesDialogLookIsBuiltAtStartUpAndDrawsItsDialogs) {
    ASSERT_TRUE(ShellFiles::WriteGameFolder());
    // Read before running so that the debug log can still be found after the game has finished.
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new GameWithDialogs();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_TRUE(game->fontReady);
    EXPECT_TRUE(game->shown);
    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(game->border, screen->format, &r, &g, &b);
    EXPECT_EQ(g, 255) << "the outer border in the attributes' colour";
    EXPECT_GT(game->textLit, 10) << "the text in the attributes' text colour";
    // The game is deleted before ExitChecks, so anything it created and never freed is reported in
    // the log that is read next.
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(ShellFiles::Contains(log, "***ERROR***")) << log;
    EXPECT_FALSE(ShellFiles::Contains(log, "Object Not Cleaned UP")) << log;
}

}  // namespace
