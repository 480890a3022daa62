/*
 * Passes messages from posting threads to the draining one through a single mutex-guarded queue.
 */
#include "engine/core/messages.h"

#include <mutex>

namespace eng {
namespace {
std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<Message>& queue() {
    static std::vector<Message> q;
    return q;
}
}  // namespace

void Messages::post(const std::string& object, const std::string& operation,
                    const std::string& text) {
    std::lock_guard lock(queueMutex());
    queue().push_back({object, operation, text});
}

std::vector<Message> Messages::drain() {
    std::lock_guard lock(queueMutex());
    std::vector<Message> out;
    // Swapping with an empty vector keeps the lock short; messages posted while the caller handles
    // `out` wait for the next drain.
    out.swap(queue());
    return out;
}

}  // namespace eng
