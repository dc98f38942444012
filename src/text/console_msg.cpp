/*
 * Shows narrator messages in one text panel, whole or typed out, one after another. The static
 * calls forward to the current console, where Show either replaces everything at once or hands out
 * a ticket and queues it. Each message runs as its own routine, Console_Msg_chamada, which waits
 * until its ticket is at the front, displays the text, then removes the ticket so that the next
 * one can start. update turns keys, clicks and touches into the skip flag, which the running
 * routine reads and clears.
 */
#include "text/console_msg.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "shell/snd_control.h"
#include "text/string_data_base.h"

namespace tarvex {

namespace {

// Text colour for narrators that are neither in the narrators table nor 1001 to 1007; partly
// transparent, with alpha 183/255, about 0.72.
constexpr Color kGrey{176.0f / 255, 176.0f / 255, 176.0f / 255, 183.0f / 255};

/// The fixed colours of narrators 1001 to 1007.
constexpr Color kFixedColours[] = {
    {1, 0, 0, 1},                              // 1001 red
    {0, 1, 0, 1},                              // 1002 green
    {0, 0, 1, 1},                              // 1003 blue
    {1, 235.0f / 255, 4.0f / 255, 1},          // 1004 yellow
    {0, 0, 0, 1},                              // 1005 black
    {1, 1, 1, 1},                              // 1006 white
    {73.0f / 255, 219.0f / 255, 53.0f / 255, 1},  // 1007 green
};

/// Byte length of the UTF-8 sequence starting at `i` (1 for a stray byte), never past the end.
size_t nextCodePoint(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    // Moves at least one byte on, so callers' loops end, then passes over continuation bytes (top
    // bits 10). The result is an index: in a text with bytes C3 A9 21, i = 0 gives 2 and i = 2
    // gives 3.
    size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j;
}

// Counts typing steps rather than bytes: the three bytes C3 A9 21 count as 2.
size_t codePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i = nextCodePoint(s, i)) ++n;
    return n;
}

// An installed hook decides the key for the named binding; the fallback serves only without one.
KeyCode boundKey(std::string_view binding, KeyCode fallback) {
    if (ConsoleMsg::hooks.boundKey) return static_cast<KeyCode>(ConsoleMsg::hooks.boundKey(binding));
    return fallback;
}

}  // namespace

// ---- static operations -------------------------------------------------------------------------

void ConsoleMsg::ShowMsg(const std::string& txt, int narrator, float time, bool sequence, bool typeMode) {
    // Show takes the time before the narrator, the reverse of the order here. Without a current
    // console the message is dropped.
    if (current) current->Show(txt, time, narrator, sequence, typeMode, false);
}

void ConsoleMsg::ShowMsg() {
    if (current) current->Show();
}

void ConsoleMsg::Skip() {
    if (current) current->skipCurrent();
}

bool ConsoleMsg::isShowingMsg() { return current && current->isShowing; }

void ConsoleMsg::ToggleTypeSound(bool sound) {
    if (current) current->allowTxtSound = sound;
}

void ConsoleMsg::ShowMsgList(const std::vector<std::string>& messages, bool showMsg, bool typeMode,
                             const MessageOptions& options) {
    if (!showMsg || messages.empty()) return;
    // Blanks the console and empties its queue, so the list starts at ticket 0 instead of
    // following older messages. An empty list has already returned and leaves the display alone.
    ShowMsg();
    for (const std::string& raw : messages) {
        int narrator = options.narrator;
        std::string text;
        // With multiNarrator any nonzero byStringDataBase looks the text up with GetString;
        // without it a negative value takes the text as it is.
        if (options.multiNarrator) {
            const NarratorText split = splitNarrator(raw, options.narrator);
            narrator = split.narrator;
            const std::string rest(split.text);
            text = options.byStringDataBase != 0 ? StringDataBase::GetString(rest) : StringDataBase::GetStringSplit(rest);
        } else if (options.byStringDataBase > 0) {
            text = StringDataBase::GetString(raw);
        } else if (options.byStringDataBase < 0) {
            text = raw;
        } else {
            text = StringDataBase::GetStringSplit(raw);
        }
        if (typeMode) TypeMsgSeq(text, narrator, 0);
        else ShowMsgSeq(text, narrator, 0);
    }
}

// ---- instance operations -----------------------------------------------------------------------

