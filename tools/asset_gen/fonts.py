"""Font outputs: the fallback table that maps the product font names to installed faces, and the
damage-number bitmap font drawn with the built-in 5x7 font."""

import os
import shutil
import subprocess

from bitmap_font import ADVANCE, GLYPH_HEIGHT, GLYPH_WIDTH, draw_text
from canvas import Canvas

FALLBACK_PATH = "fonts/fallback.txt"
DMG_FONT_PATH = "fonts/dmg_numbers.fnt"
DMG_PAGE_PATH = "fonts/dmg_numbers.png"

LATIN_DEFAULT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CJK_DEFAULT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"

# The product font files the labels ask for, and which installed face stands in for each: the Latin
# face for fonts only ever used with Latin text, the CJK collection (Japanese or simplified Chinese
# face) for every font that must show kana or hanzi.
FONT_FACES = [
    ("Arial_Unicode.ttf", "cjk", "JP"),
    ("NotoSansCJKsc-Light.otf", "cjk", "SC"),
    ("PatrickHand-Regular.ttf", "latin", None),
    ("gomarice_kaiju_monster.ttf", "latin", None),
    ("ipamjm.ttf", "cjk", "JP"),
    ("kiloji_b.ttf", "cjk", "JP"),
    ("kiloji_p.ttf", "cjk", "JP"),
    ("ranbePOP.otf", "cjk", "JP"),
]

DMG_CHARACTERS = "0123456789+-"
DMG_SCALE = 6
DMG_OUTLINE = 2


def _run(command):
    if shutil.which(command[0]) is None:
        return ""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else ""


def _latin_file():
    found = _run(["fc-match", "-f", "%{file}", "DejaVu Sans:style=Book"])
    if found.endswith("DejaVuSans.ttf") and os.path.isfile(found):
        return found
    return LATIN_DEFAULT if os.path.isfile(LATIN_DEFAULT) else None


def _cjk_faces():
    """Returns (file, {region: face index}) for the Noto Sans CJK collection, or (None, {})."""
    found = _run(["fc-match", "-f", "%{file}", "Noto Sans CJK JP"])
    path = found if found.endswith("NotoSansCJK-Regular.ttc") and os.path.isfile(found) else CJK_DEFAULT
    if not os.path.isfile(path):
        return None, {}
    faces = {}
    for line in _run(["fc-query", "-f", "%{index}\t%{family[0]}\n", path]).splitlines():
        index, _, family = line.partition("\t")
        prefix = "Noto Sans CJK "
        if family.startswith(prefix) and index.isdigit():
            faces.setdefault(family[len(prefix):], int(index))
    return path, faces


def fallback_table():
    """The text of fonts/fallback.txt: "<requested name>\\t<font file>[\\t<face index>]" lines, with the
    special names *latin and *cjk first. Warnings name what is missing."""
    warnings = []
    latin = _latin_file()
    cjk, faces = _cjk_faces()
    if latin is None:
        warnings.append("no DejaVuSans.ttf found (package fonts-dejavu-core)")
    if cjk is None:
        warnings.append("no NotoSansCJK-Regular.ttc found (package fonts-noto-cjk)")

    def entry(name, script, region):
        if script == "latin":
            return "%s\t%s" % (name, latin) if latin else None
        return "%s\t%s\t%d" % (name, cjk, faces.get(region, 0)) if cjk else None

    lines = [entry("*latin", "latin", None), entry("*cjk", "cjk", "JP")]
    lines += [entry(name, script, region) for name, script, region in FONT_FACES]
    return "".join(line + "\n" for line in lines if line), warnings


def damage_font():
    """Returns {fnt path: bytes, page path: bytes}: white digits with a dark outline, so the label's
    colour tints them, in the BMFont text format."""
    cell_w = GLYPH_WIDTH * DMG_SCALE + 2 * DMG_OUTLINE
    cell_h = GLYPH_HEIGHT * DMG_SCALE + 2 * DMG_OUTLINE
    spacing = 2
    width = len(DMG_CHARACTERS) * (cell_w + spacing) + spacing
    height = cell_h + 2 * spacing
    page = Canvas(width, height)
    chars = []
    for index, ch in enumerate(DMG_CHARACTERS):
        x, y = spacing + index * (cell_w + spacing), spacing
        for dx in range(-DMG_OUTLINE, DMG_OUTLINE + 1):
            for dy in range(-DMG_OUTLINE, DMG_OUTLINE + 1):
                draw_text(page, ch, x + DMG_OUTLINE + dx, y + DMG_OUTLINE + dy, DMG_SCALE, (40, 20, 20, 255))
        draw_text(page, ch, x + DMG_OUTLINE, y + DMG_OUTLINE, DMG_SCALE, (255, 255, 255, 255))
        chars.append("char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, cell_w, cell_h, cell_w - DMG_OUTLINE))
    space_advance = ADVANCE * DMG_SCALE
    chars.append("char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                 % space_advance)
    text = [
        'info face="dmg_numbers" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
        "padding=0,0,0,0 spacing=%d,%d outline=%d" % (cell_h, spacing, spacing, DMG_OUTLINE),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
        % (cell_h, cell_h - DMG_OUTLINE, width, height),
        'page id=0 file="%s"' % os.path.basename(DMG_PAGE_PATH),
        "chars count=%d" % len(chars),
    ] + chars
    return {DMG_FONT_PATH: ("\n".join(text) + "\n").encode("ascii"), DMG_PAGE_PATH: page.png_bytes()}
