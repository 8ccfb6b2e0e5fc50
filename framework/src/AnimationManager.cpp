#include "AnimationManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "AppScript.h"
#include "Cast.h"
#include "CastMember.h"
#include "Channel.h"
#include "ConfigFileGame.h"
#include "CueListener.h"
#include "Event.h"
#include "Framework.h"
#include "GameTime.h"
#include "MouseMoveListener.h"
#include "PaintAreas.h"
#include "ScreenTransition.h"
#include "Script.h"
#include "Ticks.h"
#include "Timer.h"
#include "Tracker.h"

namespace {

constexpr const char* kSource = "framework/src/AnimationManager";

// Event types queued by the mouse calls.
constexpr int kMouseDownEvent = 1;
constexpr int kMouseUpEvent = 2;
constexpr int kMouseMoveEvent = 3;
constexpr int kMouseDragEvent = 4;

// The pointer must rest longer than this before a hover starts.
constexpr Uint32 kHoverRest = 999;

// Cues of the screen fade.
constexpr int kFadedIn = 7;
constexpr int kFadedOut = 8;
constexpr int kFadedToLevel = 9;

// Full repaints that follow a full repaint in full screen, so every video buffer gets the picture.
constexpr int kFullScreenRepaints = 2;

// Profiler slots of the frame.
constexpr int kFrameSlot = 1;
constexpr int kAnimateSlot = 2;
constexpr int kBackgroundSlot = 3;
constexpr int kPaintSlot = 4;
constexpr int kPresentSlot = 5;

// Modifiers that are held down, as opposed to lock states such as caps lock and num lock.
constexpr int kHeldModifiers = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_META;

// A rectangle by its edges, right = x + w and bottom = y + h, for the merge's inner loop.
struct Edges {
    int left;
    int top;
    int right;
    int bottom;
};

Edges EdgesOf(const Rectangle& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// Rectangle::QuickIntersects: overlapping, or touching along an edge or at a corner. The four tests
// are combined without branching: most pairs fail one of them, unpredictably.
bool Touch(const Edges& a, const Edges& b) {
    return (a.left <= b.right) & (a.top <= b.bottom) & (a.right >= b.left) & (a.bottom >= b.top);
}

// Rectangle::Union of two non-empty rectangles.
Edges Union(const Edges& a, const Edges& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void Cue(CueListener* listener, int code) {
    if (listener) {
        listener->Cue(nullptr, code, 0);
    }
}

}  // namespace

TimerList* TimersOf(AnimationManager* manager) {
    return manager ? &manager->_timers : nullptr;
}

AnimationManager::AnimationManager(Framework* framework, SDL_Surface* screen, bool fullScreen)
    : Canvas(screen), _fullScreen(fullScreen), _framework(framework) {
    SetName("AnimationManager");
    _gameTime = std::make_unique<GameTime>(FrameworkTestSlow());
    _dimension = std::make_unique<Dimension>(GetW(), GetH());
    Rectangle::SetScreenWH(_dimension->w, _dimension->h);
    _fadeCanvas.reset(CreateFadeCanvas(255));
    _defaultCast = std::make_unique<Cast>(this, _fadeCanvas.get());
    _defaultCast->SetName("GameCast");
    _currentCast = _defaultCast.get();
    _masterInput = true;
    RepaintAll(false);
    _currentFrameTime = _gameTime->Time();
}

AnimationManager::~AnimationManager() {
    _events.clear();
    _defaultCast.reset();
    _currentCast = _pendingCast = nullptr;
    Canvas::ClearDirtyRects();
    _backCanvas.reset();
    _fadeCanvas.reset();
    _dimension.reset();
    _gameTime.reset();
}

// ---- Dirty rectangles ----

bool AnimationManager::AddDirtyRect(Rectangle* rect) {
    if (_repaintAll) {
        return false;
    }
    Canvas* paintCanvas = GetPaintCanvas();
    return paintCanvas == this ? Canvas::AddDirtyRect(rect) : paintCanvas->AddDirtyRect(rect);
}

void AnimationManager::ClearDirtyRects() {
    Canvas* paintCanvas = GetPaintCanvas();
    if (paintCanvas == this) {
        Canvas::ClearDirtyRects();
    } else {
        paintCanvas->ClearDirtyRects();
    }
}

void AnimationManager::RepaintAll(bool /*unused*/) {
    if (_fullScreen) {
        _repaintCountdown = kFullScreenRepaints;
    }
    if (_painting) {
        _repaintAfterFrame = true;
        return;
    }
    if (_repaintAll) {
        return;
    }
    ClearDirtyRects();
    QueueFullScreenRect();
    _repaintAll = true;
}

void AnimationManager::QueueFullScreenRect() {
    Canvas* paintCanvas = GetPaintCanvas();
    Rectangle* whole = nullptr;
    try {
        whole = new Rectangle(0, 0, static_cast<Sint16>(GetW()), static_cast<Sint16>(GetH()));
    } catch (...) {
        try {
            whole = new Rectangle(0, 0, static_cast<Sint16>(AppWidth()),
                                  static_cast<Sint16>(AppHeight()));
        } catch (...) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "No memory for the full-screen repaint rectangle");
            return;
        }
    }
    if (!(paintCanvas == this ? Canvas::AddDirtyRect(whole) : paintCanvas->AddDirtyRect(whole))) {
        delete whole;
    }
}

