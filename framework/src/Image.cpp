/*
 * Shows one cell of a frame sheet (ImageResource) through a frame canvas. Init asks the sheet for
 * a new frame canvas and sizes both rectangles to it. The image deletes the sheet only when it is
 * not a cast-member copy and the sheet allows image deletion. It deletes the canvas only when it
 * owns it and the canvas is not the sheet itself. Frame changes, mirroring and per-pixel alpha all
 * re-cut the cell through CutCurrentCell.
 */
#include "Image.h"

#include <cstdint>

#include "Canvas.h"
#include "ImageResource.h"

namespace {

const char* const kSource = "framework/src/Image";

// The number only labels log lines.
int PointerValue(const void* pointer) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(pointer));
}

// A null sheet gives an empty name, so the debug label can still be built.
std::string FullNameOf(const ImageResource* sheet) {
    return sheet ? sheet->GetFullName() : std::string();
}

}  // namespace

// The one-cell sheet is marked deletable by its images, so this image owns it. When the sheet
// fails it is deleted here and Init is skipped.
Image::Image(const std::string& name, SDL_PixelFormat* format) : Debug("Image-1-" + name) {
    DebugVar(1, "Constructor");
    auto* sheet = new ImageResource(name, 1, 1, format, true);
    sheet->AllowImageDelete(true);
    if (sheet->IsValid()) {
        Init(sheet, 0, 0);
        DebugVar(2, "Leaving Constructor");
        return;
    }
    delete sheet;
    DebugSet(kSource, __LINE__);
    DebugVar(-1, "Image Init Failed - %s", name.c_str());
}

Image::Image(const Image& other) : Debug("Image-Copy-" + FullNameOf(other._resource)) {
    // Init clears _castMemberCopy, so the flag is set after it.
    Init(other._resource, other._column, other._row);
    // The sheet stays with the image it was copied from: two owners would delete it twice.
    _castMemberCopy = true;
}

// With allowDelete the destructor deletes the sheet, unless the image is marked a cast-member
// copy.
Image::Image(ImageResource* sheet, int column, int row, bool allowDelete)
    : Debug("Image-IR-" + FullNameOf(sheet)) {
    Init(sheet, column, row);
    if (allowDelete && sheet) {
        sheet->AllowImageDelete(true);
    }
    DebugVar(1, "Constructor");
    if (!sheet) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Image made without a frame sheet");
    }
}

// The destination keeps the size but moves to the origin. With rect (10,20,30,40), Blit at (5,5)
// draws that region at (5,5).
Image::Image(Canvas* canvas, const Rectangle& rect)
    : Debug("Image-Canvas"), _canvas(canvas), _srcRect(rect), _destRect(rect), _ownsCanvas(true) {
    _destRect.SetPoint(0, 0);
}

Image::~Image() {
    DebugVar(1, "Destructor");
    // The canvas goes first: ReleaseCanvas compares it with the sheet, which must still be set.
    ReleaseCanvas();
    if (_resource && !_castMemberCopy && _resource->AllowImageDelete()) {
        // A failing delete is logged rather than let out of the destructor.
        try {
            delete _resource;
        } catch (...) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "WARNING: Caught Exception trying to delete ImageResource %d",
                     PointerValue(_resource));
        }
    }
    _resource = nullptr;
}

void Image::ReleaseCanvas() {
    // The frame canvas of a single-cell ordinary sheet is the sheet itself: never deleted here.
    if (_ownsCanvas && _canvas && _canvas != _resource) {
        try {
            delete _canvas;
        } catch (...) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "WARNING: Caught Exception trying to delete Canvas %d",
                     PointerValue(_canvas));
        }
    }
    _canvas = nullptr;
    _ownsCanvas = false;
}

void Image::Init(ImageResource* sheet, int column, int row) {
    DebugVar(1, "Init ImageResource = %d, column = %d, row = %d", PointerValue(sheet), column, row);
    // A re-Init first deletes any frame canvas the image owns, before the pointer is overwritten.
    ReleaseCanvas();
    _resource = sheet;
    _canvas = sheet ? sheet->GetNewFrame(column, row) : nullptr;
    _column = column;
    _row = row;
    _mirrorH = false;
    _mirrorV = false;
    _castMemberCopy = false;
    // When the sheet keeps its canvas, the frame canvas is the sheet itself and is never deleted
    // here.
    _ownsCanvas = _canvas && sheet->DeleteCanvas();
    if (_canvas) {
        _srcRect.Set(0, 0, _canvas->GetW(), _canvas->GetH());
    } else {
        _srcRect.SetEmpty();
    }
    _destRect = _srcRect;
    DebugVar(2, "Leaving Init");
}

