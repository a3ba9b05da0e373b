// The WebAssembly program run by node as a child over pipes, where the test
// programs themselves cannot start one: each prompt must arrive before the
// program waits for its answer, and messages, output and exit statuses are
// the native program's.
//   node node_pipes_test.mjs PROGRAM.js CASE
import { spawn } from 'node:child_process';
import { openSync } from 'node:fs';

const [program, caseName] = process.argv.slice(2);
const deadlineMs = 20000;

const opening =
  '  Simulation of a Basic Neuron  \n' +
  ' ============================== \n' +
  '\n' +
  '  There are two inputs\n' +
  '  please enter minimum, maximun, increment input values: ';
const dialogue = opening + '  weight(0):   weight(1):   please enter bias: ';
const workedExampleTable =
  '  -1-1-1-1 0\n' +
  '  -1-1-1 0 1\n' +
  '  -1-1 0 1 1\n' +
  '  -1 0 1 1 1\n' +
  '   0 1 1 1 1\n';

// The program under node, its streams as `stdio` asks; `merged` sends its
// standard error into the pipe of its standard output, so what arrives is in
// the order written.
function start(args, { stdio = ['pipe', 'pipe', 'pipe'], merged = false } = {}) {
  const child = merged
    ? spawn('/bin/sh', ['-c', 'exec "$0" "$@" 2>&1', process.execPath, program, ...args],
            { stdio: ['pipe', 'pipe', 'ignore'] })
    : spawn(process.execPath, [program, ...args], { stdio });
  const run = { child, output: '', errors: '', waiters: [] };
  const wake = () => run.waiters.splice(0).forEach((w) => w());
  child.stdout?.on('data', (d) => { run.output += d.toString('latin1'); wake(); });
  child.stderr?.on('data', (d) => { run.errors += d.toString('latin1'); wake(); });
  run.status = new Promise((resolve) => child.on('close', (code) => resolve(code)));
  const timer = setTimeout(() => child.kill('SIGKILL'), deadlineMs);
  run.status.then(() => clearTimeout(timer));
  return run;
}

// Waits until standard output holds `text` (prompts are never repeated, so
// the first match is the one), or fails at the deadline.
function waitFor(run, text) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`no ${JSON.stringify(text)}; received ${JSON.stringify(run.output)}`)),
      deadlineMs);
    const check = () => {
      if (run.output.includes(text)) {
        clearTimeout(timer);
        resolve();
      } else {
        run.waiters.push(check);
      }
    };
    check();
  });
}

function expectEqual(actual, expected, what) {
  if (actual !== expected) {
    throw new Error(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

const cases = {
  // Each answer is sent only once its prompt has arrived.
  async prompts_arrive_before_each_read() {
    const run = start([]);
    const steps = [
      [opening, '-1 1.5 0.5\n'],
      ['  weight(0): ', '1\n'],
      ['  weight(1): ', '1\n'],
      ['  please enter bias: ', '0\n'],
    ];
    for (const [prompt, answer] of steps) {
      await waitFor(run, prompt);
      run.child.stdin.write(answer);
    }
    run.child.stdin.end();
    expectEqual(await run.status, 0, 'exit status');
    expectEqual(run.output, dialogue + workedExampleTable, 'standard output');
  },

  // The input stays open after the bad answer.
  async failed_answer_explained_before_next_prompt() {
    const run = start([], { merged: true });
    await waitFor(run, opening);
    run.child.stdin.write('-1 1.5 0.5\n');
    await waitFor(run, '  weight(0): ');
    run.child.stdin.write('x\n');
    expectEqual(await run.status, 1, 'exit status');
    run.child.stdin.end();
    expectEqual(run.output,
      opening + '  weight(0): neuron-sim: weight(0): not a number: "x"\n' +
      '  weight(1):   please enter bias: ' + workedExampleTable, 'both streams');
  },

  // The input stays open: nothing may wait for more than the bias's line.
  async nothing_waits_past_the_bias_line() {
    const rows = [
      ['-1 1.5 0.5 1 1 0\n', '', 0],
      ['-1 1.5 0.5 1 1 0 \r\n', '', 0],
      ['-1 1.5 0.5 1 1 0 7\n', 'neuron-sim: bias: text after the number: "7"\n', 1],
      ['-1 1.5 0.5 1 1 x', 'neuron-sim: bias: not a number: "x"\n', 1],
    ];
    for (const [input, errors, status] of rows) {
      const run = start([]);
      run.child.stdin.write(input);
      expectEqual(await run.status, status, `exit status for ${JSON.stringify(input)}`);
      run.child.stdin.end();
      expectEqual(run.output, dialogue + workedExampleTable, `output for ${JSON.stringify(input)}`);
      expectEqual(run.errors, errors, `errors for ${JSON.stringify(input)}`);
    }
  },

  async full_output_device() {
    const run = start([], { stdio: ['pipe', openSync('/dev/full', 'w'), 'pipe'] });
    run.child.stdin.end('-1 1.5 0.5 1 1 0\n');
    expectEqual(await run.status, 1, 'exit status');
    expectEqual(run.errors,
      'neuron-sim: cannot write to standard output: No space left on device\n', 'errors');
  },
};

const test = cases[caseName];
if (!test) {
  console.error(`node_pipes_test.mjs: no case ${JSON.stringify(caseName)}`);
  process.exit(2);
}
test().then(
  () => console.log(`${caseName}: passed`),
  (error) => {
    console.error(`${caseName}: ${error.message}`);
    process.exit(1);
  });
