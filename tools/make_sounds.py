#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/ (22.05 kHz, mono,
16-bit WAV). Standard library only; the output is the same on every run, so
the committed files change only when this script does.

    python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def seconds(n):
    return int(n * RATE)


def envelope(i, n, attack=0.003, release=0.01):
    """Linear attack and release around the body, so no clip starts or ends
    with a click."""
    a, r = max(1, seconds(attack)), max(1, seconds(release))
    if i < a:
        return i / a
    if i > n - r:
        return max(0.0, (n - i) / r)
    return 1.0


def decay(t, rate):
    return math.exp(-t * rate)


class Lowpass:
    """One-pole low-pass; cutoff may change per sample (for sweeps)."""

    def __init__(self):
        self.y = 0.0

    def __call__(self, x, cutoff):
        k = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
        self.y += k * (x - self.y)
        return self.y


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)


def pop():
    """Placing a nest: a round, quick drop in pitch."""
    n, phase, out = seconds(0.09), 0.0, []
    for i in range(n):
        t = i / RATE
        freq = 250 + 450 * decay(t, 60)
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * decay(t, 35) * envelope(i, n, 0.001))
    return out


def chime():
    """A completed nest: two bell strikes, a fifth apart."""
    n, out = seconds(0.7), []
    bell = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
    for i in range(n):
        t = i / RATE
        s = tone(1046.5, t, bell) * decay(t, 6)
        if t >= 0.09:
            s += tone(1568.0, t - 0.09, bell) * decay(t - 0.09, 5)
        out.append(s * envelope(i, n, 0.002, 0.05))
    return out


def click(rng):
    """A UI button: a very short tick."""
    n, lp, out = seconds(0.03), Lowpass(), []
    for i in range(n):
        t = i / RATE
        s = 0.6 * tone(1900, t) + 0.4 * lp(rng.uniform(-1, 1), 5000)
        out.append(s * decay(t, 220) * envelope(i, n, 0.0005, 0.005))
    return out


def hit(rng):
    """A blow landing: a thump under a burst of noise."""
    n, lp, out = seconds(0.16), Lowpass(), []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (90 + 110 * decay(t, 40)) * t) * decay(t, 25)
        crack = lp(rng.uniform(-1, 1), 2500) * decay(t, 45)
        out.append((thump + 1.4 * crack) * envelope(i, n, 0.001))
    return out


def coin():
    """A coin: two bright square-ish notes, the second higher."""
    n, out = seconds(0.22), []
    square = ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.14))
    for i in range(n):
        t = i / RATE
        freq = 987.8 if t < 0.06 else 1318.5
        out.append(tone(freq, t, square) * decay(max(0, t - 0.06), 14) * envelope(i, n, 0.001, 0.03))
    return out


def whoosh(rng, length=0.35, low=300, high=3000):
    """Air moving: noise through a filter that sweeps up then down."""
    n, lp, out = seconds(length), Lowpass(), []
    for i in range(n):
        x = i / n
        shape = math.sin(math.pi * x) ** 2
        cutoff = low + (high - low) * shape
        out.append(lp(rng.uniform(-1, 1), cutoff) * shape)
    return out


def sword(rng):
    """A sword swing: a fast high whoosh with a faint ring."""
    swish = whoosh(rng, 0.2, 800, 6000)
    return [s + 0.12 * math.sin(2 * math.pi * 2600 * i / RATE) * decay(i / RATE, 30) for i, s in enumerate(swish)]


def bow(rng):
    """A bow shot: a plucked string (Karplus-Strong) and the arrow's hiss."""
    n = seconds(0.3)
    period = int(RATE / 150)
    # A softened burst makes a rounder twang than raw white noise.
    lp = Lowpass()
    buf = [lp(rng.uniform(-1, 1), 2500) * 3 for _ in range(period)]
    hiss = whoosh(rng, 0.3, 1500, 5000)
    out = []
    for i in range(n):
        j = i % period
        nxt = buf[(j + 1) % period]
        s = buf[j]
        buf[j] = 0.5 * (s + nxt) * 0.994
        out.append((s * decay(i / RATE, 9) + 0.2 * hiss[i]) * envelope(i, n, 0.001, 0.03))
    return out


def brass(freq, t):
    return tone(freq, t, ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.15)))