void ConsoleMsg::Show(const std::string& texto, float tempo, int narrador, bool enfileira, bool typeMode, bool) {
    // an inactive console can run no routine: a ticket queued now would block the queue for good
    if (!gameObject().activeInHierarchy()) return;
    if (tempo == 0) tempo = defaultShowTime;
    if (enfileira) {
        const int ticket = ticket_fila++;
        // Queued before the routine starts, because the routine gives up when it does not find its
        // ticket.
        console_msg_queue.push_back(ticket);
        // Ticket 0 means that nothing is queued ahead, so a handle still set belongs to an
        // immediate message, which the queued one cuts short. After an immediate "a", queued "b"
        // gets ticket 0 and stops "a"; queued "c" gets 1 and waits for "b".
        if (ticket == 0 && routineHandle_) {
            stopRoutine(routineHandle_);
            routineHandle_ = {};
        }
        startRoutine(Console_Msg_chamada(texto, tempo, narrador, true, ticket, typeMode));
    } else {
        // An immediate message discards the one on display and all that wait; numbering restarts
        // so that the next queued message gets ticket 0.
        stopAllRoutines();
        console_msg_queue.clear();
        ticket_fila = 0;
        // the display always lasts at least one frame, so the routine is still running here
        routineHandle_ = startRoutine(Console_Msg_chamada(texto, tempo, narrador, false, 0, typeMode));
    }
}

void ConsoleMsg::Show(const std::string& texto, int narrador, bool enfileira, bool typeMode, bool corFlash) {
    Show(texto, 3, narrador, enfileira, typeMode, corFlash);
}

// An empty immediate message is how the console is blanked: it stops the routines, hides the panel
// and runs out after 0.001 s.
void ConsoleMsg::Show() { Show("", 0, 0, false, false, false); }

// The blank message goes to the current console, whichever one this is called on. The queue is
// emptied here as well because Show does nothing on an inactive console.
void ConsoleMsg::clearAll() {
    console_msg_queue.clear();
    ShowMsg();
}

void ConsoleMsg::setSkipTime(float timeSkip) { minSkipTime = timeSkip < 0 ? defaultSkipTime : timeSkip; }

void ConsoleMsg::Msg_Debug() {
    Show("This is a Human Skull " + std::to_string(time().unscaledTime()), 3, 0, true, false, false);
}
void ConsoleMsg::Msg_Debug2() {
    Show("Looks like a a Human Skull..." + std::to_string(time().unscaledTime()), 3, 1, false, false, false);
}
void ConsoleMsg::Msg_Debug3() { Show("This message must have a typing effect...", 3, 1, true, true, false); }
// Narrator -1 uses table entry 1 like narrator 1, but its portrait goes on the right.
void ConsoleMsg::Msg_Debug4() {
    Show("This message must have a typing effect and Right side Portrait...", 3, -1, true, true, false);
}

// ---- the display routine -----------------------------------------------------------------------

