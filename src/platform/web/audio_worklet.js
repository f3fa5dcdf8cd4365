// Plays the editor's unsigned 8-bit samples at their own rate on the audio
// context's rate, with linear interpolation between neighbouring samples.
// Every few blocks it reports how much of what it played was not silent, so
// the page (and its tests) can see that sound really went out.
const REPORT_EVERY_BLOCKS = 16;
const LOUD = 1 / 128;

class TonquirlOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.pieces = [];  // {samples: Uint8Array, rate}
    this.index = 0;    // next sample of pieces[0]
    this.step = 0;     // source samples per output frame
    this.phase = 0;
    this.previous = 0;
    this.current = 0;
    this.report = { frames: 0, loudFrames: 0, peak: 0 };
    this.blocks = 0;
    this.port.onmessage = (event) => {
      if (event.data.drop) {
        this.pieces = [];
        this.index = 0;
        this.previous = this.current = 0;
      } else {
        this.pieces.push(event.data);
      }
    };
  }

  // The next source sample in -1..1, or silence when nothing is queued.
  nextSample() {
    while (this.pieces.length > 0 && this.index >= this.pieces[0].samples.length) {
      this.pieces.shift();
      this.index = 0;
    }
    if (this.pieces.length === 0) return 0;
    const piece = this.pieces[0];
    this.step = piece.rate / sampleRate;
    return (piece.samples[this.index++] - 128) / 128;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const report = this.report;
    for (let frame = 0; frame < out.length; ++frame) {
      if (this.step === 0) {
        this.current = this.nextSample();
      } else {
        this.phase += this.step;
        while (this.phase >= 1) {
          this.phase -= 1;
          this.previous = this.current;
          this.current = this.nextSample();
        }
      }
      const value = this.previous + (this.current - this.previous) * this.phase;
      out[frame] = value;
      const size = Math.abs(value);
      if (size > LOUD) ++report.loudFrames;
      if (size > report.peak) report.peak = size;
    }
    report.frames += out.length;
    if (++this.blocks % REPORT_EVERY_BLOCKS === 0) {
      this.port.postMessage(report);
      this.report = { frames: 0, loudFrames: 0, peak: 0 };
    }
    return true;
  }
}

registerProcessor('tonquirl-output', TonquirlOutput);

// Sound in: the microphone's one channel (the node mixes the device's
// channels down), handed to the page in pieces of CAPTURE_PIECE frames.
const CAPTURE_PIECE = 1024;

class TonquirlCapture extends AudioWorkletProcessor {
  constructor() {
    super();
    this.piece = new Float32Array(CAPTURE_PIECE);
    this.filled = 0;
  }

  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (!channel) return true;
    for (let frame = 0; frame < channel.length; ++frame) {
      this.piece[this.filled++] = channel[frame];
      if (this.filled === CAPTURE_PIECE) {
        this.port.postMessage(this.piece);
        this.piece = new Float32Array(CAPTURE_PIECE);
        this.filled = 0;
      }
    }
    return true;
  }
}

registerProcessor('tonquirl-capture', TonquirlCapture);
