#pragma once

#include <SDL.h>

#include <string>

#include "Color.h"
#include "Debug.h"

class Font;
class Image;

// The shared look that a program hands to many dialogs: fonts, colours, images, the border
// width and the text-shadow depth.
class DialogAttributes : public Debug {
public:
    DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* pixelFormat);
    DialogAttributes(const DialogAttributes&) = delete;
    DialogAttributes& operator=(const DialogAttributes&) = delete;
    ~DialogAttributes() override;

    virtual void DestroyImages();
    // Loads the six images (an empty name gives none); the attributes own them.
    virtual void InitImages(const std::string& background, const std::string& firstButton,
                            const std::string& secondButton, const std::string& radio,
                            const std::string& checkBox, const std::string& icon);
    // Stores the six images; they stay with the caller.
    virtual void InitImages(Image* background, Image* firstButton, Image* secondButton,
                            Image* radio, Image* checkBox, Image* icon);
    virtual void InitBackImage(const std::string& name);
    virtual void InitBackImage(Image* image);
    // Text, text shadow, outer border, inner border and a fifth colour kept for the program.
    virtual void InitColors(const Color& text, const Color& textShadow, const Color& outerBorder,
                            const Color& innerBorder, const Color& fifth);
    virtual void InitOtherAttributes(int borderWidth, int shadowDepth);
    // A new image loaded from the file, or null for an empty name.
    virtual Image* NewImage(const std::string& name);

    Font* _textFont;
    Font* _titleFont;
    SDL_PixelFormat* _pixelFormat;
    Image* _backImage = nullptr;
    Image* _firstButtonImage = nullptr;
    Image* _secondButtonImage = nullptr;
    Image* _radioImage = nullptr;
    Image* _checkBoxImage = nullptr;
    Image* _iconImage = nullptr;
    Color _colors[5];
    bool _ownsBackImage = false;
    int _borderWidth = 1;
    int _shadowDepth = 0;
    bool _ownsImages = false;

private:
    // Frees the background when it is owned, through whichever path loaded it.
    void ReleaseBackImage();
    // Frees the five other images when InitImages (names) loaded them.
    void ReleaseOwnedImages();

    bool _backImageOwned = false;
};