Canvas* AnimationManager::GetPaintCanvas() {
    if (!(_fullScreen && _doubleBufferAllowed)) {
        _backCanvas.reset();
        return this;
    }
    if (!_backCanvas) {
        SDL_Surface* screen = GetSurface();
        SDL_Surface* back = nullptr;
        if (screen) {
            const SDL_PixelFormat* format = screen->format;
            back = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, format->BitsPerPixel,
                                        format->Rmask, format->Gmask, format->Bmask, format->Amask);
        }
        if (!back) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "Can't create the back canvas, using single buffering: %s",
                     SDL_GetError());
            _doubleBufferAllowed = false;
            return this;
        }
        _backCanvas = std::make_unique<Canvas>(back);
        _backCanvas->SetName("BackCanvas");
    }
    return _backCanvas.get();
}

void AnimationManager::ProcessDirtyRects(bool doubleBuffered) {
    Cast* cast = _currentCast;
    if (cast) {
        if (!_repaintAll && !doubleBuffered) {
            // The cast's queue is emptied below: the rectangles themselves can move.
            cast->MoveDirtyRectsTo(this);
        }
        if (!_repaintAll && doubleBuffered) {
            // The cast keeps its rectangles for the other buffer: the frame takes copies.
            for (Rectangle* queued : cast->GetDirtyRects()) {
                if (queued && queued->OnScreen()) {
                    auto* copy = new Rectangle(queued);
                    if (!AddDirtyRect(copy)) {
                        delete copy;
                    }
                }
            }
        }
        // Taking an area calls into the members, which may change the cast.
        std::vector<CastMember*> members;
        members.swap(_memberSnapshot);
        members.assign(cast->GetCastMembers().begin(), cast->GetCastMembers().end());
        for (CastMember* member : members) {
            if (!member->IsDirty() || member->DirtyAreaTaken()) {
                continue;
            }
            member->SetDirtyAreaTaken(true);
            auto* area = new Rectangle(member->GetDirtyRect());
            if (!area->OnScreen()) {
                delete area;
                continue;
            }
            if (doubleBuffered) {
                // Repainted again next frame, into the other buffer.
                auto* again = new Rectangle(area);
                if (!cast->AddDirtyRect(again)) {
                    delete again;
                }
            }
            if (_repaintAll || !AddDirtyRect(area)) {
                delete area;
            }
        }
        members.swap(_memberSnapshot);
        cast->ClearDirtyRects(!doubleBuffered);
    }
    MergePaintCanvasRects(GetPaintCanvas());
}

struct AnimationManager::MergeScratch {
    std::vector<Rectangle*> input;
    // Every group made so far: its box as closed edges, the index of its first rectangle (which
    // keeps the box), and whether it is still standing or was merged into another.
    std::vector<Edges> boxes;
    std::vector<size_t> firsts;
    std::vector<char> alive;
    // A coarse grid over the rectangles: each cell lists the groups whose boxes reach into it
    // (dead ones are dropped when met). Boxes that touch share a cell.
    std::vector<std::vector<uint32_t>> cells;
    int originX = 0;
    int originY = 0;
    int shift = 0;
    int columns = 0;
    int rows = 0;
    // The group the last rectangle joined or started.
    uint32_t lastJoined = UINT32_MAX;
    std::vector<char> survives;
};

namespace {

void LayOutGrid(AnimationManager::MergeScratch& scratch) {
    const std::vector<Rectangle*>& input = scratch.input;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Rectangle* rect : input) {
        // A rectangle of negative size has its edges the wrong way round.
        const Edges e = EdgesOf(*rect);
        left = std::min({left, e.left, e.right});
        top = std::min({top, e.top, e.bottom});
        right = std::max({right, e.left, e.right});
        bottom = std::max({bottom, e.top, e.bottom});
    }
    const int shift = PaintAreas::CellShift(right - left, bottom - top);
    scratch.originX = left;
    scratch.originY = top;
    scratch.shift = shift;
    scratch.columns = ((right - left) >> shift) + 1;
    scratch.rows = ((bottom - top) >> shift) + 1;
    const size_t count = static_cast<size_t>(scratch.columns) * static_cast<size_t>(scratch.rows);
    if (scratch.cells.size() < count) {
        scratch.cells.resize(count);
    }
    for (size_t c = 0; c < count; ++c) {
        scratch.cells[c].clear();
    }
}

// The range of grid cells a closed box reaches. A box with its edges the wrong way round can only
// touch boxes that span the range between them, so that range is taken.
struct CellRange {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
    bool Holds(int column, int row) const {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }
};

CellRange CellsOf(const AnimationManager::MergeScratch& scratch, const Edges& box) {
    return {(std::min(box.left, box.right) - scratch.originX) >> scratch.shift,
            (std::max(box.left, box.right) - scratch.originX) >> scratch.shift,
            (std::min(box.top, box.bottom) - scratch.originY) >> scratch.shift,
            (std::max(box.top, box.bottom) - scratch.originY) >> scratch.shift};
}

