/*
 * Flattens the active widget trees into a draw list and feeds mouse and touch input to handler
 * components found by walking up from the object that was hit. render() is the main path: it
 * rebuilds the list, drops closed drop-downs, runs touches and then the mouse against that list,
 * and rebuilds it because handlers may have changed the objects. hitAt() searches the list as it
 * stands, so a caller needing current geometry goes through raycast(), which refreshes first. Each
 * pointer carries its hover chain and its presses from frame to frame, which is how exits, drags
 * and clicks are worked out.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_layout.h"

namespace tarvex {

namespace {

/// The first object at or above `g` with an enabled component implementing H.
template <class H>
GameObject* handlerObject(GameObject* g) {
    // Starts at the object itself, so a widget's own handler wins over its parents' and a press on
    // a label inside a button reaches the button. A null object gives null, which lets callers
    // pass a missed hit straight in.
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (Component* c : o.components())
            if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return &o;
    }
    return nullptr;
}

/// Calls `f` on every enabled H of `g`; true when there was one.
template <class H, class F>
bool execute(GameObject* g, F f) {
    if (!g) return false;
    // a handler may add components to the object: index afresh each time
    bool any = false;
    // The count is read again on each pass, so a component added by a handler is reached in the
    // same call. The enabled test comes just before the call, so a component switched off by an
    // earlier handler is skipped.
    for (size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i];
        H* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        any = true;
        f(*h);
    }
    return any;
}

bool contains(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
    for (const auto& x : list)
        if (x == r) return true;
    return false;
}

}  // namespace

// A negative id marks the pointer as the mouse; eventFor() relies on that to derive one id per
// button.
UiSystem::UiSystem(World& world) : world_(world) { mouse_.id = -1; }
UiSystem::~UiSystem() = default;

// Adding a canvas twice keeps its first place, and that place decides the order among canvases
// with equal sorting orders.
void UiSystem::addCanvas(Canvas& c) {
    for (const auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    // Empty references are swept out along with the canvas asked for.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::openDropdown(Dropdown& d) {
    // Removing it first keeps each drop-down in the list once and moves a reopened one to the
    // back, which counts as the top.
    closeDropdown(d);
    open_.emplace_back(&d);
}

void UiSystem::closeDropdown(Dropdown& d) {
    std::erase_if(open_, [&](const Ref<Dropdown>& r) { return !r || r.get() == &d; });
}

// ---- draw list ---------------------------------------------------------------------------------

void UiSystem::refresh() {
    draw_.clear();
    sorted_.clear();
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
    // The sort must be stable: canvases with equal orders stay as they stand in canvases_, so ties
    // do not flicker between frames.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Vec2 s = world_.input().screenSize();
    for (Canvas* c : sorted_) visit(c->gameObject(), c, UiFrame::screen(s), 1, true);
}

// Appends the object's graphics before descending, so children land later in the list and
// therefore above their parent. Alpha and blocks are passed by value, so a group affects its own
// subtree and not its siblings.
void UiSystem::visit(GameObject& g, Canvas* root, const UiFrame& parentFrame, float alpha, bool blocks) {
    if (!g.activeInHierarchy() || g.destroyed()) return;
    UiFrame frame = parentFrame;
    // The root canvas takes the screen frame unchanged; objects below it derive theirs from the
    // parent. A disabled nested canvas cuts off its whole subtree.
    if (&g != &root->gameObject()) {
        if (const Canvas* nested = g.getComponent<Canvas>(); nested && !nested->enabled()) return;
        frame = parentFrame.child(g);
    }
    const UiRect rect = frame.screenRect();
    // Group alphas multiply down the tree: a group at 0.5 inside one at 0.5 leaves 0.25, and a
    // graphic with colour alpha 0.8 is then drawn at 0.2. Ignoring parent groups restarts from 1
    // and blocking, before the group's own values apply.
    if (const CanvasGroup* cg = g.getComponent<CanvasGroup>(); cg && cg->enabled()) {
        if (cg->ignoreParentGroups) {
            alpha = 1;
            blocks = true;
        }
        alpha *= clamp01(cg->alpha);
        blocks = blocks && cg->blocksRaycasts;
    }
    for (Component* c : g.components()) {
        auto* gr = dynamic_cast<Graphic*>(c);
        if (!gr || !gr->enabled()) continue;
        // Alpha plays no part in hit testing, so a fully transparent raycast target still catches
        // the pointer.
        draw_.push_back({gr, root, rect, gr->color.a * alpha, root->sortingOrder, gr->raycastTarget && blocks});
    }
    for (Transform* child : g.transform().children()) visit(child->gameObject(), root, frame, alpha, blocks);
}

// Both searches run backwards because the last entry is the topmost. An open drop-down answers for
// its list and for its own rectangle, even where a later draw item covers them.
GameObject* UiSystem::hitAt(Vec2 p) {
    for (size_t i = open_.size(); i-- > 0;) {
        Dropdown* d = open_[i].get();
        if (d && (d->listRect().contains(p) || screenRectOf(d->gameObject()).contains(p))) return &d->gameObject();
    }
    for (size_t i = draw_.size(); i-- > 0;) {
        const UiDrawItem& it = draw_[i];
        if (it.raycastTarget && it.rect.contains(p)) return &it.graphic->gameObject();
    }
    return nullptr;
}

GameObject* UiSystem::raycast(Vec2 p) {
    refresh();
    return hitAt(p);
}

bool UiSystem::isPointerOverUi(int pointerId) const { return hovered(pointerId) != nullptr; }

GameObject* UiSystem::hovered(int pointerId) const {
    // Any negative id means the mouse, whichever button it stands for. Before the first processed
    // mouse frame there is no hit to report.
    if (pointerId < 0) return mouse_.seen ? mouse_.hit.get() : nullptr;
    for (const Pointer& p : touches_)
        if (p.id == pointerId) return p.hit.get();
    return nullptr;
}

// ---- pointer events ----------------------------------------------------------------------------

void UiSystem::inputReady() {
    Input& in = world_.input();
    if (!in.mousePresent) return;
    for (int b = 0; b < 3; ++b) {
        if (!in.getMouseButtonDownRaw(b)) continue;
        // Must match the position used in processMouse(), so that the press claimed here is tested
        // at the point where it is later delivered.
        const Vec2 pos = in.cursorLocked() ? in.screenSize() * 0.5f : in.mousePosition();
        bool forUi = false;
        if (std::any_of(open_.begin(), open_.end(), [](const Ref<Dropdown>& d) { return d && d->isActiveAndEnabled(); })) {
            forUi = true;  // an open list takes the next press wherever it lands
        } else {
            GameObject* hit = raycast(pos);
            // A hit alone is not enough: a plain image with no press or click handler on it or
            // above it leaves the button to the game.
            forUi = handlerObject<PointerDownHandler>(hit) || handlerObject<PointerClickHandler>(hit);
        }
        if (forUi) in.take(Input::mouseKey(b));
    }
}

void UiSystem::render() {
    refresh();
    // Runs before any input, so a drop-down that has gone or been disabled cannot take this
    // frame's press.
    std::erase_if(open_, [](const Ref<Dropdown>& r) { return !r || !r->isActiveAndEnabled(); });
    processTouches();
    processMouse();
    refresh();
}

PointerEvent UiSystem::eventFor(const Pointer& p, int button) const {
    PointerEvent e;
    // Buttons 0, 1 and 2 of the mouse become ids -1, -2 and -3; a touch keeps its finger id.
    e.pointerId = p.id < 0 ? -1 - button : p.id;
    e.button = button;
    e.position = p.position;
    e.delta = p.position - p.lastPosition;
    e.pressPosition = p.press[button].pressPosition;
    e.scrollDelta = world_.input().mouseScrollDelta();
    e.hovered = p.hit.get();
    e.pressed = p.press[button].press.get();
    e.dragging = p.press[button].dragging;
    return e;
}

// Compares the new chain, from the hit object up to its root, with the one stored last time, so
// objects in both get no event. Moving from one child to another of the same panel exits the first
// child and enters the second while the panel stays entered. A null hit gives an empty chain and
// exits everything.
void UiSystem::hover(Pointer& p, GameObject* hit, const PointerEvent& e) {
    chain_.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain_.emplace_back(&t->gameObject());
    for (const auto& old : p.entered)
        if (old && !contains(chain_, old))
            execute<PointerExitHandler>(old.get(), [&](PointerExitHandler& h) { h.onPointerExit(e); });
    // Exits have run from the innermost object outwards; enters go the other way, parents before
    // children.
    for (size_t i = chain_.size(); i-- > 0;)
        if (chain_[i] && !contains(p.entered, chain_[i]))
            execute<PointerEnterHandler>(chain_[i].get(), [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
    p.entered = chain_;
}

void UiSystem::exitAll(Pointer& p, const PointerEvent& e) {
    for (const auto& old : p.entered)
        if (old) execute<PointerExitHandler>(old.get(), [&](PointerExitHandler& h) { h.onPointerExit(e); });
    p.entered.clear();
}

// Returns true whenever a list is open, even if the press lands outside it, so that press closes
// the list and does nothing else. Only the most recently opened list is asked.
bool UiSystem::dropdownTakesPress(Vec2 at) {
    while (!open_.empty() && !open_.back()) open_.pop_back();
    if (open_.empty()) return false;
    Dropdown* d = open_.back().get();
    const int option = d->optionAt(at);
    if (option >= 0) d->selectOption(option);
    else d->hide();
    return true;
}

void UiSystem::pressDown(Pointer& p, int button, const PointerEvent& ev) {
    Press& s = p.press[button];
    // Clears whatever an earlier press of this button left behind before the new one is recorded.
    s = Press{};
    s.down = true;
    s.pressPosition = p.position;
    if (dropdownTakesPress(p.position)) {
        // The press stays marked as down but consumed, so pressMove() and pressUp() send no events
        // for it until the release resets it.
        s.consumed = true;
        return;
    }
    // The event was built before the press was reset, so its press position and pressed object are
    // stale and are set again on this copy.
    PointerEvent e = ev;
    e.pressPosition = s.pressPosition;
    GameObject* hit = p.hit.get();
    GameObject* target = handlerObject<PointerDownHandler>(hit);
    if (target) {
        e.pressed = target;
        execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    } else {
        // With no down handler, the click handler is remembered instead, so pressUp() can check
        // that the release is over the same one.
        target = handlerObject<PointerClickHandler>(hit);
    }
    s.press = target;
    s.eligibleForClick = true;
    // Looked up at press time, so the drag stays with this object even after the pointer leaves
    // it.
    s.drag = handlerObject<DragHandler>(hit);
}

void UiSystem::pressMove(Pointer& p, int button, PointerEvent& e) {
    Press& s = p.press[button];
    if (!s.down || s.consumed) return;
    const Vec2 moved = p.position - s.pressPosition;
    // The distance is measured from the press point, not per frame: with the default of 10, an
    // offset of (6, 8) has length 10 and starts the drag. Later frames skip this block because
    // dragging is set.
    if (!s.dragging && s.drag && moved.length() >= dragThreshold) {
        s.dragging = true;
        e.dragging = true;
        execute<BeginDragHandler>(s.drag.get(), [&](BeginDragHandler& h) { h.onBeginDrag(e); });
        // dragging something else than what took the press cancels the press and its click
        if (s.press != s.drag) {
            execute<PointerUpHandler>(s.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
            s.eligibleForClick = false;
            s.press.reset();
            e.pressed = nullptr;
        }
    }
    // Also runs in the frame the drag begins, so the movement that crossed the threshold is
    // delivered right after the begin event.
    if (s.dragging && (e.delta.x != 0 || e.delta.y != 0))
        execute<DragHandler>(s.drag.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void UiSystem::pressUp(Pointer& p, int button, PointerEvent& e) {
    Press& s = p.press[button];
    if (!s.down) return;
    if (!s.consumed) {
        execute<PointerUpHandler>(s.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
        // A click needs the release to resolve to the same object that was remembered at the
        // press; sliding off a button before letting go gives only the up event. Order matters to
        // handlers: up, then click, then end of drag.
        GameObject* clickHandler = handlerObject<PointerClickHandler>(p.hit.get());
        if (s.eligibleForClick && clickHandler && s.press.get() == clickHandler)
            execute<PointerClickHandler>(clickHandler, [&](PointerClickHandler& h) { h.onPointerClick(e); });
        if (s.dragging) execute<EndDragHandler>(s.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
    }
    s = Press{};
}

void UiSystem::processMouse() {
    const Input& in = world_.input();
    if (!in.mousePresent) return;
    Pointer& p = mouse_;
    const Vec2 pos = in.cursorLocked() ? in.screenSize() * 0.5f : in.mousePosition();
    // On the first frame the last position equals the current one, so the delta is zero instead of
    // a jump from the origin.
    p.lastPosition = p.seen ? p.position : pos;
    p.position = pos;
    p.seen = true;
    GameObject* hit = hitAt(pos);
    p.hit = hit;
    if (!open_.empty())
        if (Dropdown* d = open_.back().get()) d->highlightedOption = d->optionAt(pos);
    hover(p, hit, eventFor(p, 0));
    // Down, held and up are handled in that order with a fresh event for each, so a press and
    // release within one frame still gives a full click, and later events see the object stored by
    // pressDown().
    for (int b = 0; b < 3; ++b) {
        if (in.getMouseButtonDownRaw(b)) pressDown(p, b, eventFor(p, b));
        if (in.getMouseButtonRaw(b)) {
            PointerEvent e = eventFor(p, b);
            pressMove(p, b, e);
        }
        if (in.getMouseButtonUpRaw(b)) {
            PointerEvent e = eventFor(p, b);
            pressUp(p, b, e);
        }
    }
    const Vec2 scroll = in.mouseScrollDelta();
    if ((scroll.x != 0 || scroll.y != 0) && hit) {
        const PointerEvent e = eventFor(p, 0);
        // Scrolling goes to the nearest handler at or above the hit, so a wheel turn over a list
        // entry reaches the scrolling parent.
        execute<ScrollHandler>(handlerObject<ScrollHandler>(hit), [&](ScrollHandler& h) { h.onScroll(e); });
    }
}

void UiSystem::processTouches() {
    const Input& in = world_.input();
    // Serves as a mark for the sweep below: touches not reported this frame stay false and are
    // removed.
    for (Pointer& p : touches_) p.seen = false;
    for (const Touch& t : in.touches()) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Pointer& p) { return p.id == t.fingerId; });
        if (it == touches_.end()) {
            // A finger first reported as already ended never had a press here, so there is nothing
            // to release.
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            Pointer np;
            np.id = t.fingerId;
            np.position = t.position;
            touches_.push_back(std::move(np));
            it = touches_.end() - 1;
        }
        Pointer& p = *it;
        p.seen = true;
        p.lastPosition = p.position;
        p.position = t.position;
        GameObject* hit = hitAt(t.position);
        p.hit = hit;
        PointerEvent e = eventFor(p, 0);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Release before exit, so the click is judged while the hit and hover state are still
            // in place.
            pressUp(p, 0, e);
            exitAll(p, e);
            p.seen = false;
            continue;
        }
        hover(p, hit, e);
        // A new finger is pressed on its first frame and counts as moving from the next one.
        if (!p.press[0].down) pressDown(p, 0, eventFor(p, 0));
        else pressMove(p, 0, e);
    }
    // a touch gone without an ended phase: let go of it quietly
    for (Pointer& p : touches_)
        if (!p.seen) {
            // Touches that ended normally pass through here too, but their press is reset and
            // their hover chain empty, so they send nothing twice. A lost touch gets its drag end
            // and exits, but no up event and no click.
            PointerEvent e = eventFor(p, 0);
            if (p.press[0].dragging)
                execute<EndDragHandler>(p.press[0].drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
            exitAll(p, e);
        }
    std::erase_if(touches_, [](const Pointer& p) { return !p.seen; });
}

}  // namespace tarvex
