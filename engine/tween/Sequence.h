#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

// A timeline of tweens and callbacks that plays as one tween. Tweens put in it belong to it:
// it drives them by its own time (their delay, ease and finite loops still apply inside their
// place), and kills them with itself. Items are added before the sequence starts. A nested
// tween takes its start values when the sequence first reaches it; a callback runs each time
// the sequence passes its position. Eases linearly unless told; Incremental loops restart.
class Sequence final : public Tween {
  public:
    // Made by Tweens::Sequence(), which hands it to the tween manager.
    Sequence();

    // At the end of the sequence so far.
    Sequence& Append(const TweenHandle<>& tween);
    // At the same position as the tween added last.
    Sequence& Join(const TweenHandle<>& tween);
    // At atPosition seconds; the sequence grows to hold it.
    Sequence& Insert(float atPosition, const TweenHandle<>& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything added so far later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atPosition, Callback callback);

  private:
    struct Item {
        double at;                     // start within the sequence
        double length;                 // delay plus all loops; 0 for a callback
        std::shared_ptr<Tween> tween;  // null for a callback
        Callback callback;
    };

    void Startup() override;
    void Apply(double position, int loop) override;
    void Rewind() override;
    void OnKilled() override;

    // Sequence time at position of loop: reversed on Yoyo's backward loops, eased.
    double LocalTime(double position, int loop) const;
    void RequireEditable(const char* operation) const;
    void Place(double at, std::shared_ptr<Tween> tween, const char* operation);
    void PlaceCallback(double at, Callback callback, const char* operation);
    // Brings every item to sequence time t (0 .. duration), forwards or backwards from the
    // cursor; false when a callback killed, moved or restarted the sequence.
    bool DriveTo(double t);
    bool Visit(Item& item, double from, double to, bool fromIncluded, std::uint32_t move);
    void RewindItems();

    std::vector<Item> items_;
    double lastInsert_ = 0;
    double cursor_ = 0;        // the time the items were last brought to
    int cursorLoop_ = 0;       // the loop the cursor is in
    bool cursorFresh_ = true;  // the cursor is at a loop's start: callbacks there are still due
};

}  // namespace Engine
