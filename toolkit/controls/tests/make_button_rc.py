#!/usr/bin/env python3
"""Writes button_test.rc: the pictures the button tests load (a 32-bit alpha
bitmap, a 24-bit bitmap with a magenta border, two 16 x 16 icons) and the
toolkit's own resources. Run it again after changing this script; the .rc
file is kept in the tree."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
import rcdata  # noqa: E402
from rcdata import dib  # noqa: E402

out = []


def block(name, rtype, data, comment):
    rcdata.block(out, name, rtype, data, comment)


def centre(x, y):
    return 4 <= x < 12 and 4 <= y < 12


# Bitmap 501: 32-bit, 16 x 16: an opaque red square of 8 x 8 in the middle,
# every other pixel fully transparent (black with alpha 0).
rows = [b"".join(bytes([0, 0, 255, 255]) if centre(x, y) else bytes([0, 0, 0, 0]) for x in range(16))
        for y in range(16)]
block("501", "2", dib(16, 16, 32, rows), "bitmap: 32-bit, a red square on transparent pixels")

# Bitmap 502: 24-bit, 16 x 16: a blue square of 8 x 8 on magenta (the
# top-left pixel, the mask colour).
rows = [b"".join(bytes([255, 0, 0]) if centre(x, y) else bytes([255, 0, 255]) for x in range(16)) for y in range(16)]
block("502", "2", dib(16, 16, 24, rows), "bitmap: 24-bit, a blue square on magenta")


def icon(bgr):
    """A 16 x 16 32-bit icon image: the colour, opaque, everywhere."""
    data = dib(16, 16, 32, [bytes(bgr + (255,)) * 16] * 16)
    data = data[:8] + struct.pack("<i", 32) + data[12:]  # XOR + AND: double height
    return data + b"\0" * (4 * 16)


for group, image, bgr, name in ((511, 513, (0, 160, 0), "green"), (512, 514, (0, 220, 255), "yellow")):
    data = icon(bgr)
    block(str(image), "3", data, "icon image: 16 x 16, 32-bit, %s" % name)
    block(str(group), "14", struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 16, 16, 0, 0, 1, 32, len(data), image),
          "icon group: 16 x 16, %s" % name)

with open("button_test.rc", "w") as f:
    f.write("// Test resources of the button tests, written by make_button_rc.py.\n\n")
    f.write("\n".join(out))
    f.write("\n// The toolkit's own resources, as the program carries them.\n#include \"toolkit.rc\"\n")
