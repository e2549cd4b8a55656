"""Binary resources for the scripts that write test resource scripts (.rc):
a resource as a block of 16-bit words, and a DIB from rows of pixel bytes."""
import struct


def block(out, name, rtype, data, comment):
    """Appends to out the lines of resource name of type rtype holding data."""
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
