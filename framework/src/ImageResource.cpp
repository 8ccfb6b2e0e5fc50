/*
 * Holds a frame sheet as a Canvas whose picture is cut into a grid of equal cells. Each
 * constructor gets a surface by loading a file, making a blank one or copying another sheet, then
 * calls InitResource, which derives the cell size and sets _valid; every later call returns early
 * while _valid is false. GetNewFrame, SetFrame and NextFrame cut a cell into a separate frame
 * canvas, by a blit or through CopyFrame. A single-cell ordinary sheet is its own frame canvas
 * instead. CopyIntoGrid and BlitInto draw an image back onto the sheet.
 */
#include "ImageResource.h"

#include <climits>
#include <cstdint>

#include "Image.h"

namespace {

const char* const kSource = "framework/src/ImageResource";

// Pointers appear in trace lines as the numbers the log format expects.
int PointerValue(const void* pointer) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(pointer));
}

// One side of a blank sheet; -1 (refused by the canvas) when the counts or sizes make no
// picture or one too large for SDL's 16-bit rectangles.
int BlankSide(int count, int size) {
    // The product is taken in long long so large counts cannot overflow int: 4 cells of 100 gives
    // 400, but 1000 cells of 40 gives 40000, past SHRT_MAX (32767), so -1.
    const long long side = static_cast<long long>(count) * size;
    return count < 1 || size < 1 || side > SHRT_MAX ? -1 : static_cast<int>(side);
}

int CellCount(int columns, int rows) {
    const long long cells = static_cast<long long>(columns) * rows;
    // A grid whose cell count does not fit an int, such as 65536 x 65536, records 0 cells, which
    // never counts as a single cell.
    return cells > INT_MAX || cells < INT_MIN ? 0 : static_cast<int>(cells);
}

// A surface of the source's size in the default format, or the source's own format before a
// default is known; null without a source picture.
SDL_Surface* BlankLike(const SDL_Surface* source) {
    if (!source) {
        return nullptr;
    }
    // The default format is preferred so the copy matches the screen; the source's format is used
    // only while no default is set.
    const SDL_PixelFormat* format =
        Canvas::GetDefaultPixelFormat() ? Canvas::GetDefaultPixelFormat() : source->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, format->BitsPerPixel,
                                format->Rmask, format->Gmask, format->Bmask, format->Amask);
}

}  // namespace

ImageResource::ImageResource(const std::string& name, int columns, int rows,
                             SDL_PixelFormat* format, bool transparent)
    : Canvas(name, format), _format(format) {
    SetName("ImageResource-" + name + "-" + std::to_string(columns) + "-" + std::to_string(rows));
    DebugVar(1, "Constructor-1");
    // A per-pixel sheet relies on its alpha channel, so it is never marked transparent whatever
    // the caller asks.
    _transparent = transparent && !IsPerPixelFormat();
    // Images showing this sheet do not delete it unless AllowImageDelete(true) is called later.
    AllowImageDelete(false);
    InitResource(columns, rows);
    DebugVar(1, "Leaving Constructor-1");
}

ImageResource::ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format)
    : Canvas(BlankSide(columns, frameW), BlankSide(rows, frameH), format), _format(format) {
    SetName("ImageResource-Blank-" + std::to_string(columns) + "-" + std::to_string(rows));
    DebugVar(1, "Constructor-2");
    // A -1 side from BlankSide leaves no surface; this is the only report, since InitResource then
    // returns silently.
    if (!_surface) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't make a blank sheet of %d x %d cells of %d x %d pixels", columns, rows,
                 frameW, frameH);
    }
    _transparent = !IsPerPixelFormat();
    AllowImageDelete(false);
    InitResource(columns, rows);
    DebugVar(1, "Leaving Constructor-2");
}

// _format is not copied and stays null, so a copy is never per-pixel even when the source is.
ImageResource::ImageResource(const ImageResource& other) : Canvas(BlankLike(other._surface)) {
    SetName("ImageResource-Copied-" + std::to_string(other._numFrames) + "-" +
            std::to_string(other._numRows));
    _transparent = true;
    AllowImageDelete(false);
    InitResource(other._numFrames, other._numRows);
    // If the blank surface could not be made, InitResource has already left the copy unusable, and
    // the blit is skipped.
    if (_surface) {
        SDL_BlitSurface(other._surface, nullptr, _surface, nullptr);
    }
}

