"""Pitched and percussive instruments. Each takes (freq, dur, vel, params, rng) and returns mono or stereo
samples; `dur` is how long the note is held, and most instruments ring on past it as a real one would."""
import numpy as np

from .dsp import (SR, adsr, exp_decay, filtered, glide, noise, phase_of, samples, spectral, band_gain,
                  peak_gain, combine, timeline)


def _f(params, key, default):
    return float(params.get(key, default))


def _partials(freq, n, ratios, amps, t60s, attack=0.0015, detune=None):
    t = timeline(n)
    out = np.zeros(n)
    for i, (r, a, d) in enumerate(zip(ratios, amps, t60s)):
        f = freq * r
        if f >= SR * 0.45:
            continue
        ph = 2 * np.pi * f * t + (detune[i] if detune is not None else 0)
        out += a * np.sin(ph) * exp_decay(n, d, attack)
    return out


def marimba(freq, dur, vel, p, rng):
    """Modal bar: tuned partials near 1 : 4 : 10, the upper ones fading fast, and a soft mallet knock."""
    low = np.clip((np.log2(freq) - np.log2(130)) / 4.0, 0, 1)  # 0 at C3, 1 at C7
    ring = _f(p, "ring", 1.0)
    t60 = ring * (1.6 - 1.1 * low)
    n = samples(min(t60, 2.5) + 0.02)
    hard = _f(p, "hard", 0.5) * (0.6 + 0.4 * vel)
    body = _partials(freq, n, [1.0, 3.93, 9.2], [1.0, 0.32 * hard, 0.07 * hard], [t60, t60 * 0.28, t60 * 0.1],
                     attack=0.0012)
    knock = noise(samples(0.012), rng, 300, 2200 + 2500 * hard) * exp_decay(samples(0.012), 0.006, 0.0005)
    body[: knock.shape[0]] += 0.05 * hard * knock
    return vel * body


def kalimba(freq, dur, vel, p, rng):
    """Plucked tine: a pure tone with a short metallic overtone and a tiny buzz of the bridge."""
    t60 = _f(p, "ring", 1.0) * (2.2 - 0.25 * np.log2(max(freq, 110) / 220))
    n = samples(min(t60, 3.0))
    x = _partials(freq, n, [1.0, 5.4, 2.0, 8.9], [1.0, 0.16, 0.05, 0.05], [t60, 0.08, t60 * 0.5, 0.03], attack=0.001)
    return vel * x


def glock(freq, dur, vel, p, rng):
    """Glockenspiel / celesta: bright bar partials, long bell-like fundamental."""
    t60 = _f(p, "ring", 1.0) * 1.8
    n = samples(min(t60, 3.0))
    x = _partials(freq, n, [1.0, 2.76, 5.4, 8.93], [1.0, 0.28, 0.12, 0.05], [t60, t60 * 0.35, t60 * 0.15, t60 * 0.08],
                  attack=0.0008)
    return vel * x


def bell(freq, dur, vel, p, rng):
    """Hand bell: inharmonic partials (hum, prime, tierce, quint, nominal) with a gentle strike."""
    t60 = _f(p, "ring", 1.0) * 2.4
    n = samples(min(t60, 3.5))
    ratios = [0.5, 1.0, 1.19, 1.5, 2.0, 2.51, 3.01]
    amps = [0.25, 1.0, 0.35, 0.22, 0.45, 0.12, 0.07]
    t60s = [t60 * 1.3, t60, t60 * 0.6, t60 * 0.5, t60 * 0.45, t60 * 0.25, t60 * 0.18]
    x = _partials(freq, n, ratios, amps, t60s, attack=0.0008)
    # Slow beating of a slightly uneven bell.
    x *= 1 + 0.06 * np.sin(2 * np.pi * 3.1 * timeline(n))
    return vel * x


