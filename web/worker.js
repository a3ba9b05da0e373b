// The page's worker: runs the program (createNeuronSim, the script before this
// one) on the answers it is given and posts what the program writes. One run
// at a time; the page ends a run still going by ending the worker.
// What one run posts while it goes: standard output in chunks of this size.
const kChunkBytes = 1 << 16;

// The compiled program, kept after the first run: each run gets a fresh
// instance of it, so nothing is kept from one run to the next.
let compiledProgram = null;

// A fresh instance of the program with these factory options, of the kept
// module once there is one; rejects when it cannot be made.
function createProgram(options) {
  return new Promise((resolve, reject) => {
    if (compiledProgram) {
      options.instantiateWasm = (imports, receiveInstance) => {
        WebAssembly.instantiate(compiledProgram, imports)
          .then((instance) => receiveInstance(instance, compiledProgram), reject);
        return {};
      };
    }
    createNeuronSim(options).then(resolve, reject);
  });
}

// Catches the module the factory compiles the first time, to keep it.
const instantiateOriginal = WebAssembly.instantiate;
WebAssembly.instantiate = function (source, imports) {
  return instantiateOriginal.call(WebAssembly, source, imports).then((result) => {
    if (result && result.module) {
      compiledProgram = result.module;
    }
    return result;
  });
};

// A sink for one standard stream: bytes kept up to `limit`, posted as text in
// chunks; the byte past the limit fails the program's write, which stops its
// table within one block.
function makeSink(kind, limit, state) {
  const decoder = new TextDecoder('utf-8');
  let chunk = new Uint8Array(kChunkBytes);
  let used = 0;
  let total = 0;
  const flush = () => {
    if (used > 0) {
      postMessage({ type: kind, text: decoder.decode(chunk.subarray(0, used), { stream: true }) });
      chunk = new Uint8Array(kChunkBytes);
      used = 0;
    }
  };
  const write = (byte) => {
    if (state.stopped) {
      return;  // what the program says once stopped is not its own doing
    }
    if (total === limit) {
      state.stopped = kind;
      throw new Error('the page\'s output limit');
    }
    chunk[used++] = byte;
    total += 1;
    if (used === kChunkBytes) {
      flush();
    }
  };
  return { write, flush };
}

// Standard input: the answers' bytes, then the end of input.
function makeSource(text) {
  const bytes = new TextEncoder().encode(text);
  let next = 0;
  return () => (next < bytes.length ? bytes[next++] : null);
}

// The axis labels: the first value and the value at `lastIndex`, by the
// program's own reader and sweep, in an instance of their own.
async function sweepEnds(answers, lastIndex) {
  const program = await createProgram({});
  const length = program.lengthBytesUTF8(answers) + 1;
  const text = program._malloc(length);
  program.stringToUTF8(answers, text, length);
  const first = program._sweep_value(text, 0);
  const last = program._sweep_value(text, lastIndex);
  program._free(text);
  return { first, last };
}

async function run({ id, answers, limit }) {
  const state = { stopped: null };
  const output = makeSink('output', limit, state);
  const errors = makeSink('messages', limit, state);
  let status = null;
  let aborted = null;
  try {
    const program = await createProgram({
      stdin: makeSource(answers),
      stdout: output.write,
      stderr: errors.write,
      onExit: (code) => { status = code; },
      onAbort: (what) => { aborted = String(what); },
    });
    try {
      program.callMain([]);
    } catch (thrown) {
      // exit() unwinds by throwing; anything else is the program's abort.
      if (!(thrown && thrown.name === 'ExitStatus') && aborted === null) {
        aborted = String(thrown);
      }
    }
  } catch (failed) {
    aborted = String(failed);
  }
  output.flush();
  errors.flush();
  postMessage({ type: 'end', id, status, stopped: state.stopped, aborted });
}

onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'run') {
    await run(message);
  } else if (message.type === 'axes') {
    // Without an instance the labels stay empty; the page is told either way,
    // as it tells the run's end only then.
    const ends = await sweepEnds(message.answers, message.lastIndex).catch(() => null);
    postMessage({ type: 'axes', id: message.id, ...(ends || {}) });
  }
};
