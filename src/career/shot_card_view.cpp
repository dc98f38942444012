/*
 * Draws a shot card beside the results panel: the target face with numbered holes, a table of the
 * shots, summary lines and a list of earlier cards. show builds the widgets on its first call,
 * takes in the data, chooses the part of the face in view and calls layout, which update repeats
 * when the screen size changes. layout divides the screen, then runs drawFace and fillTable, which
 * rely on the sizes it has just set. Positions on the face are centimetres from the aim point,
 * turned into pixels by viewX_, viewY_ and scale_.
 */
#include "career/shot_card_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "platform/render/range_assets.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(ShotCardView);

void ShotCardView::describe(ClassInfo<ShotCardView>& c) {
    c.field("resultsPanel", &ShotCardView::resultsPanel).field("margin", &ShotCardView::margin);
}

namespace {

// string ids of the card's words
constexpr int kGroup = 341, kMeanRadius = 342, kExtremeSpread = 343, kFirstShot = 344, kHitFactor = 345;
constexpr int kMiss = 346, kHit = 347, kAt = 348;
constexpr int kTitle = 370, kColumnX = 371, kColumnY = 372, kColumnZone = 373, kColumnPoints = 374;
constexpr int kColumnTime = 375, kColumnSplit = 376, kCircle = 377, kBest = 378, kLastFive = 379, kShots = 380;
constexpr int kHistoryRefused = 381, kNoHistory = 382;

const Color kPanel{0.08f, 0.09f, 0.1f, 0.94f}, kInk{0.92f, 0.92f, 0.9f, 1}, kHead{0.95f, 0.85f, 0.5f, 1};
const Color kGroupColour{1, 0.55f, 0.1f, 1}, kAimColour{0.2f, 0.85f, 1, 1}, kBoard{0.42f, 0.4f, 0.36f, 1};

// Looks the word up on each call and uses the English fallback when the string table returns an
// empty text.
std::string word(int id, const char* fallback) {
    std::string s = StringDataBase::GetString(id);
    return s.empty() ? fallback : s;
}

// Infinite and undefined values become a dash, so a rate without a usable divisor does not print
// as inf or nan. num(3.14159, 2) gives 3.14.
std::string num(double v, int decimals) {
    if (!std::isfinite(v)) return "-";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// History rows come from stored JSON, so a missing key, a value of another type or a j that is no
// object gives the fallback instead of an exception.
double numberAt(const nlohmann::json& j, const char* key, double fallback) {
    if (!j.is_object()) return fallback;
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// The RectLayout is added here because place does nothing on an object without one.
GameObject* widget(World& w, const char* name, GameObject* parent) {
    GameObject* g = w.createObject(name, &parent->transform());
    g->addComponent<RectLayout>();
    return g;
}

/// Puts `g` at (x, y) from its parent's bottom left, w × h pixels.
void place(GameObject* g, float x, float y, float w, float h) {
    if (!g) return;
    RectLayout* r = g->getComponent<RectLayout>();
    if (!r) return;
    // With both anchors and the pivot in the bottom left corner, anchoredPosition is the corner
    // itself and sizeDelta the plain size. Negative sizes, which a very small screen can produce,
    // become 0.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = {std::round(x), std::round(y)};
    r->sizeDelta = {std::round(std::max(w, 0.0f)), std::round(std::max(h, 0.0f))};
}

Image* image(World& w, const char* name, GameObject* parent, Color colour) {
    Image* i = widget(w, name, parent)->addComponent<Image>();
    i->color = colour;
    // The card's pictures and texts take no pointer hits, so they cannot block buttons that lie
    // under them.
    i->raycastTarget = false;
    return i;
}

Text* text(World& w, const char* name, GameObject* parent, TextAnchor align) {
    Text* t = widget(w, name, parent)->addComponent<Text>();
    t->color = kInk;
    t->alignment = align;
    t->wrap = false;
    t->raycastTarget = false;
    return t;
}

/// The print of a target model, made once: the face's picture at a size fine enough to be cut
/// down to the part round the holes.
const render::TextureData& printOf(const std::string& picture) {
    // Kept for the whole run of the program, one entry per picture name. The returned reference
    // stays valid when further prints are added, because a std::map does not move its elements.
    static std::map<std::string, render::TextureData, std::less<>> made;
    auto it = made.find(picture);
    if (it == made.end()) it = made.emplace(picture, render::RangeAssets::facePicture(GraphicsSystem::materialLibrary(), picture, 1024)).first;
    return it->second;
}

/// A picture of the widget layer (rows top-down) from a texture (rows bottom-up).
std::shared_ptr<Sprite> spriteOf(const render::TextureData& t) {
    std::vector<std::uint8_t> rows(t.rgba.size());
    // Bytes in one row, at four per pixel. The loop turns the rows over: with a height of 3,
    // output row 0 is read from row 2 and output row 2 from row 0.
    const size_t stride = static_cast<size_t>(t.width) * 4;
    for (int y = 0; y < t.height; ++y)
        std::copy_n(t.rgba.data() + static_cast<size_t>(t.height - 1 - y) * stride, stride,
                    rows.data() + static_cast<size_t>(y) * stride);
    return Sprite::fromPixels("shot card face", t.width, t.height, std::move(rows));
}

}  // namespace

// ---- building --------------------------------------------------------------------------------------

void ShotCardView::build() {
    // The widgets are made once and then reused by each show. The order they are made in matters:
    // later children are drawn over earlier ones, and some are later found by their child index.
    if (built_) return;
    built_ = true;
    World& w = world();
    GameObject* root = &gameObject();
    Image* panel = image(w, "Card", root, kPanel);
    cardPanel_ = &panel->gameObject();
    GameObject* card = cardPanel_.get();
    Text* title = text(w, "Title", card, TextAnchor::MiddleLeft);
    title->color = kHead;
    title->fontSize = 20;
    title_ = &title->gameObject();
    Image* board = image(w, "Face", card, kBoard);
    face_ = &board->gameObject();
    // Must stay the first child of the face: drawFace finds the picture as child 0 and keeps no
    // other reference to it.
    image(w, "Picture", face_.get(), {1, 1, 1, 1});
    aimH_ = &image(w, "AimH", face_.get(), kAimColour)->gameObject();
    aimV_ = &image(w, "AimV", face_.get(), kAimColour)->gameObject();
    Image* circle = image(w, "Group", face_.get(), kGroupColour);
    // Leaves only a ring, so the print stays visible inside; drawFace rounds the square into a
    // circle.
    circle->rimWidth = 2;
    group_ = &circle->gameObject();
    Text* scale = text(w, "Scale", face_.get(), TextAnchor::LowerLeft);
    scale->fontSize = 13;
    scale->outline = {0, 0, 0, 0.8f};
    scaleText_ = &scale->gameObject();
    // The order is shared with the cells and the width shares in fillTable, where index 3 is the
    // zone. A new column needs an entry in each of these places.
    static const char* names[] = {"Shot", "X", "Y", "Zone", "Points", "Time", "Split"};
    for (const char* n : names)
        columns_.push_back(text(w, n, card, n == std::string_view("Zone") ? TextAnchor::UpperLeft : TextAnchor::UpperRight));
    summary_ = text(w, "Summary", card, TextAnchor::UpperLeft);
    Image* hp = image(w, "History", root, kPanel);
    historyPanel_ = &hp->gameObject();
    historyHead_ = text(w, "Head", historyPanel_.get(), TextAnchor::UpperLeft);
    historyHead_->color = kHead;
    historyText_ = text(w, "Cards", historyPanel_.get(), TextAnchor::UpperLeft);
}

// ---- content ---------------------------------------------------------------------------------------

void ShotCardView::show(const ShotCard& card, std::string_view drill, const ShotHistory::Read& history,
                        bool withHistory) {
    build();
    card_ = card;
    drill_ = std::string(drill);
    withHistory_ = withHistory;
    historyError_ = history.error;
    historyRows_.clear();
    if (withHistory && history.error.empty()) {
        ShotHistory::Summary s = ShotHistory::ForDrill(history, drill, 5);
        // The best card goes in first because layout labels row 0 as the best and numbers the
        // following rows from 1.
        if (!s.best.is_null()) historyRows_.push_back(std::move(s.best));
        for (nlohmann::json& j : s.recent) historyRows_.push_back(std::move(j));
    }

    // the view of the face: round the aim point, wide enough for every hole, at most the face
    float reach = 0;
    // Shots off the face do not widen the view. The larger of the two distances counts, since the
    // view is a square centred on the aim point.
    for (const ShotCard::Impact& i : card_.impacts())
        if (i.onFace) reach = std::max({reach, std::abs(i.x), std::abs(i.y)});
    const ShotCard::Face& f = card_.face();
    float widest = 25;
    // The distance from the aim point to the farthest edge: a face 40 cm wide with aimX 5 reaches
    // 25 cm. Without a known face the limit stays at 25.
    if (f.known()) widest = std::max(std::abs(f.aimX) + f.width * 0.5f, std::abs(f.aimY) + f.height * 0.5f);
    viewX_ = viewY_ = 0;
    // Half the side of the view in centimetres, with some room round the outermost hole: a reach
    // of 10 gives 14.5. No holes would give 1.5, which is raised to 4. The upper limit is also
    // kept at 4 or more, because std::clamp needs its limits in order.
    viewHalf_ = std::clamp(reach * 1.3f + 1.5f, 4.0f, std::max(widest, 4.0f));
    shown_ = true;
    gameObject().setActive(true);
    laidOutFor_ = {};
    layout();
}

void ShotCardView::hide() {
    shown_ = false;
    gameObject().setActive(false);
    // layout has moved the results panel into the corner; its own place is known only once a
    // layout has run, so hiding before the first show moves nothing.
    if (RectLayout* p = resultsPanel.get(); p && panelHomeKnown_) p->anchoredPosition = panelHome_;
}

void ShotCardView::update() {
    // Compares with the size of the last layout, so the face picture and the texts are made anew
    // only after a real change of the screen.
    if (shown_ && input().screenSize() != laidOutFor_) layout();
}

Vec2 ShotCardView::facePoint(float xCm, float yCm) const {
    const GameObject* f = face_.get();
    const Vec2 c = f ? screenRectOf(*f).center() : Vec2{};
    // The same mapping as in drawFace, but from the face's centre on the screen. At 10 pixels per
    // centimetre the point (2, -1) adds 20 to x and takes 10 from y. It needs the scale_ of an
    // earlier layout.
    return {c.x + (xCm - viewX_) * scale_, c.y + (yCm - viewY_) * scale_};
}

std::vector<const Text*> ShotCardView::tableColumns() const {
    std::vector<const Text*> out;
    for (const Ref<Text>& t : columns_) out.push_back(t.get());
    return out;
}

// ---- layout ----------------------------------------------------------------------------------------

void ShotCardView::layout() {
    const Vec2 screen = input().screenSize();
    laidOutFor_ = screen;
    RectLayout* panel = resultsPanel.get();
    // Remembered only on the first pass, since the lines below overwrite the position; a later
    // pass would take the moved place for the original one.
    if (panel && !panelHomeKnown_) {
        panelHome_ = panel->anchoredPosition;
        panelHomeKnown_ = true;
    }
    const Vec2 panelSize = panel ? panel->sizeDelta : Vec2{0, 0};
    // the results panel at the top left; the history below it; the card takes the rest
    if (panel) {
        // The offset runs from the screen's centre to the panel's centre, which fits a panel
        // anchored and pivoted in its middle. With margin 20, a panel 400 wide and a screen 1920
        // wide, x is 20 + 200 - 960 = -740.
        panel->anchoredPosition = {margin + panelSize.x * 0.5f - screen.x * 0.5f,
                                   screen.y * 0.5f - margin - panelSize.y * 0.5f};
    }
    // One margin left of the panel and one right of it. With margin 20 and a panel 400 wide the
    // card starts at 440 and is 1460 wide on a 1920 screen.
    const float cardX = 2 * margin + panelSize.x;
    place(cardPanel_.get(), cardX, margin, screen.x - cardX - margin, screen.y - 2 * margin);
    // Three margins: above the panel, between the panel and the history, and below the history.
    // Under 60 pixels the history is left out.
    const float historyH = screen.y - 3 * margin - panelSize.y;
    if (GameObject* h = historyPanel_.get()) {
        h->setActive(withHistory_ && historyH >= 60);
        place(h, margin, margin, panelSize.x, historyH);
    }

    const float cw = screen.x - cardX - margin, ch = screen.y - 2 * margin;
    const float pad = 10, titleH = 28;
    // the reward button of the adverts keeps the screen's top right corner (kReservedW × kReservedH):
    // the title ends before it, the card's content starts below it
    constexpr float kReservedW = 260, kReservedH = 80;
    // Counted from the card's left edge. On a 1920 screen with the card at 440 the limit is 1920 -
    // 260 - 440 - 10 = 1210, so the title, starting at 450, ends at 1660, just where the reserved
    // corner begins.
    const float titleW = std::min(cw - 2 * pad, screen.x - kReservedW - cardX - pad);
    place(title_.get(), pad, ch - pad - titleH, titleW, titleH);
    // Also in the card's own coordinates, whose zero lies one margin above the screen's bottom;
    // that is why margin is taken off the screen height as well.
    const float top = std::min(ch - 2 * pad - titleH, screen.y - kReservedH - margin);  // the top of the content
    const float areaW = cw - 2 * pad, areaH = top - pad;
    // side by side when the table keeps room for its columns, otherwise the face above the table
    // whole pixels, so the picture and the points drawn on it share one scale
    const float sideFace = std::floor(std::min(areaH, areaW * 0.5f));
    float faceSide, tableX, tableW, tableTop, tableH;
    // The table needs 330 pixels beside the face. An area 1440 wide and 970 high gives a face of
    // 720 and leaves 710, so they stand side by side; one only 400 wide leaves 190 and is stacked.
    if (areaW - sideFace - pad >= 330) {
        faceSide = sideFace;
        place(face_.get(), pad, top - faceSide, faceSide, faceSide);
        tableX = 2 * pad + faceSide;
        tableW = areaW - faceSide - pad;
        tableTop = top;
        tableH = areaH;
    } else {
        // Stacked, the face takes at most 44 percent of the height: in an area of 400 by 970 it is
        // 400 wide and the table keeps 970 - 400 - 10 = 560.
        faceSide = std::floor(std::min(areaW, areaH * 0.44f));
        place(face_.get(), pad + (areaW - faceSide) * 0.5f, top - faceSide, faceSide, faceSide);
        tableX = pad;
        tableW = areaW;
        tableTop = top - faceSide - pad;
        tableH = areaH - faceSide - pad;
    }
    drawFace(faceSide);
    // the table's texts are placed from the top of their area down
    for (const Ref<Text>& c : columns_) place(&c->gameObject(), tableX, tableTop - tableH, 0, tableH);
    place(&summary_->gameObject(), tableX, tableTop - tableH, tableW, tableH);
    // Has to run after the placing above: it reads the first column's position as the table's left
    // edge and the title's width, then sets the final column widths and the height of the summary.
    fillTable(tableW, tableH);

    // the history of the drill
    if (historyPanel_.get() && historyPanel_->activeSelf()) {
        const float hw = panelSize.x - 2 * pad, hh = historyH - 2 * pad;
        std::string head = word(kBest, "best") + " / " + word(kLastFive, "last five");
        std::string body;
        if (!historyError_.empty()) {
            body = word(kHistoryRefused, "The shot history cannot be shown: ") + historyError_;
        } else if (historyRows_.empty()) {
            body = word(kNoHistory, "no cards yet");
        } else {
            for (size_t k = 0; k < historyRows_.size(); ++k) {
                const nlohmann::json& j = historyRows_[k];
                const nlohmann::json* g = j.contains("group") ? &j["group"] : nullptr;
                // Older or partial rows may lack a group or its spread; the line is then written
                // without that part, while missing numbers count as 0.
                const nlohmann::json* es = g && g->is_object() && g->contains("extremeSpread") ? &(*g)["extremeSpread"] : nullptr;
                const double shots = j.contains("shots") && j["shots"].is_array() ? double(j["shots"].size()) : 0;
                std::string line = k == 0 ? word(kBest, "best") : std::to_string(k) + ".";
                line += "   " + word(kHitFactor, "hit factor") + " " + num(numberAt(j, "hitFactor", 0), 2);
                line += "   " + num(numberAt(j, "points", 0), 0) + " " + word(kColumnPoints, "pts");
                line += "   " + num(shots, 0) + " " + word(kShots, "shots");
                if (es) line += "   " + num(numberAt(*es, "cm", 0), 1) + " cm";
                body += (k ? "\n" : "") + line;
            }
        }
        // The heading plus the rows, with two lines reserved for a message when there are no rows.
        // The font follows from the height: 100 pixels and 7 lines give 11, and larger panels stop
        // at 16.
        const int lines = 1 + static_cast<int>(historyRows_.empty() ? 2 : historyRows_.size());
        const int font = std::clamp(static_cast<int>(hh / (static_cast<float>(lines) * 1.25f)), 11, 16);
        historyHead_->fontSize = font;
        historyHead_->text = head;
        historyText_->fontSize = font;
        historyText_->wrap = true;
        historyText_->text = body;
        place(&historyHead_->gameObject(), pad, pad, hw, hh);
        // Heading and body share the same bottom edge and are aligned to their top, so making the
        // body this much shorter moves its first line below the heading.
        const float headH = static_cast<float>(font) * 1.4f;
        place(&historyText_->gameObject(), pad, pad, hw, hh - headH);
    }
}

void ShotCardView::drawFace(float side) {
    GameObject* face = face_.get();
    if (!face || side <= 0) return;
    // Pixels per centimetre: a side of 720 for a view of 29 cm gives about 24.8. show keeps
    // viewHalf_ at 4 or more, so this never divides by zero.
    scale_ = side / (2 * viewHalf_);
    const ShotCard::Face& f = card_.face();
    // the picture of the part of the face in view
    GameObject* pictureObject = face->transform().child(0) ? &face->transform().child(0)->gameObject() : nullptr;
    if (Image* pic = pictureObject ? pictureObject->getComponent<Image>() : nullptr) {
        place(pictureObject, 0, 0, side, side);
        // Both branches yield a temporary, and the const reference keeps it alive until the end of
        // this block.
        const render::TextureData& print = f.known() ? printOf(f.picture) : render::TextureData();
        if (print.valid()) {
            // Taken from the width and used for both directions. A print 1024 pixels wide for a 40
            // cm face has 25.6 per centimetre; with the aim point in its middle a view from -14.5
            // to 14.5 cm covers pixels 140.8 to 883.2.
            const float pxPerCm = static_cast<float>(print.width) / f.width;
            // aim coordinates → print pixels: the print's bottom left lies at (-aimX - w/2, -aimY - h/2)
            auto px = [&](float cm, float aim, float size) { return (cm + aim + size * 0.5f) * pxPerCm; };
            const int n = std::max(1, static_cast<int>(std::lround(side)));
            pic->sprite = spriteOf(render::resampled(print, px(viewX_ - viewHalf_, f.aimX, f.width),
                                                     px(viewY_ - viewHalf_, f.aimY, f.height),
                                                     px(viewX_ + viewHalf_, f.aimX, f.width),
                                                     px(viewY_ + viewHalf_, f.aimY, f.height), n, n, {0, 0, 0, 0}));
            pic->color = {1, 1, 1, 1};
        } else {
            pic->sprite = nullptr;
            pic->color = {0.85f, 0.82f, 0.74f, 1};  // a plain card where the face has no picture
        }
    }
    const float mid = side * 0.5f;
    // Centimetres from the aim point to pixels from the face's bottom left. With a side of 720 and
    // a scale of 24.8, (2, -1) lands near (410, 335).
    auto at = [&](float xCm, float yCm) { return Vec2{mid + (xCm - viewX_) * scale_, mid + (yCm - viewY_) * scale_}; };
    const Vec2 aim = at(0, 0);
    const float arm = std::max(8.0f, side / 30);
    place(aimH_.get(), aim.x - arm, aim.y - 1, 2 * arm, 2);
    place(aimV_.get(), aim.x - 1, aim.y - arm, 2, 2 * arm);

    const ShotCard::Group g = card_.group();
    if (GameObject* circle = group_.get()) {
        circle->setActive(g.holes > 0);
        // At least 3 pixels, so the ring of a very tight group, or of a single hole, can still be
        // seen.
        const float r = std::max(3.0f, g.meanRadius * scale_);
        const Vec2 c = at(g.centreX, g.centreY);
        place(circle, c.x - r, c.y - r, 2 * r, 2 * r);
        if (Image* i = circle->getComponent<Image>()) i->rounding = r;
    }
    if (Text* s = scaleText_.get() ? scaleText_->getComponent<Text>() : nullptr) {
        // the face's size in view, and what the circle is
        s->text = num(2 * viewHalf_, 0) + " × " + num(2 * viewHalf_, 0) + " cm";
        if (g.holes > 0) s->text += ";  " + word(kCircle, "circle") + ": " + word(kMeanRadius, "mean radius");
        s->wrap = true;
        place(&s->gameObject(), 6, 4, side - 12, 40);
    }


    // the holes, numbered by their shot, the later ones over the earlier (and all of them over the
    // aim mark and the group circle, made before them)
    const float d = std::clamp(side / 20, 16.0f, 22.0f);
    // Hole widgets are kept from card to card. used counts those taken for this one: after a card
    // with nine holes, one with four reuses the first four and the loop at the end hides the other
    // five.
    size_t used = 0;
    World& w = world();
    for (const ShotCard::Impact& i : card_.impacts()) {
        if (!i.onFace) continue;
        if (used == holes_.size()) {
            Image* hole = image(w, "Hole", face, {0.08f, 0.08f, 0.08f, 0.92f});
            // The rim is made before the number because both are looked up below as children 0 and
            // 1.
            image(w, "Rim", &hole->gameObject(), {1, 1, 1, 0.9f})->rimWidth = 1.5f;
            Text* number = text(w, "Number", &hole->gameObject(), TextAnchor::MiddleCenter);
            number->color = {1, 1, 1, 1};
            holes_.push_back(&hole->gameObject());
        }
        GameObject* hole = holes_[used++].get();
        if (!hole) continue;
        hole->setActive(true);
        // a hole stays inside the picture even when it lies beyond the view
        const Vec2 p = at(i.x, i.y);
        // The marker's centre is held at the edge, so half of it may still stick out over the
        // side.
        const Vec2 c{std::clamp(p.x, 0.0f, side), std::clamp(p.y, 0.0f, side)};
        place(hole, c.x - d * 0.5f, c.y - d * 0.5f, d, d);
        hole->getComponent<Image>()->rounding = d * 0.5f;
        if (Transform* rim = hole->transform().child(0)) {
            place(&rim->gameObject(), 0, 0, d, d);
            rim->gameObject().getComponent<Image>()->rounding = d * 0.5f;
        }
        if (Transform* t = hole->transform().child(1)) {
            place(&t->gameObject(), 0, 0, d, d);
            Text* number = t->gameObject().getComponent<Text>();
            // Two digits need a smaller font to fit the same disc: at a diameter of 22, shot 9
            // gets size 15 and shot 10 size 13.
            number->fontSize = static_cast<int>(d * (i.shot >= 10 ? 0.6f : 0.7f));
            number->text = std::to_string(i.shot);
        }
    }
    for (size_t k = used; k < holes_.size(); ++k)
        if (GameObject* h = holes_[k].get()) h->setActive(false);
}

void ShotCardView::fillTable(float width, float height) {
    const std::vector<double>& times = card_.shotTimes();
    const ShotCard::Group g = card_.group();
    // the lines under the table
    std::vector<std::string> below;
    // Without holes there is no group to describe, and only the line with the first shot and the
    // hit factor is left.
    if (g.holes > 0) {
        below.push_back(word(kGroup, "group") + " " + num(g.centreX, 1) + ", " + num(g.centreY, 1) + " cm " +
                        word(kAt, "at") + " " + num(g.distance, 0) + " m");
        below.push_back(word(kMeanRadius, "mean radius") + " " + num(g.meanRadius, 1) + " cm  " +
                        num(g.moa(g.meanRadius), 2) + " MOA  " + num(g.mil(g.meanRadius), 2) + " mil");
        below.push_back(word(kExtremeSpread, "extreme spread") + " " + num(g.extremeSpread, 1) + " cm  " +
                        num(g.moa(g.extremeSpread), 2) + " MOA  " + num(g.mil(g.extremeSpread), 2) + " mil");
    }
    below.push_back(word(kFirstShot, "first shot") + " " +
                    (times.empty() ? std::string("-") : num(card_.firstShotTime(), 2) + " s") + "  " +
                    word(kHitFactor, "hit factor") + " " + num(card_.hitFactor(), 2));

    // as many rows as fit at the smallest size; the rest summed up in a last row
    const size_t rows = card_.impacts().size();
    const float lineFactor = 1.15f;
    // A header, the rows, a gap of 0.6 lines and the summary lines. A height of 970 with 10 shots
    // and 4 summary lines would allow size 54 and is held at 18.
    const float linesWanted = static_cast<float>(1 + rows) + 0.6f + static_cast<float>(below.size());
    const int font = std::clamp(static_cast<int>(height / (linesWanted * lineFactor)), 11, 18);
    const float line = static_cast<float>(font) * lineFactor;
    // Lines left for rows after the header, the summary and one spare line for the gap. At a
    // height of 300 with 30 shots the font is 11 and 23 lines fit; 4 summary lines leave room for
    // 17.
    const int room = static_cast<int>(height / line) - 1 - static_cast<int>(below.size()) - 1;
    // When not all rows fit, one more is given up for the line that counts the rest: with room for
    // 17 of 30 shots, 16 are shown and +14 follows.
    const size_t shownRows = rows <= static_cast<size_t>(std::max(room, 0)) ? rows : static_cast<size_t>(std::max(room - 1, 0));

    // One text per column, its rows joined by line breaks. Each row must add exactly one line to
    // each column, so missing values are written as a dash to keep the columns level.
    std::vector<std::string> cells(columns_.size());
    cells[0] = "#";
    cells[1] = word(kColumnX, "x cm");
    cells[2] = word(kColumnY, "y cm");
    cells[3] = word(kColumnZone, "zone");
    cells[4] = word(kColumnPoints, "pts");
    cells[5] = word(kColumnTime, "time");
    cells[6] = word(kColumnSplit, "split");
    for (size_t k = 0; k < shownRows; ++k) {
        const ShotCard::Impact& i = card_.impacts()[k];
        const int s = i.shot;
        // Shots count from 1 and times from index 0; -1 stands for a time that is not there.
        const double t = s >= 1 && s <= static_cast<int>(times.size()) ? times[static_cast<size_t>(s - 1)] : -1;
        // The first shot has no split. With times 1.20 and 1.55, shot 2 shows 0.35.
        const double split = s >= 2 && t >= 0 ? t - times[static_cast<size_t>(s - 2)] : -1;
        const std::string row[7] = {std::to_string(s), i.onFace ? num(i.x, 1) : "-", i.onFace ? num(i.y, 1) : "-",
                                    i.onFace ? i.zone : (i.points != 0 ? word(kHit, "hit") : word(kMiss, "miss")),
                                    num(i.points, 0), t >= 0 ? num(t, 2) : "-", split >= 0 ? num(split, 2) : "-"};
        for (size_t c = 0; c < cells.size(); ++c) cells[c] += "\n" + row[c];
    }
    // Only the zone column gets this extra line, which makes it the tallest; the table's height is
    // therefore measured on it.
    if (shownRows < rows) cells[3] += "\n+" + std::to_string(rows - shownRows) + " ...";

    // the columns' share of the width, the zone's text starting a little right of its edge
    static constexpr float share[] = {0.07f, 0.14f, 0.14f, 0.24f, 0.1f, 0.15f, 0.15f};
    float x = 0;
    // Column 0 gets no offset of its own, so its position, just set by layout, is the left edge
    // for the whole table.
    const float left = columns_.empty() ? 0 : columns_[0]->gameObject().getComponent<RectLayout>()->anchoredPosition.x;
    for (size_t c = 0; c < columns_.size(); ++c) {
        Text* t = columns_[c].get();
        const float w = width * share[c];
        RectLayout* r = t->gameObject().getComponent<RectLayout>();
        // The points left of the zone are right-aligned and the zone is left-aligned, so without
        // the 12 pixels their texts would touch. The width shrinks by the same amount, which keeps
        // the zone's right edge in place.
        r->anchoredPosition.x = std::round(left + x + (c == 3 ? 12 : 0));
        r->sizeDelta.x = std::round(w - (c == 3 ? 12 : 0));
        x += w;
        t->fontSize = font;
        t->lineSpacing = lineFactor;
        t->color = kInk;
        t->text = cells[c];
    }
    const float tableH = Text::measure(cells[3], font, lineFactor, 0).y;
    std::string text;
    for (size_t k = 0; k < below.size(); ++k) text += (k ? "\n" : "") + below[k];
    summary_->fontSize = font;
    summary_->lineSpacing = lineFactor;
    summary_->wrap = true;
    summary_->text = text;
    if (RectLayout* r = summary_->gameObject().getComponent<RectLayout>()) {
        // The summary stands on the bottom of the table area with its text at the top, so cutting
        // its height by the table and the 0.6 line gap moves the text to just below the last row.
        r->sizeDelta.y = std::round(std::max(0.0f, height - tableH - line * 0.6f));
    }
    // the title with the distance, smaller or without it where the room is short
    const std::string title = word(kTitle, "SHOT CARD");
    const std::string longTitle = g.holes > 0 ? title + "   " + num(g.distance, 0) + " m" : title;
    if (Text* t = title_.get() ? title_->getComponent<Text>() : nullptr) {
        const float titleRoom = t->gameObject().getComponent<RectLayout>()->sizeDelta.x;
        // The short title at size 14 is what remains when none of the tries below fits the width.
        t->text = title;
        t->fontSize = 14;
        // Tried in order, and the first that fits wins. The distance counts more than the size:
        // the long title at 16 is preferred to the short one at 20.
        for (const auto& [words, size] : {std::pair{&longTitle, 20}, {&longTitle, 16}, {&title, 20}, {&title, 16}})
            if (Text::measure(*words, size, 1, 0).x <= titleRoom) {
                t->text = *words;
                t->fontSize = size;
                break;
            }
    }
}

}  // namespace tarvex
