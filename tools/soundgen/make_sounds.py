#!/usr/bin/env python3
"""Makes Tidewell's sound set: every effect and the music loops, synthesised from
oscillators, noise, envelopes and filters, and a small step sequencer for the music.
Standard library only. The same seed gives the same files.

    python3 tools/soundgen/make_sounds.py [--seed N] [--out assets/sounds]

Effects are 16-bit PCM, music layers 4-bit IMA ADPCM; all mono at 22 050 Hz, the rate the
engine's mixer runs at. Which sound an event plays, and how loud, is in sounds.json beside
them (authored by hand, not written here).
"""
import argparse
import math
import os
import random
import struct

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(n, attack, decay, sustain, release):
    """An attack-decay-sustain-release envelope over n samples (times in seconds)."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            v = i / max(a, 1)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(d, 1)
        else:
            v = sustain
        if i >= n - r:
            v *= max(0.0, (n - i) / max(r, 1))
        out.append(v)
    return out


def env_exp(n, seconds):
    """An exponential decay, to about -60 dB after `seconds`."""
    k = math.exp(-6.9 / max(seconds * RATE, 1))
    v, out = 1.0, []
    for _ in range(n):
        out.append(v)
        v *= k
    return out


def osc(kind, freqs, phase=0.0):
    """One oscillator following a list of frequencies (Hz), one a sample."""
    out = []
    for f in freqs:
        phase = (phase + f / RATE) % 1.0
        if kind == 'sine':
            out.append(math.sin(TAU * phase))
        elif kind == 'square':
            out.append(1.0 if phase < 0.5 else -1.0)
        elif kind == 'saw':
            out.append(2.0 * phase - 1.0)
        else:  # triangle
            out.append(4.0 * abs(phase - 0.5) - 1.0)
    return out


def sweep(n, start, end, curve=1.0):
    return [start + (end - start) * (i / max(n - 1, 1)) ** curve for i in range(n)]


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    """A one-pole low-pass; `cutoff` in Hz, a number or a list."""
    out, y = [], 0.0
    for i, s in enumerate(x):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (s - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, lp)]


def bandpass(x, centre, q=4.0):
    """A state-variable band-pass around `centre` Hz."""
    out, low, band = [], 0.0, 0.0
    for i, s in enumerate(x):
        c = centre[i] if isinstance(centre, list) else centre
        f = 2.0 * math.sin(math.pi * min(c, RATE / 6) / RATE)
        high = s - low - band / q
        band += f * high
        low += f * band
        out.append(band)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, s in enumerate(p):
            out[i] += s
    return out


def gain(x, g):
    return [s * g for s in x]


def cat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def delay(x, seconds, n, feedback):
    """Echoes: `n` repeats `seconds` apart, each `feedback` as loud as the last."""
    d = int(seconds * RATE)
    out = x + [0.0] * (d * n)
    for k in range(1, n + 1):
        g = feedback ** k
        for i, s in enumerate(x):
            out[i + d * k] += s * g
    return out


def normalise(x, peak=0.8):
    top = max((abs(s) for s in x), default=0.0)
    return gain(x, peak / top) if top > 0 else x


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def tone(kind, hz, seconds, decay, attack=0.002):
    n = int(seconds * RATE)
    return mul(osc(kind, [hz] * n), mul(env_exp(n, decay), env_adsr(n, attack, 0, 1, 0.005)))


def chirp(kind, start, end, seconds, decay, curve=1.0):
    n = int(seconds * RATE)
    return mul(osc(kind, sweep(n, start, end, curve)), env_exp(n, decay))


def burst(rng, seconds, decay, centre, q=2.0):
    n = int(seconds * RATE)
    return mul(bandpass(noise(n, rng), centre, q), env_exp(n, decay))


def arpeggio(kind, notes, step, decay):
    return cat(*[tone(kind, note_hz(s), step, decay) for s in notes[:-1]] +
               [tone(kind, note_hz(notes[-1]), step * 3, decay * 3)])


# ---------------------------------------------------------------- the effects

def effects(rng):
    s = {}
    s['boomerang.throw'] = mul(bandpass(noise(int(0.28 * RATE), rng), sweep(int(0.28 * RATE), 500, 2400), 3.0),
                               env_adsr(int(0.28 * RATE), 0.08, 0.1, 0.5, 0.1))
    s['boomerang.hit'] = mix(chirp('triangle', 900, 300, 0.12, 0.06), burst(rng, 0.08, 0.03, 3000))
    s['boomerang.catch'] = mix(tone('sine', 1320, 0.12, 0.05), gain(burst(rng, 0.05, 0.02, 1800), 0.5))
    s['hit.mob'] = mix(chirp('square', 420, 160, 0.10, 0.05), gain(burst(rng, 0.06, 0.02, 1200), 0.7))
    s['hit.player'] = mix(chirp('saw', 300, 90, 0.22, 0.12), gain(burst(rng, 0.15, 0.06, 700), 0.6))
    s['hit.tower'] = mix(tone('square', 210, 0.12, 0.05), burst(rng, 0.1, 0.04, 2500, 6))
    s['hit.essential'] = mix(tone('triangle', 660, 0.25, 0.12), tone('triangle', 622, 0.25, 0.12),
                             gain(burst(rng, 0.08, 0.03, 4000), 0.4))
    s['mob.attack.CloseCombatMob'] = mix(burst(rng, 0.14, 0.06, sweep(int(0.14 * RATE), 400, 1600)),
                                         gain(chirp('saw', 140, 100, 0.14, 0.08), 0.6))
    s['mob.attack.RangeCombatMob'] = mix(chirp('square', 1400, 500, 0.12, 0.06), gain(burst(rng, 0.05, 0.02, 5000), 0.3))
    s['mob.attack.KamikazeMob'] = mix(lowpass(noise(int(0.7 * RATE), rng), sweep(int(0.7 * RATE), 3000, 200)),
                                      gain(chirp('sine', 90, 35, 0.7, 0.45), 1.2))
    s['mob.attack.KamikazeMob'] = mul(s['mob.attack.KamikazeMob'], env_exp(len(s['mob.attack.KamikazeMob']), 0.5))
    s['mob.death.CloseCombatMob'] = mix(chirp('square', 520, 80, 0.3, 0.2, 0.6), gain(burst(rng, 0.2, 0.1, 900), 0.5))
    s['mob.death.RangeCombatMob'] = mix(chirp('triangle', 1200, 200, 0.35, 0.2, 0.5), gain(burst(rng, 0.2, 0.1, 2200), 0.4))
    s['mob.death.KamikazeMob'] = mix(chirp('saw', 240, 40, 0.45, 0.3), gain(burst(rng, 0.4, 0.2, 500), 0.7))
    s['tower.strike.CrossbowTower'] = mix(chirp('triangle', 180, 120, 0.1, 0.05), gain(burst(rng, 0.16, 0.08, 3500, 3), 0.8))
    s['tower.strike.AxeTower'] = mix(burst(rng, 0.2, 0.1, sweep(int(0.2 * RATE), 300, 1400), 3),
                                     gain(tone('square', 110, 0.1, 0.05), 0.6))
    n = int(0.3 * RATE)
    s['tower.strike.SawTower'] = mul(mix(osc('saw', [1800 + 300 * math.sin(TAU * 30 * i / RATE) for i in range(n)]),
                                         gain(noise(n, rng), 0.3)), env_adsr(n, 0.01, 0.1, 0.6, 0.1))
    s['tower.strike.SpikeTower'] = mix(chirp('saw', 200, 900, 0.08, 0.1), burst(rng, 0.12, 0.04, 2000, 8),
                                       gain(tone('square', 95, 0.12, 0.05), 0.5))
    n = int(0.45 * RATE)
    s['tower.strike.SwampTower'] = mul(osc('sine', [220 + 90 * math.sin(TAU * 9 * i / RATE) for i in range(n)]),
                                       env_adsr(n, 0.05, 0.1, 0.6, 0.2))
    n = int(0.3 * RATE)
    zap = [rng.choice((-1.0, 1.0)) if rng.random() < 0.3 else 0.0 for _ in range(n)]
    s['tower.strike.TeslaTower'] = mul(mix(bandpass(zap, 4000, 1.5), gain(osc('square', [120] * n), 0.4)), env_exp(n, 0.25))
    s['tower.strike.TrapTower'] = mix(burst(rng, 0.06, 0.015, 6000, 8), gain(tone('square', 700, 0.06, 0.02), 0.7),
                                      cat(silence(0.05), gain(burst(rng, 0.08, 0.03, 2500, 8), 0.8)))
    s['tower.strike.DummyTower'] = mix(chirp('sine', 700, 1100, 0.15, 0.2), gain(chirp('sine', 350, 550, 0.15, 0.2), 0.5))
    s['tower.place'] = mix(tone('sine', 80, 0.25, 0.12), gain(burst(rng, 0.1, 0.03, 800), 0.6),
                           cat(silence(0.08), gain(tone('triangle', 880, 0.12, 0.06), 0.4)))
    s['tower.fall'] = mix(lowpass(noise(int(0.6 * RATE), rng), sweep(int(0.6 * RATE), 2500, 150)),
                          gain(chirp('triangle', 200, 60, 0.6, 0.35), 0.7))
    s['tower.fall'] = mul(s['tower.fall'], env_exp(len(s['tower.fall']), 0.5))
    s['pickup.Gem'] = arpeggio('sine', [24, 31], 0.06, 0.06)
    s['pickup.Coin'] = arpeggio('square', [19, 24], 0.05, 0.05)
    s['pickup.Health'] = arpeggio('triangle', [12, 16, 19], 0.07, 0.08)
    s['pot.break'] = mix(*[cat(silence(0.02 * k), burst(rng, 0.08, 0.03, rng.uniform(1500, 5000), 6)) for k in range(5)],
                         gain(tone('triangle', 160, 0.1, 0.04), 0.5))
    n = int(1.2 * RATE)
    s['portal.open'] = mul(mix(osc('sine', sweep(n, 220, 880, 0.7)), gain(osc('sine', sweep(n, 330, 1320, 0.7)), 0.5),
                               gain(bandpass(noise(n, rng), sweep(n, 400, 3000), 2), 0.4)), env_adsr(n, 0.3, 0.3, 0.7, 0.5))
    n = int(0.8 * RATE)
    s['portal.enter'] = mul(mix(osc('triangle', sweep(n, 880, 110, 0.5)), gain(bandpass(noise(n, rng), 1500, 1.5), 0.6)),
                            env_adsr(n, 0.02, 0.2, 0.6, 0.4))
    s['countdown.tick'] = mix(tone('square', 1000, 0.07, 0.03), gain(tone('sine', 2000, 0.05, 0.02), 0.4))
    s['stage.won'] = delay(arpeggio('square', [3, 7, 10, 15], 0.13, 0.1), 0.13, 2, 0.3)
    s['stage.lost'] = delay(mix(arpeggio('triangle', [3, 2, 1, -9], 0.22, 0.2), gain(arpeggio('saw', [-9, -10, -11, -21], 0.22, 0.2), 0.3)),
                            0.2, 2, 0.25)
    s['ui.tap'] = mix(tone('sine', 1500, 0.04, 0.015), gain(burst(rng, 0.02, 0.006, 4000), 0.4))
    s['ui.purchase'] = cat(tone('square', note_hz(15), 0.06, 0.05), tone('square', note_hz(22), 0.2, 0.12))
    s['ui.denied'] = cat(tone('square', 180, 0.08, 0.2), silence(0.03), tone('square', 150, 0.14, 0.2))
    return {name: normalise(x, 0.8) for name, x in s.items()}


# ---------------------------------------------------------------- the music

BEATS_PER_MINUTE = 120
BARS = 16
STEPS_PER_BEAT = 4
STEP = 60.0 / BEATS_PER_MINUTE / STEPS_PER_BEAT
LOOP = int(BARS * 4 * STEPS_PER_BEAT * STEP * RATE)  # 32 s


class Sequencer:
    """Places notes on a 16th-note grid of one loop; what runs past the end wraps round, so
    the loop joins without a click."""

    def __init__(self):
        self.out = [0.0] * LOOP

    def put(self, step, sound):
        start = int(round(step * STEP * RATE))
        for i, s in enumerate(sound):
            self.out[(start + i) % LOOP] += s


def kick(rng):
    n = int(0.25 * RATE)
    return mul(osc('sine', [45 + 110 * math.exp(-i / (0.02 * RATE)) for i in range(n)]), env_exp(n, 0.22))


def snare(rng):
    return mix(burst(rng, 0.18, 0.1, 2500, 1.2), gain(tone('triangle', 190, 0.1, 0.05), 0.5))


def hat(rng, open_=False):
    return gain(mul(highpass(noise(int(0.12 * RATE), rng), 6000), env_exp(int(0.12 * RATE), 0.18 if open_ else 0.035)), 0.5)


def pluck(kind, semis, length_steps, decay, cutoff):
    n = int(length_steps * STEP * RATE)
    x = mul(osc(kind, [note_hz(semis)] * n), env_adsr(n, 0.004, 0.0, 1.0, 0.02))
    return lowpass(mul(x, env_exp(n, decay)), cutoff)


def pad(semis_list, length_steps):
    n = int(length_steps * STEP * RATE)
    x = mix(*[osc('saw', [note_hz(s) * (1 + d)] * n) for s in semis_list for d in (-0.003, 0.003)])
    return lowpass(mul(x, env_adsr(n, 0.4, 0.2, 0.8, 0.6)), 900)


# Chords as semitones from A4, one a bar (four bars repeated).
PROGRESSIONS = {
    'hub': [[-9, -5, -2], [-4, 0, 3], [-7, -3, 0], [-2, 2, 5]],       # C  F  D m  G
    'stage': [[-12, -9, -5], [-16, -12, -9], [-14, -10, -7], [-17, -13, -10]],  # Am F G E
    'arena': [[-19, -15, -12], [-17, -14, -10], [-21, -17, -14], [-15, -12, -8]],  # Dm Bb C Eb
}
SCALES = {'hub': [0, 2, 4, 5, 7, 9, 11], 'stage': [0, 2, 3, 5, 7, 8, 10], 'arena': [0, 2, 3, 5, 7, 8, 10]}
ROOTS = {'hub': 3, 'stage': 0, 'arena': 5}  # semitones from A4 for the melody's scale


def melody(rng, track, density):
    """A random walk over the scale, one phrase of two bars played eight times with a
    varied second half."""
    scale, root = SCALES[track], ROOTS[track]
    degree, phrase = 7, []
    for step in range(32):
        if rng.random() < density:
            degree = max(0, min(14, degree + rng.choice((-2, -1, -1, 1, 1, 2))))
            octave, idx = divmod(degree, 7)
            phrase.append((step, root - 12 + 12 * octave + scale[idx]))
    return phrase


def music_layers(rng, track):
    chords = PROGRESSIONS[track]
    layers = []
    if track == 'hub':
        base, bells = Sequencer(), Sequencer()
        for bar in range(BARS):
            chord = chords[bar % 4]
            base.put(bar * 16, pad(chord, 16))
            for beat in range(0, 16, 8):
                base.put(bar * 16 + beat, gain(pluck('triangle', chord[0] - 12, 8, 0.6, 600), 1.2))
        phrase = melody(rng, track, 0.35)
        for rep in range(BARS // 2):
            for step, semis in phrase:
                bells.put(rep * 32 + step, pluck('sine', semis + 12, 3, 0.4, 5000))
        layers = [base, bells]
    else:
        drums, harmony, lead = Sequencer(), Sequencer(), Sequencer()
        fast = track == 'arena'
        for bar in range(BARS):
            chord = chords[bar % 4]
            for step in range(16):
                at = bar * 16 + step
                if step % 4 == 0:
                    drums.put(at, kick(rng))
                if fast and step in (7, 10):
                    drums.put(at, gain(kick(rng), 0.7))
                if step in (4, 12):
                    drums.put(at, gain(snare(rng), 0.8))
                if fast or step % 2 == 0:
                    drums.put(at, hat(rng, step % 8 == 6))
                if step % 2 == 0 or (fast and step % 4 == 3):
                    drums.put(at, gain(pluck('saw', chord[0] - 12, 2, 0.15, 500), 1.3))
            for step in (0, 3, 6, 10) if not fast else range(0, 16, 2):
                stab = mix(*[pluck('square' if fast else 'saw', s, 2, 0.12, 1800) for s in chord])
                harmony.put(bar * 16 + step, gain(stab, 0.5))
        phrase = melody(rng, track, 0.5 if fast else 0.4)
        for rep in range(BARS // 2):
            for step, semis in phrase:
                lead.put(rep * 32 + step, pluck('square', semis + 12, 2, 0.25, 3000))
            if fast:
                for step in range(0, 32, 4):
                    lead.put(rep * 32 + step + 2, gain(hat(rng, True), 0.6))
        layers = [drums, harmony, lead]
    # Each layer the same peak; the mix of all stays under full scale.
    return [normalise(layer.out, 0.45) for layer in layers]


# ---------------------------------------------------------------- files

def write_pcm(path, samples):
    data = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16, 1, 1, RATE,
                         RATE * 2, 2, 16, b'data', len(data))
    with open(path, 'wb') as f:
        f.write(header + data)


STEP_TABLE = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796,
    876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871,
    5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385,
    24623, 27086, 29794, 32767]
INDEX_TABLE = [-1, -1, -1, -1, 2, 4, 6, 8]
# 1225 samples a block divides the 32-second loop exactly, so it decodes to its own length.
ADPCM_BLOCK = 616
ADPCM_SAMPLES = (ADPCM_BLOCK - 4) * 2 + 1


def adpcm_nibble(sample, state):
    predictor, index = state
    step = STEP_TABLE[index]
    diff = sample - predictor
    nibble = 0
    if diff < 0:
        nibble, diff = 8, -diff
    delta = step >> 3
    for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
        if diff >= part:
            nibble |= bit
            diff -= part
            delta += part
    predictor = max(-32768, min(32767, predictor - delta if nibble & 8 else predictor + delta))
    index = max(0, min(88, index + INDEX_TABLE[nibble & 7]))
    return nibble, (predictor, index)


def write_adpcm(path, samples):
    pcm = [max(-32767, min(32767, int(round(s * 32767)))) for s in samples]
    assert len(pcm) % ADPCM_SAMPLES == 0
    blocks, index = [], 0
    for start in range(0, len(pcm), ADPCM_SAMPLES):
        block = pcm[start:start + ADPCM_SAMPLES]
        state = (block[0], index)
        out = bytearray(struct.pack('<hBB', block[0], index, 0))
        for i in range(1, len(block), 2):
            lo, state = adpcm_nibble(block[i], state)
            hi, state = adpcm_nibble(block[i + 1], state)
            out.append(lo | (hi << 4))
        index = state[1]
        blocks.append(bytes(out))
    data = b''.join(blocks)
    fmt = struct.pack('<HHIIHHHH', 0x11, 1, RATE, RATE * ADPCM_BLOCK // ADPCM_SAMPLES, ADPCM_BLOCK, 4, 2, ADPCM_SAMPLES)
    fact = struct.pack('<I', len(pcm))
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack('<I', 4) + fact +
            b'data' + struct.pack('<I', len(data)) + data)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--seed', type=int, default=25)
    parser.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'sounds'))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(os.path.join(args.out, 'sfx'), exist_ok=True)
    os.makedirs(os.path.join(args.out, 'music'), exist_ok=True)
    for name, samples in sorted(effects(rng).items()):
        write_pcm(os.path.join(args.out, 'sfx', name + '.wav'), samples)
    for track in ('hub', 'stage', 'arena'):
        for i, layer in enumerate(music_layers(random.Random(f'{args.seed}-{track}'), track)):
            write_adpcm(os.path.join(args.out, 'music', f'{track}_{i}.wav'), layer)


if __name__ == '__main__':
    main()
