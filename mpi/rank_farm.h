#pragma once
// Rank 0's farm: the modular engine's primes and proof handed out to the
// other ranks and to rank 0's own threads. Primes go out as (index, prime), one in flight for each of a
// worker's threads, and their images are fed to the engine strictly in the
// sequence's order, so that it decides as the one-process run with the same
// seed does. The proof's tasks go out in ranges from one queue, sized to
// about 10 ms of the asking rank's measured pace, while rank 0's own threads
// take tasks from the same queue.

#include <cstdint>
#include <memory>

#include "modular/farm.h"
#include "mpi/communicator.h"

namespace groebner::mpi {

class RankFarm : public modular::Farm {
public:
    explicit RankFarm(Communicator& world) : world_(world) {}

    std::unique_ptr<modular::ImageSource> images(const modular::IntegerSystem& system,
                                                 const modular::PrimeBasis& primeBasis,
                                                 const modular::ImageJob& job, unsigned threads,
                                                 std::uint64_t seed) override;
    void proofAhead(const modular::ProofJob& job, unsigned threads) override;
    modular::TaskVerdict prove(const modular::ProofJob& job, modular::TaskSet& tasks,
                               unsigned threads) override;
    void report(Statistics& statistics) const override;

    // Ends every worker with `status`, once each has sent what it had.
    void finish(int status);
    // A proof announced and then not run: each worker is told, at its first
    // request, that no range is left, and answers with its last word.
    void settleProof();

    struct Figures {
        std::uint64_t primesElsewhere = 0;  // images the workers computed, unused ones too
        std::uint64_t tasksElsewhere = 0;   // the proof's tasks the workers ran
        std::uint64_t replaysElsewhere = 0;   // images by trace replay on the workers
        std::uint64_t fullRunsElsewhere = 0;  // by a full F4 run, where a replay failed
    };

private:
    Communicator& world_;
    Figures figures_;
    bool proofAnnounced_ = false;
};

}  // namespace groebner::mpi
