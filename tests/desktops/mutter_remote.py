#!/usr/bin/python3
"""A remote-desktop session of mutter run headless: its keyboard and a
screen cast of its one monitor, through mutter's own D-Bus interfaces.
The sessions live as long as this process keeps its connection to the bus,
so it stays: it prints "node N" (the PipeWire node of the screen cast)
once the cast runs, then reads one command a line on standard input:
"key KEYSYM..." presses the keysyms in order and lets them go in reverse,
and answers "sent". Debian's python3 with python3-gi.
"""
import sys

from gi.repository import Gio, GLib

BUS_NAME_RD = "org.gnome.Mutter.RemoteDesktop"
BUS_NAME_SC = "org.gnome.Mutter.ScreenCast"


def call(bus, name, path, interface, method, args=None, reply=None):
    return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 10000, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    remote, = call(bus, BUS_NAME_RD, "/org/gnome/Mutter/RemoteDesktop", BUS_NAME_RD, "CreateSession",
                   None, "(o)").unpack()
    session_id = call(bus, BUS_NAME_RD, remote, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", (BUS_NAME_RD + ".Session", "SessionId")), "(v)").unpack()[0]
    cast, = call(bus, BUS_NAME_SC, "/org/gnome/Mutter/ScreenCast", BUS_NAME_SC, "CreateSession",
                 GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                 "(o)").unpack()
    # The virtual monitor's connector name is empty: "" records the primary one.
    stream, = call(bus, BUS_NAME_SC, cast, BUS_NAME_SC + ".Session", "RecordMonitor",
                   GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)").unpack()
    loop = GLib.MainLoop()
    node = []

    def added(connection, sender, path, interface, signal, parameters):
        node.append(parameters.unpack()[0])
        loop.quit()
    bus.signal_subscribe(None, BUS_NAME_SC + ".Stream", "PipeWireStreamAdded", stream, None,
                         Gio.DBusSignalFlags.NONE, added)
    call(bus, BUS_NAME_RD, remote, BUS_NAME_RD + ".Session", "Start")
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    if not node:
        print("no screen cast", flush=True)
        return 1
    print("node %d" % node[0], flush=True)

    def key(keysym, down):
        call(bus, BUS_NAME_RD, remote, BUS_NAME_RD + ".Session", "NotifyKeyboardKeysym",
             GLib.Variant("(ub)", (keysym, down)))
    for line in sys.stdin:
        words = line.split()
        if words[:1] != ["key"]:
            print("unknown %s" % line.strip(), flush=True)
            continue
        keysyms = [int(w, 0) for w in words[1:]]
        for keysym in keysyms:
            key(keysym, True)
        GLib.usleep(30000)
        for keysym in reversed(keysyms):
            key(keysym, False)
        print("sent", flush=True)
    call(bus, BUS_NAME_RD, remote, BUS_NAME_RD + ".Session", "Stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
