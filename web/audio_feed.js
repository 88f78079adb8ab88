// The game's sound on the audio thread: a plain module (no threads, no shared memory). The page
// posts blocks of mono samples mixed on the main thread; this plays them in order, silence when
// none are queued, and reports how many frames it has played and how many it had to leave silent.
class MurkholdFeed extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.played = 0;
    this.starved = 0;
    this.sinceReport = 0;
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let at = 0;
    while (at < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(out.length - at, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + count), at);
      at += count;
      this.offset += count;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    this.played += at;
    if (at < out.length) {
      out.fill(0, at);
      // Before the first block arrives the silence is expected, not a gap.
      if (this.played > 0) this.starved += out.length - at;
    }
    // About every 20 ms: often enough for the page to keep the queue short.
    this.sinceReport += out.length;
    if (this.sinceReport >= 1024) {
      this.sinceReport = 0;
      this.port.postMessage({ played: this.played, starved: this.starved });
    }
    return true;
  }
}

registerProcessor("murkhold-feed", MurkholdFeed);