// The cells that lie wholly inside a closed box (none for a box the wrong way round). A group
// listed in such a cell reaches into the box, so it touches the box.
CellRange CellsInside(const AnimationManager::MergeScratch& scratch, const Edges& box) {
    if (box.left > box.right || box.top > box.bottom) {
        return {0, -1, 0, -1};
    }
    const int size = 1 << scratch.shift;
    // Rounding up and down by shifting: the offsets from the origin are never negative.
    return {(box.left - scratch.originX + size - 1) >> scratch.shift,
            ((box.right - scratch.originX + 1) >> scratch.shift) - 1,
            (box.top - scratch.originY + size - 1) >> scratch.shift,
            ((box.bottom - scratch.originY + 1) >> scratch.shift) - 1};
}

// Calls visit (cell) for every cell of the range, skipping those of the ranges left out.
template <typename Visit>
void ForEachCell(AnimationManager::MergeScratch& scratch, const CellRange& range,
                 const CellRange& leftOut, const CellRange& alsoLeftOut, Visit visit) {
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        std::vector<uint32_t>* cells = &scratch.cells[static_cast<size_t>(row * scratch.columns)];
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (!leftOut.Holds(column, row) && !alsoLeftOut.Holds(column, row)) {
                visit(cells[column]);
            }
        }
    }
}

constexpr CellRange kNoCells = {0, -1, 0, -1};

int CellCount(const AnimationManager::MergeScratch& scratch, const Edges& box) {
    const CellRange range = CellsOf(scratch, box);
    return (range.lastColumn - range.firstColumn + 1) * (range.lastRow - range.firstRow + 1);
}

