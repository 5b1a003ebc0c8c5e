"""Sound effects and music loops, synthesised from assets/sounds/sounds.json.

A sound is either a list of voices (an effect) or a "music" description
(a loop composed from a key, a mode, a tempo and a seed). Samples are made
here in plain Python (mono, 16 bit) and written as WAV; an .mp3 is encoded
with lame, an .ogg with sox. Noise and composition use generators seeded
with the sound's name, so the same source gives the same bytes.

Voice keys: wave (sine, square, pulse, triangle, saw, noise), start, dur,
vol, freq (Hz, a note name like "C5", or [from, to] for a glide), notes
("C5 E5 G5" played one after the other every "step" seconds, each "dur"
long), attack, release, decay (seconds of exponential fall), vibrato
([rate Hz, depth semitones]), duty (pulse width), filter (noise smoothing
[from, to], 0 = none .. 0.99 = dull), repeat / every (the voice again).
"""

import array
import json
import math
import os
import random
import shutil
import subprocess
import tempfile
import wave
from pathlib import Path

from .errors import AssetError

RATE = 22050
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
VOICE_KEYS = {"wave", "start", "dur", "vol", "freq", "notes", "step", "attack", "release", "decay", "vibrato",
              "duty", "filter", "repeat", "every"}


def note_freq(name, where):
    if isinstance(name, (int, float)):
        return float(name)
    try:
        letter = name[0].upper()
        rest = name[1:]
        semis = NOTE_INDEX[letter]
        if rest.startswith("#"):
            semis += 1
            rest = rest[1:]
        elif rest.startswith("b"):
            semis -= 1
            rest = rest[1:]
        octave = int(rest)
    except (KeyError, ValueError, IndexError):
        raise AssetError(where, f"bad note '{name}'") from None
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def midi_freq(m):
    return 440.0 * 2 ** ((m - 69) / 12)


# -- rendering -------------------------------------------------------------------------------

def render_tone(buf, start, dur, f0, f1, wave_kind, vol, attack=0.005, release=0.03, decay=0.0,
                vibrato=None, duty=0.5, rng=None, filt=(0.0, 0.0)):
    """Adds one note to buf (a list of floats)."""
    n = int(dur * RATE)
    s0 = int(start * RATE)
    if n <= 0 or s0 >= len(buf):
        return
    n = min(n, len(buf) - s0)
    att = max(1, int(attack * RATE))
    rel = max(1, int(release * RATE))
    phase = 0.0
    lp = 0.0
    glide = f0 != f1
    ratio = (f1 / f0) if glide and f0 > 0 else 1.0
    vib_rate, vib_depth = vibrato if vibrato else (0.0, 0.0)
    two_pi = 2 * math.pi
    for i in range(n):
        t = i / RATE
        f = f0 * (ratio ** (i / n)) if glide else f0
        if vib_depth:
            f *= 2 ** (vib_depth * math.sin(two_pi * vib_rate * t) / 12)
        phase += f / RATE
        phase -= int(phase)
        if wave_kind == "sine":
            v = math.sin(two_pi * phase)
        elif wave_kind == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif wave_kind == "pulse":
            v = 1.0 if phase < duty else -1.0
        elif wave_kind == "triangle":
            v = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
        elif wave_kind == "saw":
            v = 2 * phase - 1
        else:  # noise
            k = filt[0] + (filt[1] - filt[0]) * i / n
            lp = lp * k + (rng.random() * 2 - 1) * (1 - k)
            v = lp * (1 + 2 * k)
        env = 1.0
        if i < att:
            env = i / att
        if i > n - rel:
            env *= max(0.0, (n - i) / rel)
        if decay:
            env *= math.exp(-t / decay)
        buf[s0 + i] += v * env * vol


