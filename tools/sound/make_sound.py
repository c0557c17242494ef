#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into resources/music/.

Everything is made from sine partials and seeded noise in plain Python (wave
module), with sox for the room reverb of the music and lame for the MP3s.
Same bytes on every run: noise comes from a seeded generator, sox runs in its
repeatable mode without dither, and lame writes no time stamps.

The effects are played at 10% volume while the music plays at full volume, so
the effects are normalised to a peak just under full scale and the music sits
low (about -26 dBFS RMS), so that a chime at a tenth of full scale still rings
clearly over it.

Usage: make_sound.py [--out DIR] [--only NAME]
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(REPO, "resources", "music")

RATE = 44100
EFFECT_PEAK_DB = -0.3
MUSIC_RMS_DB = -26.0
MUSIC_PEAK_LIMIT_DB = -1.0

# The loop: 16 bars of 4/4 at 90 beats a minute, so a beat is exactly 29400
# samples and the loop 64 beats = 42.67 s.
BPM = 90
BEAT = RATE * 60 // BPM
BARS = 16
LOOP = BARS * 4 * BEAT


class SoundError(Exception):
    pass


def run(cmd, what):
    try:
        res = subprocess.run(cmd, capture_output=True, check=False)
    except OSError as e:
        raise SoundError(f"{what}: cannot run {cmd[0]}: {e}")
    if res.returncode != 0:
        raise SoundError(f"{what}: {cmd[0]} failed: {res.stderr.decode(errors='replace').strip()}")
    return res.stdout.decode(errors="replace") + res.stderr.decode(errors="replace")


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    step = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    return 12 * (int(rest) + 1) + step


# ---------------------------------------------------------------- instruments

