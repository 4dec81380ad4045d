"""Signal building blocks: envelopes, spectral filters, noise, panning, reverb, loudness and limiting.

Everything works on whole numpy arrays at SR. Filters are applied in the frequency domain, which is circular:
that is exactly right for loops, and for one-shot sounds the callers pad before filtering.
"""
import numpy as np

SR = 44100


def seconds(n):
    return n / SR


def samples(t):
    return max(0, int(round(t * SR)))


def timeline(n):
    return np.arange(n) / SR


def db(x):
    return 10.0 ** (x / 20.0)


def to_db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


# --- envelopes ---------------------------------------------------------------------------------------------

def adsr(n, attack, decay, sustain, release, hold=None):
    """Attack, decay to `sustain`, hold until `hold` seconds (default: until the release), release to 0."""
    t = timeline(n)
    total = seconds(n)
    hold = total - release if hold is None else hold
    env = np.empty(n)
    a = max(attack, 1e-4)
    env[:] = sustain
    rise = t < a
    env[rise] = 0.5 - 0.5 * np.cos(np.pi * t[rise] / a)
    fall = (t >= a) & (t < a + decay)
    if decay > 0:
        env[fall] = sustain + (1 - sustain) * np.exp(-5.0 * (t[fall] - a) / decay)
    rel = t >= hold
    if release > 0:
        start = np.interp(hold, t, env) if n else 0
        env[rel] = start * np.clip(1 - (t[rel] - hold) / release, 0, 1) ** 2
    else:
        env[rel] = 0
    return env


