#pragma once

#include "Color.h"
#include "Control.h"
#include "FrPoint.h"

// The look of a configured dialog: its picture or the tile sheet its frame is painted from, the
// header and footer heights, the dim alpha, the fade times and the drop shadow. It adds no item.
class ControlBackground : public Control {
public:
    ControlBackground();
    ~ControlBackground() override;

    using Control::AddTo;
    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;

    Image* GetImage() { return _image; }
    // Cut into GetTileCols() x GetTileRows() frames.
    Image* GetTileImage() { return _tileImage; }
    int GetTileCols() const { return _tileCols; }
    int GetTileRows() const { return _tileRows; }
    int GetDimAlpha() const { return _dimAlpha; }
    int GetHeaderHeight() const { return _headerHeight; }
    int GetFooterHeight() const { return _footerHeight; }
    int GetFadeInTime() const { return _fadeInTime; }
    int GetFadeOutTime() const { return _fadeOutTime; }

private:
    bool _perPixel = false;
    Image* _image = nullptr;
    Image* _tileImage = nullptr;
    int _dimAlpha = 160;
    int _headerHeight = 1;
    int _footerHeight = 0;
    int _fadeTime = -1;
    int _fadeInTime = -1;
    int _fadeOutTime = -1;
    FrPoint _shadow{7, 7};
    Color _shadowColor{0, 0, 0, 255};
    int _tileRows = 3;
    int _tileCols = 3;
};
