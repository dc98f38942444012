#pragma once
// The tip cards viewer: full-screen picture cards teaching the controls. Each call shows the next
// card of the series and stores how far the player got ("TipIndex"); with `cycleTwice` the series
// runs twice and then switches itself off (-1). Card 0 is never shown. Static operations do
// nothing without a live viewer.
#include <memory>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Canvas;
class Image;
class Sprite;

class QuickTips : public Component {
public:
    static constexpr const char* kTipIndexKey = "TipIndex";
    static inline QuickTips* current = nullptr;

    Ref<Canvas> canvas;  ///< the own canvas when unset
    Ref<Image> tipImg;   ///< shows the card
    bool cycleOnce = false;
    bool cycleTwice = true;
    int currentIndex = 0;  ///< the card shown last; -1: tips are off
    std::vector<std::shared_ptr<Sprite>> tips;
    bool firstTime = true;

    /// Shows card `index` (-1: the next one). Nothing while tips are off.
    static void Show(int index);
    static void Hide();
    static void ShowNext();
    static void ShowPrev();
    /// Closes a shown card on Escape; true when it did.
    static bool EscClose();
    /// Tips on, the series from the start.
    static void ResetCount();
    /// Tips off.
    static void Disable();
    /// A viewer is live and tips are on.
    static bool CheckActive();
    /// A viewer is live and showing.
    static bool CheckIsShowing();

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    static void describe(ClassInfo<QuickTips>& c);

private:
    void showCard(int index, bool store);
    void storeIndex(int v);
    Canvas* ownCanvas();
};

}  // namespace tarvex
