#pragma once
// SIGINT during the computation: while an InterruptWatch lives, the signal
// sets a flag instead of ending the program, and the library's cancellation
// callback reads it, so that the computation stops and the program can end
// with the output untouched. A step that cannot look at the flag (one long
// call into a library) does not keep the user waiting: when the computation
// has not come back within a short grace after the signal, the watch ends the
// program itself, as the orderly path would. That is safe because a watch
// lives only around a computation, never while an output is being written.

namespace groebner {

class InterruptWatch {
public:
    InterruptWatch();   // catches SIGINT, unless it is ignored
    ~InterruptWatch();  // gives SIGINT its previous disposition back
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether SIGINT has come since the watch began; safe from any thread.
    static bool interrupted();

private:
    struct Guard;
    Guard* guard_;  // the thread that ends a computation deaf to the flag; may be null
};

// Ends the program as SIGINT ends it by default, so that a calling shell sees
// the interruption.
[[noreturn]] void endByInterrupt();

}  // namespace groebner
