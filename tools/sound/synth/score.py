"""Reads a score (the text format described in tools/sound/README.md) into a Score of timed events."""
import re
from dataclasses import dataclass, field

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
TOKEN_RE = re.compile(r"^(?P<pitch>[^:@!?]+)(?::(?P<dur>[0-9.]+))?(?:@(?P<vel>[0-9.]+))?(?P<mark>[!?]?)$")
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class ScoreError(Exception):
    pass


COMMENT_RE = re.compile(r"(^|\s)#.*$")


def _strip(line):
    """Drops a comment: '#' at the start of a line or after a space ('F#4' keeps its sharp)."""
    return COMMENT_RE.sub("", line).strip()


@dataclass
class Voice:
    name: str
    instrument: str
    gain_db: float = 0.0
    pan: float = 0.0
    reverb: float = 1.0
    octave: int = 0
    params: dict = field(default_factory=dict)


@dataclass
class Event:
    time: float          # seconds from the start
    voice: str
    freqs: list          # Hz per chord note; [None] for an unpitched hit
    dur: float           # seconds held
    vel: float
    humanize: bool = True


@dataclass
class Scatter:
    voice: str
    count: int
    notes: list
    dur: float
    vel: tuple
    start: float
    end: float
    gap: float


@dataclass
class Drone:
    voice: str
    freq: object
    fade: float


@dataclass
class Score:
    name: str
    kind: str = "effect"
    tempo: float = 100.0
    meter: int = 4
    bars: int = 0
    length: float = 2.0
    seed: int = 1
    level: object = None
    reverb_wet: float = 0.0
    reverb_time: float = 1.2
    humanize: float = 0.0
    swing: float = 0.0
    voices: dict = field(default_factory=dict)
    events: list = field(default_factory=list)
    scatters: list = field(default_factory=list)
    drones: list = field(default_factory=list)

    @property
    def beat(self):
        return 60.0 / self.tempo

    @property
    def loop_seconds(self):
        return self.bars * self.meter * self.beat


def note_freq(text, octave_shift=0):
    """'A4' is 440 Hz; sharps '#', flats 'b'; '123hz' is a frequency as it is; 'x' is a hit without pitch."""
    if text in ("x", "X"):
        return None
    if text.lower().endswith("hz"):
        return float(text[:-2])
    m = NOTE_RE.match(text)
    if not m:
        raise ScoreError(f"'{text}' is not a note (write C4, F#5, Bb3, 440hz or x)")
    letter, accidental, octave = m.groups()
    semis = SEMITONES[letter.lower()] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) + octave_shift + 1)
    return 440.0 * 2 ** ((semis - 69) / 12.0)


def _expand(tokens, where):
    """Unrolls '( ... )*N' groups."""
    out, stack = [], []
    for tok in tokens:
        if tok == "(":
            stack.append(out)
            out = []
        elif tok.startswith(")"):
            if not stack:
                raise ScoreError(f"{where}: ')' without '('")
            times = int(tok[2:]) if tok.startswith(")*") else 1
            group, out = out, stack.pop()
            out.extend(group * times)
        else:
            out.append(tok)
    if stack:
        raise ScoreError(f"{where}: '(' is never closed")
    return out


def _split_params(words, where):
    params = {}
    for w in words:
        if "=" not in w:
            raise ScoreError(f"{where}: expected key=value, got '{w}'")
        k, v = w.split("=", 1)
        params[k] = v
    return params


def _parse_line_of_notes(score, voice, text, start_beat, bars, where):
    """One voice's line inside a pattern; returns events at beats from the pattern start."""
    tokens = _expand(re.findall(r"\(|\)\*\d+|\)|[^\s()]+", text), where)
    beat, dur, events = 0.0, 1.0, []
    for tok in tokens:
        if tok == "|":
            if abs(beat / score.meter - round(beat / score.meter)) > 1e-6:
                raise ScoreError(f"{where}: bar line at beat {beat:g} is not on a bar boundary")
            continue
        m = TOKEN_RE.match(tok)
        if not m:
            raise ScoreError(f"{where}: cannot read '{tok}'")
        if m.group("dur"):
            dur = float(m.group("dur"))
        pitch = m.group("pitch")
        if pitch not in ("r", "-"):
            vel = float(m.group("vel")) if m.group("vel") else 0.8
            vel = {"!": 1.0, "?": 0.55}.get(m.group("mark"), vel) if not m.group("vel") else vel
            try:
                freqs = [note_freq(p, voice.octave) for p in pitch.split("+")]
            except ScoreError as e:
                raise ScoreError(f"{where}: {e}") from None
            events.append((start_beat + beat, freqs, dur, vel))
        beat += dur
    if beat > bars * score.meter + 1e-6:
        raise ScoreError(f"{where}: {beat:g} beats do not fit in {bars} bars")
    return events


