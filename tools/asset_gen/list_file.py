"""Reading the committed list files: one entry a line; blank lines and lines whose first non-blank
character is '#' are skipped (a '#' later in a line is data: colours are written #rrggbb)."""

import os


class ListError(Exception):
    """A malformed list line; the message names the file and line so the author can fix it."""


class ListLine:
    """One meaningful line: its fields split on whitespace, plus where it came from for messages."""

    def __init__(self, path, number, fields):
        self.path = path
        self.number = number
        self.fields = fields

    def where(self):
        return "%s:%d" % (self.path, self.number)

    def fail(self, message):
        raise ListError("%s: %s" % (self.where(), message))


def read_list(path):
    """Returns the ListLines of a list file (UTF-8)."""
    lines = []
    with open(path, encoding="utf-8") as handle:
        for number, text in enumerate(handle, start=1):
            text = text.strip()
            if text and not text.startswith("#"):
                lines.append(ListLine(path, number, text.split()))
    return lines


def list_files(folder, suffix):
    """The list files of a folder with the given suffix, in a fixed order."""
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, name) for name in sorted(os.listdir(folder)) if name.endswith(suffix)]


def parse_size(line, text):
    """Parses "WxH" into two positive integers."""
    parts = text.lower().split("x")
    if len(parts) != 2 or not all(p.isdigit() for p in parts) or not all(int(p) > 0 for p in parts):
        line.fail("size must look like 40x30, got '%s'" % text)
    return int(parts[0]), int(parts[1])


def parse_colour(line, text):
    """Parses "#rrggbb" or "#rrggbbaa" into an (r, g, b, a) tuple."""
    digits = text[1:] if text.startswith("#") else ""
    if len(digits) not in (6, 8) or any(c not in "0123456789abcdefABCDEF" for c in digits):
        line.fail("colour must look like #rrggbb or #rrggbbaa, got '%s'" % text)
    values = [int(digits[i:i + 2], 16) for i in range(0, len(digits), 2)]
    return tuple(values + [255] * (4 - len(values)))


def parse_seconds(line, text):
    """Parses a positive duration in seconds."""
    try:
        value = float(text)
    except ValueError:
        value = -1.0
    if not value > 0:
        line.fail("duration must be a positive number of seconds, got '%s'" % text)
    return value
