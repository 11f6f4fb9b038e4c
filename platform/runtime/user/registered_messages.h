// RegisterWindowMessage's table: message numbers from 0xC000 up, one per name, names compared
// without regard to ASCII case. It is the messages' own numbering, apart from the queue: the queue
// delivers a registered message like any other and never looks a name up.
#pragma once

#include <string>
#include <vector>

#include "runtime/winapi_types.h"

namespace starlume {

class RegisteredMessages {
public:
    // The name's number, the same for every call with that name; 0 for no name or a full table.
    UINT register_name(LPCSTR name);

private:
    std::vector<std::string> names_;  // the number of names_[i] is 0xC000 + i
};

}  // namespace starlume
