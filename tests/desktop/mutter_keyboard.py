#!/usr/bin/python3
"""A keyboard for mutter's Wayland session, for the desktop tests.

It types through mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop on the session
bus, as GNOME's remote desktop server does): a session of its own, and NotifyKeyboardKeycode for
each key. Mutter ends a remote desktop session when its D-Bus client leaves, so this one stays:
it reads lines of CODE:STATE words (Linux key codes, linux/input-event-codes.h; STATE 1
pressed, 0 released) from its standard input, sends each one 20 ms after the last, as a person
types, and answers each line with "done" once mutter has taken all of its events. It says
"ready" once the session has started.
"""
import sys
import time

import dbus

NAME = 'org.gnome.Mutter.RemoteDesktop'


def main():
    bus = dbus.SessionBus()
    path = bus.get_object(NAME, '/org/gnome/Mutter/RemoteDesktop').CreateSession(dbus_interface=NAME)
    session = dbus.Interface(bus.get_object(NAME, path), NAME + '.Session')
    session.Start()
    print('ready', flush=True)
    for line in sys.stdin:
        for word in line.split():
            code, state = word.split(':')
            session.NotifyKeyboardKeycode(dbus.UInt32(int(code)), dbus.Boolean(state == '1'))
            time.sleep(0.02)
        print('done', flush=True)


if __name__ == '__main__':
    main()
