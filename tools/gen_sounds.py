#!/usr/bin/env python3
"""Makes the game's sounds: assets/Sound/<name>.ogg for every row of the Audio table and the
button click UI_click.

Everything is synthesised here from sine partials, noise and envelopes (standard library only),
written as 16-bit mono WAV and encoded to Ogg Vorbis with sox. The palette is light and cheerful:
the music is a C major pentatonic tune over a I-vi-IV-V progression with a soft bass, pads and
gentle percussion, rendered so that its end runs straight into its start (a seamless loop); the
fuse hiss is a seamless loop too. Every sound is normalised below full scale, so nothing clips.

The output is deterministic: the noise comes from a fixed seed per sound, and the Ogg stream
serial number, which the encoder picks at random, is set afterwards to a fixed one per sound
(STREAM_SERIALS: those of the committed files, so they come out byte for byte the same).
Run from anywhere:
    python3 tools/gen_sounds.py [--out DIR]
"""

import argparse
import hashlib
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PEAK = 0.8  # -2 dBFS: headroom for the encoder
OGG_QUALITY = "3"
TAU = 2.0 * math.pi


def note_hz(name):
    """'C5' -> Hz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((base + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(buf, start, samples, gain=1.0, wrap=False):
    """Mixes samples into buf at sample index start; with wrap, the tail continues at the start."""
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def envelope(i, n, attack, release):
    """Soft attack and release (raised cosine), in samples."""
    e = 1.0
    if i < attack:
        e = 0.5 - 0.5 * math.cos(math.pi * i / attack)
    tail = n - i
    if tail < release:
        e *= 0.5 - 0.5 * math.cos(math.pi * tail / release)
    return e


def tone(freq, seconds, partials=((1, 1.0),), decay=3.0, attack=0.005, release=0.03,
         vibrato=0.0, glide_to=None):
    """A note of sine partials (multiple, amplitude) with an exponential decay (per second)."""
    n = int(seconds * RATE)
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = [0.0] * n
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * t)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += TAU * f * mult / RATE
            v += amp * math.sin(phase[k])
        out[i] = v * math.exp(-decay * t) * envelope(i, n, a, r)
    return out


def noise(seconds, rng, lowpass=0.2, highpass=0.0, decay=0.0, attack=0.002, release=0.02,
          sweep=None):
    """Filtered white noise; sweep=(from, to) moves the low-pass coefficient over the sound."""
    n = int(seconds * RATE)
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = [0.0] * n
    lp = hp_prev_in = hp_out = 0.0
    for i in range(n):
        k = lowpass if sweep is None else sweep[0] + (sweep[1] - sweep[0]) * i / n
        lp += k * (rng.uniform(-1.0, 1.0) - lp)
        v = lp
        if highpass:
            hp_out = highpass * (hp_out + v - hp_prev_in)
            hp_prev_in = v
            v = hp_out
        out[i] = v * math.exp(-decay * i / RATE) * envelope(i, n, a, r)
    return out


def normalise(buf, peak=PEAK):
    top = max((abs(s) for s in buf), default=0.0)
    if top <= 0:
        return buf
    return [s * peak / top for s in buf]


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in buf))


# --- instruments ---------------------------------------------------------------------------

MARIMBA = ((1, 1.0), (4, 0.12), (10, 0.02))
BELL = ((1, 1.0), (2.76, 0.3), (5.4, 0.12), (8.9, 0.04))
SOFT_SQUARE = ((1, 1.0), (3, 0.22), (5, 0.08), (7, 0.03))
PLUCK = ((1, 1.0), (2, 0.35), (3, 0.12))
PAD = ((1, 1.0), (2, 0.18), (3, 0.05))


def kick(rng):
    del rng
    n = int(0.28 * RATE)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (48 + 90 * math.exp(-t * 30)) / RATE
        out[i] = math.sin(phase) * math.exp(-t * 14) * envelope(i, n, 40, 400)
    return out


def hat(rng):
    return noise(0.05, rng, lowpass=0.9, highpass=0.75, decay=60, attack=0.001, release=0.01)


def shaker(rng):
    return noise(0.09, rng, lowpass=0.7, highpass=0.6, decay=25, attack=0.01, release=0.03)


# --- the music -----------------------------------------------------------------------------

def music(rng):
    bpm = 120
    beat = 60.0 / bpm
    bars = 16  # 16 bars of 4/4 at 120 BPM: 32 s
    total = bars * 4 * beat
    buf = silence(total)
    chords = [("C", ["C4", "E4", "G4"], "C2"), ("Am", ["A3", "C4", "E4"], "A1"),
              ("F", ["F3", "A3", "C4"], "F1"), ("G", ["G3", "B3", "D4"], "G1")]
    pentatonic = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]
    chord_tones = {"C": ["C5", "E5", "G5", "C6"], "Am": ["A5", "C5", "E5", "C6"],
                   "F": ["A5", "C5", "C6", "A5"], "G": ["G5", "D5", "D6", "G5"]}
    # Two phrases of melody rhythm (in eighths), alternated; a rest is None.
    rhythms = [[2, 1, 1, 2, 2], [1, 1, 1, 1, 3, 1], [2, 2, 1, 1, 2], [3, 1, 2, None, 2]]
    last = 2
    for bar in range(bars):
        name, triad, root = chords[bar % 4]
        t0 = bar * 4 * beat
        section = (bar // 4) % 4
        # Pads: the triad, slow attack, across the bar (wrapping into the start at the end).
        for nt in triad:
            add(buf, int(t0 * RATE),
                tone(note_hz(nt), 4 * beat + 0.3, PAD, decay=0.35, attack=0.35, release=0.5),
                0.055, wrap=True)
        # Bass: root on beats 1 and 3, the fifth as a pickup on the "and" of 4.
        fifth = note_hz(root) * 1.5
        for b, f, length in ((0, note_hz(root), 1.6), (2, note_hz(root), 1.2),
                             (3.5, fifth, 0.45)):
            add(buf, int((t0 + b * beat) * RATE),
                tone(f, length * beat, PLUCK, decay=2.2, attack=0.01, release=0.08), 0.3,
                wrap=True)
        # Percussion: soft kick on 1 and 3, hats on the off-beats, a shaker from section 2 on.
        for b in range(4):
            if b in (0, 2):
                add(buf, int((t0 + b * beat) * RATE), kick(rng), 0.35, wrap=True)
            add(buf, int((t0 + (b + 0.5) * beat) * RATE), hat(rng), 0.05, wrap=True)
            if section >= 1:
                add(buf, int((t0 + (b + 0.25) * beat) * RATE), shaker(rng), 0.025, wrap=True)
        # Melody: a walk on the pentatonic scale that lands on chord tones on strong beats.
        rhythm = rhythms[(bar + section) % len(rhythms)]
        t = t0
        for k, eighths in enumerate(rhythm):
            if eighths is None:
                continue
            if k == 0:
                target = rng.choice(chord_tones[name])
                last = pentatonic.index(target) if target in pentatonic else last
            else:
                last = max(0, min(len(pentatonic) - 1, last + rng.choice([-2, -1, -1, 1, 1, 2])))
            length = eighths * beat / 2
            add(buf, int(t * RATE),
                tone(note_hz(pentatonic[last]), length + 0.35, MARIMBA, decay=3.2,
                     attack=0.004, release=0.2), 0.22, wrap=True)
            # A quiet echo an eighth later, for air.
            add(buf, int((t + beat / 2) * RATE),
                tone(note_hz(pentatonic[last]), length + 0.2, MARIMBA, decay=4.5,
                     attack=0.004, release=0.15), 0.06, wrap=True)
            t += length
        # A bell sparkle opening every four-bar section.
        if bar % 4 == 0:
            add(buf, int(t0 * RATE), tone(note_hz("C7" if section % 2 else "G6"), 1.5, BELL,
                                          decay=2.5, attack=0.003, release=0.3), 0.05, wrap=True)
    # Soft saturation evens out the loudest moments before normalising.
    return [math.tanh(1.2 * s) for s in buf]


# --- the effects ---------------------------------------------------------------------------

def arpeggio(notes, step, partials, decay, gain=1.0, tail=0.4):
    buf = silence(step * len(notes) + tail)
    for i, nt in enumerate(notes):
        add(buf, int(i * step * RATE),
            tone(note_hz(nt), step + tail, partials, decay=decay, attack=0.004, release=0.08),
            gain)
    return buf


def go_ahead(rng):
    del rng
    return arpeggio(["C5", "E5", "G5", "C6"], 0.07, MARIMBA, 6.0)


def bomb_fuse(rng):
    # Two seconds of crackling hiss. The filters run over the noise twice so that the state at
    # the end matches the state at the start, and the crackle envelope is periodic: the loop is
    # seamless.
    n = 2 * RATE
    raw = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    lp1 = lp2 = hp_prev = hp = 0.0
    out = [0.0] * n
    for rep in range(2):
        for i in range(n):
            # Two low-pass poles soften the top; the high-pass takes out the rumble.
            lp1 += 0.35 * (raw[i] - lp1)
            lp2 += 0.35 * (lp1 - lp2)
            hp = 0.9 * (hp + lp2 - hp_prev)
            hp_prev = lp2
            if rep:
                out[i] = hp
    crackles = [(rng.randrange(n), rng.uniform(0.4, 1.0)) for _ in range(26)]
    for i in range(n):
        t = i / RATE
        flutter = 0.75 + 0.25 * math.sin(TAU * 3 * t / 2.0) * math.sin(TAU * 7 * t / 2.0)
        out[i] *= 0.35 * flutter
    for at, amp in crackles:
        add(out, at, noise(0.012, rng, lowpass=0.8, highpass=0.5, decay=300), amp, wrap=True)
    return out


def step(rng):
    knock = tone(520, 0.12, ((1, 1.0), (2.3, 0.25)), decay=35, attack=0.002, release=0.03,
                 glide_to=420)
    tap = noise(0.03, rng, lowpass=0.5, highpass=0.4, decay=120)
    add(knock, 0, tap, 0.25)
    return knock


def try_again(rng):
    del rng
    buf = silence(0.6)
    add(buf, 0, tone(note_hz("G5"), 0.25, SOFT_SQUARE, decay=7, vibrato=0.01), 0.8)
    add(buf, int(0.12 * RATE), tone(note_hz("C6"), 0.45, SOFT_SQUARE, decay=5, vibrato=0.012))
    return buf


def go_back(rng):
    del rng
    return arpeggio(["C6", "G5", "E5", "C5"], 0.08, PLUCK, 6.0, tail=0.35)


def coin_arrive(rng):
    del rng
    buf = silence(0.35)
    add(buf, 0, tone(note_hz("B5"), 0.08, SOFT_SQUARE, decay=8, release=0.01), 0.7)
    add(buf, int(0.07 * RATE), tone(note_hz("E6"), 0.28, SOFT_SQUARE, decay=9))
    return buf


def cell_build(rng):
    del rng
    return tone(320, 0.14, PLUCK, decay=22, attack=0.003, release=0.03, glide_to=880)


def refresh_card(rng):
    buf = silence(0.7)
    add(buf, 0, noise(0.45, rng, sweep=(0.03, 0.5), decay=3, attack=0.12, release=0.2), 0.8)
    add(buf, int(0.2 * RATE), arpeggio(["E6", "G6", "A6", "C7"], 0.05, BELL, 7.0, tail=0.25),
        0.5)
    return buf


def random_reward(rng):
    del rng
    run = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    buf = silence(1.0)
    add(buf, 0, arpeggio(run, 0.045, MARIMBA, 8.0, tail=0.3), 0.8)
    add(buf, int(0.36 * RATE), tone(note_hz("G6"), 0.6, BELL, decay=4.5))
    return buf


def remove_bomb(rng):
    buf = silence(0.8)
    add(buf, 0, noise(0.3, rng, sweep=(0.5, 0.02), decay=6, attack=0.005, release=0.15), 0.6)
    add(buf, int(0.22 * RATE), tone(note_hz("E5"), 0.3, BELL, decay=6))
    add(buf, int(0.36 * RATE), tone(note_hz("A5"), 0.44, BELL, decay=4.5))
    return buf


def jump_over(rng):
    del rng
    buf = silence(0.55)
    add(buf, 0, tone(300, 0.3, PLUCK, decay=3, attack=0.02, release=0.06, glide_to=1100), 0.6)
    add(buf, int(0.3 * RATE), tone(note_hz("G5"), 0.25, MARIMBA, decay=10))
    return buf


def ui_click(rng):
    click = tone(1400, 0.045, ((1, 1.0), (2.1, 0.2)), decay=90, attack=0.001, release=0.01)
    add(click, 0, noise(0.01, rng, lowpass=0.6, decay=400), 0.15)
    return click


# name -> (maker, peak); the peaks keep the effects in balance with the music.
SOUNDS = {
    "GoAhead": (go_ahead, 0.55),
    "BgMusic": (music, PEAK),
    "BombFuse": (bomb_fuse, 0.3),
    "Step": (step, 0.4),
    "TryAgain": (try_again, 0.5),
    "GoBack": (go_back, 0.5),
    "CoinArrive": (coin_arrive, 0.45),
    "CellBuild": (cell_build, 0.4),
    "RefreshCard": (refresh_card, 0.5),
    "RandomReward": (random_reward, 0.55),
    "RemoveBomb": (remove_bomb, 0.55),
    "JumpOver": (jump_over, 0.5),
    "UI_click": (ui_click, 0.4),
}


# The Ogg stream serial number of each sound's file. Any number would do; these are the ones the
# committed files were first encoded with. A sound missing here gets one made from its name.
STREAM_SERIALS = {
    "BgMusic": 0x4978CA09,
    "BombFuse": 0x392C71C8,
    "CellBuild": 0x7E3CEB64,
    "CoinArrive": 0x7BD11301,
    "GoAhead": 0x3FA51E31,
    "GoBack": 0x7FDA0F9F,
    "JumpOver": 0x6ABA2215,
    "RandomReward": 0x5B5CFB8E,
    "RefreshCard": 0x6DEA1924,
    "RemoveBomb": 0x15894EAB,
    "Step": 0x7ABEF0BB,
    "TryAgain": 0x51E24C79,
    "UI_click": 0x5FE12941,
}


def _crc_table():
    table = []
    for n in range(256):
        crc = n << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
        table.append(crc)
    return table


_CRC_TABLE = _crc_table()


def _ogg_crc(data):
    """The CRC-32 of an Ogg page (polynomial 0x04C11DB7, not reflected, starting at 0)."""
    crc = 0
    for byte in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC_TABLE[(crc >> 24) ^ byte]
    return crc


def set_stream_serial(path, serial):
    """Rewrites the serial number of every page of a one-stream Ogg file, and each page's CRC."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"OggS" or at + 27 > len(data):
            sys.exit(f"gen_sounds: {path}: no Ogg page at byte {at}")
        segments = data[at + 26]
        size = 27 + segments + sum(data[at + 27:at + 27 + segments])
        data[at + 14:at + 18] = struct.pack("<I", serial)
        data[at + 22:at + 26] = b"\0\0\0\0"
        data[at + 22:at + 26] = struct.pack("<I", _ogg_crc(data[at:at + size]))
        at += size
    with open(path, "wb") as f:
        f.write(data)


def serial_for(name):
    if name in STREAM_SERIALS:
        return STREAM_SERIALS[name]
    return int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:4], "little") & 0x7FFFFFFF


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sound"))
    args = parser.parse_args()
    if not shutil.which("sox"):
        sys.exit("gen_sounds: sox is needed for the Ogg Vorbis encoding")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (make, peak) in SOUNDS.items():
            rng = random.Random(name)
            samples = normalise(make(rng), peak)
            wav = os.path.join(tmp, name + ".wav")
            ogg = os.path.join(args.out, name + ".ogg")
            write_wav(wav, samples)
            subprocess.run(["sox", wav, "-C", OGG_QUALITY, ogg], check=True)
            set_stream_serial(ogg, serial_for(name))
            print(f"{ogg}: {len(samples) / RATE:.2f} s, {os.path.getsize(ogg)} bytes")


if __name__ == "__main__":
    main()