// Only the pointer changes: the ownership flag and the rectangles keep their values.
void Image::SetCanvas(Canvas* canvas) {
    DebugVar(2, "SetCanvas - canvas = %d", PointerValue(canvas));
    _canvas = canvas;
}

// Re-divides the sheet. The current frame canvas is not re-cut.
void Image::SetFrames(int columns, int rows) {
    if (_resource) {
        _resource->InitResource(columns, rows);
    }
}

// The destructor then leaves the sheet alone.
void Image::MarkAsCastMemberCopy() {
    _castMemberCopy = true;
}

// Callers may change the returned rectangle; Blit reads it.
Rectangle& Image::SrcRect() {
    DebugRect(2, "SrcRect", _srcRect);
    return _srcRect;
}

Rectangle& Image::DestRect() {
    DebugRect(2, "DestRect", _destRect);
    return _destRect;
}

bool Image::Blit(Canvas* canvas, int x, int y) {
    DebugVar(2, "Blit - canvas = %d, x = %d, y = %d", PointerValue(canvas), x, y);
    if (!_canvas || !canvas) {
        return false;
    }
    // Copies keep the offset from piling up in _destRect across calls. SDL_BlitSurface may also
    // clip its destination rectangle. For example, dest (0,0,w,h) blitted at (5,7) lands at
    // (5,7,w,h).
    Rectangle from(_srcRect);
    Rectangle to(_destRect);
    to.Offset(x, y);
    return canvas->Blit(&to, _canvas, &from);
}

bool Image::Blit(SDL_Surface* surface, int x, int y) {
    DebugVar(2, "Blit - toSurface = %d, x = %d, y = %d", PointerValue(surface), x, y);
    if (!_canvas || !_canvas->GetSurface() || !surface) {
        return false;
    }
    Rectangle from(_srcRect);
    Rectangle to(_destRect);
    to.Offset(x, y);
    // SDL_BlitSurface returns 0 on success.
    return SDL_BlitSurface(_canvas->GetSurface(), from.SdlRect(), surface, to.SdlRect()) == 0;
}

bool Image::BlitInto(Image* image, int x, int y) {
    if (!_canvas || !image || !image->GetCanvas()) {
        return false;
    }
    const int right = x + image->GetSurfaceW();
    const int bottom = y + image->GetSurfaceH();
    // An overhang is only logged, and only the width one when both overhang. The blit still runs.
    if (right > _canvas->GetW()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", right, _canvas->GetW());
    } else if (bottom > _canvas->GetH()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", bottom, _canvas->GetH());
    }
    return _canvas->Blit(image->GetCanvas(), x, y);
}

int Image::GetFrameW() {
    const int columns = GetNumFrames();
    // A 300-wide image with 3 columns gives 100. With no sheet or canvas the count is 0, which
    // gives 0 instead of a division by zero.
    return columns > 0 ? GetW() / columns : 0;
}

int Image::GetFrameH() {
    const int rows = GetNumRows();
    return rows > 0 ? GetH() / rows : 0;
}

int Image::GetSurfaceW() {
    const int w = _canvas ? _canvas->GetW() : 0;
    DebugVar(3, "GetSurfaceW = %d", w);
    return w;
}

int Image::GetSurfaceH() {
    const int h = _canvas ? _canvas->GetH() : 0;
    DebugVar(3, "GetSurfaceH = %d", h);
    return h;
}

bool Image::UseTransparency(bool transparent, bool rle) {
    DebugVar(3, "UseTransparency %d", transparent);
    return _canvas && _canvas->UseTransparency(transparent, rle);
}

bool Image::UseTransparency(const Color& color, bool rle) {
    DebugVar(3, "UseTransparency colour");
    return _canvas && _canvas->UseTransparency(color, rle);
}

