#!/usr/bin/env python3
"""Synthesises the game's sounds into content/audio/ as 16-bit mono WAV files.

Regenerate (the output is the same on every run: the noise has a fixed seed):

    python3 scripts/make_sounds.py            # writes content/audio/*.wav
    python3 scripts/make_sounds.py OUT_DIR    # writes somewhere else

Only the standard library is used. Every sound is built from sine, square and noise
voices under short envelopes; the two loops (siren, music) end exactly where they begin
so they repeat without a click.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """Frequency of a note written like "A4" or "C#5"."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    return 440.0 * 2.0 ** (steps[name[:-1]] / 12.0 + int(name[-1]) - 4)


def sine(phase):
    return math.sin(phase)


def square(phase):
    # a few odd harmonics: bright but without the aliasing of a hard square
    return sum(math.sin(k * phase) / k for k in (1, 3, 5, 7)) * 0.8


def envelope(t, length, attack, release):
    """Linear attack, flat hold, exponential-looking release to silence at `length`."""
    if t < 0.0 or t >= length:
        return 0.0
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    left = length - t
    fall = min(1.0, left / release) if release > 0 else 1.0
    return rise * fall * fall


class Track:
    """A mono buffer that voices are mixed into."""

    def __init__(self, seconds):
        self.samples = [0.0] * int(round(seconds * RATE))

    def tone(self, start, length, freq, wave_fn=sine, gain=0.5, attack=0.005, release=None,
             glide_to=None):
        release = length * 0.8 if release is None else release
        first = int(start * RATE)
        phase = 0.0
        for i in range(int(length * RATE)):
            index = first + i
            if index >= len(self.samples):
                break
            t = i / RATE
            f = freq if glide_to is None else freq + (glide_to - freq) * (t / length)
            phase += TAU * f / RATE
            self.samples[index] += gain * envelope(t, length, attack, release) * wave_fn(phase)

    def noise(self, start, length, gain=0.3, attack=0.001, release=None, seed=1, smooth=0.0):
        """White noise; `smooth` (0..1) takes off the top for a softer hiss."""
        release = length if release is None else release
        rng = random.Random(seed)
        first = int(start * RATE)
        last = 0.0
        for i in range(int(length * RATE)):
            index = first + i
            if index >= len(self.samples):
                break
            value = rng.uniform(-1.0, 1.0)
            last = smooth * last + (1.0 - smooth) * value
            self.samples[index] += gain * envelope(i / RATE, length, attack, release) * last

    def write(self, path, peak=0.85):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak / top if top > peak else 1.0
        frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in self.samples)
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames)


def button_click():
    track = Track(0.06)
    track.tone(0.0, 0.05, 1400.0, gain=0.6, attack=0.001, release=0.045)
    track.noise(0.0, 0.012, gain=0.25, seed=11)
    return track


def instruction_tick():
    track = Track(0.03)
    track.tone(0.0, 0.025, 2200.0, gain=0.35, attack=0.001, release=0.02)
    return track


def arpeggio(names, step, hold, wave_fn, gain, tail=0.3):
    track = Track(step * (len(names) - 1) + hold + tail)
    for i, name in enumerate(names):
        track.tone(i * step, hold, note(name), wave_fn, gain=gain, attack=0.01, release=hold * 0.7)
    return track


def level_complete():
    track = arpeggio(["C5", "E5", "G5", "C6"], 0.14, 0.35, square, 0.3)
    # the last chord rings out under the run
    for name in ("C5", "E5", "G5"):
        track.tone(0.42, 0.9, note(name), sine, gain=0.2, attack=0.02, release=0.7)
    return track


def level_failed():
    track = arpeggio(["G4", "F#4", "F4"], 0.28, 0.3, square, 0.3, tail=0.0)
    track.tone(0.84, 0.9, note("E4"), square, gain=0.3, attack=0.01, release=0.8,
               glide_to=note("E4") * 0.94)
    return track


def checkpoint():
    track = Track(0.35)
    track.tone(0.0, 0.12, note("E6"), sine, gain=0.5, attack=0.002, release=0.1)
    track.tone(0.09, 0.25, note("B6"), sine, gain=0.5, attack=0.002, release=0.22)
    return track


def task_complete():
    track = arpeggio(["G4", "C5", "E5"], 0.1, 0.2, square, 0.28, tail=0.0)
    for name in ("G5", "C6"):
        track.tone(0.3, 0.55, note(name), sine, gain=0.3, attack=0.01, release=0.45)
    return track


