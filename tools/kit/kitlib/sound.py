"""Short tones and tunes for the sound names the game plays. SDL2_mixer tells formats by their
content, so the ".mp3" names hold WAV data (16-bit mono, 11025 Hz)."""
import math

from .out import KIT
from .png import encode_wav

RATE = 11025
NOTES = {'C': 261.63, 'D': 293.66, 'E': 329.63, 'F': 349.23, 'G': 392.00, 'A': 440.00, 'B': 493.88}


def _tone(freq, seconds, volume=0.3, decay=3.0, wave='sine'):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / 80) * min(1.0, (n - i) / 80)
        phase = 2 * math.pi * freq * t
        v = math.sin(phase) if wave == 'sine' else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.5
        out.append(int(32767 * volume * env * v))
    return out


def tune(path, notes, beat=0.2, octave=1.0, decay=3.0):
    """notes: letters (rests as '.'), each one beat long."""
    samples = []
    for n in notes:
        samples += _tone(NOTES[n] * octave, beat, 0.25, decay) if n in NOTES else [0] * int(RATE * beat)
    return KIT.add(path, encode_wav(samples, RATE))


def effect(path, freq, seconds=0.18, sweep=0.0, wave='sine'):
    n = int(RATE * seconds)
    samples = []
    phase = 0.0
    for i in range(n):
        f = freq * (1 + sweep * i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / 40) * (1 - i / n)
        v = math.sin(phase) if wave == 'sine' else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.5
        samples.append(int(32767 * 0.35 * env * v))
    return KIT.add(path, encode_wav(samples, RATE))
