#pragma once
// The program: groebner [OPTION]... [INPUT [OUTPUT]]: reads polynomials from INPUT
// (./input by default, "-" for standard input) and writes the reduced Gröbner
// basis of the ideal they generate to OUTPUT (./output by default, "-" for
// standard output). Exit status 0 when the basis was written; 1 on any error,
// with a message on standard error and OUTPUT untouched; 2 on a wrong command
// line, with nothing read or written. SIGINT during the computation stops it
// through the library's cancellation: the program then ends as the signal
// ends it, with OUTPUT untouched.

namespace groebner::modular {
class Farm;
}

namespace groebner {

// The whole program on its command line; the exit status. The modular
// engine runs on `farm` when one is given (the MPI program's), else on this
// process's threads.
int groebnerMain(int argc, char** argv, modular::Farm* farm = nullptr);

}  // namespace groebner