def _swung(score, beat):
    frac = beat % 1.0
    if score.swing and abs(frac - 0.5) < 1e-6:
        return beat + score.swing * 0.5
    return beat


def parse(text, name="score"):
    score = Score(name=name)
    patterns = {}
    song = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        raw = lines[i]
        where = f"{name}:{i + 1}"
        line = _strip(raw)
        i += 1
        if not line:
            continue
        words = line.split()
        key, args = words[0], words[1:]
        try:
            if key == "kind":
                if args[0] not in ("music", "effect"):
                    raise ScoreError(f"{where}: kind is music or effect")
                score.kind = args[0]
            elif key in ("tempo", "length", "humanize", "swing"):
                setattr(score, key, float(args[0]))
            elif key in ("meter", "bars", "seed"):
                setattr(score, key, int(args[0]))
            elif key == "level":
                score.level = float(args[0])
            elif key == "reverb":
                score.reverb_wet, score.reverb_time = float(args[0]), float(args[1])
            elif key == "voice":
                params = _split_params(args[2:], where)
                v = Voice(args[0], args[1])
                v.gain_db = float(params.pop("gain", 0))
                v.pan = float(params.pop("pan", 0))
                v.reverb = float(params.pop("reverb", 1))
                v.octave = int(params.pop("octave", 0))
                v.params = params
                score.voices[v.name] = v
            elif key == "pattern":
                pname, pbars = args[0], int(args[1])
                body = []
                while i < len(lines) and _strip(lines[i]) != "end":
                    body.append((i + 1, _strip(lines[i])))
                    i += 1
                if i >= len(lines):
                    raise ScoreError(f"{where}: pattern {pname} has no 'end'")
                i += 1
                patterns[pname] = (pbars, body)
            elif key == "song":
                song.extend(args)
            elif key == "at":
                t, vname, note, dur = float(args[0]), args[1], args[2], float(args[3])
                vel = float(args[4]) if len(args) > 4 else 0.8
                voice = _voice(score, vname, where)
                score.events.append(Event(t, vname, [note_freq(n, voice.octave) for n in note.split("+")], dur, vel, False))
            elif key == "scatter":
                params = _split_params(args[2:], where)
                voice = _voice(score, args[0], where)
                notes = [note_freq(n, voice.octave) for n in params.get("notes", "x").split(",")]
                lo, _, hi = params.get("vel", "0.6-0.9").partition("-")
                score.scatters.append(Scatter(args[0], int(args[1]), notes, float(params.get("dur", 0.5)),
                                              (float(lo), float(hi or lo)), float(params.get("from", 0)),
                                              float(params.get("to", -1)), float(params.get("gap", 0.3))))
            elif key == "drone":
                voice = _voice(score, args[0], where)
                rest = [a for a in args[1:] if "=" not in a]
                params = _split_params([a for a in args[1:] if "=" in a], where)
                freq = note_freq(rest[0], voice.octave) if rest else None
                score.drones.append(Drone(args[0], freq, float(params.get("fade", 2.0))))
            else:
                raise ScoreError(f"{where}: unknown directive '{key}'")
        except ScoreError as e:
            raise e if str(e).startswith(name) else ScoreError(f"{where}: {e}") from None
        except (IndexError, ValueError) as e:
            raise ScoreError(f"{where}: bad arguments to '{key}' ({e})") from None

    if score.kind == "music":
        if score.bars <= 0:
            raise ScoreError(f"{name}: music needs 'bars N'")
        at_bar = 0
        for pname in song:
            if pname not in patterns:
                raise ScoreError(f"{name}: song uses pattern '{pname}', which is not defined")
            pbars, body = patterns[pname]
            for lineno, text in body:
                if not text:
                    continue
                vname, _, notes = text.partition(":")
                vname = vname.strip()
                where = f"{name}:{lineno}"
                voice = _voice(score, vname, where)
                for beat, freqs, dur, vel in _parse_line_of_notes(score, voice, notes, 0.0, pbars, where):
                    t = (at_bar * score.meter + _swung(score, beat)) * score.beat
                    score.events.append(Event(t, vname, freqs, dur * score.beat, vel))
            at_bar += pbars
        if song and at_bar != score.bars:
            raise ScoreError(f"{name}: the song is {at_bar} bars long but 'bars' says {score.bars}")
    return score


def _voice(score, name, where):
    if name not in score.voices:
        raise ScoreError(f"{where}: voice '{name}' is not defined (add a 'voice {name} INSTRUMENT' line)")
    return score.voices[name]
