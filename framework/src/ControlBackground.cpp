/*
 * Reads a dialog's look from its section: a whole picture, a tile sheet cut into columns and rows,
 * dim alpha, header and footer heights, fade times and a drop shadow. AddTo passes only the shadow
 * and the fade times to the dialog. The other values are read back through the getters. Load
 * succeeds when either image loads.
 */
#include "ControlBackground.h"

#include "CastMemberDialog.h"
#include "Image.h"

ControlBackground::ControlBackground() : Control(kBackground) {}

ControlBackground::~ControlBackground() {
    delete _image;
    delete _tileImage;
}

bool ControlBackground::Load(ConfigFile* config, const std::string& section) {
    if (!Control::Load(config, section)) {
        return false;
    }
    _perPixel = ReadBool(config, section, "perpixel", false);
    _image = NewImage(config, _image, section, "img", _perPixel, 1, 1);
    _dimAlpha = ReadInt(config, section, "dimalpha", 160);
    _shadow = config->ValueAsPoint(section, "shadow", FrPoint(7, 7));
    _shadowColor = config->ValueAsColor(section, "shadowcol", Color(0, 0, 0, 255));
    // "fadetime" sets both; the specific keys override it unless they are -1.
    _fadeTime = ReadInt(config, section, "fadetime", -1);
    // Example: fadetime 300 with fadeintime 100 gives 100 in and 300 out. With none of the keys
    // set, both stay -1.
    _fadeInTime = _fadeOutTime = _fadeTime;
    const int fadeIn = ReadInt(config, section, "fadeintime", -1);
    const int fadeOut = ReadInt(config, section, "fadeouttime", -1);
    if (fadeIn != -1) {
        _fadeInTime = fadeIn;
    }
    if (fadeOut != -1) {
        _fadeOutTime = fadeOut;
    }
    _tileCols = ReadInt(config, section, "tilecols", 3);
    _tileRows = ReadInt(config, section, "tilerows", 3);
    _headerHeight = ReadInt(config, section, "headerheight", 1);
    _footerHeight = ReadInt(config, section, "footerheight", 0);
    // Counts below 1 are reported and both are set to 1 before the sheet is cut, so NewImage never
    // gets a zero grid.
    if (_tileCols < 1 || _tileRows < 1) {
        ReportError(__LINE__, "tilecols >= 1 && tilerows >= 1", section);
        _tileCols = _tileRows = 1;
    }
    _tileImage =
        NewImage(config, _tileImage, section, "tileimage", _perPixel, _tileCols, _tileRows);
    return _image || _tileImage;
}

void ControlBackground::AddTo(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    dialog->SetDropShadow(_shadow.x, _shadow.y, _shadowColor, 64);
    dialog->SetFadeInTime(_fadeInTime);
    dialog->SetFadeOutTime(_fadeOutTime);
}

// Width prefers the whole picture and height prefers the tile sheet. Each falls back to the other
// image, and is 0 when neither loaded.
int ControlBackground::GetW() {
    if (_image) {
        return _image->GetW();
    }
    return _tileImage ? _tileImage->GetW() : 0;
}

int ControlBackground::GetH() {
    if (_tileImage) {
        return _tileImage->GetH();
    }
    return _image ? _image->GetH() : 0;
}
