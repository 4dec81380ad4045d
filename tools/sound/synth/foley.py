"""Everyday sounds for the interface: clicks, a pop, a switch, a swish, a heartbeat, paper, claps, snores and
a friendly 'uh-uh' buzz. Every one starts on its first sample (no lead-in) and is warm rather than sharp."""
import numpy as np

from .dsp import (SR, adsr, band_gain, combine, exp_decay, filtered, glide, noise, peak_gain, phase_of, samples,
                  spectral, timeline)


def _f(params, key, default):
    return float(params.get(key, default))


def _tone(freq, n, partials=((1.0, 1.0, 0.03),), attack=0.0005):
    t = timeline(n)
    out = np.zeros(n)
    for ratio, amp, t60 in partials:
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * exp_decay(n, t60, attack)
    return out


def click(freq, dur, vel, p, rng):
    """Soft button click: a little wooden 'tok' with a muted knock, about 60 ms."""
    f = freq or _f(p, "pitch", 1250)
    n = samples(0.07)
    x = _tone(f, n, ((1.0, 1.0, 0.045), (2.3, 0.35, 0.02), (0.5, 0.25, 0.03)))
    knock = noise(n, rng, 500, 3500) * exp_decay(n, 0.01, 0.0004)
    return vel * (x + 0.25 * knock)


def pop(freq, dur, vel, p, rng):
    """Bubble pop: a rounded tone that leaps up an octave, the sound of a friendly tap."""
    f = freq or _f(p, "pitch", 520)
    n = samples(0.16)
    curve = glide(n, f, f * 2.1, 0.35)
    x = np.sin(phase_of(curve)) * exp_decay(n, 0.16, 0.0008)
    x += 0.2 * np.sin(2 * phase_of(curve)) * exp_decay(n, 0.05, 0.0008)
    return vel * x


def switch(freq, dur, vel, p, rng):
    """A toggle: a low 'click' and a higher 'clack' 55 ms later."""
    n = samples(0.16)
    out = np.zeros(n)
    for at, f, a in ((0.0, 900, 1.0), (0.055, 1500, 0.8)):
        s = samples(at)
        part = click(f, 0, a, {}, rng)
        m = min(part.shape[0], n - s)
        out[s:s + m] += part[:m]
    return vel * out


def swish(freq, dur, vel, p, rng):
    """Air moving: noise whose band slides up (or down with dir=down) over `dur`."""
    n = samples(dur)
    lo, hi = _f(p, "from", 600), _f(p, "to", 3200)
    if p.get("dir") == "down":
        lo, hi = hi, lo
    # Blend between a low and a high band along the sweep: a cheap moving filter.
    a = noise(n, rng, lo * 0.7, lo * 1.6, 2)
    b = noise(n, rng, hi * 0.7, hi * 1.6, 2)
    u = np.linspace(0, 1, n)
    x = a * np.cos(u * np.pi / 2) + b * np.sin(u * np.pi / 2)
    env = np.sin(np.pi * np.clip(u * 1.05, 0, 1)) ** 1.2 * 0.9 + 0.1 * np.exp(-u * 20)
    return vel * 0.5 * x * env


def heartbeat(freq, dur, vel, p, rng):
    """One soft 'lub-dub': two low thumps, with enough overtone to be felt on a small speaker."""
    n = samples(0.55)
    out = np.zeros(n)
    for at, f0, a, length in ((0.0, 78, 1.0, 0.16), (0.21, 92, 0.7, 0.13)):
        s = samples(at)
        m = samples(length + 0.1)
        t = timeline(m)
        f = glide(m, f0 * 1.3, f0 * 0.8, 0.5)
        ph = phase_of(f)
        thump = (np.sin(ph) + 0.7 * np.sin(2 * ph) + 0.4 * np.sin(3 * ph) + 0.15 * np.sin(4 * ph)) * exp_decay(m, length, 0.002)
        thump += 0.35 * noise(m, rng, 80, 550) * exp_decay(m, 0.05, 0.001)
        out[s:s + m] += a * thump[: n - s]
    return vel * out


