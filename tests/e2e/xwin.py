#!/usr/bin/env python3
"""Small X11 helpers for the end-to-end tests (used through lib.sh), on libX11 by ctypes only.

  xwin.py close WID                 send WM_DELETE_WINDOW, exactly what a window manager's close
                                    button does (xdotool windowclose destroys the window instead:
                                    the program ends then too, but only once X errors tell it)
  xwin.py ppm FILE X,Y [X,Y ...]    print "R G B" for each window-relative point of a binary PPM
                                    (P6, 8-bit) as written by `import -window W -depth 8 ppm:FILE`
  xwin.py nonblack FILE             exit 0 when the PPM holds a pixel other than pure black
  xwin.py colour FILE R G B         exit 0 when a pixel of the PPM is within 12 of that colour in
                                    each channel: a text in that colour shows in it
  xwin.py cover WID                 map a plain window over the whole of window WID, on top of it
                                    (override-redirect: no window manager moves it), until ended
  xwin.py drop WID X Y FILE...      drop the files on window WID at window point X,Y as a file
                                    manager does: the XDND protocol's source side, offering them
                                    as text/uri-list; exit 1 when the window refuses the drop
  xwin.py gone WID X Y              a drag over window WID at X,Y whose source has closed: its
                                    XdndEnter and XdndPosition name a window that no longer exists,
                                    as when a file manager gives up while the window is busy
  xwin.py pointer                   print the pointer's shape as the X server shows it now: its
                                    size, hot spot and a digest of its pixels (XFixes)
  xwin.py same BEFORE AFTER SHOT... exit 0 when the PPM AFTER is BEFORE wherever BEFORE and the
                                    other shots of the same window agree: pixels that differ among
                                    them flicker, and so may the two around them. A few more may
                                    differ as flickering text does, by one amount in every channel
                                    (text drawn black or white at random may have kept its colour
                                    in all the shots). Else print the rectangle that differs
"""
import ctypes
import os
import re
import signal
import sys
import time
import zlib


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


def colour(path, r, g, b):
    """True when some pixel of the image is within 12 of that colour in each channel."""
    _, _, body = readppm(path)
    return any(abs(body[i] - r) <= 12 and abs(body[i + 1] - g) <= 12 and abs(body[i + 2] - b) <= 12
               for i in range(0, len(body) - 2, 3))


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


