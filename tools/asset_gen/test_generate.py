"""Tests of the asset generator: list parsing, packing, captions, sound lengths and incremental runs.
Run with: python3 -B -m unittest test_generate (from this folder); CTest runs it as "asset_gen"."""

import os
import plistlib
import random
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

import art
import generate
import sounds
from bitmap_font import ADVANCE, LINE_ADVANCE, fit_caption
from list_file import ListError


class ListFolder:
    """A temporary assets folder with art/ and audio/ lists, and an output folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="asset-gen-test-")
        self.source = os.path.join(self.root, "assets")
        self.output = os.path.join(self.root, "out")
        os.makedirs(os.path.join(self.source, "art"))
        os.makedirs(os.path.join(self.source, "audio"))

    def write(self, relative, text):
        path = os.path.join(self.source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)

    def run(self):
        return generate.generate(self.output, self.source)

    def output_file(self, relative):
        return os.path.join(self.output, relative)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class ArtListTest(unittest.TestCase):
    def setUp(self):
        self.folder = ListFolder()

    def tearDown(self):
        self.folder.remove()

    def read(self, text):
        self.folder.write("art/a.list", text)
        return art.read_art_lists(os.path.join(self.folder.source, "art"))

    def test_malformed_lines_name_their_file_and_line(self):
        cases = [
            ("frame a.png 10x10 #ffffff", "must follow a sheet"),
            ("sheet s.plist\nframe a.png 10x #ffffff", "size must look like"),
            ("sheet s.plist\nframe a.png 10x10 red", "colour must look like"),
            ("sheet s.plist\nframe a.png", "expected a size"),
            ("sheet s.png", "expected: sheet"),
            ("picture p_%d.png 3..1 4x4 #000000", "first <= last"),
            ("picture p.png 1..3 4x4 #000000", "counter"),
            ("picture p.png 4x4 #000000\npicture p.png 4x4 #000000", "already produced"),
            ("sheet s.plist\nframe a.png 4x4 #000000\nsheet t.plist\nframe a.png 4x4 #000000", "already in"),
            ("sheet s.plist p.png\npicture p.png 4x4 #000000", "already produced"),
            ("sprite a.png 4x4 #000000", "unknown entry"),
            ("sheet s.plist languages", "one or more different language codes"),
            ("sheet s-{language}.plist languages en en", "one or more different language codes"),
            ("sheet s.plist languages en ja", "hold {language} exactly when"),
            ("sheet s-{language}.plist", "hold {language} exactly when"),
            ("sheet s-{language}.plist t.png languages en", "hold {language} exactly when"),
            ("sheet s-{language}.plist languages en ja\nsheet s-{language}.plist languages en", "already names"),
            ("sheet s-{language}.plist languages en\nframe a.png 4x4 #000000\nsheet t.plist\n"
             "frame a.png 4x4 #000000", "already in s-{language}.plist"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaises(ListError) as caught:
                    self.read("# header comment\n" + text + "\n")
                self.assertIn("a.list:", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_ranges_captions_and_reopened_sheets(self):
        self.folder.write("art/b.list", "sheet s.plist\nframe late.png 8x8 #101010\n")
        sheets, pictures = self.read(
            "sheet s.plist\n"
            "frame fx/shield_%03d.png 9..11 20x10 #80c0ff Shield %d\n"
            "frame plain.png 5x7 #ffffff\n"
            "frame bare.png 5x7 #ffffff -\n"
            "picture images/bg.png 64x32 #ff000080 Two words\n")
        self.assertEqual(len(sheets), 1)
        frames = {f.name: f for f in sheets[0].frames}
        self.assertEqual(sorted(frames), ["bare.png", "fx/shield_009.png", "fx/shield_010.png",
                                          "fx/shield_011.png", "late.png", "plain.png"])
        self.assertEqual(frames["bare.png"].caption, "")
        self.assertEqual(frames["fx/shield_010.png"].caption, "Shield 10")
        self.assertEqual(frames["plain.png"].caption, "plain")
        self.assertEqual(sheets[0].texture, "s.png")
        self.assertEqual(pictures[0].art.colour, (255, 0, 0, 128))
        self.assertEqual(pictures[0].art.caption, "Two words")

    def test_a_per_language_sheet_is_made_once_per_language_with_the_same_frame_names(self):
        self.folder.write("art/b.list", "sheet s-{language}.plist languages en ja\nframe late.png 8x8 #101010\n")
        sheets, _ = self.read(
            "sheet s-{language}.plist languages en ja\n"
            "frame word.png 20x10 #ff4040 Word {language}\n"
            "sheet plain.plist\nframe other.png 4x4 #000000\n")
        by_path = {sheet.plist: sheet for sheet in sheets}
        self.assertEqual(sorted(by_path), ["plain.plist", "s-en.plist", "s-ja.plist"])
        for code in ("en", "ja"):
            sheet = by_path["s-%s.plist" % code]
            self.assertEqual(sheet.texture, "s-%s.png" % code)
            self.assertEqual([(f.name, f.caption) for f in sheet.frames],
                             [("word.png", "Word " + code), ("late.png", "late")])
        self.assertEqual([f.name for f in by_path["plain.plist"].frames], ["other.png"])

    def test_each_language_copy_is_written_as_its_own_sheet(self):
        self.folder.write("art/a.list", "sheet m/{language}-S.plist languages en es\nframe w.png 12x6 #ff0000\n")
        self.folder.run()
        for code in ("en", "es"):
            with open(self.folder.output_file("m/%s-S.plist" % code), "rb") as handle:
                document = plistlib.load(handle)
            self.assertEqual(document["frames"]["w.png"]["sourceSize"], "{12,6}")
            self.assertEqual(document["metadata"]["textureFileName"], "%s-S.png" % code)
            self.assertTrue(os.path.exists(self.folder.output_file("m/%s-S.png" % code)))


class PackingTest(unittest.TestCase):
    def test_frames_never_overlap_and_keep_their_padding(self):
        rng = random.Random(7)
        for count in (1, 5, 40, 200):
            frames = [art.Art("f%d" % i, rng.randint(1, 300), rng.randint(1, 200), (0, 0, 0, 255), "")
                      for i in range(count)]
            width, height, places = art.pack(frames)
            pad = art.PADDING
            boxes = [(places[f.name][0], places[f.name][1], f.width, f.height) for f in frames]
            for x, y, w, h in boxes:
                self.assertTrue(x >= pad and y >= pad and x + w + pad <= width and y + h + pad <= height)
            for i, (x, y, w, h) in enumerate(boxes):
                for ox, oy, ow, oh in boxes[i + 1:]:
                    apart = (x + w + pad <= ox or ox + ow + pad <= x or y + h + pad <= oy or
                             oy + oh + pad <= y)
                    self.assertTrue(apart, (count, (x, y, w, h), (ox, oy, ow, oh)))


class CaptionTest(unittest.TestCase):
    def test_captions_fit_their_box_and_keep_words_whole_when_they_can(self):
        for width in range(1, 120, 7):
            for height in range(1, 80, 5):
                scale, lines = fit_caption("Level up button", width, height)
                for line in lines:
                    self.assertLessEqual(max(len(line) * ADVANCE - 1, 0) * scale, width)
                self.assertLessEqual(max(len(lines) * LINE_ADVANCE - 1, 0) * scale, max(height, 0))
        self.assertEqual(fit_caption("back normal", 120, 40)[1], ["back", "normal"])
        self.assertEqual(fit_caption("時間目", 100, 100)[1], [])
        self.assertEqual(fit_caption("A", 4, 4)[1], [])


class SoundTest(unittest.TestCase):
    def test_lengths_follow_the_list_and_repeat_exactly(self):
        for kind, seconds in (("rise", 0.3), ("fall", 1.0), ("blip", 0.25), ("noise", 2.0), ("music", 3.0)):
            with self.subTest(kind=kind):
                sound = sounds.Sound("sound/sfx/x_%s.mp3" % kind, seconds, kind)
                pcm = sounds.synthesize(sound)
                tolerance = 0.2 * sounds.RATE if kind == "music" else 1  # music ends on a whole note
                self.assertLessEqual(abs(len(pcm) - seconds * sounds.RATE), tolerance)
                self.assertEqual(pcm, sounds.synthesize(sound))
                self.assertGreater(max(abs(v) for v in pcm), 1000)


class IncrementalRunTest(unittest.TestCase):
    def setUp(self):
        self.folder = ListFolder()
        self.folder.write("art/a.list", "sheet s.plist\nframe a.png 10x10 #ff0000\n"
                                        "picture p.png 5x5 #00ff00\npicture q.png 6x6 #0000ff\n")

    def tearDown(self):
        self.folder.remove()

    def test_only_changed_entries_are_rebuilt_and_removed_ones_disappear(self):
        self.assertIn("5 products built, 0 up to date", self.folder.run())
        with open(self.folder.output_file("s.png"), "rb") as handle:
            first_texture = handle.read()
        self.assertIn("0 products built, 5 up to date", self.folder.run())

        self.folder.write("art/a.list", "sheet s.plist\nframe a.png 12x10 #ff0000\npicture p.png 5x5 #00ff00\n")
        self.assertIn("1 products built, 3 up to date", self.folder.run())
        self.assertFalse(os.path.exists(self.folder.output_file("q.png")))
        with open(self.folder.output_file("s.plist"), "rb") as handle:
            frame = plistlib.load(handle)["frames"]["a.png"]
        self.assertEqual(frame["sourceSize"], "{12,10}")
        with open(self.folder.output_file("s.png"), "rb") as handle:
            self.assertNotEqual(handle.read(), first_texture)

    def test_a_committed_file_wins_over_generated_art(self):
        self.folder.run()
        self.folder.write("p.png", "a real picture")
        self.assertIn("asset_gen: kept the committed p.png", self._run_capturing())
        self.assertTrue(os.path.exists(self.folder.output_file("p.png")))
        with open(os.path.join(self.folder.source, "p.png")) as handle:
            self.assertEqual(handle.read(), "a real picture")

    def test_the_same_lists_give_the_same_bytes(self):
        self.folder.run()
        other = ListFolder()
        try:
            shutil.rmtree(other.source)
            shutil.copytree(self.folder.source, other.source)
            other.run()
            for name in ("s.plist", "s.png", "p.png", "fonts/dmg_numbers.fnt", "fonts/dmg_numbers.png"):
                with open(self.folder.output_file(name), "rb") as a, open(other.output_file(name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)
        finally:
            other.remove()

    def _run_capturing(self):
        import contextlib
        import io
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            printed.write(self.folder.run())
        return printed.getvalue().splitlines()


if __name__ == "__main__":
    unittest.main()
