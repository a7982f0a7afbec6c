#pragma once
// The MPI program's messages between its processes: byte strings with a tag,
// sent without blocking (a send is kept until MPI has taken it) and received
// by polling with short sleeps, so that a waiting process spends no core.
// Only the thread that started MPI calls it. The figures of -v (bytes,
// seconds waiting) are counted here, and so is the emulated network: with
// GROEBNER_MPI_LATENCY (seconds) and GROEBNER_MPI_BANDWIDTH (bytes a second)
// in the environment every send first waits latency + bytes / bandwidth.

#include <cstdint>
#include <list>
#include <optional>
#include <string>

namespace groebner::mpi {

// What a message is for.
enum Tag : int {
    control = 1,      // to a worker: the next job, or the end (mpi/protocol.h)
    imageTask = 2,    // to a worker: an index and a prime
    imageResult = 3,  // to rank 0: that prime's image
    ready = 4,        // to rank 0: a worker has its first image and its threads
    proofRequest = 5, // to rank 0: the verdict on a range, and a request for one
    proofRange = 6,   // to a worker: a range of the proof's tasks, or none
    stopped = 7,      // to rank 0: a worker dropped its images, or ended
};

inline constexpr int anySource = -1;

struct Message {
    int source = 0;
    int tag = 0;
    std::string bytes;
};

class Communicator {
public:
    Communicator();  // of all the processes; after MPI is started
    ~Communicator();
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    int rank() const { return rank_; }
    int size() const { return size_; }

    void send(int to, Tag tag, std::string bytes);
    // A message of `tag` (any when negative) from `source`, if one came.
    std::optional<Message> poll(int tag = -1, int source = anySource);
    // The same, waiting for it.
    Message wait(int tag = -1, int source = anySource);
    // Lets MPI move the pending sends; true when none is left.
    bool sendsDone();
    // A short sleep of a process that found nothing to do, counted as waiting.
    void idle();

    std::uint64_t bytesSent() const { return bytesSent_; }
    std::uint64_t bytesReceived() const { return bytesReceived_; }
    double secondsWaiting() const { return secondsWaiting_; }

private:
    struct Pending;
    int rank_ = 0;
    int size_ = 1;
    std::list<Pending> pending_;
    std::uint64_t bytesSent_ = 0;
    std::uint64_t bytesReceived_ = 0;
    double secondsWaiting_ = 0;
    double latency_ = 0;    // of the emulated network, seconds
    double bandwidth_ = 0;  // bytes a second; 0: none emulated
};

}  // namespace groebner::mpi
