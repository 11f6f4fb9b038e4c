# The Wayland end-to-end tests' keyboard on mutter, which offers its clients no virtual keyboard:
# one remote desktop session (org.gnome.Mutter.RemoteDesktop, on the session bus of
# DBUS_SESSION_BUS_ADDRESS), kept for the whole test, since its keyboard goes with it. Commands,
# one a line, come from the named pipe given as the argument, as wayland-input takes them:
#   key NAME     the key of that keysym (one Latin-1 character, or a name of KEYSYMS) pressed
#                and released; mutter holds whatever modifier the symbol needs
#   type TEXT    each character of TEXT as such a key
# Each command, once mutter has taken it, is answered by a line "ok" on the standard output (or
# "error: WHY"). There is no pointer: a remote desktop pointer moves only over a screen cast.
import os
import sys

import dbus

KEYSYMS = {"space": 0x20, "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "BackSpace": 0xFF08,
           "Shift_L": 0xFFE1, "Control_L": 0xFFE3, "Alt_L": 0xFFE9}


def keysym_of(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and 0x20 <= ord(name) < 0x100:
        return ord(name)
    return None


def press(session, keysym):
    session.NotifyKeyboardKeysym(dbus.UInt32(keysym), True)
    session.NotifyKeyboardKeysym(dbus.UInt32(keysym), False)


def run(session, line):
    command, _, argument = line.partition(" ")
    if command == "key":
        names = [argument]
    elif command == "type":
        names = list(argument)
    else:
        return "error: unknown command \"%s\"" % command
    keysyms = [keysym_of(n) for n in names]
    if None in keysyms:
        return "error: no keysym for \"%s\"" % names[keysyms.index(None)]
    try:
        for keysym in keysyms:
            press(session, keysym)
    except dbus.DBusException as error:
        return "error: mutter refused the key: %s" % error.get_dbus_message()
    return "ok"


def main():
    if len(sys.argv) != 2:
        print("usage: mutter_keyboard.py COMMAND-PIPE", file=sys.stderr)
        return 2
    bus = dbus.SessionBus()
    service = "org.gnome.Mutter.RemoteDesktop"
    path = bus.get_object(service, "/org/gnome/Mutter/RemoteDesktop").CreateSession(dbus_interface=service)
    session = dbus.Interface(bus.get_object(service, path), service + ".Session")
    session.Start()
    # Read and write, so that the pipe never ends while the test has not opened it.
    commands = os.fdopen(os.open(sys.argv[1], os.O_RDWR), "r")
    for line in commands:
        print(run(session, line.rstrip("\n")), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
