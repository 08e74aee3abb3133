#!/usr/bin/env python3
"""Writes Zirpa's default reminder sound, alert.wav: a soft two-note chime
(E6 then A5 with their overtones, each fading out), PCM 44.1 kHz mono 16 bit.

    python3 data/make_alert_wav.py data/alert.wav
"""
import math
import struct
import sys
import wave

RATE = 44100


def note(frequency, start, length, volume):
    """Samples of one bell-like note: a fundamental and two overtones with an
    exponential fade and a short attack, so it starts without a click."""
    samples = []
    for i in range(int(length * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.01)
        fade = math.exp(-4.0 * t)
        value = (math.sin(2 * math.pi * frequency * t)
                 + 0.35 * math.sin(2 * math.pi * 2 * frequency * t) * math.exp(-3 * t)
                 + 0.15 * math.sin(2 * math.pi * 3 * frequency * t) * math.exp(-6 * t))
        samples.append((start + i, volume * attack * fade * value / 1.5))
    return samples


def main(path):
    total = int(1.4 * RATE)
    mix = [0.0] * total
    for at, value in note(1318.5, 0, 1.0, 0.55) + note(880.0, int(0.28 * RATE), 1.1, 0.6):
        if at < total:
            mix[at] += value
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32000)) for v in mix)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "alert.wav")