ImageResource::~ImageResource() {
    DebugVar(1, "Destructor");
}

void ImageResource::InitResource(int columns, int rows) {
    DebugVar(1, "InitResource");
    _numFrames = columns;
    _numRows = rows;
    _numCells = CellCount(columns, rows);
    // Sizes and validity are reset before the checks, so a failed re-grid leaves the sheet
    // unusable rather than keeping the old cell sizes.
    _frameW = 0;
    _frameH = 0;
    _valid = false;
    if (columns < 1 || rows < 1) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "A frame sheet needs at least one column and one row, not %d x %d", columns,
                 rows);
        return;
    }
    if (!_surface) {
        return;  // the failed load has been reported
    }
    // Integer division: a 100-pixel-wide picture in 3 columns gets 33-pixel cells, and its last
    // pixel column is never shown; 2 pixels in 3 columns gives 0 and is refused.
    if (_surface->w / columns < 1 || _surface->h / rows < 1) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "A %d x %d picture is too small for %d columns and %d rows", _surface->w,
                 _surface->h, columns, rows);
        return;
    }
    _frameW = _surface->w / columns;
    _frameH = _surface->h / rows;
    // The frame canvas is always filled from its own origin with one whole cell.
    _destRect = {0, 0, static_cast<Uint16>(_frameW), static_cast<Uint16>(_frameH)};
    _valid = true;
    SetSize(std::to_string(_frameW) + ", " + std::to_string(_frameH));
}

bool ImageResource::IsPerPixelFormat() const {
    return _format == PER_PIXEL_FORMAT;
}

bool ImageResource::IsSingleOrdinaryCell() const {
    return _numCells == 1 && !IsPerPixelFormat();
}

Canvas* ImageResource::GetNewFrame(int& column, int& row) {
    DebugVar(1, "GetNewFrame column = %d, row = %d", column, row);
    if (!_valid) {
        return nullptr;
    }
    // The caller receives the sheet itself with the cell forced to (0, 0); DeleteCanvas returns
    // false for exactly this case, so the image must not delete it.
    if (IsSingleOrdinaryCell()) {
        column = 0;
        row = 0;
        return this;
    }
    Canvas* frame = CreateFrameCanvas();
    if (frame) {
        SetFrame(frame, column, row, false, false);
    }
    return frame;
}

// Per-pixel frames keep the sheet's own format (alpha channel included); ordinary frames are
// in the screen's format, ready to be drawn.
Canvas* ImageResource::CreateFrameCanvas() {
    if (!IsPerPixelFormat()) {
        return Canvas::CreateRGBCompatible(SDL_SWSURFACE, _frameW, _frameH);
    }
    auto* frame = new Canvas(_frameW, _frameH, _surface->format);
    if (!frame->GetSurface()) {
        delete frame;
        return nullptr;
    }
    return frame;
}

bool ImageResource::SetFrame(Canvas* frame, int& column, int& row, bool mirrorHorizontally,
                             bool mirrorVertically) {
    DebugVar(1, "SetFrame canvas = %d, column = %d, row = %d %d", PointerValue(frame), column, row,
             IsPerPixelFormat());
    const bool mirrored = mirrorHorizontally || mirrorVertically;
    // A single-cell ordinary sheet is its own frame canvas and already shows the cell.
    if (!_valid || !frame || !frame->GetSurface() || (IsSingleOrdinaryCell() && !mirrored)) {
        column = 0;
        row = 0;
        return false;
    }
    if (frame == this) {
        // Happens when a single-cell sheet shown by an image is re-gridded: copying a cell over
        // the picture it comes from would destroy it.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "SetFrame refused: the frame canvas is the sheet itself");
        column = 0;
        row = 0;
        return false;
    }
    CorrectCell(column, row);
    // For example, cell (2, 1) of 32 x 24 cells gives the source rectangle (64, 24, 32, 24).
    _srcRect = {static_cast<Sint16>(column * _frameW), static_cast<Sint16>(row * _frameH),
                static_cast<Uint16>(_frameW), static_cast<Uint16>(_frameH)};
    // Per-pixel and mirrored cells go through Canvas's CopyFrame, which also applies the flips;
    // only plain ordinary cells are blitted.
    if (IsPerPixelFormat() || mirrored) {
        return CopyFrame(Rectangle(_srcRect), frame, mirrorHorizontally, mirrorVertically);
    }
    // Local copies are passed because SDL_BlitSurface writes the clipped rectangle back into its
    // destination argument.
    SDL_Rect from = _srcRect;
    SDL_Rect to = _destRect;
    return SDL_BlitSurface(_surface, &from, frame->GetSurface(), &to) == 0;
}

