// groebner-mpi [OPTION]... [INPUT [OUTPUT]], started by mpirun or srun: the
// program of driver/program.h, whose modular engine runs its primes and its
// proof on all the ranks. Rank 0 reads, checks, lifts and writes; every rank
// ends with rank 0's exit status. With one rank it is that program.

#include <mpi.h>

#include <cstdio>
#include <exception>

#include "driver/gmp_memory.h"
#include "driver/out_of_memory.h"
#include "driver/program.h"
#include "mpi/communicator.h"
#include "mpi/rank_farm.h"
#include "mpi/worker.h"

namespace {

using namespace groebner;

int runRank(mpi::Communicator& world, int argc, char** argv) {
    if (world.size() == 1)
        return groebnerMain(argc, argv);
    if (world.rank() == 0) {
        mpi::RankFarm farm(world);
        const int status = groebnerMain(argc, argv, &farm);
        farm.finish(status);
        return status;
    }
    reserveMainStack();
    installGmpMemoryFunctions();
    installFlintMemoryFunctions();
    return mpi::serveAsWorker(world);
}

}  // namespace

int main(int argc, char** argv) {
    int provided = 0;
    if (MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        std::fputs("groebner-mpi: error: MPI did not start\n", stderr);
        return 1;
    }
    int status = 1;
    try {
        mpi::Communicator world;
        try {
            status = runRank(world, argc, argv);
        } catch (const std::exception& error) {
            // A worker's failure (no memory for a job, a broken message) ends
            // the whole job: rank 0 waits for it otherwise.
            std::fprintf(stderr, "groebner-mpi: rank %d: error: %s\n", world.rank(),
                         error.what());
            MPI_Abort(MPI_COMM_WORLD, 1);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "groebner-mpi: error: %s\n", error.what());
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
    MPI_Finalize();
    return status;
}