def exp_decay(n, t60, attack=0.001):
    """Rises over `attack` seconds (raised cosine), then falls by 60 dB every `t60` seconds."""
    t = timeline(n)
    env = np.exp(-6.907755 * t / max(t60, 1e-4))
    a = samples(attack)
    if a > 0:
        env[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return env


def fade(x, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades at the ends, in place on a copy (mono or stereo)."""
    y = np.array(x, dtype=float)
    n = y.shape[-1]
    fi, fo = min(samples(fade_in), n), min(samples(fade_out), n)
    if fi:
        y[..., :fi] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(fi) / fi)
    if fo:
        y[..., n - fo:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(fo) / fo)
    return y


# --- oscillators -------------------------------------------------------------------------------------------

def phase_of(freq):
    """Running phase (radians) of a frequency curve given per sample."""
    return 2 * np.pi * np.cumsum(freq) / SR


def glide(n, f0, f1, curve=1.0):
    """A frequency curve from f0 to f1 (exponential in pitch), `curve` > 1 bends late."""
    u = np.linspace(0, 1, n) ** curve if n else np.zeros(0)
    return f0 * (f1 / f0) ** u


# --- spectral filters --------------------------------------------------------------------------------------

def _smooth(m):
    for p in (2, 3, 5, 7):
        while m % p == 0:
            m //= p
    return m == 1


def fast_len(n):
    """The next length at or above `n` whose FFT is quick (no prime factor above 7)."""
    m = max(1, n)
    while not _smooth(m):
        m += 1
    return m


def spectral(x, gain_of_freq, circular=False):
    """Filters `x` (mono or stereo) by a real gain curve given as a function of frequency in Hz.

    Circular keeps the length (what wraps past the end comes round to the start: right for loops); otherwise
    the signal is zero padded to a quick FFT length and what rings past the end is cut."""
    n = x.shape[-1]
    size = n if circular else fast_len(n + 256)
    spec = np.fft.rfft(x, n=size, axis=-1)
    f = np.fft.rfftfreq(size, 1.0 / SR)
    return np.fft.irfft(spec * gain_of_freq(f), n=size, axis=-1)[..., :n]


def band_gain(low=None, high=None, order=2):
    """Gain of a smooth band-pass: high-pass at `low`, low-pass at `high` (Butterworth-shaped magnitudes)."""
    def g(f):
        out = np.ones_like(f)
        if low:
            out *= 1.0 / np.sqrt(1.0 + (low / np.maximum(f, 1e-3)) ** (2 * order))
        if high:
            out *= 1.0 / np.sqrt(1.0 + (f / high) ** (2 * order))
        return out
    return g


def peak_gain(center, q, boost_db):
    """A resonant bump on a flat response (formants, body resonances)."""
    def g(f):
        bw = center / q
        return 1.0 + (db(boost_db) - 1.0) * np.exp(-0.5 * ((f - center) / (bw / 2.0)) ** 2)
    return g


def combine(*gains):
    def g(f):
        out = np.ones_like(f)
        for h in gains:
            out = out * h(f)
        return out
    return g


def filtered(x, low=None, high=None, order=2):
    """One-shot band-pass."""
    return spectral(x, band_gain(low, high, order))


def noise(n, rng, low=None, high=None, order=2, channels=None):
    """White noise shaped by a band-pass, unit RMS."""
    size = fast_len(n)
    shape = (size,) if channels is None else (channels, size)
    x = rng.standard_normal(shape)
    if low or high:
        x = spectral(x, band_gain(low, high, order), circular=True)
    x = x[..., :n]
    rms = np.sqrt(np.mean(x ** 2)) if x.size else 1.0
    return x / max(rms, 1e-12)


def smooth_random(n, rng, rate_hz, depth=1.0):
    """A slow random curve around 0 (about `rate_hz` wiggles a second)."""
    x = rng.standard_normal(n)
    x = spectral(x, band_gain(None, rate_hz, 2))
    rms = np.sqrt(np.mean(x ** 2)) if n else 1.0
    return depth * x / max(rms, 1e-12)


# --- space -------------------------------------------------------------------------------------------------

def pan(x, position):
    """Equal-power pan of a mono signal to stereo, position -1 (left) .. 1 (right). Stereo passes through."""
    if x.ndim == 2:
        if position == 0:
            return x
        left, right = pan_gains(position)
        return np.vstack([x[0] * left * np.sqrt(2), x[1] * right * np.sqrt(2)])
    left, right = pan_gains(position)
    return np.vstack([x * left, x * right])


def pan_gains(position):
    angle = (np.clip(position, -1, 1) + 1) * np.pi / 4
    return np.cos(angle), np.sin(angle)


def reverb_ir(t60, rng, predelay=0.012, brightness=4500.0, length=None):
    """A stereo room: decorrelated noise tails whose highs die first, with a few early reflections."""
    length = length or min(t60 * 1.1, 4.0)
    n = samples(length)
    t = timeline(n)
    ir = np.zeros((2, n))
    # Three bands with their own decay: a warm room keeps its lows longer than its highs.
    for low, high, scale, weight in ((None, 700, 1.15, 0.9), (700, brightness, 1.0, 0.7), (brightness, None, 0.45, 0.25)):
        band = noise(n, rng, low, high, 2, channels=2)
        ir += weight * band * np.exp(-6.907755 * t / (t60 * scale))
    ir *= 1 - np.exp(-t / 0.008)  # soft onset of the diffuse tail
    for k in range(6):
        at = samples(predelay + 0.004 + 0.011 * k + rng.uniform(0, 0.006))
        if at < n:
            ir[k % 2, at] += 0.6 * (0.8 ** k) * np.sqrt(n) / 40
    d = samples(predelay)
    ir = np.concatenate([np.zeros((2, d)), ir[:, : n - d]], axis=1)
    return ir / np.sqrt(np.sum(ir ** 2) / 2)


def convolve(x, ir, circular):
    """Stereo convolution by FFT. Circular keeps the length: the tail that rings past the end is folded back
    onto the start, so a loop's last notes echo over its beginning."""
    n, m = x.shape[-1], ir.shape[-1]
    size = fast_len(n + m)
    y = np.fft.irfft(np.fft.rfft(x, n=size, axis=-1) * np.fft.rfft(ir, n=size, axis=-1), n=size, axis=-1)
    y = y[..., : n + m - 1]
    if not circular:
        return y
    out = y[..., :n].copy()
    tail = y[..., n:]
    while tail.shape[-1]:
        k = min(n, tail.shape[-1])
        out[..., :k] += tail[..., :k]
        tail = tail[..., k:]
    return out


# --- levels ------------------------------------------------------------------------------------------------

def weighted(x):
    """Roughly the K-weighting of loudness meters: lows count less, the presence region a little more."""
    def g(f):
        hp = 1.0 / np.sqrt(1.0 + (60.0 / np.maximum(f, 1e-3)) ** 4)
        shelf = 1.0 + (db(4.0) - 1.0) / (1.0 + (1500.0 / np.maximum(f, 1e-3)) ** 2)
        return hp * shelf
    return spectral(x, g)


def loudness_db(x):
    """Gated, weighted RMS in dB over 400 ms blocks (or the whole sound if shorter): a LUFS-like number."""
    w = weighted(x)
    mono_power = np.mean(w ** 2, axis=0) if w.ndim == 2 else w ** 2
    n = mono_power.shape[0]
    block = min(samples(0.4), n)
    hop = max(1, block // 4)
    starts = range(0, max(1, n - block + 1), hop)
    powers = np.array([np.mean(mono_power[s:s + block]) for s in starts])
    powers = powers[powers > db(-70) ** 2]
    if powers.size == 0:
        return -120.0
    relative = np.mean(powers) * db(-10) ** 2
    gated = powers[powers > relative]
    return 10 * np.log10(np.mean(gated if gated.size else powers))


def limit(x, ceiling_db, circular, release=0.08):
    """Keeps every sample under the ceiling with a smooth gain that dips a little before each peak.

    Circular for loops, so the gain at the end of a loop matches its start."""
    ceiling = db(ceiling_db)
    level = np.max(np.abs(x), axis=0) if x.ndim == 2 else np.abs(x)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    if np.min(need) >= 1.0:
        return x
    hold = samples(0.004) | 1
    n = need.shape[0]
    if circular:
        padded = np.concatenate([need[-hold:], need, need[:hold]])
    else:
        padded = np.concatenate([np.ones(hold), need, np.ones(hold)])
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * hold + 1)
    gain = windows.min(axis=1)[:n] if windows.shape[0] >= n else need
    # A raised-cosine smoothing shorter than the hold window keeps the gain under `need` at every peak.
    k = np.hanning(hold + 2)[1:-1]
    k /= k.sum()
    gain = np.convolve(np.concatenate([gain[-hold:], gain, gain[:hold]]) if circular else
                       np.concatenate([np.ones(hold), gain, np.ones(hold)]), k, mode="same")[hold:hold + n]
    # A slower recovery so the gain does not flutter between close peaks.
    r = samples(release)
    if r > 1:
        kr = np.exp(-np.arange(r) / (r / 4.0))
        kr /= kr.sum()
        dip = 1.0 - gain
        ext = np.concatenate([dip[-r:], dip]) if circular else np.concatenate([np.zeros(r), dip])
        dip = np.maximum(dip, np.convolve(ext, kr, mode="full")[r:r + n])
        gain = 1.0 - dip
    gain = np.minimum(gain, need)
    return x * gain
