#!/usr/bin/python3
"""Makes one sound from its score: renders it, writes a 16-bit WAV, encodes it with lame and checks that the
encoded file's peaks stay under -1 dBFS (re-encoding a little quieter if they do not).

    make_sound.py SCORE --wav OUT.wav --mp3 OUT.mp3
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import dsp  # noqa: E402
from synth.render import Renderer  # noqa: E402
from synth.score import ScoreError, parse  # noqa: E402

PEAK_LIMIT_DB = -1.0
LAME = ["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", "128"]


def write_wav(path, x, seed):
    rng = np.random.default_rng(seed)
    # Triangular dither of one step keeps quiet tails smooth instead of grainy.
    dither = (rng.random(x.shape) - rng.random(x.shape)) / 32768.0
    pcm = np.clip(np.round((x + dither) * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(dsp.SR)
        w.writeframes(pcm.T.tobytes())


def read_wav_peak(path):
    with wave.open(path, "rb") as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return float(np.max(np.abs(data.astype(np.int32)))) / 32768.0 if data.size else 0.0


def encode(wav, mp3):
    subprocess.run(LAME + [wav, mp3], check=True)
    with tempfile.TemporaryDirectory() as tmp:
        back = os.path.join(tmp, "back.wav")
        subprocess.run(["lame", "--quiet", "--decode", mp3, back], check=True)
        return read_wav_peak(back)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("score")
    ap.add_argument("--wav", required=True)
    ap.add_argument("--mp3")
    args = ap.parse_args()

    name = os.path.splitext(os.path.basename(args.score))[0]
    started = time.monotonic()
    try:
        with open(args.score, encoding="utf-8") as f:
            score = parse(f.read(), name)
        x = Renderer(score).render()
    except (ScoreError, ValueError, OSError) as e:
        print(f"make_sound: {e}", file=sys.stderr)
        return 1

    for path in (args.wav, args.mp3):
        if path:
            os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    write_wav(args.wav, x, score.seed)
    peak = None
    if args.mp3:
        for attempt in range(4):
            peak = encode(args.wav, args.mp3)
            if dsp.to_db(peak) < PEAK_LIMIT_DB:
                break
            x = x * dsp.db(PEAK_LIMIT_DB - 0.3 - dsp.to_db(peak))
            write_wav(args.wav, x, score.seed)
        else:
            print(f"make_sound: {name}: the MP3 still peaks at {dsp.to_db(peak):.2f} dBFS", file=sys.stderr)
            return 1
    seconds = x.shape[1] / dsp.SR
    print(f"{name}: {score.kind} {seconds:.3f} s, loudness {dsp.loudness_db(x):.1f} dB, "
          f"peak {dsp.to_db(np.max(np.abs(x))):.2f} dBFS"
          + (f" (mp3 {dsp.to_db(peak):.2f})" if peak is not None else "")
          + f", {time.monotonic() - started:.1f} s to make")
    return 0


if __name__ == "__main__":
    sys.exit(main())