void Image::SetAlpha(int alpha) {
    DebugVar(3, "SetAlpha");
    if (!_canvas) {
        return;
    }
    // For per-pixel sheets the factor is applied while the cell is copied, so the cell is cut
    // again. Other sheets take the surface alpha directly.
    if (_resource && _resource->IsPerPixelFormat()) {
        // The factor applies while a cell is copied, so the cell is copied afresh.
        _canvas->SetPerPixelAlpha(alpha);
        CutCurrentCell();
    } else {
        _canvas->SetAlpha(alpha);
    }
}

void Image::SetFrame(int column, int row) {
    DebugVar(2, "SetFrame - column = %d, row = %d", column, row);
    // Without a canvas the requested cell is not even stored.
    if (!_canvas) {
        return;
    }
    _column = column;
    _row = row;
    CutCurrentCell();
}

void Image::ResetFrame() {
    DebugVar(2, "Reset Frame");
    CutCurrentCell();
}

// CutCurrentCell may reset the stored cell to 0,0 for a single-cell ordinary image.
bool Image::IsCurrentFrame(int column, int row) const {
    return column == _column && row == _row;
}

void Image::MirrorHorizontal(bool mirror) {
    // The cell is cut again only when the setting actually changes.
    if (mirror != _mirrorH) {
        _mirrorH = mirror;
        CutCurrentCell();
    }
}

void Image::MirrorVertical(bool mirror) {
    if (mirror != _mirrorV) {
        _mirrorV = mirror;
        CutCurrentCell();
    }
}

void Image::NextFrame() {
    DebugVar(2, "NextFrame");
    if (!_resource || !_canvas) {
        return;
    }
    // The sheet cuts the next cell unmirrored; a mirrored image cuts it again as it shows it.
    if (_resource->NextFrame(_canvas, _column, _row) && (_mirrorH || _mirrorV)) {
        CutCurrentCell();
    }
}

int Image::GetNumFrames() {
    return _canvas && _resource ? _resource->GetNumFrames() : 0;
}

int Image::GetNumRows() {
    return _canvas && _resource ? _resource->GetNumRows() : 0;
}

// Covers three cases. A mirrored image still showing the sheet first moves to a canvas of its own.
// An unmirrored image that owns a canvas of a single-cell ordinary sheet copies the plain cell.
// Every other image lets the sheet cut the cell with the mirror flags.
void Image::CutCurrentCell() {
    if (!_resource || !_canvas) {
        return;
    }
    const bool mirrored = _mirrorH || _mirrorV;
    // If no canvas of its own can be made, nothing changes and the sheet is left untouched.
    if (mirrored && _canvas == _resource && !TakeOwnFrameCanvas()) {
        return;
    }
    if (!mirrored && _ownsCanvas && !_resource->DeleteCanvas()) {
        // A single-cell ordinary image keeps the canvas it took for mirroring; the sheet only
        // cuts mirrored copies of such a cell, so the plain picture is copied here.
        _column = 0;
        _row = 0;
        _resource->CopyFrameNoMirror(Rectangle(0, 0, static_cast<Sint16>(_resource->GetFrameW()),
                                               static_cast<Sint16>(_resource->GetFrameH())),
                                     _canvas);
        return;
    }
    // The ordinary path: the sheet copies cell (_column, _row) into the frame canvas, mirrored as
    // flagged.
    _resource->SetFrame(_canvas, _column, _row, _mirrorH, _mirrorV);
}

// A single-cell ordinary image shows the sheet itself; mirroring it must not touch the shared
// picture, so it moves to a canvas of its own, keeping the key and alpha it gave the sheet.
bool Image::TakeOwnFrameCanvas() {
    SDL_Surface* picture = _resource->GetSurface();
    if (!picture) {
        return false;
    }
    // The new canvas has the same size and pixel format as the sheet's picture.
    auto* own = new Canvas(picture->w, picture->h, picture->format);
    if (!own->GetSurface()) {
        delete own;
        return false;
    }
    if (picture->flags & SDL_SRCCOLORKEY) {
        own->UseTransparency(_resource->GetColorKey(), false);
    }
    // Alpha is copied only when the sheet is not fully opaque (255).
    if (_resource->GetAlpha() != 255) {
        own->SetAlpha(_resource->GetAlpha());
    }
    // The old canvas was the sheet, so it is replaced without being deleted.
    _canvas = own;
    _ownsCanvas = true;
    return true;
}
