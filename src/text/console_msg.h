#pragma once
// The message console of a scene: queued or replacing messages, typed or shown at once, with narrators.
// Every static operation does nothing while no console is live; queries answer false.
//
// A message is shown by a display routine: a queued one first waits, frame by frame, until its
// ticket is at the front of the queue; then the narrator's colour, portrait and sounds are applied,
// the text is typed (one character per `typeInterval`) or shown at once, stays for its display
// time on game time (so the pause freezes it), and is cleared. `isShowingMsg()` stays true from
// the first message of a run until the queue has run empty.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "text/string_table.h"

namespace tarvex {

class AudioClip;

/// Game state owned by other controllers (main control, key bindings). Until those fill these
/// in, the defaults in brackets apply.
struct ConsoleMsgHooks {
    bool (*gamePaused)() = nullptr;  ///< the game is paused [the time scale is 0]
    bool (*busy)() = nullptr;        ///< a scene load, level navigation or game load runs [never]
    /// The key code bound to "Backspace", "E" or "Q" [the key of that name].
    int (*boundKey)(std::string_view binding) = nullptr;
    /// The main control turns Escape into SkipAll itself [false: the console does it].
    bool escapeHandledByMainControl = false;
};

class ConsoleMsg : public Component {
public:
    /// One entry of the narrator table; the narrator number's magnitude selects it.
    struct Narrators {
        bool typeSound = true;  ///< the typing click may play
        bool msgSound = true;   ///< the appear sound may play
        Color color{176.0f / 255, 176.0f / 255, 176.0f / 255, 183.0f / 255};
        std::shared_ptr<Sprite> portrait;  ///< optional
        static void describe(StructInfo<Narrators>& s) {
            s.field("typeSound", &Narrators::typeSound).field("msgSound", &Narrators::msgSound)
                .field("color", &Narrators::color).field("portrait", &Narrators::portrait);
        }
    };

    using Hooks = ConsoleMsgHooks;

    static inline ConsoleMsg* current = nullptr;
    static inline bool skip = false;         ///< a pending skip request
    static inline int ticket_fila = 0;       ///< next queue ticket
    static inline std::deque<int> console_msg_queue;  ///< tickets of the queued messages, first in front
    static inline Hooks hooks;
    /// Hears every message sound as it is handed to the sound control (clip, volume).
    static inline std::function<void(const std::shared_ptr<AudioClip>&, float)> soundListener;

    bool isShowing = false;        ///< a message routine is active (through a whole queue)
    float typeInterval = 0.0575f;  ///< seconds between two typing steps
    float defaultShowTime = 5;     ///< seconds, used when a caller passes 0
    float defaultSkipTime = 0.4f;  ///< seconds, restored by resetSkipTime
    float minSkipTime = 0.4f;      ///< seconds on screen (after typing) before a skip is honoured
    bool allowTxtSound = true;     ///< master switch of message sounds (the player's "typeSound")
    bool typeSound = true;         ///< the typing click may play
    bool msgSound = true;          ///< the appear sound may play
    float typeVol = 0.5f;          ///< volume of the appear sound and of the first typing click
    std::shared_ptr<AudioClip> TypeSound1, TypeSound2;                 ///< typing clicks (second optional)
    std::shared_ptr<AudioClip> showMsgSnd, showMsgSnd1, showMsgSnd2;   ///< appear sounds (last two optional)
    Ref<GameObject> console_Panel;  ///< shown while a non-empty text is on screen
    Ref<Text> console_msg;          ///< the message text, coloured per narrator
    Ref<Image> leftPortrait;        ///< shown by activating the image's parent (its frame)
    Ref<Image> rightPortrait;
    std::vector<Narrators> narrators = std::vector<Narrators>(1);

    /// Shows `txt` for `time` seconds (0: the default time) as `narrator`; `sequence` queues it,
    /// `typeMode` types it letter by letter.
    static void ShowMsg(const std::string& txt, int narrator, float time, bool sequence = false, bool typeMode = false);
    static void ShowMsgSeq(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, true, false); }
    static void TypeMsgSeq(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, true, true); }
    static void TypeMsg(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, false, true); }
    /// Clears everything.
    static void ShowMsg();
    static void SkipAll() { ShowMsg(); }
    /// Asks the showing message to end (or its typing to complete).
    static void Skip();
    /// True while a message, or a run of queued ones, is showing.
    static bool isShowingMsg();
    /// Switches all message sounds on or off.
    static void ToggleTypeSound(bool sound);
    /// Shows a component's message strings one after the other: clears the console, then queues
    /// each with the default time, typed with `typeMode`. Narrator and text follow `options`
    /// (narrator prefix, string ids, language variants). Nothing when `showMsg` is off or the
    /// list is empty.
    static void ShowMsgList(const std::vector<std::string>& messages, bool showMsg, bool typeMode,
                            const MessageOptions& options);

    /// The core operation: `tempo` seconds (0: `defaultShowTime`); `enfileira` queues behind
    /// earlier queued messages, otherwise everything showing is replaced. `corFlash` is ignored.
    void Show(const std::string& texto, float tempo, int narrador, bool enfileira, bool typeMode, bool corFlash);
    /// The same for 3 seconds.
    void Show(const std::string& texto, int narrador, bool enfileira, bool typeMode, bool corFlash);
    /// Stops every message, empties the queue and hides the panel (an empty message of one frame).
    void Show();
    void skipCurrent() { skip = true; }
    void skipAll() { Show(); }
    /// Empties the queue, then clears the console.
    void clearAll();
    /// `minSkipTime` = seconds, or `defaultSkipTime` when negative.
    void setSkipTime(float timeSkip);
    void resetSkipTime() { minSkipTime = defaultSkipTime; }
    void Msg_Debug();
    void Msg_Debug2();
    void Msg_Debug3();
    void Msg_Debug4();

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<ConsoleMsg>& c);

private:
    Routine Console_Msg_chamada(std::string texto, float tempo, int narrador, bool enfileira, int ticket, bool typeMode);
    void playShowSnd();
    void playTypeSnd();
    void playGui(const std::shared_ptr<AudioClip>& clip, float vol);
    void setPanel(bool shown);
    void setText(std::string_view text);
    void hidePortraits();
    void showPortrait(bool left, const std::shared_ptr<Sprite>& sprite);
    bool gamePaused() const;
    void abandon();

    RoutineId routineHandle_;  ///< the display routine of the last non-queued message
};

}  // namespace tarvex