def chime(freq, dur, vel, p, rng):
    """Bright FM chime: carrier and an inharmonic modulator whose depth fades as it rings."""
    t60 = _f(p, "ring", 1.0) * 2.0
    n = samples(min(t60, 3.0))
    t = timeline(n)
    index = 1.4 * np.exp(-t / 0.15) + 0.15
    mod = np.sin(2 * np.pi * freq * 3.5 * t)
    x = np.sin(2 * np.pi * freq * t + index * mod) * exp_decay(n, t60, 0.0008)
    x += 0.3 * np.sin(2 * np.pi * freq * 2 * t) * exp_decay(n, t60 * 0.4, 0.0008)
    return vel * x


def pluck(freq, dur, vel, p, rng):
    """Karplus-Strong string: a burst of soft noise through a delay line that averages itself away.

    The line is an integer number of samples long; the result is resampled to the exact pitch."""
    tone = _f(p, "tone", 0.5)           # 0 dark .. 1 bright excitation
    ring = _f(p, "ring", 1.0)
    t_len = min(ring * (2.4 - 0.3 * np.log2(max(freq, 55) / 110)), 3.0)
    if p.get("mute"):
        t_len = min(t_len, float(p["mute"]))
    length = int(SR / freq)
    length = max(length, 8)
    true_len = SR / freq
    n = samples(t_len) + 2
    blocks = n // length + 2
    burst = rng.uniform(-1, 1, length)
    burst = spectral(burst, band_gain(None, 1500 + 9000 * tone * (0.5 + 0.5 * vel), 1), circular=True)
    burst -= burst.mean()
    buf = np.zeros(blocks * length)
    buf[:length] = burst
    # Loss per period so that the string falls 60 dB in t_len seconds.
    loss = 10 ** (-3.0 / (t_len * freq))
    for k in range(1, blocks):
        prev = buf[(k - 1) * length:k * length]
        prev_shift = buf[(k - 1) * length - 1:k * length - 1] if k > 1 else np.concatenate([[0.0], prev[:-1]])
        buf[k * length:(k + 1) * length] = loss * (0.5 + 0.5 * tone * 0.6) * prev + loss * (0.5 - 0.5 * tone * 0.6) * prev_shift
    # Resample so that an integer line length still plays in tune.
    ratio = length / true_len
    src = np.arange(0, buf.shape[0] - 1, ratio)
    x = np.interp(src, np.arange(buf.shape[0]), buf)[: n]
    x *= exp_decay(x.shape[0], t_len * 4, 0.0008)  # 0.8 ms rise keeps the pick soft
    if dur < t_len and p.get("damp", "yes") != "no":
        # A finger stops the string a little after the note's end.
        stop = samples(dur + 0.08)
        if stop < x.shape[0]:
            tail = np.exp(-np.arange(x.shape[0] - stop) / (0.06 * SR))
            x[stop:] *= tail
    x = spectral(x, peak_gain(freq * 2.2 + 180, 1.2, 3))
    return vel * 0.9 * x / max(np.max(np.abs(x[: samples(0.05)])), 1e-9)


def bass(freq, dur, vel, p, rng):
    """Soft round bass: sine and a little second harmonic, plucked envelope, warm thumb attack."""
    n = samples(dur + 0.25)
    t = timeline(n)
    env = adsr(n, 0.004, 0.35, 0.55, 0.18, hold=dur)
    x = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) * np.exp(-t / 0.15)
    x += 0.12 * np.sin(6 * np.pi * freq * t) * np.exp(-t / 0.05)
    return vel * env * x


def pad(freq, dur, vel, p, rng):
    """Soft pad: detuned additive voices (two per side) with rolled-off harmonics, slow swell and release."""
    attack, release = _f(p, "attack", 0.6), _f(p, "release", 1.2)
    bright = _f(p, "bright", 0.4)
    n = samples(dur + release)
    t = timeline(n)
    env = adsr(n, attack, 0.3, 0.85, release, hold=dur)
    out = np.zeros((2, n))
    table_size = 4096
    grid = np.arange(table_size) * 2 * np.pi / table_size
    for side in range(2):
        for cents in (-7, 5) if side == 0 else (-4, 8):
            f = freq * 2 ** (cents / 1200.0)
            # One period as a table, read by phase: ten harmonics for the price of one lookup.
            table = np.zeros(table_size + 1)
            for h in range(1, 11):
                if f * h > 9000:
                    break
                table[:-1] += (1.0 / h) * np.exp(-(h - 1) * (1.2 - bright)) * np.sin(h * grid + rng.uniform(0, 6.28))
            table[-1] = table[0]
            vib = 1 + 0.0015 * np.sin(2 * np.pi * (4.6 + side * 0.4) * t + rng.uniform(0, 6.28))
            ph = np.mod(phase_of(f * vib), 2 * np.pi) * (table_size / (2 * np.pi))
            out[side] += np.interp(ph, np.arange(table_size + 1), table)
    return vel * 0.35 * env * out


