#pragma once
// SIGINT during the computation: while an InterruptWatch lives, the signal
// sets a flag instead of ending the program, and the library's cancellation
// callback reads it, so that the computation stops and the program can end
// with the output untouched.

namespace groebner {

class InterruptWatch {
public:
    InterruptWatch();   // catches SIGINT, unless it is ignored
    ~InterruptWatch();  // gives SIGINT its previous disposition back
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether SIGINT has come since the watch began; safe from any thread.
    static bool interrupted();
};

// Ends the program as SIGINT ends it by default, so that a calling shell sees
// the interruption.
[[noreturn]] void endByInterrupt();

}  // namespace groebner
