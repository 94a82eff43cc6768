#!/usr/bin/env python3
"""Writes the seeds no shipped file provides: a save file, a settings store, a font fallback table and a
few WAVE files.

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


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "game_info.plist").write_bytes(plistlib.dumps(save_file()))
    (folder / "UserDefault.plist").write_bytes(plistlib.dumps(settings_store()))
    (folder / "fallback.txt").write_text(fallback_table())
    (folder / "pcm16_stereo.wav").write_bytes(wav(44100, 2, 16, 200))
    (folder / "pcm8_mono.wav").write_bytes(wav(8000, 1, 8, 100, extra_chunk=True))
    (folder / "float_mono.wav").write_bytes(wav(22050, 1, 32, 50, code=3))


if __name__ == "__main__":
    main()
