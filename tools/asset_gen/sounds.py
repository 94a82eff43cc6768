"""Generated sounds from the sounds list: real MP3 files of the listed length, 22050 Hz mono, so that
playback positions, finish callbacks and music-timed flows run against true durations.

Music is a chord progression with an arpeggio and a bass, built from one note segment per distinct
pitch pair and repeated; effects are short sweeps, blips or noise bursts. Everything is seeded by the
file path, so every file differs and every run gives the same bytes."""

import array
import math
import os
import shutil
import subprocess
import tempfile
import wave
import zlib
from concurrent.futures import ThreadPoolExecutor

from list_file import list_files, parse_seconds, read_list

RATE = 22050
BITRATE_KBPS = 64  # the lowest CBR rate at 22050 Hz whose first frame has room for the Info header (true length)
EFFECT_KINDS = ("rise", "fall", "blip", "noise")
KINDS = ("music",) + EFFECT_KINDS
PEAK = 32767


class Sound:
    """One sound file: its path under the asset folder, its duration and its kind."""

    def __init__(self, path, seconds, kind):
        self.path = path
        self.seconds = seconds
        self.kind = kind

    def product_id(self):
        return "sound:" + self.path

    def files(self):
        return [self.path]

    def spec(self):
        return [self.path, self.seconds, self.kind, RATE, BITRATE_KBPS]


def read_sound_lists(folder):
    """Reads every *.list file of the folder: "<path>.mp3 <seconds> <kind>" a line."""
    sounds = {}
    for path in list_files(folder, ".list"):
        for line in read_list(path):
            if len(line.fields) != 3 or not line.fields[0].endswith(".mp3"):
                line.fail("expected: <path>.mp3 <seconds> <kind>")
            name, seconds, kind = line.fields[0], parse_seconds(line, line.fields[1]), line.fields[2]
            if kind not in KINDS:
                line.fail("kind must be one of %s, got '%s'" % (", ".join(KINDS), kind))
            if name in sounds:
                line.fail("'%s' is listed twice" % name)
            sounds[name] = Sound(name, seconds, kind)
    return [sounds[k] for k in sorted(sounds)]


def _seed(path):
    return zlib.crc32(path.encode("utf-8"))


def _midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _tone(hz, count, decay, amplitude, harmonic=0.0):
    """A plucked note: sine (plus an octave harmonic) with a 5 ms attack, exponential decay and a 5 ms
    release, so every segment starts and ends at silence and segments join without clicks."""
    step = 2.0 * math.pi * hz / RATE
    edge = int(RATE * 0.005)
    out = []
    for i in range(count):
        env = math.exp(-decay * i / RATE) * min(1.0, i / edge, (count - 1 - i) / edge)
        out.append(amplitude * env * (math.sin(step * i) + harmonic * math.sin(2.0 * step * i)))
    return out