Routine ConsoleMsg::Console_Msg_chamada(std::string texto, float tempo, int narrador, bool enfileira, int ticket,
                                        bool typeMode) {
    // Set before the wait, so messages still in the queue count as showing too.
    isShowing = true;
    if (enfileira) {
        for (;;) {
            if (!console_msg_queue.empty() && console_msg_queue.front() == ticket) break;
            // the queue was emptied under it (another console cleared it): nothing left to show
            if (std::find(console_msg_queue.begin(), console_msg_queue.end(), ticket) == console_msg_queue.end()) {
                // While other tickets remain, one of them is on display or about to be, and the
                // flag must stay set.
                if (console_msg_queue.empty()) isShowing = false;
                co_return;
            }
            co_await nextFrame();
        }
    }

    hidePortraits();
    bool typeFlag = typeSound && TypeSound1;
    bool appearFlag = msgSound && showMsgSnd;

    // the narrator: its colour, its portrait on its side, its sounds
    Color colour = kGrey;
    // The magnitude picks the table entry and the sign the side: 2 and -2 both use narrators[2],
    // with the portrait left for 2 and right for -2; 0 goes right. Widening first keeps the
    // absolute value of the lowest int from overflowing.
    const long long magnitude = std::llabs(static_cast<long long>(narrador));
    if (magnitude < static_cast<long long>(narrators.size())) {
        const Narrators& n = narrators[static_cast<size_t>(magnitude)];
        colour = n.color;
        if (n.portrait) showPortrait(narrador > 0, n.portrait);
        if (!n.msgSound) appearFlag = false;
        if (!n.typeSound) typeFlag = false;
    } else if (narrador >= 1001 && narrador <= 1007) {
        // 1003 gives index 2, blue. These narrators have no portrait and keep both sounds, unlike
        // unknown ones, which are grey and silent.
        colour = kFixedColours[narrador - 1001];
    } else {
        typeFlag = false;
        appearFlag = false;
    }
    if (Text* t = console_msg.get()) t->color = colour;

    if (!texto.empty()) world().reportPlayerMessage(texto, "narrator " + std::to_string(narrador));
    if (typeMode && !texto.empty()) {
        setText("");
        setPanel(true);
        // The appearing sound is left out when typing sounds will follow, so the two do not
        // overlap.
        if (allowTxtSound && appearFlag && !typeFlag) playShowSnd();
        const size_t n = codePointCount(texto);
        size_t shownBytes = 0;
        // Runs n + 1 times, the first with no text. A text of 3 characters whose last takes two
        // bytes shows 0, 1, 2 and then 4 bytes, so a character is never cut in half, and typing
        // takes about four intervals.
        for (size_t i = 0; i <= n; ++i) {
            if (i > 0) shownBytes = nextCodePoint(texto, shownBytes);
            setText(std::string_view(texto).substr(0, shownBytes));
            if (allowTxtSound && typeFlag) playTypeSnd();
            if (!skip) {
                co_await wait(typeInterval);
            } else {
                // the request completes the typing; it stays set and is dropped by the display
                // below unless the message has been up longer than minSkipTime
                setText(texto);
                if (allowTxtSound && typeSound) playGui(TypeSound1, typeVol);
                break;
            }
        }
    } else if (typeMode) {
        setPanel(false);
    } else {
        setText(texto);
        if (!texto.empty()) {
            setPanel(true);
            if (allowTxtSound && appearFlag) playShowSnd();
        } else {
            setPanel(false);
        }
    }

    const float showTime = texto.empty() ? 0.001f : (tempo == 0 ? defaultShowTime : tempo);
    // The clock starts after the typing, so a typed message still gets its full display time once
    // complete.
    float t = 0;
    while (t < showTime) {
        t += deltaTime();
        // Each request is used up at once, even when it comes too early. With minSkipTime 0.5, a
        // press at 0.3 s is forgotten and one at 0.6 s ends the message.
        if (skip) {
            skip = false;
            if (t > minSkipTime) break;
        }
        co_await nextFrame();
    }

    hidePortraits();
    setPanel(false);
    setText("");
    if (enfileira) {
        // Removing the ticket lets the next routine through, so it comes after the panel is
        // cleared; earlier, this clean-up could wipe the next message.
        if (!console_msg_queue.empty()) console_msg_queue.pop_front();
    } else {
        // A handle left set would make the next ticket 0 stop a routine that has already ended.
        routineHandle_ = {};
    }
    if (console_msg_queue.empty()) {
        isShowing = false;
        ticket_fila = 0;
    }
    // A press left over from this message must not skip the next one.
    skip = false;
}

// ---- sounds and widgets ------------------------------------------------------------------------

void ConsoleMsg::playGui(const std::shared_ptr<AudioClip>& clip, float vol) {
    // Unset clips are accepted here, so callers need not check them; the listener hears of a clip
    // before it plays.
    if (!clip) return;
    if (soundListener) soundListener(clip, vol);
    SndControl::PlaySndGui(clip, vol);
}

void ConsoleMsg::playShowSnd() {
    // Picks among three clips in roughly equal shares, but only when both extra ones are set; with
    // one missing, showMsgSnd is used.
    if (showMsgSnd1 && showMsgSnd2) {
        const float r = Random::value();
        playGui(r <= 0.33f ? showMsgSnd : (r <= 0.66f ? showMsgSnd1 : showMsgSnd2), typeVol);
    } else {
        playGui(showMsgSnd, typeVol);
    }
}

void ConsoleMsg::playTypeSnd() {
    // TypeSound2, when set, takes about 30% of the keystrokes, at full volume instead of typeVol.
    if (!TypeSound2 || Random::value() < 0.7f) playGui(TypeSound1, typeVol);
    else playGui(TypeSound2, 1.0f);
}

void ConsoleMsg::setPanel(bool shown) {
    if (GameObject* p = console_Panel.get()) p->setActive(shown);
}

void ConsoleMsg::setText(std::string_view text) {
    if (Text* t = console_msg.get()) t->text.assign(text);
}

namespace {

/// A portrait's frame: the image's parent, or the image's own object when it has none.
GameObject* portraitFrame(Image* img) {
    if (!img) return nullptr;
    Transform* p = img->transform().parent();
    return p ? &p->gameObject() : &img->gameObject();
}

}  // namespace