bool SameEdges(const Edges& a, const Edges& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr uint32_t kNoGroup = UINT32_MAX;

// Adds rectangle index, with its box, to the groups. The first standing group it touches takes it
// in, together with every other group the growing box touches, until none does; touching none, it
// starts a group of its own. Standing groups never touch one another, so a box that grew no
// further than its host's needs no second look.
void AddToGroups(AnimationManager::MergeScratch& scratch, Edges box, size_t index) {
    // Areas come in runs (a member's old and new place): one inside the box of the group the
    // last one joined needs no search.
    const uint32_t last = scratch.lastJoined;
    if (last != kNoGroup && scratch.alive[last] &&
        SameEdges(Union(box, scratch.boxes[last]), scratch.boxes[last])) {
        return;
    }
    uint32_t host = kNoGroup;
    Edges hostBox{};
    // Cells already searched that hold nothing more to merge: those inside the box of the last
    // search, and those inside the host's box, which no other standing group reaches.
    CellRange done = kNoCells;
    CellRange insideHost = kNoCells;
    for (bool searchAgain = true; searchAgain;) {
        const Edges searched = box;
        const CellRange range = CellsOf(scratch, searched);
        ForEachCell(scratch, range, done, insideHost, [&](std::vector<uint32_t>& cell) {
            size_t kept = 0;
            for (const uint32_t group : cell) {
                if (!scratch.alive[group]) {
                    continue;
                }
                if (group == host || !Touch(scratch.boxes[group], box)) {
                    cell[kept++] = group;
                    continue;
                }
                box = Union(box, scratch.boxes[group]);
                if (host != kNoGroup &&
                    CellCount(scratch, scratch.boxes[group]) <= CellCount(scratch, hostBox)) {
                    scratch.firsts[host] = std::min(scratch.firsts[host], scratch.firsts[group]);
                    scratch.alive[group] = 0;
                    continue;
                }
                // The group listed in more cells hosts, so that fewer cells get a new entry.
                if (host != kNoGroup) {
                    scratch.firsts[group] = std::min(scratch.firsts[group], scratch.firsts[host]);
                    scratch.alive[host] = 0;
                }
                host = group;
                hostBox = scratch.boxes[group];
                insideHost = CellsInside(scratch, hostBox);
                cell[kept++] = group;
            }
            cell.resize(kept);
        });
        searchAgain = !SameEdges(box, searched) && !(host != kNoGroup && SameEdges(box, hostBox));
        done = CellsInside(scratch, searched);
    }
    if (host == kNoGroup) {
        const auto group = static_cast<uint32_t>(scratch.boxes.size());
        scratch.boxes.push_back(box);
        scratch.firsts.push_back(index);
        scratch.alive.push_back(1);
        ForEachCell(scratch, CellsOf(scratch, box), kNoCells, kNoCells,
                    [group](std::vector<uint32_t>& cell) { cell.push_back(group); });
        scratch.lastJoined = group;
        return;
    }
    scratch.lastJoined = host;
    scratch.boxes[host] = box;
    if (!SameEdges(box, hostBox)) {
        ForEachCell(scratch, CellsOf(scratch, box), CellsOf(scratch, hostBox), kNoCells,
                    [host](std::vector<uint32_t>& cell) { cell.push_back(host); });
    }
}

// Up to this many rectangles, each one simply tests the standing groups in turn: for the
// areas of a frame that is quicker than keeping the grid.
constexpr size_t kMergedWithoutGrid = 256;

// The standing group, other than skip, whose box touches box, or kNoGroup.
uint32_t FirstTouching(const std::vector<Edges>& boxes, const Edges& box, uint32_t skip) {
    const auto count = static_cast<uint32_t>(boxes.size());
    for (uint32_t group = 0; group < count; ++group) {
        if (Touch(boxes[group], box) && group != skip) {
            return group;
        }
    }
    return kNoGroup;
}

// The grouping of AddToGroups without the grid: each rectangle joins the first group it
// touches, which then takes in every other group its growing box touches; a group taken in
// leaves the list (the last one takes its place), so every group listed is standing.
void GroupWithoutGrid(AnimationManager::MergeScratch& scratch) {
    std::vector<Edges>& boxes = scratch.boxes;
    std::vector<size_t>& firsts = scratch.firsts;
    for (size_t k = 0; k < scratch.input.size(); ++k) {
        Edges box = EdgesOf(*scratch.input[k]);
        uint32_t host = kNoGroup;
        for (uint32_t group = FirstTouching(boxes, box, host); group != kNoGroup;
             group = FirstTouching(boxes, box, host)) {
            box = Union(box, boxes[group]);
            if (host == kNoGroup) {
                host = group;
            } else {
                firsts[host] = std::min(firsts[host], firsts[group]);
                const auto last = static_cast<uint32_t>(boxes.size() - 1);
                boxes[group] = boxes[last];
                firsts[group] = firsts[last];
                boxes.pop_back();
                firsts.pop_back();
                if (host == last) {
                    host = group;
                }
            }
            boxes[host] = box;
        }
        if (host == kNoGroup) {
            boxes.push_back(box);
            firsts.push_back(k);
        }
    }
    scratch.alive.assign(boxes.size(), 1);
}

// Rectangles that touch or overlap merge into their bounding box, and the box may then touch
// others, until no two touch. However the merges are ordered, the groups that end up merged are the
// same, because a box only ever grows; so the result equals that of repeated pairwise passes over
// the list. Here each rectangle in turn joins the standing groups it touches, found through the
// grid, so scattered rectangles meet only their neighbours. The survivors are written,
// in their order, to the front of the list; the rectangles merged away (and null entries) fill the
// rest. Returns the number of survivors.
size_t MergeToFront(std::list<Rectangle*>& rects, AnimationManager::MergeScratch& scratch) {
    std::vector<Rectangle*>& input = scratch.input;
    input.clear();
    scratch.boxes.clear();
    scratch.firsts.clear();
    scratch.alive.clear();
    for (Rectangle* rect : rects) {
        if (rect) {
            input.push_back(rect);
        }
    }
    if (input.empty()) {
        std::fill(rects.begin(), rects.end(), nullptr);
        return 0;
    }
    if (input.size() <= kMergedWithoutGrid) {
        GroupWithoutGrid(scratch);
    } else {
        LayOutGrid(scratch);
        scratch.lastJoined = kNoGroup;
        for (size_t k = 0; k < input.size(); ++k) {
            AddToGroups(scratch, EdgesOf(*input[k]), k);
        }
    }
    std::vector<char>& survives = scratch.survives;
    survives.assign(input.size(), 0);
    size_t standing = 0;
    for (size_t g = 0; g < scratch.boxes.size(); ++g) {
        if (!scratch.alive[g]) {
            continue;
        }
        const Edges& box = scratch.boxes[g];
        input[scratch.firsts[g]]->Set(box.left, box.top, box.right - box.left,
                                      box.bottom - box.top);
        survives[scratch.firsts[g]] = 1;
        ++standing;
    }
    auto out = rects.begin();
    for (size_t k = 0; k < input.size(); ++k) {
        if (survives[k]) {
            *out++ = input[k];
        }
    }
    for (size_t k = 0; k < input.size(); ++k) {
        if (!survives[k]) {
            *out++ = input[k];
        }
    }
    std::fill(out, rects.end(), nullptr);
    return standing;
}

}  // namespace

void AnimationManager::MergeDirtyRects(std::list<Rectangle*>& rects) {
    MergeScratch scratch;
    const size_t survivors = MergeToFront(rects, scratch);
    auto mergedAway = std::next(rects.begin(), static_cast<long>(survivors));
    for (auto it = mergedAway; it != rects.end(); ++it) {
        delete *it;
    }
    rects.erase(mergedAway, rects.end());
}

void AnimationManager::MergePaintCanvasRects(Canvas* paintCanvas) {
    if (!_mergeScratch) {
        _mergeScratch = std::make_unique<MergeScratch>();
    }
    std::list<Rectangle*>& rects = paintCanvas->GetDirtyRects();
    const size_t survivors = MergeToFront(rects, *_mergeScratch);
    while (rects.size() > survivors) {
        paintCanvas->ClearDirtyRect(rects.back(), true);
    }
}

// ---- The frame ----

void AnimationManager::DoIt() {
    MarkNow(kFrameSlot);
    ++_frameCount;
    _currentFrameTime = _gameTime->Time();
    Canvas* paintCanvas = GetPaintCanvas();
    SwitchToPendingCast();
    DoTimers(_currentFrameTime);
    if (_script) {
        _script->DoScript(_currentFrameTime);
    }
    if (_currentCast) {
        RunCastFrame(paintCanvas);
    }
    EndFrame();
    DoneNow(kFrameSlot);
}