def _music(sound):
    """Four bars a loop (I-V-vi-IV in major or i-VI-III-VII in minor), eighth-note arpeggio with a bass
    on the quarters; tracks longer than 90 s move through transposed sections so they do not drone."""
    seed = _seed(sound.path)
    bpm = 96 + seed % 45
    root = 50 + (seed >> 8) % 8
    if (seed >> 16) & 1:
        chords = [(0, (0, 4, 7)), (7, (0, 4, 7)), (9, (0, 3, 7)), (5, (0, 4, 7))]
    else:
        chords = [(0, (0, 3, 7)), (8, (0, 4, 7)), (3, (0, 4, 7)), (10, (0, 4, 7))]
    pattern = (0, 1, 2, 3, 2, 1, 2, 1)
    sections = (0, 5, 0, 7) if sound.seconds > 90 else (0,)
    segment = int(round(RATE * 30.0 / bpm))
    total = max(1, int(round(sound.seconds * RATE / segment)))
    cache = {}

    def note(arp, bass):
        if (arp, bass) not in cache:
            samples = _tone(_midi_hz(arp), segment, 5.0, 0.22 * PEAK, 0.25)
            if bass is not None:
                low = _tone(_midi_hz(bass), segment, 3.0, 0.28 * PEAK)
                samples = [a + b for a, b in zip(samples, low)]
            cache[(arp, bass)] = array.array("h", (int(v) for v in samples))
        return cache[(arp, bass)]

    loop_segments = len(chords) * len(pattern)
    per_section = loop_segments * 4
    pcm = array.array("h")
    for index in range(total):
        shift = sections[(index // per_section) % len(sections)]
        offset, quality = chords[(index // len(pattern)) % len(chords)]
        tones = [root + 12 + offset + shift + q for q in quality] + [root + 24 + offset + shift]
        beat = index % len(pattern)
        bass = root - 12 + offset + shift if beat % 2 == 0 else None
        pcm.extend(note(tones[pattern[beat]], bass))
    return pcm


def _effect(sound):
    """Short effects: a rising or falling sweep, a two-note blip, or a filtered noise burst with a thump."""
    seed = _seed(sound.path)
    count = max(1, int(round(sound.seconds * RATE)))
    base = 220.0 * 2.0 ** ((seed % 24) / 12.0)
    edge = max(1, int(RATE * 0.004))
    out = array.array("h")
    if sound.kind in ("rise", "fall"):
        start, end = (base, base * 2.5) if sound.kind == "rise" else (base * 2.0, base * 0.5)
        phase = 0.0
        for i in range(count):
            t = i / count
            phase += 2.0 * math.pi * start * (end / start) ** t / RATE
            env = min(1.0, i / edge, (count - 1 - i) / edge) * (1.0 - 0.6 * t)
            out.append(int(0.45 * PEAK * env * (math.sin(phase) + 0.3 * math.sin(3.0 * phase))))
    elif sound.kind == "blip":
        half = count // 2
        first = _tone(base * 2.0, half, 12.0 / sound.seconds, 0.5 * PEAK, 0.3)
        second = _tone(base * 3.0, count - half, 12.0 / sound.seconds, 0.5 * PEAK, 0.3)
        out.extend(int(v) for v in first + second)
    else:
        state = seed or 1
        smooth = 0.0
        cutoff = 0.15 + (seed % 50) / 100.0
        thump = 2.0 * math.pi * (55.0 + seed % 60) / RATE
        decay = 5.0 / sound.seconds
        for i in range(count):
            state = (1103515245 * state + 12345) & 0x7FFFFFFF
            smooth += cutoff * ((state / 0x3FFFFFFF - 1.0) - smooth)
            env = math.exp(-decay * i / RATE) * min(1.0, i / edge, (count - 1 - i) / edge)
            out.append(int(PEAK * env * (0.55 * smooth + 0.35 * math.sin(thump * i))))
    return out


def synthesize(sound):
    """The sound's 16-bit mono PCM samples."""
    return _music(sound) if sound.kind == "music" else _effect(sound)


def _encode(index, sound, folder):
    """Writes the WAV and encodes it with lame (CBR, mono). Returns the MP3 bytes."""
    stem = os.path.join(folder, "%d" % index)
    with wave.open(stem + ".wav", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(synthesize(sound).tobytes())
    command = ["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(BITRATE_KBPS), "--cbr",
               stem + ".wav", stem + ".mp3"]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        raise RuntimeError("lame failed for %s: %s" % (sound.path, result.stdout.decode(errors="replace")))
    with open(stem + ".mp3", "rb") as handle:
        return handle.read()


def build_sounds(sounds):
    """Encodes the sounds in parallel; returns one {path: bytes} per sound, in order."""
    if not sounds:
        return []
    if shutil.which("lame") is None:
        raise RuntimeError("the 'lame' encoder is missing: run scripts/setup-deps")
    folder = tempfile.mkdtemp(prefix="velmora-sounds-")
    try:
        with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            encoded = list(pool.map(lambda job: _encode(job[0], job[1], folder), enumerate(sounds)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return [{sound.path: data} for sound, data in zip(sounds, encoded)]
