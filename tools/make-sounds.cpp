// Synthesises Dungeon's sound effects and background music and writes them as 16-bit mono WAV
// files, so that the game's audio is built from this source like everything else.
// Usage: make-sounds OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr double TWO_PI = 6.283185307179586;

using Samples = std::vector<float>;

enum class Wave { SINE, SQUARE, TRIANGLE, SAW };

// One note or pitch sweep, set up by chained calls. It starts and ends at silence, so tones
// never click.
struct Tone {
  Tone(double start, double length, double pitch) : start(start), length(length), pitch(pitch) {}
  Tone &glideTo(double hz) {
    pitch_end = hz;
    return *this;
  }
  Tone &shape(Wave new_wave, double new_duty = 0.5) {
    wave = new_wave;
    duty = new_duty;
    return *this;
  }
  Tone &fade(double new_attack, double new_decay, double new_release) {
    attack = new_attack;
    decay = new_decay;
    release = new_release;
    return *this;
  }
  Tone &vibrato(double rate, double depth) {
    vibrato_rate = rate;
    vibrato_depth = depth;
    return *this;
  }
  Tone &level(double new_gain) {
    gain = new_gain;
    return *this;
  }

  double start;         // seconds from the start of the sound
  double length;        // seconds
  double pitch;         // Hz at the start
  double pitch_end = 0; // Hz at the end (exponential glide); 0 keeps the pitch
  Wave wave = Wave::SINE;
  double duty = 0.5;        // share of the period a square wave spends high
  double attack = 0.005;    // seconds to full level
  double decay = 0;         // exponential fall per second after the attack
  double release = 0.02;    // seconds of fade-out before the end
  double vibrato_rate = 0;  // Hz
  double vibrato_depth = 0; // fraction of the pitch
  double gain = 0.5;
};

// A burst of white noise through a one-pole filter whose cut-off may sweep.
struct Hiss {
  Hiss(double start, double length, double cutoff) : start(start), length(length), cutoff(cutoff) {}
  Hiss &sweepTo(double hz) {
    cutoff_end = hz;
    return *this;
  }
  Hiss &highPass() {
    high_pass = true;
    return *this;
  }
  Hiss &fade(double new_attack, double new_decay, double new_release) {
    attack = new_attack;
    decay = new_decay;
    release = new_release;
    return *this;
  }
  Hiss &level(double new_gain) {
    gain = new_gain;
    return *this;
  }

  double start;
  double length;
  double cutoff;          // Hz at the start
  double cutoff_end = 0;  // Hz at the end; 0 keeps the cut-off
  bool high_pass = false; // keep what is above the cut-off instead of below
  double attack = 0.002;
  double decay = 0;
  double release = 0.02;
  double gain = 0.5;
};

// Deterministic white noise, so that every build writes the same files.
class NoiseSource {
public:
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }

private:
  uint32_t state = 0x2545F491u;
};

size_t toSamples(double seconds) {
  return static_cast<size_t>(std::lround(seconds * SAMPLE_RATE));
}

double envelope(double t, double length, double attack, double decay, double release) {
  double level = t < attack ? t / attack : std::exp(-decay * (t - attack));
  double tail = length - t;
  if (tail < release)
    level *= std::max(tail, 0.0) / release;
  return level;
}

double oscillate(Wave wave, double phase, double duty) {
  switch (wave) {
  case Wave::SINE:
    return std::sin(TWO_PI * phase);
  case Wave::SQUARE:
    return phase < duty ? 1.0 : -1.0;
  case Wave::TRIANGLE:
    return 4.0 * std::fabs(phase - 0.5) - 1.0;
  case Wave::SAW:
    return 2.0 * phase - 1.0;
  }
  return 0.0;
}

double glide(double from, double to, double fraction) {
  return to > 0 ? from * std::pow(to / from, fraction) : from;
}

void makeRoom(Samples &out, size_t end) {
  if (out.size() < end)
    out.resize(end, 0.0f);
}