void AnimationManager::SwitchToPendingCast() {
    Cast* pending = _pendingCast;
    _pendingCast = nullptr;
    if (!pending || pending == _currentCast) {
        return;
    }
    if (_currentCast) {
        _currentCast->Stop();
    }
    _hovering = false;
    _currentCast = pending;
    _currentCast->Start();
    // A cast built while the screen was faded must not show unfaded for a frame.
    _currentCast->AdjustAlpha(_masterAlpha);
    RepaintAll(false);
    DiscardMouseEvents();
}

void AnimationManager::RunCastFrame(Canvas* paintCanvas) {
    Cast* cast = _currentCast;
    DoFades();
    ProcessMouseEvents();
    ShowFrameRate();
    MarkNow(kAnimateSlot);
    const int fps = cast->Animate(_currentFrameTime, _pauseMode, FrameworkAverageFps());
    DoneNow(kAnimateSlot);
    if (fps > 0) {
        FrameworkSetFps(fps);
    }
    cast->AddCursorDirty();
    const bool doubleBuffered = paintCanvas != this;
    ProcessDirtyRects(doubleBuffered);
    _painting = true;
    PaintDirtyAreas(paintCanvas);
    if (_transitionScheduled) {
        StartScreenTransition();
    }
    cast->PaintCursor(paintCanvas, doubleBuffered);
    Present(paintCanvas);
    _painting = false;
    cast->EndAnimationCycle();
}

void AnimationManager::PaintDirtyAreas(Canvas* paintCanvas) {
    Cast* cast = _currentCast;
    std::list<Rectangle*>& areas = paintCanvas->GetDirtyRects();
    cast->MarkMoreDirty(areas);
    MarkNow(kBackgroundSlot);
    for (Rectangle* area : areas) {
        cast->PaintBackground(paintCanvas, area);
    }
    DoneNow(kBackgroundSlot);
    MarkNow(kPaintSlot);
    cast->Paint(paintCanvas, _repaintAll);
    DoneNow(kPaintSlot);
}

void AnimationManager::Present(Canvas* paintCanvas) {
    if (paintCanvas != this) {
        for (Rectangle* area : paintCanvas->GetDirtyRects()) {
            Rectangle to(area);
            Rectangle from(area);
            Blit(&to, paintCanvas, &from);
        }
        Flip();
        paintCanvas->ClearDirtyRects();
        return;
    }
    MarkNow(kPresentSlot);
    UpdateRects();
    SDL_Delay(1);
    DoneNow(kPresentSlot);
}

void AnimationManager::EndFrame() {
    _repaintAll = false;
    if (_repaintAfterFrame) {
        _repaintAfterFrame = false;
        RepaintAll(false);
    }
    if (_repaintCountdown > 0) {
        const int remaining = _repaintCountdown - 1;
        RepaintAll(false);
        _repaintCountdown = remaining;
    }
    CheckSoundEndCues();
    if (_modeSwitchPending) {
        SetScreenModeNow();
    }
}

void AnimationManager::SetCast(Cast* cast) {
    _pendingCast = cast;
}

void AnimationManager::ForgetCast(Cast* cast) {
    if (!cast || cast == _defaultCast.get()) {
        return;
    }
    if (_pendingCast == cast) {
        _pendingCast = nullptr;
    }
    if (_currentCast == cast) {
        _currentCast = _defaultCast.get();
        _hovering = false;
        DiscardMouseEvents();
        RepaintAll(false);
    }
}

unsigned AnimationManager::GetElapsedTimePaused() const {
    return _pauseMode ? _currentFrameTime - _pauseStart : 0;
}

// ---- Timers ----

void AnimationManager::AttachTimer(Timer* timer) {
    _timers.Attach(timer);
}

void AnimationManager::DoTimers(unsigned time) {
    _timers.DoTimers(time);
}

// ---- Mouse and keys ----

void AnimationManager::QueueMouseEvent(int type, int x, int y, int button) {
    if (_masterInput) {
        _events.push_back(std::make_unique<Event>(type, x, y, button));
    }
}

bool AnimationManager::MouseDown(int x, int y, int button) {
    QueueMouseEvent(kMouseDownEvent, x, y, button);
    return true;
}

bool AnimationManager::MouseUp(int x, int y, int button) {
    QueueMouseEvent(kMouseUpEvent, x, y, button);
    return true;
}

bool AnimationManager::MouseMove(int x, int y) {
    QueueMouseEvent(kMouseMoveEvent, x, y, 0);
    return true;
}

bool AnimationManager::MouseDrag(int x, int y) {
    QueueMouseEvent(kMouseDragEvent, x, y, 0);
    return true;
}

void AnimationManager::DiscardMouseEvents() {
    _events.clear();
}

