#!/usr/bin/env python3
"""Builds the generated part of the asset folder from the committed lists:

  assets/art/*.list     -> sprite sheets (.plist + .png) and pictures (.png), placeholder art
  assets/audio/*.list   -> music and sound effects (.mp3, encoded with lame)
  (built in)            -> fonts/fallback.txt and fonts/dmg_numbers.fnt with its page

Usage: generate.py OUTPUT_DIR [--source ASSETS_DIR]
ASSETS_DIR defaults to the repository's assets/ folder. Only Python's standard library and the lame
command are used. Runs are incremental (see build_cache.py) and deterministic."""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean when the build runs the generator

import art
import fonts
import sounds
from build_cache import BuildCache, generator_version
from list_file import ListError

HERE = os.path.dirname(os.path.abspath(__file__))


class FixedProduct:
    """A product not taken from a list (the font files): fixed files, a spec, and how to build it."""

    def __init__(self, product_id, files, spec, build):
        self._id = product_id
        self._files = files
        self._spec = spec
        self.build = build

    def product_id(self):
        return self._id

    def files(self):
        return self._files

    def spec(self):
        return self._spec


def _font_products():
    table, warnings = fonts.fallback_table()
    for warning in warnings:
        print("asset_gen: warning: %s" % warning, file=sys.stderr)
    return [
        FixedProduct("font:fallback", [fonts.FALLBACK_PATH], table,
                     lambda: {fonts.FALLBACK_PATH: table.encode("utf-8")}),
        FixedProduct("font:dmg_numbers", [fonts.DMG_FONT_PATH, fonts.DMG_PAGE_PATH], "dmg_numbers",
                     fonts.damage_font),
    ]


def generate(output_dir, source_dir):
    """Builds everything that is out of date. Returns a one-line summary."""
    started = time.monotonic()
    cache = BuildCache(output_dir, source_dir, generator_version(HERE))
    sheets, pictures = art.read_art_lists(os.path.join(source_dir, "art"))
    sound_list = sounds.read_sound_lists(os.path.join(source_dir, "audio"))

    builders = [(sheet, lambda s=sheet: art.build_sheet(s)) for sheet in sheets]
    builders += [(picture, lambda p=picture: art.build_picture(p)) for picture in pictures]
    builders += [(product, product.build) for product in _font_products()]
    for product, build in builders:
        if cache.needs_build(product):
            cache.store(product, build())

    stale_sounds = [sound for sound in sound_list if cache.needs_build(sound)]
    for sound, files in zip(stale_sounds, sounds.build_sounds(stale_sounds)):
        cache.store(sound, files)
    cache.finish()

    for relative in sorted(set(cache.committed)):
        print("asset_gen: kept the committed %s" % relative)
    return ("asset_gen: %d sheets, %d pictures, %d sounds and the fonts: %d products built, %d up to date (%.2f s)"
            % (len(sheets), len(pictures), len(sound_list), cache.built, cache.reused,
               time.monotonic() - started))


def main(argv):
    parser = argparse.ArgumentParser(description="Generates placeholder art, sounds and font files.")
    parser.add_argument("output", help="the build's asset folder")
    parser.add_argument("--source", default=os.path.join(HERE, "..", "..", "assets"),
                        help="the committed assets folder holding art/ and audio/ lists")
    args = parser.parse_args(argv)
    try:
        print(generate(os.path.abspath(args.output), os.path.abspath(args.source)))
    except (ListError, RuntimeError, OSError) as error:
        print("asset_gen: error: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
