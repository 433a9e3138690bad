#pragma once
// Whether this machine can play sound at all, asked once for the whole run, and what can be
// checked of a sound file without playing it.
#include <string>

namespace tq {

// True when an audio device opens. The first call finds out, with whatever the audio drivers
// print kept out of the terminal, and logs "no audio device: sound off" when there is none;
// every later call gives the same answer. Sounds and music touch no audio library without one.
bool audioDeviceAvailable();

// Whether the file opens as sound that SFML's audio module can read, without any audio device.
bool isReadableSoundFile(const std::string &filename);

} // namespace tq
