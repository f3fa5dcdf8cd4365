// Sound files of other programs for the program (pre-js after page.js): the
// browser's own decoder at the file's own rate, and the Speex resampler
// (an npm package the build puts beside the page) to the rate the program
// asks for. The file's rate comes from its header: the decoder itself
// would hand every file over at the rate of its audio context.
tonquirlPage.sound = (function() {
  var decoded = null;     // the AudioBuffer the last decode left
  var resampler = null;   // the Speex module, once loaded

  function text(bytes, at, length) {
    return String.fromCharCode.apply(null, bytes.subarray(at, at + length));
  }

  // {rate, bits, compressed} of a WAV, FLAC, Ogg (Vorbis, Opus) or MP3
  // file, or null.
  function facts(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length >= 12 && text(bytes, 0, 4) === 'RIFF' && text(bytes, 8, 4) === 'WAVE') {
      for (var at = 12; at + 8 <= bytes.length; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1)) {
        if (text(bytes, at, 4) !== 'fmt ' || at + 24 > bytes.length) continue;
        var tag = view.getUint16(at + 8, true);
        return { rate: view.getUint32(at + 12, true), bits: view.getUint16(at + 22, true),
                 compressed: tag !== 1 && tag !== 3 && tag !== 0xFFFE };
      }
      return null;
    }
    if (bytes.length >= 22 && text(bytes, 0, 4) === 'fLaC') {
      return { rate: (bytes[18] << 12) | (bytes[19] << 4) | (bytes[20] >> 4),
               bits: (((bytes[20] & 1) << 4) | (bytes[21] >> 4)) + 1, compressed: true };
    }
    if (bytes.length >= 40 && text(bytes, 0, 4) === 'OggS') {
      var packet = 27 + bytes[26];
      if (text(bytes, packet + 1, 6) === 'vorbis') return { rate: view.getUint32(packet + 12, true), bits: 16, compressed: true };
      if (text(bytes, packet, 8) === 'OpusHead') return { rate: 48000, bits: 16, compressed: true };
      return null;
    }
    return mp3Facts(bytes);
  }

  var MP3_RATES = [[11025, 12000, 8000], null, [22050, 24000, 16000], [44100, 48000, 32000]];

  // The first frame header after any ID3v2 tag.
  function mp3Facts(bytes) {
    var at = 0;
    if (bytes.length >= 10 && text(bytes, 0, 3) === 'ID3') {
      at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    }
    for (var end = Math.min(bytes.length - 4, at + 4096); at < end; ++at) {
      if (bytes[at] !== 0xFF || (bytes[at + 1] & 0xE0) !== 0xE0) continue;
      var version = (bytes[at + 1] >> 3) & 3;
      var layer = (bytes[at + 1] >> 1) & 3;
      var index = (bytes[at + 2] >> 2) & 3;
      if (version === 1 || layer === 0 || index === 3 || ((bytes[at + 2] >> 4) & 15) === 15) continue;
      return { rate: MP3_RATES[version][index], bits: 16, compressed: true };
    }
    return null;
  }

  function read(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      return null;
    }
  }

  function loadResampler() {
    if (resampler) return Promise.resolve(resampler);
    return import(new URL('speex-resampler-nonsimd.js', document.baseURI).href).then(function(module) {
      return module.default();
    }).then(function(instance) {
      resampler = instance;
      return instance;
    });
  }

  // The rate of a file the browser decodes, or 0.
  function rateOf(path) {
    var bytes = read(path);
    var found = bytes && facts(bytes);
    return found ? found.rate : 0;
  }

  // Decodes at the file's own rate; calls back with [rate, channels,
  // frames, bits, compressed], or null.
  function decode(path, done) {
    var bytes = read(path);
    var found = bytes && facts(bytes);
    decoded = null;
    if (!found || found.rate < 3000 || found.rate > 768000) {
      done(null);
      return;
    }
    var context = new OfflineAudioContext(1, 1, found.rate);
    Promise.all([context.decodeAudioData(bytes.slice().buffer), loadResampler()]).then(function(results) {
      decoded = results[0];
      done([found.rate, decoded.numberOfChannels, decoded.length, found.bits, found.compressed ? 1 : 0]);
    }, function(error) {
      console.warn('Tonquirl: the browser cannot decode', path, error);
      done(null);
    });
  }

  // The decoded frames, their channels side by side, into `target`.
  function take(target) {
    var channels = decoded.numberOfChannels;
    for (var channel = 0; channel < channels; ++channel) {
      var data = decoded.getChannelData(channel);
      for (var frame = 0; frame < data.length; ++frame) target[frame * channels + channel] = data[frame];
    }
    decoded = null;
  }

  function divisor(a, b) { return b === 0 ? a : divisor(b, a % b); }

  // Speex at its best quality, its delay skipped at the start and flushed
  // with silence at the end: `output.length` samples, round(count * to / from).
  function resample(input, fromRate, toRate, output) {
    var speex = resampler;
    var numerator = Math.round(fromRate * 1000000 / toRate);
    var denominator = 1000000;
    var common = divisor(numerator, denominator);
    var error = speex._malloc(4);
    var state = speex._speex_resampler_init_frac(1, numerator / common, denominator / common, fromRate,
                                                  Math.round(toRate), 10, error);
    if (!state) return false;
    speex._speex_resampler_skip_zeros(state);
    var padding = speex._speex_resampler_get_input_latency(state) * 2 + 16;
    var inputPointer = speex._malloc((input.length + padding) * 4);
    var outputPointer = speex._malloc((output.length + 64) * 4);
    var lengths = speex._malloc(8);
    if (!error || !inputPointer || !outputPointer || !lengths) {
      [inputPointer, outputPointer, lengths, error].forEach(function(pointer) { if (pointer) speex._free(pointer); });
      speex._speex_resampler_destroy(state);
      return false;
    }
    speex.HEAPF32.set(input, inputPointer >> 2);
    speex.HEAPF32.fill(0, (inputPointer >> 2) + input.length, (inputPointer >> 2) + input.length + padding);
    speex.HEAPU32[lengths >> 2] = input.length + padding;
    speex.HEAPU32[(lengths >> 2) + 1] = output.length;
    speex._speex_resampler_process_float(state, 0, inputPointer, lengths, outputPointer, lengths + 4);
    var made = speex.HEAPU32[(lengths >> 2) + 1];
    output.set(speex.HEAPF32.subarray(outputPointer >> 2, (outputPointer >> 2) + made));
    [inputPointer, outputPointer, lengths, error].forEach(function(pointer) { speex._free(pointer); });
    speex._speex_resampler_destroy(state);
    return made === output.length;
  }

  return { rateOf: rateOf, decode: decode, take: take, resample: resample };
})();
