#!/usr/bin/env python3
"""Writes the game's two music loops into assets/sounds/: a calm one for Home
(music_home.ogg) and a livelier one for the game (music_game.ogg).

The notes are written here, as a MIDI file; Debian's fluidsynth renders it
with the General MIDI soundfont of fluid-soundfont-gm, sox cuts the loop out
of the render and oggenc (vorbis-tools) encodes it.

A loop is seamless: the MIDI plays the loop three times, and the middle pass
is cut out on the beat (a beat is a whole number of samples), so its head
holds the tails of the notes that end the pass before it, exactly as the
loop's own end leaves them ringing.

    apt-get install fluidsynth fluid-soundfont-gm sox vorbis-tools
    python3 tools/make_music.py [output folder]
"""
import array
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TICKS = 480  # per beat
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Notes by name in the octave from middle C (C4 = 60).
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name, octave):
    return 12 * (octave + 1) + NOTE[name[0]] + (1 if name.endswith("#") else 0) - (1 if name.endswith("b") else 0)


class Song:
    """Notes as (start beat, length in beats, channel, pitch, velocity)."""

    def __init__(self, bpm, beats, gain):
        self.bpm = bpm
        self.gain = gain  # fluidsynth's output gain: both loops near -21 dB RMS
        self.beats = beats  # of one pass of the loop
        self.notes = []
        self.programs = {}

    def program(self, channel, number):
        self.programs[channel] = number

    def note(self, start, length, channel, key, velocity):
        self.notes.append((start, length, channel, key, velocity))

    def midi(self, passes):
        """One track (format 0) playing the loop `passes` times."""
        events = []  # (tick, order, bytes): note offs before note ons at one tick
        for channel, number in sorted(self.programs.items()):
            events.append((0, 0, bytes([0xC0 | channel, number])))
            events.append((0, 0, bytes([0xB0 | channel, 7, 100])))  # channel volume
        for p in range(passes):
            for start, length, channel, key, velocity in self.notes:
                on = round((p * self.beats + start) * TICKS)
                off = on + max(1, round(length * TICKS) - 8)
                events.append((on, 2, bytes([0x90 | channel, key, velocity])))
                events.append((off, 1, bytes([0x80 | channel, key, 0])))
        # Two beats of silence after the last pass, so nothing is cut off.
        end = (passes * self.beats + 2) * TICKS
        events.sort(key=lambda e: (e[0], e[1]))
        tempo = round(60_000_000 / self.bpm)
        track = bytearray(b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big"))
        now = 0
        for tick, _, data in events:
            track += varlen(tick - now) + data
            now = tick
        track += varlen(end - now) + b"\xff\x2f\x00"
        header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
        return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


# Chords as (root, kind) in C major's neighbourhood; kind picks the third.
def triad(root, octave, minor):
    r = pitch(root, octave)
    return [r, r + (3 if minor else 4), r + 7]


def home_song():
    """Calm: 80 beats a minute (0.75 s a beat: 33075 samples), a harp
    arpeggio over a soft string pad, a flute in the second half."""
    bpm = 80
    bars = 16
    song = Song(bpm, bars * 4, gain=1.9)
    song.program(0, 46)  # harp
    song.program(1, 49)  # slow strings
    song.program(2, 73)  # flute
    song.program(3, 32)  # acoustic bass
    progression = [("C", False), ("A", True), ("F", False), ("G", False),
                   ("C", False), ("E", True), ("F", False), ("G", False)]
    rng = random.Random(7)
    scale = [pitch(n, 5) for n in ("C", "D", "E", "G", "A")] + [pitch("C", 6)]
    for bar in range(bars):
        root, minor = progression[bar % len(progression)]
        chord = triad(root, 4, minor)
        t = bar * 4
        # the pad holds the chord the whole bar
        for k in chord:
            song.note(t, 4, 1, k - 12, 38)
        song.note(t, 2, 3, chord[0] - 24, 60)
        song.note(t + 2, 2, 3, chord[2] - 24, 52)
        # harp: up and down the chord in eighths
        pattern = [chord[0], chord[1], chord[2], chord[0] + 12, chord[2], chord[1], chord[2], chord[0] + 12]
        for i, k in enumerate(pattern):
            song.note(t + i * 0.5, 0.5, 0, k, 58 if i % 2 == 0 else 46)
        # the flute: a few long notes on the chord in the second half
        if bar >= 8:
            for beat in (0, 2):
                choices = [k for k in scale if (k - chord[0]) % 12 in (0, 4 - minor, 7)] or scale
                song.note(t + beat, 2, 2, rng.choice(choices), 54)
    return song


def game_song():
    """Lively: 120 beats a minute (half a second a beat: 22050 samples),
    drums, a picked bass, brass stabs and a square lead."""
    bars = 24
    song = Song(120, bars * 4, gain=0.9)
    song.program(0, 80)  # square lead
    song.program(1, 61)  # brass section
    song.program(2, 34)  # picked bass
    song.program(3, 48)  # strings
    drums = 9
    progression = [("A", True), ("F", False), ("C", False), ("G", False),
                   ("A", True), ("F", False), ("G", False), ("E", True)]
    rng = random.Random(11)
    lead_scale = [pitch(n, 5) for n in ("A", "C", "D", "E", "G")] + [pitch("A", 5) + 12, pitch("C", 6) + 12]
    lead_scale.sort()
    motif = []
    for i in range(8):
        motif.append((i * 0.5, 0.5 if i % 3 else 1.0, rng.choice(lead_scale)))
    for bar in range(bars):
        root, minor = progression[bar % len(progression)]
        chord = triad(root, 4, minor)
        t = bar * 4
        # drums: kick on 1 and 3, snare on 2 and 4, closed hats in eighths
        for beat in range(4):
            song.note(t + beat, 0.5, drums, 36 if beat % 2 == 0 else 38, 96 if beat % 2 == 0 else 84)
            song.note(t + beat, 0.25, drums, 42, 60)
            song.note(t + beat + 0.5, 0.25, drums, 42, 44)
        if bar % 4 == 3:
            song.note(t + 3.5, 0.5, drums, 45, 80)  # a tom into the next phrase
        # bass in eighths: root, root, fifth, root an octave up
        for i in range(8):
            k = chord[0] - 24 + (7 if i % 4 == 2 else 12 if i % 4 == 3 else 0)
            song.note(t + i * 0.5, 0.5, 2, k, 82)
        # strings hold the chord; brass stabs on the off-beats
        for k in chord:
            song.note(t, 4, 3, k, 44)
        for beat in (1.5, 3.5):
            for k in chord:
                song.note(t + beat, 0.5, 1, k, 70)
        # the lead plays its motif in the second and fourth bar of each four,
        # and a variation over the whole second half
        if bar % 2 == 1 or bar >= 16:
            shift = 0 if bar % 4 == 1 else 2
            for start, length, k in motif:
                i = lead_scale.index(k)
                k2 = lead_scale[min(len(lead_scale) - 1, i + shift)]
                song.note(t + start, length, 0, k2, 76)
    return song


def render(song, out_path, work):
    mid = os.path.join(work, "loop.mid")
    wav = os.path.join(work, "loop.wav")
    with open(mid, "wb") as f:
        f.write(song.midi(passes=3))
    # No chorus: its wobble does not repeat with the loop, so the passes would
    # differ and the seam would click. The reverb does repeat.
    subprocess.run(["fluidsynth", "-ni", "-q", "-C", "0", "-g", str(song.gain), "-r", str(RATE), "-F", wav, SOUNDFONT, mid],
                   check=True)
    beat_samples = RATE * 60 / song.bpm
    assert beat_samples == int(beat_samples), "a beat must be a whole number of samples"
    loop = int(beat_samples) * song.beats
    cut = os.path.join(work, "cut.wav")
    subprocess.run(["sox", wav, cut, "trim", f"{loop}s", f"{loop}s"], check=True)
    seam_step(cut)
    subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", "1", "-o", out_path, cut], check=True)
    check(out_path)


def seam_step(path):
    """The loop's end runs into its head as smoothly as any two samples in it."""
    with wave.open(path) as w:
        frames = array.array("h", w.readframes(w.getnframes()))
    left = frames[0::2]
    steps = sorted(abs(left[i + 1] - left[i]) for i in range(0, len(left) - 1, 7))
    jump = abs(left[0] - left[-1])
    print(f"seam step {jump}, 99th percentile of steps {steps[len(steps) * 99 // 100]}")
    assert jump <= steps[len(steps) * 99 // 100], "a click at the seam"


def level(path, *trim):
    """sox's peak and RMS levels (dB) of the file, or of a trimmed part."""
    text = subprocess.run(["sox", path, "-n", *(["trim", *trim] if trim else []), "stats"],
                          capture_output=True, text=True, check=True).stderr
    values = {}
    for line in text.splitlines():
        for name in ("Pk lev dB", "RMS lev dB"):
            if line.startswith(name):
                values[name] = float(line.split()[3])
    return values["Pk lev dB"], values["RMS lev dB"]


def check(path):
    """No clipping, no quiet second, and the seam as loud as the music."""
    peak, rms = level(path)
    length = float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout)
    seconds = [level(path, str(s), "1")[1] for s in range(int(length))]
    tail, head = level(path, str(length - 0.25))[1], level(path, "0", "0.25")[1]
    print(f"{os.path.basename(path)}: {length:.3f} s, peak {peak:.1f} dB, RMS {rms:.1f} dB, "
          f"per second {min(seconds):.1f}..{max(seconds):.1f} dB, seam {tail:.1f} | {head:.1f} dB")
    assert peak < -1, "clipping"
    assert min(seconds) > -40, "a second of near silence"
    assert min(tail, head) > -40, "silence at the seam"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        render(home_song(), os.path.join(out, "music_home.ogg"), work)
        render(game_song(), os.path.join(out, "music_game.ogg"), work)


if __name__ == "__main__":
    main()
