/*
 * Sends and receives byte strings between the processes of MPI_COMM_WORLD without blocking on the
 * network. A send parks its bytes in a pending list until MPI has finished with them; later sends
 * and polls sweep that list, so progress depends on the caller coming back. Receiving probes first
 * to learn the size, and waiting is a loop of polls and short sleeps. The object must live between
 * MPI_Init and MPI_Finalize, since its constructor and destructor both call MPI.
 */
#include "mpi/communicator.h"

#include <mpi.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>

namespace groebner::mpi {

namespace {

// How long a process that found no message sleeps before it looks again.
constexpr auto pollInterval = std::chrono::microseconds(150);

// Yields 0, which turns the delay off, when the variable is unset, not positive or not wholly a
// number: "0.5" gives 0.5, "0.5s" gives 0.
double environmentSeconds(const char* name) {
    const char* given = std::getenv(name);
    if (given == nullptr)
        return 0;
    char* end = nullptr;
    const double value = std::strtod(given, &end);
    return end != given && *end == '\0' && value > 0 ? value : 0;
}

void check(int status, const char* call) {
    if (status != MPI_SUCCESS)
        throw std::runtime_error(std::string("MPI: ") + call + " failed");
}

}  // namespace

// Owns the bytes of one send, which must neither move nor change until its request completes.
struct Communicator::Pending {
    std::string bytes;
    MPI_Request request = MPI_REQUEST_NULL;
};

Communicator::Communicator() {
    check(MPI_Comm_rank(MPI_COMM_WORLD, &rank_), "MPI_Comm_rank");
    check(MPI_Comm_size(MPI_COMM_WORLD, &size_), "MPI_Comm_size");
    latency_ = environmentSeconds("GROEBNER_MPI_LATENCY");
    bandwidth_ = environmentSeconds("GROEBNER_MPI_BANDWIDTH");
}

Communicator::~Communicator() {
    // A process that ends with sends pending lets MPI finish them first.
    for (auto& pending : pending_)
        MPI_Wait(&pending.request, MPI_STATUS_IGNORE);
}

void Communicator::send(int to, Tag tag, std::string bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("MPI: a message of more than 2 GiB");
    // Simulates a slower network by holding up the sender: latency 0.5 and bandwidth 1000 make
    // 2000 bytes take 0.5 + 2 = 2.5 seconds.
    if (latency_ > 0 || bandwidth_ > 0) {
        const double delay =
            latency_ + (bandwidth_ > 0 ? static_cast<double>(bytes.size()) / bandwidth_ : 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    }
    bytesSent_ += bytes.size();
    Pending& pending = pending_.emplace_back();
    pending.bytes = std::move(bytes);
    // The pointer is taken after the move into the entry, because moving a short string can change
    // its data address.
    check(MPI_Isend(pending.bytes.data(), static_cast<int>(pending.bytes.size()), MPI_BYTE, to,
                    tag, MPI_COMM_WORLD, &pending.request),
          "MPI_Isend");
    sendsDone();
}

// Frees the buffers of completed sends without blocking; true means none is left in flight.
bool Communicator::sendsDone() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        int done = 0;
        check(MPI_Test(&it->request, &done, MPI_STATUS_IGNORE), "MPI_Test");
        it = done ? pending_.erase(it) : std::next(it);
    }
    return pending_.empty();
}

// A negative tag or source matches any.
std::optional<Message> Communicator::poll(int tag, int source) {
    sendsDone();
    int found = 0;
    MPI_Status status;
    check(MPI_Iprobe(source < 0 ? MPI_ANY_SOURCE : source, tag < 0 ? MPI_ANY_TAG : tag,
                     MPI_COMM_WORLD, &found, &status),
          "MPI_Iprobe");
    if (!found)
        return std::nullopt;
    int count = 0;
    check(MPI_Get_count(&status, MPI_BYTE, &count), "MPI_Get_count");
    Message message;
    message.source = status.MPI_SOURCE;
    message.tag = status.MPI_TAG;
    message.bytes.resize(static_cast<std::size_t>(count));
    // Uses the probed source and tag, not the wildcards, so that the buffer fits the message
    // received.
    check(MPI_Recv(message.bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG,
                   MPI_COMM_WORLD, MPI_STATUS_IGNORE),
          "MPI_Recv");
    bytesReceived_ += message.bytes.size();
    return message;
}

Message Communicator::wait(int tag, int source) {
    for (;;) {
        if (auto message = poll(tag, source))
            return std::move(*message);
        idle();
    }
}

// Counts the time really slept, which can exceed the interval asked for.
void Communicator::idle() {
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(pollInterval);
    secondsWaiting_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace groebner::mpi