void addTone(Samples &out, const Tone &tone) {
  size_t first = toSamples(tone.start);
  size_t count = toSamples(tone.length);
  makeRoom(out, first + count);
  double phase = 0;
  for (size_t i = 0; i < count; i++) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    double pitch = glide(tone.pitch, tone.pitch_end, t / tone.length);
    pitch *= 1.0 + tone.vibrato_depth * std::sin(TWO_PI * tone.vibrato_rate * t);
    double level = envelope(t, tone.length, tone.attack, tone.decay, tone.release);
    out[first + i] +=
        static_cast<float>(tone.gain * level * oscillate(tone.wave, phase, tone.duty));
    phase += pitch / SAMPLE_RATE;
    phase -= std::floor(phase);
  }
}

void addHiss(Samples &out, const Hiss &hiss, NoiseSource &noise) {
  size_t first = toSamples(hiss.start);
  size_t count = toSamples(hiss.length);
  makeRoom(out, first + count);
  double low = 0;
  for (size_t i = 0; i < count; i++) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    double cutoff = glide(hiss.cutoff, hiss.cutoff_end, t / hiss.length);
    double white = noise.next();
    low += (1.0 - std::exp(-TWO_PI * cutoff / SAMPLE_RATE)) * (white - low);
    double filtered = hiss.high_pass ? white - low : low;
    double level = envelope(t, hiss.length, hiss.attack, hiss.decay, hiss.release);
    out[first + i] += static_cast<float>(hiss.gain * level * filtered);
  }
}

// Scales the sound so that its loudest sample reaches `peak` (of full scale).
void normalize(Samples &samples, float peak) {
  float loudest = 0;
  for (float s : samples)
    loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0)
    for (float &s : samples)
      s *= peak / loudest;
}

double noteFrequency(int midi_note) {
  return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0);
}

// "A4", "C#5", "Bb3": the note's number in the MIDI scale (A4 = 69).
int noteNumber(const std::string &name) {
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
  int note = semitones[name[0] - 'A'];
  size_t octave_at = 1;
  if (name[1] == '#' || name[1] == 'b') {
    note += name[1] == '#' ? 1 : -1;
    octave_at = 2;
  }
  return 12 * (name[octave_at] - '0' + 1) + note;
}

// --- WAV output -------------------------------------------------------------------------------

