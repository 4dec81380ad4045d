"""Garden creatures: insects as long textures (drones), birds and frogs as single calls (events).

Kept soft on purpose: insect bands are narrow and rolled off above 8 kHz so they read as a summer
afternoon under the music, not a hiss."""
import numpy as np

from .dsp import (SR, adsr, band_gain, exp_decay, glide, noise, pan, peak_gain, phase_of, samples, smooth_random,
                  spectral, timeline, combine)


def _f(params, key, default):
    return float(params.get(key, default))


def _swells(n, rng, period, duty, offset):
    """An insect's calling pattern: a swell up, a steady song, a fall, then a rest, repeating with drift."""
    t = timeline(n)
    env = np.zeros(n)
    start = offset
    while start < t[-1] + period:
        length = period * duty * rng.uniform(0.7, 1.2)
        rise, fall = 0.35 * length, 0.25 * length
        u = t - start
        on = (u >= 0) & (u < length)
        shape = np.clip(u[on] / rise, 0, 1) ** 1.5 * np.clip((length - u[on]) / fall, 0, 1)
        env[on] = np.maximum(env[on], shape)
        start += period * rng.uniform(0.8, 1.25)
    return env


def cicada(freq, dur, vel, p, rng):
    """A few cicadas, each a narrow band of noise pulsed at its own rate, calling in swells."""
    n = samples(dur)
    count = int(_f(p, "count", 3))
    center = _f(p, "center", 5200)
    out = np.zeros((2, n))
    t = timeline(n)
    for k in range(count):
        fc = center * rng.uniform(0.85, 1.15)
        band = noise(n, rng, fc * 0.8, fc * 1.2, 3)
        rate = _f(p, "pulse", 95) * rng.uniform(0.85, 1.15)
        pulses = (0.5 + 0.5 * np.sin(2 * np.pi * rate * t + rng.uniform(0, 6.28))) ** 2
        env = _swells(n, rng, _f(p, "period", 7.0), _f(p, "duty", 0.7), rng.uniform(-3, 3))
        out += pan(band * (0.35 + 0.65 * pulses) * env, rng.uniform(-0.7, 0.7))
    out = spectral(out, band_gain(2500, 8000, 2))
    return vel * out / np.sqrt(count)


def cricket(freq, dur, vel, p, rng):
    """Field crickets: a pure high tone in chirps of three or four pulses, each cricket at its own pace."""
    n = samples(dur)
    t = timeline(n)
    count = int(_f(p, "count", 2))
    out = np.zeros((2, n))
    for k in range(count):
        f = _f(p, "pitch", 4300) * rng.uniform(0.93, 1.07)
        every = _f(p, "every", 0.55) * rng.uniform(0.85, 1.2)
        pulses = int(rng.integers(3, 5))
        gate = np.zeros(n)
        start = rng.uniform(0, every)
        pulse_len, gap = 0.016, 0.014
        while start < t[-1]:
            for q in range(pulses):
                s = samples(start + q * (pulse_len + gap))
                m = samples(pulse_len)
                if s + m >= n:
                    break
                gate[s:s + m] = np.maximum(gate[s:s + m], np.hanning(m))
            start += every * rng.uniform(0.9, 1.1)
        tone = np.sin(2 * np.pi * f * t) + 0.15 * np.sin(4 * np.pi * f * t)
        out += pan(tone * gate * rng.uniform(0.6, 1.0), rng.uniform(-0.8, 0.8))
    return vel * 0.5 * out / np.sqrt(count)


def _syllable(n, f_curve, harm=0.12, attack=0.1, decay=0.3):
    u = np.linspace(0, 1, n)
    env = np.clip(u / attack, 0, 1) * np.clip((1 - u) / decay, 0, 1) ** 1.2
    ph = phase_of(f_curve)
    return env * (np.sin(ph) + harm * np.sin(2 * ph))