def paper_rip(freq, dur, vel, p, rng):
    """A sheet torn across: crackling fibres (dense tiny bursts) in a band that climbs as the tear runs."""
    n = samples(dur)
    u = np.linspace(0, 1, n)
    # Fibres snap as a Poisson crackle, densest in the middle of the tear.
    density = 2500 * (0.4 + np.sin(np.pi * np.clip(u * 1.1, 0, 1)))
    snaps = rng.random(n) < density / SR
    crackle = np.zeros(n)
    crackle[snaps] = rng.uniform(0.3, 1.0, int(snaps.sum())) * rng.choice([-1, 1], int(snaps.sum()))
    kernel = np.exp(-np.arange(samples(0.002)) / (0.0004 * SR))
    crackle = np.convolve(crackle, kernel)[:n]
    low = filtered(crackle, 500, 1800, 2)
    high = filtered(crackle, 1500, 5000, 2)
    x = low * (1 - u) + high * u
    body = noise(n, rng, 700, 3000) * 0.25
    env = adsr(n, 0.004, 0.1, 0.85, 0.12) * (0.75 + 0.25 * np.sin(2 * np.pi * 14 * u * dur))
    x = (x / max(np.max(np.abs(x)), 1e-9) + body * 0.5) * env
    return vel * x


def page_flick(freq, dur, vel, p, rng):
    """A page turned: a papery swish rising to a flutter, then the soft slap of the page landing."""
    n = samples(dur)
    u = np.linspace(0, 1, n)
    air = noise(n, rng, 800, 4000, 2)
    flutter = 0.65 + 0.35 * np.sin(2 * np.pi * 28 * u * dur) ** 2
    env = (0.15 + np.sin(np.pi * np.clip(u / 0.8, 0, 1)) ** 1.5) * np.clip((1 - u) / 0.25, 0, 1)
    x = 0.5 * air * flutter * env
    land = samples(dur * 0.72)
    m = n - land
    slap = noise(m, rng, 150, 1200) * exp_decay(m, 0.06, 0.001)
    x[land:] += 0.45 * slap
    return vel * x


def _clap(rng, bright):
    n = samples(0.09)
    env = np.zeros(n)
    for k, at in enumerate(np.cumsum([0, rng.uniform(0.003, 0.006), rng.uniform(0.003, 0.007)])):
        s = samples(at)
        env[s:] += (0.8 ** k) * np.exp(-np.arange(n - s) / ((0.003 if k < 2 else 0.012) * SR))
    env[:samples(0.0005)] *= np.linspace(0, 1, samples(0.0005))
    center = bright * rng.uniform(0.8, 1.25)
    x = spectral(noise(n, rng, 400, 4500, 2) * env, peak_gain(center, 1.6, 9))
    return x


def claps(freq, dur, vel, p, rng):
    """A small happy audience: a few pairs of hands, each at its own pace, fading out at the end."""
    n = samples(dur)
    out = np.zeros((2, n))
    hands = int(_f(p, "hands", 6))
    for h in range(hands):
        pace = rng.uniform(0.19, 0.26)
        at = 0.0 if h == 0 else rng.uniform(0.0, 0.12)
        side = rng.uniform(-0.7, 0.7)
        bright = rng.uniform(1100, 2200)
        angle = (side + 1) * np.pi / 4
        while at < dur - 0.25:
            s = samples(at)
            c = _clap(rng, bright) * rng.uniform(0.6, 1.0) * (1 - 0.7 * (at / dur) ** 2)
            m = min(c.shape[0], n - s)
            out[0, s:s + m] += np.cos(angle) * c[:m]
            out[1, s:s + m] += np.sin(angle) * c[:m]
            at += pace * rng.uniform(0.9, 1.1)
    return vel * out / np.sqrt(hands)


def _snore_breath(n, rng, f0, formant, rising):
    """A snore's inhale: a soft flutter of the throat (a low pulse train) under breathy noise."""
    t = timeline(n)
    u = np.linspace(0, 1, n)
    f = f0 * (1 + 0.08 * np.sin(2 * np.pi * 3 * t))
    ph = phase_of(f)
    rattle = np.zeros(n)
    for h in range(1, 30):
        if f0 * h > 2500:
            break
        rattle += np.sin(h * ph) / h
    rattle *= (0.5 + 0.5 * np.cos(ph / 2)) ** 2  # fluttering soft palate
    breath = noise(n, rng, 300, 2500, 2)
    env = (0.25 + 0.75 * (u ** 0.8 if rising else 1.0)) * np.clip((1 - u) / 0.15, 0, 1)
    x = (0.8 * rattle + 0.3 * breath) * env
    return spectral(x, combine(band_gain(70, 2200, 2), peak_gain(formant, 1.5, 10)))


