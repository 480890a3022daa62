#pragma once
// Inbound messages (object name, operation name, one text): posted from any thread, delivered
// on the main thread at the start of the next frame.
#include <string>
#include <vector>

namespace eng {

struct Message {
    std::string object;
    std::string operation;
    std::string text;
};

class Messages {
public:
    /// Queues a message; safe from any thread.
    static void post(const std::string& object, const std::string& operation,
                     const std::string& text);
    /// Takes every queued message, oldest first (the frame loop calls this).
    static std::vector<Message> drain();
};

}  // namespace eng
