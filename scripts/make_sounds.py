#!/usr/bin/env python3
"""Writes the game's sound cues and music loops as small WAV files.

Every sound is synthesised here (tones, sweeps, clicks and noise), so the
files under assets/Audio can be rebuilt at any time:

    python3 scripts/make_sounds.py            # writes into assets/Audio
    python3 scripts/make_sounds.py OUT_DIR    # writes into OUT_DIR

Output: mono, 22050 Hz, 16-bit PCM. The output is the same on every run
(noise comes from a fixed seed).
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(n, attack, release):
    """Linear attack and exponential-looking release over n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        tail = n - i
        if tail < r:
            g *= (tail / r) ** 2
        out.append(g)
    return out


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, freq_end=None, vibrato=0.0):
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if freq_end is None else freq + (freq_end - freq) * i / max(1, n - 1)
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        else:
            raise ValueError(shape)
        out.append(v * env[i])
    return out


def noise(seconds, seed, attack=0.001, release=0.05, smooth=0.0):
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release)
    out = []
    prev = 0.0
    for i in range(n):
        v = rng.uniform(-1, 1)
        prev = prev * smooth + v * (1 - smooth)  # one-pole low-pass
        out.append(prev * env[i])
    return out


def mix(*tracks, gains=None):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for k, t in enumerate(tracks):
        g = 1.0 if gains is None else gains[k]
        for i, v in enumerate(t):
            out[i] += v * g
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def at(offset, track, total):
    """track placed at `offset` seconds inside `total` seconds of silence."""
    out = silence(total)
    start = int(round(offset * RATE))
    for i, v in enumerate(track):
        if start + i < len(out):
            out[start + i] += v
    return out


