#!/usr/bin/env python3
"""Writes the menu sounds into content/sounds/: a short looping menu tune and a button click.

Run from the repository root: python3 tools/gen_menu_sounds.py
The output is committed; the game never runs this.
"""
import math
import struct
import wave
from pathlib import Path

RATE = 16000
OUT = Path(__file__).resolve().parent.parent / "content" / "sounds"


def note(freq, seconds, volume=0.25):
    """A plucked tone: sine with a soft octave, fast attack, exponential decay."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-3.0 * t / seconds)
        s = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * s / 1.3)
    return out


def mix(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0.0) + (b[i] if i < len(b) else 0.0) for i in range(n)]


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def menu_loop():
    # Four bars of arpeggios over A minor, F, C, G; the tail of each note is cut at the bar so the loop
    # joins without a click.
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (261.63, 329.63, 392.0), (196.0, 246.94, 293.66)]
    step = 0.2
    samples = []
    for chord in chords:
        bar = [0.0] * int(RATE * step * 4)
        pattern = [chord[0], chord[1], chord[2], chord[1]]
        for k, f in enumerate(pattern):
            tone = note(f, step * 1.5)
            start = int(RATE * step * k)
            for i, s in enumerate(tone):
                if start + i < len(bar):
                    bar[start + i] += s
        bass = note(chord[0] / 2, step * 4, 0.2)
        samples += mix(bar, bass)[: len(bar)]
    fade = int(RATE * 0.01)
    for i in range(fade):
        samples[-1 - i] *= i / fade
    return samples


def click():
    n = int(RATE * 0.05)
    return [0.5 * math.exp(-60.0 * i / RATE) * math.sin(2 * math.pi * 1800 * i / RATE) for i in range(n)]


if __name__ == "__main__":
    write("MenuMusic.wav", menu_loop())
    write("ButtonClick.wav", click())