void ConsoleMsg::hidePortraits() {
    if (GameObject* f = portraitFrame(leftPortrait.get())) f->setActive(false);
    if (GameObject* f = portraitFrame(rightPortrait.get())) f->setActive(false);
}

void ConsoleMsg::showPortrait(bool left, const std::shared_ptr<Sprite>& sprite) {
    Image* img = left ? leftPortrait.get() : rightPortrait.get();
    if (!img) return;
    // The sprite is replaced before its frame appears, so the previous narrator's portrait is not
    // shown.
    img->sprite = sprite;
    if (GameObject* f = portraitFrame(img)) f->setActive(true);
}

// ---- life cycle --------------------------------------------------------------------------------

bool ConsoleMsg::gamePaused() const {
    if (hooks.gamePaused) return hooks.gamePaused();
    return time().timeScale() == 0;
}

void ConsoleMsg::awake() {
    // The first console to wake takes the role and later ones leave it there; it becomes free when
    // that console is destroyed.
    if (!current) current = this;
    clearAll();
}

void ConsoleMsg::update() {
    if (!isShowing || gamePaused()) return;
    // While the game is busy, messages are discarded, not postponed.
    if (hooks.busy && hooks.busy()) {
        clearAll();
        return;
    }
    const Input& in = input();
    if (in.getKeyDown(boundKey("Backspace", KeyCode::Backspace)) ||
        (!hooks.escapeHandledByMainControl && in.getKeyDown(KeyCode::Escape))) {
        SkipAll();
        return;
    }
    // a finger put down anywhere skips too, as a click does
    bool touched = false;
    for (const Touch& t : in.touches()) touched = touched || t.phase == TouchPhase::Began;
    if (in.getMouseButtonDown(0) || in.getMouseButtonDown(1) || touched || in.getKeyDown(KeyCode::Space) ||
        in.getKeyDown(KeyCode::KeypadEnter) || in.getKeyDown(KeyCode::Return) ||
        in.getKeyDown(boundKey("E", KeyCode::E)) || in.getKeyDown(boundKey("Q", KeyCode::Q)))
        skip = true;
}

void ConsoleMsg::abandon() {
    // the engine stopped the display routines: leave nothing that claims a message is showing
    isShowing = false;
    routineHandle_ = {};
    // A console that is not current leaves the queue alone, since it may hold the current one's
    // messages.
    if (current == this) {
        console_msg_queue.clear();
        ticket_fila = 0;
        skip = false;
    }
}

void ConsoleMsg::onDisable() {
    // When just the component is disabled the object is still active, and the message on display
    // is left to finish.
    if (!gameObject().activeInHierarchy()) abandon();
}

void ConsoleMsg::onDestroy() {
    // Must run while current still points here, or abandon would leave the queue filled.
    abandon();
    if (current == this) current = nullptr;
}

void ConsoleMsg::describe(ClassInfo<ConsoleMsg>& c) {
    c.field("isShowing", &ConsoleMsg::isShowing).field("typeInterval", &ConsoleMsg::typeInterval)
        .field("defaultShowTime", &ConsoleMsg::defaultShowTime).field("defaultSkipTime", &ConsoleMsg::defaultSkipTime)
        .field("minSkipTime", &ConsoleMsg::minSkipTime).field("allowTxtSound", &ConsoleMsg::allowTxtSound)
        .field("typeSound", &ConsoleMsg::typeSound).field("msgSound", &ConsoleMsg::msgSound)
        .field("typeVol", &ConsoleMsg::typeVol).field("console_Panel", &ConsoleMsg::console_Panel)
        .field("console_msg", &ConsoleMsg::console_msg).field("leftPortrait", &ConsoleMsg::leftPortrait)
        .field("rightPortrait", &ConsoleMsg::rightPortrait).field("narrators", &ConsoleMsg::narrators)
        .method("skipCurrent", &ConsoleMsg::skipCurrent).method("skipAll", &ConsoleMsg::skipAll)
        .method("clearAll", &ConsoleMsg::clearAll).method("setSkipTime", &ConsoleMsg::setSkipTime)
        .method("resetSkipTime", &ConsoleMsg::resetSkipTime).method("Msg_Debug", &ConsoleMsg::Msg_Debug)
        .method("Msg_Debug2", &ConsoleMsg::Msg_Debug2).method("Msg_Debug3", &ConsoleMsg::Msg_Debug3)
        .method("Msg_Debug4", &ConsoleMsg::Msg_Debug4);
}

TARVEX_COMPONENT(ConsoleMsg);

}  // namespace tarvex