void AnimationManager::ProcessMouseEvents() {
    // Events queued while these are delivered wait for the next frame.
    std::vector<std::unique_ptr<Event>> events;
    events.swap(_events);
    if (!_currentCast) {
        return;
    }
    const Uint32 now = Ticks::Now();
    for (const std::unique_ptr<Event>& event : events) {
        _lastMouseX = event->GetX();
        _lastMouseY = event->GetY();
        _lastMouseEventTime = now;
        DeliverMouseEvent(*event);
        if (_hovering) {
            _hovering = _currentCast->MouseHoverEnded(_lastMouseX, _lastMouseY,
                                                      event->GetType() == kMouseMoveEvent);
        }
        if (_script) {
            _script->UserActivity(_lastMouseX, _lastMouseY, _lastMouseEventTime);
        }
    }
    if (events.empty()) {
        StartHoverAfterRest(now);
    }
}

void AnimationManager::DeliverMouseEvent(Event& event) {
    Cast* cast = _currentCast;
    const int x = event.GetX();
    const int y = event.GetY();
    switch (event.GetType()) {
        case kMouseDownEvent:
            cast->MouseDown(x, y, event.GetButtonNum());
            break;
        case kMouseUpEvent:
            cast->MouseUp(x, y, event.GetButtonNum());
            break;
        case kMouseMoveEvent:
            if (!(_mouseMoveListener && _mouseMoveListener->MouseMoved(x, y))) {
                cast->MouseMove(x, y);
            }
            break;
        case kMouseDragEvent:
            if (!(_mouseMoveListener && (_mouseMoveListener->MouseMoved(x, y) ||
                                         _mouseMoveListener->MouseDragged(x, y)))) {
                cast->MouseDrag(x, y);
            }
            break;
        default:
            break;
    }
}

void AnimationManager::StartHoverAfterRest(Uint32 now) {
    if (_lastMouseEventTime == 0) {
        _lastMouseEventTime = now;
    }
    if (!_hovering && now >= _lastMouseEventTime && now - _lastMouseEventTime > kHoverRest) {
        _hovering = true;
        _currentCast->MouseHover(_lastMouseX, _lastMouseY);
    }
}

bool AnimationManager::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {
    const unsigned short ch = TranslateKey(key, mod, unicode);
    const bool alphaNumeric = AlphaNumeric(key, mod, ch);
    if (_masterInput && _currentCast) {
        _currentCast->KeyDown(key, mod, ch, alphaNumeric);
    }
    if (_script) {
        _script->KeyDown(key, mod, ch, alphaNumeric);
    }
    return true;
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {
    const unsigned short ch = TranslateKey(key, mod, unicode);
    const bool alphaNumeric = AlphaNumeric(key, mod, ch);
    if (_masterInput && _currentCast) {
        _currentCast->KeyUp(key, mod, ch, alphaNumeric);
    }
    if (_script) {
        _script->KeyUp(key, mod, ch, alphaNumeric);
    }
    return true;
}

unsigned short AnimationManager::TranslateKey(SDLKey /*key*/, SDLMod /*mod*/,
                                              unsigned short unicode) {
    return unicode < 128 ? unicode : 127;
}

bool AnimationManager::AlphaNumeric(SDLKey /*key*/, SDLMod mod, unsigned short ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ' ') {
        return true;
    }
    if (ch < '0' || ch > '9') {
        return false;
    }
    const int held = mod & kHeldModifiers;
    const bool shiftAlone = (held & KMOD_SHIFT) && !(held & ~KMOD_SHIFT);
    return !shiftAlone;
}

// ---- Master alpha and screen fades ----

void AnimationManager::SetMasterAlpha(int alpha) {
    _masterAlpha = std::clamp(alpha, 0, 255);
    if (_currentCast) {
        _currentCast->AdjustAlpha(_masterAlpha);
    }
    RepaintAll(false);
}

void AnimationManager::FadeIn(unsigned ms, CueListener* listener) {
    if (_masterAlpha == 255) {
        EndFadeAtOnce(kFadedIn, listener);
        return;
    }
    BeginFade(255, ms, listener, true);
}

void AnimationManager::FadeOut(unsigned ms, CueListener* listener) {
    if (_masterAlpha == 0) {
        EndFadeAtOnce(kFadedOut, listener);
        return;
    }
    BeginFade(0, ms, listener, false);
}

void AnimationManager::FadeTo(int alpha, unsigned ms, CueListener* listener) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == _masterAlpha) {
        EndFadeAtOnce(kFadedToLevel, listener);
        return;
    }
    BeginFade(alpha, ms, listener, alpha > _masterAlpha);
}

void AnimationManager::BeginFade(int target, unsigned ms, CueListener* listener, bool fadingIn) {
    if (fadingIn) {
        // A fade-out that carried a transition is over; so is the transition.
        StopFade();
    }
    _fadeOrigin = _masterAlpha;
    _fadeTarget = target;
    _fadeStart = _gameTime->Time();
    _fadeListener = listener;
    _fadeDuration = ms == 0 ? 1 : ms;
    _fadingIn = fadingIn;
    _fadingOut = !fadingIn;
}

void AnimationManager::StopFade() {
    const bool wasFadingOut = _fadingOut;
    _fadingIn = _fadingOut = false;
    if (wasFadingOut && !_transitionScheduled) {
        EndScreenTransition();
    }
}

// The screen already is where the fade would take it: the fade in progress, if any, stops and the
// listener hears at once.
void AnimationManager::EndFadeAtOnce(int code, CueListener* listener) {
    StopFade();
    Cue(listener, code);
}