def brass_call(notes, t, attack, vibrato=0.0):
    """The brass notes (start, frequency, length) sounding at time t: each
    rises over attack seconds and dies away quickly after its length."""
    s = 0.0
    for start, freq, length in notes:
        if start <= t < start + length + 0.05:
            local = t - start
            wobble = 1 + vibrato * math.sin(2 * math.pi * 5.5 * local)
            s += brass(freq * wobble, local) * min(1, local / attack) * decay(max(0, local - length), 40)
    return s


def fanfare():
    """A wave starts: a rising call ending on a held chord."""
    notes = [(0.0, 523.3, 0.13), (0.14, 659.3, 0.13), (0.28, 784.0, 0.13), (0.42, 1046.5, 0.55)]
    n = seconds(1.0)
    return [brass_call(notes, i / RATE, 0.015, 0.004) * envelope(i, n, 0.002, 0.08) for i in range(n)]


def victory():
    """A level cleared: the call of the wave fanfare climbing higher, then a
    held major chord that swells and rings out with a shimmer on top."""
    calls = [(0.0, 523.3, 0.11), (0.12, 659.3, 0.11), (0.24, 784.0, 0.11), (0.36, 1046.5, 0.11),
             (0.48, 1318.5, 0.2)]
    chord = [523.3, 659.3, 784.0, 1046.5]
    n, out = seconds(2.0), []
    for i in range(n):
        t = i / RATE
        s = brass_call(calls, t, 0.012)
        if t >= 0.7:
            local = t - 0.7
            swell = min(1, local / 0.08) * decay(local, 1.4)
            vibrato = 1 + 0.003 * math.sin(2 * math.pi * 5 * local)
            s += 0.45 * swell * sum(brass(f * vibrato, local) for f in chord)
            s += 0.25 * swell * tone(2093.0, local) * (0.5 + 0.5 * math.sin(2 * math.pi * 9 * local))
        out.append(s * envelope(i, n, 0.002, 0.25))
    return out


def upgrade():
    """An upgrade bought: a quick bright arpeggio."""
    n, out = seconds(0.45), []
    notes = [(0.0, 784.0), (0.07, 987.8), (0.14, 1174.7), (0.21, 1568.0)]
    for i in range(n):
        t = i / RATE
        s = sum(tone(f, t - st, ((1, 1.0), (2, 0.3))) * decay(t - st, 9) for st, f in notes if t >= st)
        out.append(s * envelope(i, n, 0.002, 0.06))
    return out


def low_tone():
    """Game over: a low tone that sinks and fades."""
    n, phase, out = seconds(1.1), 0.0, []
    for i in range(n):
        t = i / RATE
        freq = 196 * (0.5 ** (t / 1.1))
        phase += 2 * math.pi * freq / RATE
        s = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        out.append(s * decay(t, 1.6) * envelope(i, n, 0.01, 0.15))
    return out


def refuse():
    """A move or a purchase refused: two short, soft low notes, the second lower
    ("uh-uh"), with a little buzz so it reads as a no and not as a reward."""
    n, out = seconds(0.26), []
    notes = ((0.0, 233.1), (0.13, 174.6))
    for i in range(n):
        t = i / RATE
        s = 0.0
        for st, f in notes:
            if st <= t < st + 0.11:
                u = t - st
                s += tone(f, u, ((1, 1.0), (2, 0.35), (3, 0.2))) * decay(u, 18) * min(1.0, u / 0.004, (0.11 - u) / 0.015)
        out.append(s * envelope(i, n, 0.002, 0.03))
    return out


def write(path, samples, peak=0.7):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top * 32767
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "sounds"))
    os.makedirs(out, exist_ok=True)
    clips = {
        "nest_place": lambda r: pop(),
        "nest_complete": lambda r: chime(),
        "ui_click": click,
        "hit": hit,
        "coin": lambda r: coin(),
        "whoosh": whoosh,
        "sword": sword,
        "bow": bow,
        "wave_start": lambda r: fanfare(),
        "level_cleared": lambda r: victory(),
        "upgrade_success": lambda r: upgrade(),
        "game_over": lambda r: low_tone(),
        "refuse": lambda r: refuse(),
    }
    for name, make in sorted(clips.items()):
        # A seed per clip: adding a clip does not change the others.
        rng = random.Random(sum(map(ord, name)) * 7919)
        path = os.path.join(out, name + ".wav")
        write(path, make(rng), peak=0.5 if name == "ui_click" else 0.7)
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
