#!/usr/bin/env python3
"""Measures the sounds in resources/music/ the way the game will hear them.

MP3s are decoded with libmpg123 (the decoder the game's mixer uses, with its
gapless handling), WAVs with the wave module. For each file it prints length,
peak, RMS, the ends (a file that starts or stops away from zero clicks), and
the strongest frequency bands; for the looped music also the loop seam: the
jump from the last sample to the first, next to the tune's usual sample step.

Usage: check_sound.py [DIR]   (exit status 1 when a file is missing or unreadable)
"""
import ctypes
import ctypes.util
import math
import os
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.join(os.path.dirname(os.path.dirname(HERE)), "resources", "music")
FILES = ["backGround.mp3", "button.wav", "gold.mp3", "color.wav", "bird.wav", "black.wav", "gameOver.wav",
         "down.wav"]
BANDS = [(20, 150), (150, 400), (400, 1000), (1000, 2500), (2500, 6000), (6000, 12000), (12000, 22050)]


def decode_mp3(path):
    """(rate, channels as lists of floats) via libmpg123."""
    name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_long), ctypes.POINTER(ctypes.c_int),
                                                         ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    lib.mpg123_init()
    err = ctypes.c_int()
    h = lib.mpg123_new(None, ctypes.byref(err))
    if not h or lib.mpg123_open(h, path.encode()) != 0:
        raise ValueError("libmpg123 cannot open it")
    rate, chans, enc = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
    lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(chans), ctypes.byref(enc))
    if enc.value != 0xD0:  # MPG123_ENC_SIGNED_16
        raise ValueError(f"unexpected decoder output encoding {enc.value:#x}")
    raw = bytearray()
    buf = ctypes.create_string_buffer(1 << 16)
    done = ctypes.c_size_t()
    while True:
        ret = lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
        raw += buf.raw[:done.value]
        if ret == -12:  # MPG123_DONE
            break
        if ret == -11:  # MPG123_NEW_FORMAT: keep reading
            continue
        if ret != 0:
            raise ValueError(f"libmpg123 read error {ret}")
    lib.mpg123_close(h)
    lib.mpg123_delete(h)
    return rate.value, split(raw, 2, chans.value)


def decode_wav(path):
    with wave.open(path, "rb") as w:
        return w.getframerate(), split(w.readframes(w.getnframes()), w.getsampwidth(), w.getnchannels())


def split(raw, width, channels):
    full = float(1 << (8 * width - 1))
    step = width * channels
    out = [[] for _ in range(channels)]
    for i in range(0, len(raw) - step + 1, step):
        for c in range(channels):
            j = i + c * width
            out[c].append(int.from_bytes(raw[j:j + width], "little", signed=True) / full)
    return out


def db(v):
    return 20 * math.log10(max(v, 1e-9))


def fft(x):
    n = len(x)
    if n == 1:
        return [complex(x[0])]
    even, odd = fft(x[0::2]), fft(x[1::2])
    tw = [complex(math.cos(-2 * math.pi * k / n), math.sin(-2 * math.pi * k / n)) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def spectrum(mono, rate, size=2048, frames=24):
    """Average power per band (share of the total) and the strongest peak, over
    up to `frames` Hann-windowed frames spread across the sound."""
    if len(mono) < size:
        mono = mono + [0.0] * (size - len(mono))
    starts = sorted({int(k * (len(mono) - size) / max(1, frames - 1)) for k in range(frames)})
    power = [0.0] * (size // 2)
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    for s in starts:
        bins = fft([mono[s + i] * hann[i] for i in range(size)])
        for k in range(size // 2):
            power[k] += abs(bins[k]) ** 2
    total = sum(power) or 1.0
    bands = []
    for lo, hi in BANDS:
        p = sum(power[k] for k in range(size // 2) if lo <= k * rate / size < hi)
        bands.append(p / total)
    centroid = sum(k * rate / size * p for k, p in enumerate(power)) / total
    peak_bin = max(range(1, size // 2), key=lambda k: power[k])
    return bands, centroid, peak_bin * rate / size


def report(path, expect_loop=None):
    rate, chans = decode_mp3(path) if path.endswith(".mp3") else decode_wav(path)
    n = len(chans[0])
    mono = [sum(c[i] for c in chans) / len(chans) for i in range(n)]
    peak = max(max(abs(v) for v in c) for c in chans)
    rms = math.sqrt(sum(v * v for c in chans for v in c) / (n * len(chans)))
    bands, centroid, top = spectrum(mono, rate)
    name = os.path.basename(path)
    print(f"{name}: {n / rate:.3f} s ({n} samples, {len(chans)} ch, {rate} Hz)  peak {db(peak):.1f} dBFS  "
          f"rms {db(rms):.1f} dBFS  ends {abs(mono[0]):.4f} / {abs(mono[-1]):.4f}")
    shares = "  ".join(f"{lo}-{hi}: {100 * b:4.1f}%" for (lo, hi), b in zip(BANDS, bands))
    print(f"    bands {shares}")
    print(f"    centroid {centroid:.0f} Hz, strongest {top:.0f} Hz")
    if expect_loop:
        steps = sorted(abs(c[i + 1] - c[i]) for c in chans for i in range(0, n - 1, 7))
        typical, high = steps[len(steps) // 2], steps[int(len(steps) * 0.999)]
        seam = max(abs(c[0] - c[-1]) for c in chans)
        print(f"    loop: {n} samples (master {expect_loop}); seam step {seam:.4f}, "
              f"median step {typical:.4f}, 99.9th percentile {high:.4f}")
        return n == expect_loop and seam <= high
    return True


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_DIR
    ok = True
    for name in FILES:
        path = os.path.join(folder, name)
        try:
            # 16 bars x 4 beats x 29400 samples: the master loop made by make_sound.py
            ok &= report(path, expect_loop=16 * 4 * 29400 if name == "backGround.mp3" else None)
        except (OSError, ValueError, wave.Error, EOFError) as e:
            print(f"{name}: cannot read: {e}")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