def _whistle(n, rng, f0, f1):
    """The exhale: a gentle whistling 'pheeew' sliding down, with air around it."""
    u = np.linspace(0, 1, n)
    f = glide(n, f0, f1, 1.3)
    env = np.clip(u / 0.15, 0, 1) * np.clip((1 - u) / 0.35, 0, 1)
    x = np.sin(phase_of(f)) * env + 0.25 * noise(n, rng, 500, 2500) * env
    return x


def snore(freq, dur, vel, p, rng):
    """A sleepy creature's snore, in three moods: 'long' (snore and whistle), 'snorts' (two quick snorts),
    'mumble' (snore, a lip-flutter 'pbbb' and a sigh)."""
    style = p.get("style", "long")
    parts = []
    if style == "long":
        parts.append(_snore_breath(samples(0.8), rng, 72, 420, True))
        parts.append(np.zeros(samples(0.08)))
        parts.append(0.5 * _whistle(samples(0.75), rng, 1050, 640))
    elif style == "snorts":
        for length, f0 in ((0.38, 85), (0.45, 78)):
            parts.append(_snore_breath(samples(length), rng, f0, 480, True))
            parts.append(np.zeros(samples(0.18)))
        parts.append(0.4 * _whistle(samples(0.5), rng, 900, 700))
    else:
        parts.append(_snore_breath(samples(0.65), rng, 66, 380, True))
        m = samples(0.3)
        t = timeline(m)
        lips = np.sin(phase_of(glide(m, 120, 95))) * (0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 22 * t))) * adsr(m, 0.01, 0.1, 0.7, 0.08)
        parts.append(0.6 * spectral(lips, band_gain(80, 1800, 2)))
        parts.append(np.zeros(samples(0.05)))
        parts.append(0.45 * _whistle(samples(0.6), rng, 800, 520))
    x = np.concatenate(parts)
    x /= max(np.max(np.abs(x)), 1e-9)
    return vel * x


def buzz(freq, dur, vel, p, rng):
    """A soft, rounded 'bzzt' for a wrong try: a mellow reedy tone, lowpassed, with a little wobble."""
    f = freq or 220.0
    n = samples(dur + 0.05)
    t = timeline(n)
    wobble = 1 + 0.012 * np.sin(2 * np.pi * 7 * t)
    ph = phase_of(f * wobble)
    x = np.zeros(n)
    for h in range(1, 16, 2):  # odd harmonics, a soft square
        if f * h > 4000:
            break
        x += np.sin(h * ph) / h ** 1.6
    x += 0.3 * np.sin(2 * ph)
    env = adsr(n, 0.004, 0.08, 0.75, 0.07, hold=dur)
    x = spectral(np.concatenate([x * env, np.zeros(samples(0.03))]), band_gain(120, 1800, 2))[:n]
    return vel * x


def sparkle(freq, dur, vel, p, rng):
    """A scatter of tiny high bells over `dur`, thinning out: fairy dust over a chime."""
    n = samples(dur + 0.6)
    out = np.zeros(n)
    count = int(_f(p, "count", 14))
    base = freq or 2000.0
    for k in range(count):
        at = dur * (k / count) ** 1.3 + rng.uniform(0, 0.02)
        s = samples(at)
        f = base * 2 ** (rng.integers(0, 12) / 12.0 * 1.5)
        m = samples(0.35)
        ping = _tone(f, m, ((1.0, 1.0, 0.3), (2.76, 0.2, 0.1)), attack=0.0008)
        out[s:s + m] += ping[: n - s] * rng.uniform(0.3, 0.7) * (1 - 0.6 * k / count)
    return vel * out


FOLEY = {
    "click": click, "pop": pop, "switch": switch, "swish": swish, "heartbeat": heartbeat, "paper_rip": paper_rip,
    "page_flick": page_flick, "claps": claps, "snore": snore, "buzz": buzz, "sparkle": sparkle,
}
