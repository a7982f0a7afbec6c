#pragma once
// A rank other than 0: it computes what rank 0 hands out (mpi/protocol.h),
// each job on its own threads, until rank 0 tells it the exit status.

#include "mpi/communicator.h"

namespace groebner::mpi {

int serveAsWorker(Communicator& world);

}  // namespace groebner::mpi
