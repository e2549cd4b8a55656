#!/usr/bin/env python3
"""Writes button_test.rc: the pictures the button tests load (a 32-bit alpha
bitmap, a 24-bit bitmap with a magenta border, two 16 x 16 icons) and the
toolkit's own resources. Run it again after changing this script; the .rc
file is kept in the tree."""
import struct

out = []


def block(name, rtype, data, comment):
    if len(data) % 2:
        data += b"\0"
    words = ["0x%04X" % struct.unpack_from("<H", data, i)[0] for i in range(0, len(data), 2)]
    out.append("// %s" % comment)
    out.append("%s %s\nBEGIN" % (name, rtype))
    for i in range(0, len(words), 12):
        out.append("  " + ", ".join(words[i:i + 12]) + ("," if i + 12 < len(words) else ""))
    out.append("END\n")


def dib(width, height, bpp, rows_top_down):
    """A DIB (header + pixels), bottom-up; rows_top_down: list of row bytes."""
    stride = (width * bpp + 31) // 32 * 4
    pixels = b"".join(r.ljust(stride, b"\0") for r in reversed(rows_top_down))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(pixels), 0, 0, 0, 0)
    return header + pixels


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