void putU32(std::ofstream &out, uint32_t value) {
  for (int i = 0; i < 4; i++)
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU16(std::ofstream &out, uint16_t value) {
  out.put(static_cast<char>(value & 0xFF));
  out.put(static_cast<char>(value >> 8));
}

bool writeWav(const std::string &path, const Samples &samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    return false;
  uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  putU32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  putU32(out, 16); // size of the format chunk
  putU16(out, 1);  // integer PCM
  putU16(out, 1);  // mono
  putU32(out, SAMPLE_RATE);
  putU32(out, SAMPLE_RATE * 2); // bytes per second
  putU16(out, 2);               // bytes per sample frame
  putU16(out, 16);              // bits per sample
  out.write("data", 4);
  putU32(out, data_bytes);
  for (float s : samples) {
    long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    putU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  return static_cast<bool>(out);
}

// --- Sound effects ----------------------------------------------------------------------------

// A sword hit counting against a monster: a thump under a burst of crackle.
Samples makeExplosion() {
  Samples out;
  NoiseSource noise;
  addHiss(out, Hiss(0, 0.38, 5000).sweepTo(250).fade(0.001, 9, 0.05).level(1.0), noise);
  addTone(out, Tone(0, 0.3, 170).glideTo(40).fade(0.002, 9, 0.05).level(0.9));
  addTone(out,
          Tone(0, 0.06, 900).glideTo(220).shape(Wave::SQUARE).fade(0.001, 20, 0.02).level(0.25));
  normalize(out, 0.85f);
  return out;
}

// A monster's death: a warbling fall into a fizzle.
Samples makeEnemyDeath() {
  Samples out;
  NoiseSource noise;
  addTone(out, Tone(0, 0.55, 720)
                   .glideTo(70)
                   .shape(Wave::SQUARE)
                   .fade(0.003, 2.5, 0.08)
                   .vibrato(17, 0.09)
                   .level(0.35));
  addTone(out, Tone(0.02, 0.5, 360)
                   .glideTo(45)
                   .shape(Wave::TRIANGLE)
                   .fade(0.003, 3, 0.08)
                   .vibrato(17, 0.09)
                   .level(0.4));
  addHiss(out, Hiss(0.1, 0.5, 2500).sweepTo(200).fade(0.01, 5, 0.1).level(0.5), noise);
  normalize(out, 0.85f);
  return out;
}

// The hero takes a blow: a short, harsh grunt.
Samples makePlayerDamage() {
  Samples out;
  NoiseSource noise;
  addTone(out, Tone(0, 0.24, 340).glideTo(110).shape(Wave::SAW).fade(0.002, 6, 0.04).level(0.5));
  addTone(out,
          Tone(0, 0.24, 228).glideTo(85).shape(Wave::SQUARE, 0.3).fade(0.002, 6, 0.04).level(0.3));
  addHiss(out, Hiss(0, 0.08, 3500).sweepTo(800).fade(0.001, 20, 0.02).level(0.5), noise);
  normalize(out, 0.85f);
  return out;
}

// The hero falls: a slow minor descent that sinks into a low, wavering note.
Samples makePlayerDeath() {
  Samples out;
  const char *notes[] = {"A4", "F4", "D4"};
  double start = 0;
  for (const char *name : notes) {
    double pitch = noteFrequency(noteNumber(name));
    addTone(out,
            Tone(start, 0.24, pitch).shape(Wave::SQUARE, 0.25).fade(0.005, 2, 0.05).level(0.3));
    addTone(out,
            Tone(start, 0.24, pitch / 2).shape(Wave::TRIANGLE).fade(0.005, 2, 0.05).level(0.4));
    start += 0.25;
  }
  double low = noteFrequency(noteNumber("A3"));
  addTone(out, Tone(start, 1.2, low)
                   .glideTo(low * 0.7)
                   .shape(Wave::SQUARE, 0.25)
                   .fade(0.01, 1.5, 0.4)
                   .vibrato(6, 0.02)
                   .level(0.3));
  addTone(out, Tone(start, 1.2, low / 2)
                   .glideTo(low * 0.35)
                   .shape(Wave::TRIANGLE)
                   .fade(0.01, 1.5, 0.4)
                   .vibrato(6, 0.02)
                   .level(0.45));
  normalize(out, 0.85f);
  return out;
}

// A power-up: a bright arpeggio that climbs two octaves.
Samples makePowerup() {
  Samples out;
  const char *notes[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
  double start = 0;
  for (const char *name : notes) {
    double pitch = noteFrequency(noteNumber(name));
    addTone(out,
            Tone(start, 0.09, pitch).shape(Wave::SQUARE, 0.25).fade(0.002, 4, 0.02).level(0.3));
    addTone(out, Tone(start, 0.09, pitch * 2).fade(0.002, 4, 0.02).level(0.15));
    start += 0.065;
  }
  double top = noteFrequency(noteNumber("C7"));
  addTone(out, Tone(start, 0.3, top)
                   .glideTo(top * 1.06)
                   .shape(Wave::SQUARE, 0.25)
                   .fade(0.002, 6, 0.1)
                   .vibrato(12, 0.01)
                   .level(0.25));
  normalize(out, 0.8f);
  return out;
}

// A powered swing: a whooshing, wavering sci-fi sweep.
Samples makeSpacey() {
  Samples out;
  NoiseSource noise;
  addTone(out, Tone(0, 0.45, 1600).glideTo(300).fade(0.01, 3, 0.1).vibrato(28, 0.12).level(0.6));
  addTone(out, Tone(0, 0.45, 800)
                   .glideTo(150)
                   .shape(Wave::TRIANGLE)
                   .fade(0.01, 3, 0.1)
                   .vibrato(28, 0.12)
                   .level(0.3));
  addHiss(out, Hiss(0, 0.4, 1500).sweepTo(6000).highPass().fade(0.08, 2, 0.2).level(0.35), noise);
  normalize(out, 0.8f);
  return out;
}

// A heart: a warm two-note chime, rising a fourth.
Samples makeHealth() {
  Samples out;
  double first = noteFrequency(noteNumber("B5"));
  double second = noteFrequency(noteNumber("E6"));
  addTone(out, Tone(0, 0.14, first).fade(0.003, 8, 0.03).level(0.6));
  addTone(out, Tone(0, 0.14, first * 2).fade(0.003, 12, 0.03).level(0.15));
  addTone(out, Tone(0.11, 0.45, second).fade(0.003, 5, 0.12).vibrato(6, 0.004).level(0.6));
  addTone(out, Tone(0.11, 0.45, second * 2).fade(0.003, 8, 0.12).level(0.15));
  normalize(out, 0.8f);
  return out;
}

// A room's doors open: a short rising chime over a soft slide, brief enough not to cover the
// last monster's death.
Samples makeDoorsOpen() {
  Samples out;
  NoiseSource noise;
  const char *notes[] = {"E5", "A5", "E6"};
  double start = 0;
  for (const char *name : notes) {
    double pitch = noteFrequency(noteNumber(name));
    addTone(out, Tone(start, 0.16, pitch).shape(Wave::TRIANGLE).fade(0.003, 6, 0.05).level(0.5));
    start += 0.07;
  }
  addHiss(out, Hiss(0, 0.3, 600).sweepTo(2500).fade(0.02, 4, 0.08).level(0.2), noise);
  normalize(out, 0.8f);
  return out;
}

// The trophy: a rising fanfare that settles on a bright major chord.
Samples makeVictory() {
  Samples out;
  const char *run[] = {"G4", "C5", "E5", "G5"};
  double start = 0;
  for (const char *name : run) {
    double pitch = noteFrequency(noteNumber(name));
    addTone(out,
            Tone(start, 0.13, pitch).shape(Wave::SQUARE, 0.25).fade(0.004, 2, 0.03).level(0.3));
    start += 0.12;
  }
  const char *chord[] = {"C5", "E5", "G5", "C6"};
  for (const char *name : chord) {
    double pitch = noteFrequency(noteNumber(name));
    addTone(out, Tone(start, 1.1, pitch)
                     .shape(Wave::SQUARE, 0.25)
                     .fade(0.01, 1.2, 0.35)
                     .vibrato(5, 0.004)
                     .level(0.16));
  }
  double bass = noteFrequency(noteNumber("C3"));
  addTone(out, Tone(start, 1.1, bass).shape(Wave::TRIANGLE).fade(0.01, 1.2, 0.35).level(0.5));
  normalize(out, 0.85f);
  return out;
}

// --- Background music -------------------------------------------------------------------------

// A 16-bar loop in A minor at 120 beats per minute: bass, arpeggio, melody and drums.
// Every note ends inside the loop, so the track starts and ends in silence and repeats cleanly.
constexpr double BEAT = 0.5;
constexpr double EIGHTH = BEAT / 2;
constexpr double BAR = 4 * BEAT;
constexpr int BARS = 16;

struct Chord {
  const char *root; // in the bass octave
  bool minor;
};

const Chord PROGRESSION[BARS] = {{"A2", true},  {"A2", true},  {"F2", false}, {"G2", false},
                                 {"A2", true},  {"A2", true},  {"D2", true},  {"E2", false},
                                 {"F2", false}, {"G2", false}, {"A2", true},  {"A2", true},
                                 {"D2", true},  {"E2", false}, {"A2", true},  {"A2", true}};

// The tune, bar by bar: a note name (or "-" for a rest) and its length in eighths.
struct MelodyNote {
  const char *name;
  int eighths;
};

const std::vector<std::vector<MelodyNote>> MELODY = {{{"A4", 2}, {"C5", 2}, {"E5", 3}, {"D5", 1}},
                                                     {{"C5", 2}, {"B4", 2}, {"A4", 4}},
                                                     {{"F4", 2}, {"A4", 2}, {"C5", 3}, {"B4", 1}},
                                                     {{"D5", 2}, {"C5", 2}, {"B4", 2}, {"G4", 2}},
                                                     {{"A4", 2}, {"C5", 2}, {"E5", 2}, {"A5", 2}},
                                                     {{"G5", 2}, {"E5", 2}, {"C5", 4}},
                                                     {{"D5", 2}, {"F5", 2}, {"E5", 2}, {"D5", 2}},
                                                     {{"B4", 2}, {"G#4", 2}, {"E4", 4}},
                                                     {{"C5", 2}, {"F5", 2}, {"A5", 3}, {"G5", 1}},
                                                     {{"F5", 2}, {"E5", 2}, {"D5", 4}},
                                                     {{"E5", 2}, {"A5", 2}, {"C6", 3}, {"B5", 1}},
                                                     {{"A5", 2}, {"E5", 2}, {"C5", 4}},
                                                     {{"D5", 2}, {"F5", 2}, {"A5", 2}, {"F5", 2}},
                                                     {{"E5", 2}, {"G#5", 2}, {"B5", 2}, {"G#5", 2}},
                                                     {{"A5", 4}, {"E5", 2}, {"C5", 2}},
                                                     {{"A4", 6}, {"-", 2}}};

void addBass(Samples &out, double bar_start, int root) {
  for (int i = 0; i < 8; i++) {
    int note = root + (i % 4 == 3 ? 12 : 0);
    addTone(out, Tone(bar_start + i * EIGHTH, EIGHTH * 0.9, noteFrequency(note))
                     .shape(Wave::TRIANGLE)
                     .fade(0.004, 3, 0.03)
                     .level(0.32));
  }
}

void addArpeggio(Samples &out, double bar_start, int root, bool minor) {
  const int steps[] = {0, minor ? 3 : 4, 7, 12};
  for (int i = 0; i < 16; i++) {
    int note = root + 24 + steps[i % 4];
    addTone(out, Tone(bar_start + i * EIGHTH / 2, EIGHTH * 0.4, noteFrequency(note))
                     .shape(Wave::SQUARE, 0.125)
                     .fade(0.003, 10, 0.02)
                     .level(0.05));
  }
}

void addMelodyBar(Samples &out, double bar_start, const std::vector<MelodyNote> &notes) {
  double at = bar_start;
  for (const MelodyNote &note : notes) {
    double length = note.eighths * EIGHTH;
    if (note.name[0] != '-') {
      double pitch = noteFrequency(noteNumber(note.name));
      addTone(out, Tone(at, length * 0.92, pitch)
                       .shape(Wave::TRIANGLE)
                       .fade(0.01, 0.8, 0.06)
                       .vibrato(5, 0.004)
                       .level(0.3));
      addTone(out, Tone(at, length * 0.92, pitch)
                       .shape(Wave::SQUARE, 0.25)
                       .fade(0.01, 1.5, 0.06)
                       .vibrato(5, 0.004)
                       .level(0.05));
    }
    at += length;
  }
}

void addDrums(Samples &out, double bar_start, NoiseSource &noise) {
  for (int beat = 0; beat < 4; beat++) {
    double at = bar_start + beat * BEAT;
    if (beat % 2 == 0)
      addTone(out, Tone(at, 0.16, 120).glideTo(40).fade(0.002, 12, 0.03).level(0.45));
    else
      addHiss(out, Hiss(at, 0.12, 2500).sweepTo(900).fade(0.002, 18, 0.03).level(0.25), noise);
    addHiss(out, Hiss(at + EIGHTH, 0.04, 7000).highPass().fade(0.001, 40, 0.01).level(0.12), noise);
  }
}

Samples makeBackgroundMusic() {
  Samples out(toSamples(BARS * BAR), 0.0f);
  NoiseSource noise;
  for (int bar = 0; bar < BARS; bar++) {
    double start = bar * BAR;
    int root = noteNumber(PROGRESSION[bar].root);
    addBass(out, start, root);
    addArpeggio(out, start, root, PROGRESSION[bar].minor);
    addMelodyBar(out, start, MELODY[bar]);
    addDrums(out, start, noise);
  }
  normalize(out, 0.7f);
  return out;
}

struct SoundFile {
  const char *name;
  Samples (*make)();
};

const SoundFile SOUND_FILES[] = {{"enemy-death-1-snd.wav", makeEnemyDeath},
                                 {"explosion-snd.wav", makeExplosion},
                                 {"player-damage-snd.wav", makePlayerDamage},
                                 {"player-death-snd.wav", makePlayerDeath},
                                 {"powerup-snd.wav", makePowerup},
                                 {"spacey-snd.wav", makeSpacey},
                                 {"victory-snd.wav", makeVictory},
                                 {"health-snd.wav", makeHealth},
                                 {"doors-open-snd.wav", makeDoorsOpen},
                                 {"background-msc.wav", makeBackgroundMusic}};

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const SoundFile &file : SOUND_FILES) {
    std::string path = (folder / file.name).string();
    if (!writeWav(path, file.make())) {
      std::fprintf(stderr, "make-sounds: cannot write '%s'\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