def bird(freq, dur, vel, p, rng):
    """One bird call: 'chirp' (falling notes), 'tweet' (up then down), 'trill' (a warbling run) or 'coo'."""
    call = p.get("call", "mix")
    if call == "mix":
        call = rng.choice(["chirp", "tweet", "trill", "chirp", "tweet"])
    base = freq or _f(p, "pitch", 3200) * rng.uniform(0.85, 1.15)
    parts = []
    if call == "chirp":
        for k in range(int(rng.integers(2, 5))):
            m = samples(rng.uniform(0.045, 0.07))
            parts.append(_syllable(m, glide(m, base * 1.35, base * 0.8, 0.7), attack=0.08, decay=0.5))
            parts.append(np.zeros(samples(rng.uniform(0.04, 0.07))))
    elif call == "tweet":
        m = samples(rng.uniform(0.14, 0.2))
        u = np.linspace(0, 1, m)
        f = base * (0.75 + 0.55 * np.sin(np.pi * u) ** 1.5)
        parts.append(_syllable(m, f, attack=0.15, decay=0.35))
        parts.append(np.zeros(samples(0.06)))
        m2 = samples(0.08)
        parts.append(0.7 * _syllable(m2, glide(m2, base * 1.2, base * 0.9), attack=0.1, decay=0.5))
    elif call == "trill":
        m = samples(rng.uniform(0.45, 0.75))
        t = timeline(m)
        rate = rng.uniform(16, 24)
        f = base * (1 + 0.12 * np.sin(2 * np.pi * rate * t)) * glide(m, 1.08, 0.92)
        am = 0.55 + 0.45 * np.sin(2 * np.pi * rate * t + 1.0)
        parts.append(_syllable(m, f, attack=0.1, decay=0.3) * am)
    else:  # coo: a dove's soft low call, two notes
        for length, f0, f1 in ((0.28, 520, 600), (0.45, 600, 470)):
            m = samples(length)
            parts.append(_syllable(m, glide(m, f0, f1), harm=0.3, attack=0.3, decay=0.4))
            parts.append(np.zeros(samples(0.05)))
    x = np.concatenate(parts)
    return vel * x


def frog(freq, dur, vel, p, rng):
    """A frog's croak: a buzzy pulse train through a throat formant, one to three 'rib-bit' syllables."""
    f0 = freq or _f(p, "pitch", 150) * rng.uniform(0.9, 1.1)
    formant = _f(p, "formant", 650)
    syllables = int(p.get("syllables", 0)) or int(rng.integers(1, 4))
    parts = []
    for k in range(syllables):
        length = _f(p, "length", 0.13) * rng.uniform(0.85, 1.15)
        m = samples(length)
        t = timeline(m)
        f = f0 * glide(m, 0.92, 1.08 if k % 2 == 0 else 0.96)
        ph = phase_of(f)
        buzz = np.zeros(m)
        for h in range(1, 24):
            if f0 * h > 5000:
                break
            buzz += np.sin(h * ph) / h ** 0.8
        rate = _f(p, "rate", 38) * rng.uniform(0.9, 1.1)
        pulses = (0.5 + 0.5 * np.cos(2 * np.pi * rate * t)) ** 3
        env = adsr(m, 0.006, 0.05, 0.8, 0.05)
        parts.append(buzz * pulses * env)
        parts.append(np.zeros(samples(rng.uniform(0.06, 0.11))))
    x = np.concatenate(parts + [np.zeros(samples(0.05))])
    x = spectral(x, combine(band_gain(90, 3000, 2), peak_gain(formant, 2.0, 14), peak_gain(formant * 2.4, 3.0, 6)))
    x /= max(np.max(np.abs(x)), 1e-9)
    return vel * x


def treefrog(freq, dur, vel, p, rng):
    """Little tree frog: a few quick rising 'peep's."""
    base = freq or _f(p, "pitch", 2400) * rng.uniform(0.9, 1.1)
    parts = []
    for k in range(int(rng.integers(2, 5))):
        m = samples(0.07)
        parts.append(_syllable(m, glide(m, base * 0.85, base * 1.1), harm=0.2, attack=0.2, decay=0.4))
        parts.append(np.zeros(samples(rng.uniform(0.07, 0.12))))
    return vel * np.concatenate(parts)


CREATURES = {"cicada": cicada, "cricket": cricket, "bird": bird, "frog": frog, "treefrog": treefrog}