def render_voices(voices, length, seed, where):
    buf = [0.0] * max(1, int(length * RATE))
    rng = random.Random(seed)
    for n, v in enumerate(voices):
        vw = f"{where}: voice {n + 1}"
        if not isinstance(v, dict):
            raise AssetError(vw, "a voice is an object")
        unknown = set(v) - VOICE_KEYS
        if unknown:
            raise AssetError(vw, f"unknown keys {sorted(unknown)}")
        kind = v.get("wave", "sine")
        if kind not in ("sine", "square", "pulse", "triangle", "saw", "noise"):
            raise AssetError(vw, f"unknown wave '{kind}'")
        vol = float(v.get("vol", 0.5))
        dur = float(v.get("dur", 0.2))
        common = dict(attack=float(v.get("attack", 0.005)), release=float(v.get("release", 0.03)),
                      decay=float(v.get("decay", 0.0)), vibrato=v.get("vibrato"), duty=float(v.get("duty", 0.5)),
                      rng=rng, filt=tuple(v.get("filter", (0.0, 0.0))))
        starts = [float(v.get("start", 0.0)) + k * float(v.get("every", 0.0)) for k in range(int(v.get("repeat", 1)))]
        for st in starts:
            if "notes" in v:
                step = float(v.get("step", dur))
                for j, name in enumerate(str(v["notes"]).split()):
                    if name == "-":
                        continue
                    f = note_freq(name, vw)
                    render_tone(buf, st + j * step, dur, f, f, kind, vol, **common)
            else:
                fr = v.get("freq", 440.0)
                if isinstance(fr, list):
                    f0, f1 = note_freq(fr[0], vw), note_freq(fr[1], vw)
                else:
                    f0 = f1 = note_freq(fr, vw)
                render_tone(buf, st, dur, f0, f1, kind, vol, **common)
    return buf


# -- music -----------------------------------------------------------------------------------

SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10]}
PROGRESSIONS = {
    "major": [[0, 4, 5, 3], [0, 3, 4, 0], [0, 5, 3, 4], [0, 3, 0, 4]],
    "minor": [[0, 5, 2, 6], [0, 3, 4, 0], [0, 6, 5, 4], [0, 3, 6, 4]],
    "dorian": [[0, 3, 0, 4], [0, 6, 3, 0]],
}
MUSIC_KEYS = {"key", "mode", "tempo", "bars", "lead", "bass", "drums", "pad", "swing", "vol", "density"}


