// How a skin object survives being freed inside a call of its own: a window procedure passing a
// message on, a popup's loop, a modal tracking. It holds a TLiveness; before such a call it takes
// a token, after it asks the token whether the object still lives, and if not touches nothing of
// itself:
//
//     const TLivenessToken alive = liveness_.Token();
//     message.PassOn();
//     if (!alive) return;
//
// The framework's FreeAfterDispatch decides when an object is freed; this tells code that runs
// on after a call whether it was.
#pragma once

#include <memory>
#include <utility>

class TLivenessToken {
public:
    // Whether the object that gave the token has neither been freed nor ended its life.
    explicit operator bool() const { return !alive_.expired(); }

private:
    friend class TLiveness;
    explicit TLivenessToken(std::weak_ptr<const int> alive) : alive_(std::move(alive)) {}
    std::weak_ptr<const int> alive_;
};

class TLiveness {
public:
    TLiveness() = default;
    TLiveness(const TLiveness&) = delete;
    TLiveness& operator=(const TLiveness&) = delete;

    TLivenessToken Token() const { return TLivenessToken(alive_); }
    // Ends the object's life before its destructor: its teardown has begun, and whatever still
    // runs on in it must stop.
    void End() { alive_.reset(); }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
