#pragma once
// What rank 0 tells the workers on the control tag (the first word of the
// message), and the environment's fault injection.
//
// images: the words job kind, target order, threads, first prime, then the
//   system. The worker computes the first prime's image itself (recording
//   the trace), answers `ready` with its threads, then computes the
//   `imageTask`s (index, prime, generation) it is sent, answering each on
//   `imageResult`: index, prime, generation, epoch, status, then the image
//   (mpi/wire.h) on the terms of that epoch's reference image. Rank 0 counts
//   a generation for each pause, and ignores the answers of an older one.
// record: a prime at which the worker records afresh (a new epoch, whose
//   reference image is that prime's).
// stopImages: the worker drops its images and answers `stopped`.
// proof: threads, then the input system and the candidate. The worker builds
//   the proof's tasks, then asks on `proofRequest` (tasks run since its last
//   request, passed, refuting task, nanoseconds, threads, last) and is
//   answered on `proofRange` with a range (begin, end), empty when the proof
//   needs no more; it asks for the next range while its threads still have
//   a task each, and once told none is left and its threads are done, it
//   sends its last verdict (last = 1), which has no answer.
// finish: the exit status; the worker completes its sends, answers
//   `stopped` and ends with that status.

#include <cstdint>

namespace groebner::mpi {

enum class Command : std::uint64_t { images = 1, record, stopImages, proof, finish };

// The status word of an image result.
enum class ImageStatus : std::uint64_t { image = 0, outOfMemory, failed };

// GROEBNER_MPI_FAULT=R:prime:T (or R:proof:T) ends rank R, a worker, as a
// crash would, at its T-th prime (or part of a proof), counted from 1: the
// first prime of each system is the one every rank computes itself, the
// first part of a proof the building of its tasks, the others its ranges.
struct Fault {
    enum class Kind { prime, proof };
    int rank = -1;
    Kind kind = Kind::prime;
    std::uint64_t task = 0;
};
Fault faultFromEnvironment();

}  // namespace groebner::mpi