def tine(freq, seconds, bright=1.0):
    """A music-box tine: a strong fundamental, a soft octave, and the metal
    'tink' of the tine's inharmonic second mode, which dies away first. Lower
    tines ring longer."""
    n = int(seconds * RATE)
    ring = min(2.4, 1.5 * math.sqrt(523.25 / freq))
    partials = [
        (1.0, 1.0, ring),
        (2.0, 0.28, ring * 0.45),
        (3.0, 0.06 * bright, ring * 0.2),
        (4.0, 0.03 * bright, ring * 0.12),
        (5.93, 0.2 * bright, 0.1),
        (9.1, 0.06 * bright, 0.04),
    ]
    nyquist = RATE / 2 - 1000
    out = [0.0] * n
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= nyquist:
            continue
        w = 2 * math.pi * f / RATE
        k = math.exp(-1.0 / (tau * RATE))
        # rotate a phasor and shrink it: one multiply-add per sample and partial
        c, s = math.cos(w), math.sin(w)
        re, im = amp, 0.0
        for i in range(n):
            out[i] += im
            re, im = (re * c - im * s) * k, (re * s + im * c) * k
    attack = int(0.002 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    fade = int(0.25 * RATE)
    for i in range(max(0, n - fade), n):
        out[i] *= (n - i) / fade
    return out


def sweep(f0, f1, seconds, decay, shape=0.5):
    """A sine gliding from f0 to f1 (exponentially), decaying with time constant decay."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** (t ** shape)
        phase += 2 * math.pi * f / RATE
        out[i] = math.sin(phase) * math.exp(-i / (decay * RATE))
    ramp(out, 0.001, 0.004)
    return out


def ramp(buf, attack, release):
    """Short linear fades at both ends, so nothing starts or stops with a click."""
    a, r = int(attack * RATE), int(release * RATE)
    n = len(buf)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(max(0, n - r), n):
        buf[i] *= (n - i) / r


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(buf, cutoff):
    """One-pole low-pass; cutoff is a number or a function of the sample index."""
    out = [0.0] * len(buf)
    y = 0.0
    for i, x in enumerate(buf):
        fc = cutoff(i) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-2 * math.pi * fc / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def bandpass(buf, centre, q):
    """State-variable band-pass; centre may be a function of the sample index."""
    out = [0.0] * len(buf)
    low = band = 0.0
    for i, x in enumerate(buf):
        fc = centre(i) if callable(centre) else centre
        f = 2 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        high = x - low - band / q
        band += f * high
        low += f * band
        out[i] = band
    return out


def mix_into(dest, src, at, gain=1.0, wrap=False):
    n = len(dest)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += v * gain


def silence(seconds):
    return [0.0] * int(seconds * RATE)


# ---------------------------------------------------------------- effects

def make_button():
    """A soft, round pop: a short sine that drops an octave, with a faint click of air."""
    out = sweep(1400, 520, 0.09, 0.025, shape=0.35)
    body = sweep(520, 380, 0.09, 0.04)
    mix_into(out, body, 0, 0.5)
    air = lowpass(noise(0.012, 11), 5000)
    ramp(air, 0.0005, 0.008)
    mix_into(out, air, 0, 0.15)
    return out


def make_gold():
    """A bright rising chime: C6 E6 G6 C7 struck quickly, with a glitter of high pings."""
    out = silence(1.3)
    for k, name in enumerate(["C6", "E6", "G6", "C7"]):
        mix_into(out, tine(midi_hz(note(name)), 1.3 - k * 0.05, bright=1.6), int(k * 0.055 * RATE), 0.55 + 0.1 * k)
    # glitter: tiny high pings scattered over the last note
    rng = random.Random(21)
    for k in range(7):
        f = rng.uniform(5200, 8800)
        ping = sweep(f, f * 1.02, 0.12, 0.025)
        mix_into(out, ping, int((0.17 + 0.045 * k + rng.uniform(0, 0.02)) * RATE), 0.12 * (1 - k / 9))
    return out


def make_color():
    """A rounder, softer chime than gold: two notes a fifth apart (G5 then D6),
    each bending up slightly, with a gentle wobble."""
    out = silence(0.9)
    for k, (f, at) in enumerate([(midi_hz(note("G5")), 0.0), (midi_hz(note("D6")), 0.09)]):
        n = int((0.8 - at) * RATE)
        phase = 0.0
        tone = [0.0] * n
        for i in range(n):
            t = i / RATE
            bend = 1.0 + 0.03 * (1 - math.exp(-t / 0.02)) + 0.004 * math.sin(2 * math.pi * 6.5 * t)
            phase += 2 * math.pi * f * bend / RATE
            env = math.exp(-t / 0.22)
            tone[i] = (math.sin(phase) + 0.3 * math.sin(2 * phase) * math.exp(-t / 0.05)) * env
        ramp(tone, 0.003, 0.05)
        mix_into(out, tone, int(at * RATE), 0.6 + 0.2 * k)
    return out


def make_bird():
    """Three quick tweets, each a fast upward chirp with a flutter, the last one longer."""
    out = silence(0.5)
    for k, (at, length, f0, f1) in enumerate([(0.0, 0.06, 2600, 4200), (0.1, 0.06, 2800, 4500), (0.2, 0.13, 3000, 3900)]):
        n = int(length * RATE)
        tone = [0.0] * n
        phase = 0.0
        for i in range(n):
            t = i / n
            f = f0 + (f1 - f0) * math.sin(math.pi * 0.5 * t) + 180 * math.sin(2 * math.pi * 38 * i / RATE)
            if k == 2:
                f = f1 - (f1 - f0) * 0.4 * t + 250 * math.sin(2 * math.pi * 30 * i / RATE)
            phase += 2 * math.pi * f / RATE
            env = math.sin(math.pi * t) ** 0.7
            tone[i] = math.sin(phase) * env
        mix_into(out, tone, int(at * RATE), 1.0)
    return out


def make_black():
    """A dull thud: a low sine falling from 110 to 45 Hz, a muffled knock of
    low-passed noise, and a dead low bell note with no shine."""
    out = sweep(170, 55, 0.45, 0.12, shape=0.4)
    knock = noise(0.08, 31)
    for _ in range(4):
        knock = lowpass(knock, 500)
    ramp(knock, 0.001, 0.05)
    mix_into(out, knock, 0, 6.0)
    dull = silence(0.45)
    for ratio, amp, tau in [(1.0, 0.6, 0.1), (2.76, 0.3, 0.04), (5.4, 0.1, 0.015)]:
        f = 150 * ratio
        for i in range(len(dull)):
            dull[i] += amp * math.sin(2 * math.pi * f * i / RATE) * math.exp(-i / (tau * RATE))
    ramp(dull, 0.002, 0.05)
    mix_into(out, dull, 0, 0.8)
    ramp(out, 0.001, 0.08)
    return out


def make_game_over():
    """A short, gentle falling jingle on the music box: G5 E5 D5, then C5 over a soft C chord."""
    out = silence(2.6)
    step = 0.2
    for k, name in enumerate(["G5", "E5", "D5"]):
        mix_into(out, tine(midi_hz(note(name)), 1.2), int(k * step * RATE), 0.8)
    at = int(3 * step * RATE + 0.08 * RATE)
    mix_into(out, tine(midi_hz(note("C5")), 2.0), at, 0.9)
    for k, name in enumerate(["C4", "E4", "G4"]):
        mix_into(out, tine(midi_hz(note(name)), 2.0 - k * 0.03, bright=0.6), at + int(k * 0.03 * RATE), 0.35)
    ramp(out, 0.001, 0.3)
    return out


def make_down():
    """A falling whoosh: noise through a band-pass sweeping down from 3 kHz to
    300 Hz, over a soft sine sliding down, swelling and fading."""
    seconds = 0.7
    n = int(seconds * RATE)
    air = bandpass(noise(seconds, 41), lambda i: 3000 * (0.1 ** (i / n)), 2.5)
    air = lowpass(lowpass(air, lambda i: 5000 * (0.2 ** (i / n))), lambda i: 5000 * (0.2 ** (i / n)))
    tone = sweep(900, 220, seconds, 10.0, shape=0.8)
    out = [0.0] * n
    for i in range(n):
        t = i / n
        env = math.sin(math.pi * t) ** 1.2
        out[i] = (air[i] * 4.0 + tone[i] * 0.25) * env
    return out


# ---------------------------------------------------------------- music

# A waltz-slow 4/4 tune in C major: two halves of eight bars. Each bar: its
# chord (root, third, fifth as names) and the melody as (beat, note, beats).
TUNE = [
    (("C3", "E4", "G4", "C5"), [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1), (3, "G5", 1)]),
    (("A2", "E4", "A4", "C5"), [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "E5", 2)]),
    (("F2", "C4", "F4", "A4"), [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)]),
    (("G2", "D4", "G4", "B4"), [(0, "B5", 1), (1, "A5", 0.5), (1.5, "G5", 0.5), (2, "D5", 2)]),
    (("C3", "E4", "G4", "C5"), [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1), (3, "E6", 1)]),
    (("E2", "E4", "G4", "B4"), [(0, "D6", 1.5), (1.5, "C6", 0.5), (2, "B5", 2)]),
    (("F2", "C4", "F4", "A4"), [(0, "A5", 1), (1, "C6", 1), (2, "B5", 1), (3, "D6", 1)]),
    (("C3", "E4", "G4", "C5"), [(0, "C6", 2), (2.5, "G5", 0.5), (3, "E5", 1)]),
    (("F2", "C4", "F4", "A4"), [(0, "A5", 1), (1, "C6", 1), (2, "F6", 1.5), (3.5, "E6", 0.5)]),
    (("G2", "D4", "G4", "B4"), [(0, "D6", 1), (1, "B5", 1), (2, "G5", 2)]),
    (("E2", "E4", "G4", "B4"), [(0, "E6", 1), (1, "D6", 0.5), (1.5, "C6", 0.5), (2, "B5", 1), (3, "G5", 1)]),
    (("A2", "E4", "A4", "C5"), [(0, "C6", 1.5), (1.5, "B5", 0.5), (2, "A5", 2)]),
    (("D3", "D4", "F4", "A4"), [(0, "F5", 1), (1, "A5", 1), (2, "D6", 1), (3, "C6", 1)]),
    (("G2", "D4", "G4", "B4"), [(0, "B5", 1), (1, "D6", 1), (2, "G6", 1.5), (3.5, "F6", 0.5)]),
    (("F2", "C4", "F4", "A4"), [(0, "E6", 1), (1, "D6", 1), (2, "C6", 1), (3, "A5", 1)]),
    (("G2", "D4", "G4", "B4"), [(0, "B5", 1), (1, "D6", 1), (2, "G5", 2)]),
]
# The broken chord under the tune, in eighths: indexes into (third, fifth, top).
ARPEGGIO = [0, 1, 2, 1, 0, 1, 2, 1]


def make_music():
    """The looped background tune, stereo, rendered round the loop point so the
    last notes ring on into the start (the loop has no seam)."""
    assert len(TUNE) == BARS
    left, right = [0.0] * LOOP, [0.0] * LOOP
    cache = {}

    def strike(name, beat_at, gain, pan, seconds=3.2, bright=1.0):
        key = (name, seconds, bright)
        if key not in cache:
            cache[key] = tine(midi_hz(note(name)), seconds, bright)
        at = int(round(beat_at * BEAT))
        # constant-power pan, -1 left .. 1 right
        a = (pan + 1) * math.pi / 4
        mix_into(left, cache[key], at, gain * math.cos(a), wrap=True)
        mix_into(right, cache[key], at, gain * math.sin(a), wrap=True)

    for bar, (chord, melody) in enumerate(TUNE):
        b0 = bar * 4
        bass, third, fifth, top = chord
        strike(bass, b0, 0.26, 0.0, seconds=3.6, bright=0.5)
        strike(bass, b0 + 2, 0.14, 0.0, seconds=3.0, bright=0.5)
        tones = (third, fifth, top)
        for k, idx in enumerate(ARPEGGIO):
            accent = 1.0 if k % 2 == 0 else 0.8
            strike(tones[idx], b0 + k * 0.5, 0.16 * accent, -0.35 + 0.1 * idx, seconds=2.2, bright=0.6)
        for beat, name, _length in melody:
            accent = 1.0 if beat in (0, 2) else 0.88
            strike(name, b0 + beat, 0.34 * accent, 0.2, bright=1.3)
        # a soft echo of the melody an octave up, every other bar, for sparkle
        if bar % 2 == 1:
            beat, name, _ = melody[-1]
            up = name[:-1] + str(int(name[-1]) + 1)
            strike(up, b0 + beat + 0.5, 0.07, 0.5, seconds=1.5)
    return left, right


# ---------------------------------------------------------------- output

def write_wav(path, channels, width=2, peak_db=None):
    """Writes float channels as PCM; peak_db normalises the loudest sample to that level."""
    n = len(channels[0])
    top = max(max(abs(v) for v in ch) for ch in channels) or 1.0
    gain = (10 ** (peak_db / 20) / top) if peak_db is not None else 1.0
    full = (1 << (8 * width - 1)) - 1
    frames = bytearray()
    for i in range(n):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i] * gain))
            q = int(round(v * full))
            frames += q.to_bytes(width, "little", signed=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(width)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def sox_stats(path):
    """(peak dBFS, RMS dBFS, seconds) from sox's stat."""
    out = run(["sox", path, "-n", "stat"], f"{path}: stat")
    vals = {}
    for line in out.splitlines():
        key, _, val = line.partition(":")
        vals[key.strip()] = val.strip()
    try:
        peak = float(vals["Maximum amplitude"]), -float(vals["Minimum amplitude"])
        rms = float(vals["RMS     amplitude"])
        length = float(vals["Length (seconds)"])
    except (KeyError, ValueError):
        raise SoundError(f"{path}: cannot read sox stat output")
    db = lambda v: 20 * math.log10(max(v, 1e-9))
    return db(max(peak)), db(rms), length


def lame(src, dest, kbps, what):
    # lame's LAME tag records the encoder delay and padding, so a gapless
    # decoder (the game's mpg123) gives back exactly the samples put in.
    run(["lame", "--quiet", "--cbr", "-b", str(kbps), "-q", "2", "--noreplaygain", src, dest], what)


def build_music(out_dir, scratch):
    left, right = make_music()
    dry = os.path.join(scratch, "music_dry.wav")
    write_wav(dry, [left, right], width=3, peak_db=-6.0)
    # Reverb over three copies, keeping the middle one: its start already
    # carries the tail of the copy before, so the loop stays seamless.
    wet = os.path.join(scratch, "music_wet.wav")
    # A gentle compressor then evens out the peaks of chords struck together,
    # so the tune reaches its loudness without touching full scale. Its look-
    # ahead delay only turns the loop a little; the middle copy is still whole.
    run(["sox", "-R", "-D", dry, dry, dry, "-b", "24", wet, "reverb", "45", "60", "85", "100", "12",
         "compand", "0.01,0.3", "6:-60,-60,-24,-24,0,-10", "0", "-90", "0.01",
         "trim", f"{LOOP}s", f"{LOOP}s"], "music reverb")
    peak, rms, _ = sox_stats(wet)
    gain = MUSIC_RMS_DB - rms
    if peak + gain > MUSIC_PEAK_LIMIT_DB:
        gain = MUSIC_PEAK_LIMIT_DB - peak
    final = os.path.join(scratch, "music.wav")
    run(["sox", "-R", "-D", wet, "-b", "16", final, "gain", f"{gain:.3f}"], "music level")
    lame(final, os.path.join(out_dir, "backGround.mp3"), 160, "music encode")
    return final


EFFECTS = {
    "button.wav": make_button,
    "gold.mp3": make_gold,
    "color.wav": make_color,
    "bird.wav": make_bird,
    "black.wav": make_black,
    "gameOver.wav": make_game_over,
    "down.wav": make_down,
}


def build_effect(name, out_dir, scratch):
    samples = EFFECTS[name]()
    if name.endswith(".mp3"):
        wav = os.path.join(scratch, name[:-4] + ".wav")
        write_wav(wav, [samples], peak_db=EFFECT_PEAK_DB)
        lame(wav, os.path.join(out_dir, name), 128, f"{name} encode")
        return wav
    dest = os.path.join(out_dir, name)
    write_wav(dest, [samples], peak_db=EFFECT_PEAK_DB)
    return dest


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--only", help="make only this file (e.g. gold.mp3)")
    args = ap.parse_args()
    for tool in ("sox", "lame"):
        if not shutil.which(tool):
            print(f"make_sound: {tool} not found; run scripts/install-deps.sh with MEWLCHIME_CONTENT_TOOLS=1",
                  file=sys.stderr)
            return 1
    names = ["backGround.mp3"] + list(EFFECTS)
    if args.only and args.only not in names:
        print(f"make_sound: unknown sound {args.only!r} (one of {', '.join(names)})", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    try:
        with tempfile.TemporaryDirectory() as scratch:
            for name in names:
                if args.only and name != args.only:
                    continue
                pcm = build_music(args.out, scratch) if name == "backGround.mp3" else build_effect(name, args.out, scratch)
                peak, rms, length = sox_stats(pcm)
                print(f"{name:15s} {length:6.2f} s  peak {peak:6.1f} dBFS  rms {rms:6.1f} dBFS")
    except SoundError as e:
        print(f"make_sound: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
