"""An RGBA8 picture in memory with the few drawing operations placeholder art needs, and PNG output."""

import struct
import zlib


class Canvas:
    """Pixels are rows top to bottom, 4 bytes (r, g, b, a) each, in one bytearray."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(colour) * (width * height))

    def fill_rect(self, x, y, w, h, colour):
        """Fills the rectangle clipped to the canvas."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x0 >= x1 or y0 >= y1:
            return
        run = bytes(colour) * (x1 - x0)
        stride = self.width * 4
        for row in range(y0, y1):
            start = row * stride + x0 * 4
            self.pixels[start:start + len(run)] = run

    def outline_rect(self, x, y, w, h, colour):
        """Draws the 1-pixel frame of the rectangle."""
        self.fill_rect(x, y, w, 1, colour)
        self.fill_rect(x, y + h - 1, w, 1, colour)
        self.fill_rect(x, y, 1, h, colour)
        self.fill_rect(x + w - 1, y, 1, h, colour)

    def blit(self, other, x, y):
        """Copies another canvas (which must fit) with its top-left corner at (x, y), pixels replaced."""
        stride, other_stride = self.width * 4, other.width * 4
        for row in range(other.height):
            start = (y + row) * stride + x * 4
            self.pixels[start:start + other_stride] = other.pixels[row * other_stride:(row + 1) * other_stride]

    def png_bytes(self):
        """Encodes the canvas as an 8-bit RGBA PNG (no filtering; the placeholder art is flat)."""
        stride = self.width * 4
        raw = b"".join(b"\x00" + bytes(self.pixels[row * stride:(row + 1) * stride])
                       for row in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 6)) +
                _chunk(b"IEND", b""))


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
