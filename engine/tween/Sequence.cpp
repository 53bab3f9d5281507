/*
 * Plays tweens and callbacks placed at times on one timeline. The building calls add items and
 * grow the length of one loop; the first move sorts the items, and each Apply turns its loop
 * position into a sequence time and drives the items from the cursor to it. The cursor, its loop
 * and its fresh flag carry over between moves, which is how a callback is found to have been
 * passed. After each item the drive checks whether the sequence was killed or moved meanwhile, and
 * stops if so.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"

namespace Engine {
Sequence::Sequence() : Tween(Ease::Linear) {}

// ---- building ----------------------------------------------------------------------------

Sequence& Sequence::Append(const TweenHandle<>& tween) {
    Place(Duration(false), tween.lock(), "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle<>& tween) {
    // lastInsert_ is the start of the last tween, not its end; intervals and callbacks appended
    // since then do not change it.
    Place(lastInsert_, tween.lock(), "Join");
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle<>& tween) {
    RequireSeconds(atPosition, "Sequence.Insert");
    Place(atPosition, tween.lock(), "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    RequireEditable("AppendInterval");
    RequireSeconds(seconds, "Sequence.AppendInterval");
    SetDuration(Duration(false) + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    RequireEditable("PrependInterval");
    RequireSeconds(seconds, "Sequence.PrependInterval");
    // Items and lastInsert_ shift together, so that a later Join still lines up with the last
    // tween.
    for (Item& item : items_) item.at += seconds;
    lastInsert_ += seconds;
    SetDuration(Duration(false) + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    PlaceCallback(Duration(false), std::move(callback), "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, Callback callback) {
    RequireSeconds(atPosition, "Sequence.InsertCallback");
    PlaceCallback(atPosition, std::move(callback), "InsertCallback");
    return *this;
}

void Sequence::RequireEditable(const char* operation) const {
    // A parent stores this sequence's length when it takes it in, so growing it afterwards would
    // leave that length stale. Refusing nested sequences also keeps two sequences from containing
    // each other.
    const char* why = !isActive()    ? "the sequence is no longer active"
                      : hasStarted() ? "a sequence cannot change once it has started"
                      : isNested()   ? "a sequence inside another one cannot change"
                                     : nullptr;
    if (why) throw std::logic_error(std::string("Sequence.") + operation + ": " + why);
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween, const char* operation) {
    RequireEditable(operation);
    const auto fail = [operation](const char* why) {
        throw std::invalid_argument(std::string("Sequence.") + operation + ": " + why);
    };
    // The checks come before the first change, so a refused tween stays unparented and the
    // sequence keeps its length. A null tween here means that the handle had expired.
    if (!tween || !tween->isActive()) fail("the tween is no longer active");
    if (tween.get() == this) fail("a sequence cannot contain itself");
    if (tween->isNested()) fail("the tween is already in a sequence");
    if (tween->hasStarted()) fail("the tween has already started");
    if (std::isinf(tween->FullDuration())) fail("a tween that loops forever cannot be in a sequence");
    tween->parent_ = this;
    // The delay counts once, the loops in full: a delay of 0.5 with two loops of 1 second gives
    // 2.5, and placed at 2 it makes the sequence at least 4.5 long.
    const double length = tween->delay() + tween->FullDuration();
    SetDuration(std::max(Duration(false), at + length));
    lastInsert_ = at;
    items_.push_back({at, length, std::move(tween), {}});
}

void Sequence::PlaceCallback(double at, Callback callback, const char* operation) {
    RequireEditable(operation);
    if (!callback) {
        throw std::invalid_argument(std::string("Sequence.") + operation + ": the callback is empty");
    }
    items_.push_back({at, 0, nullptr, std::move(callback)});
    SetDuration(std::max(Duration(false), at));
}

// ---- playing -----------------------------------------------------------------------------

void Sequence::Startup() {
    // The stable sort keeps items with equal times in the order they were added. Once started, the
    // sequence refuses new items, so the order holds.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void Sequence::Apply(double position, int loop) {
    // Finish every loop left behind, then drive to the position within this one.
    while (cursorLoop_ < loop) {
        const bool backwards = loopType() == LoopType::Yoyo && cursorLoop_ % 2 == 1;
        // On false a newer move or a kill has taken over the cursor, so the loop count must not be
        // touched.
        if (!DriveTo(backwards ? 0 : Duration(false))) return;
        ++cursorLoop_;
        // Yoyo keeps the cursor at the turning point and plays back from there; the other types
        // begin the next loop from rewound items.
        if (loopType() != LoopType::Yoyo) RewindItems();
    }
    DriveTo(LocalTime(position, loop));
}

double Sequence::LocalTime(double position, int loop) const {
    // Linear time stays exact, so that items start on the very frame that reaches them.
    if (ease() != Ease::Linear) return EasedProgress(position, loop) * Duration(false);
    // With a duration of 2, position 0.5 of loop 1 under Yoyo is sequence time 1.5.
    const bool backwards = loopType() == LoopType::Yoyo && loop % 2 == 1;
    return backwards ? Duration(false) - position : position;
}

void Sequence::Rewind() {
    RewindItems();
    cursorLoop_ = 0;
}

void Sequence::RewindItems() {
    // Last item first: where several tweens change the same value, the earliest one is reset last
    // and its start value stands.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween) it->tween->ResetToStart();
    }
    cursor_ = 0;
    cursorFresh_ = true;
}

bool Sequence::DriveTo(double t) {
    // Eases such as Back and Elastic can give times outside the sequence.
    t = std::clamp(t, 0.0, Duration(false));
    const double from = cursor_;
    const bool fromIncluded = cursorFresh_;
    const std::uint32_t move = moveCount();
    // The cursor is stored before any item runs, because a callback may restart the sequence and
    // reset it; storing it afterwards would overwrite that reset.
    cursor_ = t;
    cursorFresh_ = false;
    const auto visit = [&](Item& item) { return Visit(item, from, t, fromIncluded, move); };
    // all_of stops at the first visit that returns false. Going backwards the items are visited in
    // reverse, so callbacks run in falling time order.
    if (t >= from) return std::all_of(items_.begin(), items_.end(), visit);
    return std::all_of(items_.rbegin(), items_.rend(), visit);
}

bool Sequence::Visit(Item& item, double from, double to, bool fromIncluded, std::uint32_t move) {
    if (item.tween) {
        // Not reached yet going forwards: leave it untouched until it is.
        if (item.tween->hasStarted() || item.at <= to) {
            // Items already passed are held at their end: one at 2 with length 1.5, driven to 5,
            // gets 1.5 rather than 3.
            item.tween->MoveNested(std::clamp(to - item.at, 0.0, item.length));
        }
    } else {
        // The starting time is left out and the target time included, so a callback at 1 runs on
        // the move from 0.9 to 1 but not again from 1 to 1.1. A fresh cursor includes its start,
        // or a callback at 0 would not run.
        const bool passed = to >= from
                                ? (item.at > from || (fromIncluded && item.at == from)) && item.at <= to
                                : item.at < from && item.at >= to;
        if (passed) Runtime::Invoke(item.callback);
    }
    return isActive() && moveCount() == move;
}

void Sequence::OnKilled() {
    for (Item& item : items_) {
        // Die is called directly since Kill throws for a nested tween.
        if (item.tween) item.tween->Die();
    }
}

}  // namespace Engine
