"""Placeholder art from the art lists: sprite sheets (a property list plus one packed texture) and
stand-alone pictures, each picture a filled rectangle with a darker border and its caption."""

import math
import os
import plistlib
import re

from bitmap_font import draw_caption
from canvas import Canvas
from list_file import list_files, parse_colour, parse_size, read_list

# A picture the game writes its own text over carries no caption.
NO_CAPTION = "-"

PADDING = 2
MAX_SHEET_WIDTH = 4096
_RANGE = re.compile(r"^(\d+)\.\.(\d+)$")
_COUNTER = re.compile(r"%0?\d*[di]")


class Art:
    """One picture to draw: its name (frame name or file path), size, colour and caption."""

    def __init__(self, name, width, height, colour, caption):
        self.name = name
        self.width = width
        self.height = height
        self.colour = colour
        self.caption = caption

    def spec(self):
        return [self.name, self.width, self.height, list(self.colour), self.caption]


class Sheet:
    """A sprite sheet: the property list, its texture and the frames packed into it."""

    def __init__(self, plist, texture):
        self.plist = plist
        self.texture = texture
        self.frames = []

    def product_id(self):
        return "sheet:" + self.plist

    def files(self):
        return [self.plist, self.texture]

    def spec(self):
        return [self.plist, self.texture, [frame.spec() for frame in self.frames]]


class Picture:
    """A stand-alone picture file."""

    def __init__(self, art):
        self.art = art

    def product_id(self):
        return "picture:" + self.art.name

    def files(self):
        return [self.art.name]

    def spec(self):
        return self.art.spec()


def _expand(line):
    """Reads "<name> [first..last] WxH #colour [caption...]" into one Art per number of the range."""
    fields = line.fields[1:]
    if not fields:
        line.fail("'%s' needs a name" % line.fields[0])
    name, rest = fields[0], fields[1:]
    numbers = [None]
    if rest and _RANGE.match(rest[0]):
        first, last = (int(v) for v in _RANGE.match(rest[0]).groups())
        if last < first or not _COUNTER.search(name):
            line.fail("a range needs first <= last and a %d-style counter in the name")
        numbers, rest = list(range(first, last + 1)), rest[1:]
    if len(rest) < 2:
        line.fail("expected a size (WxH) and a colour (#rrggbb) after the name")
    width, height = parse_size(line, rest[0])
    colour = parse_colour(line, rest[1])
    caption = " ".join(rest[2:])
    arts = []
    for number in numbers:
        this_name = name if number is None else _COUNTER.sub(lambda m: m.group(0) % number, name)
        if number is not None and _COUNTER.search(caption):
            this_caption = _COUNTER.sub(lambda m: m.group(0) % number, caption)
        elif caption == NO_CAPTION:
            this_caption = ""
        else:
            this_caption = caption or os.path.splitext(os.path.basename(this_name))[0]
        arts.append(Art(this_name, width, height, colour, this_caption))
    return arts


LANGUAGE = "{language}"


def _sheet_copies(line):
    """Reads "sheet <path>.plist [<texture>.png] [languages <code>...]" into (group name, [(plist, texture,
    code)]). With languages the paths hold {language}, and one copy of the sheet is made per code, each
    with the same frame names: the game loads only the copy of its language."""
    fields = line.fields[1:]
    codes = []
    if "languages" in fields:
        at = fields.index("languages")
        fields, codes = fields[:at], fields[at + 1:]
        if not codes or len(set(codes)) != len(codes):
            line.fail("'languages' needs one or more different language codes")
    if len(fields) not in (1, 2) or not fields[0].endswith(".plist"):
        line.fail("expected: sheet <path>.plist [<texture>.png] [languages <code>...]")
    plist = fields[0]
    texture = fields[1] if len(fields) == 2 else plist[:-len(".plist")] + ".png"
    if bool(codes) != (LANGUAGE in plist) or (codes and LANGUAGE not in texture):
        line.fail("a sheet's paths hold %s exactly when the sheet names its languages" % LANGUAGE)
    if not codes:
        return plist, [(plist, texture, None)]
    return plist, [(plist.replace(LANGUAGE, code), texture.replace(LANGUAGE, code), code) for code in codes]


