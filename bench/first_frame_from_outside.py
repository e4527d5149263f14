#!/usr/bin/env python3
"""Start -> first splash frame as an outside observer sees it: starts the windowed game on an
X display (Xvfb) and polls one pixel of the screen, where the splash's background shows, until
it has the splash's colour. Prints each run's time and the median.

usage: bench/first_frame_from_outside.py PROGRAM [RUNS] [DATA_DIR] [GAME OPTIONS...]   (DISPLAY set)
"""
import ctypes
import os
import statistics
import subprocess
import sys
import time

SPLASH = (10, 18, 36)  # the splash's background colour
WINDOW = (1280, 720)   # the game's default window, centred on the screen
POINT = (100, 610)     # a spot of plain background in that window
TIMEOUT = 10.0

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def pixel(display, root, x, y):
    image = x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    value = x11.XGetPixel(image, 0, 0)
    # XDestroyImage is a macro in the headers; the image's own destroy function frees it
    destroy = ctypes.cast(ctypes.c_void_p.from_address(image + 96).value, ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))
    destroy(image)
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def one_run(program, data_dir, extra, display, root, spot):
    start = time.monotonic()
    game = subprocess.Popen([program, "--data-dir", data_dir] + extra, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    while time.monotonic() - start < TIMEOUT:
        time.sleep(0.002)  # a busy poll would keep the X server from the game's own requests
        colour = pixel(display, root, *spot)
        if colour and all(abs(a - b) <= 3 for a, b in zip(colour, SPLASH)):
            seen = time.monotonic() - start
            break
    game.terminate()
    game.wait()
    return seen


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    data_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.environ.get("TMPDIR", "/tmp"), "first-frame-data")
    extra = sys.argv[4:]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display (set DISPLAY)")
    root = x11.XDefaultRootWindow(display)
    width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    spot = ((width - WINDOW[0]) // 2 + POINT[0], (height - WINDOW[1]) // 2 + POINT[1])
    times = []
    for run in range(runs):
        seen = one_run(program, data_dir, extra, display, root, spot)
        print(f"run {run + 1}: " + (f"{seen * 1000:.0f} ms" if seen is not None else "no splash seen"))
        if seen is not None:
            times.append(seen)
        time.sleep(0.3)
    if times:
        print(f"start -> first splash frame seen from outside: median {statistics.median(times) * 1000:.0f} ms "
              f"over {len(times)} runs")


if __name__ == "__main__":
    main()
