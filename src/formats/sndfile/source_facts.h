// What a sound file of another program holds, from libsndfile's description
// of it (SF_INFO's format, channels and rate): kept at load, so that a save
// that would replace it with less asks first (core/sound_facts.h).
#pragma once
#include "core/sound_facts.h"

// `format` is SF_INFO's: a major type and a sample encoding. Plain samples
// are PCM, float or double in a container without a codec; everything else
// (FLAC, ADPCM, u-law, GSM, Vorbis, MP3, ...) is compressed. A codec's bits
// are those it decodes to where it names them, else 16.
SoundFacts sound_file_facts(int format, int channels, int rate);