def compose(desc, seed, where):
    unknown = set(desc) - MUSIC_KEYS
    if unknown:
        raise AssetError(where, f"unknown music keys {sorted(unknown)}")
    rng = random.Random(seed)
    mode = desc.get("mode", "major")
    if mode not in SCALES:
        raise AssetError(where, f"unknown mode '{mode}'")
    root = note_freq(desc.get("key", "C4"), where)
    root_midi = round(69 + 12 * math.log2(root / 440.0))
    scale = SCALES[mode]
    tempo = float(desc.get("tempo", 110))
    bars = int(desc.get("bars", 8))
    beat = 60.0 / tempo
    eighth = beat / 2
    length = bars * 4 * beat
    buf = [0.0] * int(length * RATE)
    prog = rng.choice(PROGRESSIONS[mode])
    density = float(desc.get("density", 0.7))
    lead_wave = desc.get("lead", "square")
    bass_wave = desc.get("bass", "triangle")
    vol = float(desc.get("vol", 1.0))

    def degree(d, octave=0):
        return root_midi + scale[d % 7] + 12 * (d // 7 + octave)

    # a two-bar motif, varied in the second half of the loop
    motif = []
    prev = 7
    for slot in range(16):
        if rng.random() < density or slot == 0:
            prev = max(2, min(13, prev + rng.choice([-2, -1, -1, 0, 1, 1, 2, 3, -3])))
            motif.append((slot, prev, rng.choice([1, 1, 2, 2, 3])))
    for bar in range(bars):
        chord = prog[bar % len(prog)]
        t0 = bar * 4 * beat
        # bass: root and fifth
        for b in range(4):
            d = chord if b % 2 == 0 else chord + 4
            f = midi_freq(degree(d, -2))
            render_tone(buf, t0 + b * beat, beat * 0.9, f, f, bass_wave, 0.30 * vol, attack=0.01, release=0.05)
        # pad or arpeggio on the chord
        pad = desc.get("pad", "arp")
        tones = [degree(chord), degree(chord + 2), degree(chord + 4)]
        if pad == "arp":
            for e in range(8):
                f = midi_freq(tones[e % 3] + (12 if e % 6 >= 3 else 0))
                render_tone(buf, t0 + e * eighth, eighth * 0.8, f, f, "pulse", 0.06 * vol, duty=0.25,
                            attack=0.005, release=0.04)
        elif pad:
            for m in tones:
                f = midi_freq(m)
                render_tone(buf, t0, 4 * beat * 0.98, f, f, pad, 0.07 * vol, attack=0.2, release=0.3)
        # melody
        half = bar % 2
        shift = 0 if bar < bars // 2 else rng.choice([0, 2, -1])
        for slot, d, ln in motif:
            if slot // 8 != half:
                continue
            st = t0 + (slot % 8) * eighth
            if desc.get("swing") and slot % 2:
                st += eighth * 0.2
            f = midi_freq(degree(d + shift + (chord if rng.random() < 0.2 else 0)))
            render_tone(buf, st, eighth * ln * 0.9, f, f, lead_wave, 0.13 * vol, attack=0.01, release=0.05,
                        vibrato=(5.0, 0.15) if ln > 1 else None, duty=0.5)
        # drums
        if desc.get("drums", True):
            for b in range(4):
                tb = t0 + b * beat
                if b % 2 == 0:
                    render_tone(buf, tb, 0.16, 120.0, 45.0, "sine", 0.55 * vol, attack=0.002, release=0.05)
                else:
                    render_tone(buf, tb, 0.12, 1, 1, "noise", 0.22 * vol, attack=0.001, release=0.08, rng=rng,
                                filt=(0.3, 0.6))
                for h in range(2):
                    render_tone(buf, tb + h * eighth, 0.03, 1, 1, "noise", 0.07 * vol, attack=0.001,
                                release=0.02, rng=rng, filt=(0.0, 0.0))
    return buf


# -- output ----------------------------------------------------------------------------------

def to_pcm(buf, peak=0.85):
    top = max((abs(v) for v in buf), default=0.0) or 1.0
    k = peak / top * 32767
    return array.array("h", (int(max(-32767, min(32767, v * k))) for v in buf))


def write_wav(path, pcm):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def _run(cmd, where):
    try:
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise AssetError(where, f"{cmd[0]} is not installed (Debian package '{cmd[0]}')") from None
    except subprocess.CalledProcessError as e:
        raise AssetError(where, f"{cmd[0]} failed: {e.stderr.decode(errors='replace').strip()}") from None


def render(name, desc, where):
    """The bytes of one sound file."""
    if not isinstance(desc, dict):
        raise AssetError(where, "a sound is an object")
    if "music" in desc:
        buf = compose(desc["music"], name, where)
    elif "voices" in desc:
        length = desc.get("length")
        if not isinstance(length, (int, float)) or length <= 0:
            raise AssetError(where, "an effect needs a positive \"length\" in seconds")
        buf = render_voices(desc["voices"], float(length), name, where)
    else:
        raise AssetError(where, "a sound needs \"voices\" or \"music\"")
    pcm = to_pcm(buf, float(desc.get("peak", 0.85)))
    ext = os.path.splitext(name)[1].lower()
    with tempfile.TemporaryDirectory(prefix="tovel-sound-") as tmp:
        wav = Path(tmp) / "in.wav"
        write_wav(wav, pcm)
        if ext == ".wav":
            return wav.read_bytes()
        out = Path(tmp) / ("out" + ext)
        if ext == ".mp3":
            rate = str(int(desc.get("bitrate", 48)))
            _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", rate, str(wav), str(out)], where)
        elif ext == ".ogg":
            _run(["sox", "-R", str(wav), "-C", str(desc.get("quality", 3)), str(out)], where)
        else:
            raise AssetError(where, f"cannot write sounds of type '{ext}'")
        return out.read_bytes()


def load(path):
    path = Path(path)
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    sounds = doc.get("sounds") if isinstance(doc, dict) else None
    if not isinstance(sounds, dict):
        raise AssetError(path, 'expected {"sounds": {"music/name.mp3": {...}}}')
    return [(name, sounds[name], f"{path}: {name}") for name in sorted(sounds)]


def tools_present():
    return {tool: shutil.which(tool) is not None for tool in ("lame", "sox")}