def drop(wid, px, py, files, gone=False):
    from urllib.parse import quote
    x = ctypes.CDLL('libX11.so.6')
    vp, ul, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    x.XOpenDisplay.restype = vp
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ul
    x.XInternAtom.argtypes = [vp, ctypes.c_char_p, c_int]
    x.XDefaultRootWindow.restype = ul
    x.XDefaultRootWindow.argtypes = [vp]
    x.XCreateSimpleWindow.restype = ul
    x.XCreateSimpleWindow.argtypes = [vp, ul, c_int, c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ul, ul]
    x.XSetSelectionOwner.argtypes = [vp, ul, ul, ul]
    x.XTranslateCoordinates.argtypes = [vp, ul, ul, c_int, c_int, ctypes.POINTER(c_int), ctypes.POINTER(c_int),
                                        ctypes.POINTER(ul)]
    x.XChangeProperty.argtypes = [vp, ul, ul, ul, c_int, c_int, ctypes.c_char_p, c_int]
    x.XDestroyWindow.argtypes = [vp, ul]
    x.XSync.argtypes = [vp, c_int]
    x.XPending.argtypes = x.XFlush.argtypes = x.XCloseDisplay.argtypes = [vp]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', c_int), ('serial', ul), ('send_event', c_int), ('display', vp), ('window', ul),
                    ('message_type', ul), ('format', c_int), ('l', ctypes.c_long * 5)]

    class Selection(ctypes.Structure):  # XSelectionEvent; a request has the owner before the requestor
        _fields_ = [('type', c_int), ('serial', ul), ('send_event', c_int), ('display', vp), ('requestor', ul),
                    ('selection', ul), ('target', ul), ('property', ul), ('time', ul)]

    class Request(ctypes.Structure):  # XSelectionRequestEvent
        _fields_ = [('type', c_int), ('serial', ul), ('send_event', c_int), ('display', vp), ('owner', ul),
                    ('requestor', ul), ('selection', ul), ('target', ul), ('property', ul), ('time', ul)]

    class Event(ctypes.Union):
        _fields_ = [('type', c_int), ('xclient', ClientMessage), ('xselection', Selection),
                    ('xselectionrequest', Request), ('pad', ctypes.c_long * 24)]

    x.XSendEvent.argtypes = [vp, ul, c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XNextEvent.argtypes = [vp, ctypes.POINTER(Event)]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('xwin.py: cannot open the display')
    atom = {n: x.XInternAtom(d, n.encode(), 0) for n in (
        'XdndSelection', 'XdndEnter', 'XdndPosition', 'XdndStatus', 'XdndLeave', 'XdndDrop', 'XdndFinished',
        'XdndActionCopy',
        'text/uri-list')}
    root = x.XDefaultRootWindow(d)
    source = x.XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0)
    x.XSetSelectionOwner(d, atom['XdndSelection'], source, 0)
    rx, ry, child = c_int(), c_int(), ul()
    x.XTranslateCoordinates(d, wid, root, px, py, ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(child))

    def send(kind, l1, l2=0, l3=0, l4=0):
        e = Event()
        e.xclient.type, e.xclient.window, e.xclient.format = 33, wid, 32  # 33 = ClientMessage
        e.xclient.message_type = atom[kind]
        for i, v in enumerate((source, l1, l2, l3, l4)):
            e.xclient.l[i] = v
        x.XSendEvent(d, wid, 0, 0, ctypes.byref(e))
        x.XFlush(d)

    def wait(kind):  # answers the selection's requests meanwhile
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if not x.XPending(d):
                time.sleep(0.01)
                continue
            e = Event()
            x.XNextEvent(d, ctypes.byref(e))
            if e.type == 33 and e.xclient.message_type == atom[kind]:
                return e.xclient
            if e.type == 30:  # SelectionRequest: the uri-list, as file managers write it
                r = e.xselectionrequest
                body = b''.join(b'file://' + quote(f, safe='/').encode() + b'\r\n' for f in files)
                x.XChangeProperty(d, r.requestor, r.property, r.target, 8, 0, body, len(body))
                n = Event()
                n.xselection.type, n.xselection.requestor, n.xselection.selection = 31, r.requestor, r.selection
                n.xselection.target, n.xselection.property, n.xselection.time = r.target, r.property, r.time
                x.XSendEvent(d, r.requestor, 0, 0, ctypes.byref(n))
                x.XFlush(d)
        sys.exit(f'xwin.py: no {kind} from window {wid}')

    if gone:
        x.XDestroyWindow(d, source)
        x.XSync(d, 0)
    send('XdndEnter', 5 << 24, atom['text/uri-list'])
    send('XdndPosition', 0, (rx.value << 16) | ry.value, 0, atom['XdndActionCopy'])
    if gone:
        x.XCloseDisplay(d)
        return
    if not wait('XdndStatus').l[1] & 1:
        send('XdndLeave', 0)
        sys.exit(f'xwin.py: window {wid} does not take the drop')
    send('XdndDrop', 0, 0)
    wait('XdndFinished')
    x.XCloseDisplay(d)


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


def pointer():
    x = ctypes.CDLL('libX11.so.6')
    xf = ctypes.CDLL('libXfixes.so.3')

    class Image(ctypes.Structure):
        _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort),
                    ('height', ctypes.c_ushort), ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort),
                    ('serial', ctypes.c_ulong), ('pixels', ctypes.POINTER(ctypes.c_ulong))]
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xf.XFixesGetCursorImage.restype = ctypes.POINTER(Image)
    xf.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('no display')
    image = xf.XFixesGetCursorImage(d)
    if not image:
        sys.exit('no pointer image')
    i = image.contents
    pixels = bytes(ctypes.cast(i.pixels, ctypes.POINTER(ctypes.c_ulong * (i.width * i.height))).contents)
    print(i.width, i.height, i.xhot, i.yhot, '%08x' % (zlib.crc32(pixels)))


def main(argv):
    if len(argv) >= 3 and argv[1] == 'close':
        close(int(argv[2], 0))
    elif len(argv) >= 3 and argv[1] == 'ppm':
        ppm(argv[2], argv[3:])
    elif len(argv) == 3 and argv[1] == 'nonblack':
        _, _, body = readppm(argv[2])
        sys.exit(0 if body.strip(b'\0') else 1)
    elif len(argv) == 6 and argv[1] == 'colour':
        sys.exit(0 if colour(argv[2], int(argv[3]), int(argv[4]), int(argv[5])) else 1)
    elif len(argv) == 3 and argv[1] == 'cover':
        cover(int(argv[2], 0))
    elif len(argv) >= 6 and argv[1] == 'drop':
        drop(int(argv[2], 0), int(argv[3]), int(argv[4]), [os.fsencode(f) for f in argv[5:]])
    elif len(argv) == 5 and argv[1] == 'gone':
        drop(int(argv[2], 0), int(argv[3]), int(argv[4]), [], gone=True)
    elif len(argv) == 2 and argv[1] == 'pointer':
        pointer()
    elif len(argv) >= 4 and argv[1] == 'same':
        same(argv[2], argv[3], argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