// Cells at or beyond the counts (and negative ones) fall back to 0.
void ImageResource::CorrectCell(int& column, int& row) {
    // Each coordinate is checked on its own: column 5 of 4 columns becomes 0 while a valid row is
    // kept.
    if (column < 0 || column >= _numFrames) {
        DebugVar(3, "ImageResource::SetFrame Column too big %d", column);
        DebugVar(3, "ImageResource::SetFrame MaxColumns %d", _numFrames);
        column = 0;
    }
    if (row < 0 || row >= _numRows) {
        DebugVar(3, "ImageResource::SetFrame Row too big %d", row);
        DebugVar(3, "ImageResource::SetFrame MaxRows %d", _numRows);
        row = 0;
    }
}

bool ImageResource::NextFrame(Canvas* frame, int& column, int& row) {
    DebugVar(1, "NextFrame canvas = %d, column = %d, row = %d", PointerValue(frame), column, row);
    // A single-cell sheet has nothing to advance to; a grid recorded with 0 cells still advances.
    if (!_valid || _numCells == 1) {
        return false;
    }
    // In a 3 x 2 grid, (2, 0) moves to (0, 1) and (2, 1) wraps to (0, 0).
    ++column;
    if (column >= _numFrames) {
        column = 0;
        ++row;
        if (row >= _numRows) {
            row = 0;
        }
    }
    return SetFrame(frame, column, row, false, false);
}

void ImageResource::AllowImageDelete(bool allow) {
    DebugVar(1, "AllowImageDelete(%d)", allow);
    _allowImageDelete = allow;
}

bool ImageResource::AllowImageDelete() {
    DebugVar(1, "AllowImageDelete - %d", _allowImageDelete);
    return _allowImageDelete;
}

bool ImageResource::DeleteCanvas() {
    DebugVar(1, "DeleteCanvas - %d", _numCells);
    // False only when the frame canvas is the sheet itself, which the image must not delete.
    return !IsSingleOrdinaryCell();
}

bool ImageResource::CopyIntoGrid(int column, int row, Image* image, int x, int y) {
    if (!_valid || !image || !image->GetCanvas()) {
        return false;
    }
    const bool cellInGrid = column >= 0 && column < _numFrames && row >= 0 && row < _numRows;
    // Written as subtractions: with 32-pixel cells and x = 10, an image 22 wide fits and one 23
    // wide is refused.
    const bool fitsCell = x >= 0 && y >= 0 && image->GetSurfaceW() <= _frameW - x &&
                          image->GetSurfaceH() <= _frameH - y;
    if (!cellInGrid || !fitsCell) {
        return false;
    }
    // Sheet coordinates are the cell's origin plus the offset inside it.
    return Blit(image->GetCanvas(), column * _frameW + x, row * _frameH + y);
}

bool ImageResource::BlitInto(Image* image, int x, int y) {
    if (!_surface || !image || !image->GetCanvas()) {
        return false;
    }
    const int right = x + image->GetSurfaceW();
    const int bottom = y + image->GetSurfaceH();
    // Only the first overhanging side is logged, and the blit runs either way.
    if (right > GetW()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", right, GetW());
    } else if (bottom > GetH()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", bottom, GetH());
    }
    return Blit(image->GetCanvas(), x, y);
}
