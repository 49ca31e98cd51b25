#!/usr/bin/env python3
"""Small X11 helpers for the end-to-end tests (used through lib.sh), on libX11 by ctypes only.

  xwin.py close WID                 send WM_DELETE_WINDOW, exactly what a window manager's close
                                    button does (xdotool windowclose destroys the window instead,
                                    and the program then dies of a BadWindow error)
  xwin.py ppm FILE X,Y [X,Y ...]    print "R G B" for each window-relative point of a binary PPM
                                    (P6, 8-bit) as written by `import -window W -depth 8 ppm:FILE`
  xwin.py nonblack FILE             exit 0 when the PPM holds a pixel other than pure black
  xwin.py cover WID                 map a plain window over the whole of window WID, on top of it
                                    (override-redirect: no window manager moves it), until ended
  xwin.py same BEFORE AFTER SHOT... exit 0 when the PPM AFTER is BEFORE wherever BEFORE and the
                                    other shots of the same window agree: pixels that differ among
                                    them flicker, and so may the two around them. A few more may
                                    differ as flickering text does, by one amount in every channel
                                    (text drawn black or white at random may have kept its colour
                                    in all the shots). Else print the rectangle that differs
"""
import ctypes
import re
import signal
import sys


def close(wid):
    x = ctypes.CDLL('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                    ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                    ('message_type', ctypes.c_ulong), ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]

    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(Event)]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('xwin.py: cannot open the display')
    e = Event()
    e.xclient.type, e.xclient.window, e.xclient.format = 33, wid, 32  # 33 = ClientMessage
    e.xclient.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
    e.xclient.l[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
    x.XSendEvent(d, wid, 0, 0, ctypes.byref(e))
    x.XFlush(d)
    x.XCloseDisplay(d)


def readppm(path):
    data = open(path, 'rb').read()
    m = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
    if not m:
        sys.exit(f'xwin.py: {path} is not an 8-bit binary PPM')
    return int(m[1]), int(m[2]), data[m.end():]


def ppm(path, points):
    w, h, body = readppm(path)
    for p in points:
        px, py = (int(v) for v in p.split(','))
        if not (0 <= px < w and 0 <= py < h):
            sys.exit(f'xwin.py: point {px},{py} is outside the {w}x{h} image')
        i = 3 * (py * w + px)
        print(body[i], body[i + 1], body[i + 2])


def cover(wid):
    x = ctypes.CDLL('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong)]

    class Attributes(ctypes.Structure):  # XSetWindowAttributes
        _fields_ = [('background_pixmap', ctypes.c_ulong), ('background_pixel', ctypes.c_ulong),
                    ('border_pixmap', ctypes.c_ulong), ('border_pixel', ctypes.c_ulong),
                    ('bit_gravity', ctypes.c_int), ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int),
                    ('backing_planes', ctypes.c_ulong), ('backing_pixel', ctypes.c_ulong),
                    ('save_under', ctypes.c_int), ('event_mask', ctypes.c_long),
                    ('do_not_propagate_mask', ctypes.c_long), ('override_redirect', ctypes.c_int),
                    ('colormap', ctypes.c_ulong), ('cursor', ctypes.c_ulong)]

    x.XCreateWindow.restype = ctypes.c_ulong
    x.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                ctypes.c_ulong, ctypes.POINTER(Attributes)]
    x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('xwin.py: cannot open the display')
    root = x.XDefaultRootWindow(d)
    r, child = ctypes.c_ulong(), ctypes.c_ulong()
    gx, gy, rx, ry = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not x.XGetGeometry(d, wid, ctypes.byref(r), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(w),
                          ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
        sys.exit(f'xwin.py: no window {wid}')
    x.XTranslateCoordinates(d, wid, root, 0, 0, ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(child))
    a = Attributes()
    a.override_redirect, a.background_pixel = 1, 0x336699
    cw = x.XCreateWindow(d, root, rx.value - 8, ry.value - 8, w.value + 16, h.value + 16, 0, 0, 0, None,
                         (1 << 9) | (1 << 1), ctypes.byref(a))  # CWOverrideRedirect | CWBackPixel
    x.XMapRaised(d, cw)
    x.XSync(d, 0)
    print('covered', flush=True)
    signal.pause()  # until ended: the window goes with the connection


def same(before, after, shots):
    w, h, a = readppm(before)
    images = [readppm(p) for p in [after] + shots]
    if any(i[:2] != (w, h) for i in images):
        sys.exit('xwin.py: the shots are not of one size')
    row = 3 * w
    flicker = set()  # pixels that differ among the shots taken before
    for _, _, b in images[1:]:
        for y in range(h):
            ra, rb = a[y * row:(y + 1) * row], b[y * row:(y + 1) * row]
            if ra != rb:
                flicker.update((x, y) for x in range(w) if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3])
    near = {(x + i, y + j) for x, y in flicker for i in range(-2, 3) for j in range(-2, 3)}
    b = images[0][2]
    off = []
    for y in range(h):
        ra, rb = a[y * row:(y + 1) * row], b[y * row:(y + 1) * row]
        if ra != rb:
            off += [(x, y) for x in range(w) if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3] and (x, y) not in near]

    def flips(x, y):  # the same glyph coverage of white ink here and black ink there, or so
        i = 3 * (y * w + x)
        d = [b[i + c] - a[i + c] for c in range(3)]
        return max(d) - min(d) <= 3

    if len(off) <= 400 and all(flips(x, y) for x, y in off):
        off = []
    if off:
        xs, ys = [p[0] for p in off], [p[1] for p in off]
        print(f'{len(off)} pixels differ within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)} '
              f'({len(flicker)} flicker)')
        sys.exit(1)


def main(argv):
    if len(argv) >= 3 and argv[1] == 'close':
        close(int(argv[2], 0))
    elif len(argv) >= 3 and argv[1] == 'ppm':
        ppm(argv[2], argv[3:])
    elif len(argv) == 3 and argv[1] == 'nonblack':
        _, _, body = readppm(argv[2])
        sys.exit(0 if body.strip(b'\0') else 1)
    elif len(argv) == 3 and argv[1] == 'cover':
        cover(int(argv[2], 0))
    elif len(argv) >= 4 and argv[1] == 'same':
        same(argv[2], argv[3], argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
