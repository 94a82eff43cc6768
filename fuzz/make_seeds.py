#!/usr/bin/env python3
"""Writes the seeds no shipped file provides: a save file, a settings store, a font fallback table, a few
WAVE files, a small TrueType font, a sprite sheet and a particle file naming the texture their fuzz
targets provide, a run's recording and a conversations file.

Usage: make_seeds.py FOLDER
"""
import math
import plistlib
import struct
import sys
from pathlib import Path


def save_file():
    return {
        "game_started": True,
        "last_completed_stage": 3,
        "last_completed_manga": 2,
        "current_experience": 120,
        "current_shujinkou_experience": 40,
        "total_experience": 900,
        "current_gold": 1500,
        "current_exotic_matter": 7,
        "current_time_seeds": 4,
        "last_absolute_time": 1699990000.25,
        "cleared_stages": {"1時間目": {"clear_state": 3}, "2時間目": {"clear_state": 5}},
        "equipped_gear": {},
        "unlocked_gear": {"miriota_sig_sauer": True, "container": False},
        "character_levels": {"shujinkou": 4, "umehara": 2},
        "current_items": {"shujinkou_item": 2, "shujinkou_item_2": 1, "umehara_item": 3},
        "current_energy_drinks": 1,
        "current_glove_durability": 2,
        "contained_cost": 5,
        "unlocked_characters": ["umehara", "tennis"],
        "restore_info": {
            "course_id": "3時間目",
            "wave_number": 2,
            "current_cost": 14,
            "nakamura_hp": 80,
            "clear_state_continue_used": False,
            "clear_state_shujinkou_fainted": False,
            "clear_state_student_fainted": True,
            "cost_multiplier": 0.75,
            "students": [{"name": "umehara", "hp": 30, "ascension_level": 1, "location": [208.0, 448.0]}],
        },
    }


def settings_store():
    return {
        "game_language": 2,
        "volume_bgm": 0.8,
        "volume_sfx": 0.5,
        "game_downloaded": True,
        "last_free_stamina_day": 19700,
        "reward_code": "ABC-123",
        "notification_payload": "<payload><action>gift</action></payload>",
        "raw": b"raw bytes",
    }


def fallback_table():
    return (
        "# requested name\tfont file\tface index\n"
        "kiloji_p.ttf\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
        "*latin\tfonts/latin.ttf\n"
        "*cjk\t/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc\t1\r\n"
        "\n"
        "broken line\n"
    )


def wav(rate, channels, bits, frames, code=1, extra_chunk=False):
    block = channels * bits // 8
    samples = bytearray()
    for i in range(frames):
        value = math.sin(2 * math.pi * 440 * i / rate)
        for _ in range(channels):
            if code == 3:
                samples += struct.pack("<f", value)
            elif bits == 8:
                samples.append(int(128 + 127 * value))
            else:
                samples += struct.pack("<h", int(32767 * value))
    fmt = struct.pack("<HHIIHH", code, channels, rate, rate * block, block, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if extra_chunk:
        chunks += b"LIST" + struct.pack("<I", 3) + b"abc\x00"
    chunks += b"data" + struct.pack("<I", len(samples)) + bytes(samples)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def glyph(contours):
    """A simple TrueType glyph of straight on-curve contours, each a list of (x, y) points."""
    points = [point for contour in contours for point in contour]
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0) + bytes([1] * len(points))  # no instructions; every point on the curve
    for axis in (0, 1):
        previous = 0
        for point in points:
            out += struct.pack(">h", point[axis] - previous)
            previous = point[axis]
    return out + b"\0" * (-len(out) % 4)