void AnimationManager::DoFades() {
    if (!_fadingIn && !_fadingOut) {
        return;
    }
    const unsigned now = _gameTime->Time();
    unsigned elapsed = now >= _fadeStart ? now - _fadeStart : 0;
    elapsed = std::min(elapsed, _fadeDuration);
    const int amount = static_cast<int>(
        static_cast<long long>(std::abs(_fadeTarget - _fadeOrigin)) * elapsed / _fadeDuration);
    const int before = _masterAlpha;
    // The flags drop before the listener hears, so a fade it starts from the cue stays.
    if (_fadingIn) {
        _masterAlpha = std::min(_fadeOrigin + amount, 255);
        if (_masterAlpha >= _fadeTarget) {
            _masterAlpha = _fadeTarget;
            _fadingIn = false;
            Cue(_fadeListener, _fadeTarget == 255 ? kFadedIn : kFadedToLevel);
        }
    } else {
        _masterAlpha = std::max(_fadeOrigin - amount, 0);
        if (_masterAlpha <= _fadeTarget) {
            _masterAlpha = _fadeTarget;
            _fadingOut = false;
            ScreenTransition* running = _transitionScheduled ? nullptr : _screenTransition;
            Cue(_fadeListener, _fadeTarget == 0 ? kFadedOut : kFadedToLevel);
            if (running && running == _screenTransition && !_transitionScheduled) {
                EndScreenTransition();
            }
        }
    }
    if (_masterAlpha != before) {
        RepaintAll(false);
        if (_currentCast) {
            _currentCast->AdjustAlpha(_masterAlpha);
        }
    }
}

void AnimationManager::SetFadePriority(int priority) {
    if (_currentCast) {
        _currentCast->SetFadePriority(priority);
    }
    RepaintAll(false);
}

void AnimationManager::SetFadeColor(Color color) {
    if (_currentCast) {
        _currentCast->SetFadeColor(color);
    }
    RepaintAll(false);
}

Canvas* AnimationManager::CreateFadeCanvas(int alpha) {
    SDL_Surface* screen = GetSurface();
    SDL_Surface* surface = nullptr;
    if (screen) {
        const SDL_PixelFormat* format = screen->format;
        surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, _dimension->w, _dimension->h, format->BitsPerPixel,
                                 format->Rmask, format->Gmask, format->Bmask, format->Amask);
    }
    auto* canvas = new Canvas(surface);
    canvas->SetName("FadeCanvas");
    if (surface) {
        canvas->Clear(Color(0, 0, 0, 255));
        SDL_SetAlpha(surface, SDL_SRCALPHA | SDL_RLEACCEL,
                     static_cast<Uint8>(255 - std::clamp(alpha, 0, 255)));
    }
    return canvas;
}

// ---- Screen transitions ----

void AnimationManager::ScheduleScreenTransition(ScreenTransition* transition) {
    _screenTransition = transition;
    _transitionScheduled = true;
}

void AnimationManager::StartScreenTransition() {
    _transitionScheduled = false;
    ScreenTransition* transition = _screenTransition;
    if (!transition) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "StartScreenTransition without a scheduled transition");
        return;
    }
    FadeOut(static_cast<unsigned>(std::max(transition->GetTime(), 0)), transition->GetListener());
    transition->TransitionBegin();
    // Already faded out: the fade that would end the transition is not going to run.
    if (!_fadingOut && _screenTransition == transition) {
        EndScreenTransition();
    }
}

void AnimationManager::EndScreenTransition() {
    ScreenTransition* transition = _screenTransition;
    _screenTransition = nullptr;
    if (transition) {
        transition->TransitionEnded();
    }
}

// ---- Screen modes ----

void AnimationManager::SetScreenMode(bool fullScreen) {
    if (fullScreen == _fullScreen) {
        // Asking for the mode in use withdraws a switch to the other one.
        if (_modeSwitchPending && _requestedMode != fullScreen) {
            _modeSwitchPending = false;
        }
        return;
    }
    if (!fullScreen && _modeWasReset) {
        FrameworkIconifyWindow();
    }
    _requestedMode = fullScreen;
    _modeSwitchPending = true;
    if (fullScreen) {
        Debug::ShowFastFailure(0);
    }
}

void AnimationManager::ResetScreenMode() {
    if (!_fullScreen) {
        return;
    }
    _requestedMode = true;
    _modeSwitchPending = true;
    _modeWasReset = true;
}

void AnimationManager::SetScreenModeNow() {
    DebugVar(1, "SET SCREEN MODE %d", _requestedMode ? 1 : 0);
    _doubleBufferAllowed = DecideDoubleBuffering();
    _fullScreen = _requestedMode;
    Uint32 flags = 0;
    if (_fullScreen && _doubleBufferAllowed) {
        flags = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
    } else if (_fullScreen) {
        flags = SDL_FULLSCREEN;
        DebugVar(1, "Not Using Double Buffering");
    }
    PositionScriptCursor();
    ApplyVideoMode(flags);
    PositionScriptCursor();
    RepaintAll(false);
    _modeSwitchPending = false;
    PositionScriptCursor();
    FrameworkShowCursor();
}

