// X errors about SDL's own housekeeping, which must not end the program.
//
// SDL's X11 driver ends its own wait for events by sending an event to one of the program's
// windows over a second connection. When the program destroys that window just then, the X server
// may carry out the destruction first and answer the send with BadWindow, an error of no
// consequence on which Xlib's default handler, behind SDL's, ends the process. The program's only
// send of its own is XWithdrawWindow's, to the root window, which always exists, so such an
// error is always one of these.
#pragma once

namespace starlume {

// Puts a handler in front of the current X error handler that drops BadWindow errors of SendEvent
// requests and hands every other error on to it. Once per process, after SDL's video has started
// (which puts SDL's handler in); later calls change nothing.
void IgnoreErrorsOfStaleWakeups();

}  // namespace starlume