def flute(freq, dur, vel, p, rng):
    """Wooden flute / ocarina: nearly pure tone, delayed vibrato, a breath of noise at the start."""
    n = samples(dur + 0.15)
    t = timeline(n)
    env = adsr(n, _f(p, "attack", 0.035), 0.1, 0.8, 0.12, hold=dur)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
    ph = phase_of(freq * vib)
    x = np.sin(ph) + 0.12 * np.sin(2 * ph) + 0.05 * np.sin(3 * ph)
    breath = noise(n, rng, freq, freq * 4, 2) * (0.06 + 0.12 * np.exp(-t / 0.05))
    return vel * env * (x + breath)


def epiano(freq, dur, vel, p, rng):
    """Mellow electric-piano tine (2-operator FM at 1 : 1 with a fast-fading index)."""
    n = samples(dur + 0.5)
    t = timeline(n)
    index = 1.2 * vel * np.exp(-t / 0.35)
    x = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    env = exp_decay(n, 3.0, 0.002) * adsr(n, 0.002, 0.0, 1.0, 0.3, hold=dur)
    return vel * env * x


def shaker(freq, dur, vel, p, rng):
    """Seed shaker: a short band of high noise with a soft front."""
    n = samples(0.09)
    env = adsr(n, 0.012, 0.05, 0.0, 0.0, hold=0.09) ** 1.5
    return vel * 0.5 * noise(n, rng, 4000, 11000, 2) * env


def wood(freq, dur, vel, p, rng):
    """Wood block: a damped hollow tone with a quick knock."""
    f = freq or 900.0
    n = samples(0.12)
    x = _partials(f, n, [1.0, 2.6, 4.1], [1.0, 0.3, 0.1], [0.07, 0.03, 0.015], attack=0.0006)
    return vel * x


def kick(freq, dur, vel, p, rng):
    """Soft bass drum, felt beater: a pitch drop from 110 to 48 Hz, with a touch of higher body."""
    n = samples(0.3)
    f = glide(n, 110, 48, 0.4)
    x = np.sin(phase_of(f)) * exp_decay(n, 0.35, 0.002)
    x += 0.15 * noise(n, rng, 80, 600) * exp_decay(n, 0.03, 0.001)
    return vel * x


def triangle(freq, dur, vel, p, rng):
    """Small triangle: high inharmonic partials, long shimmering ring."""
    f = freq or 2400.0
    n = samples(1.5)
    return vel * 0.6 * _partials(f, n, [1.0, 2.71, 4.4, 5.9], [1.0, 0.5, 0.35, 0.2], [1.4, 1.0, 0.7, 0.5], attack=0.0006)


def softclap(freq, dur, vel, p, rng):
    """A muffled clap for a groove (the applause in the foley module is a crowd of these)."""
    n = samples(0.12)
    env = np.zeros(n)
    for k, at in enumerate((0.0, 0.006, 0.013)):
        s = samples(at)
        env[s:] += (0.6 ** k) * np.exp(-np.arange(n - s) / (0.004 * SR if k < 2 else 0.02 * SR))
    x = noise(n, rng, 700, 3500) * env
    return vel * 0.6 * x


INSTRUMENTS = {
    "marimba": marimba, "kalimba": kalimba, "glock": glock, "bell": bell, "chime": chime, "pluck": pluck,
    "bass": bass, "pad": pad, "flute": flute, "epiano": epiano, "shaker": shaker, "wood": wood, "kick": kick,
    "triangle": triangle, "softclap": softclap,
}
