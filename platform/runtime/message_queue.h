// The thread's message queue. Retrieval order, as on Windows: posted messages, the quit message,
// input, paint, timers; when none is there, the changed screen is presented and the backend waits
// for input or the next timer.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "backend.h"
#include "winapi_types.h"

namespace starlume {

class Runtime;

class MessageQueue {
public:
    explicit MessageQueue(Runtime& runtime);

    void post(const MSG& msg);
    void post_quit(int code);
    void remove_for(HWND hwnd);
    // Blocking retrieval; false for WM_QUIT.
    bool get(MSG& msg, HWND filter);
    // Non-blocking; true when a message was found.
    bool peek(MSG& msg, HWND filter, bool remove);

private:
    enum class InputCheck { Always, IfOthersAreReady, Skip };
    bool next_ready(MSG& msg, HWND filter, bool remove, InputCheck check);
    bool translate_input(const InputEvent& event, MSG& msg);
    bool matches(const MSG& msg, HWND filter) const;

    Runtime& runtime_;
    std::deque<MSG> posted_;
    std::deque<InputEvent> pendingInput_;
    std::optional<int> quitCode_;
    std::vector<PixelRect> changes_;
};

}  // namespace starlume
