"""Turns a Score into finished stereo samples: plays every event, wraps music round its loop, adds the room,
matches loudness and keeps peaks under the ceiling."""
import zlib

import numpy as np

from . import dsp
from .creatures import CREATURES
from .dsp import SR, samples
from .foley import FOLEY
from .instruments import INSTRUMENTS

ALL = {**INSTRUMENTS, **CREATURES, **FOLEY}

# Loudness targets (dB, the weighted gated RMS of dsp.loudness_db): music sits under the effects.
DEFAULT_LEVEL = {"music": -25.0, "effect": -17.0}
CEILING_DB = -1.6  # sample peak of the WAV; MP3 decoding adds a few tenths at most


def _stable_seed(*parts):
    return zlib.crc32(repr(parts).encode()) & 0x7FFFFFFF


class Renderer:
    def __init__(self, score):
        self.score = score
        self.rng = np.random.default_rng(score.seed)
        self.cache = {}

    def note(self, voice, freq, dur, vel):
        """One note of a voice, stereo, cached: repeated notes of a loop cost nothing after the first."""
        fn = ALL.get(voice.instrument)
        if fn is None:
            raise ValueError(f"unknown instrument '{voice.instrument}' (one of: {', '.join(sorted(ALL))})")
        vel = round(vel, 2)
        dur = round(dur, 4)
        key = (voice.instrument, None if freq is None else round(freq, 3), dur, vel, tuple(sorted(voice.params.items())))
        if key not in self.cache:
            rng = np.random.default_rng(_stable_seed(self.score.seed, key))
            x = np.asarray(fn(freq, dur, vel, voice.params, rng), dtype=float)
            self.cache[key] = x
        return self.cache[key]

    def render(self):
        s = self.score
        music = s.kind == "music"
        n = samples(s.loop_seconds) if music else samples(s.length + 2.0)
        dry = np.zeros((2, n))
        send = np.zeros((2, n))

        def add(voice, x, start):
            x = dsp.pan(x, voice.pan) * dsp.db(voice.gain_db)
            for buf, amount in ((dry, 1.0), (send, voice.reverb)):
                if amount:
                    _add_wrapped(buf, x * amount, start, music)

        for ev in s.events:
            voice = s.voices[ev.voice]
            t, touch = ev.time, 1.0
            if ev.humanize and s.humanize:
                # A player's timing and touch vary a little; the touch scales the cached note.
                t += self.rng.uniform(-s.humanize, s.humanize)
                touch = self.rng.uniform(0.9, 1.0)
            for k, f in enumerate(ev.freqs):
                # Chords roll by a few milliseconds, as hands and mallets do.
                roll = 0.008 * k if len(ev.freqs) > 1 and voice.instrument != "pad" else 0.0
                add(voice, touch * self.note(voice, f, ev.dur, ev.vel), samples(max(0.0, t + roll)))

        for sc in s.scatters:
            voice = s.voices[sc.voice]
            end = sc.end if sc.end > 0 else (s.loop_seconds if music else s.length)
            times = _spread(self.rng, sc.count, sc.start, end, sc.gap)
            for t in times:
                f = sc.notes[int(self.rng.integers(0, len(sc.notes)))]
                vel = self.rng.uniform(*sc.vel)
                rng = np.random.default_rng(_stable_seed(s.seed, sc.voice, t))
                fn = ALL[voice.instrument]
                add(voice, np.asarray(fn(f, sc.dur, vel, voice.params, rng), dtype=float), samples(t))

        for dr in s.drones:
            voice = s.voices[dr.voice]
            length = s.loop_seconds if music else s.length
            fade = min(dr.fade, length / 4)
            rng = np.random.default_rng(_stable_seed(s.seed, "drone", dr.voice))
            x = np.asarray(ALL[voice.instrument](dr.freq, length + fade, 1.0, voice.params, rng), dtype=float)
            x = dsp.pan(x, 0.0) if x.ndim == 1 else x
            if music:
                # The extra `fade` seconds cross-fade (equal power) over the loop's start when wrapped.
                f = samples(fade)
                u = np.linspace(0, 1, f, endpoint=False)
                x[:, :f] *= np.sin(u * np.pi / 2)
                x[:, n:n + f] *= np.cos(u * np.pi / 2)
                x = x[:, :n + f]
            else:
                x = dsp.fade(x, fade, fade)
            add(voice, x, 0)

        out = dry
        if s.reverb_wet > 0:
            ir = dsp.reverb_ir(s.reverb_time, np.random.default_rng(_stable_seed(s.seed, "room")))
            wet = dsp.convolve(send, ir, circular=music)
            if not music:
                wet = wet[:, :n]
            out = dry + s.reverb_wet * wet
        out = out - out.mean(axis=1, keepdims=True) if music else out
        if not music:
            out = _trim(out, s.length)
        return self.master(out, circular=music)

    def master(self, x, circular):
        target = self.score.level if self.score.level is not None else DEFAULT_LEVEL[self.score.kind]
        level = dsp.loudness_db(x)
        x = x * dsp.db(target - level)
        x = dsp.limit(x, CEILING_DB, circular)
        return x


def _add_wrapped(buf, x, start, wrap):
    n = buf.shape[1]
    m = x.shape[1]
    if not wrap:
        if start >= n:
            return
        m = min(m, n - start)
        buf[:, start:start + m] += x[:, :m]
        return
    pos, done = start % n, 0
    while done < m:
        take = min(n - pos, m - done)
        buf[:, pos:pos + take] += x[:, done:done + take]
        done += take
        pos = 0


def _spread(rng, count, start, end, gap):
    """`count` random times in [start, end) at least `gap` apart (fewer when they do not fit)."""
    times = []
    tries = 0
    while len(times) < count and tries < count * 200:
        tries += 1
        t = rng.uniform(start, end)
        if all(abs(t - u) >= gap for u in times):
            times.append(t)
    return sorted(times)


def _trim(x, longest):
    """An effect ends at its last audible sample (60 dB under its peak), no later than `longest`, with a short
    fade so it never stops on a click."""
    level = np.max(np.abs(x), axis=0)
    peak = level.max() if level.size else 0
    if peak <= 0:
        return x[:, :samples(0.05)]
    audible = np.nonzero(level > peak * dsp.db(-60))[0]
    end = min(int(audible[-1]) + 1 + samples(0.01), samples(longest), x.shape[1])
    return dsp.fade(x[:, :end], 0.0, min(0.03, dsp.seconds(end) / 4))
