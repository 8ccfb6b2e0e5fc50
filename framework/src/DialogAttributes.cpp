/*
 * Holds the fonts, colours, border values and six images that dialogs share, and tracks which
 * images it must free. Ownership of the background is kept in _backImageOwned and ownership of the
 * other five images in _ownsImages. Only the load-by-name paths set those flags, so images handed
 * in as pointers stay the caller's. Every image setter first releases the previous set, and the
 * destructor releases both groups.
 */
#include "DialogAttributes.h"

#include "Image.h"

// Defaults in InitColors order: white text, black shadow, white outer border, black inner border,
// black fifth colour.
DialogAttributes::DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* pixelFormat)
    : Debug("Dialog Attributes"),
      _textFont(textFont),
      _titleFont(titleFont),
      _pixelFormat(pixelFormat),
      _colors{Color(255, 255, 255), Color(0, 0, 0), Color(255, 255, 255), Color(0, 0, 0),
              Color(0, 0, 0)} {}

DialogAttributes::~DialogAttributes() {
    ReleaseBackImage();
    ReleaseOwnedImages();
}

void DialogAttributes::ReleaseBackImage() {
    if (_backImageOwned) {
        delete _backImage;
    }
    // The pointer and flags are cleared even when nothing was freed, so a caller's image is simply
    // dropped and is never deleted later.
    _backImage = nullptr;
    _backImageOwned = false;
    _ownsBackImage = false;
}

void DialogAttributes::ReleaseOwnedImages() {
    if (_ownsImages) {
        Image** images[] = {&_firstButtonImage, &_secondButtonImage, &_radioImage, &_checkBoxImage,
                            &_iconImage};
        for (Image** image : images) {
            // An empty name left a slot null, which delete accepts.
            delete *image;
        }
    }
    _firstButtonImage = _secondButtonImage = _radioImage = _checkBoxImage = _iconImage = nullptr;
    _ownsImages = false;
}

void DialogAttributes::DestroyImages() {
    // Deleted whoever holds them: the flags are cleared so that nothing is freed again.
    _backImageOwned = true;
    // Forcing the flags makes the helpers delete even images handed in by pointer, so those
    // callers must not free them afterwards.
    ReleaseBackImage();
    _ownsImages = true;
    ReleaseOwnedImages();
}

void DialogAttributes::InitImages(const std::string& background, const std::string& firstButton,
                                  const std::string& secondButton, const std::string& radio,
                                  const std::string& checkBox, const std::string& icon) {
    // Releasing first keeps a second call from leaking the images of the first.
    ReleaseBackImage();
    ReleaseOwnedImages();
    _backImage = NewImage(background);
    _backImageOwned = true;
    _firstButtonImage = NewImage(firstButton);
    _secondButtonImage = NewImage(secondButton);
    _radioImage = NewImage(radio);
    _checkBoxImage = NewImage(checkBox);
    _iconImage = NewImage(icon);
    _ownsImages = true;
}

void DialogAttributes::InitImages(Image* background, Image* firstButton, Image* secondButton,
                                  Image* radio, Image* checkBox, Image* icon) {
    ReleaseBackImage();
    ReleaseOwnedImages();
    _backImage = background;
    _firstButtonImage = firstButton;
    _secondButtonImage = secondButton;
    _radioImage = radio;
    _checkBoxImage = checkBox;
    // The release calls left both ownership flags false, so these pointers are freed by the
    // attributes only if DestroyImages runs.
    _iconImage = icon;
}

void DialogAttributes::InitBackImage(const std::string& name) {
    ReleaseBackImage();
    _backImage = NewImage(name);
    _backImageOwned = true;
    _ownsBackImage = true;
}

void DialogAttributes::InitBackImage(Image* image) {
    ReleaseBackImage();
    _backImage = image;
}

void DialogAttributes::InitColors(const Color& text, const Color& textShadow,
                                  const Color& outerBorder, const Color& innerBorder,
                                  const Color& fifth) {
    _colors[0] = text;
    _colors[1] = textShadow;
    _colors[2] = outerBorder;
    _colors[3] = innerBorder;
    _colors[4] = fifth;
}

void DialogAttributes::InitOtherAttributes(int borderWidth, int shadowDepth) {
    _borderWidth = borderWidth;
    _shadowDepth = shadowDepth;
}

Image* DialogAttributes::NewImage(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    return new Image(name);
}