def read_art_lists(folder):
    """Reads every *.list file of the folder. Returns (sheets, pictures) in a fixed order. A sheet named
    again (in the same or another list) takes more frames; a frame or picture named twice is an error.
    A per-language sheet owns its frame names for all its copies."""
    sheets, pictures, frame_owner, outputs, languages = {}, {}, {}, {}, {}

    def claim(path, line):
        if path in outputs:
            line.fail("'%s' is already produced (%s)" % (path, outputs[path]))
        outputs[path] = line.where()

    for path in list_files(folder, ".list"):
        current, group = None, None
        for line in read_list(path):
            kind = line.fields[0]
            if kind == "sheet":
                group, copies = _sheet_copies(line)
                codes = [code for _, _, code in copies]
                if languages.setdefault(group, codes) != codes:
                    line.fail("sheet '%s' already names the languages %s" % (group, " ".join(languages[group])))
                current = []
                for plist, texture, code in copies:
                    sheet = sheets.get(plist)
                    if sheet is None:
                        claim(plist, line)
                        claim(texture, line)
                        sheet = sheets[plist] = Sheet(plist, texture)
                    elif sheet.texture != texture:
                        line.fail("sheet '%s' already uses the texture '%s'" % (plist, sheet.texture))
                    current.append((sheet, code))
            elif kind == "frame":
                if current is None:
                    line.fail("a frame line must follow a sheet line in the same file")
                for art in _expand(line):
                    if art.name in frame_owner:
                        line.fail("frame '%s' is already in %s" % (art.name, frame_owner[art.name]))
                    frame_owner[art.name] = group
                    for sheet, code in current:
                        caption = art.caption if code is None else art.caption.replace(LANGUAGE, code)
                        sheet.frames.append(Art(art.name, art.width, art.height, art.colour, caption))
            elif kind == "picture":
                for art in _expand(line):
                    claim(art.name, line)
                    pictures[art.name] = Picture(art)
            else:
                line.fail("unknown entry '%s' (expected sheet, frame or picture)" % kind)
    return [sheets[k] for k in sorted(sheets)], [pictures[k] for k in sorted(pictures)]


def draw_placeholder(art):
    """The placeholder picture: filled, a 1-pixel darker border, the caption in a contrasting colour."""
    canvas = Canvas(art.width, art.height, art.colour)
    r, g, b, a = art.colour
    canvas.outline_rect(0, 0, art.width, art.height, (r * 3 // 5, g * 3 // 5, b * 3 // 5, a))
    ink = (24, 24, 24, 255) if 0.299 * r + 0.587 * g + 0.114 * b > 140 else (250, 250, 250, 255)
    margin = 2 + min(art.width, art.height) // 16
    draw_caption(canvas, art.caption, margin, margin, art.width - 2 * margin, art.height - 2 * margin, ink)
    return canvas


def pack(frames):
    """Shelf packing, tallest first, with PADDING around every frame. Returns (width, height, places)
    where places maps a frame name to its top-left corner."""
    order = sorted(frames, key=lambda f: (-f.height, -f.width, f.name))
    area = sum((f.width + PADDING) * (f.height + PADDING) for f in order)
    widest = max((f.width for f in order), default=1) + 2 * PADDING
    width = 1 << max(int(math.ceil(math.log2(max(widest, math.sqrt(area), 1)))), 0)
    while True:
        places, x, y, shelf = {}, PADDING, PADDING, 0
        for frame in order:
            if x + frame.width + PADDING > width:
                x, y, shelf = PADDING, y + shelf + PADDING, 0
            places[frame.name] = (x, y)
            x += frame.width + PADDING
            shelf = max(shelf, frame.height)
        height = y + shelf + PADDING
        if height <= width or width >= MAX_SHEET_WIDTH:
            return width, height, places
        width *= 2


def build_sheet(sheet):
    """Returns {plist path: bytes, texture path: bytes} for the sheet."""
    width, height, places = pack(sheet.frames)
    texture = Canvas(width, height)
    frames = {}
    for frame in sheet.frames:
        x, y = places[frame.name]
        texture.blit(draw_placeholder(frame), x, y)
        frames[frame.name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, frame.width, frame.height),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (frame.width, frame.height),
            "sourceSize": "{%d,%d}" % (frame.width, frame.height),
        }
    texture_name = os.path.relpath(sheet.texture, os.path.dirname(sheet.plist) or ".")
    document = {
        "frames": frames,
        "metadata": {"format": 2, "textureFileName": texture_name, "realTextureFileName": texture_name,
                     "size": "{%d,%d}" % (width, height)},
    }
    return {sheet.plist: plistlib.dumps(document, fmt=plistlib.FMT_XML, sort_keys=True),
            sheet.texture: texture.png_bytes()}


def build_picture(picture):
    return {picture.art.name: draw_placeholder(picture.art).png_bytes()}
