// The page's worker: runs the program on the answers it is given, each run
// in a fresh instance of the module the page compiled, and posts back what it
// wrote with its table read into cells. An instance is made ahead, so a run
// starts at once.
import { instantiate } from './program.js';

// Devices of the page's standard streams, numbered apart from emscripten's.
const kDeviceMajor = 200;

let compiled = null;
let ready = null;  // the next run's instance, being made
let current = null;  // the streams of the run going, read by the devices

// Bytes kept up to `limit`; the write that finds no room fails, as a full
// file fails it, which stops the program's table within one block.
class Sink {
  constructor(limit) {
    this.limit = limit;
    this.bytes = new Uint8Array(Math.min(limit, 1 << 16));
    this.used = 0;
  }

  take(data) {
    const room = this.limit - this.used;
    const count = Math.min(room, data.length);
    if (this.used + count > this.bytes.length) {
      const grown = new Uint8Array(Math.min(this.limit, 2 * (this.used + count)));
      grown.set(this.bytes.subarray(0, this.used));
      this.bytes = grown;
    }
    this.bytes.set(data.subarray(0, count), this.used);
    this.used += count;
    return count;
  }
}

// Reads, and writes, whole buffers of the run going.
function deviceOperations(FS, limitError, which) {
  const heapBytes = (buffer, offset, length) =>
    new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
  return {
    open(stream) { stream.seekable = false; },
    close() {},
    read(stream, buffer, offset, length) {
      const { input } = current;
      const count = Math.min(length, input.bytes.length - input.next);
      heapBytes(buffer, offset, count).set(input.bytes.subarray(input.next, input.next + count));
      input.next += count;
      return count;
    },
    write(stream, buffer, offset, length) {
      if (current.stopped !== null) {
        return length;  // what the program says once stopped is not its own doing
      }
      const taken = current[which].take(heapBytes(buffer, offset, length));
      if (taken === 0 && length > 0) {
        current.stopped = which;
        throw new FS.ErrnoError(limitError);
      }
      return taken;
    },
  };
}

// Puts descriptors 0, 1 and 2 of `program` on the page's devices, which
// take whole buffers, instead of emscripten's, which take a byte a call.
function attachStreams(program) {
  const { FS } = program;
  const limitError = program.outputLimitError();
  ['input', 'output', 'errors'].forEach((which, descriptor) => {
    const device = FS.makedev(kDeviceMajor, descriptor);
    FS.registerDevice(device, deviceOperations(FS, limitError, which));
    FS.mkdev(`/dev/page-${which}`, device);
    FS.close(FS.getStream(descriptor));
    FS.open(`/dev/page-${which}`, descriptor === 0 ? 0 : 1);  // O_RDONLY, O_WRONLY
  });
  return program;
}

// A fresh instance of the compiled module, its streams attached; rejects
// when it cannot be made.
async function makeProgram() {
  const exit = { status: null, aborted: null };
  const program = await instantiate(compiled, {
    onExit: (code) => { exit.status = code; },
    onAbort: (what) => { exit.aborted = String(what); },
  });
  return { program: attachStreams(program), exit };
}

// Starts making the next run's instance; its failure is told by that run.
function prepare() {
  ready = makeProgram();
  ready.catch(() => {});
}

// Where the table starts, as the program says: just after its dialogue;
// -1 when the output stopped before.
const tableStart = (program, length) => (length >= program.tableStart() ? program.tableStart() : -1);

// The code of each cell, by its two bytes as one 16-bit number: 0, 1 and 2
// for "-1", " 0" and " 1"; -1 for any other two bytes.
const kCellCodes = new Int8Array(1 << 16).fill(-1);
kCellCodes[0x2d31] = 0;
kCellCodes[0x2030] = 1;
kCellCodes[0x2031] = 2;
const cellCode = (bytes, at) => kCellCodes[(bytes[at] << 8) | bytes[at + 1]];

// The rows from `start`, the last perhaps cut short: how many cells a row
// has (`size`), how many rows arrived whole, and the cells of the top-left
// square that can be pictured (`shown` rows and columns), row by row, with
// the count of each kind. Null when no table begins there.
function readTable(bytes, length, start) {
  if (start < 0) {
    return null;
  }
  const rowStarts = [];
  let size = -1;
  let complete = 0;
  for (let at = start; at < length;) {
    const end = bytes.indexOf(10, at);
    const whole = end >= 0 && end < length;
    const cells = Math.floor(((whole ? end : length) - at - 2) / 2);
    if (bytes[at] !== 32 || bytes[at + 1] !== 32 || cells <= 0 ||
        (whole && (end - at) % 2 !== 0) || (size >= 0 && cells > size) ||
        (whole && size >= 0 && cells !== size)) {
      break;
    }
    let valid = true;
    for (let c = 0; c < cells && valid; c += 1) {
      valid = cellCode(bytes, at + 2 + 2 * c) >= 0;
    }
    if (!valid) {
      break;
    }
    size = size < 0 ? cells : size;
    rowStarts.push(at);
    if (!whole) {
      break;
    }
    complete += 1;
    at = end + 1;
  }
  if (size < 0) {
    return start === length
      ? { size: 0, complete: 0, shown: 0, cells: new Uint8Array(0), counts: [0, 0, 0] } : null;
  }
  const shown = complete >= size ? size : Math.max(1, complete);
  const cells = new Uint8Array(shown * shown);
  const counts = [0, 0, 0];
  for (let r = 0; r < shown; r += 1) {
    for (let c = 0; c < shown; c += 1) {
      const code = cellCode(bytes, rowStarts[r] + 2 + 2 * c);
      cells[r * shown + c] = code;
      counts[code] += 1;
    }
  }
  return { size, complete, shown, cells, counts };
}

async function run({ id, answers, limit }) {
  const { program, exit } = await ready;
  prepare();
  current = {
    input: { bytes: new TextEncoder().encode(answers), next: 0 },
    output: new Sink(limit),
    errors: new Sink(limit),
    stopped: null,
  };
  try {
    program.callMain([]);
  } catch (thrown) {
    // exit() unwinds by throwing; anything else is the program's abort.
    if (!(thrown && thrown.name === 'ExitStatus') && exit.aborted === null) {
      exit.aborted = String(thrown);
    }
  }
  const { output, errors, stopped } = current;
  current = null;
  const start = tableStart(program, output.used);
  const table = readTable(output.bytes, output.used, start);
  postMessage({
    id,
    limit,
    status: exit.status,
    aborted: exit.aborted,
    stopped,
    output: output.bytes,
    outputLength: output.used,
    // Made here, where copying the bytes into it keeps the page waiting.
    download: new Blob([output.bytes.subarray(0, output.used)], { type: 'text/plain' }),
    tableStart: start,
    messages: new TextDecoder().decode(errors.bytes.subarray(0, errors.used)),
    table,
  }, [output.bytes.buffer, ...(table ? [table.cells.buffer] : [])]);
}

// A run that cannot start (no instance) still gets its reply.
function failed(id, error) {
  postMessage({ id, status: null, aborted: String(error), stopped: null,
    output: new Uint8Array(0), outputLength: 0, download: new Blob([]), tableStart: -1,
    messages: '', table: null });
  prepare();
}

let queue = Promise.resolve();
self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'module') {
    compiled = message.module;
    prepare();
  } else if (message.type === 'run') {
    queue = queue.then(() => run(message)).catch((error) => failed(message.id, error));
  }
};