def note(name):
    """Frequency of a note name such as "C5", "F#4" or "Bb3"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + base
    return 440.0 * 2 ** ((midi - 69) / 12)


def normalise(samples, peak=0.8):
    m = max((abs(v) for v in samples), default=0.0)
    if m == 0:
        return samples
    return [v * peak / m for v in samples]


def write(path, samples, peak=0.8):
    samples = normalise(samples, peak)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples))


# ---- cues ---------------------------------------------------------------------

def arpeggio(names, step, length, shape="triangle", release=0.12):
    total = step * (len(names) - 1) + length
    tracks = [at(i * step, tone(note(n), length, shape, release=release), total) for i, n in enumerate(names)]
    return mix(*tracks)


def cues():
    c = {}
    c["click"] = mix(noise(0.03, 1, release=0.025, smooth=0.3), tone(1800, 0.04, release=0.035), gains=[0.5, 0.6])
    c["close"] = seq(tone(note("A5"), 0.06, release=0.03), tone(note("E5"), 0.08, release=0.06))
    c["popup"] = tone(500, 0.18, "sine", release=0.08, freq_end=1100)
    c["popup_victory"] = arpeggio(["C5", "E5", "G5", "C6"], 0.12, 0.5)
    c["mission_fail"] = arpeggio(["G4", "F4", "D#4", "C4"], 0.18, 0.4, shape="square", release=0.2)
    c["coin_collect"] = seq(tone(note("B5"), 0.07, "square", release=0.02), tone(note("E6"), 0.18, "square", release=0.15))
    c["pick_item"] = tone(350, 0.1, "triangle", release=0.05, freq_end=700)
    c["drop_item"] = mix(tone(160, 0.15, "sine", release=0.12, freq_end=80), noise(0.06, 2, release=0.05, smooth=0.8),
                         gains=[1.0, 0.4])
    c["complete_task"] = mix(tone(note("E6"), 0.5, release=0.45), tone(note("B6"), 0.5, release=0.4), gains=[0.7, 0.3])
    c["claim_reward"] = arpeggio(["G5", "B5", "D6", "G6", "B6"], 0.07, 0.3, shape="sine", release=0.2)
    c["power_up"] = tone(200, 0.5, "square", release=0.1, freq_end=900, vibrato=0.03)
    c["btn_buy"] = seq(mix(tone(note("E6"), 0.08, "square", release=0.03), noise(0.05, 3, release=0.04), gains=[0.6, 0.3]),
                       tone(note("A6"), 0.22, "square", release=0.18))
    c["unlock_new_hero"] = arpeggio(["C5", "G5", "C6", "E6", "G6"], 0.1, 0.45, shape="square", release=0.3)
    c["home_tab"] = mix(noise(0.02, 4, release=0.018, smooth=0.5), tone(1200, 0.05, release=0.045), gains=[0.4, 0.5])
    c["level_up_equipment"] = arpeggio(["D5", "F#5", "A5"], 0.1, 0.25)
    c["shop_open_chest"] = seq(noise(0.25, 5, attack=0.05, release=0.1, smooth=0.95),
                               arpeggio(["A5", "C#6", "E6"], 0.06, 0.25, shape="sine"))
    c["equip"] = mix(tone(2600, 0.2, release=0.18), tone(3900, 0.15, release=0.14), noise(0.02, 6, release=0.02),
                     gains=[0.5, 0.3, 0.4])
    c["enhance"] = mix(tone(600, 0.4, "sine", release=0.2, freq_end=1500, vibrato=0.02),
                       noise(0.4, 7, attack=0.1, release=0.2, smooth=0.2), gains=[0.8, 0.12])
    c["enhance_all"] = mix(tone(400, 0.7, "sine", release=0.3, freq_end=1800, vibrato=0.03),
                           tone(800, 0.7, "triangle", release=0.3, freq_end=2400),
                           noise(0.7, 8, attack=0.2, release=0.3, smooth=0.2), gains=[0.6, 0.3, 0.1])
    return c


# ---- music loops --------------------------------------------------------------

def loop(melody, bass, beat, shape="triangle"):
    """A loop of len(melody) beats; None is a rest. Notes end inside the loop,
    so it repeats without a click."""
    total = beat * len(melody)
    tracks = []
    for i, n in enumerate(melody):
        if n:
            tracks.append(at(i * beat, tone(note(n), beat * 0.9, shape, attack=0.01, release=beat * 0.5), total))
    bass_beat = total / len(bass)
    for i, n in enumerate(bass):
        if n:
            tracks.append(at(i * bass_beat, tone(note(n), bass_beat * 0.95, "sine", attack=0.02, release=bass_beat * 0.4),
                             total))
    gains = [0.5] * (len(tracks) - sum(1 for n in bass if n)) + [0.6] * sum(1 for n in bass if n)
    return mix(*tracks, gains=gains)


def music():
    m = {}
    beat = 0.25  # eighth notes at 120 beats a minute: 16 of them make 4 s
    m["home"] = loop(["E5", "G5", "C6", "G5", "A5", None, "G5", "E5", "F5", "A5", "D6", "A5", "G5", None, "B4", "D5"],
                     ["C3", "A2", "F2", "G2"], beat)
    m["ingame_1"] = loop(["C5", "D5", "E5", "G5", "E5", "D5", "C5", None, "D5", "E5", "F5", "A5", "G5", "E5", "D5", None],
                         ["C3", "C3", "G2", "G2"], beat, shape="square")
    m["ingame_2"] = loop(["A4", "C5", "E5", "C5", "B4", "D5", "G5", "D5", "C5", "E5", "A5", "E5", "B4", "G#4", "E4", None],
                         ["A2", "G2", "F2", "E2"], beat)
    return m


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Audio")
    for name, samples in cues().items():
        write(os.path.join(out, "sfx", name + ".wav"), samples)
    for name, samples in music().items():
        write(os.path.join(out, "music", name + ".wav"), samples, peak=0.6)
    print("make_sounds: wrote", len(cues()), "cues and", len(music()), "music loops under", out)


if __name__ == "__main__":
    main()