def coins():
    track = Track(0.4)
    track.tone(0.0, 0.08, note("B5"), square, gain=0.3, attack=0.002, release=0.02)
    track.tone(0.08, 0.3, note("E6"), square, gain=0.3, attack=0.002, release=0.27)
    return track


def reward():
    names = ["C6", "E6", "G6", "C7", "G6", "C7"]
    track = Track(0.07 * len(names) + 0.5)
    for i, name in enumerate(names):
        track.tone(i * 0.07, 0.4, note(name), sine, gain=0.3, attack=0.002, release=0.38)
    track.noise(0.0, 0.6, gain=0.05, seed=7, smooth=0.2)
    return track


def siren(period=2.0, centre=900.0, swing=300.0):
    """One wail up and down. The phase over a period is centre * period whole cycles
    (the swing integrates to zero), so the loop joins without a step."""
    assert abs(centre * period - round(centre * period)) < 1e-9
    track = Track(period)
    for i in range(len(track.samples)):
        t = i / RATE
        # closed form of the phase of f(t) = centre - swing * cos(TAU t / period)
        phase = TAU * (centre * t - swing * period / TAU * math.sin(TAU * t / period))
        track.samples[i] = 0.45 * square(phase)
    return track


def music_loop():
    """A driving patrol groove at 120 beats a minute: four chords of two beats each,
    4 seconds in all."""
    beat = 0.5
    bars = [("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
            ("C3", ["C4", "E4", "G4"]), ("G2", ["G3", "B3", "D4"])]
    track = Track(beat * 2 * len(bars))
    for bar, (bass, chord) in enumerate(bars):
        start = bar * 2 * beat
        for step in range(4):  # eighth-note bass, an octave jump on the last one
            root = note(bass) * (2.0 if step == 3 else 1.0)
            track.tone(start + step * beat / 2, beat / 2 * 0.9, root, square, gain=0.22,
                       attack=0.004, release=beat / 2 * 0.6)
        for hit in (0.0, 1.5):  # chord stabs, the second off the beat
            for name in chord:
                track.tone(start + hit * beat, beat * 0.45, note(name), sine, gain=0.1,
                           attack=0.01, release=beat * 0.3)
        for step in range(4):  # hi-hat on every eighth, kick on the beat
            track.noise(start + step * beat / 2, 0.03, gain=0.08 if step % 2 else 0.05,
                        seed=100 + 4 * bar + step)
            if step % 2 == 0:
                track.tone(start + step * beat / 2, 0.12, 110.0, sine, gain=0.45, attack=0.001,
                           release=0.11, glide_to=45.0)
    return track


def rotor_loop(blade_passes=6, seconds=1.0, hum=55.0):
    """The helicopter's rotor: a whump for each blade pass over a low turbine hum. The hum
    makes whole cycles over the loop and every whump ends inside it, so the loop joins."""
    assert abs(hum * seconds - round(hum * seconds)) < 1e-9
    track = Track(seconds)
    gap = seconds / blade_passes
    for i in range(blade_passes):
        track.noise(i * gap, gap * 0.7, gain=0.55, attack=0.01, release=gap * 0.6, seed=300 + i, smooth=0.93)
        track.tone(i * gap, gap * 0.6, 80.0, sine, gain=0.35, attack=0.008, release=gap * 0.5, glide_to=50.0)
    track.tone(0.0, seconds, hum, sine, gain=0.12, attack=0.0, release=0.0)
    return track


def engine_loop(firings=20, seconds=1.0):
    """The bike's engine at a steady idle: a low pulse per firing, whole cycles over the loop."""
    track = Track(seconds)
    gap = seconds / firings
    for i in range(firings):
        track.tone(i * gap, gap * 0.9, 70.0, square, gain=0.35, attack=0.002, release=gap * 0.7)
        track.noise(i * gap, gap * 0.4, gain=0.08, seed=400 + i, smooth=0.6)
    return track


SOUNDS = {
    "button_click.wav": button_click,
    "instruction_tick.wav": instruction_tick,
    "level_complete.wav": level_complete,
    "level_failed.wav": level_failed,
    "checkpoint.wav": checkpoint,
    "task_complete.wav": task_complete,
    "coins.wav": coins,
    "reward.wav": reward,
    "siren_loop.wav": siren,
    "music_loop.wav": music_loop,
    "rotor_loop.wav": rotor_loop,
    "engine_loop.wav": engine_loop,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "content", "audio"))
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        path = os.path.join(out_dir, name)
        make().write(path)
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