def box(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def binary_search_fields(count, unit):
    """searchRange, entrySelector and rangeShift of a table of `count` entries of `unit` bytes."""
    power = 1 << (count.bit_length() - 1)
    return power * unit, power.bit_length() - 1, (count - power) * unit


def sfnt(tables):
    """The font file of the tables, with their checksums and the whole file's adjustment in "head"."""
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), *binary_search_fields(len(tags), 16))
    offset = len(header) + 16 * len(tags)
    records = b""
    body = b""
    head = 0
    for tag in tags:
        data = tables[tag]
        if tag == "head":
            head = offset + len(body)
        records += struct.pack(">4sIII", tag.encode(), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + records + body)
    struct.pack_into(">I", font, head + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def cmap_format4(codes):
    """A format 4 character map of single-character segments (code, glyph), ending with 0xFFFF."""
    codes = codes + [(0xFFFF, 0)]
    count = len(codes)
    ends = struct.pack(">%dH" % count, *[code for code, _ in codes])
    deltas = struct.pack(">%dH" % count, *[(index - code) % 0x10000 for code, index in codes[:-1]] + [1])
    arrays = ends + b"\0\0" + ends + deltas + b"\0\0" * count
    fields = binary_search_fields(count, 2)
    table = struct.pack(">HHHHHHH", 4, 14 + len(arrays), 0, count * 2, *fields) + arrays
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + table


def truetype_font():
    """A font of four glyphs (the missing-glyph box, a space, "A" and the CJK "中") with a kerning pair,
    small enough for the font target's largest input."""
    glyphs = [
        glyph([box(50, 0, 450, 700), box(100, 50, 400, 650)[::-1]]),
        b"",
        glyph([[(0, 0), (300, 700), (600, 0)], [(200, 200), (300, 450), (400, 200)][::-1]]),
        glyph([box(100, 150, 900, 550), box(450, -100, 550, 800)]),
    ]
    advances = [500, 250, 600, 1000]
    offsets = [0]
    for data in glyphs:
        offsets.append(offsets[-1] + len(data))
    strings = b""
    records = b""
    for name_id, text in [(1, "Fuzz Sans"), (2, "Regular")]:
        data = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(data), len(strings))
        strings += data
    return sfnt({
        "head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                            0, -100, 1000, 800, 0, 8, 2, 0, 0),
        "hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 90, 1000, 0, 0, 900, 1, 0, 0, 0, 0,
                            0, 0, 0, len(glyphs)),
        "maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 8, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                            0),
        "cmap": cmap_format4([(0x20, 1), (0x41, 2), (0x4E2D, 3)]),
        "loca": struct.pack(">%dH" % len(offsets), *[offset // 2 for offset in offsets]),
        "glyf": b"".join(glyphs),
        "hmtx": b"".join(struct.pack(">Hh", advance, 0) for advance in advances),
        # One horizontal format 0 subtable with the pair "AA".
        "kern": struct.pack(">HHHHHHHHHHHh", 0, 1, 0, 20, 0x0001, 1, 6, 0, 0, 2, 2, -80),
        "name": struct.pack(">HHH", 0, 2, 6 + 12 * 2) + records + strings,
        "post": struct.pack(">IihhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    })


def sprite_sheet():
    frame = {
        "frame": "{{0,0},{2,2}}",
        "offset": "{0,0}",
        "rotated": False,
        "sourceColorRect": "{{0,0},{2,2}}",
        "sourceSize": "{2,2}",
    }
    return {
        "frames": {"fuzz_0.png": frame, "fuzz_1.png": dict(frame, rotated=True, offset="{1,-1}")},
        "metadata": {"format": 2, "size": "{2,2}", "textureFileName": "texture.png"},
    }


def particle_file():
    return {
        "maxParticles": 12, "duration": 0.5, "particleLifespan": 0.4, "particleLifespanVariance": 0.1,
        "emitterType": 0, "angle": 90.0, "angleVariance": 30.0, "speed": 40.0, "speedVariance": 10.0,
        "gravityx": 0.0, "gravityy": -20.0, "startParticleSize": 8.0, "finishParticleSize": 2.0,
        "startColorRed": 1.0, "startColorGreen": 0.5, "startColorBlue": 0.2, "startColorAlpha": 1.0,
        "finishColorAlpha": 0.0, "blendFuncSource": 770, "blendFuncDestination": 1,
        "textureFileName": "texture.png",
    }


def recording():
    return (
        "velmora-record 1\n"
        "course 1時間目\n"
        "seed 7\n"
        "speed 2\n"
        "policy active\n"
        "fresh 0\n"
        "start 0123456789abcdef none\n"
        "touch 812 began 40 135\n"
        "touch 813 moved 62.4000015 155.100006\n"
        "touch 814 ended 264 336\n"
        "end 7055 0\n"
    )


def dialogues():
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        "<dialogues>\n"
        "  <dialogue><name>intro_talk</name><position>1</position><background>classroom_1.png</background>\n"
        "    <conversation>\n"
        "      <line><character>shujinkou</character><text>Good &amp; early.</text><position>1</position></line>\n"
        "      <line><character>EMPTY</character><text>  ...  </text><position>0</position></line>\n"
        "    </conversation>\n"
        "  </dialogue>\n"
        "  <dialogue><name>later_talk</name><position>1</position><background>classroom_2.png</background>\n"
        "    <conversation/>\n"
        "  </dialogue>\n"
        "  <dialogue><name>intro_talk</name><position>2</position><background>classroom_3.png</background>\n"
        "    <conversation><line><character></character><text><![CDATA[<wait>]]></text><position>2</position></line></conversation>\n"
        "  </dialogue>\n"
        "</dialogues>\n"
    )


# The dialogues target reads the conversation to look up from the input's first line, the file after it.
def dialogue_lookups():
    return {
        "dialogues_merged.seed": "intro_talk\n" + dialogues(),
        "dialogues_empty.seed": "later_talk\n" + dialogues(),
        "dialogues_unknown.seed": "nobody\n" + dialogues(),
    }


# Two kinds the way the stage ships them and one that repeats a name, lacks elements and overflows.
def final_stage_units():
    def unit(name, hp, can_move, attack_type, sound="", projectile=""):
        return (
            f"  <unit><name>{name}</name><hp>{hp}</hp><can_move>{can_move}</can_move>"
            "<move_speed>1.2</move_speed>"
            f"<attack_type>{attack_type}</attack_type><attack_damage>30</attack_damage>"
            "<attack_range>320</attack_range><attack_cooldown>1.2</attack_cooldown>"
            f"<attack_sound_name>{sound}</attack_sound_name>"
            f"<attack_projectile_name>{projectile}</attack_projectile_name>"
            "<attack_projectile_speed>14</attack_projectile_speed><skill_cost>3</skill_cost>"
            "<cost_value>60</cost_value></unit>\n"
        )

    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<units>\n'
        + unit("tennis", 120, 1, 3, "attack_tennis.mp3", "tennis_0.png")
        + unit("funatsu", 20000, 0, 0)
        + unit("tennis", "99999999999", -1, 7)
        + "  <kind><name>nakamura</name><hp>0</hp></kind>\n</units>\n"
    )


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "game_info.plist").write_bytes(plistlib.dumps(save_file()))
    (folder / "UserDefault.plist").write_bytes(plistlib.dumps(settings_store()))
    (folder / "fallback.txt").write_text(fallback_table())
    (folder / "pcm16_stereo.wav").write_bytes(wav(44100, 2, 16, 200))
    (folder / "pcm8_mono.wav").write_bytes(wav(8000, 1, 8, 100, extra_chunk=True))
    (folder / "float_mono.wav").write_bytes(wav(22050, 1, 32, 50, code=3))
    (folder / "tiny.ttf").write_bytes(truetype_font())
    (folder / "sheet.plist").write_bytes(plistlib.dumps(sprite_sheet()))
    (folder / "particles.plist").write_bytes(plistlib.dumps(particle_file()))
    (folder / "run.record").write_text(recording(), encoding="utf-8")
    (folder / "final_stage_units.seed").write_text(final_stage_units(), encoding="utf-8")
    for name, text in dialogue_lookups().items():
        (folder / name).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
