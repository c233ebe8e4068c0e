#!/usr/bin/python3
"""A stand-in for the desktop portal's screenshot service, for tests on a private session bus.

Owns org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Screenshot.Screenshot as
the real portal does: it returns a request object at once and emits that object's Response
signal a moment later, with the address of a picture it wrote. Every call is appended to the
log file as one line: "Screenshot sender=... token=... interactive=... modal=...".

What it answers is set through org.vesperon.test.FakePortal.SetMode:
  "picture"  success, with a 64x48 PNG of one colour (the default)
  "cancel"   the user cancelled (response 1)
  "silent"   a request object, but never an answer
  "error"    the method call itself fails
"""
import os
import struct
import sys
import zlib

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = 'org.freedesktop.portal.Desktop'
PATH = '/org/freedesktop/portal/desktop'
SCREENSHOT = 'org.freedesktop.portal.Screenshot'
REQUEST = 'org.freedesktop.portal.Request'
CONTROL = 'org.vesperon.test.FakePortal'

# The colour of every picture, so that a test can tell the portal's picture from a screen grab.
COLOUR = (32, 96, 224)
SIZE = (64, 48)


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    row = b'\0' + bytes(rgb) * width
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(row * height))
            + chunk(b'IEND', b''))


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.closed = False

    @dbus.service.signal(REQUEST, signature='ua{sv}')
    def Response(self, code, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.closed = True
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, log, folder):
        super().__init__(bus, PATH)
        self.bus = bus
        self.log = log
        self.folder = folder
        self.mode = 'picture'
        self.count = 0

    def record(self, line):
        with open(self.log, 'a') as out:
            out.write(line + '\n')

    @dbus.service.method(SCREENSHOT, in_signature='sa{sv}', out_signature='o',
                         sender_keyword='sender')
    def Screenshot(self, parent, options, sender):
        self.count += 1
        token = str(options.get('handle_token', 'request%d' % self.count))
        self.record('Screenshot sender=%s token=%s interactive=%s modal=%s' % (
            sender, token, bool(options.get('interactive', False)),
            bool(options.get('modal', True))))
        if self.mode == 'error':
            raise dbus.exceptions.DBusException(
                'the screenshot failed', name='org.freedesktop.portal.Error.Failed')
        path = '%s/request/%s/%s' % (PATH, sender[1:].replace('.', '_'), token)
        request = Request(self.bus, path)
        if self.mode == 'picture':
            file = os.path.join(self.folder, 'Screenshot-%d.png' % self.count)
            with open(file, 'wb') as out:
                out.write(png(SIZE[0], SIZE[1], COLOUR))
            GLib.timeout_add(50, self.answer, request, 0, {'uri': 'file://' + file})
        elif self.mode == 'cancel':
            GLib.timeout_add(50, self.answer, request, 1, {})
        return dbus.ObjectPath(path)

    def answer(self, request, code, results):
        if not request.closed:
            request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature='sv'))
        return False

    @dbus.service.method(CONTROL, in_signature='s')
    def SetMode(self, mode):
        if mode not in ('picture', 'cancel', 'silent', 'error'):
            raise dbus.exceptions.DBusException('unknown mode ' + mode)
        self.mode = mode


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: fake-portal.py LOG FOLDER')
    log, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, log, folder)
    # Owning the name last: whoever sees it can call at once.
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del portal, name


if __name__ == '__main__':
    main()