bool AnimationManager::DecideDoubleBuffering() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    const int videoMemory = info ? static_cast<int>(info->video_mem) : 0;
    if (videoMemory < _minimumVideoMemory && _requestedMode) {
        DebugVar(1, "Not enough video memory -- using single buffering: %d", videoMemory);
        return false;
    }
    return FrameworkAllowsDoubleBuffering() && FrameworkHighDetail();
}

void AnimationManager::ApplyVideoMode(Uint32 flags) {
    Canvas::LockAll();
    // The back canvas follows the new screen's format; it is made again on first use.
    _backCanvas.reset();
    SetSurface(SetVideoMode(32, flags));
    Canvas::SetDefaultPixelFormat(FrameworkSWPixelFormat());
    if (AppBitsPerPixel() == 16) {
        SetSurface(SetVideoMode(16, flags));
    }
    Canvas::UnlockAll();
    if (GetSurface()) {
        Rectangle::SetScreenWH(GetW(), GetH());
    }
}

// SDL replaces the video surface itself; the old one is not freed here.
SDL_Surface* AnimationManager::SetVideoMode(int bitsPerPixel, Uint32 flags) {
    SDL_Surface* screen = SDL_SetVideoMode(AppWidth(), AppHeight(), bitsPerPixel, flags);
    if (!screen) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't set the video mode %dx%d at %d bits: %s", AppWidth(), AppHeight(),
                 bitsPerPixel, SDL_GetError());
        screen = SDL_GetVideoSurface();
    }
    return screen;
}

// ---- Pause mode ----

void AnimationManager::PauseMode(bool on, bool pauseButton) {
    if (on == _pauseMode) {
        return;
    }
    if (on) {
        if (_currentCast) {
            _currentCast->OnPause();
        }
        TrackerLevelPaused(false);
        _pauseButtonPressed = pauseButton;
        _pauseStart = _currentFrameTime;
    } else {
        if (_currentCast) {
            _currentCast->OnResume();
        }
        const unsigned pauseLength = _currentFrameTime - _pauseStart;
        if (_script) {
            _script->AdjustPauseTime(pauseLength);
        }
        TrackerLevelPaused(true);
        if (_currentCast) {
            _currentCast->AdjustPauseTimes(pauseLength);
        }
        _pauseButtonPressed = false;
    }
    _pauseMode = on;
}

// ---- Services of the application object ----
// Without one (a manager built on its own), these answer as a windowed, high-detail, 32-bit game
// of the screen's size would.

// The cast's frame-rate display follows the framework's switch and font.
void AnimationManager::ShowFrameRate() {
    if (_framework && _currentCast) {
        _currentCast->ShowFPS(_framework->ShowFPS(), _framework->GetFPSFont());
    }
}

int AnimationManager::FrameworkAverageFps() {
    return _framework ? _framework->GetMovingAverageFPS() : 0;
}

void AnimationManager::FrameworkSetFps(int fps) {
    if (_framework) {
        _framework->SetFPS(fps);
    }
}

bool AnimationManager::FrameworkAllowsDoubleBuffering() {
    return _framework ? _framework->AllowDoubleBufferMode() : true;
}

bool AnimationManager::FrameworkHighDetail() {
    return _framework ? _framework->GetHighDetail() : true;
}

int AnimationManager::AppWidth() {
    if (_framework) {
        return _framework->GetAppWidth();
    }
    return _dimension ? _dimension->w : GetW();
}

int AnimationManager::AppHeight() {
    if (_framework) {
        return _framework->GetAppHeight();
    }
    return _dimension ? _dimension->h : GetH();
}

int AnimationManager::AppBitsPerPixel() {
    return _framework ? _framework->GetAppBytesPerPixel() : 32;
}

SDL_PixelFormat* AnimationManager::FrameworkSWPixelFormat() {
    // The framework answers for its own manager only.
    if (_framework && _framework->GetAnimationManager() == this) {
        return _framework->GetSWPixelFormat();
    }
    SDL_Surface* screen = GetSurface();
    return screen ? screen->format : nullptr;
}

void AnimationManager::FrameworkIconifyWindow() {
    if (_framework) {
        _framework->IconifyWindow();
    }
}

void AnimationManager::FrameworkShowCursor() {
    if (_framework) {
        _framework->ShowCursor();
    }
}

int AnimationManager::FrameworkTestSlow() {
    ConfigFileGame* settings = _framework ? _framework->GetGameConfig() : nullptr;
    return settings ? settings->_testSlow : 0;
}

// ---- The script and its tracker ----

void AnimationManager::PositionScriptCursor() {
    if (_script) {
        _script->PositionCursor();
    }
}

// A shell script with its usage tracker on counts the seconds the level spends paused.
void AnimationManager::TrackerLevelPaused(bool resumed) {
    AppScript* shell = dynamic_cast<AppScript*>(_script);
    if (Tracker* tracker = shell ? shell->GetTracker() : nullptr) {
        tracker->TrackerLevelPaused(resumed);
    }
}

void AnimationManager::CheckSoundEndCues() {
    Channel::CheckSoundEndCues();
}
